#pragma once
// Record buffers: a record is a set of typed fields that register themselves
// with it in declaration order, so one declaration yields the buffer and its
// field list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/value.h"

namespace rt {

enum class FieldType {
  Byte,
  Short,
  UShort,
  Long,
  ULong,
  SReal,
  Real,
  Decimal,
  String,
  CString,
  PString,
  Date,
  Time,
  Memo,
  Blob
};

const char* fieldTypeName(FieldType t);

class Record;
class Key;

class Field : public ValueSource {
 public:
  Field(Record* owner, std::string name, FieldType type, int size = 0, int digits = 0,
        int places = 0);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  const std::string& name() const { return name_; }
  // "PRE:NAME" as the expression evaluator and messages name it.
  std::string qualifiedName() const;
  FieldType type() const { return type_; }
  // Characters of a text field or memo; 0 for the others.
  int size() const { return size_; }
  int digits() const { return digits_; }
  int places() const { return places_; }
  int index() const { return index_; }
  Record* owner() const { return owner_; }

  bool isText() const;
  bool isInteger() const;

  // Assigns with the field's conversion (texts cut to the size, numbers
  // rounded to the places). A number that does not fit returns false and
  // leaves the field as it was; a decimal given the overflow value (a copy
  // of a field that holds it) holds it too.
  virtual bool assign(const Value& v) = 0;
  virtual void clear() = 0;
  virtual bool isBlank() const = 0;

 private:
  Record* owner_;
  std::string name_;
  FieldType type_;
  int size_;
  int digits_;
  int places_;
  int index_ = -1;
};

class Record {
 public:
  explicit Record(std::string prefix);
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  virtual ~Record();

  const std::string& prefix() const { return prefix_; }
  const std::vector<Field*>& fields() const { return fields_; }
  // By name, with or without the prefix, case-insensitively; nullptr if none.
  Field* field(std::string_view name) const;

  void clear();
  // Field by field from a record of the same layout (an alias, a copy).
  void copyFrom(const Record& other);
  bool equals(const Record& other) const;

  std::vector<Value> snapshot() const;
  void restore(const std::vector<Value>& values);

  const std::vector<Key*>& keys() const { return keys_; }
  // By name ("KeyCodigo" or "UNI:KeyCodigo"), case-insensitively.
  Key* key(std::string_view name) const;

 private:
  friend class Field;
  friend class Key;
  int add(Field* f);
  std::string prefix_;
  std::vector<Field*> fields_;
  std::vector<Key*> keys_;
};

// "PRE:NAME" in the newest live record buffer of that prefix that has the
// field (case-insensitive): a table buffer, the globals, the locals of the
// innermost window that has them; nullptr when none.
Field* findField(std::string_view qualifiedName);

// A key of one component field, ascending.
class Key {
 public:
  enum Flag : unsigned {
    Unique = 0,
    Dup = 1,     // duplicates allowed
    Opt = 2,     // blank or zero values are left out of the key
    NoCase = 4,  // case-insensitive (every key of the dictionary)
    Primary = 8,
    AutoNumber = 16  // numbered last + 1
  };
  Key(Record* owner, std::string name, Field& component, unsigned flags);
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  // As declared: "KeyCodigo", or with its own prefix spelling "cvi:keyUnidad".
  const std::string& name() const { return name_; }
  // "UNI:KeyCodigo", the name messages show.
  std::string registeredName() const;
  Field& component() const { return *component_; }
  Record* owner() const { return owner_; }
  unsigned flags() const { return flags_; }
  bool unique() const { return !(flags_ & Dup); }
  bool optional() const { return flags_ & Opt; }
  bool noCase() const { return flags_ & NoCase; }
  bool primary() const { return flags_ & Primary; }
  bool autoNumber() const { return flags_ & AutoNumber; }
  int index() const { return index_; }

 private:
  Record* owner_;
  std::string name_;
  Field* component_;
  unsigned flags_;
  int index_ = -1;
};

template <typename T, FieldType FT>
class IntegerField : public Field {
 public:
  IntegerField(Record* owner, std::string name) : Field(owner, std::move(name), FT) {}
  operator T() const { return v_; }
  T get() const { return v_; }
  IntegerField& operator=(T v) {
    v_ = v;
    return *this;
  }
  Value value() const override { return Value(static_cast<long long>(v_)); }
  bool assign(const Value& v) override;
  void clear() override { v_ = 0; }
  bool isBlank() const override { return v_ == 0; }

