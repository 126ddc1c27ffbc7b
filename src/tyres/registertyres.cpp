#include "tyres/registertyres.h"

#include "classlib/procframe.h"
#include "tyres/browseinventariollantas.h"
#include "tyres/browsemontajellantas.h"
#include "tyres/browsesalidallantas.h"
#include "tyres/consultamontajes.h"
#include "tyres/elijallanta.h"
#include "tyres/filtromontajes.h"
#include "tyres/reporteformamontaje.h"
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
