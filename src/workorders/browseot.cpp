/*
 * Shows the work orders in a browse window and turns the selected one into rows for the printout.
 * The window lists otparent rows joined to their vehicles, and its buttons lead to updateOT or to
 * printSelected. Printing works through the shared record buffers: the order's id and assignee
 * come from the otparent buffer, the order's child rows become datosot rows, and reporteFormaOT
 * runs last. The catalogue lookups open no table themselves, so the caller has to open the tables
 * they read first. The column builder is shared with the work-order queries.
 */
#include "workorders/browseot.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/text.h"
#include "shell/printout.h"
#include "workorders/reporteformaot.h"
#include "workorders/updateot.h"

namespace workorders {

using dict::COM;
using dict::DOT;
using dict::LLA;
using dict::OMO;
using dict::ORL;
using dict::ORS;
using dict::OTP;
using dict::OTR;
using dict::PERS;
using dict::PTS;
using dict::REF;
using dict::SEP;
using dict::UNI;
using dict::XPA1;

namespace {

// A catalogue record by its code; false (the buffer cleared) when gone.
bool lookUp(rt::TableDef& table, rt::Key& key) {
  // The key reads its value from the record buffer, so the caller sets the key field first. A
  // failed fetch leaves the record's fields empty, which is why callers test the result before
  // they use a description.
  return cl::access(table).FetchOrClear(key) == cl::LevelBenign;
}

}  // namespace

// Hands the shared filler the target fields, the order's id and five sources. A source names its
// child table and order key, an optional catalogue lookup and a function that writes the line; the
// lookup's result reaches that function as `found`.
void FillPrintLines(long id) {
  using shell::report::PrintLine;
  // The unit of measure prints its first 20 characters.
  auto unit = [](const std::string& um) { return rt::cutToChars(um, 20); };
  shell::report::FillPrintLines(
      {&dict::datosot, &DOT.OT, &DOT.CONCEPTO, &DOT.CANTIDAD, &DOT.UM, &DOT.PRECIO, &DOT.IMPORTE},
      rt::Value(static_cast<long long>(id)),
      {{&dict::otrefa, &OTR.KeyOrden,
        [] {
          // The code must be in the REF buffer before the lookup, because KeyCodigo searches by
          // it.
          REF.CODIGO = OTR.REFACCION.get();
          return lookUp(dict::refacciones, REF.KeyCodigo);
        },
        [&unit](PrintLine& l, bool found) {
          l = {found ? REF.DESCRIPCION.get() : OTR.REFACCION.get(), OTR.CANTIDAD,
               found ? unit(REF.UNIDAD_DE_MEDIDA.get()) : std::string(), OTR.PRECIO, OTR.IMPORTE};
        }},
       {&dict::otpartes, &XPA1.KeyOrden,
        [] {
          PTS.CODIGO = XPA1.CODIGO.get();
          return lookUp(dict::partes, PTS.KeyCodigo);
        },
        [&unit](PrintLine& l, bool found) {
          // The amount is worked out here from quantity and price, where the spare parts above
          // take a stored IMPORTE. For example, 1.25 at 10.25 gives 12.8125, which prints as
          // 12.81.
          l = {found ? PTS.DESCRIPCION.get() : std::to_string(XPA1.CODIGO.get()), XPA1.CANTIDAD,
               found ? unit(PTS.UM.get()) : std::string(), XPA1.PRECIO,
               (XPA1.CANTIDAD.get() * XPA1.PRECIO.get()).rounded(2)};
        }},
       {&dict::otservicios, &ORS.KeyOrden,
        [] {
          SEP.CODIGO = ORS.SERVICIO.get();
          return lookUp(dict::serviciosPreventivo, SEP.keyCodigo);
        },
        [](PrintLine& l, bool found) {
          // A service line sets just its description and amount, leaving quantity, unit and price
          // as they arrived.
          l.description = found ? SEP.DESCRIPCION.get() : ORS.SERVICIO.get();
          l.amount = ORS.IMPORTE;
        }},
       {&dict::otllantas,
        &ORL.KeyOrden,
        {},
        [](PrintLine& l, bool) {
          // Tyre and labour rows carry their own description, so their lookup is empty and the
          // flag is ignored.
          l.description = ORL.DESCRIPCION.get();
          l.amount = ORL.PRECIO;
        }},
       {&dict::ordenManoObra, &OMO.KeyOrden, {}, [](PrintLine& l, bool) {
          l.description = OMO.DESCRIPCION.get();
          l.amount = OMO.IMPORTE;
        }}});
}

// The order of the calls is the order of the columns. VehicleColumns::None matches neither branch,
// so the reading order goes straight from issue date to start date. A caller that shows a vehicle
// description must also join unidades, since UNI.DESCRIPCION comes from that table.
void AddOrderColumns(shell::ListBrowse& b, VehicleColumns vehicle, const char* codeHeading) {
  b.AddField(OTP.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
  b.AddField(OTP.EXPEDICION, {"Expedición", 48, "@d6", 'R', 2});
  if (vehicle == VehicleColumns::CodeAndDescription) {
    b.AddField(OTP.UNIDAD, {codeHeading, 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 164, "@s40", 'L', 2, true, "Unidad"});
  } else if (vehicle == VehicleColumns::Description) {
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2});
  }
  b.AddField(OTP.INICIO, {"Inicio", 47, "@d6", 'R', 2});
  b.AddField(OTP.KILOMETRAJE, {"Recorrido", 48, "@n11", 'R', 2});
  b.AddField(OTP.ESTATUS, {"Estatus", 44, "@s10", 'L', 2});
  b.AddField(OTP.TERMINO, {"Término", 51, "@d6", 'R', 2});
  b.AddField(OTP.TOTAL, {"Total", 48, "@n14.2", 'R', 2});
  // Carried without a heading because printing needs the id of the selected order.
  b.AddField(OTP.ID);
}

