/*
 * Turns the choices of a filter window into filter texts and hands them to the queries, reports or
 * workbook of scheduled trips or of trips made. One window class serves both kinds; a constant
 * Member picks the table, the entries and the targets. The entries are bound to LOC, criteria()
 * copies it into a FiltroViajesCriteria, and the ArmaFiltro functions build the texts from that
 * copy without touching the window. Setup has to come before Review, Report or Export, since it
 * gives the choices their starting values.
 */
#include "trips/filtros.h"

#include <functional>
#include <vector>

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "people/formparts.h"
#include "people/selectchofer.h"
#include "shell/dashboard.h"
#include "shell/filterwindow.h"
#include "shell/windowparts.h"
#include "trips/consultas.h"
#include "trips/reportes.h"
#include "vehicles/selectunidad.h"

namespace trips {

namespace {

using dict::CHO;
using dict::CIU;
using dict::CVI;
using dict::UNI;
using dict::VIA;
using shell::appendCondition;
using shell::chosen;
using shell::codeCondition;
using shell::dayText;

// The vehicle, driver and origin conditions of the filter over a trip
// table (prefix "cvi" or "via").
std::vector<std::string> otherConditions(const FiltroViajesCriteria& c, const std::string& p) {
  std::vector<std::string> out;
  // Empty conditions are dropped here, so ArmaFiltroVP can take an empty result to mean that
  // nothing but the date restricts the trips.
  auto add = [&out](std::string s) {
    if (!s.empty()) out.push_back(std::move(s));
  };
  add(codeCondition(" " + p + ":unidad", {c.unidades, shell::kAnySpecific}, c.unidadInicial,
                    c.unidadFinal, c.unidadEspecifica));
  add(codeCondition(" " + p + ":chofer", {c.choferes, shell::kAnySpecific}, c.choferInicial,
                    c.choferFinal, c.choferEspecifico));
  add(shell::valueCondition(" " + p + ":origen", c.origen));
  return out;
}

}  // namespace

// Only "Específica" gives a date condition here; the range's dates are not read. For a day text d
// and one origin the result has the form (cvi:Fecha = d or cvi:FechaRegreso = d ...) and the
// origin's condition; with no other condition the parentheses are left off.
std::string ArmaFiltroVP(const FiltroViajesCriteria& c) {
  std::string f;
  const std::vector<std::string> others = otherConditions(c, "cvi");
  if (chosen(c.fechas, shell::kEspecifica)) {
    const std::string d = dayText(c.fechaEspecifica);
    f = "cvi:Fecha = " + d + " or cvi:FechaRegreso = " + d +
        shell::WeekdayClause(c.fechaEspecifica);
    // "or" binds looser than "and": the date's conditions hold together.
    if (!others.empty()) f = "(" + f + ")";
  }
  for (const std::string& o : others) appendCondition(f, o);
  return f;
}

std::string ArmaFiltroViajes(const FiltroViajesCriteria& c) {
  std::string f =
      shell::dateCondition("via:Inicio", c.fechas, c.fechaInicial, c.fechaFinal, c.fechaEspecifica);
  for (const std::string& o : otherConditions(c, "via")) appendCondition(f, o);
  return f;
}

// Only the choice that belongs to the order limits the upper list. With order "Chofer" and a range
// of vehicles, the drivers are limited by the driver choice alone, while the vehicle range reaches
// the trips through the other filter.
std::string ArmaFiltroMaestro(const FiltroViajesCriteria& c) {
  if (chosen(c.orden, "Unidad"))
    return codeCondition(" UNI:CODIGO", {c.unidades, shell::kAnySpecific}, c.unidadInicial,
                         c.unidadFinal, c.unidadEspecifica);
  if (chosen(c.orden, "Chofer"))
    return codeCondition(" CHO:CODIGO", {c.choferes, shell::kAnySpecific}, c.choferInicial,
                         c.choferFinal, c.choferEspecifico);
  if (chosen(c.orden, "Origen")) return shell::valueCondition(" CIU:Nombre", c.origen);
  // "Fecha" ends here: its query is not grouped under an upper list, so it needs no master filter.
  return {};
}

namespace {

// Holds what the window's entries show and change. ORIGEN is sized 41, one more than the forty
// characters of its "@s40" entry, so a longer picture needs a larger field.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::CStringField FECHAS{this, "FECHAS", 20};
  rt::CStringField UNIDADES{this, "UNIDADES", 20};
  rt::CStringField CHOFERES{this, "CHOFERES", 20};
  rt::CStringField ORIGEN{this, "ORIGEN", 41};
  rt::CStringField ORDEN{this, "ORDEN", 20};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::CStringField UNIDADINICIAL{this, "UNIDADINICIAL", 11};
  rt::CStringField UNIDADFINAL{this, "UNIDADFINAL", 11};
  rt::CStringField UNIDADESPECIFICA{this, "UNIDADESPECIFICA", 11};
  rt::CStringField CHOFERINICIAL{this, "CHOFERINICIAL", 11};
  rt::CStringField CHOFERFINAL{this, "CHOFERFINAL", 11};
  rt::CStringField CHOFERESPECIFICO{this, "CHOFERESPECIFICO", 11};
};

// What sets the two windows apart.
struct Member {
  const char* name;
  const char* caption;
  int option;
  // Also picks the table, the queries, the reports and the workbook, so it tells trips made from
  // scheduled ones throughout Filtro, not just in the date entries.
  bool dateRange;              // trips made: a range of start dates too
  const char* specificDateId;  // the specific date's entry
};

// Option 17 is also the one the scheduled trips' queries run under.
const Member kProgramados{"filtroVP", "Consulta de viajes programados", 17, false, "?LOC:FECHAE"};
const Member kRealizados{"filtroViajes", "Consulta de viajes realizados", 18, true,
                         "?LOC:FECHAESPECIFICA"};

// The dates' groups, the specific date's entry under the member's id.
shell::CriterionGroups dateGroups(const Member& m) {
  shell::CriterionGroups g = shell::dateGroups("?TAB1");
  // declaration() and Setup() both take the groups from here, so the entry that is declared and
  // the criterion that drives it have the same id. driverGroups() serves both in the same way.
  g.one.id = m.specificDateId;
  return g;
}

shell::CriterionGroups driverGroups() {
  return shell::codeGroups("?TAB1", "?RANGOCHOFERES", "Choferes:", "?CHOFERESPECIFICO",
                           "Chofer específico:", "Buscar chofer");
}

// Takes the record by reference because the controls are bound to its fields; the record has to
// outlive the window made from them.
rt::WindowDecl declaration(const Member& m, LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = m.name;
  d.caption = m.caption;
  std::vector<rt::ControlDecl>& c = d.controls;
  c = {
      rt::sheet("?Sheet1"),
      rt::tab("?TAB1", "Filtro").in("?Sheet1"),
      rt::dropList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS)
          .in("?TAB1")
          .withPicture("@s10")
          .withFrom(m.dateRange ? shell::kCriterionValues : "Todas|Específica")
          .withTip("Fechas a consultar"),
      rt::dropList("?LOC:UNIDADES", "&Unidades:", LOC.UNIDADES)
          .in("?TAB1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValues)
          .withTip("Unidades a consultar"),
      rt::dropList("?LOC:CHOFERES", "C&hoferes:", LOC.CHOFERES)
          .in("?TAB1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValuesMasculine)
          .withTip("Choferes a consultar"),
      rt::dropCombo("?LOC:ORIGEN", "&Origen:", "@s40", LOC.ORIGEN)
          .in("?TAB1")
          .withTip("Punto de origen"),
      rt::dropList("?LOC:ORDEN", "O&rden:", LOC.ORDEN)
          .in("?TAB1")
          .withPicture("@s10")
          .withFrom("Fecha|Unidad|Chofer|Origen")
          .withTip("Campo para ordenar la consulta"),
  };
  if (m.dateRange)
    shell::add(c, shell::criterionGroups(dateGroups(m), LOC.FECHAINICIAL, LOC.FECHAFINAL,
                                         LOC.FECHAESPECIFICA));
  else
    shell::add(c, shell::specificGroup(dateGroups(m), LOC.FECHAESPECIFICA));
  shell::add(c, shell::criterionGroups(shell::vehicleGroups("?TAB1"), LOC.UNIDADINICIAL,
                                       LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA));
  shell::add(c, shell::criterionGroups(driverGroups(), LOC.CHOFERINICIAL, LOC.CHOFERFINAL,
                                       LOC.CHOFERESPECIFICO));
  shell::add(c, {
                    rt::button("?VER", "R&evisar"),
                    rt::button("?REPORTE", "&Reporte").beside(),
                    rt::button("?EXCEL", "E&xcel").beside(),
                    rt::button("?CANCEL", "&Volver").beside(),
                });
  return d;
}

// A base class instead of a member, so that LOC exists before the FilterWindow constructor gets a
// declaration bound to its fields, and is destroyed after that window. Bases are built in the
// order listed, so Locals must stay ahead of FilterWindow in Filtro.
struct Locals {
  LocRecord LOC;
};

class Filtro : private Locals, public shell::FilterWindow {
 public:
  explicit Filtro(const Member& m) : FilterWindow(m.name, declaration(m, LOC), m.option), m_(m) {}

 protected:
  void Setup() override {
    if (m_.dateRange) {
      OpenTable(cl::relate(dict::choferes), true);
      OpenTable(cl::relate(dict::ciudades), false);
      OpenTable(cl::relate(dict::viajes), true);
    } else {
      OpenTable(cl::relate(dict::calviajes), true);
      OpenTable(cl::relate(dict::choferes), true);
      OpenTable(cl::relate(dict::ciudades), false);
    }
    UseTable(cl::access(dict::unidades));
    // With these values and a blank origin, no condition restricts the trips. The drivers' value
    // is the masculine one, to match what their drop list offers.
    LOC.FECHAS = shell::kTodas;
    LOC.UNIDADES = shell::kTodas;
    LOC.CHOFERES = shell::kTodos;
    LOC.ORDEN = "Fecha";
    // A member with no date range declares no range group nor its calendars.
    AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, dateGroups(m_), LOC.FECHAINICIAL, LOC.FECHAFINAL,
                     LOC.FECHAESPECIFICA);
    AddCodeCriterion("?LOC:UNIDADES", LOC.UNIDADES, shell::vehicleGroups("?TAB1"),
                     LOC.UNIDADINICIAL, LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA,
                     vehicles::UnidadExiste, vehicles::EligeUnidad);
    AddCodeCriterion("?LOC:CHOFERES", LOC.CHOFERES, driverGroups(), LOC.CHOFERINICIAL,
                     LOC.CHOFERFINAL, LOC.CHOFERESPECIFICO, people::ChoferExiste,
                     people::EligeChofer);
    // Cities to choose from; none is added here.
    origen_.Init(*this, control("?LOC:ORIGEN"), LOC.ORIGEN, cl::access(dict::ciudades));
    origen_.AddSortOrder(CIU.KeyNombre);
    origen_.AddField(CIU.NOMBRE, "Ciudad", "@s40", 160);
    // Choosing a city puts its name, not its ID, into LOC.ORIGEN, because the filters compare
    // origins by name.
    origen_.AddUpdateField(CIU.NOMBRE, LOC.ORIGEN);
    AddItem(origen_);
    shell::WhiteEntries(window());
    firstField = control("?LOC:FECHAS");
    window().display();
  }

  // Builds both texts from one copy of the choices, so the upper list and the trips agree. The
  // date order needs just the trip filter; the other three also pass the master filter. An order
  // outside the four opens nothing.
  void Review() override {
    const FiltroViajesCriteria c = criteria();
    const std::string f = filter(c);
    const std::string master = ArmaFiltroMaestro(c);
    if (m_.dateRange) {
      if (chosen(c.orden, "Fecha"))
        BrowseConsultaViajes(c.orden, f);
      else if (chosen(c.orden, "Unidad"))
        consultaViajesUnidad(f, master);
      else if (chosen(c.orden, "Chofer"))
        consultaViajesChoder(f, master);
      else if (chosen(c.orden, "Origen"))
        consultaViajesOrigen(f, master);
      return;
    }
    if (chosen(c.orden, "Fecha"))
      consultaVP(c.orden, f);
    else if (chosen(c.orden, "Unidad"))
      consultaVPUnidad(f, master);
    else if (chosen(c.orden, "Chofer"))
      consultaVPChofer(f, master);
    else if (chosen(c.orden, "Origen"))
      consultaVPOrigen(f, master);
  }

  void Report() override {
    const FiltroViajesCriteria c = criteria();
    const std::string f = filter(c);
    using Report = void (*)(std::string);
    struct Order {
      const char* name;
      Report scheduled, made;
    };
    // Reports take the trip filter alone, without the master filter. For example, trips made in
    // order "Origen" call ReporteViajesOrigen(f).
    for (const Order& o : {Order{"Fecha", ReporteVpFecha, ReporteViajesFecha},
                           Order{"Unidad", ReporteVpUnidad, ReporteViajesUnidad},
                           Order{"Chofer", ReporteVpChofer, ReporteViajesChofer},
                           Order{"Origen", ReporteVpOrigen, ReporteViajesOrigen}})
      if (chosen(c.orden, o.name)) (m_.dateRange ? o.made : o.scheduled)(f);
  }

  // The trips in the chosen order (any other: record order), one row each
  // from row 5 under the headings of row 4.
  void Export() override {
    const FiltroViajesCriteria c = criteria();
    rt::TableDef& table = m_.dateRange ? dict::viajes : dict::calviajes;
    cl::FileManager& trips = cl::access(table);
    cl::FileManager& uni = cl::access(dict::unidades);
    cl::FileManager& cho = cl::access(dict::choferes);
    if (trips.Open() != cl::LevelBenign) return;
    uni.Open();
    cho.Open();
    {
      // The inner block ends the view's life before the tables it reads are closed below.
      const char* p = m_.dateRange ? "via:" : "cvi:";
      cl::ViewManager view(trips);
      view.AddJoin(uni, UNI.KeyCodigo, m_.dateRange ? VIA.UNIDAD : CVI.UNIDAD);
      view.AddJoin(cho, CHO.KeyCodigo, m_.dateRange ? VIA.CHOFER : CVI.CHOFER);
      // Starts an order without a key for AppendOrder to extend. In order "Fecha", trips made sort
      // by via:Inicio and scheduled ones by cvi:fecha; the other field names are the same under
      // both prefixes.
      view.AddSortOrder(nullptr);
      for (const auto& [order, field] :
           {std::pair{"Fecha", m_.dateRange ? "Inicio" : "fecha"}, std::pair{"Unidad", "unidad"},
            std::pair{"Chofer", "chofer"}, std::pair{"Origen", "origen"}})
        if (chosen(c.orden, order)) view.AppendOrder(std::string(p) + field);
      view.SetPassReading(true);
      // The filter has to be in place before the view opens, and Restart sets the starting point
      // for the Next calls below. The first step that fails stops the chain, and no workbook is
      // written.
      const bool ready = view.SetFilter(filter(c)) == cl::LevelBenign &&
                         view.Open() == cl::LevelBenign && view.Restart() == cl::LevelBenign;
      if (ready) {
        using XW = shell::XlsWriter;
        const XW::Align R = XW::AlignRight, L = XW::AlignLeft;
        shell::SheetLayout layout;
        layout.fileName = m_.dateRange ? "viajes.xls" : "calendarioviajes.xls";
        layout.title = m_.dateRange ? "Viajes" : "Viajes programados";
        layout.headerRow = 4;
        // These seven columns must keep the order of the seven cells filled below, for both kinds
        // of trip.
        layout.columns = {{"Inicio", R, R}, {"Fin", R, R},     {"Unidad", L, L},   {"Chofer", L, L},
                          {"Origen", L, L}, {"Destino", L, R}, {"Recorrido", R, R}};
        // Counted from one, columns 3 to 6 are the texts Unidad, Chofer, Origen and Destino, which
        // need more room than dates and numbers.
        layout.widths = [](XW& x) { x.SetColumnWidth(3, 6, 50); };
        const bool made = m_.dateRange;
        shell::ExportSheet(layout, [&view, made](std::vector<shell::SheetCell>& cells) {
          // Each call moves on one trip and fills one row from the record buffers; false, at the
          // end of the view or when a read fails, means there are no more rows.
          if (view.Next() != cl::LevelBenign) return false;
          using SC = shell::SheetCell;
          if (made)
            cells = {SC::ofDate(VIA.INICIO),
                     SC::ofDate(VIA.FIN),
                     SC::ofText(UNI.DESCRIPCION.get()),
                     SC::ofText(CHO.NOMBRE.get()),
                     SC::ofText(VIA.ORIGEN.get()),
                     SC::ofText(VIA.DESTINO.get()),
                     SC::ofNumber(VIA.RECORRIDO.get().toDouble())};
          else
            cells = {SC::ofDate(CVI.FECHA),
                     SC::ofDate(CVI.FECHALLEGADA),
                     SC::ofText(UNI.DESCRIPCION.get()),
                     SC::ofText(CHO.NOMBRE.get()),
                     SC::ofText(CVI.ORIGEN.get()),
                     SC::ofText(CVI.DESTINO.get()),
                     SC::ofNumber(CVI.DISTANCIA.get().toDouble())};
          return true;
        });
      }
      // Runs whether or not the view became ready, since it may have opened before a later step
      // failed.
      view.Close();
    }
    cho.Close();
    uni.Close();
    trips.Close();
  }

 private:
  // The field prefix must go with the table in use: via: for viajes, cvi: for calviajes.
  std::string filter(const FiltroViajesCriteria& c) const {
    return m_.dateRange ? ArmaFiltroViajes(c) : ArmaFiltroVP(c);
  }

  // Copies the entries whatever the choices are, even values the present choice does not use; the
  // ArmaFiltro functions look at the choice to decide which of them count.
  FiltroViajesCriteria criteria() const {
    FiltroViajesCriteria c;
    c.fechas = LOC.FECHAS.get();
    c.unidades = LOC.UNIDADES.get();
    c.choferes = LOC.CHOFERES.get();
    c.fechaInicial = LOC.FECHAINICIAL;
    c.fechaFinal = LOC.FECHAFINAL;
    c.fechaEspecifica = LOC.FECHAESPECIFICA;
    c.unidadInicial = LOC.UNIDADINICIAL.get();
    c.unidadFinal = LOC.UNIDADFINAL.get();
    c.unidadEspecifica = LOC.UNIDADESPECIFICA.get();
    c.choferInicial = LOC.CHOFERINICIAL.get();
    c.choferFinal = LOC.CHOFERFINAL.get();
    c.choferEspecifico = LOC.CHOFERESPECIFICO.get();
    c.origen = LOC.ORIGEN.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  const Member& m_;
  people::StripedCombo origen_;
};

}  // namespace

// The window lives only for this call; the result of Run is left in cl::ResponseCode for the
// caller.
void filtroVP() {
  Filtro w(kProgramados);
  cl::ResponseCode = w.Run();
}

void filtroViajes() {
  Filtro w(kRealizados);
  cl::ResponseCode = w.Run();
}

}  // namespace trips
