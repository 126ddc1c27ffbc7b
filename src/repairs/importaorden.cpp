/*
 * Fills a new repair from a work order in two steps that share the global record buffers.
 * BuscaOrden finds the order by its folio, copies its general data into REP and leaves the order
 * in OTP. CopiaOrden then uses OTP.ID to find the order's lines and REP.FOLIO to link the new
 * ones, so both buffers must stay untouched between the calls. Once the lines are written, it
 * checks the spare parts against stock.
 */
#include "repairs/importaorden.h"

#include <functional>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/workorders.h"
#include "runtime/message.h"
#include "shell/amounts.h"
#include "stock/stockposting.h"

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
// into a new repair line (`copied` then sees it, in the buffer). The lines
// name their order by its identity, not by the folio the user chose.
// False when a line could not be written.
bool copyLines(rt::TableDef& from, rt::Key& key, rt::LongField& orden, rt::TableDef& to,
               rt::LongField& reparacion, const std::function<void()>& copy,
               const std::function<void()>& copied = {}) {
  cl::FileManager& src = cl::access(from);
  cl::FileManager& dst = cl::access(to);
  if (src.Open() != cl::LevelBenign) return false;
  // Kept apart from the field, because each line read overwrites ORDEN. The field is then set
  // before SetOrderFrom, which starts the reading at the key value in the buffer.
  const std::int32_t order = OTP.ID.get();
  orden = order;
  src.SetOrderFrom(key);
  bool ok = true;
  // The read comes before the comparison, so ORDEN is that of the line just read. With lines of
  // orders 7, 7 and 8, and order 7 wanted, two lines are copied and the third read ends the loop.
  while (ok && src.TryNext() == cl::LevelBenign && orden.get() == order) {
    // Clears what the previous line left, so fields that `copy` does not set start empty.
    dst.record().clear();
    reparacion = REP.FOLIO.get();
    copy();
    ok = dst.Insert() == cl::LevelBenign;
    // Runs straight after the insert, while the buffer and position are still those of the new
    // line.
    if (ok && copied) copied();
  }
  src.Close();
  return ok;
}

}  // namespace

bool BuscaOrden() {
  cl::FileManager& otp = cl::access(dict::otparent);
  // Folio zero stands for no work order, and is answered before the table is opened.
  if (REP.ORDEN.get() == 0 || otp.Open() != cl::LevelBenign) return false;
  OTP.FOLIO = REP.ORDEN.get();
  const bool found = otp.FetchOrClear(OTP.KeyFolio) == cl::LevelBenign;
  otp.Close();
  if (!found) return false;
  REP.UNIDAD = OTP.UNIDAD.get();
  REP.ASIGNADO = OTP.ASIGNADO.get();
  REP.EMPRESA = OTP.EMPRESA.get();
  REP.DESCRIPCION = OTP.DESCRIPCION.get();
  REP.PORCENTAJEIMPUESTO = OTP.TASAIMPUESTOS.get();
  return true;
}

// The same five tables are the targets in CopiaOrden. A new kind of line must be added in both
// places, or it would be written outside the caller's transaction.
std::vector<cl::FileManager*> TablasDeLineas() {
  std::vector<cl::FileManager*> out;
  for (rt::TableDef* t :
       {&dict::llantasRepara, &dict::moRepara, &dict::parRepara, &dict::refRepara, &dict::spRepara})
    out.push_back(&cl::access(*t));
  return out;
}

bool CopiaOrden() {
  // A spare-part line just written: what it takes from stock, and where it is, so that the check
  // can leave it out of the other lines.
  struct Copied {
    stock::StockMovement movement;
    rt::Position at;
  };
  std::vector<Copied> parts;
  cl::FileManager& rere = cl::access(dict::refRepara);
  // The kinds are chained by &&, so the first failure stops the rest.
  const bool copied =
      copyLines(dict::otllantas, ORL.KeyOrden, ORL.ORDEN, dict::llantasRepara, LLR.REPARACION,
                [] {
                  LLR.SERIE = ORL.SERIE.get();
                  LLR.DESCRIPCION = ORL.DESCRIPCION.get();
                  LLR.PRECIO = ORL.PRECIO.get();
                }) &&
      copyLines(dict::ordenManoObra, OMO.KeyOrden, OMO.ORDEN, dict::moRepara, MOR.REPARACION,
                [] {
                  MOR.DESCRIPCION = OMO.DESCRIPCION.get();
                  MOR.IMPORTE = OMO.IMPORTE.get();
                }) &&
      copyLines(dict::otpartes, XPA1.KeyOrden, XPA1.ORDEN, dict::parRepara, PARE.REPARACION,
                [] {
                  PARE.CODIGO = XPA1.CODIGO.get();
                  PARE.CANTIDAD = XPA1.CANTIDAD.get();
                  PARE.PRECIO = XPA1.PRECIO.get();
                }) &&
      copyLines(
          dict::otrefa, OTR.KeyOrden, OTR.ORDEN, dict::refRepara, RERE.REPARACION,
          [] {
            RERE.CODIGO = OTR.REFACCION.get();
            RERE.CANTIDAD = OTR.CANTIDAD.get();
            RERE.PRECIO = OTR.PRECIO.get();
          },
          [&] {
            stock::StockMovement m;
            m.part = RERE.CODIGO.get();
            m.direction = stock::StockMovement::Direction::Exit;
            m.quantity = RERE.CANTIDAD.get();
            m.cost = RERE.PRECIO.get();
            parts.push_back({m, rere.position()});
          }) &&
      copyLines(dict::otservicios, ORS.KeyOrden, ORS.ORDEN, dict::spRepara, SPR.REPARACION, [] {
        SPR.SERVICIO = ORS.SERVICIO.get();
        SPR.IMPORTE = ORS.IMPORTE.get();
      });
  if (!copied) return false;
  const rt::Value repair(static_cast<long long>(REP.FOLIO.get()));
  // Checked only after the copy, because a part may be on several lines. With lines of 3 and 4 of
  // one part, the first is tested as 3 beside 4; tested during the copy, it would not have seen
  // the 4.
  for (const Copied& p : parts)
    if (!stock::Fits(p.movement, stock::OtherLines(rere, RERE.KeyReparacion, repair, RERE.CODIGO,
                                                   p.movement.part, RERE.CANTIDAD, p.at))) {
      rt::message(shell::kAmountTooLarge, "Importe");
      return false;
    }
  return true;
}

}  // namespace repairs
