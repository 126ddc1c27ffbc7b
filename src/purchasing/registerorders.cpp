#include "purchasing/registerorders.h"

#include "classlib/procframe.h"
#include "purchasing/browseordenescompra.h"
#include "purchasing/lineasordencompra.h"
#include "purchasing/reporteformaoc.h"
#include "purchasing/updateordencompra.h"

namespace purchasing {

void RegisterPurchaseOrderProcedures() {
  cl::RegisterProcedure("BrowseOrdenesCompra", BrowseOrdenesCompra);
  cl::RegisterProcedure("updateOrdenCompra", updateOrdenCompra);
  cl::RegisterProcedure("UpdateRefaccionOrden", UpdateRefaccionOrden);
  cl::RegisterProcedure("UpdateLlantaOrden", UpdateLlantaOrden);
  // By name, the printout is of the order in the buffer, from the lines
  // last written to datosoc.
  cl::RegisterProcedure("reporteFormaOC", reporteFormaOC);
}

}  // namespace purchasing
