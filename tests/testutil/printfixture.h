#pragma once
// A fixture for reports, printouts and spreadsheets over an area's own
// fixture `Base` (which gives path()): the INI file, a file dialog that
// answers with the file the test chose, and the files handed to their
// program caught.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"
#include "testutil/opens.h"

namespace testutil {

template <class Base>
class PrintFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    cl::iniManager().Init(this->path("DemoMarvesta.INI"));
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(this->path(out_));
    });
    oldHook_ = catchOpens(opened_);
  }
  void TearDown() override {
    pf::setOpenHook(oldHook_);
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    Base::TearDown();
  }

  // Runs a report and writes its preview to `file` as text; its contents.
  std::string printText(const std::function<void()>& report, const std::string& file) {
    out_ = file;
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error();
    return slurp(this->path(file));
  }

  std::string out_ = "salida.txt";
  std::vector<std::string> opened_;
  pf::FileDialogResponder oldDialog_;
  pf::OpenHook oldHook_;
};

}  // namespace testutil
