/*
 * Shows the scheduled services that pass a filter, as one list in a chosen order or beneath a list
 * of vehicles or service types. The flat query is a class over the joined view of the services;
 * the other two are constant descriptions run by shell::RunTwoLevel. No insert, change or delete
 * button and no form is set, so these queries are for looking only. Which view of the vehicles a
 * query joins depends on whether its upper list already uses unidades.
 */
#include "planning/consultaservicios.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "planning/views.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"

namespace planning {

namespace {

using dict::SEP;
using dict::SER;
using dict::TIS;
using dict::UNI;
using dict::UNI2;

// The group heading over date, distance and unit of measure; those columns must stay next to each
// other and carry the same text to read as one group.
constexpr const char* kNext = "Próximo servicio";
constexpr const char* kCaption = "Servicios programados";

// --- By date ------------------------------------------------------------------

rt::WindowDecl byDateDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseConsultaServicios";
  d.caption = "Servicios programados";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Servicios registrados"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

shell::FlatQuerySettings byDateSettings() {
  shell::FlatQuerySettings s;
  s.list = "?Browse:1";
  s.sheet = "?CurrentTab";
  s.closeButton = "?Close";
  // Seven triples of heading, picture and field, closed by bars. A column changed in SetupBrowse
  // should be checked against its triple here, as nothing links the two.
  s.findDescriptor =
      "Código|@s10|SER:Codigo|Descripción|@s40|SER:Descripcion|Código|@s10|SER:Unidad|"
      "Descripción|@s40|UNI:Descripcion|Fecha|@d17|SER:ProximaFecha|Distancia|@n_11|"
      "SER:ProximaDistancia|Tipo|@s40|sep:Tipo|Prioridad|@s6|SER:Prioridad|";
  s.tab = "?Tab:1";
  // Pairs of a choice and the field it sorts by: the order "Fecha" leads to "SER:ProximaFecha".
  // The names are those offered by the filter window, so they must be spelled alike in both
  // places.
  s.orders = {{"Unidad", "SER:Unidad"}, {"Fecha", "SER:ProximaFecha"}, {"Tipo", "ser:tipo"}};
  return s;
}

class ByDate : public shell::FlatQuery {
 public:
  // The base takes the filter before the order, the reverse of this constructor. Both are strings,
  // so the compiler would not notice a swap.
  ByDate(std::string order, std::string filter)
      : FlatQuery("BrowseConsultaServicios", byDateDeclaration(), cl::relate(dict::servicios),
                  byDateSettings(), std::move(filter), std::move(order)) {}

 protected:
  int OpenTables() override { return services_.OpenJoined(*this); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The 0 stands where the service list passes its entry control: this window has no field for
    // typing a code, and it uses a StepLocator instead of an EntryLocator.
    services_.Setup(b, locator_, 0);
    b.AddField(SER.CODIGO, {"Código", 44, "@s10", 'L', 2, true, "Servicio"});
    b.AddField(SER.DESCRIPCION, {"Descripción", 132, "@s40", 'L', 2, true, "Servicio"});
    b.AddField(SER.UNIDAD, {"Código", 40, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2, true, "Unidad"});
    b.AddField(SER.PROXIMAFECHA, {"Fecha", 53, "@d17", 'R', 2, true, kNext});
    b.AddField(SER.PROXIMADISTANCIA, {"Distancia", 46, "@n_11", 'R', 2, true, kNext});
    // The heading is empty because the column just names the unit of the distance to its left, as
    // in 5,000 followed by "Km".
    b.AddField(SER.UNIDADDISTANCIA, {"", 54, "@s10", 'L', 2, true, kNext});
    b.AddField(SEP.TIPO, {"Tipo", 115, "@s40", 'L', 2});
    b.AddField(SER.PRIORIDAD, {"Prioridad", 38, "@s6", 'L', 2});
    // Seven fields added without a column description. The casts give the braced list a single
    // element type, which could not be deduced from pointers to different field classes.
    for (rt::Field* f :
         {static_cast<rt::Field*>(&SER.TIEMPOANTICIPACION),
          static_cast<rt::Field*>(&SER.DISTANCIAANTICIPACION),
          static_cast<rt::Field*>(&SER.AVISOTIEMPO), static_cast<rt::Field*>(&SER.AVISODISTANCIA),
          static_cast<rt::Field*>(&SER.ID), static_cast<rt::Field*>(&SEP.CODIGO),
          static_cast<rt::Field*>(&UNI.CODIGO)})
      b.AddField(*f);
  }

