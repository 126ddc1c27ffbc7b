// Reading files named by outside input and writing files under a fixed name
// in a folder others may write.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "runtime/files.h"
#include "testutil/files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::newFolder("vz_files");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // What the folder holds besides the names given.
  std::vector<std::string> others(std::initializer_list<const char*> known) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string n = e.path().filename().string();
      if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
    }
    return out;
  }
  std::string dir_;
};

TEST_F(FilesTest, OnlyARegularFileOfASaneSizeIsRead) {
  put("foto.png", "bytes");
  fs::create_symlink(path("foto.png"), path("enlace.png"));
  fs::create_directory(path("carpeta.png"));
  { std::ofstream big(path("grande.png"), std::ios::binary); }
  fs::resize_file(path("grande.png"), rt::kMaxPictureBytes + 1);  // sparse: made at once
  testutil::Fifo pipe(path("tubo.png"));
  ASSERT_TRUE(pipe.made());
  struct Case {
    std::string path;
    std::optional<std::string> read;
  };
  const Case cases[] = {
      {path("foto.png"), "bytes"},
      {path("enlace.png"), "bytes"},
      {path("no-existe.png"), std::nullopt},
      {"", std::nullopt},
      {path("carpeta.png"), std::nullopt},
      {path("grande.png"), std::nullopt},
      {pipe.path(), std::nullopt},
      {"/dev/zero", std::nullopt},
      {"/dev/tty", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::readRegularFile(c.path, rt::kMaxPictureBytes), c.read) << c.path;
  EXPECT_EQ(rt::readRegularFile(path("foto.png"), 4), std::nullopt) << "over the limit given";
  EXPECT_EQ(rt::readRegularFile(path("enlace.png"), 100, false), std::nullopt) << "a link refused";
  EXPECT_EQ(rt::readRegularFile(path("foto.png"), 100, false), "bytes");
  EXPECT_FALSE(pipe.waited()) << "the pipe held the reader";
}

// A link planted under the name is replaced by the new file; the file it
// pointed to keeps its bytes. Nothing is left beside the name.
TEST_F(FilesTest, AnOutputReplacesALinkUnderItsNameInsteadOfFollowingIt) {
  put("ajeno.txt", "del usuario");
  fs::create_symlink(path("ajeno.txt"), path("salida.xls"));
  fs::create_symlink(path("falta.txt"), path("colgante.xls"));
  EXPECT_EQ(rt::writeFileReplacing(path("salida.xls"), "hoja"), 0);
  EXPECT_EQ(rt::writeFileReplacing(path("colgante.xls"), "otra"), 0);
  EXPECT_FALSE(fs::is_symlink(path("salida.xls")));
  EXPECT_EQ(testutil::slurp(path("salida.xls")), "hoja");
  EXPECT_EQ(testutil::slurp(path("ajeno.txt")), "del usuario");
  EXPECT_EQ(testutil::slurp(path("colgante.xls")), "otra");
  EXPECT_FALSE(fs::exists(path("falta.txt")));
  EXPECT_TRUE(others({"ajeno.txt", "salida.xls", "colgante.xls"}).empty());
}

TEST_F(FilesTest, AnOutputIsWholeOrNotThere) {
  put("reporte.txt", "anterior");
  {
    // Written in pieces past the buffer, the old file stays until commit.
    rt::ReplacementFile f;
    ASSERT_EQ(f.open(path("reporte.txt")), 0);
    const std::string piece(50000, 'x');
    for (int i = 0; i < 4; ++i) ASSERT_EQ(f.write(piece), 0);
    EXPECT_EQ(testutil::slurp(path("reporte.txt")), "anterior");
    ASSERT_EQ(f.commit(), 0);
  }
  EXPECT_EQ(fs::file_size(path("reporte.txt")), 200000u);
  {
    // Not committed: the name keeps what it held, no new file is left.
    rt::ReplacementFile f;
    ASSERT_EQ(f.open(path("reporte.txt")), 0);
    ASSERT_EQ(f.write("a medias"), 0);
  }
  EXPECT_EQ(fs::file_size(path("reporte.txt")), 200000u);
  EXPECT_TRUE(others({"reporte.txt"}).empty());
}

// A folder under the name, a file that may not be written and a folder that
// does not exist refuse the output, as opening them for writing does.
TEST_F(FilesTest, AnOutputThatCannotBeWrittenIsRefused) {
  fs::create_directory(path("carpeta.xls"));
  put("protegido.xls", "guardado");
  chmod(path("protegido.xls").c_str(), 0444);
  const bool root = ::geteuid() == 0;
  EXPECT_EQ(rt::writeFileReplacing(path("carpeta.xls"), "x"), EISDIR);
  if (!root) {
    EXPECT_EQ(rt::writeFileReplacing(path("protegido.xls"), "x"), EACCES);
  }
  EXPECT_EQ(rt::writeFileReplacing(path("falta/hoja.xls"), "x"), ENOENT);
  EXPECT_EQ(testutil::slurp(path("protegido.xls")), "guardado");
  EXPECT_TRUE(others({"carpeta.xls", "protegido.xls"}).empty());
}

// The file is made as any new file there: readable by whom the mask lets.
TEST_F(FilesTest, AnOutputHasTheModeOfANewFile) {
  const mode_t old = ::umask(022);
  EXPECT_EQ(rt::writeFileReplacing(path("hoja.xls"), "x"), 0);
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(path("hoja.xls").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
