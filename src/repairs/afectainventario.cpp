#include "repairs/afectainventario.h"

#include <string>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "dictionary/workorders.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "stock/stockposting.h"

namespace repairs {

bool AfectaInventario() {
  using dict::REP;
  using dict::RERE;
  cl::FileManager& lines = cl::access(dict::refRepara);
  if (lines.Open() != cl::LevelBenign) return false;
  const std::int32_t folio = REP.FOLIO.get();
  bool ok = true;
  RERE.REPARACION = folio;
  lines.SetOrderFrom(RERE.KeyReparacion);
  int rc = cl::LevelBenign;
  while (ok && (rc = lines.Next()) == cl::LevelBenign && RERE.REPARACION.get() == folio) {
    // A line of no quantity or a negative one (a work order's may be) would
    // take the stock the wrong way: the repair is not saved until it is
    // mended.
    if (RERE.CANTIDAD.get() <= rt::Decimal()) {
      rt::message("La cantidad de la refacción " + std::string(rt::clipRight(RERE.CODIGO.get())) +
                      " debe ser mayor que cero.",
                  "Reparación", rt::MessageIcon::Exclamation);
      ok = false;
      break;
    }
    stock::StockMovement m;
    m.part = RERE.CODIGO.get();
    m.direction = stock::StockMovement::Direction::Exit;
    m.quantity = RERE.CANTIDAD.get();
    m.cost = RERE.PRECIO.get();
    m.date = REP.FECHA.get();
    m.concepto = "REPARACION " + std::to_string(folio);
    ok = stock::PostStock(m) != stock::Posting::Failed;
  }
  // A line that could not be read leaves the repair unposted.
  if (rc == cl::LevelFatal) ok = false;
  lines.Close();
  return ok;
}

}  // namespace repairs
