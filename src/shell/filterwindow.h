#pragma once
// The filter-window family: criteria chosen as "Todas", "Rango" or
// "Específica" that show the group of entries they need (the window laid
// out once with room for every group, so that nothing moves as they show), code entries
// checked against their table (a code that does not exist opens the
// lookup), calendar buttons, an "Orden" choice, and the four buttons
// "R&evisar", "&Reporte", "E&xcel" and "&Volver", the first three enabled by
// the user's view, print and export rights on the window's option. Enter
// moves on as Tab does on every control, buttons included.
//
//   class Filtro : public shell::FilterWindow {
//    public:
//     Filtro() : FilterWindow("filtroCargas", declaration(LOC), 19) {}
//    protected:
//     void Setup() override {
//       AddCriterion("?LOC:FECHAS", LOC.FECHAS, "?RANGOFECHAS", "?FECHAESPECIFICA");
//       AddCalendar("?CALENDAR", LOC.FECHAINICIAL);
//     }
//     void Review() override { ... }
//   };
//
// The member builds its filter texts at every press from the conditions
// below (a criterion's range or value, joined by " and "); ExportSheet
// writes a worksheet of the rows a pass delivers.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classlib/filedrop.h"
#include "classlib/filemanager.h"
#include "classlib/procframe.h"
#include "runtime/datetime.h"
#include "runtime/field.h"
#include "shell/xlswriter.h"

namespace dict {
struct UnidadesRecord;
}

