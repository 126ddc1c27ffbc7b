#include "trips/registertrips.h"

#include "classlib/procframe.h"
#include "trips/updatecalviajes.h"
#include "trips/updateviajes.h"

namespace trips {

void RegisterTripProcedures() {
  cl::RegisterProcedure("Updatecalviajes", Updatecalviajes);
  cl::RegisterProcedure("updateEscalaVP", updateEscalaVP);
  cl::RegisterProcedure("UpdateViajes", UpdateViajes);
  cl::RegisterProcedure("UpdateEscalas", UpdateEscalas);
}

}  // namespace trips
