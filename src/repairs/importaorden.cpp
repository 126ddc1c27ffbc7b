#include "repairs/importaorden.h"

#include <functional>
#include <vector>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "dictionary/workorders.h"

namespace repairs {

namespace {

using dict::LLR;
using dict::MOR;
using dict::OMO;
using dict::ORL;
using dict::ORS;
using dict::OTP;
using dict::OTR;
using dict::PARE;
using dict::REP;
using dict::RERE;
using dict::SPR;
using dict::XPA1;

// The lines of one kind: each line of the work order read by its key on
// ORDEN, from the order's first line to the first of another order, copied
// into a new repair line. The lines name their order by its identity, not
// by the folio the user chose. A line whose insert fails was reported and
// is left out.
void copyLines(rt::TableDef& from, rt::Key& key, rt::LongField& orden, rt::TableDef& to,
               rt::LongField& reparacion, const std::function<void()>& copy) {
  cl::FileManager& src = cl::access(from);
  cl::FileManager& dst = cl::access(to);
  const std::int32_t order = OTP.ID.get();
  orden = order;
  src.SetOrderFrom(key);
  while (src.TryNext() == cl::LevelBenign && orden.get() == order) {
    dst.record().clear();
    reparacion = REP.FOLIO.get();
    copy();
    dst.Insert();
  }
}

}  // namespace

bool CopiaOrden() {
  cl::FileManager& otp = cl::access(dict::otparent);
  rt::TableDef* sources[] = {&dict::otllantas, &dict::ordenManoObra, &dict::otpartes, &dict::otrefa,
                             &dict::otservicios};
  rt::TableDef* targets[] = {&dict::llantasRepara, &dict::moRepara, &dict::parRepara,
                             &dict::refRepara, &dict::spRepara};
  if (otp.Open() != cl::LevelBenign) return false;
  std::vector<cl::FileManager*> written;
  for (rt::TableDef* t : sources) cl::access(*t).Open();
  for (rt::TableDef* t : targets) {
    cl::access(*t).Open();
    written.push_back(&cl::access(*t));
  }
  auto close = [&] {
    for (rt::TableDef* t : targets) cl::access(*t).Close();
    for (rt::TableDef* t : sources) cl::access(*t).Close();
    otp.Close();
  };

  OTP.FOLIO = REP.ORDEN.get();
  if (REP.ORDEN.get() == 0 || otp.FetchOrClear(OTP.KeyFolio) != cl::LevelBenign) {
    close();
    return false;
  }
  // The lines are written together: a station that holds the tables meanwhile
  // (message 24) leaves the repair as it was.
  cl::Transaction tx(written);
  if (tx.status() != cl::LevelBenign) {
    close();
    return false;
  }
  REP.UNIDAD = OTP.UNIDAD.get();
  REP.ASIGNADO = OTP.ASIGNADO.get();
  REP.EMPRESA = OTP.EMPRESA.get();
  REP.DESCRIPCION = OTP.DESCRIPCION.get();
  REP.PORCENTAJEIMPUESTO = OTP.TASAIMPUESTOS.get();

  copyLines(dict::otllantas, ORL.KeyOrden, ORL.ORDEN, dict::llantasRepara, LLR.REPARACION, [] {
    LLR.SERIE = ORL.SERIE.get();
    LLR.DESCRIPCION = ORL.DESCRIPCION.get();
    LLR.PRECIO = ORL.PRECIO.get();
  });
  copyLines(dict::ordenManoObra, OMO.KeyOrden, OMO.ORDEN, dict::moRepara, MOR.REPARACION, [] {
    MOR.DESCRIPCION = OMO.DESCRIPCION.get();
    MOR.IMPORTE = OMO.IMPORTE.get();
  });
  copyLines(dict::otpartes, XPA1.KeyOrden, XPA1.ORDEN, dict::parRepara, PARE.REPARACION, [] {
    PARE.CODIGO = XPA1.CODIGO.get();
    PARE.CANTIDAD = XPA1.CANTIDAD.get();
    PARE.PRECIO = XPA1.PRECIO.get();
  });
  copyLines(dict::otrefa, OTR.KeyOrden, OTR.ORDEN, dict::refRepara, RERE.REPARACION, [] {
    RERE.CODIGO = OTR.REFACCION.get();
    RERE.CANTIDAD = OTR.CANTIDAD.get();
    RERE.PRECIO = OTR.PRECIO.get();
  });
  copyLines(dict::otservicios, ORS.KeyOrden, ORS.ORDEN, dict::spRepara, SPR.REPARACION, [] {
    SPR.SERVICIO = ORS.SERVICIO.get();
    SPR.IMPORTE = ORS.IMPORTE.get();
  });
  tx.Commit();
  close();
  return true;
}

}  // namespace repairs
