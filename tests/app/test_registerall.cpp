// The program's one registration reaches every built area: the windows its
// menus open and the ones other windows call by name.

#include <gtest/gtest.h>

#include <vector>

#include "app/registerall.h"
#include "shell/menus.h"

namespace {

// The procedures of each area, called by name from the menus and from other
// windows.
struct Area {
  // Reaches the output only through SCOPED_TRACE, so it labels a failure and plays no part in the
  // lookup.
  const char* name;
  // Each entry is handed to shell::procedureAvailable exactly as spelled here, so it has to be the
  // name the procedure is registered under. The pointers refer to string literals, which live as
  // long as the program, so nothing here owns or frees them.
  std::vector<const char*> procedures;
};

// Irregular case and spelling, as in "browseOT" beside "BrowseUnidades" or
// "consultaSiniestrosChoder", are part of the lookup keys: tidying one here without renaming the
// registered procedure changes what the test asks for. A procedure that is renamed needs its entry
// changed too.
const Area kAreas[] = {
    {"shell", {"Inicio", "menuReportes", "BrowseUsuarios"}},
    {"vehicles", {"BrowseUnidades", "UpdateUnidades", "SelectUnidad"}},
    {"people",
     {"BrowseCias", "UpdateCompanias", "SelectPersonas", "SelectChofer", "BrowseChoferes",
      "BrowseCiudades"}},
    {"work orders", {"browseOT", "updateOT"}},
    {"planning",
     {"BrowseServiciosProgramados", "UpdateServicios", "reporteFormaSP",
      "BrowseProgramacionReparaciones", "UpdateProgramacionReparaciones",
      "UpdateDetallesProgramacionReparaciones", "reporteFormaProrep", "filtroServiciosPendientes",
      "consultaServiciosTipo", "ReporteServiciosFecha", "filtroProgramacionReparacion",
      "consultaRPsolicita", "reporteRPunidad"}},
    {"fuel",
     {"BrowseCargasGasolina", "UpdateCargas", "reporteFormaCarga", "BrowseActKilom", "filtroCargas",
      "filtroRendimiento", "consultaCargasUnidad", "BrowseConsultaRendimiento"}},
    {"oils",
     {"BrowseAceites", "Updateaceites", "filtroAceites", "consultaAYLUnidad", "reporteAYLunidad",
      "reporteFormaAceite"}},
    {"logbook",
     {"BrowseBitacora", "UpdateBitacora", "filtroBitacora", "BrowseConsultaBitacora",
      "consultaBitacoraChofer", "ReporteBitacoraUnidad", "reporteFormaBitacora"}},
    {"trips", {"Updatecalviajes", "UpdateViajes"}},
    {"claims",
     {"BrowseSiniestros", "UpdateSiniestros", "UpdateImagenSin", "reporteFormaSiniestro",
      "filtroSiniestros", "BrowseConsultaSiniestros", "consultaSiniestrosChoder",
      "consultaSiniestrosTipo", "ReporteSiniestrosChofer"}},
    {"tyres",
     {// stock
      "browseInventarioLlantas", "UpdateLlantas", "ElijaLlanta", "filtroeInventarioLlantas",
      "browseConsultaLlantasSerie", "browseConsultaLlantasModelo", "browseConsultaLlantasMedida",
      "browseConsultaLlantasMarca", "browseConsultaLlantasEstatus",
      "browseConsultaLlantasUbicacion", "browseConsultaLlantasTipo", "browseConsultaLlantasUnidad",
      "ReporteInvLlantasSerie", "ReporteInvLlantasMedidas", "ReporteInvLlantasMarcas",
      "ReporteInvLlantasUnidad", "ReporteInvLlantasUbica", "ReporteInvLlantasTipos",
      "reporteLlantasModelo", "reporteLlantasEstatus",
      // mountings
      "BrowseMontajeLlantas", "UpdateMontajes", "reporteFormaMontaje", "filtroMontajes",
      "consultaMDfecha", "consultaMDtipo", "consultaMDUnidad", "reporteMDfecha", "reporteMDunidad",
      "reporteMDtipo",
      // exits
      "browseSalidaLlantas", "UpdatesalLantas", "reporteSalLlanta", "filtroSalLlantas",
      "consultaSalLlantas", "reporteSalLlantas"}},
    {"purchase orders",
     {"BrowseOrdenesCompra", "updateOrdenCompra", "UpdateRefaccionOrden", "UpdateLlantaOrden",
      "reporteFormaOC", "filtroOrdenC", "BrowseConsultaOrdenC", "consultaOcEstatus",
      "consultaOcAcreedor", "ReporteOCFecha", "ReporteOCAcreedor", "ReporteOCestatus"}},
    {"purchases",
     {"BrowseCompras", "UpdateCompras", "UpdateRefaccionCompra", "UpdateLlantasCompra",
      "reporteFormaCompra", "browseESrefacciones", "Updateensarefa", "reporteEnSal",
      "cierreInventario", "filtroCompras", "SelectOrdenCompra", "BrowseConsultaCompras",
      "consultaCompraAcreedor", "ReporteComprasFecha", "ReporteComprasOrden",
      "ReporteComprasAcreedor"}},
    {"insurance",
     {// lists, forms and printouts
      "browsePagoSeguros", "UpdatepagoSeguros", "reporteFormaPS", "browsePagoImpuestos",
      "UpdatepagoImpuestos", "reporteFormaPI", "UpdatePolizas", "UpdateCoberturas",
      // filter windows, queries and reports
      "filtroPagoSeguros", "filtroPagoImpuestos", "filtroPolizas", "consultaPagoSeguroFecha",
      "consultaPagosImpustosFecha", "BrowseConsultaPolizas", "consultaPagoSeguroUnidad",
      "consultaPagosImpuestosUnidad", "consultaPolizasUnidad", "consultaPolizasAseguradora",
      "reportePagosSegurosUnidad", "reportePagosSegurosFecha", "reportePagosImpuestosUnidad",
      "reportePagosImpuestosFecha", "ReportePolizasAseguradora", "ReportePolizasVencimiento",
      "ReportePolizasUnidades"}},
    {"spare-part stock",
     {"BrowseConsultaInventarioRefacciones", "browseKardexRefacciones", "reporteKardex",
      "filtroInventarioRefacciones", "ConsultaInvRef", "reporteInvRef"}},
    {"fines",
     {"BrowseInfracciones", "UpdateInfracciones", "reportFormaInfraccion", "filtroInfracciones",
      "BrowseConsultaInfracciones", "consultaInfraccionesPagadas", "consultaInfraccionesUnidad",
      "consultaInfraccionesMotivo", "consultaInfraccionesChofer", "ReporteInfraccionesFecha",
      "ReporteInfraccionesChofer", "ReporteInfraccionesUnidad", "ReporteInfraccionesPagadas",
      "ReporteInfraccionesMotivo"}},
    {"expenses",
     {"BrowseGastosDiversos", "Updategasdiv", "reporteFormaGD", "filtroGastos",
      "BrowseConsultaGastosD", "consultaGDtipo", "consultaGDAcreedor", "consultaGDunidad",
      "ReporteGastosUnidad", "ReporteGastosTipo", "ReporteGastosFecha", "ReporteGastosAcreedor",
      "filtroResumen", "consultaGeneralGastos", "reporteGeneralGastos"}},
    {"charts",
     {"menuGraficos", "graficoAnualCargas", "GraficoInfraccionesAnual", "GraficoSiniestrosAnual",
      "graficoAnualSeguros", "graficoAnualImpuestos", "graficoAnualGastosDiversos",
      "graficoAnualReparaciones", "graficoAnualAceites", "graficoAnualMontajes"}},
};

// The check runs one way, from the table to the registry: a listed name that is not registered
// fails, while a registered procedure absent from the table goes unnoticed. A new procedure is
// therefore covered here only once it is added to its area.
TEST(RegisterAll, RegistersEveryAreasProceduresByName) {
  // Registration comes before the first lookup, since procedureAvailable is asked about names this
  // call puts in place. Both tests make the call themselves, so either can run alone under a
  // filter; when they run in one process it happens twice, and has to stand being repeated.
  app::RegisterAllProcedures();
  for (const Area& a : kAreas) {
    SCOPED_TRACE(a.name);
    // EXPECT_TRUE rather than ASSERT_TRUE lets the loops go on after a miss, so one run names
    // every missing procedure, each with its area from the trace.
    for (const char* name : a.procedures) EXPECT_TRUE(shell::procedureAvailable(name)) << name;
  }
}

}  // namespace

