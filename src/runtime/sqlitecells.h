#pragma once
// Values as a table file's SQLite columns hold them: how a field's class is
// stored (its column's kind), a stored value (a cell), a row of cells, and
// the ways between fields and cells (bound to a statement, loaded into a
// field). Part of the table-file driver; not for use outside src/runtime.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/field.h"
#include "runtime/value.h"

namespace rt::detail {

std::string quoteIdent(std::string_view name);

enum class ColKind { Int, Real, DecUnits, DecText, Text, Blob };

// How a field's values are stored.
ColKind columnKind(const Field& f);

struct Column {
  std::string name;  // quoted
  ColKind kind{};
  FieldType type{};
  int places = 0;
};

struct KeyInfo {
  std::string indexName;    // quoted
  std::string bareColumn;   // the key column's name, unquoted
  std::string column;       // quoted column the index is on (the key column)
  std::string rawColumn;    // quoted column of the field itself
  std::string blankTest;    // "col <> ''" / "col <> 0" for an optional key, else empty
  int field = -1;           // field index of the component
  bool normalised = false;  // case-insensitive text: the "$key" column
  bool text = false;
  bool unique = false;
};

// A value as SQLite holds it.
struct Cell {
  int type = SQLITE_NULL;
  std::int64_t i = 0;
  double d = 0;
  std::string s;
};

struct Row {
  std::int64_t rowid = 0;
  std::vector<Cell> cells;  // one per field (or per selected field)
  std::vector<Cell> order;  // order values (keyset position)
};

void readCell(sqlite3_stmt* st, int col, Cell& out);
int bindCell(sqlite3_stmt* st, int idx, const Cell& c);
bool sameCell(const Cell& a, const Cell& b);

// Cell of a key column for a value (the key text for a normalised column).
Cell keyCell(const KeyInfo& k, const Column& c, const Value& v);
// The Cell a field's current value is stored as.
Cell fieldCell(const Field& f, const Column& c);
// Loads a stored cell into a field (a NULL clears it).
void loadField(Field& f, const Column& c, const Cell& cell);

// How the cells of one column go into one field, worked out once (the
// field's class tested then, not at every row). load() leaves the field as
// loadField() does; it leaves alone a text or decimal field that already
// holds the cell's value.
struct Loader {
  enum class Kind : std::uint8_t {
    Byte,
    Short,
    UShort,
    Long,
    ULong,
    Date,
    Time,
    Real,
    Decimal,
    Text,
    Other
  };
  Field* field = nullptr;
  // A copy: a connection opened again may hold its columns elsewhere.
  Column column;
  Kind kind = Kind::Other;
};
Loader loaderFor(Field& f, const Column& c);
void load(const Loader& l, const Cell& cell);
bool bindField(sqlite3_stmt* st, int idx, const Field& f, const Column& c);
bool bindValue(sqlite3_stmt* st, int idx, const Value& v, const Column& c);

}  // namespace rt::detail
