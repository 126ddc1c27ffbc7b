#include "purchasing/registerorders.h"

#include "classlib/procframe.h"
#include "purchasing/browseordenescompra.h"
#include "purchasing/consultaordenc.h"
#include "purchasing/filtroordenc.h"
#include "purchasing/lineasordencompra.h"
#include "purchasing/reporteformaoc.h"
#include "purchasing/reportesoc.h"
#include "purchasing/updateordencompra.h"

namespace purchasing {

void RegisterPurchaseOrderProcedures() {
  cl::RegisterProcedure("BrowseOrdenesCompra", BrowseOrdenesCompra);
  cl::RegisterProcedure("updateOrdenCompra", updateOrdenCompra);
  cl::RegisterProcedure("filtroOrdenC", filtroOrdenC);
  cl::RegisterProcedure("UpdateRefaccionOrden", UpdateRefaccionOrden);
  cl::RegisterProcedure("UpdateLlantaOrden", UpdateLlantaOrden);
  // By name, the printout is of the order in the buffer, from the lines
  // last written to datosoc.
  cl::RegisterProcedure("reporteFormaOC", reporteFormaOC);
  // By name, the queries and reports take every order, the two-level
  // queries every creditor and every order status.
  cl::RegisterProcedure("BrowseConsultaOrdenC", BrowseConsultaOrdenC, {"Fecha", ""});
  cl::RegisterProcedure("consultaOcEstatus", consultaOcEstatus, {"", "EOC:TIPO = 3200"});
  cl::RegisterProcedure("consultaOcAcreedor", consultaOcAcreedor, {"", "COM:TIPO = 'ACREEDOR'"});
  cl::RegisterProcedure("ReporteOCFecha", ReporteOCFecha);
  cl::RegisterProcedure("ReporteOCAcreedor", ReporteOCAcreedor);
  cl::RegisterProcedure("ReporteOCestatus", ReporteOCestatus);
}

}  // namespace purchasing
