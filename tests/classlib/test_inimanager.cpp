/*
 * Exercises cl::IniManager on real files in temporary folders. Entries given to Update are looked
 * for after Sync or Kill, either in the file's own text or through another manager opened on the
 * same path. The fixture gives each of its tests a new folder, removed afterwards, while the first
 * test makes and clears its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlib/inimanager.h"
#include "testutil/files.h"

namespace fs = std::filesystem;

TEST(IniManager, KeepsEntriesAcrossSessionsInIniForm) {
  fs::path dir = fs::temp_directory_path() / "ini_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string file = (dir / "DemoMarvesta.INI").string();
  {
    cl::IniManager ini;
    ini.Init(file);
    ini.Update("Preview", "Maximize", 1);
    ini.Update("Preview", "Zoom", "100");
    EXPECT_FALSE(ini.TryFetch("Preview", "Missing").has_value());
    // Kill comes before the stream opens the file, because the checks below read what is on disk
    // and not the manager's memory.
    ini.Kill();
  }
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_NE(ss.str().find("[Preview]"), std::string::npos) << ss.str();
  cl::IniManager again;
  again.Init(file);
  EXPECT_EQ(again.FetchInt("Preview", "Maximize", 0), 1);
  EXPECT_EQ(again.Fetch("Preview", "Zoom"), "100");
  // The default 7 differs from the stored value, so 100 shows that an entry set as text was found
  // and converted; the absent one below yields 7.
  EXPECT_EQ(again.FetchInt("Preview", "Zoom", 7), 100);
  EXPECT_EQ(again.FetchInt("Other", "X", 7), 7);
  again.Kill();
  fs::remove_all(dir);
}

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::newFolder("vz_ini");
    // With an empty dir_, file_ would become "/DemoMarvesta.INI", at the root of the file system.
    ASSERT_FALSE(dir_.empty());
    file_ = dir_ + "/DemoMarvesta.INI";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_, file_;
};

// The INI file lies in the shared folder: a link planted under its name is
// replaced by the file, a pipe there holds nothing up.
TEST_F(IniFileTest, ALinkOrPipePlantedUnderTheNameIsNotFollowed) {
  const std::string victim = dir_ + "/ajeno.txt";
  std::ofstream(victim) << "del usuario";
  fs::create_symlink(victim, file_);
  {
    cl::IniManager ini;
    ini.Init(file_);
    ini.Update("Preview", "Zoom", "100");
    ini.Sync();
    // This second change is saved after the first Sync has already met the link, so both saves
    // must leave the victim untouched.
    ini.Update("Preview", "Maximize", 1);
    ini.Kill();
  }
  EXPECT_EQ(testutil::slurp(victim), "del usuario");
  EXPECT_FALSE(fs::is_symlink(file_));
  EXPECT_NE(testutil::slurp(file_).find("Zoom=100"), std::string::npos) << testutil::slurp(file_);
  EXPECT_NE(testutil::slurp(file_).find("Maximize=1"), std::string::npos);
  EXPECT_EQ(testutil::slurp(file_).find("usuario"), std::string::npos) << "what the link named";

  fs::remove(file_);
  testutil::Fifo pipe(file_);
  ASSERT_TRUE(pipe.made());
  cl::IniManager ini;
  ini.Init(file_);
  EXPECT_EQ(ini.FetchInt("Preview", "Maximize", 7), 7);
  ini.Kill();
  EXPECT_FALSE(pipe.waited()) << "the INI manager waited on the pipe";
}

// Two stations on one INI file: each one's changes reach the file, and each
// reads the other's after its next Sync.
TEST_F(IniFileTest, TwoStationsKeepEachOthersChanges) {
  cl::IniManager a, b;
  a.Init(file_);
  b.Init(file_);
  a.Update("A", "Uno", 1);
  a.Sync();
  b.Update("B", "Dos", 2);
  b.Sync();
  // b was initialised before a stored Uno, so 1 instead of the default 0 must have come in with
  // b's own Sync.
  EXPECT_EQ(b.FetchInt("A", "Uno", 0), 1);
  a.Sync();
  EXPECT_EQ(a.FetchInt("B", "Dos", 0), 2);
  a.Kill();
  b.Kill();
  cl::IniManager c;
  c.Init(file_);
  EXPECT_EQ(c.FetchInt("A", "Uno", 0), 1);
  EXPECT_EQ(c.FetchInt("B", "Dos", 0), 2);
  c.Kill();
  // Any other name left in the folder, such as a temporary or lock file, fails here.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename(), "DemoMarvesta.INI") << "left beside the file";
}
