#pragma once
// A connection to a table file: opened with the functions the driver's own
// queries use and an authorizer that lets nothing of the file's schema run;
// its wait for other programs' locks (once in a step of the user's for a
// file found held); its cache of prepared statements; and the status a
// failed SQLite call gives. Part of the table-file driver; not for use
// outside src/runtime.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "runtime/filestatus.h"

namespace rt::detail {

// Opens the file at path with SQLite's flags (a link under the name never
// followed); nullptr with rc set on failure.
sqlite3* connect(const std::string& path, int flags, int& rc);
int exec(sqlite3* db, const std::string& sql);
// Keeps the pages a list reads in the connection's cache.
void keepPages(sqlite3* db);

struct StmtCache {
  std::unordered_map<int, sqlite3_stmt*> byId;
  std::unordered_map<std::string, sqlite3_stmt*> bySql;
  void clear();
  ~StmtCache() { clear(); }
};

// Resets a statement when the scope ends, so that no read stays open.
class StmtScope {
 public:
  explicit StmtScope(sqlite3_stmt* s) : s_(s) {}
  ~StmtScope() {
    if (s_) sqlite3_reset(s_);
  }
  StmtScope(const StmtScope&) = delete;
  StmtScope& operator=(const StmtScope&) = delete;

 private:
  sqlite3_stmt* s_;
};

// Makes the connection wait for other programs' locks as lockWait() says;
// not at all for the file at heldPath (when given) once found held in the
// user's step. The path must outlive the connection's use of it.
void installBusyWait(sqlite3* db, const std::string* heldPath);
// Whether another program was found holding the file at path in this step
// of the user's; that it was.
bool heldNow(const std::string& path);
void markHeld(const std::string& path);
// A new step of the user's (steps: while windows wait for the user).
void nextUserStep(bool steps);

// Calls of the SQL function vz_seen() (true) so far: a page query that
// tests conditions in SQL puts it first among them to count the rows it
// passed over.
std::uint64_t rowsSeen();

// The rows the SQL function vz_budget() lets through before it stops its
// statement with an error; rowBudgetSpent() tells that error apart.
void setRowBudget(long long rows);
long long rowBudget();
bool rowBudgetSpent();

// What a result code of SQLite's says (the driver's own texts are English,
// and are never shown).
DriverCondition driverCondition(int rc);
// A status of the code whose cause is what rc says.
FileStatus driverStatus(FileError code, int rc);
// The status a failed SQLite call gives (Locked, Damaged, NoAccess, ...),
// its cause the condition.
FileStatus sqlStatus(int rc, sqlite3* db);

}  // namespace rt::detail
