#pragma once
// Pieces that the people and catalogue windows share: the striped drop
// combo over a table, a drop combo over one code list, and pictures shown
// from a file.

#include <string>

#include "classlib/filedrop.h"
#include "classlib/windowmanager.h"
#include "runtime/field.h"
#include "runtime/table.h"
#include "runtime/window.h"

namespace people {

// A drop combo whose rows are striped by position; a typed text that no row
// holds is emptied and the focus stays on the combo.
class StripedCombo : public cl::FileDropCombo {
 public:
  StripedCombo() {
    unmatched = Unmatched::Clear;
    stripe = cl::kStripe;
  }
};

// Fills `combo` with the entries of one code list: the rows of `source`
// that pass `filter`, in `order` (nullptr: sorted by their text), one column
// `header` showing `concepto`, whose text a choice copies into `target`.
void SetupCodeList(cl::FileDrop& combo, cl::WindowManager& w, int control, rt::Field& target,
                   rt::TableDef& source, rt::Key* order, rt::Field& concepto,
                   const std::string& filter, const std::string& header);

// The text of a field without its trailing blanks.
std::string Trimmed(const rt::Field& field);

// Shows the picture file in an image control; false when the file cannot be
// shown (missing or not a picture). An empty path shows nothing.
bool ShowPicture(rt::Window& w, int control, const std::string& path);

// Tells the user that a file could not be found or shown.
void FileMissingMessage(const std::string& path, const std::string& caption);

// Scales the image control, which shows the picture of `path`, to the
// picture's proportions inside the box (x, y, width, height in dialog
// units), centred in it, and shows the picture at that size.
void FitImageInBox(rt::Window& w, int control, const std::string& path, int x, int y, int boxWidth,
                   int boxHeight);

}  // namespace people
