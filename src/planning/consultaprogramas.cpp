/*
 * Shows the repair programmes that pass a filter, either as one flat list or beneath a list of
 * vehicles or requesters. The flat query is a class over the joined view of the programmes. The
 * other two are constant descriptions, given to shell::RunTwoLevel with a window that both share.
 * Filters arrive as finished text and are handed on unchanged. All three queries use the same
 * buttons, the same form and the same option number.
 */
#include "planning/consultaprogramas.h"

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "planning/updateprogramacion.h"
#include "planning/views.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"

namespace planning {

namespace {

using dict::PERS;
using dict::PRE;
using dict::UNI;

// Insert, change and delete need the rights of the programmes' option.
constexpr int kOption = 11;
constexpr const char* kCaption = "Reparaciones programadas";
constexpr const char* kLowerTip = "Reparaciones programadas";

// One set of buttons for the three queries, since the settings of each refer to these names; a
// button renamed here must be renamed in byDateSettings and in window().
std::vector<rt::ControlDecl> buttons() {
  return {
      rt::button("?Insert", "&Agregar").withTip("Agregar registro"),
      rt::button("?Change", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete", "&Eliminar").beside().withTip("Borrar registro"),
      rt::button("?View", "&Ver").beside().withTip("Consultar registro"),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
}

// --- In number order ----------------------------------------------------------

rt::WindowDecl byDateDeclaration() {
  rt::WindowDecl d;
  d.procedure = "consultaRPfecha";
  d.caption = "Programación de reparaciones";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por fecha").in("?CurrentTab"),
      rt::list("?Browse:1")
          .in("?Tab:1")
          .immediate()
          .withTip("Reparaciones programadas")
          .withMsg("Reparaciones programadas"),
      rt::staticText("?String1", "Control - F: Buscar"),
  };
  // The shared buttons are appended last, after the sheet and the search hint.
  for (const rt::ControlDecl& b : buttons()) d.controls.push_back(b);
  return d;
}

shell::FlatQuerySettings byDateSettings() {
  shell::FlatQuerySettings s;
  s.list = "?Browse:1";
  s.sheet = "?CurrentTab";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.viewButton = "?View";
  s.closeButton = "?Close";
  // Each searchable column takes three parts, heading, picture and field; "Id|@n_10|pre:Solicita|"
  // searches the requester's number.
  s.findDescriptor =
      "Fecha|@d6|pre:Fecha|Código|@s10|pre:Unidad|Descripción|@s40|UNI:Descripcion|Id|@n_10|"
      "pre:Solicita|Nombre|@s40|pers:Nombre|";
  s.sortHeader = false;
  s.form = UpdateProgramacionReparaciones;
  s.option = kOption;
  return s;
}

class ByDate : public shell::FlatQuery {
 public:
  // The filter is taken by value and moved into the base, which is the one that keeps it; nothing
  // in this class reads it afterwards.
  explicit ByDate(std::string filter)
      : FlatQuery("consultaRPfecha", byDateDeclaration(), cl::relate(dict::prorep),
                  byDateSettings(), std::move(filter)) {}

 protected:
  // Opening and setting up both go through programmes_, the view that the programme list also
  // uses, here with other headings for the requester.
  int OpenTables() override { return programmes_.OpenJoined(*this); }
  void SetupBrowse() override { programmes_.Setup(browse(), "Id", "Solicita"); }

 private:
  ProgrammesByNumber programmes_;
};

// --- Beside each vehicle or requester --------------------------------------------

shell::TwoLevelWindow window() {
  shell::TwoLevelWindow w = twoLevelWindow(kCaption, kLowerTip, buttons());
  // A reference, so the assignments below change the settings inside w, which is then returned.
  shell::TwoLevelSettings& s = w.settings;
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  // The lower list shows programmes in both queries; the upper table differs and therefore stands
  // in each description.
  s.lowerTable = &dict::prorep;
  s.sortHeader = true;
  s.form = UpdateProgramacionReparaciones;
  s.option = kOption;
  return w;
}

// The two lists are tied by upperLink and lowerKey: the code of the vehicle selected above picks
// the programmes under that code in PRE.KeyUnidad. With vehicle "A10" selected, the lower list
// holds the programmes whose UNIDAD is "A10", less those the detail filter drops.
const shell::TwoLevelMember kByVehicle{
    .name = "consultaRPUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &PRE.KeyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind = "Fecha|@d6|pre:Fecha|Id|@n_10|pre:Solicita|Nombre|@s40|pers:Nombre|",
    .upperColumns = shell::vehicleColumns(44, 120),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          // A programme stores just the requester's number, so the name column depends on this
          // join; personas is listed in .tables below for the same reason.
          b.AddJoin(cl::access(dict::personas), PERS.KeyId, PRE.SOLICITA);
          b.AddField(PRE.FECHA, {"Fecha", 40, "@d6", 'R', 2, true, {}, 'L'});
          b.AddField(PRE.SOLICITA, {"Id", 56, "@n_10", 'R', 2, true, "Solicita"});
          b.AddField(PERS.NOMBRE, {"Nombre", 160, "@s40", 'L', 2, true, "Solicita"});
          // Fields without a heading or picture, added after the three visible columns.
          b.AddField(PRE.ID);
          b.AddField(PRE.UNIDAD);
          b.AddField(PERS.ID);
        },
    .tables = {&dict::personas}};

// The vehicle code beside each programme is the joined vehicle's: blank
// when the code the programme holds finds none.
const shell::TwoLevelMember kByRequester{
    .name = "consultaRPsolicita",
    .tab = "Por solicitante",
    .upperTip = "Personas registradas",
    .upper = &dict::personas,
    .upperKey = &PERS.KeyId,
    .upperLink = &PERS.ID,
    .lowerKey = &PRE.KeyPersona,
    .upperFind = "Id|@n3|pers:Id|Nombre|@s40|pers:Nombre|",
    .lowerFind = "Fecha|@d6|pre:Fecha|Código|@s10|UNI:Codigo|Descripción|@s30|UNI:Descripcion|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          // The upper list reads personas itself, so this query needs a join for the vehicle
          // alone.
          b.AddField(PERS.ID, {"Id", 22, "@n3", 'R', 2});
          b.AddField(PERS.NOMBRE, {"Nombre", 160, "@s40", 'L', 2});
        },
    .lowerColumns =
        [](shell::ListBrowse& b) {
          b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, PRE.UNIDAD);
          b.AddField(PRE.FECHA, {"Fecha", 48, "@d6", 'R', 2});
          b.AddField(UNI.CODIGO, {"Código", 40, "@s10", 'L', 2, true, "Unidad"});
          b.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
          // PRE.UNIDAD is the code the programme stores, as against UNI.CODIGO above, which comes
          // from the vehicle found.
          b.AddField(PRE.ID);
          b.AddField(PRE.SOLICITA);
          b.AddField(PRE.UNIDAD);
        },
    .tables = {&dict::unidades}};

}  // namespace

void consultaRPfecha(std::string filter) {
  // Traced before the move below, since the string's contents cannot be relied on once it has been
  // moved from.
  cl::TraceCall("consultaRPfecha", filter);
  ByDate w(std::move(filter));
  cl::ResponseCode = w.Run();
}

void consultaRPUnidad(std::string detail, std::string master) {
  // The first string restricts the programmes and the second the vehicles. Both are plain strings,
  // so swapping them would compile and put each filter on the wrong table.
  shell::RunTwoLevel(kByVehicle, window(), std::move(detail), std::move(master));
}

void consultaRPsolicita(std::string detail, std::string master) {
  shell::RunTwoLevel(kByRequester, window(), std::move(detail), std::move(master));
}

}  // namespace planning
