#include "runtime/sqliteconnection.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "runtime/filesettings.h"
#include "runtime/text.h"

namespace rt::detail {

void StmtCache::clear() {
  for (auto& [id, st] : byId) sqlite3_finalize(st);
  for (auto& [sql, st] : bySql) sqlite3_finalize(st);
  byId.clear();
  bySql.clear();
}

// --- The user's steps ----------------------------------------------------------

// The user's step (beginUserStep()), and when each file was last found
// held by another program. While no window waits for the user a file is
// not waited for again within the wait that found it held.
static std::uint64_t g_step = 1;
static bool g_steps = false;
struct HeldMark {
  std::uint64_t step = 0;
  std::chrono::steady_clock::time_point when;
};
static std::map<std::string, HeldMark> g_held;

bool heldNow(const std::string& path) {
  auto it = g_held.find(path);
  if (it == g_held.end() || it->second.step != g_step) return false;
  return g_steps ||
         std::chrono::steady_clock::now() - it->second.when < std::chrono::milliseconds(lockWait());
}

void markHeld(const std::string& path) {
  g_held[path] = {g_step, std::chrono::steady_clock::now()};
}

// --- Errors ------------------------------------------------------------------

// The trigger or view whose statement the connections' authorizer refused
// last (the program declares none: one in a file was put there by another).
static std::string g_refusedBy;

DriverCondition driverCondition(int rc) {
  using D = DriverCondition;
  switch (rc) {
    case SQLITE_READONLY_DIRECTORY:
      return D::FolderReadOnly;
    case SQLITE_READONLY_DBMOVED:
      return D::FileMoved;
    case SQLITE_IOERR_NOMEM:
      return D::NoMemory;
    default:
      break;
  }
  switch (rc & 0xFF) {
    case SQLITE_OK:
      return D::None;
    case SQLITE_ERROR:
      return D::QueryFailed;
    case SQLITE_INTERNAL:
    case SQLITE_MISUSE:
      return D::DriverFault;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return D::Permission;
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
      return D::Interrupted;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
      return D::Held;
    case SQLITE_NOMEM:
      return D::NoMemory;
    case SQLITE_READONLY:
      return D::ReadOnly;
    case SQLITE_IOERR:
      return D::DiskError;
    case SQLITE_CORRUPT:
      return D::Damaged;
    case SQLITE_FULL:
      return D::DiskFull;
    case SQLITE_CANTOPEN:
      return D::CannotOpen;
    case SQLITE_SCHEMA:
      return D::LayoutChanged;
    case SQLITE_TOOBIG:
      return D::TooBig;
    case SQLITE_CONSTRAINT:
      return D::RuleRefused;
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
      return D::Mismatch;
    case SQLITE_NOLFS:
      return D::NoLargeFiles;
    case SQLITE_NOTADB:
      return D::NotATable;
    default:
      return D::Unknown;
  }
}

FileStatus driverStatus(FileError code, int rc) {
  FileStatus s(code, FileCause::Driver);
  s.driver = driverCondition(rc);
  return s;
}

FileStatus sqlStatus(int rc, sqlite3* db) {
  // Refused like a failed write: the file's own pages are sound.
  if ((rc & 0xFF) == SQLITE_AUTH && !g_refusedBy.empty()) {
    FileStatus s(FileError::Failed, FileCause::RefusedCode);
    s.name = std::move(g_refusedBy);
    g_refusedBy.clear();
    return s;
  }
  // The driver's own texts are English: the user is told the condition.
  if (db && sqlite3_extended_errcode(db) != SQLITE_OK &&
      (sqlite3_extended_errcode(db) & 0xFF) == (rc & 0xFF))
    rc = sqlite3_extended_errcode(db);
  FileStatus s = driverStatus(FileError::Failed, rc);
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      s.code = FileError::Locked;
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      s.code = FileError::NoAccess;
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      s.code = FileError::Damaged;
      break;
    case SQLITE_CONSTRAINT:
      s.code = rc == SQLITE_CONSTRAINT_UNIQUE ? FileError::DuplicateKey : FileError::Failed;
      break;
    default:
      s.code = FileError::Failed;
      break;
  }
  return s;
}

// --- Connections -------------------------------------------------------------

static int keyCollation(void*, int na, const void* a, int nb, const void* b) {
  return compareKeyText(
      std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(na)),
      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(nb)));
}

static void keyTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  std::string k =
      keyText(p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])))
                : std::string_view());
  sqlite3_result_text(ctx, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
}

