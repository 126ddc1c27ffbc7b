#pragma once
// A worksheet of the rows of a view: a table with its outer joins, in the
// order of a key or of an order text, filtered.

#include <functional>
#include <string>
#include <vector>

#include "shell/filterwindow.h"
#include "shell/groupedreport.h"

namespace expenses {

struct SheetView {
  rt::TableDef* table;
  std::vector<shell::report::Join> joins;
  rt::Key* key = nullptr;  // none: record order, then `orderBy`
  std::string orderBy;
  std::string filter;
};

// Writes the sheet of every row the view reads; `row` makes a row's cells
// from the record buffers. Nothing is written when the table cannot be
// opened or the filter is refused.
void ExportView(const SheetView& view, const shell::SheetLayout& layout,
                const std::function<std::vector<shell::SheetCell>()>& row);

}  // namespace expenses
