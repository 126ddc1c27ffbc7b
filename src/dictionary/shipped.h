#pragma once
// Rows that ship with the program: the names of the code lists and the
// options that rights are granted for. They are written into their tables
// while those are empty; the same rows are kept in data/*.tsv.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table.h"

namespace dict {

struct ShippedTable {
  rt::TableDef* table = nullptr;
  // The record's fields, in record order; every row holds one text each.
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// `mtablas` and `opciones`, in that order.
const std::vector<ShippedTable>& shippedRows();
// The shipped rows of the table with this label; nullptr when none ship.
const ShippedTable* shippedRowsOf(std::string_view label);

// Clears the record and assigns one row field by field (in record order).
// False when the row does not match the record's layout or a value does not
// fit its field (a text cut short counts as not fitting).
bool LoadShippedRow(const std::vector<std::string>& row, rt::Record& into);

// Hands every shipped table with its rows to `write`, which writes them when
// the table is empty. Every table is offered; true when every call succeeded.
bool WriteShippedRows(
    const std::function<bool(rt::TableDef&, const std::vector<std::vector<std::string>>& rows)>&
        write);

}  // namespace dict
