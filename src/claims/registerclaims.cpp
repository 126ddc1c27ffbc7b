/*
 * Ties the names of the claims procedures to their functions, so that they can be started by text
 * once RegisterClaimProcedures has run.
 */
#include "claims/registerclaims.h"

#include "claims/browsesiniestros.h"
#include "claims/consultasiniestros.h"
#include "claims/filtrosiniestros.h"
#include "claims/reporteformasiniestro.h"
#include "claims/reportesiniestros.h"
#include "claims/updateimagensin.h"
#include "claims/updatesiniestros.h"
#include "classlib/procframe.h"

namespace claims {

void RegisterClaimProcedures() {
  // Callers find a procedure by this exact text, so a renamed entry still compiles but is no
  // longer found under the old name.
  cl::RegisterProcedure("BrowseSiniestros", BrowseSiniestros);
  cl::RegisterProcedure("UpdateSiniestros", UpdateSiniestros);
  cl::RegisterProcedure("reporteFormaSiniestro", reporteFormaSiniestro);
  cl::RegisterProcedure("filtroSiniestros", filtroSiniestros);
  // The queries and reports take the filter window's texts.
  cl::RegisterProcedure("BrowseConsultaSiniestros", BrowseConsultaSiniestros);
  // These three take two strings, the claims' filter first and the upper list's second; the
  // compiler can't notice a swapped pair.
  cl::RegisterProcedure("consultaSiniestrosUnidad", consultaSiniestrosUnidad);
  cl::RegisterProcedure("consultaSiniestrosTipo", consultaSiniestrosTipo);
  cl::RegisterProcedure("consultaSiniestrosChoder", consultaSiniestrosChoder);
  cl::RegisterProcedure("ReporteSiniestrosUnidad", ReporteSiniestrosUnidad);
  cl::RegisterProcedure("ReporteSiniestrosTipo", ReporteSiniestrosTipo);
  cl::RegisterProcedure("ReporteSiniestrosFecha", ReporteSiniestrosFecha);
  cl::RegisterProcedure("ReporteSiniestrosChofer", ReporteSiniestrosChofer);
  cl::RegisterProcedure("UpdateImagenSin", UpdateImagenSin);
}

}  // namespace claims
