// The program itself, started as a user starts it: one copy at a time, the
// first start in an empty folder, the login and the administration, driven
// by a UI script.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "dictionary/shelltables.h"
#include "runtime/desktop.h"
#include "runtime/tablefile.h"
#include "shell/startup.h"
#include "shell/users.h"
#include "shell_fixture.h"
#include "testutil/crashvfs.h"
#include "testutil/files.h"
#include "testutil/qtapp.h"

namespace {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::app();
    dir_ = testutil::newFolder("vz_program");
    ASSERT_FALSE(dir_.empty());
    runtime_ = dir_ + "/run";
    std::filesystem::create_directory(runtime_);
    chmod(runtime_.c_str(), 0700);
    program_ = QCoreApplication::applicationDirPath() + "/vovazozovava";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the program in the working folder; returns its exit code (-1 when
  // it did not end within the time).
  int run(const QStringList& args, int ms = 60000) {
    QProcess p;
    p.setProgram(program_);
    p.setArguments(args);
    if (!shell_.isEmpty()) {
      // The program started by a shell that first runs shell_.
      p.setProgram("sh");
      p.setArguments(QStringList{"-c", shell_ + "; exec \"$0\" \"$@\"", program_} + args);
    }
    p.setWorkingDirectory(QString::fromStdString(dir_));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start();
    if (!p.waitForFinished(ms)) {
      p.kill();
      p.waitForFinished();
      return -1;
    }
    errors_ = p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  }

  std::string script(const std::string& name, const std::string& text) {
    // Kept apart: the scripts hold the passwords the folder must not.
    std::filesystem::create_directories(dir_ + "/guiones");
    std::string path = dir_ + "/guiones/" + name;
    std::ofstream(path) << text;
    return path;
  }

  bool tableFiles() const {
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().extension() == ".tps" || e.path().filename() == "PERMISOS") return true;
    return false;
  }

  std::string dir_, runtime_, errors_;
  QString program_, shell_;
};

