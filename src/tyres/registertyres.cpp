/*
 * Fills the procedure registry for the tyre area, pairing each name with the function that runs
 * it. The names are plain strings resolved while the program runs, so this must be called before a
 * menu, list or script asks for one, and a misspelt name still compiles. The functions differ in
 * what they take: filtroMontajes takes nothing, the stock reports one filter text,
 * consultaMDUnidad two.
 */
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

// A new procedure needs its header above and a line here. One left out can still be called
// directly, as the filter windows call their queries and reports, but not by name.
void RegisterTyreProcedures() {
  cl::RegisterProcedure("browseInventarioLlantas", browseInventarioLlantas);
  cl::RegisterProcedure("UpdateLlantas", UpdateLlantas);
  cl::RegisterProcedure("ElijaLlanta", ElijaLlanta);
  cl::RegisterProcedure("filtroeInventarioLlantas", filtroeInventarioLlantas);
  // The queries and reports take the filter windows' texts.
  cl::RegisterProcedure("browseConsultaLlantasSerie", browseConsultaLlantasSerie);
  cl::RegisterProcedure("browseConsultaLlantasModelo", browseConsultaLlantasModelo);
  cl::RegisterProcedure("browseConsultaLlantasMedida", browseConsultaLlantasMedida);
  cl::RegisterProcedure("browseConsultaLlantasMarca", browseConsultaLlantasMarca);
  cl::RegisterProcedure("browseConsultaLlantasEstatus", browseConsultaLlantasEstatus);
  cl::RegisterProcedure("browseConsultaLlantasUbicacion", browseConsultaLlantasUbicacion);
  cl::RegisterProcedure("browseConsultaLlantasTipo", browseConsultaLlantasTipo);
  cl::RegisterProcedure("browseConsultaLlantasUnidad", browseConsultaLlantasUnidad);
  // This report and the seven after it repeat their names in their own run settings and trace
  // calls, so rename in both places.
  cl::RegisterProcedure("ReporteInvLlantasSerie", ReporteInvLlantasSerie);
  cl::RegisterProcedure("ReporteInvLlantasMedidas", ReporteInvLlantasMedidas);
  cl::RegisterProcedure("ReporteInvLlantasMarcas", ReporteInvLlantasMarcas);
  cl::RegisterProcedure("ReporteInvLlantasUnidad", ReporteInvLlantasUnidad);
  cl::RegisterProcedure("ReporteInvLlantasUbica", ReporteInvLlantasUbica);
  cl::RegisterProcedure("ReporteInvLlantasTipos", ReporteInvLlantasTipos);
  cl::RegisterProcedure("reporteLlantasModelo", reporteLlantasModelo);
  cl::RegisterProcedure("reporteLlantasEstatus", reporteLlantasEstatus);
  cl::RegisterProcedure("BrowseMontajeLlantas", BrowseMontajeLlantas);
  cl::RegisterProcedure("UpdateMontajes", UpdateMontajes);
  // Takes no argument: the montajes buffer must already hold the id of the mounting to print.
  cl::RegisterProcedure("reporteFormaMontaje", reporteFormaMontaje);
  cl::RegisterProcedure("filtroMontajes", filtroMontajes);
  cl::RegisterProcedure("consultaMDfecha", consultaMDfecha);
  cl::RegisterProcedure("consultaMDtipo", consultaMDtipo);
  // Takes the mounting filter first and the vehicle filter second, unlike consultaMDfecha and
  // consultaMDtipo, which take one text.
  cl::RegisterProcedure("consultaMDUnidad", consultaMDUnidad);
  cl::RegisterProcedure("reporteMDfecha", reporteMDfecha);
  cl::RegisterProcedure("reporteMDunidad", reporteMDunidad);
  cl::RegisterProcedure("reporteMDtipo", reporteMDtipo);
  cl::RegisterProcedure("browseSalidaLlantas", browseSalidaLlantas);
  cl::RegisterProcedure("UpdatesalLantas", UpdatesalLantas);
  // One letter apart from reporteSalLlantas below, a different procedure; this one prints the
  // single exit whose id the salLantas buffer holds.
  cl::RegisterProcedure("reporteSalLlanta", reporteSalLlanta);
  cl::RegisterProcedure("filtroSalLlantas", filtroSalLlantas);
  cl::RegisterProcedure("consultaSalLlantas", consultaSalLlantas);
  cl::RegisterProcedure("reporteSalLlantas", reporteSalLlantas);
}

}  // namespace tyres
