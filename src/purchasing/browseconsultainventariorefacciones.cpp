/*
 * Shows the spare parts with their stock valued at cost, and the total of those values under the
 * list. One class serves two windows, and a Member constant decides how they differ. For each row
 * computeRow puts the value into LOC.COSTOTOTAL, and the sums setting adds that field up in
 * LOC.SUMACOSTO, which the read-only entry displays. The window, the settings and the columns all
 * refer to the same LOC record, so it has to exist before the FlatQuery base is built.
 */
#include "purchasing/browseconsultainventariorefacciones.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "shell/flatquery.h"
#include "shell/listwindow.h"

namespace purchasing {

using dict::REF;

// The product is rounded per part, not at the end: 1.25 in stock at 3.33 is 4.1625 and counts as
// 4.16. The total therefore equals the sum of the values on screen.
rt::Decimal StockValue(const rt::Decimal& stock, const rt::Decimal& cost) {
  return (stock * cost).rounded(2);
}

namespace {

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  // Wide enough for any stock times any cost, so that no value is lost.
  rt::DecimalField COSTOTOTAL{this, "COSTOTOTAL", 19, 2};
  rt::DecimalField SUMACOSTO{this, "SUMACOSTO", 19, 2};
};

// Held in a base class of its own so that Existencias can construct it ahead of FlatQuery, whose
// arguments already use LOC.
struct Locals {
  LocRecord LOC;
};

// The two windows differ in the name, the "Id" column and the stripes.
struct Member {
  const char* name;
  // Besides the column, this switches the row stripes, the sorting by header and the find list.
  bool idColumn;
};

const Member kList{"BrowseConsultaInventarioRefacciones", true};
const Member kQuery{"ConsultaInvRef", false};

rt::WindowDecl declaration(const Member& m, LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = m.name;
  d.caption = "Inventario de refacciones";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1")
          .immediate()
          .withTip("Refacciones registradas")
          .withMsg("Refacciones registradas"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por código").in("?CURRENTTAB"),
      rt::entry("?REF:CODIGO", "&Localizar:", "@s16", REF.CODIGO)
          .in("?TAB:2")
          .withTip("Código a localizar")
          .withMsg("Código a localizar"),
      rt::entry("?LOC:SUMACOSTO", "Suma costo:", "@n-26.2", LOC.SUMACOSTO)
          .readOnly()
          .skip()
          .withTip("Suma del costo")
          .withMsg("Suma del costo"),
      rt::button("?CLOSE", "Volver").withIcon("volver.ico").withTip("Volver").withMsg("Volver"),
  };
  return d;
}

// The Id triple goes in front only when the window has that column, so the find list matches
// setupColumns.
std::string findDescriptor(const Member& m) {
  std::string d = m.idColumn ? "Id|@n_10|ref:Id|" : "";
  return d +
         "Código|@s16|ref:Codigo|Descripción|@s40|ref:Descripcion|UM|@s40|ref:Unidad_de_medida|"
         "Costo|@n14.2|ref:Costo|Inicial|@n-13.2|ref:Inicial|Entradas|@n12.2|ref:Entradas|"
         "Salidas|@n12.2|ref:Salidas|Existencia|@n-13.2|ref:Existencia|Costo total|@n-13.2|"
         "loc:CostoTotal|";
}

shell::FlatQuerySettings stockSettings(const Member& m, LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.closeButton = "?CLOSE";
  s.findDescriptor = findDescriptor(m);
  s.forceOpen = false;
  // Each part's value, rounded, is what the sum adds up.
  s.computeRow = [&LOC] { LOC.COSTOTOTAL = StockValue(REF.EXISTENCIA, REF.COSTO); };
  // Names the field to add up and the field that receives the total. The source is the computed
  // field, so computeRow has to fill it for each row.
  s.sums = {{&LOC.COSTOTOTAL, &LOC.SUMACOSTO, true}};
  if (m.idColumn) {
    // The whole list in plain rows, sorted only by its tab.
    s.oddBackground = -1;
    s.sortHeader = false;
  }
  return s;
}

void setupColumns(const Member& m, shell::ListBrowse& b, cl::ScrollStep& step,
                  cl::EntryLocator& locator, int entry, LocRecord& LOC) {
  // COSTOTOTAL belongs to no table, yet the find descriptor names it as loc:CostoTotal, so the
  // record is bound to the view.
  b.view().bindings().bindRecord(LOC);
  b.AddSortOrder(&step, &REF.KeyCodigo);
  locator.Init(entry, REF.CODIGO);
  b.AddLocator(&locator);
  if (m.idColumn) b.AddField(REF.ID, {"Id", 45, "@n_10", 'R', 2});
  b.AddField(REF.CODIGO, {"Código", m.idColumn ? 69 : 67, "@s16", 'L', 2});
  // With the Id column present the description gets a width of 80 and not 165.
  b.AddField(REF.DESCRIPCION, {"Descripción", m.idColumn ? 80 : 165, "@s40", 'L', 2});
  b.AddField(REF.UNIDAD_DE_MEDIDA, {"UM", 80, "@s40", 'L', 2});
  b.AddField(REF.COSTO, {"Costo", 52, "@n14.2", 'R', 2});
  b.AddField(REF.INICIAL, {"Inicial", 44, "@n-13.2", 'R', 2});
  b.AddField(REF.ENTRADAS, {"Entradas", 44, "@n12.2", 'R', 2});
  b.AddField(REF.SALIDAS, {"Salidas", 44, "@n12.2", 'R', 2});
  b.AddField(REF.EXISTENCIA, {"Existencia", 44, "@n-13.2", 'R', 2});
  b.AddField(LOC.COSTOTOTAL, {"Costo total", 52, "@n-26.2", 'R', 2});
}

// The order of the bases matters: Locals comes first, so LOC is built before declaration() and
// stockSettings() take references to it, and is destroyed after FlatQuery.
class Existencias : private Locals, public shell::FlatQuery {
 public:
  Existencias(const Member& m, std::string filter)
      : FlatQuery(m.name, declaration(m, LOC), cl::relate(dict::refacciones), stockSettings(m, LOC),
                  std::move(filter)),
        m_(m) {}

 protected:
  void SetupBrowse() override {
    step_.Init();
    setupColumns(m_, browse(), step_, locator_, control("?REF:CODIGO"), LOC);
  }

 private:
  // Only a reference, so the Member must outlive the window; kList and kQuery do, being constants
  // of the file. It is set after the FlatQuery base, which is why the constructor passes m and not
  // m_ to it.
  const Member& m_;
  cl::StringScrollStep step_;
  cl::EntryLocator locator_;
};

}  // namespace

void BrowseConsultaInventarioRefacciones() {
  Existencias w(kList, {});
  cl::ResponseCode = w.Run();
}

void ConsultaInvRef(std::string filter) {
  // The trace comes before the next line moves the filter away.
  cl::TraceCall("ConsultaInvRef", filter);
  Existencias w(kQuery, std::move(filter));
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