// The assigned person is tested first and that branch always returns. With ASIGNADO 7 and a
// workshop also filled in, the result is the name of person 7, or blank if that record is gone;
// the workshop is not tried. Overwrites the personas or companias buffer, and needs those tables
// open.
std::string DoneBy() {
  if (OTP.ASIGNADO.get() != 0) {
    PERS.ID = OTP.ASIGNADO.get();
    return lookUp(dict::personas, PERS.KeyId) ? PERS.NOMBRE.get() : std::string();
  }
  if (!OTP.EMPRESA.isBlank()) {
    COM.CODIGO = OTP.EMPRESA.get();
    return lookUp(dict::companias, COM.KeyCodigo) ? COM.NOMBRE.get() : std::string();
  }
  return {};
}

namespace {

// The control names are the link to listSettings, which finds the buttons by the same strings;
// rename one in both places.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "browseOT";
  d.caption = "Ordenes de trabajo";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Ordenes de trabajo"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por folio").in("?CurrentTab"),
      rt::button("?View:2", "&Ver").withTip("Consultar registro"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Eliminar").beside().withTip("Borrar registro"),
      rt::button("?Print", "&Imprimir")
          .beside()
          .withIcon("print.ico")
          .withTip("Imprime la orden de trabajo"),
      rt::staticText("?String1", "Control F: Buscar"),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

// The print button: the order's lines into datosot, then the printout with
// who does the work.
void printSelected() {
  // Relies on personas and companias, which the window opened in OpenTables. The tables in the
  // list below serve the print lines and are opened just around the fill.
  const std::string realiza = DoneBy();
  const std::initializer_list<rt::TableDef*> tables = {
      &dict::otservicios,   &dict::serviciosPreventivo,
      &dict::ordenManoObra, &dict::otllantas,
      &dict::llantas,       &dict::otrefa,
      &dict::refacciones,   &dict::otpartes,
      &dict::partes,        &dict::datosot};
  for (rt::TableDef* t : tables) cl::access(*t).Open();
  FillPrintLines(OTP.ID.get());
  // Closed before the printout starts, so reporteFormaOT cannot count on these opens, not even for
  // datosot.
  for (rt::TableDef* t : tables) cl::access(*t).Close();
  reporteFormaOT(realiza);
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.printButton = "?Print";
  s.sortHeader = false;
  // Triples of heading, picture and field name separated by bars, in the same order as the visible
  // columns from AddOrderColumns.
  s.findDescriptor =
      "Folio|@n_10|otp:Folio|Expedición|@d6|otp:Expedicion|Código|@s10|otp:Unidad|Descripción|"
      "@s40|UNI:Descripcion|Inicio|@d6|otp:Inicio|Recorrido|@n11|otp:Kilometraje|Estatus|@s10|"
      "otp:Estatus|Término|@d6|otp:Termino|Total|@n14.2|otp:Total|";
  s.form = updateOT;
  s.printout = printSelected;
  return s;
}

// Supplies the window with its tables, columns and sort order; the buttons' behaviour comes from
// listSettings.
class OrdenesList : public shell::ListWindow {
 public:
  OrdenesList()
      : ListWindow("browseOT", declaration(), cl::relate(dict::otparent), listSettings()) {}

 protected:
  // Stops at the first table that fails to open and reports a fatal level. The join needs
  // unidades; DoneBy needs the other two when an order is printed.
  int OpenTables() override {
    for (rt::TableDef* t : {&dict::unidades, &dict::personas, &dict::companias})
      if (UseTable(cl::access(*t)) != cl::LevelBenign) return cl::LevelFatal;
    return cl::LevelBenign;
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Finds the vehicle whose code equals the order's UNIDAD, which fills the description column.
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, OTP.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &OTP.KeyFolio);
    // The locator searches on FOLIO, the field the sort order above runs by; a change of key needs
    // a matching change here.
    locator_.Init(0, OTP.FOLIO);
    b.AddLocator(&locator_);
    AddOrderColumns(b, VehicleColumns::CodeAndDescription);
    // Hidden like the id: DoneBy reads both fields for the selected order.
    b.AddField(OTP.ASIGNADO);
    b.AddField(OTP.EMPRESA);
    b.AddField(UNI.CODIGO);
  }

 private:
  // The browse receives the addresses of these two, so they are members and last as long as the
  // window object.
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void browseOT() {
  OrdenesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace workorders
