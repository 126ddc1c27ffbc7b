// What the user is told of each condition of the storage, each produced for
// real: a full disk, a damaged page, a file that is no table, a file another
// program holds, a folder that cannot be written. The messages around them
// are the library's own; the condition is said in Spanish, never in the
// driver's English ("(database or disk is full)" reached the user so).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "managers_fixture.h"
#include "testutil/child.h"
#include "testutil/holder.h"

namespace {

namespace fs = std::filesystem;

// A record of a few KiB, so that a small file system fills in a few rows.
struct Note : rt::Record {
  Note() : rt::Record("NOT") {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::MemoField TEXTO{this, "TEXTO", 65000};
  rt::Key KeyId{this, "KeyId", ID, mt::kPrimaryAuto};
  rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, mt::kUniqueOpt};
};

// Words of the driver's own texts.
std::string englishIn(std::string text) {
  if (auto at = text.find(cl::kFatalSuffix); at != std::string::npos)
    text.erase(at, std::string(cl::kFatalSuffix).size());
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* w : {"database", "disk", "malformed", "locked", "readonly", "read-only",
                        "unable", "attempt", "full", "sql", "file is", "error code"})
    if (lower.find(w) != std::string::npos) return w;
  return {};
}

class StorageTextsTest : public mt::ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    notes_ = &add(notes);
  }
  void TearDown() override {
    rt::setOpenCheckLimit(rt::kCheckedAtOpen);
    ManagersTest::TearDown();
  }

  // Adds a note of `size` characters; the manager's level.
  int addNote(const char* code, std::size_t size = 100) {
    if (notes_->PrimeRecord() != cl::LevelBenign) return cl::LevelFatal;
    note.CODIGO = code;
    note.TEXTO = std::string(size, 'x');
    return notes_->Insert();
  }

  // The one message shown since the last call: its caption and text.
  std::string said() {
    std::string out;
    for (const rt::MessageRequest& r : answers.shown) out += r.caption + ": " + r.text + "\n";
    answers.shown.clear();
    return out;
  }

  Note note;
  rt::TableDef notes = mt::table("notas", "notas.tps", &note);
  cl::FileManager* notes_ = nullptr;
  mt::Responder answers;
};

void expectSpanish(const std::string& said, const std::string& condition, const char* message) {
  EXPECT_NE(said.find(message), std::string::npos) << said;
  EXPECT_NE(said.find(condition), std::string::npos) << said;
  EXPECT_EQ(englishIn(said), "") << said;
}

// A damaged page met by a read (a file too large to be checked when it
// opens), a file that is not a table, a file another program holds.
TEST_F(StorageTextsTest, EachConditionOfAFileIsSaidInSpanish) {
  ASSERT_EQ(notes_->Open(), cl::LevelBenign);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(addNote(("N" + std::to_string(i)).c_str(), 3000), 0);
  notes_->Close();
  rt::closeIdleFiles();

  {
    SCOPED_TRACE("held by another program");
    testutil::Holder other(path("notas.tps"), "BEGIN EXCLUSIVE");
    ASSERT_EQ(notes_->Open(), cl::LevelBenign);
    note.CODIGO = "N1";
    notes_->TryFetch(note.KeyCodigo);
    expectSpanish(said(), "bloqueado", "Registro NO leido");
    notes_->Close();
  }
  rt::closeIdleFiles();

  {
    SCOPED_TRACE("a damaged page");
    {
      std::fstream f(path("notas.tps"), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(4096 * 5);
      const std::string junk(4096, '\x5a');
      f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    rt::setOpenCheckLimit(0);
    ASSERT_EQ(notes_->Open(), cl::LevelBenign);
    notes_->SetOrder(note.KeyId);
    while (notes_->TryNext() == cl::LevelBenign) {
    }
    expectSpanish(said(), "el archivo está dañado", "Clave");
    notes_->Close();
    cl::killAll();
    rt::closeIdleFiles();
  }

  {
    SCOPED_TRACE("not a table");
    fs::remove(path("notas.tps"));
    std::ofstream(path("notas.tps"), std::ios::binary) << std::string(8192, 'x');
    notes_ = &add(notes);
    ASSERT_EQ(notes_->Open(), cl::LevelBenign);
    note.CODIGO = "N1";
    notes_->TryFetch(note.KeyCodigo);
    expectSpanish(said(), "no es una tabla", "Error de Acceso");
    notes_->Close();
  }
  ended_.clear();
}

// In a file system of its own, a few hundred KiB large: its folder made
// read-only while the table is open, then a disk that fills. A child process mounts it
// in a mount namespace of its own (unprivileged through a user namespace
// where the system allows one) and says what the user was told.
TEST_F(StorageTextsTest, AFullDiskAndAReadOnlyFolderAreSaidInSpanish) {
  const std::string mount = dir_ + "/disco";
  fs::create_directories(mount);
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(out[0]);
    auto tell = [&](const std::string& s) {
      if (write(out[1], s.data(), s.size()) < 0) _exit(2);
    };
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    bool ns = uid == 0 && unshare(CLONE_NEWNS) == 0;
    if (!ns && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
      auto put = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
      put("/proc/self/setgroups", "deny");
      put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
      put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
      ns = true;
    }
    if (!ns || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=512k") != 0) {
      tell(std::string("skip:") + std::strerror(errno));
      _exit(0);
    }
    rt::setWorkingFolder(mount);
    if (notes_->Open() != cl::LevelBenign || addNote("N0") != cl::LevelBenign) _exit(3);
    said();
    // The folder is made read-only with the file open; without the
    // capabilities that pass over a folder's permissions (as root).
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    if (chmod(mount.c_str(), 0555) != 0 || syscall(SYS_capset, &header, none) != 0) _exit(4);
    addNote("N1");
    tell(said() + '\x1e');
    if (chmod(mount.c_str(), 0755) != 0) _exit(5);
    for (int i = 2; i < 100 && addNote(("N" + std::to_string(i)).c_str(), 60000) == 0; ++i) {
    }
    tell(said());
    _exit(0);
  }
  close(out[1]);
  std::string told;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    told.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  const int status = testutil::waitChild(pid, std::chrono::seconds(60));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  if (told.rfind("skip:", 0) == 0)
    GTEST_SKIP() << "no file system of its own can be mounted here (" << told.substr(5) << ")";
  const auto cut = told.find('\x1e');
  ASSERT_NE(cut, std::string::npos) << told;
  {
    SCOPED_TRACE("a read-only folder");
    expectSpanish(told.substr(0, cut), "la carpeta es de solo lectura", "Error AutoNumeración");
  }
  {
    SCOPED_TRACE("a full disk");
    expectSpanish(told.substr(cut + 1), "el disco está lleno", "Error en Agregar");
  }
}

}  // namespace
