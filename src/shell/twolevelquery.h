#pragma once
// The two-level query family: an upper list of grouping rows (vehicles,
// drivers, companies, code-list entries, cities ...) that pass its own
// condition and the master filter, and a lower list of the rows of its
// selected row (a range on the link) that pass the detail filter, with any
// sums of the lower rows under it (over its whole view, taken again at
// every refill and after the form). Both filters hold for the window's
// life; each list has its own find (Ctrl+F, F3). With no upper row the
// lower list is empty and its sums 0.00. The lower list may run a form:
// "Ver" always, insert, change and delete only with the user's rights on
// the option that owns the rows (none in a window opened to view); a new
// row starts with the selected upper row's link value.
//
//   class Consulta : private Locals, public shell::TwoLevelQuery {
//    public:
//     Consulta(std::string detail, std::string master)
//         : TwoLevelQuery("consultaOTUnidad", declaration(LOC), settings(LOC),
//                         std::move(detail), std::move(master)) {}
//    protected:
//     void SetupUpper(shell::ListBrowse& b) override {
//       b.AddField(UNI.CODIGO, {"Código", 44, "@s10", 'L', 2});
//       b.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2});
//     }
//     void SetupLower(shell::ListBrowse& b) override {
//       b.AddField(OTP.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
//       ...
//     }
//   };
//   // settings: upper = {&dict::unidades, &UNI.KeyCodigo, &UNI.CODIGO},
//   //           lower = {&dict::otparent, &OTP.KeyUnidad}, form = updateOT,
//   //           option = 10, sums = {{&OTP.TOTAL, &LOC.TOTAL}}, the buttons' ids
//   void consultaOTUnidad(std::string detail, std::string master) {
//     Consulta w(detail, master);
//     cl::ResponseCode = w.Run();
//   }
//
// The member declares the window (the two lists, the sums' entries bound
// to its own fields, the close button and the lower list's buttons) and
// names the controls in its settings. An area with several such queries
// declares them as a table instead (TwoLevelMember, below).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/scrollstep.h"
#include "classlib/sortheader.h"
#include "runtime/table.h"
#include "shell/listwindow.h"

namespace shell {

struct TwoLevelSettings {
  // Controls by id; an empty button id: the lower list has no such button.
  std::string upperList = "?Upper";
  std::string lowerList = "?Lower";
  std::string closeButton = "?Close";
  std::string viewButton;
  std::string insertButton;
  std::string changeButton;
  std::string deleteButton;

  // The upper list: its table, read by `upperKey` with a locator on
  // `upperLink`, the field whose value the lower rows link to (the key's
  // field, or another of its fields); its own condition, joined with " and "
  // to the master filter; its find columns.
  rt::TableDef* upperTable = nullptr;
  rt::Key* upperKey = nullptr;
  rt::Field* upperLink = nullptr;
  std::string upperCondition;
  std::string upperFind;
  bool upperSortHeader = false;

  // The lower list: its table, read by `lowerKey`, whose first field holds
  // the link; its find columns and its sort header. (Each list's sort header
  // sorts by a click on a column's heading, again the other way.)
  rt::TableDef* lowerTable = nullptr;
  rt::Key* lowerKey = nullptr;
  std::string lowerFind;
  bool sortHeader = false;
  std::vector<ListSum> sums;

  // Further tables the lists read (their joins), open for the window's life.
  std::vector<rt::TableDef*> tables;

  // The lower list's form (requests 1, 2, 3 and 6) and the option whose
  // rights its insert, change and delete need; its actions also by the keys
  // Insert, Ctrl+Enter, Delete, Shift+Enter and by the popup.
  std::function<void()> form;
  int option = 0;
  bool actionKeys = true;
};

class TwoLevelQuery : public cl::ProcedureWindow {
 public:
  TwoLevelQuery(std::string name, rt::WindowDecl decl, TwoLevelSettings settings,
                std::string detail, std::string master);
  ~TwoLevelQuery() override;

  ListBrowse& upper();
  ListBrowse& lower();
  const TwoLevelSettings& settings() const { return settings_; }
  // The selected upper row's link value; blank while the upper list is
  // empty.
  rt::Value linkValue() const;

  int Init() override;
  // The lower list follows the upper list's selected row.
  int TakeEvent() override;
  // The buttons left without an action stay disabled whatever the rows.
  void Reset(bool force) override;

 protected:
  // The upper list's columns and hidden fields.
  virtual void SetupUpper(ListBrowse& upper) = 0;
  // The lower list's joins, columns and hidden fields.
  virtual void SetupLower(ListBrowse& lower) = 0;
  // Further tables, after the settings' tables.
  virtual int OpenTables() { return cl::LevelBenign; }
  // After the window and its colours are on screen, before the first fill.
  virtual void WindowReady() {}

 private:
  class Lower;
  struct Link;

