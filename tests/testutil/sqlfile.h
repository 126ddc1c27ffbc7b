#pragma once
// A table file read or written through a connection of its own, as another
// station would.

#include <sqlite3.h>

#include <string>

namespace testutil {

// The first column of the first row SQL returns, as a number; -1 when it
// returns none or cannot run. With `write` the connection may write.
inline long long queryNumber(const std::string& file, const std::string& sql, bool write = false) {
  sqlite3* db = nullptr;
  long long n = -1;
  if (sqlite3_open_v2(file.c_str(), &db, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// The rows of `table` in the file that match `where`; -1 when it cannot be
// read.
inline long long countRows(const std::string& file, const std::string& table,
                           const std::string& where = "1") {
  return queryNumber(file, "SELECT count(*) FROM \"" + table + "\" WHERE " + where);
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
