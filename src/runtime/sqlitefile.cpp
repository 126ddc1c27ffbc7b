#include "runtime/sqlitefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <list>
#include <map>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "runtime/text.h"

namespace rt::detail {

std::string quoteIdent(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out += '"';
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// --- Cells -------------------------------------------------------------------

void readCell(sqlite3_stmt* st, int col, Cell& out) {
  // One call on the statement; the value's own calls are the cheap ones.
  sqlite3_value* v = sqlite3_column_value(st, col);
  out.type = sqlite3_value_type(v);
  switch (out.type) {
    case SQLITE_INTEGER:
      out.i = sqlite3_value_int64(v);
      break;
    case SQLITE_FLOAT:
      out.d = sqlite3_value_double(v);
      break;
    case SQLITE_TEXT: {
      auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      out.s.assign(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
      break;
    }
    case SQLITE_BLOB: {
      auto p = static_cast<const char*>(sqlite3_value_blob(v));
      std::size_t n = static_cast<std::size_t>(sqlite3_value_bytes(v));
      if (p)
        out.s.assign(p, n);
      else
        out.s.clear();
      break;
    }
    default:
      break;
  }
}

int bindCell(sqlite3_stmt* st, int idx, const Cell& c) {
  switch (c.type) {
    case SQLITE_INTEGER:
      return sqlite3_bind_int64(st, idx, c.i);
    case SQLITE_FLOAT:
      return sqlite3_bind_double(st, idx, c.d);
    case SQLITE_TEXT:
      return sqlite3_bind_text(st, idx, c.s.data(), static_cast<int>(c.s.size()), SQLITE_TRANSIENT);
    case SQLITE_BLOB:
      return sqlite3_bind_blob(st, idx, c.s.data(), static_cast<int>(c.s.size()), SQLITE_TRANSIENT);
    default:
      return sqlite3_bind_null(st, idx);
  }
}

bool sameCell(const Cell& a, const Cell& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case SQLITE_INTEGER:
      return a.i == b.i;
    case SQLITE_FLOAT:
      return a.d == b.d;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      return a.s == b.s;
    default:
      return true;
  }
}

void StmtCache::clear() {
  for (auto& [id, st] : byId) sqlite3_finalize(st);
  for (auto& [sql, st] : bySql) sqlite3_finalize(st);
  byId.clear();
  bySql.clear();
}

// --- Values and fields -------------------------------------------------------

static ColKind kindOf(const Field& f) {
  switch (f.type()) {
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::UShort:
    case FieldType::Long:
    case FieldType::ULong:
    case FieldType::Date:
    case FieldType::Time:
      return ColKind::Int;
    case FieldType::SReal:
    case FieldType::Real:
      return ColKind::Real;
    case FieldType::Decimal:
      return f.digits() <= 18 ? ColKind::DecUnits : ColKind::DecText;
    case FieldType::Blob:
      return ColKind::Blob;
    default:
      return ColKind::Text;
  }
}

static std::int64_t unitsAt(const Decimal& d, int places) {
  if (d.isOverflow()) return 0;
  __int128 u = d.rounded(places).units();
  const __int128 lim = static_cast<__int128>(INT64_MAX);
  if (u > lim || u < -lim) return 0;
  return static_cast<std::int64_t>(u);
}

static Cell valueCell(const Value& v, const Column& c) {
  Cell out;
  switch (c.kind) {
    case ColKind::Int:
      out.type = SQLITE_INTEGER;
      out.i = v.toInt();
      break;
    case ColKind::Real:
      out.type = SQLITE_FLOAT;
      out.d = v.toDouble();
      break;
    case ColKind::DecUnits:
      out.type = SQLITE_INTEGER;
      out.i = unitsAt(
          v.kind() == Value::Kind::Real ? Decimal::fromDouble(v.real(), c.places) : v.toDecimal(),
          c.places);
      break;
    case ColKind::DecText:
      out.type = SQLITE_TEXT;
      out.s = v.toDecimal().rounded(c.places).toString();
      break;
    case ColKind::Text:
      out.type = SQLITE_TEXT;
      out.s = std::string(clipRight(v.toText()));
      break;
    case ColKind::Blob:
      out.type = SQLITE_BLOB;
      out.s = v.isText() ? v.text() : v.toText();
      break;
  }
  return out;
}

Cell keyCell(const KeyInfo& k, const Column& c, const Value& v) {
  if (k.normalised) {
    Cell out;
    out.type = SQLITE_TEXT;
    out.s = keyText(v.toText());
    return out;
  }
  return valueCell(v, c);
}

Cell fieldCell(const Field& f, const Column& c) {
  Cell out;
  switch (f.type()) {
    case FieldType::Decimal:
      if (c.kind == ColKind::DecUnits) {
        out.type = SQLITE_INTEGER;
        out.i = unitsAt(static_cast<const DecimalField&>(f).get(), c.places);
        return out;
      }
      break;
    case FieldType::String:
    case FieldType::CString:
    case FieldType::PString:
    case FieldType::Memo:
      if (auto* t = dynamic_cast<const TextField*>(&f)) {
        out.type = SQLITE_TEXT;
        out.s = std::string(clipRight(t->get()));
        return out;
      }
      break;
    case FieldType::Blob:
      if (auto* b = dynamic_cast<const BlobField*>(&f)) {
        out.type = SQLITE_BLOB;
        out.s = b->get();
        return out;
      }
      break;
    default:
      break;
  }
  return valueCell(f.value(), c);
}

// A stored number that does not fit the field leaves it cleared.
template <typename T, FieldType FT>
static bool setInt(Field& f, std::int64_t v) {
  if (auto* p = dynamic_cast<IntegerField<T, FT>*>(&f)) {
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
      p->clear();
    else
      *p = static_cast<T>(v);
    return true;
  }
  return false;
}

// Truncated toward zero; 0 for what has no 64-bit value (NaN, huge).
static std::int64_t realToInt(double d) {
  if (!(d > -9.2e18 && d < 9.2e18)) return 0;
  return static_cast<std::int64_t>(d);
}

static void setIntField(Field& f, std::int64_t v) {
  bool done = false;
  switch (f.type()) {
    case FieldType::Byte:
      done = setInt<std::uint8_t, FieldType::Byte>(f, v);
      break;
    case FieldType::Short:
      done = setInt<std::int16_t, FieldType::Short>(f, v);
      break;
    case FieldType::UShort:
      done = setInt<std::uint16_t, FieldType::UShort>(f, v);
      break;
    case FieldType::Long:
      done = setInt<std::int32_t, FieldType::Long>(f, v);
      break;
    case FieldType::ULong:
      done = setInt<std::uint32_t, FieldType::ULong>(f, v);
      break;
    case FieldType::Date:
      done = setInt<std::int32_t, FieldType::Date>(f, v);
      break;
    case FieldType::Time:
      done = setInt<std::int32_t, FieldType::Time>(f, v);
      break;
    default:
      break;
  }
  if (!done && !f.assign(Value(static_cast<long long>(v)))) f.clear();
}

void loadField(Field& f, const Column& c, const Cell& cell) {
  if (cell.type == SQLITE_NULL) {
    f.clear();
    return;
  }
  switch (c.kind) {
    case ColKind::Int:
      setIntField(f, cell.type == SQLITE_INTEGER ? cell.i
                     : cell.type == SQLITE_FLOAT ? realToInt(cell.d)
                                                 : Value(cell.s).toInt());
      return;
    case ColKind::Real:
      if (auto* r = dynamic_cast<RealField*>(&f)) {
        *r = cell.type == SQLITE_FLOAT     ? cell.d
             : cell.type == SQLITE_INTEGER ? static_cast<double>(cell.i)
                                           : Value(cell.s).toDouble();
        return;
      }
      break;
    case ColKind::DecUnits:
      if (cell.type == SQLITE_INTEGER) {
        if (auto* d = dynamic_cast<DecimalField*>(&f)) {
          if (!d->set(Decimal::fromUnits(cell.i, c.places))) d->clear();
          return;
        }
      }
      break;
    case ColKind::DecText:
      if (cell.type == SQLITE_TEXT) {
        if (auto* d = dynamic_cast<DecimalField*>(&f)) {
          auto v = Decimal::parse(cell.s);
          if (!v || !d->set(*v)) d->clear();
          return;
        }
      }
      break;
    case ColKind::Text:
      if (auto* t = dynamic_cast<TextField*>(&f)) {
        if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB)
          t->set(cell.s);
        else if (cell.type == SQLITE_INTEGER)
          t->set(std::to_string(cell.i));
        else
          t->set(Value(cell.d).toText());
        return;
      }
      break;
    case ColKind::Blob:
      if (auto* b = dynamic_cast<BlobField*>(&f)) {
        b->set(cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB ? cell.s : std::string());
        return;
      }
      break;
  }
  // A field of a class of its own, or a stored value of an unexpected type.
  Value v;
  switch (cell.type) {
    case SQLITE_INTEGER:
      v = c.kind == ColKind::DecUnits ? Value(Decimal::fromUnits(cell.i, c.places))
                                      : Value(static_cast<long long>(cell.i));
      break;
    case SQLITE_FLOAT:
      v = Value(cell.d);
      break;
    default:
      v = Value(cell.s);
      break;
  }
  if (!f.assign(v)) f.clear();
}

Loader loaderFor(Field& f, const Column& c) {
  using K = Loader::Kind;
  Loader l{&f, c, K::Other};
  auto is = [&f](auto* typed) { return dynamic_cast<decltype(typed)>(&f) != nullptr; };
  switch (c.kind) {
    case ColKind::Int:
      switch (f.type()) {
        case FieldType::Byte:
          if (is(static_cast<ByteField*>(nullptr))) l.kind = K::Byte;
          break;
        case FieldType::Short:
          if (is(static_cast<ShortField*>(nullptr))) l.kind = K::Short;
          break;
        case FieldType::UShort:
          if (is(static_cast<UShortField*>(nullptr))) l.kind = K::UShort;
          break;
        case FieldType::Long:
          if (is(static_cast<LongField*>(nullptr))) l.kind = K::Long;
          break;
        case FieldType::ULong:
          if (is(static_cast<ULongField*>(nullptr))) l.kind = K::ULong;
          break;
        case FieldType::Date:
          if (is(static_cast<DateField*>(nullptr))) l.kind = K::Date;
          break;
        case FieldType::Time:
          if (is(static_cast<TimeField*>(nullptr))) l.kind = K::Time;
          break;
        default:
          break;
      }
      break;
    case ColKind::Real:
      if (is(static_cast<RealField*>(nullptr))) l.kind = K::Real;
      break;
    case ColKind::DecUnits:
      if (is(static_cast<DecimalField*>(nullptr))) l.kind = K::Decimal;
      break;
    case ColKind::Text:
      if (is(static_cast<TextField*>(nullptr))) l.kind = K::Text;
      break;
    default:
      break;
  }
  return l;
}

template <typename T, FieldType FT>
static void loadInt(Field& f, std::int64_t v) {
  auto& p = static_cast<IntegerField<T, FT>&>(f);
  if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
      v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
    p.clear();
  else
    p = static_cast<T>(v);
}

void load(const Loader& l, const Cell& cell) {
  using K = Loader::Kind;
  Field& f = *l.field;
  // The cells these fields take as they are; any other goes the long way.
  const bool plain = l.kind == K::Text    ? cell.type == SQLITE_TEXT
                     : l.kind == K::Real  ? cell.type == SQLITE_FLOAT
                     : l.kind != K::Other ? cell.type == SQLITE_INTEGER
                                          : false;
  if (!plain) {
    loadField(f, l.column, cell);
    return;
  }
  switch (l.kind) {
    case K::Byte:
      return loadInt<std::uint8_t, FieldType::Byte>(f, cell.i);
    case K::Short:
      return loadInt<std::int16_t, FieldType::Short>(f, cell.i);
    case K::UShort:
      return loadInt<std::uint16_t, FieldType::UShort>(f, cell.i);
    case K::Long:
      return loadInt<std::int32_t, FieldType::Long>(f, cell.i);
    case K::ULong:
      return loadInt<std::uint32_t, FieldType::ULong>(f, cell.i);
    case K::Date:
      return loadInt<std::int32_t, FieldType::Date>(f, cell.i);
    case K::Time:
      return loadInt<std::int32_t, FieldType::Time>(f, cell.i);
    case K::Real:
      static_cast<RealField&>(f) = cell.d;
      return;
    case K::Decimal: {
      auto& d = static_cast<DecimalField&>(f);
      const Decimal& held = d.get();
      if (held.units() == cell.i && held.places() == l.column.places && !held.isOverflow()) return;
      if (!d.set(Decimal::fromUnits(cell.i, l.column.places))) d.clear();
      return;
    }
    case K::Text: {
      auto& t = static_cast<TextField&>(f);
      if (t.get() != cell.s) t.set(cell.s);
      return;
    }
    case K::Other:
      break;
  }
}

bool bindField(sqlite3_stmt* st, int idx, const Field& f, const Column& c) {
  Cell cell = fieldCell(f, c);
  return bindCell(st, idx, cell) == SQLITE_OK;
}

bool bindValue(sqlite3_stmt* st, int idx, const Value& v, const Column& c) {
  return bindCell(st, idx, valueCell(v, c)) == SQLITE_OK;
}

// --- Errors ------------------------------------------------------------------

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

bool SqlFile::heldNow() const {
  auto it = g_held.find(path_);
  if (it == g_held.end() || it->second.step != g_step) return false;
  return g_steps ||
         std::chrono::steady_clock::now() - it->second.when < std::chrono::milliseconds(lockWait());
}

void SqlFile::markHeld() const { g_held[path_] = {g_step, std::chrono::steady_clock::now()}; }

// The trigger or view whose statement the connections' authorizer refused
// last (the program declares none: one in a file was put there by another).
static std::string g_refusedBy;

static std::string undeclared(const std::string& kind, const std::string& name) {
  return std::string(fileErrorName(FileError::Damaged)) + " (contiene " + kind + " " + name +
         ", que el programa no declara)";
}

const char* driverText(int rc) {
  switch (rc) {
    case SQLITE_READONLY_DIRECTORY:
      return "la carpeta es de solo lectura";
    case SQLITE_READONLY_DBMOVED:
      return "otro programa movió o borró el archivo";
    case SQLITE_IOERR_NOMEM:
      return "memoria insuficiente";
    default:
      break;
  }
  switch (rc & 0xFF) {
    case SQLITE_OK:
      return "";
    case SQLITE_ERROR:
      return "error en la consulta del archivo";
    case SQLITE_INTERNAL:
    case SQLITE_MISUSE:
      return "error interno del manejador de archivos";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "permiso denegado";
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
      return "la operación fue interrumpida";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
      return "otro programa tiene bloqueado el archivo";
    case SQLITE_NOMEM:
      return "memoria insuficiente";
    case SQLITE_READONLY:
      return "el archivo o su carpeta son de solo lectura";
    case SQLITE_IOERR:
      return "error de lectura o escritura en el disco";
    case SQLITE_CORRUPT:
      return "el archivo está dañado";
    case SQLITE_FULL:
      return "el disco está lleno";
    case SQLITE_CANTOPEN:
      return "no se pudo abrir el archivo";
    case SQLITE_SCHEMA:
      return "otro programa cambió la estructura del archivo";
    case SQLITE_TOOBIG:
      return "el registro es demasiado grande";
    case SQLITE_CONSTRAINT:
      return "una regla del archivo rechazó el registro";
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
      return "un valor no corresponde a su columna";
    case SQLITE_NOLFS:
      return "el sistema no admite archivos tan grandes";
    case SQLITE_NOTADB:
      return "el archivo no es una tabla";
    default:
      return "error desconocido del manejador de archivos";
  }
}

FileStatus sqlStatus(int rc, sqlite3* db) {
  // Refused like a failed write: the file's own pages are sound.
  if ((rc & 0xFF) == SQLITE_AUTH && !g_refusedBy.empty()) {
    FileStatus s{FileError::Failed, undeclared("el disparador o la vista", g_refusedBy), {}};
    g_refusedBy.clear();
    return s;
  }
  FileStatus s;
  // The driver's own texts are English: the user is told the condition.
  if (db && sqlite3_extended_errcode(db) != SQLITE_OK &&
      (sqlite3_extended_errcode(db) & 0xFF) == (rc & 0xFF))
    rc = sqlite3_extended_errcode(db);
  const char* msg = driverText(rc);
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
  s.text = std::string(fileErrorName(s.code)) + " (" + (msg ? msg : "") + ")";
  return s;
}

FileStatus lockedStatus(const SqlFile& f) {
  f.markHeld();
  FileStatus s;
  s.code = FileError::Locked;
  s.table = f.bareTable();
  s.text = std::string(fileErrorName(FileError::Locked)) + " (tabla " + s.table + ")";
  return s;
}

FileStatus sqlStatus(int rc, const SqlFile& f) {
  FileStatus s = sqlStatus(rc, f.db());
  return s.code == FileError::Locked ? lockedStatus(f) : s;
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

static std::uint64_t g_rowsSeen = 0;

std::uint64_t rowsSeen() { return g_rowsSeen; }

static void rowSeenFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  ++g_rowsSeen;
  sqlite3_result_int(ctx, 1);
}

// --- Waiting for other programs --------------------------------------------------

static std::uint64_t g_lockWaits = 0;

// Waits for another program's lock up to lockWait(), as read at each call
// (a transaction's begin shortens it), by the clock: sleeping takes longer
// on a loaded machine, the wait does not. A file found held in this step of
// the user's is not waited for again.
static int busyWait(void* file, int count) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point start;
  if (file && static_cast<const SqlFile*>(file)->heldNow()) return 0;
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

void installBusyWait(sqlite3* db, const SqlFile* file) {
  sqlite3_busy_handler(db, busyWait, const_cast<SqlFile*>(file));
}

// Nothing runs from a file's schema: a statement a trigger or view would
// take part in is refused.
static int refuseSchemaCode(void*, int, const char*, const char*, const char*, const char* inner) {
  if (!inner) return SQLITE_OK;
  g_refusedBy = inner;
  return SQLITE_DENY;
}

static sqlite3* connect(const std::string& path, int flags, int& rc) {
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
  return db;
}

static int exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A list reads its rows again right after its totals walk, and again as it
// scrolls: the pages read stay in the cache (up to 16 MiB, taken only as
// pages are read) instead of SQLite's 2 MiB.
static void keepPages(sqlite3* db) { exec(db, "PRAGMA cache_size=-16384"); }

SqlFile::~SqlFile() {
  txCache.clear();
  ownCache_.clear();
  if (own_) sqlite3_close_v2(own_);
}

std::string SqlFile::schema() const {
  if (txSlot < 1) return "main";
  std::string s(1, 't');
  s += std::to_string(txSlot);
  return s;
}

std::string SqlFile::qualified() const { return quoteIdent(schema()) + "." + table_; }

StmtCache& SqlFile::cache() { return txSlot >= 1 ? txCache : ownCache_; }

sqlite3_stmt* SqlFile::statement(int id, const std::function<std::string()>& build, int& rc) {
  StmtCache& c = cache();
  auto it = c.byId.find(id);
  if (it != c.byId.end()) {
    rc = SQLITE_OK;
    return it->second;
  }
  sqlite3_stmt* st = nullptr;
  std::string sql = build();
  rc = sqlite3_prepare_v3(db(), sql.c_str(), static_cast<int>(sql.size()),
                          SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    if (st) sqlite3_finalize(st);
    return nullptr;
  }
  c.byId.emplace(id, st);
  return st;
}

sqlite3_stmt* SqlFile::statement(const std::string& sql, int& rc) {
  StmtCache& c = cache();
  auto it = c.bySql.find(sql);
  if (it != c.bySql.end()) {
    rc = SQLITE_OK;
    return it->second;
  }
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v3(db(), sql.c_str(), static_cast<int>(sql.size()),
                          SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    if (st) sqlite3_finalize(st);
    return nullptr;
  }
  // Views build few distinct texts; keep the cache from growing without end.
  if (c.bySql.size() > 256) {
    for (auto& [s, old] : c.bySql) sqlite3_finalize(old);
    c.bySql.clear();
  }
  c.bySql.emplace(sql, st);
  return st;
}

static const char* sqlType(ColKind k) {
  switch (k) {
    case ColKind::Int:
    case ColKind::DecUnits:
      return "INTEGER NOT NULL DEFAULT 0";
    case ColKind::Real:
      return "REAL NOT NULL DEFAULT 0";
    case ColKind::DecText:
      return "TEXT NOT NULL DEFAULT '0'";
    case ColKind::Text:
      return "TEXT NOT NULL DEFAULT ''";
    case ColKind::Blob:
      return "BLOB NOT NULL DEFAULT x''";
  }
  return "";
}

std::string SqlFile::createTableSql() const {
  std::string sql = "CREATE TABLE " + table_ + "(";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i) sql += ", ";
    sql += columns_[i].name + " " + sqlType(columns_[i].kind);
  }
  for (const std::string& c : extraColumns_) sql += ", " + c + " TEXT NOT NULL DEFAULT ''";
  if (placeholders_) sql += std::string(", ") + kPlaceholderColumn + " INTEGER NOT NULL DEFAULT 0";
  sql += ")";
  return sql;
}

