#pragma once
// What the window manager of an X server reads of a window, where the
// toolkit does not declare it as the program needs. Elsewhere (another
// platform, no X server) nothing is done.

#include <QMargins>
#include <optional>

class QWidget;

namespace rt {

// A message box, before it is shown: without a caption it shows no title
// (the toolkit would name the program there), and its frame has a close
// box only. Openbox gives every dialog a minimize and a maximize button
// whatever its hints; there the box is declared a window of the kind it
// frames with a close box only.
void declareMessageBox(QWidget* box, bool titled);

// The frame the window manager will give a top-level window not yet on the
// screen (left, top, right, bottom), asked of it before the window comes
// on the screen, so that it is placed once, where it stays; nothing where
// the window manager does not answer within a moment.
std::optional<QMargins> frameToCome(QWidget* top);

}  // namespace rt
