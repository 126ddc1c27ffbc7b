/*
 * Stores typed field values and groups them into records that can be searched, copied and
 * compared. Fields and keys add themselves to their owning record when constructed, so
 * construction order sets their positions, and records add themselves to a shared list that
 * findField() searches. Values pass between fields as Value objects, and each assign() converts to
 * the field's own storage and returns whether the value was accepted. Copying, comparing, snapshot
 * and restore pair fields by position, so both sides need the same field order.
 */
#include "runtime/field.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "runtime/text.h"

namespace rt {

const char* fieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::Byte:
      return "BYTE";
    case FieldType::Short:
      return "SHORT";
    case FieldType::UShort:
      return "USHORT";
    case FieldType::Long:
      return "LONG";
    case FieldType::ULong:
      return "ULONG";
    case FieldType::SReal:
      return "SREAL";
    case FieldType::Real:
      return "REAL";
    case FieldType::Decimal:
      return "DECIMAL";
    case FieldType::String:
      return "STRING";
    case FieldType::CString:
      return "CSTRING";
    case FieldType::PString:
      return "PSTRING";
    case FieldType::Date:
      return "DATE";
    case FieldType::Time:
      return "TIME";
    case FieldType::Memo:
      return "MEMO";
    case FieldType::Blob:
      return "BLOB";
  }
  // Reached only by a value outside the cases above. With no default label, a compiler can warn
  // when a new enumerator is not handled.
  return "?";
}

Field::Field(Record* owner, std::string name, FieldType type, int size, int digits, int places)
    : owner_(owner),
      name_(std::move(name)),
      type_(type),
      size_(size),
      digits_(digits),
      places_(places) {
  // The owner must already be constructed, because add() appends to its field list.
  if (owner_) index_ = owner_->add(this);
}

std::string Field::qualifiedName() const { return owner_ ? owner_->prefix() + ":" + name_ : name_; }

bool Field::isText() const {
  switch (type_) {
    case FieldType::String:
    case FieldType::CString:
    case FieldType::PString:
    case FieldType::Memo:
    case FieldType::Blob:
      return true;
    default:
      return false;
  }
}

bool Field::isInteger() const {
  switch (type_) {
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::UShort:
    case FieldType::Long:
    case FieldType::ULong:
    case FieldType::Date:
    case FieldType::Time:
      return true;
    default:
      return false;
  }
}

// Drops the fraction of a Real, then checks the range before storing, so a refused value leaves
// the field unchanged. For a Byte, 255.9 becomes 255 and is stored, while 256.0 returns false.
template <typename T, FieldType FT>
bool IntegerField<T, FT>::assign(const Value& v) {
  long long n;
  if (v.kind() == Value::Kind::Real) {
    double d = v.real();
    if (!std::isfinite(d)) return false;
    d = std::trunc(d);
    // Checked while still a double, since casting an out-of-range double to an integer is
    // undefined.
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
      return false;
    n = static_cast<long long>(d);
  } else {
    Decimal dec = v.toDecimal();
    if (!dec.fits(19, 0)) return false;
    n = dec.toInt();
  }
  if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
      n > static_cast<long long>(std::numeric_limits<T>::max()))
    return false;
  v_ = static_cast<T>(n);
  return true;
}

// The body of assign() is visible only here, so each integer field type needs its own
// instantiation to link from other files.
template class IntegerField<std::uint8_t, FieldType::Byte>;
template class IntegerField<std::int16_t, FieldType::Short>;
template class IntegerField<std::uint16_t, FieldType::UShort>;
template class IntegerField<std::int32_t, FieldType::Long>;
template class IntegerField<std::uint32_t, FieldType::ULong>;
template class IntegerField<std::int32_t, FieldType::Date>;
template class IntegerField<std::int32_t, FieldType::Time>;

RealField& RealField::operator=(double v) {
  // Passing through float keeps only single precision: 0.1 reads back as about 0.100000001.
  v_ = type() == FieldType::SReal ? static_cast<double>(static_cast<float>(v)) : v;
  return *this;
}

bool RealField::assign(const Value& v) {
  if (v.kind() == Value::Kind::Number && v.number().isOverflow()) return false;
  *this = v.toDouble();
  return true;
}

bool DecimalField::set(const Decimal& d) {
  if (!d.fits(digits(), places())) return false;
  v_ = d.rounded(places());
  return true;
}

bool DecimalField::assign(const Value& v) {
  if (v.kind() == Value::Kind::Real) {
    if (!std::isfinite(v.real())) return false;
    return set(Decimal::fromDouble(v.real(), places()));
  }
  const Decimal d = v.toDecimal();
  if (d.isOverflow()) {
    // Unlike other refused values, an overflow replaces the old value, so the field itself shows
    // it although the result is false.
    v_ = d;
    return false;
  }
  return set(d);
}