// The few placeholders are found without reading the table.
static std::string placeholderIndexSql(const std::string& table) {
  return std::string("CREATE INDEX \"$placeholders\" ON ") + table + "(" + kPlaceholderColumn +
         ") WHERE " + kPlaceholderColumn + " <> 0";
}

const IndexInfo* SqlFile::readIndex(int key, int field) const {
  for (const IndexInfo& x : readIndexes_)
    if (x.key == key && x.field == field) return x.present ? &x : nullptr;
  return nullptr;
}

std::string SqlFile::createIndexSql(const KeyInfo& k) const {
  std::string sql = k.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  sql += k.indexName + " ON " + table_ + "(" + k.column + ")";
  if (!k.blankTest.empty()) sql += " WHERE " + k.blankTest;
  return sql;
}

// --- Idle connections ----------------------------------------------------------

namespace {

// The file a path names now; false when there is none.
bool stampOf(const std::string& path, SqlFile::Stamp& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  out.dev = static_cast<std::uint64_t>(st.st_dev);
  out.ino = static_cast<std::uint64_t>(st.st_ino);
  out.mode = static_cast<unsigned>(st.st_mode);
  out.size = static_cast<long long>(st.st_size);
  out.ctimeSec = static_cast<long long>(st.st_ctim.tv_sec);
  out.ctimeNsec = static_cast<long long>(st.st_ctim.tv_nsec);
  return true;
}

bool sameFile(const SqlFile::Stamp& a, const SqlFile::Stamp& b) {
  return a.dev == b.dev && a.ino == b.ino && a.mode == b.mode;
}

// A table file is the folder's own: a link under its name (to a file of
// another folder, or to anything) is refused, naming it and where it points.
bool refuseLink(const std::string& path, FileStatus& status) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  std::error_code ec;
  const std::string to = std::filesystem::read_symlink(path, ec).string();
  status = {FileError::Failed,
            "Enlace a otro archivo (" + std::filesystem::path(path).filename().string() +
                " apunta a " + (to.empty() ? std::string("?") : to) +
                "; el programa solo usa las tablas de su carpeta)",
            {}};
  return true;
}

