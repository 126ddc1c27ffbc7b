#include "fuel/registerfuel.h"

#include "classlib/procframe.h"
#include "fuel/browseactkilom.h"
#include "fuel/browsecargasgasolina.h"
#include "fuel/browseconsultacargas.h"
#include "fuel/consultacargas.h"
#include "fuel/filtrocargas.h"
#include "fuel/reporteformacarga.h"
#include "fuel/updatecargas.h"

namespace fuel {

void RegisterFuelProcedures() {
  cl::RegisterProcedure("BrowseCargasGasolina", BrowseCargasGasolina);
  cl::RegisterProcedure("UpdateCargas", UpdateCargas);
  cl::RegisterProcedure("reporteFormaCarga", reporteFormaCarga);
  cl::RegisterProcedure("BrowseActKilom", BrowseActKilom);
  cl::RegisterProcedure("filtroCargas", filtroCargas);
  cl::RegisterProcedure("BrowseConsultaCargas", [] { BrowseConsultaCargas({}, {}); });
  cl::RegisterProcedure("consultaCargasUnidad", [] { consultaCargasUnidad({}, {}); });
  cl::RegisterProcedure("consultaCargasEstacion", [] { consultaCargasEstacion({}, {}); });
  cl::RegisterProcedure("consultaCargasCombustible", [] { consultaCargasCombustible({}, {}); });
  cl::RegisterProcedure("filtroRendimiento", filtroRendimiento);
  cl::RegisterProcedure("BrowseConsultaRendimiento", [] { BrowseConsultaRendimiento({}, {}); });
  cl::RegisterProcedure("consultaRendimientoUnidad", [] { consultaRendimientoUnidad({}, {}); });
  cl::RegisterProcedure("consultaRendimientoEstacion", [] { consultaRendimientoEstacion({}, {}); });
  cl::RegisterProcedure("consultaRendimientoCombustible",
                        [] { consultaRendimientoCombustible({}, {}); });
}

}  // namespace fuel
