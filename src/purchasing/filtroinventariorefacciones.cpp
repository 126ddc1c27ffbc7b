/*
 * Turns a choice of part codes into a filter on the stock and runs the window where that choice is
 * made. The controls are bound to the fields of a LocRecord; Setup attaches a part picker to each
 * code box and shows the window. Review, Report and Export each copy the fields as they stand into
 * criteria and pass them through StockFilter, so the same choices select the same parts in all
 * three. The window's result ends up in cl::ResponseCode.
 */
#include "purchasing/filtroinventariorefacciones.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/catalogues.h"
#include "purchasing/browseconsultainventariorefacciones.h"
#include "purchasing/reporteinvref.h"
#include "shell/filterwindow.h"

namespace purchasing {

namespace {

using dict::REF;

// The option that owns the spare parts' stock.
constexpr int kOption = 28;
// Matches the 16 characters of the three code fields and of their "@s16" pictures; change them
// together, or the quoted code no longer has the length of the one held.
constexpr int kCodeWidth = 16;

}  // namespace

// The braces pair the choice made with the word that stands for a single code here, the masculine
// "Específico".
std::string StockFilter(const FiltroInventarioCriteria& c) {
  return shell::codeCondition("ref:codigo", {c.codigos, shell::kEspecifico}, c.inicial, c.final_,
                              c.especifico, kCodeWidth);
}

namespace {

// CODIGOS has no room to spare: "Específico", the longest of the three choices, is ten characters
// long.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField CODIGOS{this, "CODIGOS", 10};
  rt::StringField CODIGO1{this, "CODIGO1", 16};
  rt::StringField CODIGO2{this, "CODIGO2", 16};
  rt::StringField CODIGOE{this, "CODIGOE", 16};
};

// The controls take the fields of LOC by reference, so LOC must exist before this call and outlast
// the window. Both code groups start hidden and share one place; the criterion added in Setup
// names them for the range and the single code.
rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroInventarioRefacciones";
  d.caption = "Consulta de inventario de refacciones";
  d.controls = {
      rt::sheet("?SHEET1"),
      rt::tab("?TAB1", "Filtro").in("?SHEET1"),
      rt::option("?MENUCODIGOS", "Códigs:", LOC.CODIGOS).in("?TAB1").transparent(),
      rt::radio("?MENUMEDIDAS:RADIO1", shell::kTodos).in("?MENUCODIGOS"),
      rt::radio("?MENUMEDIDAS:RADIO2", shell::kRango).in("?MENUCODIGOS").beside(),
      rt::radio("?MENUMEDIDAS:RADIO3", shell::kEspecifico).in("?MENUCODIGOS").beside(),
      rt::group("?RANGOCODIGOS", "Rango:").in("?TAB1").hidden(),
      rt::dropCombo("?CODIGO1", "&Inicial:", "@s16", LOC.CODIGO1)
          .in("?RANGOCODIGOS")
          .withTip("Código inicial")
          .withMsg("Código inicial"),
      rt::dropCombo("?CODIGO2", "&Final:", "@s16", LOC.CODIGO2)
          .in("?RANGOCODIGOS")
          .withTip("Código final"),
      rt::group("?CODIGOESPECIFICO", "Específico:").in("?TAB1").hidden().samePlace(),
      rt::dropCombo("?CODIGOE", "&Código:", "@s16", LOC.CODIGOE)
          .in("?CODIGOESPECIFICO")
          .withTip("Código específico"),
      rt::button("?VER", "R&evisar"),
      rt::button("?REPORTE", "&Reporte").beside(),
      rt::button("?EXCEL", "E&xcel").beside(),
      rt::button("?CANCEL", "&Volver").beside(),
  };
  return d;
}

// A code picker over the parts (or one of their aliases) by code.
void partCombo(cl::StripedDropCombo& combo, cl::WindowManager& w, const char* id, rt::Field& target,
               rt::TableDef& table, dict::RefaccionesRecord& r, int codeWidth) {
  // Only the code is written back to the target; the description is there to help the user
  // recognise the part.
  combo.Init(w, w.control(id), target, cl::access(table));
  combo.AddSortOrder(r.KeyCodigo);
  combo.AddField(r.CODIGO, "Código", "@s16", codeWidth);
  combo.AddField(r.DESCRIPCION, "Descripción", "@s40", 160);
  combo.AddUpdateField(r.CODIGO, target);
  w.AddItem(combo);
}

// A base class, not a member, because bases are built in order and before members: LOC must be
// complete when declaration(LOC) is evaluated for the FilterWindow constructor. Keep Locals first
// in the list of bases.
struct Locals {
  LocRecord LOC;
};

