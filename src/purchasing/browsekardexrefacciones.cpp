/*
 * Shows the spare parts in an upper list and the stock ledger of the selected part in a lower one,
 * with the totals of entries and exits. The two lists are tied by the part's code: the upper link
 * REF.CODIGO selects the rows of the lower key KAR.KeyRefaccion. Both totals live in a LOC record
 * that the window's entries and the sums setting share, so the record is built before the window.
 * The print button runs a separate report and then refreshes the lists.
 */
#include "purchasing/browsekardexrefacciones.h"

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/purchasing.h"
#include "purchasing/reportekardex.h"
#include "shell/twolevelquery.h"

namespace purchasing {

namespace {

using dict::KAR;
using dict::REF;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField SUMAE{this, "SUMAE", 15, 2};
  rt::DecimalField SUMAS{this, "SUMAS", 15, 2};
};

// A separate base so that LOC exists when the TwoLevelQuery constructor is given its arguments.
struct Locals {
  LocRecord LOC;
};

// Takes LOC by reference because the two total entries display its fields directly.
rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "browseKardexRefacciones";
  d.caption = "Kardex de refacciones";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:1", "Por refacción").in("?CURRENTTAB"),
      rt::list("?BROWSE:1")
          .in("?TAB:1")
          .immediate()
          .withTip("Catálogo de refacciones")
          .withMsg("Catálogo de refacciones"),
      rt::list("?BROWSE:2")
          .in("?TAB:1")
          .immediate()
          .withTip("Kardex de refacciones")
          .withMsg("Kardex de refacciones"),
      rt::entry("?LOC:SUMAE", "Sumas:", "@n-17.2", LOC.SUMAE)
          .in("?TAB:1")
          .readOnly()
          .skip()
          .withTip("Suma de entradas"),
      rt::entry("?LOC:SUMAS", "", "@n-17.2", LOC.SUMAS)
          .in("?TAB:1")
          .beside()
          .readOnly()
          .skip()
          .withTip("Suma de salidas"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::button("?PRINT", "&Imprimir")
          .withIcon("print.ico")
          .withTip("Impresión del kardex de refacciones")
          .withMsg("Impresión del kardex de refacciones"),
      rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::TwoLevelSettings kardexSettings(LocRecord& LOC) {
  shell::TwoLevelSettings s;
  s.upperList = "?BROWSE:1";
  s.lowerList = "?BROWSE:2";
  s.closeButton = "?CLOSE";
  s.upperTable = &dict::refacciones;
  s.upperKey = &REF.KeyCodigo;
  // The value of this field in the selected part picks the ledger rows, so it has to hold the same
  // code as KAR.REFACCION.
  s.upperLink = &REF.CODIGO;
  s.upperFind = "Código|@s16|ref:Codigo|Descripción|@s40|ref:Descripcion|";
  s.lowerTable = &dict::kardex;
  s.lowerKey = &KAR.KeyRefaccion;
  s.lowerFind =
      "Fecha|@d6|KAR:Fecha|Concepto|@s40|KAR:Concepto|Entrada|@n-14.2|KAR:Entrada|Salida|@n-14.2|"
      "KAR:Salida|Costo unit.|@n14.2|KAR:Costo|Importe|@n-14.2|KAR:Importe|Existencia|@n-14.2|"
      "KAR:Existencia|";
  // Each pair adds a ledger column into a total: entries of 10 and 5 with an exit of 3 show 15 and
  // 3. The two are not netted; the balance has its own column, KAR.EXISTENCIA.
  s.sums = {{&KAR.ENTRADA, &LOC.SUMAE}, {&KAR.SALIDA, &LOC.SUMAS}};
  return s;
}

// Locals must stay the first base: bases are built in this order, and the second one already
// receives references to LOC.
class Kardex : private Locals, public shell::TwoLevelQuery {
 public:
  Kardex()
      : TwoLevelQuery("browseKardexRefacciones", declaration(LOC), kardexSettings(LOC), {}, {}) {}

  // The print button prints every part's kardex, then the window shows
  // its rows again.
  int TakeAccepted() override {
    // Everything but the print button goes to the base class, which keeps the normal handling of
    // the window.
    if (field() != control("?PRINT")) return TwoLevelQuery::TakeAccepted();
    // Update runs before the report and Reset only once it has returned, so the lists are rebuilt
    // after the printing and not during it.
    Update();
    reporteKardex();
    Reset(true);
    return cl::LevelBenign;
  }

 protected:
  void SetupUpper(shell::ListBrowse& b) override {
    b.AddField(REF.CODIGO, {"Código", 69, "@s16", 'L', 2});
    b.AddField(REF.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    b.AddField(REF.ID);
  }

  // The part's rows by date, oldest first.
  void SetupLower(shell::ListBrowse& b) override {
    // Adds the date to the order that lowerKey gives. Rows of the same date are not put in any
    // further order here.
    b.view().AppendOrder("KAR:FECHA");
    b.AddField(KAR.FECHA, {"Fecha", 48, "@d6", 'R', 2});
    b.AddField(KAR.CONCEPTO, {"Concepto", 160, "@s40", 'L', 2});
    b.AddField(KAR.ENTRADA, {"Entrada", 56, "@n-14.2", 'R', 2});
    b.AddField(KAR.SALIDA, {"Salida", 56, "@n-14.2", 'R', 2});
    b.AddField(KAR.COSTO, {"Costo unit.", 44, "@n14.2", 'R', 2});
    b.AddField(KAR.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
    b.AddField(KAR.EXISTENCIA, {"Existencia", 56, "@n-14.2", 'R', 2});
    // The ID and the part's code are loaded with the row without a column of their own; the code
    // is the field that ties the row to the upper list.
    b.AddField(KAR.ID);
    b.AddField(KAR.REFACCION);
  }
};

}  // namespace

void browseKardexRefacciones() {
  Kardex w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
