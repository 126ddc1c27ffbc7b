/*
 * Lists the recorded repairs by folio and prints the selected one. The list works on the REP
 * buffer: view, add, change and delete go to UpdateReparaciones, while printing runs
 * printSelected. That first has LlenaDatosRp turn the repair's five kinds of line into uniform
 * rows in datosrp, then passes the name from NombreRealiza to reporteFormaRp. NombreRealiza takes
 * no argument and relies on the repair being in the REP buffer.
 */
#include "repairs/browsereparaciones.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "repairs/reporteformarp.h"
#include "repairs/updatereparaciones.h"
#include "runtime/text.h"
#include "shell/listwindow.h"
#include "shell/printout.h"

namespace repairs {

namespace {

using dict::ASI;
using dict::COM;
using dict::DRP;
using dict::LLR;
using dict::MOR;
using dict::PARE;
using dict::PERS;
using dict::PTS;
using dict::REF;
using dict::REP;
using dict::RERE;
using dict::SEP;
using dict::SPR;
using dict::UNI;

}  // namespace

void LlenaDatosRp(std::int32_t folio) {
  // Just the three catalogues that describe lines are opened here; tyres and labour carry their
  // own text. The same array closes them at the end, so a catalogue added to it is closed too.
  rt::TableDef* read[] = {&dict::refacciones, &dict::partes, &dict::serviciosPreventivo};
  for (rt::TableDef* t : read) cl::access(*t).Open();
  using shell::report::PrintLine;
  // A catalogue row, found by the code the line holds; cleared when gone.
  auto found = [](rt::TableDef& table, rt::Key& key) {
    return cl::access(table).FetchOrClear(key) == cl::LevelBenign;
  };
  // Each source gives its table, the key that finds the repair's lines, a lookup that loads the
  // catalogue row (empty where there is none), and a function that fills the print line. The
  // sources are listed in printing order, and the lookup's result reaches the filler as ok.
  shell::report::FillPrintLines(
      {&dict::datosrp, &DRP.FP, &DRP.CONCEPTO, &DRP.CANTIDAD, &DRP.UM, &DRP.PRECIO, &DRP.IMPORTE},
      rt::Value(static_cast<long long>(folio)),
      {{&dict::refRepara, &RERE.KeyReparacion,
        [&] {
          REF.CODIGO = RERE.CODIGO.get();
          return found(dict::refacciones, REF.KeyCodigo);
        },
        [](PrintLine& l, bool ok) {
          l.description = ok ? REF.DESCRIPCION.get() : RERE.CODIGO.get();
          l.quantity = RERE.CANTIDAD;
          // When the part is gone, REF has been cleared, so the unit prints blank while the code
          // stands in for the description. Longer units are cut to 20 characters.
          l.unit = rt::cutToChars(REF.UNIDAD_DE_MEDIDA.get(), 20);
          l.price = RERE.PRECIO;
          // The amount is worked out from the line's quantity and price: 0.75 at 33.35 is 25.0125
          // and prints as 25.01.
          l.amount = (RERE.CANTIDAD.get() * RERE.PRECIO.get()).rounded(2);
        }},
       {&dict::parRepara, &PARE.KeyReparacion,
        [&] {
          PTS.CODIGO = PARE.CODIGO.get();
          return found(dict::partes, PTS.KeyCodigo);
        },
        [](PrintLine& l, bool ok) {
          l.description = ok ? PTS.DESCRIPCION.get() : std::to_string(PARE.CODIGO.get());
          l.quantity = PARE.CANTIDAD;
          l.unit = rt::cutToChars(PTS.UM.get(), 20);
          l.price = PARE.PRECIO;
          l.amount = (PARE.CANTIDAD.get() * PARE.PRECIO.get()).rounded(2);
        }},
       {&dict::spRepara, &SPR.KeyReparacion,
        [&] {
          SEP.CODIGO = SPR.SERVICIO.get();
          return found(dict::serviciosPreventivo, SEP.keyCodigo);
        },
        [](PrintLine& l, bool ok) {
          // A service line fills in the description and the amount alone; quantity, unit and price
          // are left untouched.
          l.description = ok ? SEP.DESCRIPCION.get() : SPR.SERVICIO.get();
          l.amount = SPR.IMPORTE;
        }},
       {&dict::llantasRepara,
        &LLR.KeyReparacion,
        {},
        [](PrintLine& l, bool) {
          l.description = LLR.DESCRIPCION.get();
          l.amount = LLR.PRECIO;
        }},
       {&dict::moRepara, &MOR.KeyReparacion, {}, [](PrintLine& l, bool) {
          l.description = MOR.DESCRIPCION.get();
          l.amount = MOR.IMPORTE;
        }}});
  for (rt::TableDef* t : read) cl::access(*t).Close();
}

std::string NombreRealiza() {
  // An assigned person takes precedence. If that id is set but its row is gone, the result is
  // blank; the workshop is not tried in its place.
  if (REP.ASIGNADO.get() != 0) {
    cl::FileManager& pers = cl::access(dict::personas);
    pers.Open();
    PERS.ID = REP.ASIGNADO.get();
    const bool found = pers.FetchOrClear(PERS.KeyId) == cl::LevelBenign;
    pers.Close();
    return found ? PERS.NOMBRE.get() : std::string();
  }
  if (!REP.EMPRESA.isBlank()) {
    cl::FileManager& com = cl::access(dict::companias);
    com.Open();
    COM.CODIGO = REP.EMPRESA.get();
    const bool found = com.FetchOrClear(COM.KeyCodigo) == cl::LevelBenign;
    com.Close();
    return found ? COM.NOMBRE.get() : std::string();
  }
  return {};
}

namespace {

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseReparaciones";
  d.caption = "Reparaciones";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Reparaciones registradas"),
      rt::button("?View:2", "&Ver").withTip("Consultar registro"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Eliminar").beside().withTip("Borrar registro"),
      rt::staticText("?String1", "Control - F: Bucar"),
      rt::button("?Print", "&Imprimir")
          .beside()
          .withIcon("printer.ico")
          .withTip("Imprime la reparación"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por folio").in("?CurrentTab"),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

// The printout of the selected repair, from the lines written for it.
void printSelected() {
  // The order matters: reporteFormaRp is given only the name, so the lines must be in datosrp
  // before it runs.
  LlenaDatosRp(REP.FOLIO.get());
  reporteFormaRp(NombreRealiza());
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.printButton = "?Print";
  // Groups of three parts: a heading, a display picture and a field, as in Folio, @n_10,
  // rep:Folio. They follow the order of the columns in SetupBrowse, so a new column belongs in
  // both places.
  s.findDescriptor =
      "Folio|@n_10|rep:Folio|No. orden|@n_10|rep:Orden|Fecha|@d6|rep:Fecha|Código|@s10|"
      "rep:Unidad|Descripción|@s30|UNI:Descripcion|Refacciones|@n14.2|rep:TotalRefacciones|"
      "Mano de obra|@n14.2|rep:TotalManoObra|Servicios|@n14.2|rep:TotalServicios|Llantas|"
      "@n14.2|rep:TotalLlantas|Cargo extra|@n14.2|rep:ImporteCargoExtra|Impuestos|@n14.2|"
      "rep:Impuestos|Total|@n14.2|rep:Total|Estatus|@s40|rep:Estatus|";
  s.forceOpen = false;
  s.form = UpdateReparaciones;
  s.printout = printSelected;
  return s;
}

class ReparacionesList : public shell::ListWindow {
 public:
  ReparacionesList()
      : ListWindow("BrowseReparaciones", declaration(), cl::relate(dict::reparaciones),
                   listSettings()) {}

 protected:
  int OpenTables() override {
    if (OpenTable(cl::relate(dict::datosrp), false) != cl::LevelBenign) return cl::LevelFatal;
    if (OpenTable(cl::relate(dict::llantasRepara), true) != cl::LevelBenign) return cl::LevelFatal;
    for (rt::TableDef* t : {&dict::moRepara, &dict::refRepara, &dict::parRepara, &dict::spRepara,
                            &dict::AsignaReparacion, &dict::companias, &dict::unidades})
      if (UseTable(cl::access(*t)) != cl::LevelBenign) return cl::LevelFatal;
    return cl::LevelBenign;
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Each join uses a field of the repair as the key into another table. Of the three joined
    // tables only the vehicles have a visible column, the description.
    b.AddJoin(cl::access(dict::AsignaReparacion), ASI.KeyId, REP.ASIGNADO);
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, REP.EMPRESA);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, REP.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &REP.KeyFolio);
    // The locator searches the folio, the field the list is sorted by; a different sort order
    // would need a locator on its own field.
    locator_.Init(0, REP.FOLIO);
    b.AddLocator(&locator_);
    b.AddField(REP.FOLIO, {"Folio", 46, "@n_10", 'R', 2});
    b.AddField(REP.ORDEN, {"No. orden", 45, "@n_10", 'R', 2});
    b.AddField(REP.FECHA, {"Fecha", 48, "@d6", 'R', 2});
    b.AddField(REP.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(REP.TOTALREFACCIONES, {"Refacciones", 56, "@n14.2", 'R', 2});
    b.AddField(REP.TOTALMANOOBRA, {"Mano de obra", 56, "@n14.2", 'R', 2});
    b.AddField(REP.TOTALSERVICIOS, {"Servicios", 56, "@n14.2", 'R', 2});
    b.AddField(REP.TOTALLLANTAS, {"Llantas", 58, "@n14.2", 'R', 2});
    b.AddField(REP.IMPORTECARGOEXTRA, {"Cargo extra", 56, "@n14.2", 'R', 2});
    b.AddField(REP.IMPUESTOS, {"Impuestos", 56, "@n14.2", 'R', 2});
    b.AddField(REP.TOTAL, {"Total", 56, "@n14.2", 'R', 2});
    b.AddField(REP.ESTATUS, {"Estatus", 160, "@s40", 'L', 2});
    // From here on the fields have no column: they keep the link values and the keys of the joined
    // rows with each list row.
    b.AddField(REP.ASIGNADO);
    b.AddField(REP.EMPRESA);
    b.AddField(ASI.ID);
    b.AddField(COM.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  // The browse is given the addresses of both, so they are members and last as long as the window.
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowseReparaciones() {
  ReparacionesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace repairs
