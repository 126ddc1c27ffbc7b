/*
 * Walks the part lines and then the tyre lines of the purchase in COMP, turning the first into
 * stock movements and the second into tyre records. Both walks have the same shape: position on
 * the folio, read in key order until the folio changes, and stop at the first failure. They open
 * and close their line files themselves but start no transaction.
 */
#include "purchasing/postpurchase.h"

#include <string>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "stock/stockposting.h"

namespace purchasing {

namespace {

using dict::COCH;
using dict::COMP;
using dict::LLA;
using dict::LLC;

bool postParts() {
  cl::FileManager& lines = cl::access(dict::comprasChild);
  if (lines.Open() != cl::LevelBenign) return false;
  const std::int32_t folio = COMP.FOLIO.get();
  bool ok = true;
  COCH.clear();
  COCH.COMPRA = folio;
  // The cleared buffer with only the folio set is the starting point, so reading begins at the
  // purchase's first line.
  lines.SetOrderFrom(COCH.KeyCompra);
  int rc = cl::LevelBenign;
  while (ok && (rc = lines.Next()) == cl::LevelBenign && COCH.COMPRA.get() == folio) {
    stock::StockMovement m;
    m.part = COCH.REFACCION.get();
    m.direction = stock::StockMovement::Direction::Entry;
    m.quantity = COCH.CANTIDAD.get();
    m.cost = COCH.PRECIOUNITARIO.get();
    m.date = COMP.FECHA.get();
    m.concepto = "COMPRA " + std::to_string(folio);
    // Only Failed stops the walk; any other outcome counts as done.
    ok = stock::PostStock(m) != stock::Posting::Failed;
  }
  // A line that could not be read leaves the purchase unposted.
  if (rc == cl::LevelFatal) ok = false;
  lines.Close();
  return ok;
}

// The serial is looked up inside the caller's transaction, so that a tyre
// another station took in meanwhile is not taken in twice.
bool postTyres() {
  cl::FileManager& lines = cl::access(dict::llantasCompra);
  cl::FileManager& tyres = cl::access(dict::llantas);
  if (lines.Open() != cl::LevelBenign) return false;
  if (tyres.Open() != cl::LevelBenign) {
    lines.Close();
    return false;
  }
  const std::int32_t folio = COMP.FOLIO.get();
  bool ok = true;
  LLC.clear();
  LLC.COMPRA = folio;
  lines.SetOrderFrom(LLC.KeyCompra);
  int rc = cl::LevelBenign;
  while (ok && (rc = lines.Next()) == cl::LevelBenign && LLC.COMPRA.get() == folio) {
    LLA.SERIE = LLC.SERIE.get();
    // A serial of 0 is not looked up: two lines with 0 give two tyres, while a line whose serial
    // is already on file is skipped.
    if (LLC.SERIE.get() != 0 && tyres.TryFetch(LLA.keySerie) == cl::LevelBenign) continue;
    // The lookup used this buffer, so it is emptied and the serial set again.
    LLA.clear();
    LLA.SERIE = LLC.SERIE.get();
    LLA.UBICACION = "BODEGA";
    LLA.MARCA = LLC.MARCA.get();
    LLA.MEDIDA = LLC.MEDIDA.get();
    LLA.TIPO = LLC.TIPO.get();
    LLA.FECHACOMPRA = COMP.FECHA.get();
    LLA.PROVEEDOR = COMP.ACREEDOR.get();
    LLA.ORIGINAL = 0;
    LLA.COSTO = LLC.COSTO.get();
    ok = tyres.Insert() == cl::LevelBenign;
  }
  if (rc == cl::LevelFatal) ok = false;
  tyres.Close();
  lines.Close();
  return ok;
}

}  // namespace

// Parts go first; if they fail, the tyres are not tried.
bool PostPurchase() { return postParts() && postTyres(); }

}  // namespace purchasing