namespace shell {

// The three values of a criterion.
inline constexpr const char* kTodas = "Todas";
inline constexpr const char* kRango = "Rango";
inline constexpr const char* kEspecifica = "Específica";
inline constexpr const char* kCriterionValues = "Todas|Rango|Específica";
// The same for a criterion named by a masculine noun ("Talleres").
inline constexpr const char* kTodos = "Todos";
inline constexpr const char* kEspecifico = "Específico";
inline constexpr const char* kCriterionValuesMasculine = "Todos|Rango|Específico";

// Whether a choice (a criterion, an order) holds that text, trailing blanks
// aside.
bool chosen(std::string_view value, std::string_view text);
// Whether a typed text holds nothing but blanks.
bool blankText(std::string_view text);

// --- A filter's conditions ---------------------------------------------------------
//
// Every condition a filter window writes on a criterion is built here. For
// "Rango" the field is compared with both ends ("F >= A and F <= B"), for
// the criterion's one-value word ("Específica", or "Específico" for a
// criterion named by a masculine noun) with one value ("F = C"); any other
// choice ("Todas", or the other word) gives no condition. An end left blank
// is compared as it is: a date as 0, a code as ''. A date is written as its
// day number; a code or any typed text quoted as typed (its case kept:
// comparisons ignore case), blank-padded to `width` characters (0: as
// typed), its single quotes doubled; a number as its digits.
//
//   std::string f = dateCondition("car:Fecha", c.fechas, c.fechaInicial, c.fechaFinal,
//                                 c.fechaEspecifica);
//   appendCondition(f, codeCondition(" car:unidad", c.unidades, c.unidadInicial, c.unidadFinal,
//                                    c.unidadEspecifica, 10));
//   appendCondition(f, codeCondition(" REP:empresa", {c.talleres, kEspecifico}, ...));
//   appendCondition(f, valueCondition(" CAR:Combustible", c.combustible, 40));

// The one-value word of a choice that serves criteria of both kinds: either.
inline constexpr const char* kAnySpecific = nullptr;

// A criterion's choice as a condition reads it: its value and the word that
// asks for one value (kAnySpecific: either). A parameter only.
struct Choice {
  Choice(const char* value, const char* specific = kEspecifica)  // NOLINT: a value is a choice
      : value(value), specific(specific) {}
  Choice(const std::string& value,  // NOLINT: a value is a choice
         const char* specific = kEspecifica)
      : value(value), specific(specific) {}
  std::string_view value;
  const char* specific;
};

// A date criterion's choice and dates.
struct DateChoice {
  std::string choice = kTodas;
  rt::DayNumber first = 0, last = 0, one = 0;
};
// A code criterion's choice and codes as typed.
struct CodeChoice {
  std::string choice = kTodas;
  std::string first, last, one;
};

// The field as a condition writes it before each comparison's value. One
// name stands before all three ("car:unidad >=", "car:unidad <=",
// "car:unidad ="); a name that opens with a blank opens the range and the
// one-value comparison with it, never the range's second half (which
// follows its own " and "). Filters that spell the field apart in one
// comparison give the three spellings whole, operators included
// ({"pre:Unidad >=", "pre:unidad <=", "pre:unidad ="}).
struct ConditionField {
  ConditionField(const char* name);         // NOLINT: a name is a field
  ConditionField(const std::string& name);  // NOLINT: a name is a field
  ConditionField(std::string from, std::string to, std::string equal)
      : from(std::move(from)), to(std::move(to)), equal(std::move(equal)) {}
  std::string from;   // the range's first end
  std::string to;     // the range's last end
  std::string equal;  // the one value
};

// A date criterion's condition.
std::string dateCondition(const ConditionField& field, Choice choice, rt::DayNumber first,
                          rt::DayNumber last, rt::DayNumber one);
// A code criterion's condition, the codes blank-padded to `width`.
std::string codeCondition(const ConditionField& field, Choice choice, std::string_view first,
                          std::string_view last, std::string_view one, int width = 0);
// The same of a choice kept whole, which serves criteria of both kinds
// (either one-value word).
std::string dateCondition(const ConditionField& field, const DateChoice& dates);
std::string codeCondition(const ConditionField& field, const CodeChoice& codes, int width = 0);
// A number criterion's condition.
std::string numberCondition(const ConditionField& field, Choice choice, long long first,
                            long long last, long long one);
// A typed value's condition, "<field> = 'V'"; none when the value is blank.
std::string valueCondition(std::string_view field, std::string_view value, int width = 0);

// Appends a condition, " and " first when the filter is not empty; an empty
// condition adds nothing.
void appendCondition(std::string& filter, std::string_view condition);
// A typed text as a quoted literal, blank-padded to `width` characters
// (0: as it is), its single quotes doubled.
std::string quotedAt(std::string_view text, int width = 0);
// A date as the day number written into a filter (no date: 0).
std::string dayText(rt::DayNumber day);
// The field paired with the order the choice holds (as chosen() compares);
// empty when none is.
std::string orderField(std::string_view choice,
                       std::initializer_list<std::pair<const char*, const char*>> fields);

// One cell of a worksheet row.
struct SheetCell {
  enum Kind { Text, Number, Date } kind = Text;
  std::string text;
  double number = 0;
  rt::DayNumber day = 0;  // a zero date writes no cell

  static SheetCell ofText(std::string_view t) { return {Text, std::string(t), 0, 0}; }
  static SheetCell ofNumber(double v) { return {Number, {}, v, 0}; }
  static SheetCell ofDate(rt::DayNumber d) { return {Date, {}, 0, d}; }
};

struct SheetColumn {
  std::string header;
  XlsWriter::Align headerAlign = XlsWriter::AlignLeft;
  XlsWriter::Align align = XlsWriter::AlignLeft;
};

struct SheetLayout {
  std::string fileName;  // in the working folder; an existing file is replaced
  std::string title;     // row 2 (row 1 holds the company's name)
  int headerRow = 3;     // the headings; the data starts on the next row
  std::vector<SheetColumn> columns;
  // Texts of their own, at (column, row), written before the headings.
  struct Note {
    int column;
    int row;
    std::string text;
  };
  std::vector<Note> notes;
  // No cell for a zero number or a blank text either (a zero date never
  // writes one).
  bool skipEmptyCells = false;
  // The column widths (SetColumnWidth calls).
  std::function<void(XlsWriter&)> widths;
};

// Fills the cells of the next row; false at the end of the pass.
using SheetRows = std::function<bool(std::vector<SheetCell>&)>;

enum class SheetResult { Written, Truncated, Failed };

// Writes the worksheet: the company's name, the title, the headings and one
// row per record of the pass; every cell with the font bits 192. A file
// that cannot be created or closed shows a message and is not opened; past
// the format's last row the export stops and says so. Otherwise
// "Conversión finalizada" and the file opens with its program.
SheetResult ExportSheet(const SheetLayout& layout, const SheetRows& rows);

// A table joined to a sheet's view by its key, reached from the primary's
// field `link`.
struct SheetJoin {
  cl::FileManager* file;
  rt::Key* key;
  rt::Field* link;
};

// Where a sheet's rows come from: a view over `primary` with its joins, in
// the order of `key` (nullptr: record order) followed by the fields of
// `order`, limited by `filter`.
struct SheetView {
  SheetView(cl::FileManager& primary, std::vector<SheetJoin> joins, rt::Key* key = nullptr,
            std::string order = {}, std::string filter = {})
      : primary(&primary),
        joins(std::move(joins)),
        key(key),
        order(std::move(order)),
        filter(std::move(filter)) {}

