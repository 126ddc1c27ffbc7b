#pragma once
// Shared pieces of the table-file and view tests: a working folder of its
// own per test and small table layouts.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/errors.h"
#include "runtime/field.h"
#include "runtime/table.h"
#include "runtime/tablefile.h"

namespace tftest {

namespace fs = std::filesystem;

// What a status tells the user.
inline std::string said(const rt::FileStatus& s) { return cl::fileStatusText(s); }

// A vehicle-like table: auto-numbered id, optional unique code, duplicate
// name and date keys, an amount, a memo and a blob.
struct Unit : rt::Record {
  explicit Unit(std::string prefix = "UNI") : Record(std::move(prefix)) {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::StringField NOMBRE{this, "NOMBRE", 30};
  rt::DateField FECHA{this, "FECHA"};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::RealField LITROS{this, "LITROS"};
  rt::MemoField NOTAS{this, "NOTAS", 1000};
  rt::BlobField IMAGEN{this, "IMAGEN"};
  rt::Key KeyId{this, "KeyId", ID,
                rt::Key::Primary | rt::Key::Opt | rt::Key::NoCase | rt::Key::AutoNumber};
  rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, rt::Key::Opt | rt::Key::NoCase};
  rt::Key KeyNombre{this, "KeyNombre", NOMBRE, rt::Key::Dup | rt::Key::NoCase};
  rt::Key KeyFecha{this, "KeyFecha", FECHA, rt::Key::Dup | rt::Key::NoCase};
  rt::Key KeyImporte{this, "KeyImporte", IMPORTE, rt::Key::Dup | rt::Key::NoCase};
};

// A fuel-load-like child of Unit.
struct Load : rt::Record {
  Load() : Record("CAR") {}
  rt::LongField FOLIO{this, "FOLIO"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DateField FECHA{this, "FECHA"};
  rt::DecimalField LITROS{this, "LITROS", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::Key KeyFolio{this, "KeyFolio", FOLIO, rt::Key::Primary | rt::Key::Opt | rt::Key::NoCase};
  rt::Key KeyUnidad{this, "KeyUnidad", UNIDAD, rt::Key::Dup | rt::Key::NoCase};
  rt::Key KeyFecha{this, "KeyFecha", FECHA, rt::Key::Dup | rt::Key::NoCase};
};

inline rt::TableDef makeDef(std::string label, std::string file, rt::Record& rec,
                            rt::TableDef* base = nullptr) {
  rt::TableDef d;
  d.label = std::move(label);
  d.fileName = std::move(file);
  d.record = &rec;
  d.base = base;
  return d;
}

// Gives every test a fresh working folder and restores the settings.
class WorkFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vz_tf_XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    dir_ = buf.data();
    rt::setWorkingFolder(dir_.string());
    rt::setLockWait(2000);
  }
  void TearDown() override {
    while (rt::transactionActive()) rt::rollbackTransaction();
    rt::setWorkingFolder("");
    rt::setLockWait(2000);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    return out;
  }
  std::string pathOf(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// A plain SQLite connection, as another program would open the file.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  int exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  long long scalar(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
  }
  std::string errmsg() const { return sqlite3_errmsg(db_); }
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace tftest
