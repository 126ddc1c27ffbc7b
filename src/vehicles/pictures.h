#pragma once
// Pictures of the vehicle windows: the bytes of a picture file, checked to
// be a picture, and a picture shown fitted into a box of a window.

#include <string>

#include "runtime/window.h"

namespace vehicles {

// The bytes of the picture file at path; empty when the file is missing,
// empty or holds no picture that can be shown.
std::string ReadPictureFile(const std::string& path);

// Whether bytes hold a picture that can be shown (not empty, not 0 x 0).
bool IsPicture(const std::string& bytes);

// Shows the picture of `bytes` in the image control, shrunk or grown to its
// proportions inside the box (x, y, width, height in dialog units) and
// centred in it. False, with the control left as it was, when the bytes
// hold no picture.
bool FitPictureInBox(rt::Window& w, int control, const std::string& bytes, int x, int y,
                     int boxWidth, int boxHeight);

}  // namespace vehicles
