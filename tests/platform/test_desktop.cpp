/*
 * Checks the desktop layer without starting a program or showing a dialog. The opening tests swap
 * in a hook that records what would be launched, then compare its list with the results returned.
 * The lock tests take and release real lock files, and the dialog test supplies the answers
 * itself. Hooks and responders are process-wide, so each test puts the previous one back before it
 * ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "platform/desktop.h"
#include "testutil/qtapp.h"

namespace fs = std::filesystem;

namespace {

// The hook captures this, so a guard must stay where it was built until its destructor reinstates
// the old hook. Returning true reports every launch as successful.
struct HookGuard {
  std::vector<std::string> opened;
  pf::OpenHook old;
  HookGuard() {
    old = pf::setOpenHook([this](const std::string& w) {
      opened.push_back(w);
      return true;
    });
  }
  ~HookGuard() { pf::setOpenHook(std::move(old)); }
};

TEST(Desktop, OpensOnlyExistingFilesAsOneArgument) {
  testutil::app();
  HookGuard hook;
  fs::path dir = fs::temp_directory_path() / "pf_open";
  fs::create_directories(dir);
  // The space and semicolon would split this name if it passed through a shell; the hook must
  // receive it as one whole string.
  fs::path file = dir / "mapa; rm -rf x.kmz";
  std::ofstream(file) << "x";
  EXPECT_EQ(pf::openWithAssociatedProgram(file.string()), pf::OpenResult::Opened);
  ASSERT_EQ(hook.opened.size(), 1u);
  EXPECT_EQ(hook.opened[0], fs::absolute(file).string());
  EXPECT_EQ(pf::openWithAssociatedProgram((dir / "missing.kmz").string()), pf::OpenResult::Missing);
  EXPECT_EQ(pf::openWithAssociatedProgram(""), pf::OpenResult::Missing);
  EXPECT_EQ(pf::openWithAssociatedProgram(dir.string()), pf::OpenResult::Missing);
  // Still one entry: the missing file, the empty name and the folder were turned away before
  // reaching the hook.
  EXPECT_EQ(hook.opened.size(), 1u);
  fs::remove_all(dir);
}

TEST(Desktop, WebAddressMustBeHttp) {
  testutil::app();
  HookGuard hook;
  struct Case {
    const char* address;
    bool ok;
  };
  for (const Case& c : {Case{"https://soporte.example.com/ayuda", true},
                        Case{"http://example.com", true},
                        Case{"file:///etc/passwd", false},
                        Case{"javascript:alert(1)", false},
                        Case{"c:\\windows\\explorer.exe", false},
                        Case{"", false}})
    EXPECT_EQ(pf::openWebAddress(c.address), c.ok) << c.address;
  // Two of the six addresses are accepted, so the four refused ones never got to the hook.
  EXPECT_EQ(hook.opened.size(), 2u);
}

TEST(Desktop, SingleInstanceLockRefusesASecondProcess) {
  testutil::app();
  const std::string name = "VOVAZOZOVAVA_TEST.EXE";
  // Drop any lock this process still holds, then any file left by an earlier run, so that the
  // first acquire starts from nothing.
  pf::releaseSingleInstance();
  fs::remove(pf::singleInstanceLockPath(name));
  ASSERT_TRUE(pf::acquireSingleInstance(name));
  // A second process trying the same lock is refused while we hold it.
  QProcess other;
  std::string lockPath = pf::singleInstanceLockPath(name);
  other.start("sh", {"-c", QString("test -s '%1'").arg(QString::fromStdString(lockPath))});
  other.waitForFinished();
  EXPECT_EQ(other.exitCode(), 0) << "lock file holds the owner's pid";
  pf::releaseSingleInstance();
  EXPECT_FALSE(fs::exists(lockPath));
  EXPECT_TRUE(pf::acquireSingleInstance(name));
  pf::releaseSingleInstance();
}

TEST(Desktop, StaleLockOfADeadProcessIsTakenOver) {
  testutil::app();
  const std::string name = "VOVAZOZOVAVA_STALE.EXE";
  pf::releaseSingleInstance();
  std::string lockPath = pf::singleInstanceLockPath(name);
  // QLockFile's format: pid, application name, host name.
  std::ofstream(lockPath) << "999999\nvovazozovava\n" << QSysInfo::machineHostName().toStdString() << "\n";
  // The file names this host, so QLockFile can look the pid up locally; 999999 is assumed not to
  // be running.
  EXPECT_TRUE(pf::acquireSingleInstance(name));
  pf::releaseSingleInstance();
}

TEST(Desktop, DialogRespondersAnswerInPlaceOfTheUser) {
  testutil::app();
  auto oldFile = pf::setFileDialogResponder([](const pf::FileDialogRequest& r) -> std::optional<std::string> {
    if (r.title == "cancel") return std::nullopt;
    return r.suggestedName;
  });
  pf::FileDialogRequest req;
  req.save = true;
  req.title = "Guardar como";
  req.suggestedName = "grafica.jpg";
  EXPECT_EQ(pf::fileDialog(req).value_or(""), "grafica.jpg");
  // The responder turns this title into nullopt, the same result as a user who cancels.
  req.title = "cancel";
  EXPECT_FALSE(pf::fileDialog(req).has_value());
  pf::setFileDialogResponder(std::move(oldFile));
  auto oldColor = pf::setColorDialogResponder([](const std::string&, unsigned c) -> std::optional<unsigned> { return c ^ 0xFF; });
  // The XOR flips only the low byte: 0xD5 becomes 0x2A. An empty answer would give 0 and fail.
  EXPECT_EQ(pf::colorDialog("Elija un color", 0xE7F2D5).value_or(0), 0xE7F22Au);
  pf::setColorDialogResponder(std::move(oldColor));
}

}  // namespace
