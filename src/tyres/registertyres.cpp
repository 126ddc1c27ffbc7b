#include "tyres/registertyres.h"

#include "classlib/procframe.h"
#include "tyres/browseinventariollantas.h"
#include "tyres/elijallanta.h"
#include "tyres/updatellantas.h"

namespace tyres {

void RegisterTyreProcedures() {
  cl::RegisterProcedure("browseInventarioLlantas", browseInventarioLlantas);
  cl::RegisterProcedure("UpdateLlantas", UpdateLlantas);
  cl::RegisterProcedure("ElijaLlanta", ElijaLlanta);
}

}  // namespace tyres