// Every menu item, sub-menu button and toolbar button reaches a registered
// procedure, so none of them shows disabled for want of one.
TEST(RegisterAll, EveryMenuItemSubMenuButtonAndToolbarButtonHasItsProcedure) {
  // Called again here so that this test does not depend on the other one having run first.
  app::RegisterAllProcedures();
  // Misses are gathered here instead of failing one by one, and reported together at the end.
  std::vector<std::string> missing;
  // An empty procedure name is passed over, so an entry that names no procedure is not counted as
  // missing. Otherwise a miss is stored as place and name: where "M|T" with procedure "P" gives
  // "M|T: P". The list is captured by reference, so the calls below all add to the same one.
  auto check = [&missing](const std::string& where, const std::string& procedure) {
    if (!procedure.empty() && !shell::procedureAvailable(procedure))
      missing.push_back(where + ": " + procedure);
  };
  // The menu and the item's text together locate the miss, as the same text could stand in more
  // than one menu.
  for (const shell::MenuItem& i : shell::mainMenuItems()) check(i.menu + "|" + i.text, i.procedure);
  for (const shell::SubMenu& m : shell::subMenus()) {
    // The sub-menu's own procedure is looked up as well as those of its buttons, because the
    // window that holds the buttons has to open before they can be pressed.
    check("sub-menu", m.procedure);
    // A button is located by its sub-menu's procedure, which takes the place the menu has in the
    // label of a main menu item.
    for (const shell::MenuItem& b : m.buttons) check(m.procedure + "|" + b.text, b.procedure);
  }
  // The tip serves as the button's label in the report.
  for (const shell::ToolbarButton& t : shell::toolbarButtons())
    check("toolbar|" + t.tip, t.procedure);
  // Joined with one miss to a line, so that two misses read as two lines in the failure message.
  std::string all;
  for (const std::string& m : missing) all += m + "\n";
  // The only expectation of this test, made after all three lists have been walked. The joined
  // text is printed only when it fails.
  EXPECT_TRUE(missing.empty()) << all;
}