// vz_match(value, pattern): the find's whole-value wildcard match.
static void matchFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto text = [](sqlite3_value* v) {
    auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
  };
  sqlite3_result_int(ctx, wildcardMatch(text(argv[0]), text(argv[1])) ? 1 : 0);
}

static long long g_rowBudget = 0;
static bool g_budgetSpent = false;

void setRowBudget(long long rows) {
  g_rowBudget = rows;
  g_budgetSpent = false;
}
long long rowBudget() { return g_rowBudget; }
bool rowBudgetSpent() { return g_budgetSpent; }

// vz_budget(): true for the rows the budget has left; past them the
// statement stops with an error that rowBudgetSpent() tells apart.
static void budgetFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  if (g_rowBudget <= 0) {
    g_budgetSpent = true;
    sqlite3_result_error(ctx, "vz_budget", -1);
    return;
  }
  --g_rowBudget;
  sqlite3_result_int(ctx, 1);
}

static std::uint64_t g_rowsSeen = 0;

std::uint64_t rowsSeen() { return g_rowsSeen; }

static void rowSeenFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  ++g_rowsSeen;
  sqlite3_result_int(ctx, 1);
}

// --- Waiting for other programs ----------------------------------------------

static std::uint64_t g_lockWaits = 0;

// Waits for another program's lock up to lockWait(), as read at each call
// (a transaction's begin shortens it), by the clock: sleeping takes longer
// on a loaded machine, the wait does not. A file found held in this step of
// the user's is not waited for again.
static int busyWait(void* path, int count) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point start;
  if (path && heldNow(*static_cast<const std::string*>(path))) return 0;
  const Clock::time_point now = Clock::now();
  if (count == 0) {
    ++g_lockWaits;
    start = now;
  }
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
  const long long left = lockWait() - waited;
  if (left <= 0) return 0;
  static const int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  const int step = kSteps[std::min<std::size_t>(static_cast<std::size_t>(count), 11)];
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(step, left)));
  return 1;
}

void installBusyWait(sqlite3* db, const std::string* heldPath) {
  sqlite3_busy_handler(db, busyWait, const_cast<std::string*>(heldPath));
}

// Nothing runs from a file's schema: a statement a trigger or view would
// take part in is refused.
static int refuseSchemaCode(void*, int, const char*, const char*, const char*, const char* inner) {
  if (!inner) return SQLITE_OK;
  g_refusedBy = inner;
  return SQLITE_DENY;
}

sqlite3* connect(const std::string& path, int flags, int& rc) {
  sqlite3* db = nullptr;
  // A link under a table file's name is never followed, nor by the files a
  // transaction attaches to this connection.
  rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                       nullptr);
  if (rc != SQLITE_OK) {
    if (db) sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_set_authorizer(db, refuseSchemaCode, nullptr);
  installBusyWait(db, nullptr);
  // Used only by the driver's own queries, never in the schema.
  sqlite3_create_collation(db, "VZKEY", SQLITE_UTF8, nullptr, keyCollation);
  sqlite3_create_function(db, "vz_keytext", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          keyTextFunction, nullptr, nullptr);
  sqlite3_create_function(db, "vz_seen", 0, SQLITE_UTF8, nullptr, rowSeenFunction, nullptr,
                          nullptr);
  sqlite3_create_function(db, "vz_match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          matchFunction, nullptr, nullptr);
  sqlite3_create_function(db, "vz_budget", 0, SQLITE_UTF8, nullptr, budgetFunction, nullptr,
                          nullptr);
  return db;
}

int exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A list reads its rows again right after its totals walk, and again as it
// scrolls: the pages read stay in the cache (up to 16 MiB, taken only as
// pages are read) instead of SQLite's 2 MiB.
void keepPages(sqlite3* db) { exec(db, "PRAGMA cache_size=-16384"); }

void nextUserStep(bool steps) {
  ++g_step;
  g_steps = steps;
}

}  // namespace rt::detail

namespace rt {

namespace {
int g_wait = 2000;
}  // namespace

void setLockWait(int milliseconds) { g_wait = milliseconds < 0 ? 0 : milliseconds; }
int lockWait() { return g_wait; }

std::uint64_t lockWaits() { return detail::g_lockWaits; }

void endUserSteps() { detail::nextUserStep(false); }

void retryHeldFiles() { ++detail::g_step; }

std::uint64_t userStep() { return detail::g_step; }

}  // namespace rt
