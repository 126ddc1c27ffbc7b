#pragma once
// What every declared table does with its rows in a file of its own: a
// record written is read back field for field, each key reads the records
// in the order of its values (texts without regard to case, equal values in
// the order written, blank values left out of an optional key), a unique
// key refuses a second record of the same value in another case, and an
// alias reads and writes its base's file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "classlib/errors.h"
#include "runtime/field.h"
#include "runtime/table.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "testutil/files.h"

namespace storedtables {

// Fields a unique key reads: their values must differ from record to record.
inline std::set<const rt::Field*> uniqueFields(const rt::Record& r) {
  std::set<const rt::Field*> out;
  for (const rt::Key* k : r.keys())
    if (k->unique()) out.insert(&k->component());
  return out;
}

// The value of row `row` (0, 1, 2: three rows whose keys order them 1, 0,
// 2; 4 and 5: values of no other row) in field `f`. Where a unique key does
// not read the field rows 0 and 2 hold one value, in two cases for a text.
inline void fill(rt::Field& f, int row, bool unique) {
  static const char* const distinct[] = {"B", "a", "C", "", "D", "E"};
  static const char* const equal[] = {"B", "a", "b", "", "D", "E"};
  static const int numbers[] = {2, 1, 3, 0, 4, 5};
  static const int equalNumbers[] = {2, 1, 2, 0, 4, 5};
  const int n = (unique ? numbers : equalNumbers)[row];
  switch (f.type()) {
    case rt::FieldType::String:
    case rt::FieldType::CString:
    case rt::FieldType::PString:
    case rt::FieldType::Memo:
      f.assign(rt::Value((unique ? distinct : equal)[row]));
      break;
    case rt::FieldType::Blob:
      f.assign(rt::Value(std::string("blob ") + std::to_string(n)));
      break;
    case rt::FieldType::SReal:
    case rt::FieldType::Real:
      f.assign(rt::Value(static_cast<double>(n)));
      break;
    case rt::FieldType::Decimal:
      // A whole number where the field holds one, else hundredths and less.
      f.assign(f.digits() > f.places() ? rt::Value(n)
                                       : rt::Value(rt::Decimal::fromUnits(n, f.places())));
      break;
    default:
      f.assign(rt::Value(n));
      break;
  }
}

inline void fillRow(rt::Record& r, int row) {
  r.clear();
  if (row == 3) return;  // every field blank
  const std::set<const rt::Field*> unique = uniqueFields(r);
  for (rt::Field* f : r.fields()) fill(*f, row, unique.count(f) > 0);
}

// Each field's value as text; a number without the zeros that end its
// fraction (a blank 0 and a stored 0.00 are one value).
inline std::vector<std::string> shown(const rt::Record& r) {
  std::vector<std::string> out;
  for (const rt::Field* f : r.fields()) {
    std::string t(rt::clipRight(f->value().toText()));
    if (f->value().isNumeric() && t.find('.') != std::string::npos) {
      t.erase(t.find_last_not_of('0') + 1);
      if (t.back() == '.') t.pop_back();
    }
    out.push_back(t);
  }
  return out;
}

inline std::string join(const std::vector<int>& rows) {
  std::string out;
  for (int r : rows) out += (out.empty() ? "" : ",") + std::to_string(r);
  return out;
}

// Each base table of `tables` in a working folder of its own, and each alias
// whose base is among them.
inline void expectRowsKeptAndOrdered(const std::vector<rt::TableDef*>& tables) {
  const std::string dir = testutil::newFolder("vz_tables");
  ASSERT_FALSE(dir.empty());
  rt::setWorkingFolder(dir);
  std::map<const rt::TableDef*, std::vector<rt::Position>> written;
  for (rt::TableDef* t : tables) {
    if (t->isAlias()) continue;
    SCOPED_TRACE(t->label);
    rt::Record& rec = *t->record;
    rt::TableFile file(*t);
    ASSERT_TRUE(file.open()) << cl::fileStatusText(file.status());
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + t->fileName)) << t->fileName;
    std::vector<std::vector<std::string>> rows;
    std::vector<rt::Position>& at = written[t];
    for (int row = 0; row < 4; ++row) {
      fillRow(rec, row);
      rows.push_back(shown(rec));
      at.push_back(file.add());
      ASSERT_GT(at.back(), 0) << "row " << row << ": " << cl::fileStatusText(file.status());
    }
    for (int row = 0; row < 4; ++row) {
      rec.clear();
      ASSERT_TRUE(file.fetch(at[row])) << cl::fileStatusText(file.status());
      EXPECT_EQ(shown(rec), rows[row]) << "row " << row;
    }
    for (const rt::Key* k : rec.keys()) {
      SCOPED_TRACE(k->registeredName());
      std::vector<int> order;
      file.setOrder(*k);
      while (file.next())
        for (int row = 0; row < 4; ++row)
          if (file.position() == at[row]) order.push_back(row);
      EXPECT_EQ(join(order), k->optional() ? "1,0,2" : "3,1,0,2");
      if (!k->unique()) continue;
      // Row 0's value again, a text in another case, beside fresh values.
      fillRow(rec, 4);
      fill(k->component(), 0, true);
      if (k->component().isText())
        k->component().assign(rt::Value(rt::toLower(k->component().value().toText())));
      EXPECT_EQ(file.add(), 0);
      EXPECT_EQ(file.status().code, rt::FileError::DuplicateKey)
          << cl::fileStatusText(file.status());
    }
    file.close();
  }
  for (rt::TableDef* t : tables) {
    if (!t->isAlias() || !written.count(t->base)) continue;
    SCOPED_TRACE(t->label + " over " + t->base->label);
    rt::TableFile alias(*t), base(*t->base);
    ASSERT_TRUE(alias.open()) << cl::fileStatusText(alias.status());
    ASSERT_TRUE(base.open()) << cl::fileStatusText(base.status());
    for (rt::Position p : written[t->base]) {
      ASSERT_TRUE(alias.fetch(p));
      ASSERT_TRUE(base.fetch(p));
      EXPECT_EQ(shown(*t->record), shown(*t->base->record));
    }
    fillRow(*t->record, 5);
    const rt::Position p = alias.add();
    ASSERT_GT(p, 0) << cl::fileStatusText(alias.status());
    ASSERT_TRUE(base.fetch(p));
    EXPECT_EQ(shown(*t->base->record), shown(*t->record));
    ASSERT_TRUE(base.remove(p));
  }
  rt::closeIdleFiles();
  rt::setWorkingFolder("");
  std::filesystem::remove_all(dir);
}

// Every table named here reads and writes the file of that name, the file
// the installed program's data is in.
inline void expectFiles(const std::vector<rt::TableDef*>& tables,
                        const std::map<std::string, std::string>& files) {
  std::map<std::string, const rt::TableDef*> byLabel;
  for (const rt::TableDef* t : tables) byLabel[t->label] = t;
  for (const auto& [label, file] : files) {
    auto it = byLabel.find(label);
    ASSERT_NE(it, byLabel.end()) << label;
    EXPECT_EQ(it->second->file().fileName, file) << label;
  }
}

}  // namespace storedtables