bool sameContents(const SqlFile::Stamp& a, const SqlFile::Stamp& b) {
  return sameFile(a, b) && a.size == b.size && a.ctimeSec == b.ctimeSec &&
         a.ctimeNsec == b.ctimeNsec;
}

// Set once the pool below is destroyed (at exit): files let go after that
// close at once.
bool g_poolGone = false;

// The files some handle holds open.
std::set<SqlFile*> g_openFiles;

struct Pool {
  std::list<SqlFile*> idle;  // the most recently closed first
  void close() {
    while (!idle.empty()) {
      delete idle.back();
      idle.pop_back();
    }
  }
  ~Pool() {
    close();
    g_poolGone = true;
  }
};
Pool g_pool;

}  // namespace

std::shared_ptr<SqlFile> SqlFile::held(SqlFile* f) {
  g_openFiles.insert(f);
  return std::shared_ptr<SqlFile>(f, &SqlFile::release);
}

void SqlFile::release(SqlFile* f) {
  g_openFiles.erase(f);
  bool keep = !g_poolGone && f->own_ && f->poolable_ && !f->damaged_ && f->txSlot < 0;
  if (keep) {
    // No read may stay open: an idle connection holds no lock.
    for (sqlite3_stmt* st = sqlite3_next_stmt(f->own_, nullptr); st;
         st = sqlite3_next_stmt(f->own_, st))
      sqlite3_reset(st);
    SqlFile::Stamp now;
    keep = sqlite3_get_autocommit(f->own_) && stampOf(f->path_, now) && sameFile(now, f->opened_);
    f->idle_ = now;
  }
  if (!keep) {
    delete f;
    return;
  }
  f->txCache.clear();
  g_pool.idle.push_front(f);
  while (g_pool.idle.size() > kIdleFiles) {
    delete g_pool.idle.back();
    g_pool.idle.pop_back();
  }
}

