#pragma once
// What the lists, forms, printouts, filter windows and queries of the
// payment, policy and expense areas share beyond the list, form, printout
// and filter families: the record list's window with its buttons, the forms'
// settings and the working date of a new record, the one-record printout of
// labelled values, the filter window's common controls, and the query
// windows' declarations.
//
//   // A list in date order with its vehicle joined; `columns` adds the fields.
//   frame::DateList w({"browsePagoSeguros", "Pago de pólizas", "Pagos registrados",
//                      "Imprime los datos del pago"},
//                     dict::pagoSeguros, frame::recordListSettings(find, UpdatepagoSeguros,
//                                                                  reporteFormaPS),
//                     {&PSE.keyFecha, &PSE.FECHA, {{&dict::unidades, &UNI.KeyCodigo,
//                                                   &PSE.UNIDAD}}, columns});

#include <functional>
#include <string>
#include <vector>

#include "classlib/formfamily.h"
#include "classlib/locator.h"
#include "classlib/scrollstep.h"
#include "runtime/datetime.h"
#include "runtime/field.h"
#include "runtime/window.h"
#include "shell/filterwindow.h"
#include "shell/listwindow.h"
#include "shell/printout.h"
#include "shell/users.h"
#include "shell/windowparts.h"

namespace shell::frame {

// --- Record lists --------------------------------------------------------------

// The controls of a record list: the list, "&Ver", "&Agregar", "&Cambiar",
// the delete button, the hint "Control - F: Buscar", "&Imprimir", a sheet
// with one tab and "Cerrar". Ids: kList, kView, kInsert, kChange, kDelete,
// kPrint, kSheet, kClose.
struct RecordListText {
  const char* procedure;
  const char* caption;
  const char* listTip;
  const char* printTip;
  const char* tab = "Por fecha";
  const char* deleteText = "&Borrar";
};
inline constexpr const char* kList = "?Browse:1";
inline constexpr const char* kView = "?View";
inline constexpr const char* kInsert = "?Insert";
inline constexpr const char* kChange = "?Change";
inline constexpr const char* kDelete = "?Delete";
inline constexpr const char* kPrint = "?Print";
inline constexpr const char* kSheet = "?CurrentTab";
inline constexpr const char* kClose = "?Close";

rt::WindowDecl recordListDeclaration(const RecordListText& text);
// The list's buttons, its find columns, the form (procedure 1) and the
// printout (procedure 2); a column-header sort.
shell::ListSettings recordListSettings(std::string findDescriptor, std::function<void()> form,
                                       std::function<void()> printout);

// A record list in date order: its table with its outer joins (their
// tables open for the window's life), read by `dateKey` with the
// one-keystroke locator on `date`; `columns` adds the shown and hidden
// fields.
struct DateListSetup {
  rt::Key* dateKey;
  rt::Field* date;
  std::vector<shell::report::Join> joins;
  void (*columns)(shell::ListBrowse&);
};
class DateList : public shell::ListWindow {
 public:
  DateList(const RecordListText& text, rt::TableDef& table, shell::ListSettings settings,
           DateListSetup setup);

 protected:
  int OpenTables() override;
  void SetupBrowse() override;

 private:
  DateListSetup setup_;
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- Forms ------------------------------------------------------------------------

// A form of these areas: the history key Ctrl+H, the cancel question, the
// listed controls locked in a view, Enter moving on also from OK and Cancel
// (unless `enterButtons` names the buttons on which Enter presses them,
// OK and Cancel then included).
cl::FormSettings formSettings(std::vector<std::string> viewReadOnly,
                              std::vector<std::string> viewDisabled,
                              std::vector<std::string> enterButtons = {});

// The working date of the defaults row (its first row; none: no date).
inline rt::DayNumber WorkingDate() { return shell::ReadWorkingDate(); }

// --- One-record printouts -------------------------------------------------------

// The record's fields one under the other after their labels, under a page
// header with the title and the company's name (the title first unless
// `companyFirst`).
struct RecordPrintout {
  const char* jobName;
  const char* title;
  std::vector<shell::report::LabelledValue> lines;
  bool companyFirst = false;
};
cl::ReportStructure recordPrintoutStructure(const RecordPrintout& p);

// --- Filter windows -----------------------------------------------------------------

// The drop list of a criterion ("Todas|Rango|Específica" unless `values`).
rt::ControlDecl criterionList(std::string id, std::string prompt, rt::TextField& value,
                              const char* values = nullptr);
// The criteria's groups (shell::criterionGroups) as these windows word
// them: no tip on the entries, each button named by its entry's id and
// ":CAL" (dates) or ":LOOKUP" (codes), on "?Tab1".
shell::CriterionGroups dateGroups();
shell::CriterionGroups vehicleGroups();
shell::CriterionGroups codeGroups(std::string range, std::string rangeCaption, std::string specific,
                                  std::string specificCaption, std::string buttonTip);
// The filter window's buttons by id, in the order given: "?VER", "?REPORTE",
// "?EXCEL" and "?CANCEL" (the family gives their texts and icons).
std::vector<rt::ControlDecl> filterButtons(const std::vector<const char*>& ids);
// Every entry and drop list of the window white, every prompt transparent.
inline void WhiteEntries(rt::Window& w) { shell::WhiteEntries(w); }

// --- Query windows --------------------------------------------------------------

// A query window: its list(s), the hint, the sheet with its tab, the total
// bound to `total` (none when null) with its prompt and "Total" as tip, and
// "Cerrar". Ids: kList for the only or upper list, kLower for the lower one,
// kTotal, kClose; a flat query that runs a form also has kView, kInsert,
// kChange and kDelete, the last three hidden.
inline constexpr const char* kLower = "?Browse:2";
inline constexpr const char* kTotal = "?LOC:TOTAL";
struct QueryText {
  const char* procedure;
  const char* caption;
  const char* listTip;
  const char* tab;
  const char* lowerTip = nullptr;  // a two-level query's lower list
  const char* totalPrompt = "Total:";
  bool formButtons = false;
};
rt::WindowDecl queryDeclaration(const QueryText& text, rt::DecimalField* total);

}  // namespace shell::frame
