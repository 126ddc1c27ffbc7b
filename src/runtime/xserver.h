#pragma once
// What the window manager of an X server reads of a window, where the
// toolkit does not declare it as the program needs. Elsewhere (another
// platform, no X server) nothing is done.

class QWidget;

namespace rt {

// A message box, before it is shown: without a caption it shows no title
// (the toolkit would name the program there), and its frame has a close
// box only. Openbox gives every dialog a minimize and a maximize button
// whatever its hints; there the box is declared a window of the kind it
// frames with a close box only.
void declareMessageBox(QWidget* box, bool titled);

}  // namespace rt
