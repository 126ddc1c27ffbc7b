#pragma once
// Purges: every row of an operations table whose date lies in a range is
// deleted in one pass, with the table's relation rules, inside one batch
// that is written at the end.

#include <functional>
#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "runtime/field.h"
#include "runtime/table.h"

namespace shell {

struct PurgeTable {
  std::string procedure;  // "eliminaCargas"
  std::string caption;    // "Eliminar cargas de combustible"
  rt::TableDef* table;
  rt::Key* dateKey;
  rt::DateField* dateField;
};

// The four purges: fuel loads, traffic fines, logbook events and claims.
const std::vector<PurgeTable>& purgeTables();
const PurgeTable* findPurgeTable(const std::string& procedure);

struct PurgeResult {
  int level = 0;     // 0: the batch was written; otherwise it was reported
  long deleted = 0;  // rows deleted (not shown to the user)
};

// Deletes, from the first row dated `from` on (rows without a date sort
// first), every row up to the first one dated after `to`. A row whose delete
// fails is reported and the pass goes on. `afterRow` runs after each row
// (the window repaints there).
PurgeResult PurgeByDate(const PurgeTable& purge, rt::DayNumber from, rt::DayNumber to,
                        const std::function<void()>& afterRow = {});

}  // namespace shell
