#include "tyres/registertyres.h"

#include "classlib/procframe.h"
#include "tyres/browseinventariollantas.h"
#include "tyres/browsemontajellantas.h"
#include "tyres/browsesalidallantas.h"
#include "tyres/consultallantas.h"
#include "tyres/consultamontajes.h"
#include "tyres/elijallanta.h"
#include "tyres/filtroinventariollantas.h"
#include "tyres/filtromontajes.h"
#include "tyres/reporteformamontaje.h"
#include "tyres/reportellantas.h"
#include "tyres/reportemontajes.h"
#include "tyres/reportesalllanta.h"
#include "tyres/salidas.h"
#include "tyres/updatellantas.h"
#include "tyres/updatemontajes.h"
#include "tyres/updatesallantas.h"

namespace tyres {

void RegisterTyreProcedures() {
  cl::RegisterProcedure("browseInventarioLlantas", browseInventarioLlantas);
  cl::RegisterProcedure("UpdateLlantas", UpdateLlantas);
  cl::RegisterProcedure("filtroeInventarioLlantas", filtroeInventarioLlantas);
  // The stock queries and reports by name open over every tyre; a code-list
  // query over its own list.
  cl::RegisterProcedure("browseConsultaLlantasSerie", [] { browseConsultaLlantasSerie({}); });
  cl::RegisterProcedure("browseConsultaLlantasModelo",
                        [] { browseConsultaLlantasModelo({}, " MOL:Tipo = 1900 "); });
  cl::RegisterProcedure("browseConsultaLlantasMedida",
                        [] { browseConsultaLlantasMedida({}, " MED:TIPO = 2000"); });
  cl::RegisterProcedure("browseConsultaLlantasMarca",
                        [] { browseConsultaLlantasMarca({}, " mal:Tipo = 1800 "); });
  cl::RegisterProcedure("browseConsultaLlantasEstatus",
                        [] { browseConsultaLlantasEstatus({}, " esl:Tipo = 2100 "); });
  cl::RegisterProcedure("browseConsultaLlantasUbicacion",
                        [] { browseConsultaLlantasUbicacion({}, " ubl:Tipo = 2300 "); });
  cl::RegisterProcedure("browseConsultaLlantasTipo",
                        [] { browseConsultaLlantasTipo({}, " TIP1:Tipo = 2200 "); });
  cl::RegisterProcedure("browseConsultaLlantasUnidad", [] { browseConsultaLlantasUnidad({}, {}); });
  cl::RegisterProcedure("ReporteInvLlantasSerie", [] { ReporteInvLlantasSerie({}); });
  cl::RegisterProcedure("ReporteInvLlantasMedidas", [] { ReporteInvLlantasMedidas({}); });
  cl::RegisterProcedure("ReporteInvLlantasMarcas", [] { ReporteInvLlantasMarcas({}); });
  cl::RegisterProcedure("ReporteInvLlantasUnidad", [] { ReporteInvLlantasUnidad({}); });
  cl::RegisterProcedure("ReporteInvLlantasUbica", [] { ReporteInvLlantasUbica({}); });
  cl::RegisterProcedure("ReporteInvLlantasTipos", [] { ReporteInvLlantasTipos({}); });
  cl::RegisterProcedure("reporteLlantasModelo", [] { reporteLlantasModelo({}); });
  cl::RegisterProcedure("reporteLlantasEstatus", [] { reporteLlantasEstatus({}); });
  cl::RegisterProcedure("ElijaLlanta", ElijaLlanta);
  cl::RegisterProcedure("BrowseMontajeLlantas", BrowseMontajeLlantas);
  cl::RegisterProcedure("UpdateMontajes", UpdateMontajes);
  cl::RegisterProcedure("reporteFormaMontaje", reporteFormaMontaje);
  cl::RegisterProcedure("filtroMontajes", filtroMontajes);
  // The queries and reports by name open over every mounting.
  cl::RegisterProcedure("consultaMDfecha", [] { consultaMDfecha({}); });
  cl::RegisterProcedure("consultaMDtipo", [] { consultaMDtipo({}); });
  cl::RegisterProcedure("consultaMDUnidad", [] { consultaMDUnidad({}, {}); });
  cl::RegisterProcedure("reporteMDfecha", [] { reporteMDfecha({}); });
  cl::RegisterProcedure("reporteMDunidad", [] { reporteMDunidad({}); });
  cl::RegisterProcedure("reporteMDtipo", [] { reporteMDtipo({}); });
  cl::RegisterProcedure("browseSalidaLlantas", browseSalidaLlantas);
  cl::RegisterProcedure("UpdatesalLantas", UpdatesalLantas);
  cl::RegisterProcedure("reporteSalLlanta", reporteSalLlanta);
  cl::RegisterProcedure("filtroSalLlantas", filtroSalLlantas);
  // The query and the report by name open over every exit.
  cl::RegisterProcedure("consultaSalLlantas", [] { consultaSalLlantas({}); });
  cl::RegisterProcedure("reporteSalLlantas", [] { reporteSalLlantas({}); });
}

}  // namespace tyres
