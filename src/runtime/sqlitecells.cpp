/*
 * Moves values between SQLite statements and the runtime's typed fields, with a Cell as the tagged
 * middle form. On the way out, a field or value becomes a cell in the storage form its column's
 * kind calls for, and the cell is bound to a statement parameter. On the way back, readCell fills
 * a cell from a result column and either loadField or load puts it into a field. loadField copes
 * with a stored type that doesn't match the column; load is the short path, relying on a Loader
 * that loaderFor prepared by checking the field's class beforehand.
 */
#include "runtime/sqlitecells.h"

#include <limits>

#include "runtime/text.h"

namespace rt::detail {

// Wraps a name in double quotes for use as an SQL identifier and doubles each quote inside it, so
// a"b becomes "a""b". The reserve covers the two outer quotes; inner ones may make the string
// grow.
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
  // Only the member that matches the type is written below. A cell reused from row to row keeps
  // old contents in the others, and a NULL changes nothing but the type, so readers must look at
  // the type first.
  out.type = sqlite3_value_type(v);
  switch (out.type) {
    case SQLITE_INTEGER:
      out.i = sqlite3_value_int64(v);
      break;
    case SQLITE_FLOAT:
      out.d = sqlite3_value_double(v);
      break;
    case SQLITE_TEXT: {
      // The text call comes before the byte count because it may convert the value's encoding, and
      // the count must describe the converted text.
      auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      out.s.assign(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
      break;
    }
    case SQLITE_BLOB: {
      auto p = static_cast<const char*>(sqlite3_value_blob(v));
      std::size_t n = static_cast<std::size_t>(sqlite3_value_bytes(v));
      // SQLite gives a null pointer for a blob of zero length, so the string is emptied rather
      // than assigned from it.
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

// Text and blobs are bound with SQLITE_TRANSIENT so that SQLite takes its own copy: bindField and
// bindValue pass cells that are gone once they return. A type outside the four cases binds NULL.
// The result is SQLite's code, which those callers turn into a bool.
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

// Compares type first, so integer 1 and real 1.0 differ. Two NULL cells are the same here, unlike
// in an SQL comparison.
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

// --- Values and fields -------------------------------------------------------

ColKind columnKind(const Field& f) {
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
      // Eighteen digits is the most that always fits a signed 64-bit integer, whose limit is about
      // 9.22e18; longer decimals are kept as text.
      return f.digits() <= 18 ? ColKind::DecUnits : ColKind::DecText;
    case FieldType::Blob:
      return ColKind::Blob;
    default:
      return ColKind::Text;
  }
}

// Gives the decimal as a whole number of its smallest units: 12.34 at 2 places is 1234. The range
// is checked in 128 bits before narrowing, and an overflowed or too large value gives 0. The
// column's places are needed again to read the number back, as loadField and load do through
// fromUnits.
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
      // A real is converted straight to the column's places; any other kind goes through toDecimal
      // and is rounded in unitsAt.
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

// A normalised key is bound as the text keyText makes of it, whatever the column's kind; other
// keys take the same form as stored values.
Cell keyCell(const KeyInfo& k, const Column& c, const Value& v) {
  if (k.normalised) {
    Cell out;
    out.type = SQLITE_TEXT;
    out.s = keyText(v.toText());
    return out;
  }
  return valueCell(v, c);
}

// Reads decimals, texts and blobs through their own classes, without making a Value. What doesn't
// match, such as a decimal kept as text or a field of another class, breaks out to valueCell at
// the end. Both routes clip text with clipRight, so a field and a value of equal text give equal
// cells.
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
  // False means the field is of another class, not that the number was out of range: 300 for a
  // Byte field clears it and still returns true, so setIntField doesn't try assign afterwards. The
  // check is made in 64 bits because the cast alone would turn 300 into 44.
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
  // Written as a negated range so that NaN, for which both comparisons are false, is caught too.
  // The bound lies just under 2^63, about 9.223e18, beyond which the cast is undefined.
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
  // Reached by fields whose class isn't the usual one for their type; they take the number through
  // the general assign and are cleared if they refuse it.
  if (!done && !f.assign(Value(static_cast<long long>(v)))) f.clear();
}

// SQLite may hold a value of another type than the column suggests, so each kind converts what it
// can and breaks to the general assignment at the end for the rest. NULL clears the field.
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
      // Only an integer cell counts units. A real or text cell holds the amount itself and goes to
      // the general assignment unscaled.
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
      // Units must get their places back before being assigned: 1250 in a column of 2 places is
      // 12.50.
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

// Does the class checks once per field so that load can use static casts for every row. Decimals
// kept as text, blobs and fields of an unexpected class stay Other, which sends load to loadField.
// The loader keeps a pointer to the field, which must outlive it.
Loader loaderFor(Field& f, const Column& c) {
  using K = Loader::Kind;
  Loader l{&f, c, K::Other};
  // The null pointers passed in carry only a type to test against; they are never dereferenced.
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

// The counterpart of setInt without the class check: the cast holds only because loaderFor has
// confirmed the class for this kind.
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
  // NULL cells come this way too, since no kind counts them as plain, and loadField clears the
  // field.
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
      // Leaves a field that already holds the value alone. Equal units aren't enough, as 1250 is
      // 12.50 at 2 places but 1.250 at 3.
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

// The index is SQLite's parameter number, counted from 1. False means SQLite refused the binding.
bool bindField(sqlite3_stmt* st, int idx, const Field& f, const Column& c) {
  Cell cell = fieldCell(f, c);
  return bindCell(st, idx, cell) == SQLITE_OK;
}

bool bindValue(sqlite3_stmt* st, int idx, const Value& v, const Column& c) {
  return bindCell(st, idx, valueCell(v, c)) == SQLITE_OK;
}

}  // namespace rt::detail