class Filtro : private Locals, public shell::FilterWindow {
 public:
  Filtro() : FilterWindow("filtroInventarioRefacciones", declaration(LOC), kOption) {}

 protected:
  // Opens the parts table and two aliases, one for each picker, so that each list reads through a
  // table and record of its own.
  void Setup() override {
    OpenTable(cl::relate(dict::refacciones), true);
    OpenTable(cl::relate(dict::ARefacciones), true);
    OpenTable(cl::relate(dict::A2Refacciones), true);
    // Starts with every part: until the user chooses otherwise, StockFilter returns an empty text.
    LOC.CODIGOS = shell::kTodos;
    AddCriterion("?MENUCODIGOS", LOC.CODIGOS, "?RANGOCODIGOS", "?CODIGOESPECIFICO");
    partCombo(inicial_, *this, "?CODIGO1", LOC.CODIGO1, dict::refacciones, REF, 69);
    partCombo(final_, *this, "?CODIGO2", LOC.CODIGO2, dict::ARefacciones, dict::ARE2, 68);
    partCombo(especifico_, *this, "?CODIGOE", LOC.CODIGOE, dict::A2Refacciones, dict::A2R, 69);
    rt::Window& w = window();
    // Controls are numbered from 1, so the loop includes the last number.
    for (int c = 1; c <= w.controlCount(); ++c) {
      if (w.kind(c) == rt::ControlKind::DropCombo)
        w.setProp(c, rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
      else if (w.kind(c) == rt::ControlKind::Prompt)
        w.setProp(c, rt::Prop::Trn, 1);
    }
    firstField = control("?MENUMEDIDAS:RADIO1");
    w.display();
  }

  void Review() override { ConsultaInvRef(StockFilter(criteria())); }
  void Report() override { reporteInvRef(StockFilter(criteria())); }
  void Export() override;

 private:
  // Filled by position: all four members are strings, so reordering the struct would swap codes
  // without a compile error.
  FiltroInventarioCriteria criteria() const {
    return {LOC.CODIGOS.get(), LOC.CODIGO1.get(), LOC.CODIGO2.get(), LOC.CODIGOE.get()};
  }

  cl::StripedDropCombo inicial_, final_, especifico_;
};

// The sheet: one row per part that passes the filter, by code (a blank
// code too), with its four stock figures.
void Filtro::Export() {
  cl::FileManager& ref = cl::access(dict::refacciones);
  if (ref.Open() != cl::LevelBenign) return;
  cl::ViewManager view(ref);
  view.AddSortOrder();
  view.AppendOrder("ref:codigo");
  view.SetPassReading(true);
  // The steps depend on each other and stop at the first failure: the filter is set before the
  // view opens, and the view is open before it goes to its start. Whatever the outcome, both Close
  // calls below are made.
  const bool ready = view.SetFilter(StockFilter(criteria())) == cl::LevelBenign &&
                     view.Open() == cl::LevelBenign && view.Restart() == cl::LevelBenign;
  if (ready) {
    using XW = shell::XlsWriter;
    using SC = shell::SheetCell;
    const XW::Align L = XW::AlignLeft, R = XW::AlignRight;
    shell::SheetLayout layout;
    layout.fileName = "inventarioRefacciones.xls";
    layout.title = "Inventario de refacciones";
    layout.headerRow = 4;
    layout.skipEmptyCells = true;
    layout.columns = {{"Código", L, L},    {"Descripción", L, L}, {"U.M.", L, L},
                      {"Inicial", R, R},   {"Entradas", R, R},    {"Salidas", R, R},
                      {"Existencia", R, R}};
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 15, 50); };
    // Each call reads one part into REF and fills seven cells in the order of layout.columns; a
    // heading added there needs its cell here. Returning false ends the rows, at the end of the
    // view or on a failed read.
    shell::ExportSheet(layout, [&view](std::vector<SC>& cells) {
      if (view.Next() != cl::LevelBenign) return false;
      auto number = [](const rt::DecimalField& f) { return SC::ofNumber(f.get().toDouble()); };
      cells = {SC::ofText(REF.CODIGO.get()),
               SC::ofText(REF.DESCRIPCION.get()),
               SC::ofText(REF.UNIDAD_DE_MEDIDA.get()),
               number(REF.INICIAL),
               number(REF.ENTRADAS),
               number(REF.SALIDAS),
               number(REF.EXISTENCIA)};
      return true;
    });
  }
  // Closed in the reverse order of opening, the view before the table it reads.
  view.Close();
  ref.Close();
}

}  // namespace

void filtroInventarioRefacciones() {
  Filtro w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
