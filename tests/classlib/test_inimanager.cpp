#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlib/inimanager.h"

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
  EXPECT_EQ(again.FetchInt("Preview", "Zoom", 7), 100);
  EXPECT_EQ(again.FetchInt("Other", "X", 7), 7);
  again.Kill();
  fs::remove_all(dir);
}
