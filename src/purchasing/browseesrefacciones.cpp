/*
 * Lists the stock movements of spare parts by date, opens the movement form to view or add one,
 * and prints a single movement. The list joins each movement to its part for the description. The
 * print button leads to reporteEnSal, which takes the ID from the ENS buffer, fetches that
 * movement and its part again by key, and lays them out with structure(). List and report
 * therefore share the ENS and REF buffers, and the right movement must be in ENS when printing
 * starts.
 */
#include "purchasing/browseesrefacciones.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/purchasing.h"
#include "purchasing/updateensarefa.h"
#include "shell/globals.h"
#include "shell/listwindow.h"
#include "shell/printout.h"

namespace purchasing {

namespace {

using dict::ENS;
using dict::REF;

// One text for the window's caption, the list's tip and the heading of the printout.
constexpr const char* kTitle = "Otras entradas y salidas de refacciones";

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "browseESrefacciones";
  d.caption = kTitle;
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip(kTitle),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View:2", "&Ver").withTip("Consultar registro"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().hidden(),
      rt::button("?Delete:3", "&Borrar").beside().hidden(),
      rt::button("?Print", "&Imprimir")
          .beside()
          .withIcon("print.ico")
          .withTip("Imprime el movimiento"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por fecha").in("?CurrentTab"),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

// Only the view, insert and print buttons are named here; the change and delete buttons are
// declared hidden, so the window offers no editing of a stored movement.
shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.printButton = "?Print";
  // Triples of heading, picture and field name, in the order of the columns in SetupBrowse. The
  // description has the ref: prefix because it comes from the joined part.
  s.findDescriptor =
      "Fecha|@d6|ens:Fecha|Código|@s16|ens:Refaccion|Descripción|@s40|ref:Descripcion|"
      "Concepto|@s41|ens:Concepto|Tipo|@s8|ens:Tipo|Cantidad|@n-14.2|ens:Cantidad|Costo|"
      "@n-14.2|ens:Costo|Importe|@n-14.2|ens:Importe|";
  // No keys and no popup entries for the form: only its buttons.
  s.actionKeys = false;
  s.editViaPopup = false;
  s.sortHeader = false;
  s.forceOpen = false;
  s.form = Updateensarefa;
  s.printout = reporteEnSal;
  return s;
}

class MovimientosList : public shell::ListWindow {
 public:
  MovimientosList()
      : ListWindow("browseESrefacciones", declaration(), cl::relate(dict::ensarefa),
                   listSettings()) {}

 protected:
  // The movements' own table is handed to the ListWindow constructor; this adds the parts' table,
  // which the join reads.
  int OpenTables() override { return UseTable(cl::access(dict::refacciones)); }

  // A movement of a part no longer in the catalogue shows without its
  // description.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::refacciones), REF.KeyCodigo, ENS.REFACCION);
    // The step is initialised before the sort order takes its address. The locator then works on
    // the date, the field this list is ordered by.
    step_.Init();
    b.AddSortOrder(&step_, &ENS.KeyFecha);
    locator_.Init(0, ENS.FECHA);
    b.AddLocator(&locator_);
    b.AddField(ENS.FECHA, {"Fecha", 48, "@d6", 'R', 2});
    b.AddField(ENS.REFACCION, {"Código", 67, "@s16", 'L', 2, true, "Refacción"});
    b.AddField(REF.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2, true, "Refacción"});
    b.AddField(ENS.CONCEPTO, {"Concepto", 164, "@s41", 'L', 2});
    b.AddField(ENS.TIPO, {"Tipo", 42, "@s8", 'L', 2});
    b.AddField(ENS.CANTIDAD, {"Cantidad", 56, "@n-14.2", 'R', 2});
    b.AddField(ENS.COSTO, {"Costo", 56, "@n-14.2", 'R', 2});
    b.AddField(ENS.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
    // No column, but the row's ID has to be loaded, as reporteEnSal picks the movement by it.
    b.AddField(ENS.ID);
    b.AddField(REF.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// Builds the layout of the printout: a page header with the company and the title, and one detail
// band with a labelled line for each field of the movement.
cl::ReportStructure structure() {
  using shell::report::labelAt;
  using shell::report::valueAt;
  cl::ReportStructure s;
  s.jobName = "ensarefa Report";
  s.title = kTitle;
  s.area = {250, 1000, 8000, 9750};
  // The header starts at 250 and is 750 high, so it ends at 1000, where the area for the details
  // begins.
  cl::ReportBand header{"?Header", 250, 250, 8000, 750, {}};
  header.controls = {
      valueAt(1917, 104, "@s60", shell::GLO.EMPRESA).width(4167).centred().bold(),
      labelAt(2990, 281, kTitle).bold(),
  };
  s.pageHeader = header;

  cl::ReportBand detail{"?Detail", 0, 0, 8000, 1750, {}};
  // A row of the table below: the label, its height in the band, and the field with the picture
  // that formats it. A new field needs only a new row, as long as its y stays within the band's
  // height of 1750.
  struct Line {
    const char* label;
    int y;
    rt::Field* field;
    const char* picture;
  };
  const Line lines[] = {
      {"Código:", 63, &ENS.REFACCION, "@s16"},      {"Fecha:", 250, &ENS.FECHA, "@d6"},
      {"Concepto:", 427, &ENS.CONCEPTO, "@s41"},    {"Tipo:", 604, &ENS.TIPO, "@s8"},
      {"Cantidad:", 792, &ENS.CANTIDAD, "@n-14.2"}, {"Costo:", 969, &ENS.COSTO, "@n-14.2"},
      {"Importe:", 1146, &ENS.IMPORTE, "@n-14.2"}};
  // Label and value share the same y, with labels at x 125 and values at x 719. "Fecha:" for
  // instance stands at (125, 250) and its date at (719, 250).
  for (const Line& l : lines) {
    detail.controls.push_back(labelAt(125, l.y, l.label));
    detail.controls.push_back(valueAt(719, l.y, l.picture, *l.field));
  }
  // The description stands on the line of the part's code, y 63, to the right of it. It is the one
  // value taken from REF, so it relies on the lookup in reporteEnSal.
  detail.controls.push_back(valueAt(1823, 63, "@s40", REF.DESCRIPCION).width(3229));
  s.details = {detail};
  return s;
}

}  // namespace

void browseESrefacciones() {
  MovimientosList w;
  cl::ResponseCode = w.Run();
}

// The ID is copied into a value before RunPrintout is entered, so the movement asked for stays the
// same even when the ENS buffer is refilled during the run. The part is looked up by the code
// stored in the movement.
void reporteEnSal() {
  shell::report::RunPrintout({"reporteEnSal",
                              &dict::ensarefa,
                              &ENS.KeyId,
                              rt::Value(static_cast<long long>(ENS.ID.get())),
                              &ENS.ID,
                              {{&dict::refacciones, &REF.KeyCodigo, &ENS.REFACCION}},
                              {},
                              "MarvestaQuendralix",
                              {},
                              "reporteEnSal"},
                             structure());
}

}  // namespace purchasing
