// Reading files named by outside input.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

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

}  // namespace