// A user's second copy ends at once and quietly; under a script it fails
// and says why, since not one line of the script ran.
TEST_F(ProgramTest, ASecondCopyEndsAtOnceWithoutAWindow) {
  if (!QFile::exists(program_)) GTEST_SKIP() << "the program is not built";
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  std::string kept = old ? old : "";
  setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  ASSERT_TRUE(pf::acquireSingleInstance(shell::kInstanceName));
  std::string s = script("espera.txt", "wait NoSuchWindow\n");
  struct Case {
    QStringList args;
    int rc;
    const char* error;  // nullptr: the error output stays empty
  };
  const Case cases[] = {
      {{}, 0, nullptr},
      {{"--ui-script", QString::fromStdString(s)}, 1, "another copy of the program is running"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QElapsedTimer t;
    t.start();
    int rc = run(c.args);
    EXPECT_EQ(rc, c.rc);
    EXPECT_LT(t.elapsed(), 20000);
    if (c.error)
      EXPECT_NE(errors_.find(c.error), std::string::npos) << errors_;
    else
      EXPECT_TRUE(errors_.empty()) << errors_;
  }
  pf::releaseSingleInstance();
  if (old)
    setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(tableFiles()) << "no table was touched";
}

// A lock file that cannot be written (here: no file may grow, as in a full
// folder) is no second copy: it is told on the error output, and the script
// that never ran fails the program.
TEST_F(ProgramTest, ALockThatCannotBeWrittenIsToldAndFailsTheScript) {
  if (!QFile::exists(program_)) GTEST_SKIP() << "the program is not built";
  std::string s = script("espera.txt", "call ProgramMain\nwait ConfiguracionInicial\n");
  shell_ = "trap '' XFSZ; ulimit -f 0";
  int rc = run({"--ui-script", QString::fromStdString(s)});
  EXPECT_NE(rc, 0);
  EXPECT_NE(rc, -1) << "the program did not end";
  EXPECT_NE(errors_.find("No se pudo escribir el archivo de bloqueo " + runtime_ + "/"),
            std::string::npos)
      << errors_;
  EXPECT_FALSE(tableFiles()) << "no table was touched";
  EXPECT_TRUE(std::filesystem::is_empty(runtime_)) << "no lock file is left";
}

TEST_F(ProgramTest, FirstStartLoginAndAdministrationFromAnEmptyFolder) {
  if (!QFile::exists(program_)) GTEST_SKIP() << "the program is not built";
  std::string shot = dir_ + "/inicio.png";
  std::string s = script("alta.txt", R"(call ProgramMain
wait ConfiguracionInicial
set ?LOC:NOMBRE Admin
set ?LOC:PASSWORD Secreta
set ?LOC:REPETIDA Secreta
set ?LOC:EMPRESA Transportes del Norte
press ?OK
wait logo
close
wait Login
set ?LOC:USUARIO admin
set ?LOC:PASSWORD Secreta
press ?OK
wait Inicio
screenshot )" + shot + R"(
press ?Menu:LoginAdminstrador
wait LoginAdminstrador
set ?LOC:NOMBRE Admin
set ?LOC:PASSWORD Secreta
press ?OK
wait BrowseUsuarios
press ?Insert
wait Updateusuarios
set ?USU:NOMBRE juan
set ?LOC:PASSWORD Clave1
press ?InsertPermiso
wait UpdatePermisos
set ?PER:OPCION 19
set ?PER:CONSULTAR 1
set ?PER:GRAFICAR 1
press ?OK
wait Updateusuarios
press ?OK
wait BrowseUsuarios
expect rows ?Browse:1 2
press ?Close
wait Inicio
press ?Menu:Salir
)");
  ASSERT_EQ(run({"--ui-script", QString::fromStdString(s)}), 0) << errors_;
  EXPECT_TRUE(std::filesystem::exists(shot));

  // A second start: the user logs in, the wrong password ends the program.
  std::string login = script("login.txt", R"(call ProgramMain
wait logo
close
wait Login
set ?LOC:USUARIO JUAN
set ?LOC:PASSWORD clave1
press ?OK
answer Aceptar Acceso no autorizado
)");
  EXPECT_EQ(run({"--ui-script", QString::fromStdString(login)}), 0) << errors_;

  // What the program wrote, read back here.
  rt::setWorkingFolder(dir_);
  shelltest::Messages none;
  dict::DictionaryInit();
  shell::ResetSession();
  EXPECT_EQ(shell::CheckUser("juan", "Clave1"), shell::UserCheck::Accepted);
  EXPECT_EQ(shell::OptionAllowed[19], 1);
  EXPECT_EQ(shell::CanView[19], 1);
  EXPECT_EQ(shell::CanChart[19], 1);
  EXPECT_EQ(shell::ReadCompanyName(), "Transportes del Norte");
  dict::DictionaryKill();
  rt::setWorkingFolder("");
  shell::ResetSession();
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("Clave1"), std::string::npos) << e.path();
    EXPECT_EQ(all.find("Secreta"), std::string::npos) << e.path();
  }
}

// A working folder whose path is too long for SQLite's table files is told
// at start, with its length and the limit, before any table is opened; a
// folder at the limit works.
TEST_F(ProgramTest, AFolderPathTooLongForTheTableFilesIsToldBeforeAnyTableOpens) {
  if (!QFile::exists(program_)) GTEST_SKIP() << "the program is not built";
  namespace fs = std::filesystem;
  const std::string base = dir_;
  const std::string s = script("espera.txt", "call ProgramMain\nwait ConfiguracionInicial\n");
  for (std::size_t length : {rt::kFolderPathLimit + 1, rt::kFolderPathLimit}) {
    SCOPED_TRACE(length);
    std::string folder = base + "/d";
    while (folder.size() < length) {
      folder += "/" + std::string(std::min<std::size_t>(200, length - folder.size() - 1), 'c');
      if (folder.size() + 1 == length) folder += "e";
    }
    ASSERT_EQ(folder.size(), length);
    fs::create_directories(folder);
    dir_ = folder;
    const int rc = run({"--ui-script", QString::fromStdString(s)});
    dir_ = base;
    bool tables = false;
    for (const auto& e : fs::directory_iterator(folder)) tables = tables || e.is_regular_file();
    if (length > rt::kFolderPathLimit) {
      EXPECT_EQ(rc, 1);
      EXPECT_FALSE(tables) << "a table was touched";
      EXPECT_NE(errors_.find("La ruta de la carpeta de datos es demasiado larga: tiene " +
                             std::to_string(length) + " caracteres y el máximo es " +
                             std::to_string(rt::kFolderPathLimit)),
                std::string::npos)
          << errors_;
    } else {
      // The first start's window opened over the tables it read.
      EXPECT_TRUE(tables);
      EXPECT_NE(errors_.find("window 'ConfiguracionInicial' is still open"), std::string::npos)
          << rc << errors_;
      EXPECT_EQ(errors_.find("demasiado larga"), std::string::npos) << errors_;
    }
    fs::remove_all(base + "/d");
  }
}

