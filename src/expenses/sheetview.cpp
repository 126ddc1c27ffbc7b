/*
 * Turns a table with its joins into a worksheet: the tables are opened, the view is sorted and
 * filtered, and each record read fills the buffers from which the caller's row function makes the
 * cells.
 */
#include "expenses/sheetview.h"

#include "classlib/registry.h"
#include "classlib/viewmanager.h"

namespace expenses {

void ExportView(const SheetView& v, const shell::SheetLayout& layout,
                const std::function<std::vector<shell::SheetCell>()>& row) {
  cl::FileManager& primary = cl::access(*v.table);
  if (primary.Open() != cl::LevelBenign) return;
  for (const shell::report::Join& j : v.joins) cl::access(*j.table).Open();
  {
    // Scoped so that the view is destroyed before the tables it reads are closed below.
    cl::ViewManager view(primary);
    for (const shell::report::Join& j : v.joins)
      view.AddJoin(cl::access(*j.table), *j.key, *j.link);
    view.AddSortOrder(v.key);
    if (!v.orderBy.empty()) view.AppendOrder(v.orderBy);
    view.SetPassReading(true);
    if (view.SetFilter(v.filter) == cl::LevelBenign && view.Open() == cl::LevelBenign &&
        view.Restart() == cl::LevelBenign)
      shell::ExportSheet(layout, [&view, &row](std::vector<shell::SheetCell>& cells) {
        if (view.Next() != cl::LevelBenign) return false;
        cells = row();
        return true;
      });
    view.Close();
  }
  for (auto j = v.joins.rbegin(); j != v.joins.rend(); ++j) cl::access(*j->table).Close();
  primary.Close();
}

}  // namespace expenses
