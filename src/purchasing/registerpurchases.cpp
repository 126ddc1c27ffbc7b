#include "purchasing/registerpurchases.h"

#include "classlib/procframe.h"
#include "purchasing/browsecompras.h"
#include "purchasing/browseesrefacciones.h"
#include "purchasing/cierreinventario.h"
#include "purchasing/lineascompras.h"
#include "purchasing/reporteformacompra.h"
#include "purchasing/updatecompras.h"
#include "purchasing/updateensarefa.h"

namespace purchasing {

void RegisterPurchaseProcedures() {
  cl::RegisterProcedure("BrowseCompras", BrowseCompras);
  cl::RegisterProcedure("UpdateCompras", UpdateCompras);
  cl::RegisterProcedure("UpdateRefaccionCompra", UpdateRefaccionCompra);
  cl::RegisterProcedure("UpdateLlantasCompra", UpdateLlantasCompra);
  cl::RegisterProcedure("reporteFormaCompra", reporteFormaCompra);
  cl::RegisterProcedure("browseESrefacciones", browseESrefacciones);
  cl::RegisterProcedure("Updateensarefa", Updateensarefa);
  cl::RegisterProcedure("reporteEnSal", reporteEnSal);
  cl::RegisterProcedure("cierreInventario", cierreInventario);
}

}  // namespace purchasing
