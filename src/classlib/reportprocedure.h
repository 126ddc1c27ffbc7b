#pragma once
// A report procedure's window: the progress window with its report
// manager, set up the way every report and printout of the program is.
// Init opens the primary table with its related tables, the progress
// window (Enter as Tab), offers the HTML, PDF and text writers, prepares
// the pass over the view (a key order and any further order fields, an
// optional range, the filter), makes "Cancelar" end with response 2,
// empties the text line, sets the timer to 10 hundredths and the preview
// to zoom 100, maximised, user zoom, placement in the INI file. Each
// record read prints the detail band. A reset or update of the window
// reads the joined records again from their link fields (not during the
// accept-all pass).
//
//   cl::ReportProcedure w("ReporteCargasUnidad", dict::cargas, structure, "marvesta");
//   w.SetOrder(CAR.KeyUnidad);
//   w.AppendOrder("car:fecha");
//   w.AddJoin(dict::companias, COM.KeyCodigo, CAR.ESTACION);
//   w.SetStep(step, CAR.UNIDAD);
//   w.SetFilter(filter);
//   cl::ResponseCode = w.Run();

#include <memory>
#include <string>
#include <vector>

#include "classlib/printpreview.h"
#include "classlib/processmanager.h"
#include "classlib/reportengine.h"
#include "classlib/reportmanager.h"
#include "classlib/reportoutput.h"
#include "classlib/reportstructure.h"
#include "classlib/viewmanager.h"
#include "runtime/table.h"

namespace cl {

class ReportProcedure : public ReportManager {
 public:
  // creator: the PDF's creator (APPNAME); producer and subject take the
  // procedure's name.
  ReportProcedure(std::string name, rt::TableDef& primary, const ReportStructure& structure,
                  std::string creator);
  ~ReportProcedure() override;

  // --- Before Run ------------------------------------------------------------
  void SetOrder(rt::Key& key);
  // Further order fields after the key ("car:fecha"), as the view manager
  // takes them.
  void AppendOrder(std::string fields) { thenBy_ = std::move(fields); }
  // Outer join: `table` read through `key` from `link`.
  void AddJoin(rt::TableDef& table, rt::Key& key, rt::Field& link);
  // Only the records whose key field equals the value (a one-record
  // printout).
  void SetRange(rt::Key& key, rt::Value value);
  // The filter, applied just before the report manager starts; empty: all.
  void SetFilter(std::string text) { filter_ = std::move(text); }
  void SetStep(ScrollStep& step, const rt::Field& field);
  // The detail band printed per record; empty: the first.
  std::string detail;

  ViewManager& view() { return view_; }
  ProcessManager& process();
  ReportEngine& engine() { return engine_; }
  PrintPreview& previewer() { return preview_; }
  StandardOutputs& outputs() { return outputs_; }

  int Init() override;
  void Reset(bool force = false) override;
  void Update() override;

 private:
  struct Join {
    FileManager* file;
    rt::Key* key;
    rt::Field* link;
  };
  class Process;
  void lookups();

  rt::TableDef& primary_;
  ViewManager view_;
  std::unique_ptr<Process> process_;
  ReportEngine engine_;
  PrintPreview preview_;
  StandardOutputs outputs_;
  std::vector<Join> joins_;
  rt::Key* order_ = nullptr;
  std::string thenBy_;
  rt::Key* rangeKey_ = nullptr;
  rt::Value rangeValue_;
  ScrollStep* step_ = nullptr;
  const rt::Field* stepField_ = nullptr;
  std::string filter_;
};

}  // namespace cl