bool SqlFile::sameLayout(const SqlFile& o) const {
  if (table_ != o.table_ || fieldList_ != o.fieldList_ || extraColumns_ != o.extraColumns_ ||
      placeholders_ != o.placeholders_ || extraFields_ != o.extraFields_ ||
      columns_.size() != o.columns_.size() || keys_.size() != o.keys_.size())
    return false;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const Column &a = columns_[i], &b = o.columns_[i];
    if (a.name != b.name || a.kind != b.kind || a.type != b.type || a.places != b.places)
      return false;
  }
  if (readIndexes_.size() != o.readIndexes_.size()) return false;
  for (std::size_t i = 0; i < readIndexes_.size(); ++i)
    if (readIndexes_[i].sql != o.readIndexes_[i].sql) return false;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const KeyInfo &a = keys_[i], &b = o.keys_[i];
    if (a.indexName != b.indexName || a.column != b.column || a.rawColumn != b.rawColumn ||
        a.blankTest != b.blankTest || a.field != b.field || a.normalised != b.normalised ||
        a.text != b.text || a.unique != b.unique)
      return false;
  }
  return true;
}

// The idle connection of the file at want's path, when it still serves:
// the same layout and mode, the path still naming the file it opened,
// untouched since, and its schema checked again. Any other one of that path
// is closed.
SqlFile* SqlFile::takeIdle(const SqlFile& want, OpenMode mode) {
  auto it = std::find_if(g_pool.idle.begin(), g_pool.idle.end(),
                         [&](const SqlFile* f) { return f->path_ == want.path_; });
  if (it == g_pool.idle.end()) return nullptr;
  SqlFile* f = *it;
  g_pool.idle.erase(it);
  // Anything done to the file since (written, its access changed) asks
  // for a fresh open; so does a connection of the process this one was
  // forked from.
  SqlFile::Stamp now;
  bool ok = f->pid_ == ::getpid() && want.sameLayout(*f) &&
            (mode == OpenMode::ReadOnly || !f->readOnly_) && stampOf(f->path_, now) &&
            sameFile(now, f->opened_) && sameContents(now, f->idle_);
  if (ok) {
    FileStatus ignored;
    ok = f->prepareSchema(false, ignored);
  }
  if (!ok) {
    delete f;
    return nullptr;
  }
  f->base_ = want.base_;
  return f;
}

// --- Placeholders ----------------------------------------------------------------

// Drawn again in a process forked from this one.
std::int64_t stationNumber() {
  static pid_t owner = 0;
  static std::int64_t number = 0;
  if (owner != ::getpid()) {
    owner = ::getpid();
    std::random_device rd;
    number = 0;
    while (number == 0)
      number =
          static_cast<std::int64_t>(((std::uint64_t(rd()) << 32) | rd()) & 0x3FFFFFFFFFFFFFFFull);
  }
  return number;
}

namespace {

// A program's byte, far beyond the end of any table file.
off_t stationByte(std::int64_t station) {
  return (off_t(1) << 62) + static_cast<off_t>(station & 0xFFFFFFFF);
}

// The descriptors that hold this program's placeholder locks, one per file.
// Never closed while the program runs: closing a descriptor of a file lets
// go of every lock a process holds on it by the older kind of lock, which
// SQLite uses.
struct LiveFile {
  SqlFile::Stamp stamp;
  pid_t pid = 0;  // a forked process opens its own
  int fd = -1;
  bool held = false;
};
std::map<std::string, LiveFile> g_live;

LiveFile* liveFile(const std::string& path) {
  SqlFile::Stamp now;
  if (!stampOf(path, now)) return nullptr;
  LiveFile& f = g_live[path];
  if (f.fd >= 0 && sameFile(f.stamp, now) && f.pid == ::getpid()) return &f;
  f = LiveFile{};
  f.stamp = now;
  f.pid = ::getpid();
  f.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  return f.fd >= 0 ? &f : nullptr;
}

}  // namespace

bool SqlFile::holdPlaceholders() {
  LiveFile* f = liveFile(path_);
  if (!f) return false;
  if (f->held) return true;
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = stationByte(stationNumber());
  l.l_len = 1;
  f->held = ::fcntl(f->fd, F_OFD_SETLK, &l) == 0;
  return f->held;
}

bool SqlFile::stationAlive(std::int64_t station) {
  if (station == stationNumber()) return true;
  LiveFile* f = liveFile(path_);
  if (!f) return true;  // not known: left alone
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = stationByte(station);
  l.l_len = 1;
  if (::fcntl(f->fd, F_OFD_GETLK, &l) != 0) return true;
  return l.l_type != F_UNLCK;
}

