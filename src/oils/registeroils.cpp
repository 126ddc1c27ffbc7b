/*
 * Registers the oil procedures under text names, so that they can be started by name as well as by
 * a direct call.
 */
#include "oils/registeroils.h"

#include "classlib/procframe.h"
#include "oils/browseaceites.h"
#include "oils/consultaaceites.h"
#include "oils/filtroaceites.h"
#include "oils/reporteaceites.h"
#include "oils/reporteformaaceite.h"
#include "oils/updateaceites.h"

namespace oils {

void RegisterOilProcedures() {
  cl::RegisterProcedure("BrowseAceites", BrowseAceites);
  cl::RegisterProcedure("Updateaceites", Updateaceites);
  cl::RegisterProcedure("filtroAceites", filtroAceites);
  cl::RegisterProcedure("reporteFormaAceite", reporteFormaAceite);
  // The queries and reports by name open over every load.
  cl::RegisterProcedure("consultaAYLfecha", consultaAYLfecha);
  cl::RegisterProcedure("consultaAYLUnidad", consultaAYLUnidad);
  // The two texts are defaults for the detail and master filters: no limit on the loads, and only
  // the parts marked as oils above. Without the second, the upper list would offer every spare
  // part.
  cl::RegisterProcedure("consultaAYLaceite", consultaAYLaceite, {"", "ref:Aceite"});
  cl::RegisterProcedure("reporteAYLfecha", reporteAYLfecha);
  cl::RegisterProcedure("reporteAYLunidad", reporteAYLunidad);
  cl::RegisterProcedure("reporteAYLaceite", reporteAYLaceite);
}

}  // namespace oils
