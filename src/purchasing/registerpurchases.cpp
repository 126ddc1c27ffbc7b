#include "purchasing/registerpurchases.h"

#include "classlib/procframe.h"
#include "purchasing/browsecompras.h"
#include "purchasing/lineascompras.h"
#include "purchasing/reporteformacompra.h"
#include "purchasing/updatecompras.h"

namespace purchasing {

void RegisterPurchaseProcedures() {
  cl::RegisterProcedure("BrowseCompras", BrowseCompras);
  cl::RegisterProcedure("UpdateCompras", UpdateCompras);
  cl::RegisterProcedure("UpdateRefaccionCompra", UpdateRefaccionCompra);
  cl::RegisterProcedure("UpdateLlantasCompra", UpdateLlantasCompra);
  cl::RegisterProcedure("reporteFormaCompra", reporteFormaCompra);
}

}  // namespace purchasing