std::shared_ptr<SqlFile> SqlFile::open(const std::string& path, const TableDef& base, OpenMode mode,
                                       bool create, FileStatus& status) {
  std::unique_ptr<SqlFile> f(new SqlFile());
  f->path_ = path;
  f->pid_ = ::getpid();
  f->base_ = &base;
  f->bareTable_ = base.label.empty() ? "records" : base.label;
  f->table_ = quoteIdent(f->bareTable_);
  const Record& rec = *base.record;
  for (const Field* fd : rec.fields()) {
    Column c{quoteIdent(fd->name()), kindOf(*fd), fd->type(), fd->places()};
    if (!f->fieldList_.empty()) f->fieldList_ += ", ";
    f->fieldList_ += c.name;
    f->columns_.push_back(std::move(c));
  }
  std::set<int> normalisedFields;
  for (const Key* k : rec.keys()) {
    KeyInfo ki;
    ki.field = k->component().index();
    const Column& col = f->columns_.at(static_cast<std::size_t>(ki.field));
    ki.rawColumn = col.name;
    ki.text = col.kind == ColKind::Text;
    ki.normalised = ki.text && k->noCase();
    ki.unique = k->unique();
    std::string bare = k->name();
    if (auto colon = bare.find(':'); colon != std::string::npos) bare = bare.substr(colon + 1);
    ki.indexName = quoteIdent(bare);
    if (ki.normalised) {
      ki.bareColumn = k->component().name() + "$key";
      ki.column = quoteIdent(ki.bareColumn);
      if (normalisedFields.insert(ki.field).second) {
        f->extraColumns_.push_back(ki.column);
        f->extraFields_.push_back(ki.field);
      }
    } else {
      ki.bareColumn = k->component().name();
      ki.column = col.name;
    }
    if (k->optional())
      ki.blankTest = ki.column + (ki.text || col.kind == ColKind::DecText ? " <> ''" : " <> 0");
    f->keys_.push_back(std::move(ki));
    if (k->autoNumber()) f->placeholders_ = true;
  }
  if (f->placeholders_)
    f->visibleTest_ =
        std::string(kPlaceholderColumn) + " IN (0, " + std::to_string(stationNumber()) + ")";

  f->readIndexes_ = f->readIndexesOf(base);

  if (refuseLink(path, status)) return nullptr;
  if (SqlFile* idle = takeIdle(*f, mode)) return held(idle);

  std::error_code ec;
  namespace fs = std::filesystem;
  SqlFile::Stamp before;
  if (!stampOf(path, before)) {
    if (!create || mode == OpenMode::ReadOnly) {
      status = {FileError::NoFile, fileErrorName(FileError::NoFile), {}};
      return nullptr;
    }
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      status = {FileError::CannotCreate,
                std::string(fileErrorName(FileError::CannotCreate)) + " (carpeta inexistente)",
                {}};
      return nullptr;
    }
    if (!f->build(status)) return nullptr;
    if (!stampOf(path, before)) {
      status = {FileError::CannotCreate, fileErrorName(FileError::CannotCreate), {}};
      return nullptr;
    }
  }
  if (fs::is_directory(path, ec)) {
    status = {
        FileError::Damaged, std::string(fileErrorName(FileError::Damaged)) + " (carpeta)", {}};
    return nullptr;
  }

  if (!f->repointMovedJournals(status)) return nullptr;
  int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  int rc = SQLITE_OK;
  f->own_ = connect(path, flags, rc);
  if (f->own_) installBusyWait(f->own_, f.get());
  if (!f->own_) {
    status = sqlStatus(rc, nullptr);
    if (rc == SQLITE_CANTOPEN) {
      status.code = mode == OpenMode::ReadWrite ? FileError::NoAccess : FileError::Failed;
      status.text = std::string(fileErrorName(status.code)) + " (" + driverText(rc) + ")";
    }
    return nullptr;
  }
  // SQLite falls back to reading when the system refuses writing.
  if (mode == OpenMode::ReadWrite && sqlite3_db_readonly(f->own_, "main") == 1) {
    status = {FileError::NoAccess, fileErrorName(FileError::NoAccess), {}};
    return nullptr;
  }
  // The file the connection holds: the path named it before and after.
  f->poolable_ = stampOf(path, f->opened_) && sameFile(before, f->opened_);
  f->readOnly_ = mode == OpenMode::ReadOnly;
  if (!f->check(true, status) || !f->prepareSchema(false, status)) {
    f->ownCache_.clear();
    sqlite3_close_v2(f->own_);
    f->own_ = nullptr;
    return nullptr;
  }
  // Rollback journal: a transaction over several files commits atomically.
  if (!f->readOnly_) exec(f->own_, "PRAGMA journal_mode=DELETE");
  keepPages(f->own_);
  return held(f.release());
}

// --- The check of a file's pages -------------------------------------------------

namespace {

long long g_checkLimit = kCheckedAtOpen;

// What the checks of this run found, by path: the file then, and its
// damage. A file replaced since (another file under the path) is checked
// again; so is a damaged one that changed.
struct Checked {
  SqlFile::Stamp stamp;
  bool sound = false;
  FileStatus status;
};
std::map<std::string, Checked> g_checked;

}  // namespace

bool SqlFile::check(bool atOpen, FileStatus& status) {
  if (failedCheck_) {
    status = checkStatus_;
    return false;
  }
  Stamp now;
  stampOf(path_, now);
  if (auto it = g_checked.find(path_); it != g_checked.end()) {
    const Checked& c = it->second;
    if (sameFile(now, c.stamp) && c.sound) {
      checkPending_ = false;
      return true;
    }
    if (sameContents(now, c.stamp) && !c.sound) {
      failedCheck_ = damaged_ = true;
      checkStatus_ = status = c.status;
      return false;
    }
    g_checked.erase(it);
  }
  checkPending_ = atOpen && now.size > g_checkLimit;
  if (checkPending_) return true;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(own_, "PRAGMA quick_check", -1, &st, nullptr);
  std::string found;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!found.empty()) found += '\n';
      found += p ? p : "";
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  FileStatus s = rc == SQLITE_OK ? FileStatus{} : sqlStatus(rc, *this);
  if (st) sqlite3_finalize(st);
  if (rc == SQLITE_OK && found != "ok") {
    // One line for the message; what SQLite found goes to the error output.
    std::fprintf(stderr, "vovazozovava: %s (tabla %s) está dañado:\n%s\n", path_.c_str(),
                 bareTable_.c_str(), found.c_str());
    s = {FileError::Damaged, std::string(fileErrorName(FileError::Damaged)) + " (la tabla " +
                                 bareTable_ + " está dañada; detalles en la salida de errores)"};
  }
  if (s.code == FileError::Locked) checkPending_ = true;  // checked once it is free
  if (!s.ok() && s.code != FileError::Damaged) {
    status = s;
    return false;
  }
  Checked c;
  c.stamp = now;
  c.sound = s.ok();
  if (!c.sound) {
    s.table = bareTable_;
    c.status = s;
    failedCheck_ = damaged_ = true;
    checkStatus_ = status = s;
  }
  g_checked[path_] = c;
  return c.sound;
}

// --- Transactions interrupted in a folder since moved --------------------------

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// SQLite's lock bytes: the pending byte, the reserved byte, the shared range.
constexpr off_t kLockBytes = 0x40000000;
constexpr off_t kLockLength = 512;

std::string readAll(const std::string& path) {
  std::string out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(static_cast<unsigned char>(s[at])) << 24) |
         (std::uint32_t(static_cast<unsigned char>(s[at + 1])) << 16) |
         (std::uint32_t(static_cast<unsigned char>(s[at + 2])) << 8) |
         std::uint32_t(static_cast<unsigned char>(s[at + 3]));
}

