/*
 * Holds the tables behind the menu bar, the toolbar and the sub-menu windows, and decides which of
 * their items can be used. Each table is built on the first call and lives until the program ends,
 * so the references and pointers handed out stay valid. An item carries its test as data;
 * itemAllowed puts that test to the session, procedureAvailable looks for the item's procedure
 * among the registered ones, and itemEnabled joins the two answers. The tables themselves hold no
 * enabled state, so callers ask again when the user or the rights change.
 */
#include "shell/menus.h"

#include "runtime/procedures.h"
#include "runtime/text.h"
#include "shell/session.h"

namespace shell {

namespace {

// These helpers fill MenuItem by position (menu, text, test, option, procedure), so a change in
// the order of its fields must be followed here. The option number is what itemAllowed hands to
// optionAllowed.
MenuItem opt(const char* menu, const char* text, int option, const char* procedure) {
  return {menu, text, ItemTest::Option, option, procedure};
}
// The option is that of the matching data screen, not a number of its own: "Reparaciones" uses 12,
// as "Registro de reparaciones" does. The chart right is thus asked for the same option as the
// screen, but through hasRight.
MenuItem chart(const char* text, int option, const char* procedure) {
  return {"Gráficos", text, ItemTest::Chart, option, procedure};
}
// Option 0 is a filler here and in admin, because neither test reads it.
MenuItem plain(const char* menu, const char* text, const char* procedure) {
  return {menu, text, ItemTest::None, 0, procedure};
}
MenuItem admin(const char* menu, const char* text, const char* procedure) {
  return {menu, text, ItemTest::Admin, 0, procedure};
}

}  // namespace

// The procedure tells items apart better than the text, which repeats between menus: "Existencia"
// stands under both Refacciones and Llantas. The Choferes item gets "?Menu:BrowseChoferes", and
// "Salir", having no procedure, gets "?Menu:Salir". Two items of one window must not share a
// procedure, or their ids would be equal.
std::string MenuItem::id() const { return "?Menu:" + (procedure.empty() ? text : procedure); }
std::string ToolbarButton::id() const { return "?Tool:" + procedure; }

// The order of the rows is the order on the bar, since MenuBar creates a menu when it meets the
// first item of its path. MenuBar also keeps the addresses of the items, which the static,
// constant vector allows.
const std::vector<MenuItem>& mainMenuItems() {
  // Each path is both the title shown and the key that gathers the items, so a row with another
  // spelling would open a second menu.
  static const char* const A = "Archivos";
  static const char* const M = "Mecánica";
  static const char* const V = "Viajes";
  static const char* const C = "Captura de información";
  // The part before the bar sign names the menu and the part after it the sub-menu inside.
  static const char* const IR = "Inventarios|Refacciones";
  static const char* const IL = "Inventarios|Llantas";
  static const char* const R = "Consultas y reportes";
  static const char* const O = "Operaciones especiales";
  // The rows of O come before those of OE, so this sub-menu is added below the plain items of a
  // menu that already exists.
  static const char* const OE = "Operaciones especiales|Eliminar información";
  static const char* const H = "Ayuda";
  static const std::vector<MenuItem> items = {
      opt(A, "Unidades automotrices", 1, "BrowseUnidades"),
      opt(A, "Choferes", 2, "BrowseChoferes"),
      opt(A, "Personal de la empresa", 3, "BrowsePersonas"),
      opt(A, "Compañías", 4, "BrowseCias"),
      opt(A, "Ciudades", 5, "BrowseCiudades"),
      opt(A, "Partes automotrices", 6, "BrowsePartes"),
      opt(A, "Servicios preventivos", 7, "browseCatalogoServicios"),
      opt(A, "Catálogo de refacciones", 8, "BrowseCatalogoRefacciones"),
      opt(A, "Tablas de datos", 9, "BrowseTablas"),
      plain(A, "Salir", ""),
      opt(M, "Ordenes de trabajo", 10, "browseOT"),
      opt(M, "Programación de reparaciones", 11, "BrowseProgramacionReparaciones"),
      opt(M, "Registro de reparaciones", 12, "BrowseReparaciones"),
      opt(M, "Programación de servicios", 13, "BrowseServiciosProgramados"),
      opt(M, "Aceite y otros líquidos", 14, "BrowseAceites"),
      opt(M, "Montaje y desmontaje de llantas", 15, "BrowseMontajeLlantas"),
      opt(M, "Actualizar distancias recorridas", 16, "BrowseActKilom"),
      opt(V, "Calendario de viajes", 17, "browseCV"),
      opt(V, "Viajes realizados", 18, "BrowseViajes"),
      opt(C, "Cargas de combustible", 19, "BrowseCargasGasolina"),
      opt(C, "Bitácora", 20, "BrowseBitacora"),
      opt(C, "Infracciones", 21, "BrowseInfracciones"),
      opt(C, "Siniestros", 22, "BrowseSiniestros"),
      opt(C, "Pago de seguros", 23, "browsePagoSeguros"),
      opt(C, "Pago de impuestos", 24, "browsePagoImpuestos"),
      opt(C, "Ordenes de compra", 25, "BrowseOrdenesCompra"),
      opt(C, "Compras", 26, "BrowseCompras"),
      opt(C, "Gastos diversos", 27, "BrowseGastosDiversos"),
      opt(IR, "Otras entradas y salidas ", 29, "browseESrefacciones"),
      opt(IR, "Existencia", 28, "BrowseConsultaInventarioRefacciones"),
      opt(IR, "Kardex", 30, "browseKardexRefacciones"),
      opt(IR, "Cierre de inventario", 31, "cierreInventario"),
      opt(IL, "Salida de llantas del inventario", 32, "browseSalidaLlantas"),
      opt(IL, "Existencia", 33, "browseInventarioLlantas"),
      plain(R, "Ordenes de trabajo", "filtroOT"),
      plain(R, "Reparaciones programadas", "filtroProgramacionReparacion"),
      plain(R, "Reparaciones realizadas", "filtroReparaciones"),
      plain(R, "Aceites y otros líquidos", "filtroAceites"),
      plain(R, "Cargas de combustible", "filtroCargas"),
      plain(R, "Rendimiento de combustible", "filtroRendimiento"),
      plain(R, "Montaje y desmontaje de llantas", "filtroMontajes"),
      plain(R, "Servicios programados", "filtroServiciosPendientes"),
      plain(R, "Viajes programados", "filtroVP"),
      plain(R, "Viajes realizados", "filtroViajes"),
      plain(R, "Inventario de refacciones", "filtroInventarioRefacciones"),
      plain(R, "Salidas de llantas del inventario", "filtroSalLlantas"),
      plain(R, "Inventario de llantas", "filtroeInventarioLlantas"),
      plain(R, "Bitácora", "filtroBitacora"),
      plain(R, "Siniestros", "filtroSiniestros"),
      plain(R, "Infracciones", "filtroInfracciones"),
      plain(R, "Pagos de seguros", "filtroPagoSeguros"),
      plain(R, "Pagos de impuestos", "filtroPagoImpuestos"),
      plain(R, "Pólizas de seguros", "filtroPolizas"),
      plain(R, "Gastos diversos", "filtroGastos"),
      plain(R, "Órdenes de compra", "filtroOrdenC"),
      plain(R, "Compras", "filtroCompras"),
      plain(R, "Resumen de gastos", "filtroResumen"),
      chart("Cargas de combustible", 19, "graficoAnualCargas"),
      chart("Infracciones", 21, "GraficoInfraccionesAnual"),
      chart("Siniestros", 22, "GraficoSiniestrosAnual"),
      chart("Pago de seguros", 23, "graficoAnualSeguros"),
      chart("Pago de impuestos", 24, "graficoAnualImpuestos"),
      chart("Gastos diversos", 27, "graficoAnualGastosDiversos"),
      chart("Reparaciones", 12, "graficoAnualReparaciones"),
      chart("Consumo de aceite y otros líquidos", 14, "graficoAnualAceites"),
      chart("Montaje de llantas", 15, "graficoAnualMontajes"),
      admin(O, "Datos por default", "UpdateDefaul"),
      admin(O, "Campos definidos por el usuario", "BrowseCamposDefinidos"),
      admin(O, "Color de las ventanas", "UpdateColores"),
      admin(O, "Usuarios", "LoginAdminstrador"),
      admin(OE, "Cargas de combustible", "eliminaCargas"),
      admin(OE, "Infracciones", "eliminaInfracciones"),
      admin(OE, "Bitácora", "eliminaBitacora"),
      admin(OE, "Siniestros", "eliminaSiniestros"),
      {H, "Manual del usuario", ItemTest::Never, 0, "Manual"},
      plain(H, "Soporte técnico", "soporte"),
  };
  return items;
}

// Both parts must match exactly, with case, accents and trailing blanks. The menu is needed as
// well as the text: "Siniestros" alone occurs under four paths, and "Inventarios|Llantas" must be
// given in full to reach its "Existencia".
const MenuItem* findMainMenuItem(std::string_view menu, std::string_view text) {
  for (const MenuItem& i : mainMenuItems())
    if (i.menu == menu && i.text == text) return &i;
  return nullptr;
}

// The procedures are spelled as in subMenus(), so that findSubMenu can take them as they are;
// "menuGraficos" has no entry there and gives nullptr.
const std::vector<ToolbarButton>& toolbarButtons() {
  static const std::vector<ToolbarButton> buttons = {
      {"archivos.ico", "Menú de archivos", "menuArchivos"},
      {"reparaciones.ico", "Menú de mecánica", "MenuMecanica"},
      {"travel.ico", "Viajes", "menuViajes"},
      {"captura.ico", "Captura de información", "menuCaptura"},
      {"diagram-50.ico", "Inventarios", "menuInventarios"},
      {"print.ico", "Consultas y reportes", "menuReportes"},
      {"chart.ico", "Gráficos", "menuGraficos"},
      {"help.ico", "Ayuda", "menuAyuda"},
  };
  return buttons;
}

// The option numbers repeat those of mainMenuItems() for the same procedure, for example 10 for
// browseOT, so that one right governs both ways in. A number changed in one table must be changed
// in the other. The texts and the order are independent and differ in places.
const std::vector<SubMenu>& subMenus() {
  static const std::vector<SubMenu> menus = {
      {"menuArchivos",
       "Archivos",
       {
           opt("", "Unidades automotrices", 1, "BrowseUnidades"),
           opt("", "Choferes", 2, "BrowseChoferes"),
           opt("", "Personal de la empresa", 3, "BrowsePersonas"),
           opt("", "Compañías", 4, "BrowseCias"),
           opt("", "Ciudades", 5, "BrowseCiudades"),
           opt("", "Partes automotrices", 6, "BrowsePartes"),
           opt("", "Servicios preventivos", 7, "browseCatalogoServicios"),
           opt("", "Catálogo de refacciones", 8, "BrowseCatalogoRefacciones"),
           opt("", "Tablas de datos", 9, "BrowseTablas"),
       }},
      {"MenuMecanica",
       "Mecánica",
       {
           opt("", "Órdenes de trabajo", 10, "browseOT"),
           opt("", "Programación de reparaciones", 11, "BrowseProgramacionReparaciones"),
           opt("", "Registro de reparaciones", 12, "BrowseReparaciones"),
           opt("", "Programación de servicios", 13, "BrowseServiciosProgramados"),
           opt("", "Aceite y otros líquidos", 14, "BrowseAceites"),
           opt("", "Montaje y desmontaje de llantas", 15, "BrowseMontajeLlantas"),
           opt("", "Actualizar distancias recorridas", 16, "BrowseActKilom"),
       }},
      {"menuViajes",
       "Captura de inforamación",
       {
           opt("", "Calendario de viajes", 17, "browseCV"),
           opt("", "Viajes realizados", 18, "BrowseViajes"),
       }},
      {"menuCaptura",
       "Captura de inforamación",
       {
           opt("", "Cargas de combustible", 19, "BrowseCargasGasolina"),
           opt("", "Bitácora", 20, "BrowseBitacora"),
           opt("", "Infracciones", 21, "BrowseInfracciones"),
           opt("", "Siniestros", 22, "BrowseSiniestros"),
           opt("", "Pago de seguros", 23, "browsePagoSeguros"),
           opt("", "Pago de impuestos", 24, "browsePagoImpuestos"),
           opt("", "Órdenes de compra", 25, "BrowseOrdenesCompra"),
           opt("", "Compras", 26, "BrowseCompras"),
           opt("", "Gastos diversos", 27, "BrowseGastosDiversos"),
       }},
      {"menuInventarios",
       "Inventarios",
       {
           opt("Inventario de refacciones:", "Otras entradas y salidas", 29, "browseESrefacciones"),
           opt("Inventario de refacciones:", "Existencia", 28,
               "BrowseConsultaInventarioRefacciones"),
           opt("Inventario de refacciones:", "Kardex", 30, "browseKardexRefacciones"),
           opt("Inventario de refacciones:", "Cierre de inventario", 31, "cierreInventario"),
           opt("Inventario de llantas:", "Salidas de llantas", 32, "browseSalidaLlantas"),
           opt("Inventario de llantas:", "Existencias", 33, "browseInventarioLlantas"),
       }},
      {"menuReportes",
       "Consultas y reportes",
       {
           plain("", "Órdenes de trabajo", "filtroOT"),
           plain("", "Reparaciones programadas", "filtroProgramacionReparacion"),
           plain("", "Reparaciones realizadas", "filtroReparaciones"),
           plain("", "Aceites y otros líquidos", "filtroAceites"),
           plain("", "Cargas de combustible", "filtroCargas"),
           plain("", "Rendimiento de combustible", "filtroRendimiento"),
           plain("", "Montaje y desmontaje de llantas", "filtroMontajes"),
           plain("", "Viajes programados", "filtroVP"),
           plain("", "Viajes realizados", "filtroViajes"),
           plain("", "Servicios programados", "filtroServiciosPendientes"),
           plain("", "Inventario de refacciones", "filtroInventarioRefacciones"),
           plain("", "Inventario de llantas", "filtroeInventarioLlantas"),
           plain("", "Bitácora", "filtroBitacora"),
           plain("", "Siniestros", "filtroSiniestros"),
           plain("", "Infracciones", "filtroInfracciones"),
           plain("", "Pagos de seguros", "filtroPagoSeguros"),
           plain("", "Pagos de impuestos", "filtroPagoImpuestos"),
           plain("", "Pólizas de seguros", "filtroPolizas"),
           plain("", "Gastos diversos", "filtroGastos"),
           plain("", "Órdenes de compra", "filtroOrdenC"),
           plain("", "Compras", "filtroCompras"),
           plain("", "Resumen de gastos", "filtroResumen"),
       },
       /*twoColumns=*/true},
      {"menuAyuda",
       "Ayuda",
       {
           plain("", "Manual de usuario", "Manual"),
           plain("", "Soporte técnico", "soporte"),
       }},
  };
  return menus;
}

// Unlike procedureAvailable this minds the case: "MenuMecanica" is found, "menuMecanica" is not.
const SubMenu* findSubMenu(std::string_view procedure) {
  for (const SubMenu& m : subMenus())
    if (m.procedure == procedure) return &m;
  return nullptr;
}

// Looks at the user's rights only; whether the procedure exists is left to itemEnabled. A new
// ItemTest value needs a case here, or its items are refused by the last return.
bool itemAllowed(const MenuItem& item) {
  switch (item.test) {
    case ItemTest::None:
      return true;
    case ItemTest::Never:
      return false;
    case ItemTest::Admin:
      return IsAdministrator != 0;
    case ItemTest::Option:
      return optionAllowed(item.option);
    // Asks for the chart right on the option, so a user may open a screen and still be refused its
    // chart, or the reverse.
    case ItemTest::Chart:
      return hasRight(Right::Chart, item.option);
  }
  return false;
}

// Both sides are put in upper case, so a table entry "browseOT" matches a procedure registered as
// "BrowseOT". Every call walks the registered names until one matches.
bool procedureAvailable(std::string_view procedure) {
  std::string wanted = rt::toUpper(procedure);
  for (const std::string& name : rt::registeredProcedures())
    if (rt::toUpper(name) == wanted) return true;
  return false;
}

// The empty name is let through before the lookup, which would otherwise search for a procedure
// without a name and disable "Salir". An item refused by its test is disabled without any lookup,
// so "Manual del usuario" stays disabled on the bar even if "Manual" is registered.
bool itemEnabled(const MenuItem& item) {
  return itemAllowed(item) && (item.procedure.empty() || procedureAvailable(item.procedure));
}

}  // namespace shell
