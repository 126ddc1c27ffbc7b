#pragma once
// Drop lists and combos of the tyre windows: over a code list (one column
// of texts) or over the vehicles; the drop lists' rows striped by position
// after every fill.

#include "classlib/filedrop.h"
#include "dictionary/codelists.h"
#include "dictionary/vehicles.h"

namespace tyres {

class StripedDropList : public cl::FileDrop {
 public:
  // A fill that finds no row for the field clears the source's buffer, so
  // that what the form shows of it is blank.
  bool clearUnmatched = false;
  StripedDropList() { stripe = cl::kStripe; }
  void ResetQueue() override;
};

// The entries of one code list (`filter`, in the alias's prefix) in the
// order of their text; a choice copies the text into `target`.
void CodeListDrop(cl::FileDrop& drop, cl::WindowManager& window, const char* id, rt::Field& target,
                  rt::TableDef& alias, dict::ChtablasRecord& entry, const char* filter,
                  const char* header);

}  // namespace tyres