void putBe32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

std::uint32_t nameSum(const std::string& name) {
  std::uint32_t sum = 0;
  for (char c : name) sum += static_cast<std::uint32_t>(static_cast<int>(c));
  return sum;
}

std::string readPart(int fd, off_t at, std::size_t n) {
  std::string out(n, '\0');
  std::size_t done = 0;
  while (done < n) {
    ssize_t k = ::pread(fd, out.data() + done, n - done, at + static_cast<off_t>(done));
    if (k <= 0) return {};
    done += static_cast<std::size_t>(k);
  }
  return out;
}

// The super-journal a rollback journal names at its end (SQLite's layout: a
// page number, the name, its length, its checksum, the journal magic);
// `end` gets that end's first 4 bytes and where it begins. Empty when the
// journal names none.
std::string superJournalOf(const std::string& journal, std::string& pageNumber, off_t& endAt) {
  int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string name;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size >= 20) {
    const off_t size = st.st_size;
    const std::string tail = readPart(fd, size - 16, 16);
    if (tail.size() == 16 && std::memcmp(tail.data() + 8, kJournalMagic, 8) == 0) {
      const std::uint32_t len = be32(tail, 0);
      if (len > 0 && len <= 4096 && static_cast<off_t>(len) <= size - 20) {
        name = readPart(fd, size - 16 - len, len);
        if (name.size() != len || nameSum(name) != be32(tail, 4)) name.clear();
        endAt = size - 20 - static_cast<off_t>(len);
        pageNumber = readPart(fd, endAt, 4);
        if (pageNumber.size() != 4) name.clear();
      }
    }
  }
  ::close(fd);
  return name;
}

bool writeAt(int fd, const std::string& bytes, off_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Holds SQLite's lock bytes of a table file while alive: no other program
// reads or writes it meanwhile. Open-file-description locks conflict with
// SQLite's own locks, this program's included.
class LockBytes {
 public:
  explicit LockBytes(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = kLockBytes;
    l.l_len = kLockLength;
    held_ = ::fcntl(fd_, F_OFD_SETLK, &l) == 0;
  }
  ~LockBytes() {
    // Closing the descriptor lets its own lock go, and no other.
    if (fd_ >= 0) ::close(fd_);
  }
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace

// SQLite's journal names the transaction's super-journal by the path it had
// when the commit began. After a folder was moved with a commit interrupted
// in it, that path is gone, and SQLite takes the journals for a committed
// transaction: it deletes them and leaves half of it. The super-journal and
// its journals found in the folder are pointed at where they are now, under
// every file's lock, so that opening the files rolls the transaction back
// whole (done here at once for every file of it).
static bool repointJournals(const std::string& path, const SqlFile* owner, FileStatus& status) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string journal = path + "-journal";
  struct stat st {};
  if (::stat(journal.c_str(), &st) != 0 || st.st_size == 0) return true;
  std::string pageNumber;
  off_t endAt = 0;
  const std::string super = superJournalOf(journal, pageNumber, endAt);
  if (super.empty() || fs::exists(super, ec)) return true;
  const fs::path folder = fs::path(path).parent_path();
  const fs::path here = folder / fs::path(super).filename();
  // No super-journal: the transaction committed; SQLite deletes the rest.
  if (here.string() == super || !fs::exists(here, ec)) return true;
  auto inconsistent = [&](const std::string& why) {
    status = {FileError::Damaged, std::string(fileErrorName(FileError::Damaged)) +
                                      " (transacción interrumpida: " + why + ")"};
    return false;
  };
  // The journals the super-journal names, by their names in this folder.
  std::vector<std::string> journals;
  const std::string list = readAll(here.string());
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find('\0', at);
    if (end == std::string::npos) end = list.size();
    if (end > at)
      journals.push_back((folder / fs::path(list.substr(at, end - at)).filename()).string());
    at = end + 1;
  }
  const std::string suffix = "-journal";
  std::vector<std::unique_ptr<LockBytes>> locks;
  for (const std::string& j : journals) {
    if (j.size() <= suffix.size() ||
        j.compare(j.size() - suffix.size(), suffix.size(), suffix) != 0)
      return inconsistent("diario desconocido");
    const std::string file = j.substr(0, j.size() - suffix.size());
    if (!fs::exists(file, ec)) continue;
    // Another program at work on a file waits for it: tried again later.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWait());
    for (;;) {
      auto lock = std::make_unique<LockBytes>(file);
      if (lock->held()) {
        locks.push_back(std::move(lock));
        break;
      }
      if (std::chrono::steady_clock::now() >= until) {
        if (owner) {
          status = lockedStatus(*owner);
        } else {
          status = {FileError::Locked, fileErrorName(FileError::Locked)};
          status.table = fs::path(path).filename().string();
        }
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // The super-journal first: an interruption here leaves journals that are
  // pointed again at the next start.
  std::string named;
  for (const std::string& j : journals) named += j + '\0';
  const int sfd = ::open(here.c_str(), O_WRONLY | O_CLOEXEC);
  if (sfd < 0 || !writeAt(sfd, named, 0) ||
      ::ftruncate(sfd, static_cast<off_t>(named.size())) != 0 || ::fsync(sfd) != 0) {
    if (sfd >= 0) ::close(sfd);
    return inconsistent(std::strerror(errno));
  }
  ::close(sfd);
  for (const std::string& j : journals) {
    off_t at = 0;
    std::string trailer;  // the page number, kept
    if (superJournalOf(j, trailer, at) != super) continue;
    trailer += here.string();
    putBe32(trailer, static_cast<std::uint32_t>(here.string().size()));
    putBe32(trailer, nameSum(here.string()));
    trailer.append(reinterpret_cast<const char*>(kJournalMagic), 8);
    const int fd = ::open(j.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || !writeAt(fd, trailer, at) ||
        ::ftruncate(fd, at + static_cast<off_t>(trailer.size())) != 0 || ::fsync(fd) != 0) {
      if (fd >= 0) ::close(fd);
      return inconsistent(std::strerror(errno));
    }
    ::close(fd);
  }
  locks.clear();
  // Each file's first reader rolls its part back.
  for (const std::string& j : journals) {
    const std::string file = j.substr(0, j.size() - suffix.size());
    if (!fs::exists(j, ec)) continue;
    int rc = SQLITE_OK;
    sqlite3* db = connect(file, SQLITE_OPEN_READWRITE, rc);
    if (db) rc = exec(db, "SELECT count(*) FROM sqlite_master");
    if (db) sqlite3_close_v2(db);
    if (rc != SQLITE_OK) return inconsistent(driverText(rc));
  }
  return true;
}

bool SqlFile::repointMovedJournals(FileStatus& status) const {
  return repointJournals(path_, this, status);
}

// Every table file of the folder with a journal beside it is read once:
// SQLite rolls back what a crash left half done (the moved journals pointed
// first at where they are now). A file another program is at work on is
// left to it.
static int rollBackInterrupted(const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string suffix = "-journal";
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const fs::path file = it->path().parent_path() / name.substr(0, name.size() - suffix.size());
    if (fs::is_regular_file(file, ec)) files.push_back(file.string());
  }
  std::sort(files.begin(), files.end());
  int done = 0;
  for (const std::string& file : files) {
    // Rolled back already with another file of its transaction.
    if (!fs::exists(file + suffix, ec)) continue;
    FileStatus ignored;
    if (!repointJournals(file, nullptr, ignored)) continue;
    int rc = SQLITE_OK;
    sqlite3* db = connect(file, SQLITE_OPEN_READWRITE, rc);
    if (db) rc = exec(db, "SELECT count(*) FROM sqlite_master");
    if (db) sqlite3_close_v2(db);
    if (rc == SQLITE_OK) ++done;
  }
  return done;
}

// A missing file is made whole under a name of its own and then linked in
// under its real name, which never replaces a file: a program ended half-way
// leaves no half-made table file, and of two programs making it at once the
// second takes the first one's.
bool SqlFile::build(FileStatus& status) {
  namespace fs = std::filesystem;
  std::error_code ec;
  static unsigned made = 0;
  const std::string temp =
      path_ + ".nuevo-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
  auto cannot = [&](const std::string& why) {
    status = {FileError::CannotCreate,
              std::string(fileErrorName(FileError::CannotCreate)) + " (" + why + ")",
              {}};
    fs::remove(temp, ec);
    return false;
  };
  int rc = SQLITE_OK;
  own_ = connect(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  if (!own_) return cannot(driverText(rc));
  exec(own_, "PRAGMA journal_mode=DELETE");
  FileStatus made_;
  const bool ok = prepareSchema(true, made_);
  ownCache_.clear();
  sqlite3_close_v2(own_);
  own_ = nullptr;
  if (!ok) return cannot(made_.text);
  if (::link(temp.c_str(), path_.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0 &&
        errno != EEXIST)
      return cannot(std::strerror(errno));
  }
  fs::remove(temp, ec);
  return true;
}

// What an open file lacks of the table's layout: the statements that add it.
struct SchemaWork {
  int version = 0;  // the file's format version
  bool haveTable = false;
  bool columnsMissing = false;  // the file cannot be used without them
  std::vector<std::string> sql;
  std::map<std::string, std::string> indexes;  // lower-cased name -> sql
  std::string undeclared;                      // a trigger or view found: the refusal's text
};

bool SqlFile::planSchema(SchemaWork& out, FileStatus& status) const {
  sqlite3* db = own_;
  out = SchemaWork{};
  // Reading the schema tells a database from anything else.
  std::map<std::string, std::string>& indexes = out.indexes;
  {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &st,
                                nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        auto txt = [&](int i) {
          auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
          return std::string(p ? p : "");
        };
        if (type == "table" && equalsIgnoreCase(txt(1), bareTable_)) out.haveTable = true;
        if ((type == "trigger" || type == "view") && out.undeclared.empty())
          out.undeclared = undeclared(type == "trigger" ? "el disparador" : "la vista", txt(1));
        if (type == "index" && equalsIgnoreCase(txt(2), bareTable_))
          indexes[toLower(txt(1))] = txt(3);
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (st) sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
      status = sqlStatus(rc, *this);
      return false;
    }
  }
  {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      out.version = sqlite3_column_int(st, 0);
      rc = SQLITE_OK;
    }
    if (st) sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
      status = sqlStatus(rc, *this);
      return false;
    }
  }
  // Columns missing from an existing table (a table file of an older layout).
  std::vector<std::pair<std::string, std::string>> addColumns;  // name, type
  std::vector<const KeyInfo*> refill;
  if (out.haveTable) {
    std::set<std::string> have;
    sqlite3_stmt* st = nullptr;
    std::string sql = "PRAGMA table_info(" + table_ + ")";
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        have.insert(toLower(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (st) sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
      status = sqlStatus(rc, *this);
      return false;
    }
    auto unquoted = [](const std::string& q) {
      std::string s = q.substr(1, q.size() - 2);
      std::string out;
      for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '"') ++i;
      }
      return out;
    };
    for (const Column& c : columns_)
      if (!have.count(toLower(unquoted(c.name)))) addColumns.emplace_back(c.name, sqlType(c.kind));
    if (placeholders_ && !have.count(toLower(unquoted(kPlaceholderColumn))))
      addColumns.emplace_back(kPlaceholderColumn, "INTEGER NOT NULL DEFAULT 0");
    for (const std::string& c : extraColumns_)
      if (!have.count(toLower(unquoted(c)))) {
        addColumns.emplace_back(c, "TEXT NOT NULL DEFAULT ''");
        for (const KeyInfo& k : keys_)
          if (k.column == c) {
            refill.push_back(&k);
            break;
          }
      }
  }
  out.columnsMissing = !out.haveTable || !addColumns.empty();
  if (!out.haveTable) out.sql.push_back(createTableSql());
  // A layout this program writes carries its format's version.
  if (out.columnsMissing && out.version < kFormatVersion)
    out.sql.push_back("PRAGMA user_version = " + std::to_string(kFormatVersion));
  for (auto& [name, type] : addColumns)
    out.sql.push_back("ALTER TABLE " + table_ + " ADD COLUMN " + name + " " + type);
  for (const KeyInfo* k : refill)
    out.sql.push_back("UPDATE " + table_ + " SET " + k->column + " = vz_keytext(" + k->rawColumn +
                      ")");
  for (const KeyInfo& k : keys_) {
    std::string want = createIndexSql(k);
    std::string name = k.indexName.substr(1, k.indexName.size() - 2);
    auto it = indexes.find(toLower(name));
    if (it != indexes.end() && it->second == want) continue;
    if (it != indexes.end()) out.sql.push_back("DROP INDEX " + k.indexName);
    out.sql.push_back(want);
  }
  if (placeholders_) {
    const std::string want = placeholderIndexSql(table_);
    auto it = indexes.find("$placeholders");
    if (it == indexes.end() || it->second != want) {
      if (it != indexes.end()) out.sql.push_back("DROP INDEX \"$placeholders\"");
      out.sql.push_back(want);
    }
  }
  return true;
}

