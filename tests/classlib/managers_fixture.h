#pragma once
// Small tables for the manager tests: a vehicle with accessories and lines,
// lines with sub-lines, a list table whose type cascades into its entries,
// and a working folder of their own.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/errors.h"
#include "classlib/filemanager.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "runtime/message.h"
#include "runtime/table.h"
#include "runtime/tablefile.h"
#include "testutil/files.h"
#include "testutil/sqlfile.h"

namespace mt {

constexpr unsigned kPrimaryAuto =
    rt::Key::Primary | rt::Key::Opt | rt::Key::NoCase | rt::Key::AutoNumber;
constexpr unsigned kUniqueOpt = rt::Key::Opt | rt::Key::NoCase;
constexpr unsigned kDup = rt::Key::Dup | rt::Key::NoCase;

struct Vehicle : rt::Record {
  explicit Vehicle(const char* prefix = "UNI") : rt::Record(prefix) {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 31};
  rt::CStringField ESTATUS{this, "ESTATUS", 41};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
  rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, kUniqueOpt};
};

// A child linked to its parent by a number, or by a code.
struct Line : rt::Record {
  explicit Line(const char* prefix) : rt::Record(prefix) {}
  rt::LongField ID{this, "ID"};
  rt::LongField PADRE{this, "PADRE"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::CStringField TEXTO{this, "TEXTO", 31};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
  rt::Key KeyPadre{this, "KeyPadre", PADRE, kDup};
  rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, kDup};
};

struct ListHead : rt::Record {
  ListHead() : rt::Record("MTA") {}
  rt::LongField ID{this, "ID"};
  rt::DecimalField TIPO{this, "TIPO", 11, 0};
  rt::CStringField CONCEPTO{this, "CONCEPTO", 52};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
  rt::Key KeyTipo{this, "KeyTipo", TIPO, kUniqueOpt};
};

struct ListEntry : rt::Record {
  explicit ListEntry(const char* prefix = "CHT") : rt::Record(prefix) {}
  rt::LongField ID{this, "ID"};
  rt::DecimalField TIPO{this, "TIPO", 11, 0};
  rt::CStringField CONCEPTO{this, "CONCEPTO", 41};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
  rt::Key KeyTipo{this, "KeyTipo", TIPO, kDup};
};

inline rt::TableDef table(const char* label, const char* file, rt::Record* rec,
                          rt::TableDef* base = nullptr) {
  rt::TableDef d;
  d.label = label;
  d.fileName = file;
  d.record = rec;
  d.base = base;
  return d;
}

// Answers message boxes in place of the user and keeps what was shown.
class Responder {
 public:
  Responder() {
    old_ = rt::setMessageResponder([this](const rt::MessageRequest& r) {
      shown.push_back(r);
      unsigned a = answers.empty() ? fallback : answers.front();
      if (!answers.empty()) answers.pop_front();
      return (a & r.buttons) ? a : rt::ButtonOk;
    });
  }
  ~Responder() { rt::setMessageResponder(old_); }
  std::vector<std::string> captions() const {
    std::vector<std::string> out;
    for (const auto& r : shown) out.push_back(r.caption);
    return out;
  }

  std::vector<rt::MessageRequest> shown;
  std::deque<unsigned> answers;
  unsigned fallback = rt::ButtonNo;

 private:
  rt::MessageResponder old_;
};

class ManagersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::newFolder("vz_managers");
    rt::setWorkingFolder(dir_);
    rt::setLockWait(200);
    ended_.clear();
    oldEnd_ = cl::errors().setEndHook([this](int id) { ended_.push_back(id); });
  }

  void TearDown() override {
    cl::killAll();
    cl::errors().setEndHook(oldEnd_);
    rt::setLockWait(2000);
    rt::setWorkingFolder("");
    std::filesystem::remove_all(dir_);
  }

  // Adds a table with its managers, initialised.
  cl::FileManager& add(rt::TableDef& def) {
    cl::FileManager& fm = cl::addTable(def);
    cl::relate(def).Init();
    return fm;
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

  std::string dir_;
  std::vector<int> ended_;
  cl::ErrorManager::EndHook oldEnd_;
};

// Another program reading a file: holds a shared lock while alive, so that
// no transaction writing that file can commit.
class Reader {
 public:
  explicit Reader(const std::string& path, const std::string& table) {
    sqlite3_open(path.c_str(), &db_);
    std::string sql = "BEGIN; SELECT count(*) FROM \"" + table + "\";";
    ok_ = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~Reader() {
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  bool ok() const { return ok_; }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

}  // namespace mt
