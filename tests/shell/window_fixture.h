#pragma once
// Shell windows driven through the test driver, over a working folder of
// their own.

#include "classlib/procframe.h"
#include "classlib/windowmanager.h"
#include "runtime/testdriver.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "shell_fixture.h"
#include "testutil/qtapp.h"

namespace shelltest {

class WindowTest : public ShellTest {
 protected:
  void SetUp() override {
    testutil::app();
    ShellTest::SetUp();
    cl::OpenProcedures().clear();
    cl::RequestCode = 0;
    cl::ResponseCode = 0;
    shell::RegisterShellProcedures();
  }

  void TearDown() override {
    for (const std::string& n : stubs_) rt::registerProcedure(n, nullptr);
    ShellTest::TearDown();
    EXPECT_TRUE(fatal_.empty()) << "a fatal message ended the program: " << fatal_.front();
  }

  // An installation after its first start: the administrator "Admin" with
  // the password "Secreta", the settings rows, options and code lists.
  void installed() {
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
  }

  // A procedure that only notes that it ran.
  void stub(const std::string& name) {
    stubs_.push_back(name);
    rt::registerProcedure(name, [this, name](int) { ran.push_back(name); });
  }

  static std::vector<std::string> captions(const rt::TestDriver& d) {
    std::vector<std::string> out;
    for (const auto& m : d.messages()) out.push_back(m.request.caption);
    return out;
  }
  static std::vector<std::string> texts(const rt::TestDriver& d) {
    std::vector<std::string> out;
    for (const auto& m : d.messages()) out.push_back(m.request.text);
    return out;
  }

  std::vector<std::string> ran;

 protected:
  std::vector<std::string> stubs_;
};

}  // namespace shelltest
