/*
 * Ties the trip area's windows, filters, queries and reports to text names through
 * cl::RegisterProcedure, so that callers can start them by name without including their headers.
 * One function makes the registrations in a row and keeps no state of its own. A name can be
 * reached only after this function has been called, so it has to run before the first lookup.
 */
#include "trips/registertrips.h"

#include "classlib/procframe.h"
#include "trips/consultas.h"
#include "trips/filtros.h"
#include "trips/listas.h"
#include "trips/reporteformaviaje.h"
#include "trips/reportes.h"
#include "trips/updatecalviajes.h"
#include "trips/updateviajes.h"

namespace trips {

void RegisterTripProcedures() {
  cl::RegisterProcedure("browseCV", browseCV);
  cl::RegisterProcedure("BrowseViajes", BrowseViajes);
  cl::RegisterProcedure("Updatecalviajes", Updatecalviajes);
  cl::RegisterProcedure("updateEscalaVP", updateEscalaVP);
  cl::RegisterProcedure("UpdateViajes", UpdateViajes);
  // This one edits a stop of a trip made, in viaparadas; updateEscalaVP above edits a stop-over of
  // a scheduled trip, in escalas.
  cl::RegisterProcedure("UpdateEscalas", UpdateEscalas);
  cl::RegisterProcedure("reporteFormaViaje", reporteFormaViaje);
  cl::RegisterProcedure("filtroVP", filtroVP);
  cl::RegisterProcedure("filtroViajes", filtroViajes);
  // The queries and reports take the filter windows' texts.
  cl::RegisterProcedure("consultaVP", consultaVP);
  cl::RegisterProcedure("consultaVPUnidad", consultaVPUnidad);
  cl::RegisterProcedure("consultaVPOrigen", consultaVPOrigen);
  cl::RegisterProcedure("consultaVPChofer", consultaVPChofer);
  cl::RegisterProcedure("BrowseConsultaViajes", BrowseConsultaViajes);
  cl::RegisterProcedure("consultaViajesUnidad", consultaViajesUnidad);
  cl::RegisterProcedure("consultaViajesOrigen", consultaViajesOrigen);
  // The name is spelled as the function is; callers have to use the same spelling to reach it.
  cl::RegisterProcedure("consultaViajesChoder", consultaViajesChoder);
  cl::RegisterProcedure("ReporteVpFecha", ReporteVpFecha);
  cl::RegisterProcedure("ReporteVpUnidad", ReporteVpUnidad);
  cl::RegisterProcedure("ReporteVpOrigen", ReporteVpOrigen);
  cl::RegisterProcedure("ReporteVpChofer", ReporteVpChofer);
  cl::RegisterProcedure("ReporteViajesFecha", ReporteViajesFecha);
  cl::RegisterProcedure("ReporteViajesUnidad", ReporteViajesUnidad);
  cl::RegisterProcedure("ReporteViajesOrigen", ReporteViajesOrigen);
  cl::RegisterProcedure("ReporteViajesChofer", ReporteViajesChofer);
}

}  // namespace trips