 private:
  ServicesByCode services_;
  cl::StepLocator locator_;
};

// --- By vehicle and by type ---------------------------------------------------------

shell::TwoLevelWindow window() {
  // Built anew for each call; the close button is the one control this code adds.
  shell::TwoLevelWindow w = twoLevelWindow(
      kCaption, kCaption, {rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana")});
  // Both queries list services below, so the lower table is set here and the upper one in each
  // description.
  w.settings.lowerTable = &dict::servicios;
  return w;
}

// The unit beside each service is its vehicle's: in the query by vehicle,
// the vehicle selected above, read through the second view of unidades so
// as to leave the master list's buffer alone.
const shell::TwoLevelMember kByVehicle{
    .name = "consultaServiciosUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &SER.KeyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Descripcion|@s40|SER:Descripcion|Fecha|@d17|SER:ProximaFecha|Distancia|@n_11|"
        "SER:ProximaDistancia|Tipo|@s20|SER:Tipo|Prioridad|@s6|SER:Prioridad|",
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          // The join looks up the service's own UNIDAD. Its fields must then be read through UNI2,
          // as the MEDICION column does; UNI would give the buffer of the upper list.
          b.AddJoin(cl::access(dict::Unidades2), UNI2.KeyCodigo, SER.UNIDAD);
          b.AddField(SER.DESCRIPCION, {"Descripcion", 165, "@s40", 'L', 2});
          b.AddField(SER.PROXIMAFECHA, {"Fecha", 50, "@d17", 'L', 2, true, kNext});
          b.AddField(SER.PROXIMADISTANCIA, {"Distancia", 40, "@n_11", 'R', 2, true, kNext});
          b.AddField(UNI2.MEDICION, {"", 54, "@s10", 'L', 2, true, kNext});
          b.AddField(SER.TIPO, {"Tipo", 85, "@s20", 'L', 2});
          b.AddField(SER.PRIORIDAD, {"Prioridad", 38, "@s6", 'L', 2});
          b.AddField(SER.ID);
          b.AddField(SER.UNIDAD);
        },
    .tables = {&dict::Unidades2}};

// Types and services are tied by text, not by number: TIS.CONCEPTO of the selected type is matched
// with the type stored in the service, through SER.KeyTipo. A service therefore appears under a
// type when it holds that type's wording.
const shell::TwoLevelMember kByType{
    .name = "consultaServiciosTipo",
    .tab = "Por tipo",
    .upperTip = "Tipos de servicios programados",
    .upper = &dict::TipoServicio,
    .upperKey = &TIS.KeyConcepto,
    .upperLink = &TIS.CONCEPTO,
    .lowerKey = &SER.KeyTipo,
    .upperFind = "Tipo de servicio|@s40|tis:Concepto|",
    .lowerFind =
        "Descripción|@s40|SER:Descripcion|Fecha|@d17|SER:ProximaFecha|Distancia|@n17.2|"
        "SER:ProximaDistancia|Tipo|@s20|SER:Tipo|Prioridad|@s6|SER:Prioridad|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(TIS.CONCEPTO, {"Tipo de servicio", 160, "@s40", 'L', 2});
          // Carried without a heading; the link to the lower list uses CONCEPTO, not this ID.
          b.AddField(TIS.ID);
        },
    .lowerColumns =
        [](shell::ListBrowse& b) {
          // The upper list reads TipoServicio here, so the ordinary view of unidades is free for
          // the join and no second view is needed.
          b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, SER.UNIDAD);
          b.AddField(SER.DESCRIPCION, {"Descripción", 165, "@s40", 'L', 2});
          b.AddField(SER.PROXIMAFECHA, {"Fecha", 51, "@d17", 'L', 2, true, kNext, 'C'});
          // Distances have two decimals in this query, and the lower find text uses the same
          // "@n17.2"; the query by vehicle shows whole numbers with "@n_11".
          b.AddField(SER.PROXIMADISTANCIA, {"Distancia", 45, "@n17.2", 'R', 2, true, kNext});
          b.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 2, true, kNext});
          b.AddField(SER.TIPO, {"Tipo", 85, "@s20", 'L', 2});
          b.AddField(SER.PRIORIDAD, {"Prioridad", 38, "@s6", 'L', 2});
          b.AddField(SER.ID);
          b.AddField(UNI.CODIGO);
        },
    .tables = {&dict::unidades}};

}  // namespace

void BrowseConsultaServicios(std::string order, std::string filter) {
  // Both strings are traced first, because the next statement moves them into the window.
  cl::TraceCall("BrowseConsultaServicios", order, filter);
  ByDate w(std::move(order), std::move(filter));
  cl::ResponseCode = w.Run();
}

void consultaServiciosUnidad(std::string detail, std::string master) {
  // The detail text filters servicios and the master text filters unidades; their order in the
  // call decides which list each one restricts.
  shell::RunTwoLevel(kByVehicle, window(), std::move(detail), std::move(master));
}

void consultaServiciosTipo(std::string detail, std::string master) {
  shell::RunTwoLevel(kByType, window(), std::move(detail), std::move(master));
}

}  // namespace planning