bool SqlFile::prepareSchema(bool created, FileStatus& status) {
  sqlite3* db = own_;
  SchemaWork work;
  if (!planSchema(work, status)) return false;
  if (!work.undeclared.empty()) {
    status = {FileError::Damaged, work.undeclared, {}};
    return false;
  }
  // Only a file made empty now takes the table: an existing file without
  // it (emptied, or another program's database) is not a table file.
  if (!work.haveTable && !created) {
    status = {FileError::Damaged,
              std::string(fileErrorName(FileError::Damaged)) + " (no contiene la tabla " +
                  bareTable_ + ")",
              {}};
    return false;
  }
  if (work.version > kFormatVersion) {
    status = {FileError::Failed, "Tabla de una versión más nueva del programa (formato " +
                                     std::to_string(work.version) + "; esta versión usa el " +
                                     std::to_string(kFormatVersion) + ")"};
    return false;
  }
  if (work.sql.empty()) return prepareReadIndexes(work.indexes);
  if (readOnly_) {
    // Reads still work without a missing index; not without the table.
    if (!work.columnsMissing) return prepareReadIndexes(work.indexes);
    status = {FileError::Damaged,
              std::string(fileErrorName(FileError::Damaged)) + " (estructura distinta)",
              {}};
    return false;
  }
  if (checkPending_ && !check(false, status)) return false;
  // Another program may be changing the layout too: planned again under
  // the write lock. Opening never waits for it when only indexes are
  // missing: they are made at a later open.
  if (!work.columnsMissing) sqlite3_busy_handler(db, nullptr, nullptr);
  int rc = exec(db, "BEGIN IMMEDIATE");
  if (!work.columnsMissing) installBusyWait(db, this);
  if (rc != SQLITE_OK) {
    if (!work.columnsMissing && (rc & 0xFF) == SQLITE_BUSY) return prepareReadIndexes(work.indexes);
    status = sqlStatus(rc, *this);
    return false;
  }
  FileStatus s;
  if (!planSchema(work, s)) {
    exec(db, "ROLLBACK");
    status = s;
    return false;
  }
  for (const std::string& sql : work.sql)
    if ((rc = exec(db, sql)) != SQLITE_OK) break;
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    s = sqlStatus(rc, *this);
    exec(db, "ROLLBACK");
    status = s;
    return false;
  }
  return prepareReadIndexes(work.indexes);
}

