#pragma once
// Building blocks shared by the table declarations.

#include <functional>
#include <string>
#include <utility>

#include "runtime/field.h"
#include "runtime/table.h"

namespace dict {

// A record whose keys are registered under a prefix spelling of their own
// ("acc:KeyId" on the record ACC); the key prefix is empty when the keys are
// spelled with the record's prefix.
class DictRecord : public rt::Record {
 public:
  DictRecord(std::string prefix, std::string keyPrefix)
      : rt::Record(std::move(prefix)), keyPrefix_(std::move(keyPrefix)) {}

 protected:
  // The key's name as registered.
  std::string kn(const char* name) const { return keyPrefix_ + name; }

 private:
  std::string keyPrefix_;
};

// Key kinds; every key of the dictionary is case-insensitive.
namespace kf {
inline constexpr unsigned Unique = rt::Key::NoCase;
inline constexpr unsigned UniqueOpt = rt::Key::Opt | rt::Key::NoCase;
inline constexpr unsigned Dup = rt::Key::Dup | rt::Key::NoCase;
inline constexpr unsigned DupOpt = rt::Key::Dup | rt::Key::Opt | rt::Key::NoCase;
inline constexpr unsigned Primary = rt::Key::Primary | rt::Key::Opt | rt::Key::NoCase;
inline constexpr unsigned PrimaryAuto = Primary | rt::Key::AutoNumber;
inline constexpr unsigned UniqueOptAuto = UniqueOpt | rt::Key::AutoNumber;
}  // namespace kf

inline constexpr rt::RelationRule kNone = rt::RelationRule::None;
inline constexpr rt::RelationRule kCascade = rt::RelationRule::Cascade;

// A base table over its own file.
inline rt::TableDef table(std::string label, std::string fileName, rt::Record& record,
                          std::function<void(rt::Record&)> primeFields = {}) {
  rt::TableDef t;
  t.label = std::move(label);
  t.fileName = std::move(fileName);
  t.record = &record;
  t.primeFields = std::move(primeFields);
  return t;
}

// An alias over the file of its base table (the base is not read here, so it
// may live in another translation unit).
inline rt::TableDef alias(std::string label, std::string fileName, rt::Record& record,
                          rt::TableDef& base, std::function<void(rt::Record&)> primeFields = {}) {
  rt::TableDef t = table(std::move(label), std::move(fileName), record, std::move(primeFields));
  t.base = &base;
  return t;
}

// A one-to-many relation with its one link pair.
inline rt::RelationDef relation(rt::TableDef& parent, rt::TableDef& child, rt::Key& childKey,
                                rt::Field& parentField, rt::Field& childField,
                                rt::RelationRule onUpdate, rt::RelationRule onDelete) {
  return rt::RelationDef{&parent,  &child,  &childKey, {{&parentField, &childField}},
                         onUpdate, onDelete};
}

}  // namespace dict
