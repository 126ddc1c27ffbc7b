/*
 * Ties the names of the spare-part stock's lists, queries and reports to their functions, so that
 * they can be started by name.
 */
#include "purchasing/registerstock.h"

#include "classlib/procframe.h"
#include "purchasing/browseconsultainventariorefacciones.h"
#include "purchasing/browsekardexrefacciones.h"
#include "purchasing/filtroinventariorefacciones.h"
#include "purchasing/reporteinvref.h"
#include "purchasing/reportekardex.h"

namespace purchasing {

void RegisterStockProcedures() {
  cl::RegisterProcedure("BrowseConsultaInventarioRefacciones", BrowseConsultaInventarioRefacciones);
  cl::RegisterProcedure("browseKardexRefacciones", browseKardexRefacciones);
  cl::RegisterProcedure("reporteKardex", reporteKardex);
  cl::RegisterProcedure("filtroInventarioRefacciones", filtroInventarioRefacciones);
  // By name, the query and the report take every part.
  cl::RegisterProcedure("ConsultaInvRef", ConsultaInvRef, {""});
  // The default stands in for the filter argument, which a start by name does not pass.
  cl::RegisterProcedure("reporteInvRef", reporteInvRef, {""});
}

}  // namespace purchasing
