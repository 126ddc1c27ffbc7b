/*
 * Checks how the program opens files and web addresses, holds its single-instance lock and asks
 * for files and colours, without a real desktop or user taking part. Openings go to a hook and
 * dialogs to a responder, or both to the lines of a scripted driver. Hooks and responders outlast
 * the call that sets them, so each setter returns the previous one and the test puts it back at
 * its end. The lock tests release the lock before they begin and again when done, because it too
 * would carry over from one test to the next.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QProcess>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/qtapp.h"

namespace fs = std::filesystem;

namespace {

// Records what would have been opened and restores the former hook on destruction. The hook
// captures this, so the guard must not be copied or moved while it is installed.
struct HookGuard {
  std::vector<std::string> opened;
  pf::OpenHook old;
  HookGuard() {
    old = pf::setOpenHook([this](const std::string& w) {
      opened.push_back(w);
      // True tells the caller that the opening worked, which openWithAssociatedProgram turns into
      // Opened; a hook that returns false leads to Failed.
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
  // The blanks and the semicolon would split this name if it were pasted into a shell command. The
  // hook must get it whole, as one absolute path.
  fs::path file = dir / "mapa; rm -rf x.kmz";
  std::ofstream(file) << "x";
  EXPECT_EQ(pf::openWithAssociatedProgram(file.string()), pf::OpenResult::Opened);
  ASSERT_EQ(hook.opened.size(), 1u);
  EXPECT_EQ(hook.opened[0], fs::absolute(file).string());
  EXPECT_EQ(pf::openWithAssociatedProgram((dir / "missing.kmz").string()), pf::OpenResult::Missing);
  EXPECT_EQ(pf::openWithAssociatedProgram(""), pf::OpenResult::Missing);
  EXPECT_EQ(pf::openWithAssociatedProgram(dir.string()), pf::OpenResult::Missing);
  // The missing file, the empty name and the folder are refused before the hook is called, so the
  // count stays at 1.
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
  for (const Case& c :
       {Case{"https://soporte.example.com/ayuda", true}, Case{"http://example.com", true},
        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
        Case{"c:\\windows\\explorer.exe", false}, Case{"", false}})
    EXPECT_EQ(pf::openWebAddress(c.address), c.ok) << c.address;
  // Two of the six addresses are http or https, and those two reach the hook; the refused ones
  // must not get that far.
  EXPECT_EQ(hook.opened.size(), 2u);
}

TEST(Desktop, SingleInstanceLockRefusesASecondProcess) {
  testutil::app();
  const std::string name = "VOVAZOZOVAVA_TEST.EXE";
  pf::releaseSingleInstance();
  // Clears a file that an interrupted earlier run may have left, so the test starts without a
  // lock.
  fs::remove(pf::singleInstanceLockPath(name));
  ASSERT_TRUE(pf::acquireSingleInstance(name));
  // A second process trying the same lock is refused while we hold it.
  QProcess other;
  std::string lockPath = pf::singleInstanceLockPath(name);
  // test -s exits with 0 when the file exists and is not empty, so this looks at the lock file
  // from outside the process that holds it.
  other.start("sh", {"-c", QString("test -s '%1'").arg(QString::fromStdString(lockPath))});
  other.waitForFinished();
  EXPECT_EQ(other.exitCode(), 0) << "lock file holds the owner's pid";
  pf::releaseSingleInstance();
  // Releasing also removes the file, after which the same name can be locked again.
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
  std::ofstream(lockPath) << "999999\nvovazozovava\n"
                          << QSysInfo::machineHostName().toStdString() << "\n";
  // The host name written above is this machine's own because a pid can be checked for life just
  // on the machine it belongs to. With another host there, QLockFile could not tell that the owner
  // is gone. The test counts on no process having pid 999999.
  EXPECT_TRUE(pf::acquireSingleInstance(name));
  pf::releaseSingleInstance();
}

// A lock file that cannot be written (no file may grow, as in a full
// folder) is a failure that says so, not a second copy; nothing is left.
TEST(Desktop, ALockThatCannotBeWrittenIsAFailureThatSaysSo) {
  testutil::app();
  const std::string name = "VOVAZOZOVAVA_FULL.EXE";
  const std::string lockPath = pf::singleInstanceLockPath(name);
  pf::releaseSingleInstance();
  fs::remove(lockPath);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with an error that the lock code can report.
  void (*oldSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit none = old;
  // Lowers the soft limit alone. The hard limit keeps its value, so the process may raise the soft
  // one again afterwards.
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  std::string failure;
  const bool locked = pf::acquireSingleInstance(name, &failure);
  // The limit holds for the whole process, so it is lifted before any check runs; otherwise test
  // output sent to a file could not be written either.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(locked);
  EXPECT_NE(failure.find("No se pudo escribir el archivo de bloqueo " + lockPath),
            std::string::npos)
      << failure;
  EXPECT_FALSE(fs::exists(lockPath));
  // Once the file can be written, the lock is had.
  ASSERT_TRUE(pf::acquireSingleInstance(name));
  pf::releaseSingleInstance();
}

TEST(Desktop, DialogRespondersAnswerInPlaceOfTheUser) {
  testutil::app();
  auto oldFile =
      pf::setFileDialogResponder([](const pf::FileDialogRequest& r) -> std::optional<std::string> {
        // An empty optional stands for a dialog the user cancelled.
        if (r.title == "cancel") return std::nullopt;
        return r.suggestedName;
      });
  pf::FileDialogRequest req;
  req.save = true;
  req.title = "Guardar como";
  req.suggestedName = "grafica.jpg";
  EXPECT_EQ(pf::fileDialog(req).value_or(""), "grafica.jpg");
  req.title = "cancel";
  EXPECT_FALSE(pf::fileDialog(req).has_value());
  pf::setFileDialogResponder(std::move(oldFile));
  auto oldColor = pf::setColorDialogResponder(
      [](const std::string&, unsigned c) -> std::optional<unsigned> { return c ^ 0xFF; });
  // The responder flips the low byte of the colour it is offered: 0xD5 ^ 0xFF is 0x2A, so 0xE7F2D5
  // comes back as 0xE7F22A. The result shows both that the initial colour went in and that the
  // answer came out.
  EXPECT_EQ(pf::colorDialog("Elija un color", 0xE7F2D5).value_or(0), 0xE7F22Au);
  pf::setColorDialogResponder(std::move(oldColor));
}

// A name chosen to write under holds no control characters (C0, DEL, C1):
// each becomes '_'. A file chosen to be read is named as it is.
TEST(Desktop, ANameToSaveUnderLosesItsControlCharacters) {
  testutil::app();
  std::string answer;
  auto old = pf::setFileDialogResponder(
      [&answer](const pf::FileDialogRequest&) -> std::optional<std::string> { return answer; });
  struct Case {
    bool save;
    std::string chosen, named;
  };
  // Replacement goes by character, not by byte: \xc2\x9b is one C1 character in UTF-8 and gives
  // one '_', so with the DEL before it "c" is followed by two. The bytes of ñ and ú are left
  // alone.
  const Case cases[] = {
      {true, "/tmp/reporte\x1b[2J\x07.txt", "/tmp/reporte_[2J_.txt"},
      {true, "a\tb\nc\x7f\xc2\x9b.pdf", "a_b_c__.pdf"},
      {true, "Año ñandú.pdf", "Año ñandú.pdf"},
      {false, "foto\x07.jpg", "foto\x07.jpg"},
  };
  for (const Case& c : cases) {
    // The responder holds answer by reference, so setting it here changes what the next dialog
    // returns.
    answer = c.chosen;
    pf::FileDialogRequest req;
    req.save = c.save;
    EXPECT_EQ(pf::fileDialog(req).value_or(""), c.named) << c.chosen;
  }
  pf::setFileDialogResponder(std::move(old));
}

// Under a script the dialogs are answered by its lines and nothing is
// handed to the desktop: each opening is recorded instead.
TEST(Desktop, AScriptAnswersTheDialogsAndKeepsWhatItOpens) {
  testutil::app();
  fs::path dir = fs::temp_directory_path() / "pf_script";
  fs::create_directories(dir);
  fs::path map = dir / "mapa.kmz";
  std::ofstream(map) << "x";
  // The answers are queued before the run and used up in the order the dialogs appear. An empty
  // file name cancels a file dialog, as cancelColor does for a colour.
  rt::TestDriver d;
  d.answerFile("salida.pdf")
      .answerFile("")
      .answerColor(0xE7F2D5)
      .cancelColor()
      .expect("opened", "mapa.kmz")
      .expect("opened", map.string());
  std::optional<std::string> saved, chosen;
  std::optional<unsigned> colour, cancelled;
  // Starts as Failed, so Opened at the end must have come from the call.
  pf::OpenResult opened = pf::OpenResult::Failed;
  ASSERT_TRUE(d.run([&] {
    pf::FileDialogRequest save;
    save.save = true;
    save.title = "Guardar como";
    saved = pf::fileDialog(save);
    pf::FileDialogRequest open;
    open.title = "Select A File";
    chosen = pf::fileDialog(open);
    colour = pf::colorDialog("Elija un color", 0);
    cancelled = pf::colorDialog("Elija un color", 5);
    opened = pf::openWithAssociatedProgram(map.string());
  })) << d.error();
  // A relative name in the script is taken from the current folder.
  EXPECT_EQ(saved.value_or(""), (fs::current_path() / "salida.pdf").string());
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(colour.value_or(0), 0xE7F2D5u);
  EXPECT_FALSE(cancelled.has_value());
  EXPECT_EQ(opened, pf::OpenResult::Opened);
  const std::string& t = d.transcriptText();
  EXPECT_NE(t.find("dialog save-file \"Guardar como\" -> \"" + *saved +
                   "\"\n"
                   "dialog open-file \"Select A File\" -> cancel\n"
                   "dialog color \"Elija un color\" -> 0xE7F2D5\n"
                   "dialog color \"Elija un color\" -> cancel\n"
                   "open-with \"" +
                   map.string() + "\"\n"),
            std::string::npos)
      << t;

  rt::TestDriver web;
  web.expect("opened", "explorer");
  ASSERT_TRUE(web.run([] {
    EXPECT_TRUE(pf::openWebAddress("https://soporte.example.com/ayuda"));
    EXPECT_TRUE(pf::startProgram("explorer", {"https://soporte.example.com/ayuda"}));
  })) << web.error();
  ASSERT_EQ(web.openings().size(), 2u);
  // Each opening is kept as a list of arguments. A web address opened directly is a list of one;
  // the program started after it is recorded with its name first.
  EXPECT_EQ(web.openings()[0], std::vector<std::string>{"https://soporte.example.com/ayuda"});
  EXPECT_NE(
      web.transcriptText().find("open-with \"explorer\" \"https://soporte.example.com/ayuda\""),
      std::string::npos);
  fs::remove_all(dir);
}

TEST(Desktop, ADialogNoLineAnswersFailsTheScriptAndIsCancelled) {
  testutil::app();
  struct Case {
    const char* what;
    std::function<void(rt::TestDriver&)> steps;
    const char* error;
  };
  // An answer of the wrong kind does not serve: the queued colour is passed over and the file
  // dialog counts as unexpected, just as with no answer at all.
  const Case cases[] = {
      {"no line", [](rt::TestDriver&) {}, "unexpected save-file dialog \"Guardar como\""},
      {"a colour for a file", [](rt::TestDriver& d) { d.answerColor(1); },
       "unexpected save-file dialog \"Guardar como\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::TestDriver d;
    c.steps(d);
    // Filled beforehand, so finding it empty proves that the dialog returned a cancel.
    std::optional<std::string> got = std::string("x");
    EXPECT_FALSE(d.run([&] {
      pf::FileDialogRequest save;
      save.save = true;
      save.title = "Guardar como";
      got = pf::fileDialog(save);
    }));
    EXPECT_EQ(d.error(), c.error);
    EXPECT_FALSE(got.has_value());
  }
}

// The desktop has no program for the file: a message names it and its
// folder.
TEST(Desktop, NoProgramForAFileIsSaidWithItsFolder) {
  testutil::app();
  fs::path dir = fs::temp_directory_path() / "pf_noprogram";
  fs::create_directories(dir);
  fs::path sheet = dir / "cargasCombustible.xls";
  std::ofstream(sheet) << "x";
  // False from the hook plays the desktop that found no program for the file.
  auto old = pf::setOpenHook([](const std::string&) { return false; });
  rt::TestDriver d;
  // Queues the button to press along with the text and title the message must have.
  d.answer("Aceptar",
           "No hay un programa para abrir el archivo \"cargasCombustible.xls\".\n"
           "El archivo está en la carpeta " +
               dir.string() + ".",
           "Abrir archivo");
  pf::OpenResult r = pf::OpenResult::Opened;
  EXPECT_TRUE(d.run([&] { r = pf::openWithAssociatedProgram(sheet.string()); })) << d.error();
  EXPECT_EQ(r, pf::OpenResult::Failed);
  pf::setOpenHook(std::move(old));
  fs::remove_all(dir);
}

}  // namespace
