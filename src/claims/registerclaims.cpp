#include "claims/registerclaims.h"

#include "claims/updateimagensin.h"
#include "claims/updatesiniestros.h"
#include "classlib/procframe.h"

namespace claims {

void RegisterClaimProcedures() {
  cl::RegisterProcedure("UpdateSiniestros", UpdateSiniestros);
  cl::RegisterProcedure("UpdateImagenSin", UpdateImagenSin);
}

}  // namespace claims
