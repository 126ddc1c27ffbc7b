#include "workorders/browseot.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/text.h"
#include "shell/listwindow.h"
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

// The lines of one order in a line table: read by its order key from the
// order's id to the first line of another order.
template <class Add>
void eachLine(rt::TableDef& table, rt::Key& key, rt::LongField& orden, long id, Add add) {
  cl::FileManager& fm = cl::access(table);
  table.record->clear();
  orden = id;
  fm.SetOrderFrom(key);
  while (fm.Next() == cl::LevelBenign && orden.get() == id) add();
}

// A catalogue record by its code; false (the buffer cleared) when gone.
bool lookUp(rt::TableDef& table, rt::Key& key) {
  return cl::access(table).FetchOrClear(key) == cl::LevelBenign;
}

}  // namespace

void FillPrintLines(long id) {
  cl::FileManager& dot = cl::access(dict::datosot);
  cl::Transaction batch({&dot});
  dot.SetRecordOrder();
  while (dot.Next() == cl::LevelBenign) dot.Delete();

  auto addLine = [&](std::string_view concepto, const rt::Decimal& cantidad, std::string_view um,
                     const rt::Decimal& precio, const rt::Decimal& importe) {
    if (dot.PrimeRecord() != cl::LevelBenign) return;
    DOT.OT = id;
    DOT.CONCEPTO = concepto;
    // A quantity beyond what the print line holds prints blank.
    DOT.CANTIDAD.set(cantidad);
    DOT.UM = rt::cutToChars(rt::clipRight(um), 20);
    DOT.PRECIO = precio;
    DOT.IMPORTE = importe;
    dot.Insert();
  };
  const rt::Decimal none;
  eachLine(dict::otrefa, OTR.KeyOrden, OTR.ORDEN, id, [&] {
    REF.CODIGO = OTR.REFACCION.get();
    if (lookUp(dict::refacciones, REF.KeyCodigo))
      addLine(REF.DESCRIPCION.get(), OTR.CANTIDAD, REF.UNIDAD_DE_MEDIDA.get(), OTR.PRECIO,
              OTR.IMPORTE);
    else
      addLine(OTR.REFACCION.get(), OTR.CANTIDAD, "", OTR.PRECIO, OTR.IMPORTE);
  });
  eachLine(dict::otpartes, XPA1.KeyOrden, XPA1.ORDEN, id, [&] {
    const rt::Decimal importe = (XPA1.CANTIDAD.get() * XPA1.PRECIO.get()).rounded(2);
    PTS.CODIGO = XPA1.CODIGO.get();
    if (lookUp(dict::partes, PTS.KeyCodigo))
      addLine(PTS.DESCRIPCION.get(), XPA1.CANTIDAD, PTS.UM.get(), XPA1.PRECIO, importe);
    else
      addLine(std::to_string(XPA1.CODIGO.get()), XPA1.CANTIDAD, "", XPA1.PRECIO, importe);
  });
  eachLine(dict::otservicios, ORS.KeyOrden, ORS.ORDEN, id, [&] {
    SEP.CODIGO = ORS.SERVICIO.get();
    addLine(lookUp(dict::serviciosPreventivo, SEP.keyCodigo) ? SEP.DESCRIPCION.get()
                                                             : ORS.SERVICIO.get(),
            none, "", none, ORS.IMPORTE);
  });
  eachLine(dict::otllantas, ORL.KeyOrden, ORL.ORDEN, id,
           [&] { addLine(ORL.DESCRIPCION.get(), none, "", none, ORL.PRECIO); });
  eachLine(dict::ordenManoObra, OMO.KeyOrden, OMO.ORDEN, id,
           [&] { addLine(OMO.DESCRIPCION.get(), none, "", none, OMO.IMPORTE); });
  batch.Commit();
}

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
  const std::string realiza = DoneBy();
  const std::initializer_list<rt::TableDef*> tables = {
      &dict::otservicios,   &dict::serviciosPreventivo,
      &dict::ordenManoObra, &dict::otllantas,
      &dict::llantas,       &dict::otrefa,
      &dict::refacciones,   &dict::otpartes,
      &dict::partes,        &dict::datosot};
  for (rt::TableDef* t : tables) cl::access(*t).Open();
  FillPrintLines(OTP.ID.get());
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
  s.findDescriptor =
      "Folio|@n_10|otp:Folio|Expedición|@d6|otp:Expedicion|Código|@s10|otp:Unidad|Descripción|"
      "@s40|UNI:Descripcion|Inicio|@d6|otp:Inicio|Recorrido|@n10|otp:Kilometraje|Estatus|@s10|"
      "otp:Estatus|Término|@d6|otp:Termino|Total|@n12.2|otp:Total|";
  s.form = updateOT;
  s.printout = printSelected;
  return s;
}

class OrdenesList : public shell::ListWindow {
 public:
  OrdenesList()
      : ListWindow("browseOT", declaration(), cl::relate(dict::otparent), listSettings()) {}

 protected:
  int OpenTables() override {
    for (rt::TableDef* t : {&dict::unidades, &dict::personas, &dict::companias})
      if (UseTable(cl::access(*t)) != cl::LevelBenign) return cl::LevelFatal;
    return cl::LevelBenign;
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, OTP.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &OTP.KeyFolio);
    locator_.Init(0, OTP.FOLIO);
    b.AddLocator(&locator_);
    b.AddField(OTP.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
    b.AddField(OTP.EXPEDICION, {"Expedición", 48, "@d6", 'R', 2});
    b.AddField(OTP.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 164, "@s40", 'L', 2, true, "Unidad"});
    b.AddField(OTP.INICIO, {"Inicio", 47, "@d6", 'R', 2});
    b.AddField(OTP.KILOMETRAJE, {"Recorrido", 48, "@n10", 'R', 2});
    b.AddField(OTP.ESTATUS, {"Estatus", 44, "@s10", 'L', 2});
    b.AddField(OTP.TERMINO, {"Término", 51, "@d6", 'R', 2});
    b.AddField(OTP.TOTAL, {"Total", 48, "@n12.2", 'R', 2});
    b.AddField(OTP.ID);
    b.AddField(OTP.ASIGNADO);
    b.AddField(OTP.EMPRESA);
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void browseOT() {
  OrdenesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace workorders