std::vector<IndexInfo> SqlFile::readIndexesOf(const TableDef& base) const {
  std::vector<IndexInfo> out;
  const Record& rec = *base.record;
  for (const ReadIndex& r : base.indexes) {
    if (!r.key || !r.field || r.key->owner() != &rec || r.field->owner() != &rec) continue;
    IndexInfo x;
    x.key = r.key->index();
    x.field = r.field->index();
    const KeyInfo& k = keys_.at(static_cast<std::size_t>(x.key));
    x.name = quoteIdent(k.indexName.substr(1, k.indexName.size() - 2) + "+" + r.field->name());
    x.sql = "CREATE INDEX " + x.name + " ON " + table_ + "(" + k.column + ", " +
            columns_.at(static_cast<std::size_t>(x.field)).name + ")";
    if (!k.blankTest.empty()) x.sql += " WHERE " + k.blankTest;
    out.push_back(std::move(x));
  }
  return out;
}

void SqlFile::adoptReadIndexes(const TableDef& base) {
  std::vector<IndexInfo> want = readIndexesOf(base);
  auto sameSql = [](const IndexInfo& a, const IndexInfo& b) { return a.sql == b.sql; };
  if (std::equal(want.begin(), want.end(), readIndexes_.begin(), readIndexes_.end(), sameSql) ||
      txSlot >= 0)
    return;
  readIndexes_ = std::move(want);
  SchemaWork work;
  FileStatus ignored;
  if (planSchema(work, ignored)) prepareReadIndexes(work.indexes);
}

// Makes the read indexes the file lacks, in a transaction of their own and
// without waiting for the write lock: reads do without one that could not
// be made (a file opened for reading, another program writing it). Always
// true.
bool SqlFile::prepareReadIndexes(const std::map<std::string, std::string>& indexes) {
  std::vector<IndexInfo*> missing;
  for (IndexInfo& x : readIndexes_) {
    auto it = indexes.find(toLower(x.name.substr(1, x.name.size() - 2)));
    x.present = it != indexes.end() && it->second == x.sql;
    if (!x.present) missing.push_back(&x);
  }
  if (missing.empty() || readOnly_) return true;
  FileStatus unchecked;
  if (checkPending_ && !check(false, unchecked)) return true;
  sqlite3_busy_handler(own_, nullptr, nullptr);
  int rc = exec(own_, "BEGIN IMMEDIATE");
  installBusyWait(own_, this);
  if (rc != SQLITE_OK) return true;
  for (IndexInfo* x : missing) {
    rc = exec(own_, "DROP INDEX IF EXISTS " + x->name);
    if (rc == SQLITE_OK) rc = exec(own_, x->sql);
    if (rc != SQLITE_OK) break;
  }
  if (rc == SQLITE_OK) rc = exec(own_, "COMMIT");
  if (rc != SQLITE_OK) {
    exec(own_, "ROLLBACK");
    return true;
  }
  for (IndexInfo* x : missing) x->present = true;
  return true;
}

bool SqlFile::upgrade(FileStatus& status) {
  if (!readOnly_) return true;
  int rc = SQLITE_OK;
  sqlite3* db = connect(path_, SQLITE_OPEN_READWRITE, rc);
  if (db) installBusyWait(db, this);
  if (!db || sqlite3_db_readonly(db, "main") == 1) {
    if (db) sqlite3_close_v2(db);
    status = {FileError::NoAccess, fileErrorName(FileError::NoAccess), {}};
    return false;
  }
  sqlite3* old = own_;
  ownCache_.clear();
  own_ = db;
  readOnly_ = false;
  FileStatus s;
  if (!prepareSchema(false, s)) {
    ownCache_.clear();
    sqlite3_close_v2(own_);
    own_ = old;
    readOnly_ = true;
    status = s;
    return false;
  }
  sqlite3_close_v2(old);
  keepPages(own_);
  return true;
}

bool SqlFile::followReplaced(FileStatus& status) {
  if (!own_ || !poolable_ || failedCheck_ || txSlot >= 0 || !sqlite3_get_autocommit(own_))
    return true;
  Stamp now;
  FileStatus why;
  const bool link = refuseLink(path_, why);
  if (!link && (!stampOf(path_, now) || sameFile(now, opened_))) return true;
  // Nothing may stay read from the file the connection holds.
  for (sqlite3_stmt* st = sqlite3_next_stmt(own_, nullptr); st; st = sqlite3_next_stmt(own_, st))
    if (sqlite3_stmt_busy(st)) return true;
  sqlite3* db = nullptr;
  if (!link) {
    int rc = SQLITE_OK;
    db = connect(path_, readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, rc);
    if (!db) why = sqlStatus(rc, nullptr);
  }
  sqlite3* old = own_;
  const Stamp opened = opened_;
  if (db) {
    installBusyWait(db, this);
    ownCache_.clear();
    own_ = db;
    checkPending_ = false;
    if (!stampOf(path_, opened_) || !sameFile(now, opened_)) {
      why = {FileError::Failed, "el archivo cambió otra vez al abrirlo"};
    } else if (check(true, why) && prepareSchema(false, why)) {
      sqlite3_close_v2(old);
      if (!readOnly_) exec(own_, "PRAGMA journal_mode=DELETE");
      keepPages(own_);
      touch();
      return true;
    }
    ownCache_.clear();
    sqlite3_close_v2(own_);
    own_ = old;
    opened_ = opened;
  }
  if (why.code == FileError::Locked) {
    // Tried again at the next step.
    status = why;
    return false;
  }
  // What the connection holds is another file than the path's: no write
  // would ever reach the table, nor a read show it.
  failedCheck_ = damaged_ = true;
  checkStatus_ = {FileError::Damaged,
                  "Otro programa reemplazó el archivo " +
                      std::filesystem::path(path_).filename().string() + " mientras se usaba (" +
                      (why.text.empty() ? fileErrorName(why.code) : why.text) +
                      "); inicie el programa de nuevo",
                  {}};
  checkStatus_.table = bareTable_;
  status = checkStatus_;
  return false;
}

void SqlFile::followReplacedFiles() {
  FileStatus ignored;
  for (SqlFile* f : std::vector<SqlFile*>(g_openFiles.begin(), g_openFiles.end()))
    f->followReplaced(ignored);
}

}  // namespace rt::detail

namespace rt {

std::uint64_t lockWaits() { return detail::g_lockWaits; }

void beginUserStep() {
  ++detail::g_step;
  detail::g_steps = true;
  detail::SqlFile::followReplacedFiles();
}

void endUserSteps() {
  ++detail::g_step;
  detail::g_steps = false;
}

void retryHeldFiles() { ++detail::g_step; }

std::uint64_t userStep() { return detail::g_step; }

int rollBackInterruptedTransactions() {
  return detail::rollBackInterrupted(workingFolder().empty() ? "." : workingFolder());
}

void setOpenCheckLimit(long long bytes) { detail::g_checkLimit = bytes; }

void closeIdleFiles() {
  detail::g_pool.close();
  // The files may be replaced now: the next opening checks them again.
  detail::g_checked.clear();
}

std::size_t idleFiles() { return detail::g_pool.idle.size(); }

}  // namespace rt
