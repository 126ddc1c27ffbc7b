#include "purchasing/registerorders.h"

#include "classlib/procframe.h"
#include "purchasing/lineasordencompra.h"
#include "purchasing/updateordencompra.h"

namespace purchasing {

void RegisterPurchaseOrderProcedures() {
  cl::RegisterProcedure("updateOrdenCompra", updateOrdenCompra);
  cl::RegisterProcedure("UpdateRefaccionOrden", UpdateRefaccionOrden);
  cl::RegisterProcedure("UpdateLlantaOrden", UpdateLlantaOrden);
}

}  // namespace purchasing