// A damaged table file ends the program with a fatal message: the script's
// error and transcript are written first.
TEST_F(ProgramTest, AFatalEndingWritesTheScriptsErrorAndTranscript) {
  if (!QFile::exists(program_)) GTEST_SKIP() << "the program is not built";
  std::ofstream(dir_ + "/mq000064.tps") << "esto no es una tabla\n";
  std::string out = dir_ + "/fatal.txt";
  std::string s = script("fatal.txt", "transcript " + out +
                                          "\n"
                                          "call BrowseUnidades\n"
                                          "answer Aceptar caption=\"Error de Acceso\"\n"
                                          "wait BrowseUnidades\n");
  EXPECT_EQ(run({"--ui-script", QString::fromStdString(s)}), 1);
  const std::string fatal = "fatal: message \"Archivo (unidades) no pudo ser abierto.";
  EXPECT_NE(errors_.find(fatal), std::string::npos) << errors_;
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("call BrowseUnidades 0\nmessage \"Archivo (unidades)"), std::string::npos)
      << text;
  EXPECT_NE(text.find("error: " + fatal), std::string::npos) << text;
}

// Killed in the middle of a change to two files, the folder then moved: the
// program's start rolls both back before anything else reads them, so that
// a backup that reads one of them first does not take its journal for a
// committed one and keep half of the change.
TEST_F(ProgramTest, TheStartRollsBackWhatACrashLeftHalfDoneInAMovedFolder) {
  if (!QFile::exists(program_)) GTEST_SKIP() << "the program is not built";
  namespace fs = std::filesystem;
  const std::string before = dir_ + ".antes";
  fs::create_directory(before);
  auto pair = [&](const std::string& folder, long n) {
    return std::pair{folder + "/a" + std::to_string(n) + ".tps",
                     folder + "/b" + std::to_string(n) + ".tps"};
  };
  // A statement's first value, or the error.
  auto value = [](const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
      out = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  };
  crash::install(0);
  // One change to both files of pair n, killed before its point n.
  auto change = [&](long n, int& status) {
    auto [a, b] = pair(before, n);
    for (const std::string& f : {a, b}) {
      sqlite3* db = nullptr;
      sqlite3_open(f.c_str(), &db);
      sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(0)", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    return crash::runKilledAt(
        n,
        [a = a, b = b] {
          sqlite3* db = nullptr;
          if (sqlite3_open(a.c_str(), &db) != SQLITE_OK) return 90;
          const std::string text = "ATTACH '" + b +
                                   "' AS b; BEGIN; UPDATE t SET x = 1; UPDATE b.t SET x = 1; "
                                   "COMMIT;";
          int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
          sqlite3_close(db);
          return rc;
        },
        status);
  };
  int status = 0;
  const std::string points = change(0, status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const long last = static_cast<long>(points.size());
  for (long n = 1; n <= last; ++n) change(n, status);
  crash::uninstall();
  // The folder moves: its files go, the folder the journals name is gone.
  for (const auto& e : fs::directory_iterator(before))
    fs::rename(e.path(), fs::path(dir_) / e.path().filename());
  fs::remove_all(before);

  ASSERT_EQ(run({"--ui-script", QString::fromStdString(script("nada.txt", "# nada\n"))}), 0)
      << errors_;
  for (long n = 0; n <= last; ++n) {
    SCOPED_TRACE("killed at point " + std::to_string(n) + " of " + points);
    auto [a, b] = pair(dir_, n);
    // The backup reads the pair's first file first.
    const std::string first = testutil::command("sqlite3 '" + a + "' 'SELECT x FROM t' 2>&1");
    EXPECT_EQ(value(b, "SELECT x FROM t") + "\n", first);
    EXPECT_EQ(value(a, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(value(b, "PRAGMA integrity_check"), "ok");
  }
}

}  // namespace
