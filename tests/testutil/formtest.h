#pragma once
// A working folder with the whole dictionary, for tests that run forms
// through the test driver.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "classlib/errors.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/windowmanager.h"
#include "dictionary/dictionary.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/sqlfile.h"
#include "testutil/qtapp.h"

namespace testutil {

// Tells whether any program other than the watcher wrote to a file since
// the watch began (SQLite's data version of the file moves on each commit).
class WriteWatch {
 public:
  explicit WriteWatch(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    start_ = version();
  }
  ~WriteWatch() { sqlite3_close(db_); }
  WriteWatch(const WriteWatch&) = delete;
  WriteWatch& operator=(const WriteWatch&) = delete;
  bool written() { return version() != start_; }

 private:
  long long version() {
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
  }
  sqlite3* db_ = nullptr;
  long long start_ = -1;
};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    dir_ = newFolder("vz_form");
    rt::setWorkingFolder(dir_);
    ended_.clear();
    oldEnd_ = cl::errors().setEndHook([this](int id) { ended_.push_back(id); });
    dict::DictionaryInit();
    cl::OpenProcedures().clear();
    cl::RequestCode = 0;
    cl::ResponseCode = 0;
    cl::NavigationRequest = 0;
  }

  void TearDown() override {
    dict::DictionaryKill();
    cl::errors().setEndHook(oldEnd_);
    rt::setWorkingFolder("");
    std::filesystem::remove_all(dir_);
    EXPECT_TRUE(ended_.empty()) << "a fatal message ended the program: " << ended_.front();
  }

  // Adds a record: the buffer is primed, filled by `fill`, inserted.
  void add(rt::TableDef& table, const std::function<void()>& fill) {
    cl::FileManager& fm = cl::access(table);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    fill();
    ASSERT_EQ(fm.Insert(), cl::LevelBenign);
    fm.Close();
  }

  // Reads the record whose key field the buffer holds; false when none.
  bool fetch(rt::TableDef& table, rt::Key& key) {
    cl::FileManager& fm = cl::access(table);
    fm.Open();
    bool found = fm.TryFetch(key) == cl::LevelBenign;
    fm.Close();
    return found;
  }

  std::string path(const std::string& file) const { return dir_ + "/" + file; }

  // Rows of a file, and SQL run on it, through a connection of its own
  // (another station).
  long long rows(const std::string& file, const std::string& table,
                 const std::string& where = "1") const {
    return testutil::countRows(path(file), table, where);
  }
  bool exec(const std::string& file, const std::string& sql) const {
    return testutil::execSql(path(file), sql);
  }

  // The captions of the messages a driver answered.
  static std::vector<std::string> captions(const rt::TestDriver& d) {
    std::vector<std::string> out;
    for (const auto& m : d.messages()) out.push_back(m.request.caption);
    return out;
  }

  std::string dir_;
  std::vector<int> ended_;
  cl::ErrorManager::EndHook oldEnd_;
};

}  // namespace testutil
