#include "repairs/browsereparaciones.h"

#include <functional>

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "repairs/updatereparaciones.h"
#include "runtime/text.h"
#include "shell/listwindow.h"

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

// Reads the lines of one repair by their key on the repair's folio.
void eachLine(rt::TableDef& table, rt::Key& key, rt::LongField& link, std::int32_t folio,
              const std::function<void()>& take) {
  cl::FileManager& fm = cl::access(table);
  link = folio;
  fm.SetOrderFrom(key);
  while (fm.TryNext() == cl::LevelBenign && link.get() == folio) take();
}

// The catalogue row whose code the line holds; false (buffer cleared) when
// it is gone.
bool lookUp(rt::TableDef& table, rt::Key& key) {
  return cl::access(table).FetchOrClear(key) == cl::LevelBenign;
}

void printLine(std::int32_t folio, const std::string& concepto, const rt::Decimal& cantidad,
               const std::string& um, const rt::Decimal& precio, const rt::Decimal& importe) {
  cl::FileManager& drp = cl::access(dict::datosrp);
  DRP.clear();
  DRP.FP = folio;
  DRP.CONCEPTO = concepto;
  DRP.CANTIDAD = cantidad;
  DRP.UM = rt::cutToChars(um, 20);
  DRP.PRECIO = precio;
  DRP.IMPORTE = importe;
  drp.Insert();
}

}  // namespace

void LlenaDatosRp(std::int32_t folio) {
  rt::TableDef* read[] = {&dict::refRepara,     &dict::refacciones, &dict::parRepara,
                          &dict::partes,        &dict::spRepara,    &dict::serviciosPreventivo,
                          &dict::llantasRepara, &dict::moRepara};
  for (rt::TableDef* t : read) cl::access(*t).Open();
  cl::FileManager& drp = cl::access(dict::datosrp);
  {
    // The table holds the lines of this repair only, written together.
    cl::Transaction tx({&drp});
    if (tx.status() == cl::LevelBenign) {
      DRP.clear();
      drp.SetRecordOrder();
      while (drp.TryNext() == cl::LevelBenign) drp.Delete();

      eachLine(dict::refRepara, RERE.KeyReparacion, RERE.REPARACION, folio, [folio] {
        REF.CODIGO = RERE.CODIGO.get();
        const bool found = lookUp(dict::refacciones, REF.KeyCodigo);
        printLine(folio, found ? REF.DESCRIPCION.get() : RERE.CODIGO.get(), RERE.CANTIDAD,
                  REF.UNIDAD_DE_MEDIDA.get(), RERE.PRECIO, RERE.CANTIDAD.get() * RERE.PRECIO.get());
      });
      eachLine(dict::parRepara, PARE.KeyReparacion, PARE.REPARACION, folio, [folio] {
        PTS.CODIGO = PARE.CODIGO.get();
        const bool found = lookUp(dict::partes, PTS.KeyCodigo);
        printLine(folio, found ? PTS.DESCRIPCION.get() : std::to_string(PARE.CODIGO.get()),
                  PARE.CANTIDAD, PTS.UM.get(), PARE.PRECIO,
                  PARE.CANTIDAD.get() * PARE.PRECIO.get());
      });
      eachLine(dict::spRepara, SPR.KeyReparacion, SPR.REPARACION, folio, [folio] {
        SEP.CODIGO = SPR.SERVICIO.get();
        const bool found = lookUp(dict::serviciosPreventivo, SEP.keyCodigo);
        printLine(folio, found ? SEP.DESCRIPCION.get() : SPR.SERVICIO.get(), {}, {}, {},
                  SPR.IMPORTE);
      });
      eachLine(dict::llantasRepara, LLR.KeyReparacion, LLR.REPARACION, folio,
               [folio] { printLine(folio, LLR.DESCRIPCION.get(), {}, {}, {}, LLR.PRECIO); });
      eachLine(dict::moRepara, MOR.KeyReparacion, MOR.REPARACION, folio,
               [folio] { printLine(folio, MOR.DESCRIPCION.get(), {}, {}, {}, MOR.IMPORTE); });
      tx.Commit();
    }
  }
  for (rt::TableDef* t : read) cl::access(*t).Close();
}

std::string NombreRealiza() {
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
void printSelected() { LlenaDatosRp(REP.FOLIO.get()); }

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.printButton = "?Print";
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
    b.AddJoin(cl::access(dict::AsignaReparacion), ASI.KeyId, REP.ASIGNADO);
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, REP.EMPRESA);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, REP.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &REP.KeyFolio);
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
    b.AddField(REP.ASIGNADO);
    b.AddField(REP.EMPRESA);
    b.AddField(ASI.ID);
    b.AddField(COM.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowseReparaciones() {
  ReparacionesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace repairs
