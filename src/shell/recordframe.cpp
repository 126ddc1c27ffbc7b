/*
 * Builds the shared parts of record lists, forms, printouts, filter windows and queries as plain
 * values that the calling code then uses. Declarations and settings name controls by the same id
 * constants, which is how a button from recordListDeclaration gets its role from
 * recordListSettings. DateList joins the two: its constructor hands both to ListWindow, and its
 * overrides open the joined tables and set up the browse from the stored setup.
 */
#include "shell/recordframe.h"

#include "classlib/registry.h"
#include "dictionary/shelltables.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"
#include "shell/globals.h"

namespace shell::frame {

rt::WindowDecl recordListDeclaration(const RecordListText& t) {
  rt::WindowDecl d;
  d.procedure = t.procedure;
  d.caption = t.caption;
  d.dialog = false;
  // Order matters: a control marked beside() follows the one before it, and the sheet comes before
  // the tab placed in it.
  d.controls = {
      rt::list(kList).immediate().withTip(t.listTip),
      rt::button(kView, "&Ver").withTip("Consultar registro"),
      rt::button(kInsert, "&Agregar").beside().withTip("Agregar registro"),
      rt::button(kChange, "&Cambiar").beside().withTip("Modificar registro"),
      rt::button(kDelete, t.deleteText).beside().withTip("Borrar registro"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button(kPrint, "&Imprimir").beside().withIcon("print.ico").withTip(t.printTip),
      rt::sheet(kSheet),
      rt::tab("?Tab:1", t.tab).in(kSheet),
      rt::button(kClose, "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings recordListSettings(std::string findDescriptor, std::function<void()> form,
                                       std::function<void()> printout) {
  shell::ListSettings s;
  s.list = kList;
  s.sheet = kSheet;
  s.viewButton = kView;
  s.insertButton = kInsert;
  s.changeButton = kChange;
  s.deleteButton = kDelete;
  s.printButton = kPrint;
  s.closeButton = kClose;
  s.findDescriptor = std::move(findDescriptor);
  s.form = std::move(form);
  s.printout = std::move(printout);
  return s;
}

DateList::DateList(const RecordListText& text, rt::TableDef& table, shell::ListSettings settings,
                   DateListSetup setup)
    : ListWindow(text.procedure, recordListDeclaration(text), cl::relate(table),
                 std::move(settings)),
      setup_(std::move(setup)) {}

// Stops at the first joined table that does not open and answers LevelFatal, whatever the level
// was; without joins the answer is benign. The list's own table is not among these: the
// constructor gave it to ListWindow.
int DateList::OpenTables() {
  for (const shell::report::Join& j : setup_.joins)
    if (UseTable(cl::access(*j.table)) != cl::LevelBenign) return cl::LevelFatal;
  return cl::LevelBenign;
}

// The browse gets pointers to step_ and locator_, so they are members and not locals here.
// setup_.columns is called without a null test, so the setup must supply it.
void DateList::SetupBrowse() {
  shell::ListBrowse& b = browse();
  for (const shell::report::Join& j : setup_.joins)
    b.AddJoin(cl::access(*j.table), *j.key, *j.link);
  step_.Init();
  b.AddSortOrder(&step_, setup_.dateKey);
  locator_.Init(0, *setup_.date);
  b.AddLocator(&locator_);
  setup_.columns(b);
}

cl::FormSettings formSettings(std::vector<std::string> viewReadOnly,
                              std::vector<std::string> viewDisabled,
                              std::vector<std::string> enterButtons) {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = std::move(viewReadOnly);
  s.viewDisabled = std::move(viewDisabled);
  // Must be read before the next line moves the vector away. {"?OK", "?CANCEL"} gives true, an
  // empty list false.
  s.enterPressesButtons = !enterButtons.empty();
  s.enterButtons = std::move(enterButtons);
  return s;
}

cl::ReportStructure recordPrintoutStructure(const RecordPrintout& p) {
  cl::ReportStructure s;
  s.jobName = p.jobName;
  s.title = p.title;
  s.area = {250, 1000, 8000, 9750};
  cl::ReportBand header{"?Header", 250, 250, 8000, 700, {}};
  // Title at 0 and company at 250, or the reverse with companyFirst. The header band starts at 250
  // and is 700 high, so it ends at 950, above the area's start at 1000.
  const int titleY = p.companyFirst ? 250 : 0;
  const int companyY = p.companyFirst ? 0 : 250;
  header.controls = {
      cl::rtext(0, titleY, p.title).width(8000).centred().bold(),
      cl::rfield(0, companyY, "@s60", cl::valueOf(shell::GLO.EMPRESA)).width(8000).centred(),
      cl::rhline(0, 560, 8000),
  };
  s.pageHeader = header;
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 0, {}};
  // The height follows from the lines: three of them stand at 104, 354 and 604, AddLabelledValues
  // returns 854, and the lower margin of 104 makes 958.
  detail.height = shell::report::AddLabelledValues(detail.controls,
                                                   {1000, 2600, 0, 104, 250, 1000, 5000}, p.lines) +
                  104;
  s.details = {detail};
  return s;
}

// --- Filter window controls --------------------------------------------------------

rt::ControlDecl criterionList(std::string id, std::string prompt, rt::TextField& value,
                              const char* values) {
  // A null pointer selects the default choices; an empty string is passed on as it is.
  return rt::dropList(std::move(id), std::move(prompt), value)
      .withFrom(values ? values : shell::kCriterionValues);
}

namespace {

shell::CriterionGroups ownButtons(shell::CriterionGroups g, const char* suffix) {
  g = shell::withoutEntryTips(std::move(g));
  g.buttonSuffix = suffix;
  return g;
}

}  // namespace

// The shell:: prefix is needed: the bare name would find this namespace's own function, which
// takes no tab id. The same holds for the two functions below.
shell::CriterionGroups dateGroups() { return ownButtons(shell::dateGroups("?Tab1"), ":CAL"); }

shell::CriterionGroups vehicleGroups() {
  return ownButtons(shell::vehicleGroups("?Tab1"), ":LOOKUP");
}

shell::CriterionGroups codeGroups(std::string range, std::string rangeCaption, std::string specific,
                                  std::string specificCaption, std::string buttonTip) {
  return ownButtons(
      shell::codeGroups("?Tab1", std::move(range), std::move(rangeCaption), std::move(specific),
                        std::move(specificCaption), std::move(buttonTip)),
      ":LOOKUP");
}

std::vector<rt::ControlDecl> filterButtons(const std::vector<const char*>& ids) {
  std::vector<rt::ControlDecl> out;
  for (const char* id : ids) {
    rt::ControlDecl b = rt::button(id, "");
    // The first button starts the row; with "?VER", "?REPORTE" and "?CANCEL" the last two are
    // marked beside().
    if (!out.empty()) b.beside();
    out.push_back(b);
  }
  return out;
}

// --- Query windows -----------------------------------------------------------------

rt::WindowDecl queryDeclaration(const QueryText& t, rt::DecimalField* total) {
  rt::WindowDecl d;
  d.procedure = t.procedure;
  d.caption = t.caption;
  d.dialog = false;
  d.controls.push_back(rt::list(kList).immediate().withTip(t.listTip));
  d.controls.push_back(rt::staticText("?String1", "Control - F: Buscar"));
  // The four buttons are marked beside(), "&Ver" included, because the hint text before them
  // already began the row.
  if (t.formButtons) {
    d.controls.push_back(rt::button(kView, "&Ver").beside().withTip("Consultar registro"));
    d.controls.push_back(
        rt::button(kInsert, "&Agregar").beside().hidden().withTip("Agregar registro"));
    d.controls.push_back(
        rt::button(kChange, "&Cambiar").beside().hidden().withTip("Modificar registro"));
    d.controls.push_back(
        rt::button(kDelete, "&Borrar").beside().hidden().withTip("Borrar registro"));
  }
  d.controls.push_back(rt::sheet(kSheet));
  d.controls.push_back(rt::tab("?Tab:1", t.tab).in(kSheet));
  if (t.lowerTip) d.controls.push_back(rt::list(kLower).immediate().withTip(t.lowerTip));
  // The entry is bound to *total, so that field must outlive the window.
  if (total)
    d.controls.push_back(
        rt::entry(kTotal, t.totalPrompt, "@n-17.2", *total).readOnly().skip().withTip("Total"));
  d.controls.push_back(rt::button(kClose, "Cerrar").withTip("Cierra la ventana"));
  return d;
}

}  // namespace shell::frame
