/*
 * Ties the names of the purchase, stock movement and inventory closing procedures to their
 * functions, with default arguments for the two queries that need them.
 */
#include "purchasing/registerpurchases.h"

#include "classlib/procframe.h"
#include "purchasing/browsecompras.h"
#include "purchasing/browseesrefacciones.h"
#include "purchasing/cierreinventario.h"
#include "purchasing/consultacompras.h"
#include "purchasing/filtrocompras.h"
#include "purchasing/lineascompras.h"
#include "purchasing/reportecompras.h"
#include "purchasing/reporteformacompra.h"
#include "purchasing/selectordencompra.h"
#include "purchasing/updatecompras.h"
#include "purchasing/updateensarefa.h"

namespace purchasing {

void RegisterPurchaseProcedures() {
  cl::RegisterProcedure("BrowseCompras", BrowseCompras);
  cl::RegisterProcedure("UpdateCompras", UpdateCompras);
  // Inside this namespace the name means the form that takes no argument. The one in linked needs
  // a running purchase form, which a call by name cannot supply.
  cl::RegisterProcedure("UpdateRefaccionCompra", UpdateRefaccionCompra);
  cl::RegisterProcedure("UpdateLlantasCompra", UpdateLlantasCompra);
  cl::RegisterProcedure("reporteFormaCompra", reporteFormaCompra);
  cl::RegisterProcedure("browseESrefacciones", browseESrefacciones);
  cl::RegisterProcedure("Updateensarefa", Updateensarefa);
  cl::RegisterProcedure("reporteEnSal", reporteEnSal);
  cl::RegisterProcedure("cierreInventario", cierreInventario);
  cl::RegisterProcedure("filtroCompras", filtroCompras);
  cl::RegisterProcedure("SelectOrdenCompra", SelectOrdenCompra);
  // By name, the queries and reports take every purchase, the query by
  // creditor every creditor.
  cl::RegisterProcedure("BrowseConsultaCompras", BrowseConsultaCompras, {"Fecha", ""});
  // Takes two texts, so two defaults are given: the first for the purchases, the second for the
  // list of creditors.
  cl::RegisterProcedure("consultaCompraAcreedor", consultaCompraAcreedor,
                        {"", "com:TIPO = 'ACREEDOR'"});
  // The three reports also take a filter text, but are registered without a default for it.
  cl::RegisterProcedure("ReporteComprasFecha", ReporteComprasFecha);
  cl::RegisterProcedure("ReporteComprasOrden", ReporteComprasOrden);
  cl::RegisterProcedure("ReporteComprasAcreedor", ReporteComprasAcreedor);
}

}  // namespace purchasing
