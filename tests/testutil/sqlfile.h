#pragma once
// A table file read or written through a connection of its own, as another
// station would.

#include <sqlite3.h>

#include <string>

namespace testutil {

// The rows of `table` in the file that match `where`; -1 when it cannot be
// read.
inline long long countRows(const std::string& file, const std::string& table,
                           const std::string& where = "1") {
  sqlite3* db = nullptr;
  long long n = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::string sql = "SELECT count(*) FROM \"" + table + "\" WHERE " + where;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// Runs SQL on the file; false when it fails.
inline bool execSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace testutil
