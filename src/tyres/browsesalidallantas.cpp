/*
 * Lists the tyres that left the stock, in date order, with the name of the person who authorised
 * each exit. SalidasList gives the shared list window its declaration and settings, opens the
 * persons table in OpenTables and sets up join, order, locator and columns in SetupBrowse. The
 * edit buttons lead to UpdatesalLantas and print to reporteSalLlanta; the result of Run ends in
 * cl::ResponseCode.
 */
#include "tyres/browsesalidallantas.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "shell/listwindow.h"
#include "tyres/reportesalllanta.h"
#include "tyres/updatesallantas.h"

namespace tyres {

namespace {

using dict::PERS;
using dict::SLA;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "browseSalidaLlantas";
  d.id = "P26$QUICKWINDOW";
  d.caption = "Salidas de llantas del invntario";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Salida de llantas"),
      rt::button("?INSERT:3", "&Agregar").withTip("Agregar registro"),
      rt::staticText("?STRING1", "Control - F: Buscar").beside(),
      rt::button("?CHANGE:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?DELETE:3", "&Borrar").beside().withTip("Borrar registro"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por fecha").in("?CURRENTTAB"),
      rt::button("?PRINT", "&Imprimir")
          .withIcon("print.ico")
          .withTip("Imprime los datos de la salida"),
      rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

// The controls of this window are named in capitals, and the list, sheet and close button are
// named here besides the others. These strings must stay equal to those in declaration().
shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.deleteButton = "?DELETE:3";
  s.printButton = "?PRINT";
  s.closeButton = "?CLOSE";
  s.findDescriptor =
      "Fecha|@d6|sla:Fecha|Serie|@n_10|sla:Serie|Motivo|@s40|sla:Motivo|Autoriza|@s40|"
      "pers:Nombre|";
  s.noMatchIcon = rt::MessageIcon::Information;
  s.forceOpen = false;
  s.form = UpdatesalLantas;
  s.printout = reporteSalLlanta;
  return s;
}

class SalidasList : public shell::ListWindow {
 public:
  SalidasList()
      : ListWindow("browseSalidaLlantas", declaration(), cl::relate(dict::salLantas),
                   listSettings()) {}

 protected:
  int OpenTables() override { return UseTable(cl::access(dict::personas)); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // AUTORIZA is matched against the person's id key, so the exit stores a reference and not a
    // name; NOMBRE, shown under the heading Autoriza, comes from this join.
    b.AddJoin(cl::access(dict::personas), PERS.KeyId, SLA.AUTORIZA);
    step_.Init();
    b.AddSortOrder(&step_, &SLA.KeyFecha);
    locator_.Init(0, SLA.FECHA);
    b.AddLocator(&locator_);
    b.AddField(SLA.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(SLA.SERIE, {"Serie", 47, "@n_10", 'R', 2});
    b.AddField(SLA.MOTIVO, {"Motivo", 165, "@s40", 'L', 2});
    b.AddField(PERS.NOMBRE, {"Autoriza", 160, "@s40", 'L', 2});
    b.AddField(PERS.ID);
  }

 private:
  // The date is stepped through as a whole number; the picture @d6 only decides how it is
  // displayed.
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void browseSalidaLlantas() {
  SalidasList w;
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
