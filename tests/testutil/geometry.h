#pragma once
// Checks on where controls lie on screen.

#include <gtest/gtest.h>

#include "runtime/window.h"

namespace testutil {

// `inner` is shown (not empty) and lies wholly within `outer`.
inline void expectInside(const rt::Window::Rect& inner, const rt::Window::Rect& outer) {
  EXPECT_GT(inner.width, 0);
  EXPECT_GT(inner.height, 0);
  EXPECT_GE(inner.x, outer.x);
  EXPECT_GE(inner.y, outer.y);
  EXPECT_LE(inner.x + inner.width, outer.x + outer.width);
  EXPECT_LE(inner.y + inner.height, outer.y + outer.height);
}

}  // namespace testutil