int TextField::capacity() const {
  switch (type()) {
    case FieldType::CString:
    case FieldType::PString:
      // One position is set aside for the terminator or length byte: size 20 holds 19. Size 0
      // gives 0, not -1, which set() would turn into a huge unsigned limit.
      return size() > 0 ? size() - 1 : 0;
    default:
      return size();
  }
}

void TextField::set(std::string_view s) {
  // assign() copies within the string's own room (s may be v_ itself).
  const std::string_view kept = clipRight(firstChars(s, static_cast<std::size_t>(capacity())));
  v_.assign(kept.data(), kept.size());
}

// Text too long for the field is cut by set() and still counts as accepted.
bool TextField::assign(const Value& v) {
  set(v.toText());
  return true;
}

Key::Key(Record* owner, std::string name, Field& component, unsigned flags)
    : owner_(owner), name_(std::move(name)), component_(&component), flags_(flags) {
  if (owner_) {
    index_ = static_cast<int>(owner_->keys_.size());
    owner_->keys_.push_back(this);
  }
}

std::string Key::registeredName() const {
  // A name that already has a colon is returned as it stands.
  if (!owner_ || name_.find(':') != std::string::npos) return name_;
  return owner_->prefix() + ":" + name_;
}

namespace {
// Built on first use, so records that are global objects can register whatever the initialization
// order of their files.
std::vector<Record*>& liveRecords() {
  static std::vector<Record*> records;
  return records;
}
}  // namespace

Record::Record(std::string prefix) : prefix_(std::move(prefix)) { liveRecords().push_back(this); }

Record::~Record() {
  auto& all = liveRecords();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (*it == this) {
      // A reverse iterator's base() is one element further on, hence the std::next. The erase
      // invalidates the iterator, so the loop must stop here.
      all.erase(std::next(it).base());
      break;
    }
  }
}

// Searches the newest record first, so it wins when two share a prefix; if it lacks the field,
// older ones are tried. A name without a prefix gives null.
Field* findField(std::string_view qualifiedName) {
  auto colon = qualifiedName.find(':');
  if (colon == std::string_view::npos || colon == 0) return nullptr;
  std::string_view prefix = qualifiedName.substr(0, colon);
  const auto& all = liveRecords();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (equalsIgnoreCase((*it)->prefix(), prefix))
      if (Field* f = (*it)->field(qualifiedName)) return f;
  return nullptr;
}

int Record::add(Field* f) {
  fields_.push_back(f);
  return static_cast<int>(fields_.size()) - 1;
}

// An empty result means no match. With prefix CAR, "car:UNIDAD" gives "UNIDAD", a bare "UNIDAD" is
// unchanged and "CLI:UNIDAD" gives empty.
static std::string_view stripPrefix(std::string_view name, const std::string& prefix) {
  auto colon = name.find(':');
  if (colon == std::string_view::npos) return name;
  if (!equalsIgnoreCase(name.substr(0, colon), prefix)) return {};
  return name.substr(colon + 1);
}

Field* Record::field(std::string_view name) const {
  std::string_view bare = stripPrefix(name, prefix_);
  if (bare.empty()) return nullptr;
  for (Field* f : fields_)
    if (equalsIgnoreCase(f->name(), bare)) return f;
  return nullptr;
}

Key* Record::key(std::string_view name) const {
  std::string_view bare = stripPrefix(name, prefix_);
  if (bare.empty()) return nullptr;
  for (Key* k : keys_) {
    // Key names may be stored with or without the prefix, so both sides are stripped before
    // comparing.
    std::string_view own = stripPrefix(k->name(), prefix_);
    if (equalsIgnoreCase(own, bare)) return k;
  }
  return nullptr;
}

void Record::clear() {
  for (Field* f : fields_) f->clear();
}

void Record::copyFrom(const Record& other) {
  if (&other == this) return;
  // When the counts differ, the surplus fields of the longer record are ignored or left as they
  // were.
  std::size_t n = std::min(fields_.size(), other.fields_.size());
  for (std::size_t i = 0; i < n; ++i) {
    Field* to = fields_[i];
    const Field* from = other.fields_[i];
    if (to->type() == FieldType::Blob && from->type() == FieldType::Blob) {
      static_cast<BlobField*>(to)->set(static_cast<const BlobField*>(from)->get());
    } else {
      to->assign(from->value());
    }
  }
}

bool Record::equals(const Record& other) const {
  if (fields_.size() != other.fields_.size()) return false;
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (!identical(fields_[i]->value(), other.fields_[i]->value())) return false;
  return true;
}

std::vector<Value> Record::snapshot() const {
  std::vector<Value> out;
  out.reserve(fields_.size());
  for (const Field* f : fields_) out.push_back(f->value());
  return out;
}

// Expects values in the order snapshot() produced them; fields beyond the end of a shorter list
// keep their contents.
void Record::restore(const std::vector<Value>& values) {
  std::size_t n = std::min(values.size(), fields_.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (fields_[i]->type() == FieldType::Blob)
      static_cast<BlobField*>(fields_[i])->set(values[i].toText());
    else
      fields_[i]->assign(values[i]);
  }
}

}  // namespace rt
