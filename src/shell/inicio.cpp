// The main window: the menus and toolbar that reach every part of the
// system, and the attention dashboard measured from the working date. The
// login runs before it opens; it opens maximised.

#include <algorithm>
#include <memory>

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/dashboard.h"
#include "shell/followinglist.h"
#include "shell/listwindow.h"
#include "shell/menubar.h"
#include "shell/menus.h"
#include "shell/procedures.h"
#include "shell/session.h"
#include "shell/windowparts.h"

namespace shell {

namespace {

using dict::CHO;
using dict::CVI;
using dict::DPR;
using dict::POL;
using dict::PRE;
using dict::SEP;
using dict::SER;
using dict::UNI;

// Names the group in both the declaration and menuBar_.Build, which must agree.
constexpr const char* kMenuGroup = "?MenuItems";
// Shows no row: the lists' filter until the login has run.
constexpr const char* kNothing = "0";

// One list of the dashboard with record buttons: its controls, its form and
// the option that owns its data (the right to change it).
struct DashList {
  const char* tab;
  const char* tabText;
  // Also the key by which browseOf picks the browse.
  const char* list;
  const char* tip;
  const char* prefix;  // of the button ids: "?Insert<prefix>" ...
  // The name given to procedureAvailable and CallProcedure.
  const char* form;
  // Set as the browse's askProcedure and registered with AddProcedure, so it must differ from list
  // to list.
  int procedure;  // the window manager's procedure number
  int option;
};

// The row order is the order of the tabs. The detail list is absent because it has no buttons,
// form or tab of its own; createLists sets it up separately.
const DashList kLists[] = {
    {"?Tab:1", "Servicios programados", "?ListServicios", "Servicios programados", "Servicio",
     "UpdateServicios", 2, 13},
    {"?Tab:2", "Reparaciones programadas", "?ListProgramas", "Reparaciones programadas", "Programa",
     "UpdateProgramacionReparaciones", 3, 11},
    {"?Tab:3", "Pólizas por vencer:", "?ListPolizas", "Pólizas por vencer", "Poliza",
     "UpdatePolizas", 4, 1},
    {"?Tab:4", "Viajes para hoy", "?ListViajes", "Viajes programados", "Viaje", "Updatecalviajes",
     1, 17},
    {"?Tab:5", "Licencias por vencer:", "?ListLicencias", "Licencias por vencer", "Licencia",
     "UpdateChoferes", 5, 2},
};

// "Insert" with the prefix "Servicio" gives "?InsertServicio"; the declaration and wireActions
// both build their ids here, so they match.
std::string buttonId(const char* what, const DashList& l) {
  return std::string("?") + what + l.prefix;
}

// Declares the controls from the same tables the window later walks: menu items, toolbar buttons,
// then one tab with a list and four record buttons for each row of kLists. A row added to one of
// these tables therefore gets its controls here without further code.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "Inicio";
  d.caption = "Marvesta Quendralix";
  d.icon = "1.ico";
  d.width = 834;
  d.height = 381;
  d.dialog = false;
  d.maximize = true;
  d.controls = menuItemControls(mainMenuItems(), kMenuGroup);
  d.controls.push_back(rt::group("?Toolbar", ""));
  bool first = true;
  for (const ToolbarButton& b : toolbarButtons()) {
    rt::ControlDecl c = rt::button(b.id(), "")
                            .in("?Toolbar")
                            .withIcon(b.icon)
                            .withTip(b.tip)
                            .withMsg(b.tip)
                            .withSize(45, 36);
    if (!first) c.beside();
    first = false;
    d.controls.push_back(c);
  }
  d.controls.push_back(rt::staticText("?Prompt", "Procesos que requieren su atención:"));
  d.controls.push_back(rt::button("?Actualizar", "Actualizar avisos")
                           .beside()
                           .withSize(70, 21)
                           .withTip("Actualizar las tablas de avisos")
                           .withMsg("Actualizar las tablas de avisos"));
  d.controls.push_back(rt::sheet("?Sheet").withSize(596, 320));
  for (const DashList& l : kLists) {
    d.controls.push_back(rt::tab(l.tab, l.tabText).in("?Sheet"));
    // The programmes' tab holds two lists, so its main list is 150 high rather than 260 and leaves
    // room for the 90 of the details.
    const bool two = std::string(l.list) == "?ListProgramas";
    d.controls.push_back(
        rt::list(l.list).in(l.tab).immediate().withTip(l.tip).withSize(0, two ? 150 : 260));
    d.controls.push_back(rt::button(buttonId("Insert", l), "Agregar").in(l.tab));
    d.controls.push_back(rt::button(buttonId("Change", l), "Editar").in(l.tab).beside());
    d.controls.push_back(rt::button(buttonId("Delete", l), "Borrar").in(l.tab).beside());
    d.controls.push_back(rt::button(buttonId("View", l), "Ver").in(l.tab).beside());
    if (two) {
      rt::ControlDecl details = rt::list("?ListDetalles")
                                    .in(l.tab)
                                    .immediate()
                                    .withTip("Detalles de la reparación")
                                    .withSize(0, 90);
      details.prompt = "Detalles:";
      d.controls.push_back(details);
    }
  }
  return d;
}

// Owns the dashboard's browses and ties them to their controls. Init logs in, opens the tables,
// builds the lists with a filter that passes no row, opens the window, wires the buttons and then
// installs the real filters. Afterwards TakeAccepted starts procedures through open(), which
// resets the window when they return.
class InicioWindow : public cl::ProcedureWindow {
 public:
  // Binds each browse to its primary table; controls, columns and sort orders come later, in
  // createLists.
  InicioWindow()
      : ProcedureWindow("Inicio", declaration()),
        servicios_(cl::access(dict::servicios)),
        programas_(cl::access(dict::prorep)),
        detalles_(cl::access(dict::deprorep)),
        polizas_(cl::access(dict::polizas)),
        viajes_(cl::access(dict::calviajes)),
        licencias_(cl::access(dict::choferes)) {
    enterPressesButtons = false;
    focusColour = false;
  }

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    // The main window opens once the user has logged in, whole.
    Login();
    // A halted login ends Init before the dashboard's tables are opened here.
    if (HaltRequested) return cl::LevelFatal;
    firstField = control("?Prompt");
    for (rt::TableDef* t :
         {&dict::servicios, &dict::prorep, &dict::deprorep, &dict::polizas, &dict::calviajes,
          &dict::choferes, &dict::unidades, &dict::serviciosPreventivo})
      OpenTable(cl::relate(*t), false);
    UseTable(cl::access(dict::colorsis));
    // The browses are set up before the window opens, and kNothing keeps the tab lists empty until
    // BuildFilters below.
    createLists();
    OpenWindow();
    menuBar_.Build(window(), mainMenuItems(), kMenuGroup);
    ApplyColours();
    rt::Window& w = window();
    // After ApplyColours, so that the white of the lists is the last colour set.
    for (const char* id : {"?ListServicios", "?ListProgramas", "?ListDetalles", "?ListPolizas",
                           "?ListViajes", "?ListLicencias"})
      w.setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    w.setProp(control("?Prompt"), rt::Prop::Trn, 1);
    w.setProp(control("?ListDetalles:Prompt"), rt::Prop::Trn, 1);
    AlertEnter();
    SetAlerts();
    // Esc closes the window on top, never the main window: here it is an
    // alerted key that does nothing.
    w.alert(rt::KeyEsc);
    // Needs the login's outcome for the rights and an open window for disabling buttons, so it
    // follows both.
    wireActions();
    // The filters replace kNothing before the Reset below, so that reset already works with the
    // dashboard's rows.
    BuildFilters();
    Reset(false);
    return cl::LevelBenign;
  }