 private:
  T v_ = 0;
};

using ByteField = IntegerField<std::uint8_t, FieldType::Byte>;
using ShortField = IntegerField<std::int16_t, FieldType::Short>;
using UShortField = IntegerField<std::uint16_t, FieldType::UShort>;
using LongField = IntegerField<std::int32_t, FieldType::Long>;
using ULongField = IntegerField<std::uint32_t, FieldType::ULong>;
using DateField = IntegerField<std::int32_t, FieldType::Date>;  // day number
using TimeField = IntegerField<std::int32_t, FieldType::Time>;  // hundredths + 1

class RealField : public Field {
 public:
  RealField(Record* owner, std::string name, bool single = false)
      : Field(owner, std::move(name), single ? FieldType::SReal : FieldType::Real) {}
  operator double() const { return v_; }
  double get() const { return v_; }
  RealField& operator=(double v);
  Value value() const override { return Value(v_); }
  bool assign(const Value& v) override;
  void clear() override { v_ = 0; }
  bool isBlank() const override { return v_ == 0; }

 private:
  double v_ = 0;
};

// DECIMAL(digits, places).
class DecimalField : public Field {
 public:
  DecimalField(Record* owner, std::string name, int digits, int places)
      : Field(owner, std::move(name), FieldType::Decimal, 0, digits, places) {}
  operator const Decimal&() const { return v_; }
  const Decimal& get() const { return v_; }
  // Rounds to the field's places; false (field unchanged) on overflow.
  bool set(const Decimal& d);
  // A value that does not fit leaves the overflow value: the field never
  // keeps a value it was not given, shows "####", and no table file writes
  // a record that holds it.
  DecimalField& operator=(const Decimal& d) {
    if (!set(d)) v_ = Decimal::overflow();
    return *this;
  }
  bool isOverflow() const { return v_.isOverflow(); }
  Value value() const override { return Value(v_); }
  bool assign(const Value& v) override;
  void clear() override { v_ = Decimal(); }
  bool isBlank() const override { return v_.isZero(); }

 private:
  Decimal v_;
};

// STRING(n), CSTRING(n), PSTRING(n) and MEMO(n). The text is kept without
// trailing blanks; STRING and MEMO keep n characters, CSTRING and PSTRING
// n-1.
class TextField : public Field {
 public:
  TextField(Record* owner, std::string name, FieldType type, int size)
      : Field(owner, std::move(name), type, size) {}
  const std::string& get() const { return v_; }
  operator const std::string&() const { return v_; }
  TextField& operator=(std::string_view s) {
    set(s);
    return *this;
  }
  void set(std::string_view s);
  // Characters the field holds.
  int capacity() const;
  Value value() const override { return Value(v_); }
  bool assign(const Value& v) override;
  void clear() override { v_.clear(); }
  bool isBlank() const override { return v_.empty(); }

 private:
  std::string v_;
};

class StringField : public TextField {
 public:
  StringField(Record* owner, std::string name, int n)
      : TextField(owner, std::move(name), FieldType::String, n) {}
  using TextField::operator=;
};
class CStringField : public TextField {
 public:
  CStringField(Record* owner, std::string name, int n)
      : TextField(owner, std::move(name), FieldType::CString, n) {}
  using TextField::operator=;
};
class PStringField : public TextField {
 public:
  PStringField(Record* owner, std::string name, int n)
      : TextField(owner, std::move(name), FieldType::PString, n) {}
  using TextField::operator=;
};
class MemoField : public TextField {
 public:
  MemoField(Record* owner, std::string name, int n)
      : TextField(owner, std::move(name), FieldType::Memo, n) {}
  using TextField::operator=;
};

// Binary data of any length.
class BlobField : public Field {
 public:
  BlobField(Record* owner, std::string name) : Field(owner, std::move(name), FieldType::Blob) {}
  const std::string& get() const { return v_; }
  void set(std::string bytes) { v_ = std::move(bytes); }
  Value value() const override { return Value(v_); }
  bool assign(const Value& v) override {
    v_ = v.toText();
    return true;
  }
  void clear() override { v_.clear(); }
  bool isBlank() const override { return v_.empty(); }

 private:
  std::string v_;
};

}  // namespace rt