  TwoLevelSettings settings_;
  std::string detail_;
  std::string master_;
  std::unique_ptr<Link> link_;
  cl::SortHeader header_;
  cl::SortHeader upperHeader_;
  std::unique_ptr<ListBrowse> upper_;
  std::unique_ptr<Lower> lower_;
  cl::StringScrollStep upperText_, lowerText_;
  cl::LongScrollStep upperNumber_, lowerNumber_;
  cl::StepLocator upperLocator_;
  cl::StepLocator lowerLocator_;
  std::vector<int> disabled_;
  bool linked_ = false;
};

// --- An area's members as rows of a table -----------------------------------------------
//
// An area declares what its two-level queries share once, as a window
// (TwoLevelWindow: its controls and settings, over the area's own fields),
// and each query as a row (TwoLevelMember); the family fills the row's
// procedure, texts, tables, keys, finds and columns into the window.
//
//   shell::TwoLevelWindow window(LocRecord& LOC) {
//     shell::TwoLevelWindow w;
//     w.decl.caption = "Ordenes de trabajo";
//     w.decl.controls = {rt::sheet("?CurrentTab"), rt::tab("?Tab:1", "").in("?CurrentTab"),
//                        rt::list("?LISTUNIDADES").in("?Tab:1").immediate(), ...};
//     w.tab = "?Tab:1";
//     w.settings.upperList = "?LISTUNIDADES";  // ... the other ids
//     w.settings.lowerTable = &dict::otparent;
//     w.settings.sums = {{&OTP.TOTAL, &LOC.TOTAL}};
//     return w;
//   }
//   const shell::TwoLevelMember kUnidad{
//       .name = "consultaOTUnidad", .tab = "Por unidad", .upperTip = "Unidades registradas",
//       .upper = &dict::unidades, .upperKey = &UNI.KeyCodigo, .upperLink = &UNI.CODIGO,
//       .lowerKey = &OTP.KeyUnidad, .upperFind = "...", .lowerFind = "...",
//       .upperColumns = [](shell::ListBrowse& b) { ... },
//       .lowerColumns = [](shell::ListBrowse& b) { ... }};
//   void consultaOTUnidad(std::string detail, std::string master) {
//     shell::RunTwoLevel<LocRecord>(kUnidad, window, std::move(detail), std::move(master));
//   }

// A control's texts as one member words them (nullptr: as its area's).
struct ControlText {
  const char* id;
  const char* text = nullptr;
  const char* prompt = nullptr;
  const char* tip = nullptr;
};

// A sum of the lower rows' `source` into the field of the entry `total`.
struct MemberSum {
  rt::Field* source;
  const char* total;
};

using Columns = std::function<void(ListBrowse&)>;

// The upper lists most members share: the vehicles by code and description,
// the drivers by code and name (`codeWidth` and the other column's width),
// each with its id hidden, and their finds.
Columns vehicleColumns(int codeWidth, int descriptionWidth);
Columns driverColumns(int codeWidth, int nameWidth);
inline constexpr const char* kVehicleFind =
    "Código|@s10|UNI:Codigo|Descripción|@s30|UNI:Descripcion|";
inline constexpr const char* kDriverFind = "Código|@s10|CHO:Codigo|Nombre|@s30|CHO:Nombre|";

struct TwoLevelMember {
  const char* name;      // the procedure and its window
  const char* tab;       // the text of the area's tab
  const char* upperTip;  // the upper list's tip
  rt::TableDef* upper;
  rt::Key* upperKey;
  rt::Field* upperLink;  // the upper row's value the lower rows link to
  rt::Key* lowerKey;     // over the lower table; its first field holds the link
  const char* upperFind;
  const char* lowerFind;
  Columns upperColumns;  // columns and hidden fields
  Columns lowerColumns;  // joins, columns and hidden fields
  // Where the member differs from its area's others.
  Columns lowerHidden = {};                // hidden fields after the area's (TwoLevelWindow::lower)
  std::vector<rt::TableDef*> tables = {};  // further tables its lists read (beside the area's)
  const char* upperCondition = "";
  std::optional<bool> upperSortHeader = {};
  std::optional<bool> sortHeader = {};
  const char* caption = nullptr;
  const char* id = nullptr;  // the window's id
  const char* lowerTip = nullptr;
  rt::TableDef* lowerTable = nullptr;
  std::vector<MemberSum> sums = {};
  std::vector<ControlText> texts = {};
  // The area's controls the member has not; a sum no control shows is not
  // taken.
  std::vector<std::string> without = {};
};

// What an area's two-level members share.
struct TwoLevelWindow {
  rt::WindowDecl decl;          // caption, id, controls (the member's procedure goes in)
  std::string tab;              // the tab that shows the member's text
  TwoLevelSettings settings;    // ids, lower table, sums, tables, form, option
  bool tipsAsMessages = false;  // the lists' status texts are their tips
  // The lists laid out around the member's columns (none: the member's
  // alone).
  std::function<void(const TwoLevelMember&, ListBrowse&)> upper = {}, lower = {};
};

// The window of one member.
class TwoLevelTable : public TwoLevelQuery {
 public:
  TwoLevelTable(const TwoLevelMember& m, TwoLevelWindow w, std::string detail, std::string master);

  const TwoLevelMember& member() const { return m_; }

 protected:
  void SetupUpper(ListBrowse& b) override;
  void SetupLower(ListBrowse& b) override;

 private:
  const TwoLevelMember& m_;
  std::function<void(const TwoLevelMember&, ListBrowse&)> upper_, lower_;
};

// A member's window over its area's fields `Locals` (a record made for the
// window's life, before the area's `window` declares the controls bound to
// it), for an area that adds behaviour of its own to its members' windows.
template <class Locals>
struct HeldLocals {
  Locals held;
};
template <class Locals>
class TwoLevelTableOf : private HeldLocals<Locals>, public TwoLevelTable {
 public:
  TwoLevelTableOf(const TwoLevelMember& m, TwoLevelWindow (*window)(Locals&), std::string detail,
                  std::string master)
      : TwoLevelTable(m, window(this->held), std::move(detail), std::move(master)) {}

 protected:
  Locals& locals() { return this->held; }
};

// Runs the member's window (its call traced first).
void RunTwoLevel(const TwoLevelMember& m, const TwoLevelWindow& window, std::string detail,
                 std::string master);
template <class Locals>
void RunTwoLevel(const TwoLevelMember& m, TwoLevelWindow (*window)(Locals&), std::string detail,
                 std::string master) {
  cl::TraceCall(m.name, detail, master);
  TwoLevelTableOf<Locals> w(m, window, std::move(detail), std::move(master));
  cl::ResponseCode = w.Run();
}

}  // namespace shell