  cl::FileManager* primary;
  std::vector<SheetJoin> joins;
  rt::Key* key = nullptr;
  std::string order;
  std::string filter;
};

// Opens the tables (a primary that does not open writes nothing), writes
// the sheet with one row per record of the view, its cells filled by `row`
// from the record buffers, and closes the view and the tables.
void ExportView(const SheetView& source, const SheetLayout& layout,
                const std::function<void(std::vector<SheetCell>&)>& row);

// The vehicles of `table` (unidades or one of its aliases, `vehicle` its
// record) by code, with their descriptions; a choice copies the code into
// `target`.
void VehicleDrop(cl::FileDrop& drop, cl::WindowManager& window, const char* id, rt::Field& target,
                 rt::TableDef& table, dict::UnidadesRecord& vehicle, int codeWidth = 45);

// --- The criteria's groups ---------------------------------------------------------
//
// A criterion's "Rango" group (a first and a last entry) and its
// "Específica" (or "Específico") group (one entry), hidden until the
// criterion shows them. A window names the locals the entries bind and
// takes the wording its windows share, changing only what it words apart:
//
//   // the declaration
//   add(c, shell::criterionGroups(shell::dateGroups(), LOC.FECHAINICIAL, LOC.FECHAFINAL,
//                                 LOC.FECHAESPECIFICA));
//   // Setup()
//   AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, shell::dateGroups(), LOC.FECHAINICIAL,
//                    LOC.FECHAFINAL, LOC.FECHAESPECIFICA);

// One entry of a group and the "..." button beside it.
struct GroupEntry {
  std::string prompt = {};
  std::string tip = {};        // empty: none
  std::string button = {};     // the button's id; empty: none
  std::string buttonTip = {};  // empty: the groups' own
  std::string id = {};         // empty: the groups' prefix and the bound field's name
};

struct CriterionGroups {
  // What the entries are: typed entries (with their buttons), or drop
  // combos or drop lists of the codes.
  enum Kind { Entries, DropCombos, DropLists };
  std::string tab;  // where the groups stand
  std::string range, rangeCaption;
  GroupEntry first, last;
  std::string specific, specificCaption;
  GroupEntry one;
  std::string buttonTip;
  std::string picture = "@s10";  // a date's is "@d6"
  Kind kind = Entries;
  std::string idPrefix = "?LOC:";
  // When not empty, every entry has a button named by its id and this
  // (the entries' own button ids aside).
  std::string buttonSuffix;
};

// The wording most windows give a date criterion's groups: "?RANGOFECHAS"
// "Rango de fechas:" with "F&echa inicial:" (tip "Fecha inicial", button
// "?CALENDAR") and "Fe&cha final:" ("Fecha final del rango", "?CALENDAR:2");
// "?FECHAESPECIFICA" "Fec&ha específica:" with "&Fecha:" ("Fecha
// específica", "?CALENDAR:3"); the buttons' tip "Buscar fecha".
CriterionGroups dateGroups(std::string tab = "?Tab1");
// Their vehicle criterion: "?RANGOUNIDADES" "Unidades:" with "Có&digo
// inicial:" ("Código inicial del rango", "?CALLLOOKUP") and "Códi&go final:"
// ("Código final del rango", "?CALLLOOKUP:2"); "?UNIDADESPECIFICA" "Unidad
// específica:" with "Códi&go:" ("Código específico", "?CALLLOOKUP:3"); the
// buttons' tip "Buscar unidad".
CriterionGroups vehicleGroups(std::string tab = "?Tab1");
// Their criterion over another code (drivers, stations, workshops,
// creditors): "&Inicial:" ("Código inicial del rango", "?CALLLOOKUP:4"),
// "&Final:" ("Código final del rango", "?CALLLOOKUP:5") and "&Código:"
// ("Código", "?CALLLOOKUP:6") under the groups and captions given (the
// buttons numbered from `firstLookup`, the first without its number).
CriterionGroups codeGroups(std::string tab, std::string range, std::string rangeCaption,
                           std::string specific, std::string specificCaption, std::string buttonTip,
                           int firstLookup = 4);
// The wording of the windows whose criteria are radio buttons: dates
// "?FECHA1" "Fecha &inicial:" ("Fecha inicial", "?CALENDAR"), "?FECHA2"
// "Fecha &final:" ("Fecha final", "?CALENDAR:2") under "?RANGOFECHAS"
// "Rango:", "?FECHAE" "&Fecha:" ("Fecha específica", "?CALENDAR:3") under
// "?FECHAESPECIFICA" "Específica:".
CriterionGroups radioDateGroups(std::string tab = "?TAB1");
// Their vehicles, drop combos: "?UNIDAD1" "Unidad &inicial:" ("Código de la
// unidad inicial"), "?UNIDAD2" "Unidad &final:" ("Código de la unidad
// final") under "?RANGOUNIDADES" "Rango:", "?UNIDADE" "&Unidad:" ("Unidad
// específica") under "?UNIDADESPECIFICA" "Específica:".
CriterionGroups radioVehicleGroups(std::string tab = "?TAB1");
// The same groups with no tip on their entries.
CriterionGroups withoutEntryTips(CriterionGroups groups);

// The groups' controls, their entries bound to `first`, `last` and `one`;
// the specific group in the range group's place (they show one at a time).
std::vector<rt::ControlDecl> criterionGroups(const CriterionGroups& groups, rt::Field& first,
                                             rt::Field& last, rt::Field& one);
// Only the "Específica" group (a criterion with no range).
std::vector<rt::ControlDecl> specificGroup(const CriterionGroups& groups, rt::Field& one);
// A criterion as an option of three radio buttons on `tab`, "Todas",
// "Rango" and "Específica" (the three of `values`), their ids `radioPrefix`
// (empty: the option's id), `suffix` and 1 to 3, side by side unless not.
std::vector<rt::ControlDecl> criterionRadios(std::string id, std::string prompt,
                                             rt::TextField& value, std::string tab,
                                             const char* values = kCriterionValues,
                                             std::string radioPrefix = {},
                                             std::string suffix = ":RADIO", bool sideBySide = true);

// Appends `more` to `controls`.
void add(std::vector<rt::ControlDecl>& controls, std::vector<rt::ControlDecl> more);

// The date and vehicle criteria of the windows that choose them by radio
// buttons on "?TAB1": the options "?MENUFECHAS" "Fechas:" and
// "?MENUUNIDADES" "Unidades:", and (apart, as a window may set controls
// between them) their groups, radioDateGroups and radioVehicleGroups. They
// bind the window's LOC:MENUFECHAS, FECHA1, FECHA2 and FECHAE and its
// LOC:MENUUNIDADES, UNIDAD1, UNIDAD2 and UNIDADE; FilterWindow's
// AddRadioCriteria brings them to life.
template <class Loc>
std::vector<rt::ControlDecl> radioCriteria(Loc& LOC) {
  std::vector<rt::ControlDecl> c =
      criterionRadios("?MENUFECHAS", "Fechas:", LOC.MENUFECHAS, "?TAB1");
  add(c, criterionRadios("?MENUUNIDADES", "Unidades:", LOC.MENUUNIDADES, "?TAB1"));
  return c;
}
template <class Loc>
std::vector<rt::ControlDecl> radioCriterionGroups(Loc& LOC) {
  std::vector<rt::ControlDecl> c =
      criterionGroups(radioDateGroups(), LOC.FECHA1, LOC.FECHA2, LOC.FECHAE);
  add(c, criterionGroups(radioVehicleGroups(), LOC.UNIDAD1, LOC.UNIDAD2, LOC.UNIDADE));
  return c;
}

class FilterWindow : public cl::ProcedureWindow {
 public:
  FilterWindow(std::string name, rt::WindowDecl decl, int option);

