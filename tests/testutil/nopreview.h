#pragma once
// A report or printout of nothing opens no preview and shows no message.
// The driver fails a run at once on a window or a message no step expects,
// so neither helper waits for a window that must not open.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/testdriver.h"

namespace testutil {

// Runs `report` after the steps `d` holds (a progress window's Cancel):
// no window opens past them and no message shows.
inline void expectNoPreview(const std::function<void()>& report, rt::TestDriver& d) {
  EXPECT_TRUE(d.run(report)) << "a window opened: " << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
}

inline void expectNoPreview(const std::function<void()>& report) {
  rt::TestDriver d;
  expectNoPreview(report, d);
}

// Opens the window `procedure` with `open`, presses `button` and expects to
// be back in that window with no preview shown.
inline void expectNoPreviewFrom(const std::string& procedure, const std::string& button,
                                const std::function<void()>& open) {
  rt::TestDriver d;
  d.wait(procedure).press(button).check([&d](rt::Window&) {
    EXPECT_EQ(d.transcriptText().find("open PrintPreview"), std::string::npos)
        << d.transcriptText();
  });
  d.close();
  EXPECT_TRUE(d.run(open)) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
}

}  // namespace testutil