  // Once open: the items the user may not use are disabled, for the whole
  // run. An item whose procedure is not built is disabled too.
  void WindowOpened() override {
    rt::Window& w = window();
    for (const MenuItem& i : mainMenuItems())
      if (!itemEnabled(i)) w.disable(control(i.id()));
    for (const ToolbarButton& b : toolbarButtons())
      if (!procedureAvailable(b.procedure)) w.disable(control(b.id()));
    // Follows the loops above, so the menu bar is synchronised with the final state of the items.
    menuBar_.Sync();
    ProcedureWindow::WindowOpened();
  }

  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign) return rc;
    // Copied once, as the procedures opened below may run windows of their own while the toolbar
    // loop still compares it.
    const int c = field();
    if (c == control("?Actualizar")) {
      Update();
      InstallFilters();
      Reset(false);
      return cl::LevelBenign;
    }
    for (const MenuItem& i : mainMenuItems()) {
      if (c != control(i.id())) continue;
      // An empty procedure name marks an item that closes the main window.
      if (i.procedure.empty()) {
        window().close();
      } else {
        open(i.procedure);
      }
      return cl::LevelBenign;
    }
    for (const ToolbarButton& b : toolbarButtons())
      if (c == control(b.id())) open(b.procedure);
    return cl::LevelBenign;
  }

  // The dashboard's filters from the working date at login, installed and
  // filled; "Actualizar avisos" installs the same texts again.
  void BuildFilters() {
    // Kept in filters_, so a later refresh does not follow a change of GLO.FECHA.
    filters_ = BuildDashboardFilters(GLO.FECHA);
    InstallFilters();
  }

  // detalles_ is not among them: its rows come from the range and filter that Follow sets, and it
  // refills with programas_.
  void InstallFilters() {
    const DashboardFilters& f = filters_;
    install(viajes_, f.viajes);
    install(programas_, f.programas);
    install(polizas_, f.polizas);
    install(licencias_, f.licencias);
    install(servicios_, f.servicios);
  }

 private:
  // Resets the window after the procedure returns, so that the lists can pick up rows it changed.
  // The procedure's return value is not used.
  void open(const std::string& procedure) {
    Update();
    cl::CallProcedure(procedure, cl::RequestCode);
    Reset(false);
  }

  void install(ListBrowse& b, const std::string& filter) {
    b.SetFilter(filter);
    // A list not filled yet only takes the text and is left for a later Reset to fill. A filled
    // one is read again and starts from the top, since its old position may no longer pass the
    // filter.
    if (b.filled()) {
      b.ResetFromView();
      b.ResetQueue(cl::BrowseManager::Fill::Top);
    }
  }

  // An id that matches none of the four tests falls to licencias_, so a new row in kLists needs
  // its own test here.
  ListBrowse& browseOf(const DashList& l) {
    std::string id = l.list;
    if (id == "?ListServicios") return servicios_;
    if (id == "?ListProgramas") return programas_;
    if (id == "?ListPolizas") return polizas_;
    if (id == "?ListViajes") return viajes_;
    return licencias_;
  }

  // Declared height over 11 per row, at least one: 260 gives 23 rows, 150 gives 13 and 90 gives 8.
  int pageRowsOf(int list) const { return std::max(1, window().controlDecl(list).height / 11); }

  // Works in two stages: the loop gives every list of kLists the same base settings and its form,
  // then each list gets its order, columns, find descriptor and any joins. Some settings of the
  // second stage override the loop's, so the stages cannot be swapped.
  void createLists() {
    for (const DashList& l : kLists) {
      ListBrowse& b = browseOf(l);
      b.Init(*this, control(l.list), &cl::relate(b.primaryFile().table()));
      b.askProcedure = l.procedure;
      // Lists on tabs not shown yet have no height to measure: the page
      // holds what the list's declared height shows.
      b.pageRows = pageRowsOf(control(l.list));
      b.oddBackground = cl::kStripeColour;
      b.PrepareListControl(false, false);
      // Copied and captured by value, so the stored handler does not depend on the loop's
      // variables.
      std::string form = l.form;
      AddProcedure(l.procedure, [form] {
        // A negative result is turned into a cancelled response, so a ResponseCode left from
        // earlier cannot pass for a completed form.
        if (cl::CallProcedure(form, cl::RequestCode) < 0) cl::ResponseCode = cl::RequestCancelled;
      });
    }

    // The two looked-up rows supply the UNI and SEP columns shown beside the service's own fields.
    servicios_.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, SER.UNIDAD);
    servicios_.AddJoin(cl::access(dict::serviciosPreventivo), SEP.keyCodigo, SER.CODIGO);
    // By the next date, every service included: the date's key leaves out a
    // service scheduled by distance only (next date 0), which the filter's
    // distance terms must see.
    servicios_.AddSortOrder(nullptr, nullptr);
    servicios_.view().AppendOrder("SER:ProximaFecha");
    servicios_.SetFilter(kNothing);
    servicios_.AddField(SER.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    servicios_.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
    servicios_.AddField(SER.CODIGO, {"Código", 44, "@s10", 'L', 2, true, "Servicio"});
    servicios_.AddField(SEP.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2, true, "Servicio"});
    servicios_.AddField(SER.PROXIMADISTANCIA,
                        {"Distancia", 48, "@n17.2", 'R', 2, true, "Próximo servicio"});
    servicios_.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 2, true, "Próximo servicio"});
    servicios_.AddField(SER.PROXIMAFECHA, {"Fecha", 44, "@d17", 'R', 2, true, "Próximo servicio"});
    servicios_.AddField(SER.PRIORIDAD, {"Prioridad", 38, "@s6", 'L', 2});
    // Without a column description these are carried with the row but not shown.
    servicios_.AddField(SER.DISTANCIAANTICIPACION);
    servicios_.AddField(UNI.KILOMETRAJE);
    servicios_.AddField(SER.ID);
    // Triples of heading, picture and field name, the form parseFindDescriptor splits; it would
    // cut a part longer than 32 characters.
    servicios_.findDescriptor =
        "Código|@s10|SER:Unidad|Descripción|@s30|UNI:Descripcion|Código|@s10|SER:Codigo|"
        "Descripción|@s40|sep:Descripcion|Distancia|@n17.2|SER:ProximaDistancia|Fecha|@d17|"
        "SER:ProximaFecha|Prioridad|@s6|SER:Prioridad|";

    programas_.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, PRE.UNIDAD);
    programas_.AddSortOrder(nullptr, &PRE.KeyFecha);
    programas_.SetFilter(kNothing);
    // Replaces the stripe colour set in the loop; the control is then prepared again with
    // different flags.
    programas_.oddBackground = -1;
    programas_.PrepareListControl(true, true);
    programas_.AddField(PRE.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    programas_.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
    programas_.AddField(PRE.FECHA, {"Fecha", 44, "@d6", 'R', 2});
    // Has no column but must stay among the fields: detalles_ reads it from the selected row to
    // find its lines.
    programas_.AddField(PRE.ID);
    programas_.findDescriptor =
        "Código|@s10|pre:Unidad|Descripción|@s30|UNI:Descripcion|Fecha|@d6|pre:Fecha|";

    // Outside kLists, so the loop's settings are repeated here by hand; no askProcedure is set.
    detalles_.Init(*this, control("?ListDetalles"), &cl::relate(dict::deprorep));
    detalles_.oddBackground = cl::kStripeColour;
    detalles_.pageRows = pageRowsOf(control("?ListDetalles"));
    detalles_.PrepareListControl(false, false);
    // Comes before Follow, which limits the current sort order and therefore needs it to be this
    // key's.
    detalles_.AddSortOrder(nullptr, &DPR.KeyReparacion);
    // The lines of the programme selected above, refilled also when its
    // form returns.
    detalles_.Follow(programas_, PRE.ID, DPR.KeyReparacion);
    detalles_.AddField(DPR.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    detalles_.AddField(DPR.TIPO, {"Tipo", 160, "@s40", 'L', 2});
    detalles_.AddField(DPR.ID);
    detalles_.findDescriptor = "Descripción|@s40|dpr:Descripcion|Tipo|@s40|dpr:Tipo|";

    polizas_.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, POL.UNIDAD);
    polizas_.AddSortOrder(nullptr, &POL.keyVencimiento);
    polizas_.SetFilter(kNothing);
    polizas_.oddBackground = -1;
    polizas_.AddField(POL.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    polizas_.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
    polizas_.AddField(POL.NUMERO, {"Póliza", 80, "@s20", 'L', 2});
    polizas_.AddField(POL.IMPORTE, {"Importe", 60, "@n-14.2", 'R', 2});
    polizas_.AddField(POL.VENCE, {"Vencimiento", 44, "@d6", 'R', 2});
    polizas_.AddField(POL.ID);
    // The policy form takes the vehicle from the vehicles' buffer: the
    // selected row's vehicle, never one read for another row.
    polizas_.AddField(UNI.CODIGO);
    polizas_.findDescriptor =
        "Código|@s10|POL:Unidad|Descripción|@s30|UNI:Descripcion|Póliza|@s20|POL:Numero|"
        "Importe|@n-14.2|POL:Importe|Vencimiento|@d6|POL:Vence|";

    viajes_.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CVI.UNIDAD);
    viajes_.AddSortOrder(nullptr, &CVI.keyFecha);
    viajes_.SetFilter(kNothing);
    viajes_.AddField(CVI.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    viajes_.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
    viajes_.AddField(CVI.HORA, {"Hora", 30, "@t1", 'R', 2});
    viajes_.AddField(CVI.ORIGEN, {"Origen", 120, "@s40", 'L', 2});
    viajes_.AddField(CVI.DESTINO, {"Destino", 120, "@s40", 'L', 2});
    viajes_.AddField(CVI.HORAREGRESO, {"Regreso", 30, "@t1", 'R', 2});
    viajes_.AddField(CVI.ID);
    viajes_.findDescriptor =
        "Código|@s10|cvi:Unidad|Descripción|@s30|UNI:Descripcion|Hora|@t1|cvi:Hora|Origen|@s40|"
        "cvi:Origen|Destino|@s40|cvi:Destino|Regreso|@t1|cvi:HoraRegreso|";

    // No join is needed, as every column comes from the drivers' own record.
    licencias_.AddSortOrder(nullptr, &CHO.keyVenceLicencia);
    licencias_.SetFilter(kNothing);
    licencias_.PrepareListControl(true, true);
    licencias_.AddField(CHO.CODIGO, {"Código", 44, "@s10", 'L', 2, true, "Chofer"});
    licencias_.AddField(CHO.NOMBRE, {"Nombre", 120, "@s30", 'L', 2, true, "Chofer"});
    licencias_.AddField(CHO.LICENCIA, {"Licencia", 120, "@s30", 'L', 2});
    licencias_.AddField(CHO.VENCIMIENTO, {"Vencimiento", 44, "@d6", 'R', 2});
    licencias_.AddField(CHO.ID);
    licencias_.findDescriptor =
        "Código|@s10|CHO:Codigo|Nombre|@s30|CHO:Nombre|Licencia|@s30|CHO:Licencia|Vencimiento|"
        "@d6|CHO:Vencimiento|";
  }

  // The record buttons act only after a login; each needs the user's right
  // on the option that owns the data (viewing too), and the form must exist.
  void wireActions() {
    rt::Window& w = window();
    for (const DashList& l : kLists) {
      ListBrowse& b = browseOf(l);
      const bool form = procedureAvailable(l.form);
      // A refused button gets slot 0, so the browse has no control for that action, and is
      // disabled on screen. All three conditions must hold: a login, an available form and the
      // right on l.option.
      auto wire = [&](const char* what, Right right, int& slot) {
        int c = control(buttonId(what, l));
        bool allowed = LoggedIn && form && hasRight(right, l.option);
        slot = allowed ? c : 0;
        if (!allowed) w.disable(c);
      };
      wire("Insert", Right::Add, b.insertControl);
      wire("Change", Right::Change, b.changeControl);
      wire("Delete", Right::Delete, b.deleteControl);
      wire("View", Right::View, b.viewControl);
      // Called once the four slots hold their final values.
      DressListButtons(b, 0);
    }
  }

  MenuBar menuBar_;
  DashboardFilters filters_;
  ListBrowse servicios_;
  ListBrowse programas_;
  // Declared after programas_, so it is destroyed before the list it points to.
  FollowingList detalles_;
  ListBrowse polizas_;
  ListBrowse viajes_;
  ListBrowse licencias_;
};

}  // namespace

void Inicio() {
  InicioWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace shell