  int option() const { return option_; }

  int Init() override;
  int TakeAccepted() override;
  int TakeNewSelection() override;

 protected:
  // The member's criteria, code entries, calendars and tables; after the
  // window is open.
  virtual void Setup() {}
  // The three actions, after the screen's values reached the variables.
  virtual void Review() {}
  virtual void Report() {}
  virtual void Export() {}

  // A criterion list and the groups its "Rango" and "Específica" (or
  // "Específico") show.
  void AddCriterion(std::string_view list, rt::TextField& value, std::string_view rangeGroup,
                    std::string_view specificGroup);
  // A code entry checked when it is left changed: a code that `exists`
  // does not find opens `lookup`, which gives the chosen code or nothing
  // (cancelled: the focus returns to the entry, which keeps its text).
  // The button opens the lookup with the entry's text.
  using CodeCheck = std::function<bool(const std::string& code)>;
  using CodeLookup = std::function<bool(std::string& code)>;
  void AddCodeEntry(std::string_view entry, std::string_view button, rt::TextField& value,
                    CodeCheck exists, CodeLookup lookup);
  // A button that opens the calendar on its date.
  void AddCalendar(std::string_view button, rt::DateField& date);
  // A date criterion: the list (or option) `list` on `value` shows the
  // groups (criterionGroups), whose buttons open the calendar on their dates
  // (a button not declared is left out).
  void AddDateCriterion(std::string_view list, rt::TextField& value, const CriterionGroups& groups,
                        rt::DateField& first, rt::DateField& last, rt::DateField& one);
  // A code criterion whose entries are code entries (AddCodeEntry).
  void AddCodeCriterion(std::string_view list, rt::TextField& value, const CriterionGroups& groups,
                        rt::TextField& first, rt::TextField& last, rt::TextField& one,
                        CodeCheck exists, CodeLookup lookup);
  // A vehicle criterion whose entries are drop combos or lists of the
  // vehicles (VehicleDrop over unidades and its two aliases, the code's
  // column `codeWidth` wide).
  void AddVehicleCriterion(std::string_view list, rt::TextField& value,
                           const CriterionGroups& groups, rt::TextField& first, rt::TextField& last,
                           rt::TextField& one, int codeWidth = 45);
  // The criteria of radioCriteria and radioCriterionGroups.
  template <class Loc>
  void AddRadioCriteria(Loc& LOC) {
    AddDateCriterion("?MENUFECHAS", LOC.MENUFECHAS, radioDateGroups(), LOC.FECHA1, LOC.FECHA2,
                     LOC.FECHAE);
    AddVehicleCriterion("?MENUUNIDADES", LOC.MENUUNIDADES, radioVehicleGroups(), LOC.UNIDAD1,
                        LOC.UNIDAD2, LOC.UNIDADE);
  }

  // Shows and hides each criterion's groups by its value.
  void ShowGroups();

 private:
  struct Criterion {
    int list;
    rt::TextField* value;
    int range;
    int specific;
  };
  struct CodeEntry {
    int entry;
    int button;
    rt::TextField* value;
    CodeCheck exists;
    CodeLookup lookup;
  };
  struct CalendarButton {
    int button;
    rt::DateField* date;
  };
  bool takeCriterion(int control);

  int option_;
  std::vector<Criterion> criteria_;
  std::vector<CodeEntry> codes_;
  std::vector<CalendarButton> calendars_;
  std::vector<std::unique_ptr<cl::StripedDropCombo>> drops_;
};

}  // namespace shell
