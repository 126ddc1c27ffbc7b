/*
 * Builds report-criteria windows: their controls, the filter text their choices stand for, and the
 * worksheet that shows the filtered rows. The group builders describe the controls of a criterion,
 * and the window's Add methods register the same ids once it is open, so both sides have to be
 * given the same groups and fields. A choice of range or specific value then decides which group
 * is visible and, through the condition functions, which text goes into the filter. ExportView
 * runs such a filter over a table and its joins and feeds the rows one by one to ExportSheet,
 * which writes and opens the file.
 */
#include "shell/filterwindow.h"

#include <algorithm>

#include "classlib/calendar.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/vehicles.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "shell/globals.h"
#include "shell/session.h"

namespace shell {

// Pads the text with spaces up to `width` before quoting it: "A1" at width 5 gets three spaces.
// The length is counted in characters, not bytes, so accented letters do not shorten the padding.
// A longer text is not cut, and a width of 0 or less pads nothing.
std::string quotedAt(std::string_view text, int width) {
  std::string padded(text);
  std::size_t n = rt::charCount(padded);
  if (width > 0 && n < static_cast<std::size_t>(width))
    padded.append(static_cast<std::size_t>(width) - n, ' ');
  return rt::quoteForExpression(padded);
}

// An empty condition adds nothing, so a criterion with no limit can be passed without a test.
// Conditions are joined as they come, with no brackets around them: "A = 1" and then "B = 2" give
// "A = 1 and B = 2".
void appendCondition(std::string& filter, std::string_view condition) {
  if (condition.empty()) return;
  if (!filter.empty()) filter += " and ";
  filter += condition;
}

// Dates go into a filter as their plain day number, without quotes or a date picture.
std::string dayText(rt::DayNumber day) { return std::to_string(day); }

bool chosen(std::string_view value, std::string_view text) {
  return rt::compareText(value, text) == 0;
}

// The first pair whose name matches the choice wins. With no match the result is empty, which
// ExportView takes as no extra order.
std::string orderField(std::string_view choice,
                       std::initializer_list<std::pair<const char*, const char*>> fields) {
  for (const auto& [name, field] : fields)
    if (chosen(choice, name)) return field;
  return {};
}

// An empty text counts as blank too, since the search finds no character other than a space in it.
bool blankText(std::string_view text) { return text.find_first_not_of(' ') == std::string::npos; }

// --- A filter's conditions ---------------------------------------------------------

ConditionField::ConditionField(const char* name) : ConditionField(std::string(name)) {}

// Leading spaces of the name stay in `from` and `equal`, which may open a condition, but are
// dropped from `to`, which follows " and ". For "  X" the parts are "  X >=", "X <=" and "  X =".
// The std::min covers a name that is empty or all spaces, where the search gives npos and substr
// would throw.
ConditionField::ConditionField(const std::string& name)
    : from(name + " >="),
      to(name.substr(std::min(name.find_first_not_of(' '), name.size())) + " <="),
      equal(name + " =") {}

namespace {

// The condition of a criterion whose values are already written as the
// filter writes them.
std::string rangeCondition(const ConditionField& field, const Choice& choice,
                           const std::string& first, const std::string& last,
                           const std::string& one) {
  // With field X and the values 10 and 20 this gives "X >= 10 and X <= 20", both ends included.
  if (chosen(choice.value, kRango))
    return field.from + " " + first + " and " + field.to + " " + last;
  // A choice that names its own word for the specific value is compared with that word alone; a
  // null one accepts either gender of the Spanish word.
  const bool specific =
      choice.specific ? chosen(choice.value, choice.specific)
                      : chosen(choice.value, kEspecifica) || chosen(choice.value, kEspecifico);
  // Any other choice sets no limit: the empty text is skipped by appendCondition.
  return specific ? field.equal + " " + one : std::string();
}

}  // namespace

// All three dates are turned into text whatever the choice is; rangeCondition uses only those the
// choice calls for.
std::string dateCondition(const ConditionField& field, Choice choice, rt::DayNumber first,
                          rt::DayNumber last, rt::DayNumber one) {
  return rangeCondition(field, choice, dayText(first), dayText(last), dayText(one));
}

std::string dateCondition(const ConditionField& field, const DateChoice& dates) {
  return dateCondition(field, {dates.choice, kAnySpecific}, dates.first, dates.last, dates.one);
}

// The bounds and the single code are padded to the same `width`, so the filter compares them at
// one length.
std::string codeCondition(const ConditionField& field, Choice choice, std::string_view first,
                          std::string_view last, std::string_view one, int width) {
  return rangeCondition(field, choice, quotedAt(first, width), quotedAt(last, width),
                        quotedAt(one, width));
}

std::string codeCondition(const ConditionField& field, const CodeChoice& codes, int width) {
  return codeCondition(field, {codes.choice, kAnySpecific}, codes.first, codes.last, codes.one,
                       width);
}

// The numbers are written as bare digits, unlike codes, which are quoted.
std::string numberCondition(const ConditionField& field, Choice choice, long long first,
                            long long last, long long one) {
  return rangeCondition(field, choice, std::to_string(first), std::to_string(last),
                        std::to_string(one));
}

// For a criterion without a list of choices: a blank value means no limit and gives an empty
// condition, otherwise the field must equal the padded value.
std::string valueCondition(std::string_view field, std::string_view value, int width) {
  if (blankText(value)) return {};
  return std::string(field) + " = " + quotedAt(value, width);
}

// --- The worksheet ---------------------------------------------------------------

namespace {

constexpr std::uint8_t kFontBits = 192;

// Removes trailing spaces only. It also lets a text made of nothing but spaces count as empty when
// empty cells are skipped.
std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void failed(const std::string& fileName) {
  rt::message("No se pudo escribir el archivo " + fileName +
                  ". Verifique que no esté abierto en otro programa.",
              "Excel", rt::MessageIcon::Exclamation);
}

}  // namespace

// Pulls rows from `rows` until it returns false, an error occurs or the sheet is full. Failures
// are told to the user here, so a caller needs the result only to decide what to do next. The file
// is opened in its program only after a complete or truncated sheet was closed without error.
SheetResult ExportSheet(const SheetLayout& layout, const SheetRows& rows) {
  XlsWriter xls;
  const std::string path = rt::tableFilePath(layout.fileName);
  if (xls.Create(path) != 0) {
    failed(layout.fileName);
    return SheetResult::Failed;
  }
  int err = 0;
  // Keeps the first error and ignores later ones, so the heading cells can be written in a run
  // without a test after each; the row loop then does not start.
  auto keep = [&err](int rc) {
    if (!err) err = rc;
  };
  if (layout.widths) layout.widths(xls);
  // Columns and rows count from 1: the company goes in column 1 of row 1 and the title in row 2,
  // so notes and the heading row need to leave those two cells free.
  keep(xls.WriteCell(XlsWriter::Label, kFontBits, XlsWriter::AlignLeft, 0,
                     trimRight(GLO.EMPRESA.get()), 1, 1));
  keep(xls.WriteCell(XlsWriter::Label, kFontBits, XlsWriter::AlignLeft, 0, layout.title, 1, 2));
  for (const SheetLayout::Note& n : layout.notes)
    keep(xls.WriteCell(XlsWriter::Label, kFontBits, XlsWriter::AlignLeft, 0, n.text, n.column,
                       n.row));
  for (std::size_t c = 0; c < layout.columns.size(); ++c)
    keep(xls.WriteCell(XlsWriter::Label, kFontBits, layout.columns[c].headerAlign, 0,
                       layout.columns[c].header, static_cast<int>(c) + 1, layout.headerRow));

  bool truncated = false;
  int row = layout.headerRow + 1;
  std::vector<SheetCell> cells;
  while (!err) {
    // The same vector serves every row, so it is emptied first; the callback only appends.
    cells.clear();
    if (!rows(cells)) break;
    // Tested after a row was obtained, so the sheet counts as truncated only when there really is
    // a record that does not fit. One whose last record lands exactly on row kMaxRows is complete.
    if (row > XlsWriter::kMaxRows) {
      truncated = true;
      break;
    }
    // Cells beyond the declared columns are dropped, and a row with fewer cells leaves the
    // remaining columns empty.
    for (std::size_t c = 0; c < cells.size() && c < layout.columns.size(); ++c) {
      const SheetCell& cell = cells[c];
      const int column = static_cast<int>(c) + 1;
      const XlsWriter::Align align = layout.columns[c].align;
      switch (cell.kind) {
        case SheetCell::Text: {
          std::string text = trimRight(cell.text);
          // This break leaves the switch, not the loop: the cell stays unwritten and the next
          // column follows.
          if (layout.skipEmptyCells && text.empty()) break;
          keep(xls.WriteCell(XlsWriter::Label, kFontBits, align, 0, text, column, row));
          break;
        }
        case SheetCell::Number:
          // With skipEmptyCells a zero is left out like an empty text; without it the 0 is
          // written.
          if (layout.skipEmptyCells && cell.number == 0) break;
          keep(xls.WriteCell(XlsWriter::Number, kFontBits, align, 0, cell.number, column, row));
          break;
        case SheetCell::Date:
          // Day 0 is an empty date and is never written, whatever skipEmptyCells says. Other days
          // are stored as a number in the sheet's own date serial, with a date format, so that
          // they sort and calculate as dates.
          if (cell.day != 0)
            keep(xls.WriteCell(XlsWriter::Number, kFontBits, align, XlsWriter::kDateFormat,
                               XlsWriter::dateSerial(cell.day), column, row));
          break;
      }
    }
    ++row;
  }
  // Runs after a failed write too, so the file is not left open, and an error on closing makes the
  // whole export fail.
  keep(xls.Close());
  if (err) {
    failed(layout.fileName);
    return SheetResult::Failed;
  }
  if (truncated)
    rt::message("La hoja llegó a su límite de " + std::to_string(XlsWriter::kMaxRows) +
                    " renglones; los registros siguientes no se exportaron.",
                "Excel", rt::MessageIcon::Exclamation);
  rt::message("Conversión finalizada");
  // Comes after Close, so the other program finds a finished file.
  pf::openWithAssociatedProgram(path);
  return truncated ? SheetResult::Truncated : SheetResult::Written;
}

// Opens the table and its joined files, reads the filtered view forward and closes everything in
// reverse. `row` is called once for each record, with the record and its joins in their buffers,
// and appends that record's cells.
void ExportView(const SheetView& source, const SheetLayout& layout,
                const std::function<void(std::vector<SheetCell>&)>& row) {
  cl::FileManager& primary = *source.primary;
  // Nothing else is open yet at this point, so there is nothing to undo.
  if (primary.Open() != cl::LevelBenign) return;
  for (const SheetJoin& j : source.joins) j.file->Open();
  cl::ViewManager view(primary);
  for (const SheetJoin& j : source.joins) view.AddJoin(*j.file, *j.key, *j.link);
  view.AddSortOrder(source.key);
  if (!source.order.empty()) view.AppendOrder(source.order);
  view.SetPassReading(true);
  // Each step runs only when the one before it succeeded; if one fails no sheet is created, but
  // the closing below still takes place.
  if (view.SetFilter(source.filter) == cl::LevelBenign && view.Open() == cl::LevelBenign &&
      view.Restart() == cl::LevelBenign)
    ExportSheet(layout, [&view, &row](std::vector<SheetCell>& cells) {
      // End of data and a read error both end the sheet here, since anything but LevelBenign stops
      // the rows.
      if (view.Next() != cl::LevelBenign) return false;
      row(cells);
      return true;
    });
  view.Close();
  // Joined files are closed in the opposite order to their opening, and the primary table last.
  for (auto j = source.joins.rbegin(); j != source.joins.rend(); ++j) j->file->Close();
  primary.Close();
}

// Fills the drop from `table` in code order, with code and description as columns; picking a row
// copies its code into `target`. `vehicle` has to be the record of that same `table`, because its
// key and fields are what the drop reads.
void VehicleDrop(cl::FileDrop& drop, cl::WindowManager& window, const char* id, rt::Field& target,
                 rt::TableDef& table, dict::UnidadesRecord& vehicle, int codeWidth) {
  drop.Init(window, window.control(id), target, cl::access(table));
  drop.AddSortOrder(vehicle.KeyCodigo);
  drop.AddField(vehicle.CODIGO, "Código", "@s10", codeWidth);
  drop.AddField(vehicle.DESCRIPCION, "Descripción", "@s30", 120);
  drop.AddUpdateField(vehicle.CODIGO, target);
}

// --- The criteria's groups ---------------------------------------------------------

CriterionGroups dateGroups(std::string tab) {
  // The entries get no id of their own, so entryId makes one from the prefix and the field's name.
  // The three button ids are fixed, so a window can hold just one set of these groups unless the
  // caller changes them.
  CriterionGroups g;
  g.tab = std::move(tab);
  g.range = "?RANGOFECHAS";
  g.rangeCaption = "Rango de fechas:";
  g.first = {"F&echa inicial:", "Fecha inicial", "?CALENDAR"};
  g.last = {"Fe&cha final:", "Fecha final del rango", "?CALENDAR:2"};
  g.specific = "?FECHAESPECIFICA";
  g.specificCaption = "Fec&ha específica:";
  g.one = {"&Fecha:", "Fecha específica", "?CALENDAR:3"};
  g.buttonTip = "Buscar fecha";
  g.picture = "@d6";
  return g;
}

CriterionGroups vehicleGroups(std::string tab) {
  CriterionGroups g;
  g.tab = std::move(tab);
  g.range = "?RANGOUNIDADES";
  g.rangeCaption = "Unidades:";
  g.first = {"Có&digo inicial:", "Código inicial del rango", "?CALLLOOKUP"};
  g.last = {"Códi&go final:", "Código final del rango", "?CALLLOOKUP:2"};
  g.specific = "?UNIDADESPECIFICA";
  g.specificCaption = "Unidad específica:";
  g.one = {"Códi&go:", "Código específico", "?CALLLOOKUP:3"};
  g.buttonTip = "Buscar unidad";
  return g;
}

CriterionGroups codeGroups(std::string tab, std::string range, std::string rangeCaption,
                           std::string specific, std::string specificCaption, std::string buttonTip,
                           int firstLookup) {
  // Lookup buttons are numbered from `firstLookup`, the first having no number: 1 gives
  // "?CALLLOOKUP", "?CALLLOOKUP:2" and "?CALLLOOKUP:3", while 4 gives ":4", ":5" and ":6". Several
  // code criteria in one window should therefore start three apart.
  auto lookup = [](int n) {
    return n == 1 ? std::string("?CALLLOOKUP") : "?CALLLOOKUP:" + std::to_string(n);
  };
  CriterionGroups g;
  g.tab = std::move(tab);
  g.range = std::move(range);
  g.rangeCaption = std::move(rangeCaption);
  g.first = {"&Inicial:", "Código inicial del rango", lookup(firstLookup)};
  g.last = {"&Final:", "Código final del rango", lookup(firstLookup + 1)};
  g.specific = std::move(specific);
  g.specificCaption = std::move(specificCaption);
  g.one = {"&Código:", "Código", lookup(firstLookup + 2)};
  g.buttonTip = std::move(buttonTip);
  return g;
}

CriterionGroups radioDateGroups(std::string tab) {
  // Starts from the date groups and changes captions and the id prefix; the group ids, picture and
  // calendar buttons stay the same.
  CriterionGroups g = dateGroups(std::move(tab));
  g.rangeCaption = "Rango:";
  g.first.prompt = "Fecha &inicial:";
  g.last.prompt = "Fecha &final:";
  g.last.tip = "Fecha final";
  g.specificCaption = "Específica:";
  g.idPrefix = "?";
  return g;
}

CriterionGroups radioVehicleGroups(std::string tab) {
  CriterionGroups g;
  g.tab = std::move(tab);
  g.range = "?RANGOUNIDADES";
  g.rangeCaption = "Rango:";
  // No button is named here, as the values are picked in drop combos; addGroup then creates none
  // unless a button suffix is set.
  g.first = {"Unidad &inicial:", "Código de la unidad inicial"};
  g.last = {"Unidad &final:", "Código de la unidad final"};
  g.specific = "?UNIDADESPECIFICA";
  g.specificCaption = "Específica:";
  g.one = {"&Unidad:", "Unidad específica"};
  g.kind = CriterionGroups::DropCombos;
  g.idPrefix = "?";
  return g;
}

CriterionGroups withoutEntryTips(CriterionGroups groups) {
  // Only the entries lose their tips; the tips of the buttons beside them stay.
  for (GroupEntry* e : {&groups.first, &groups.last, &groups.one}) e->tip.clear();
  return groups;
}

namespace {

// An explicit id wins over prefix plus field name. The declaration and the registration of a
// control both come through here, which is what keeps their ids equal.
std::string entryId(const CriterionGroups& g, const GroupEntry& e, const rt::Field& field) {
  return e.id.empty() ? g.idPrefix + field.name() : e.id;
}

// A suffix for the groups overrides the button named in the entry: the id is then the entry's id
// plus the suffix. An empty result means the entry has no button.
std::string buttonId(const CriterionGroups& g, const GroupEntry& e, const rt::Field& field) {
  return g.buttonSuffix.empty() ? e.button : entryId(g, e, field) + g.buttonSuffix;
}

// A group, hidden until its criterion shows it; in the place of the group
// before it where the two are shown one at a time.
void addGroup(std::vector<rt::ControlDecl>& out, const CriterionGroups& g, const std::string& id,
              const std::string& caption,
              std::initializer_list<std::pair<const GroupEntry*, rt::Field*>> entries,
              bool samePlace = false) {
  // The group has to be pushed before its entries, which name it as their parent.
  out.push_back(rt::group(id, caption).in(g.tab).hidden());
  if (samePlace) out.back().samePlace();
  for (const auto& [e, field] : entries) {
    const std::string entry = entryId(g, *e, *field);
    rt::ControlDecl c =
        g.kind == CriterionGroups::DropCombos  ? rt::dropCombo(entry, e->prompt, g.picture, *field)
        : g.kind == CriterionGroups::DropLists ? rt::dropList(entry, e->prompt, *field)
                                               : rt::entry(entry, e->prompt, g.picture, *field);
    c.in(id);
    if (!e->tip.empty()) c.withTip(e->tip);
    out.push_back(std::move(c));
    const std::string button = buttonId(g, *e, *field);
    if (!button.empty())
      out.push_back(rt::button(button, "...")
                        .in(id)
                        .beside()
                        .withTip(e->buttonTip.empty() ? g.buttonTip : e->buttonTip));
  }
}

}  // namespace

// The specific group takes the place of the range group, which works because a choice shows at
// most one of them. The result belongs in the window's declaration, before the window opens.
std::vector<rt::ControlDecl> criterionGroups(const CriterionGroups& groups, rt::Field& first,
                                             rt::Field& last, rt::Field& one) {
  std::vector<rt::ControlDecl> out;
  addGroup(out, groups, groups.range, groups.rangeCaption,
           {{&groups.first, &first}, {&groups.last, &last}});
  addGroup(out, groups, groups.specific, groups.specificCaption, {{&groups.one, &one}}, true);
  return out;
}

// For a criterion without a range; the group stands in a place of its own, as there is none before
// it to share.
std::vector<rt::ControlDecl> specificGroup(const CriterionGroups& groups, rt::Field& one) {
  std::vector<rt::ControlDecl> out;
  addGroup(out, groups, groups.specific, groups.specificCaption, {{&groups.one, &one}});
  return out;
}

std::vector<rt::ControlDecl> criterionRadios(std::string id, std::string prompt,
                                             rt::TextField& value, std::string tab,
                                             const char* values, std::string radioPrefix,
                                             std::string suffix, bool sideBySide) {
  // Radio ids are this prefix and a number from 1 to 3. With id "?X", no radio prefix and suffix
  // "_R" they are "?X_R1", "?X_R2" and "?X_R3".
  const std::string prefix = (radioPrefix.empty() ? id : radioPrefix) + suffix;
  std::vector<rt::ControlDecl> out = {rt::option(id, std::move(prompt), value).in(std::move(tab))};
  std::string_view rest = values;
  // Cuts one caption off `rest` per turn: "A|B|C" gives "A", then "B", then "C", the last one
  // having no bar after it. Three radios are made in any case, so a shorter list leaves the
  // remaining captions empty.
  for (int i = 1; i <= 3; ++i) {
    const std::size_t bar = rest.find('|');
    rt::ControlDecl r = rt::radio(prefix + std::to_string(i), std::string(rest.substr(0, bar)));
    r.in(id);
    if (sideBySide && i > 1) r.beside();
    out.push_back(std::move(r));
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  }
  return out;
}

void add(std::vector<rt::ControlDecl>& controls, std::vector<rt::ControlDecl> more) {
  for (rt::ControlDecl& c : more) controls.push_back(std::move(c));
}

// --- The window ------------------------------------------------------------------

namespace {
// Laid out once with the room of every group a criterion may show, so
// that a group shown moves nothing and the window keeps its size.
rt::WindowDecl steady(rt::WindowDecl decl) {
  decl.layout.steady = true;
  return decl;
}
}  // namespace

FilterWindow::FilterWindow(std::string name, rt::WindowDecl decl, int option)
    : ProcedureWindow(std::move(name), steady(std::move(decl))), option_(option) {}

// The order matters: the Cancel button is registered before the window opens, controls are dressed
// once it is open, and Setup runs before ShowGroups so that the criteria it adds start with the
// right groups visible.
int FilterWindow::Init() {
  int rc = ProcedureWindow::Init();
  if (rc != cl::LevelBenign) return rc;
  enterAsTab = true;
  enterPressesButtons = false;
  AddResponseButton("?CANCEL", cl::RequestCancelled);
  OpenWindow();
  ApplyColours();
  rt::Window& w = window();
  struct Dress {
    const char* id;
    const char* icon;
    const char* text;
    const char* tip;
    Right right;
  };
  const Dress dresses[] = {
      {"?VER", "ver.ico", "R&evisar", "Consula de datos", Right::View},
      {"?REPORTE", "print.ico", "&Reporte", "Reporte impreso", Right::Print},
      {"?EXCEL", "excel.ico", "E&xcel", "Exportación a Excel", Right::Export},
      {"?CANCEL", "volver.ico", "&Volver", "Regreso al menú", Right::View},
  };
  for (const Dress& d : dresses) {
    const int c = control(d.id);
    // A window need not have all four buttons; one it lacks has control number 0 and is passed
    // over.
    if (!c) continue;
    w.setProp(c, rt::Prop::Icon, rt::Value(d.icon));
    w.setProp(c, rt::Prop::Text, rt::Value(d.text));
    w.setProp(c, rt::Prop::Msg, rt::Value(d.tip));
    w.setProp(c, rt::Prop::Tip, rt::Value(d.tip));
    // Buttons are disabled for a user without the matching right on this window's option. Cancel
    // is exempt, so the window can be left whatever the rights are.
    if (std::string_view(d.id) != "?CANCEL" && !hasRight(d.right, option_)) w.disable(c);
  }
  Setup();
  ShowGroups();
  AlertEnter();
  SetAlerts();
  return cl::LevelBenign;
}

// Ids are resolved to control numbers here, so the window must already be open. The field is kept
// by address and has to outlive the window. A group the window lacks becomes 0, which ShowGroups
// ignores.
void FilterWindow::AddCriterion(std::string_view list, rt::TextField& value,
                                std::string_view rangeGroup, std::string_view specificGroup) {
  criteria_.push_back({control(list), &value, control(rangeGroup), control(specificGroup)});
}

void FilterWindow::AddCodeEntry(std::string_view entry, std::string_view button,
                                rt::TextField& value, CodeCheck exists, CodeLookup lookup) {
  codes_.push_back({control(entry), control(button), &value, std::move(exists), std::move(lookup)});
}

void FilterWindow::AddCalendar(std::string_view button, rt::DateField& date) {
  calendars_.push_back({control(button), &date});
}

void FilterWindow::AddDateCriterion(std::string_view list, rt::TextField& value,
                                    const CriterionGroups& groups, rt::DateField& first,
                                    rt::DateField& last, rt::DateField& one) {
  AddCriterion(list, value, groups.range, groups.specific);
  // Each button is paired with the date it fills. A button without an id, or one the window does
  // not have, gets no calendar, and its date can still be typed.
  for (const auto& [e, date] : {std::pair{&groups.first, &first}, std::pair{&groups.last, &last},
                                std::pair{&groups.one, &one}})
    if (const std::string button = buttonId(groups, *e, *date); !button.empty() && control(button))
      AddCalendar(button, *date);
}

void FilterWindow::AddCodeCriterion(std::string_view list, rt::TextField& value,
                                    const CriterionGroups& groups, rt::TextField& first,
                                    rt::TextField& last, rt::TextField& one, CodeCheck exists,
                                    CodeLookup lookup) {
  AddCriterion(list, value, groups.range, groups.specific);
  // Every entry gets its own copy of the check and the lookup, so both must work for any of the
  // three codes.
  for (const auto& [e, code] : {std::pair{&groups.first, &first}, std::pair{&groups.last, &last},
                                std::pair{&groups.one, &one}})
    AddCodeEntry(entryId(groups, *e, *code), buttonId(groups, *e, *code), *code, exists, lookup);
}

void FilterWindow::AddVehicleCriterion(std::string_view list, rt::TextField& value,
                                       const CriterionGroups& groups, rt::TextField& first,
                                       rt::TextField& last, rt::TextField& one, int codeWidth) {
  AddCriterion(list, value, groups.range, groups.specific);
  struct Drop {
    const GroupEntry* entry;
    rt::TextField* code;
    rt::TableDef* table;
    dict::UnidadesRecord* vehicle;
  };
  // Each drop has a table and record of its own, so that moving through one list does not disturb
  // the record another one holds.
  for (const Drop& d : {Drop{&groups.first, &first, &dict::unidades, &dict::UNI},
                        Drop{&groups.last, &last, &dict::Unidades2, &dict::UNI2},
                        Drop{&groups.one, &one, &dict::Unidades3, &dict::UNI3}}) {
    // Held by pointer, so a drop already tied to the window keeps its address when the vector
    // grows.
    drops_.push_back(std::make_unique<cl::StripedDropCombo>());
    VehicleDrop(*drops_.back(), *this, entryId(groups, *d.entry, *d.code).c_str(), *d.code,
                *d.table, *d.vehicle, codeWidth);
  }
}

// Sets each criterion's groups from its field's current value: a range shows the first group and
// hides the second, a specific value does the reverse, and any other choice hides both. It can be
// repeated at will, as it depends on nothing but those values.
void FilterWindow::ShowGroups() {
  rt::Window& w = window();
  for (const Criterion& c : criteria_) {
    const std::string& v = c.value->get();
    auto show = [&w](int group, bool on) {
      if (!group) return;
      if (on)
        w.unhide(group);
      else
        w.hide(group);
    };
    show(c.range, rt::compareText(v, kRango) == 0);
    show(c.specific, rt::compareText(v, kEspecifica) == 0 || rt::compareText(v, kEspecifico) == 0);
  }
}

// Tells whether the control is a criterion's list, and if so brings its groups up to date. Update
// comes first because ShowGroups reads the field, not the control on the screen.
bool FilterWindow::takeCriterion(int control) {
  for (const Criterion& c : criteria_)
    if (c.list == control) {
      Update();
      ShowGroups();
      return true;
    }
  return false;
}

int FilterWindow::TakeNewSelection() {
  int rc = ProcedureWindow::TakeNewSelection();
  if (rc != cl::LevelBenign) return rc;
  takeCriterion(field());
  return cl::LevelBenign;
}

int FilterWindow::TakeAccepted() {
  int rc = ProcedureWindow::TakeAccepted();
  if (rc != cl::LevelBenign) return rc;
  const int f = field();
  // Control 0 stands for one the window lacks, and the registered lists may hold such zeros;
  // without this test an event with no field would match them.
  if (!f) return cl::LevelBenign;
  if (takeCriterion(f)) return cl::LevelBenign;
  rt::Window& w = window();
  for (const CodeEntry& c : codes_) {
    if (f == c.entry) {
      Update();
      std::string code = c.value->get();
      // A blank code is accepted, as is one that exists; only an unknown code opens the lookup.
      if (code.find_first_not_of(' ') == std::string::npos || c.exists(code))
        return cl::LevelBenign;
      // The lookup works on a copy, so the field changes only when something was chosen. If
      // nothing was, the typed code stays and the focus returns to its entry.
      if (c.lookup(code)) {
        *c.value = code;
      } else {
        w.select(c.entry);
      }
      w.display();
      return cl::LevelBenign;
    }
    if (f == c.button) {
      Update();
      std::string code = c.value->get();
      // The button opens the lookup even when the code is valid, and leaving it without a choice
      // keeps the code and moves no focus.
      if (c.lookup(code)) *c.value = code;
      w.display();
      return cl::LevelBenign;
    }
  }
  for (const CalendarButton& c : calendars_) {
    if (f != c.button) continue;
    Update();
    cl::Calendar calendar;
    // The calendar starts from the field's present date, and the field is overwritten only when a
    // day was accepted.
    if (calendar.Ask("Elija una fecha", *c.date) == cl::RequestCompleted) {
      *c.date = calendar.SelectedDate;
      w.display();
    }
    return cl::LevelBenign;
  }
  if (f == control("?VER") || f == control("?REPORTE") || f == control("?EXCEL")) {
    // Brings the fields in line with the screen before the action runs, since the conditions are
    // built from the fields.
    Update();
    if (f == control("?VER"))
      Review();
    else if (f == control("?REPORTE"))
      Report();
    else
      Export();
    Reset(false);
  }
  return cl::LevelBenign;
}

}  // namespace shell
