#include "tyres/registertyres.h"

#include "classlib/procframe.h"
#include "tyres/browseinventariollantas.h"
#include "tyres/browsemontajellantas.h"
#include "tyres/elijallanta.h"
#include "tyres/reporteformamontaje.h"
#include "tyres/updatellantas.h"
#include "tyres/updatemontajes.h"

namespace tyres {

void RegisterTyreProcedures() {
  cl::RegisterProcedure("browseInventarioLlantas", browseInventarioLlantas);
  cl::RegisterProcedure("UpdateLlantas", UpdateLlantas);
  cl::RegisterProcedure("ElijaLlanta", ElijaLlanta);
  cl::RegisterProcedure("BrowseMontajeLlantas", BrowseMontajeLlantas);
  cl::RegisterProcedure("UpdateMontajes", UpdateMontajes);
  cl::RegisterProcedure("reporteFormaMontaje", reporteFormaMontaje);
}

}  // namespace tyres
