#pragma once
// The rows a filter text lets through, read as a query window reads them:
// for tests that pin what each criterion of a filter window selects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "runtime/field.h"

namespace testutil {

// The values of `shown` of the rows of `table` that `filter` lets through,
// in the order of `key`.
inline std::vector<std::string> selected(rt::TableDef& table, rt::Key& key,
                                         const std::string& filter, rt::Field& shown) {
  cl::FileManager& fm = cl::access(table);
  EXPECT_EQ(fm.Open(), cl::LevelBenign);
  std::vector<std::string> out;
  {
    cl::ViewManager v(fm);
    v.AddSortOrder(&key);
    EXPECT_EQ(v.SetFilter(filter), cl::LevelBenign) << filter;
    EXPECT_EQ(v.Open(), cl::LevelBenign);
    for (v.Restart(); v.Next() == cl::LevelBenign;) out.push_back(shown.value().toText());
    v.Close();
  }
  fm.Close();
  return out;
}

}  // namespace testutil
