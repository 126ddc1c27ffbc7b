/*
 * Builds and runs landscape reports over two tables: scheduled trips from calviajes and trips made
 * from viajes. Each public procedure passes a small member record, with its title, key and step
 * field, to runScheduled or runMade, which traces the call, builds the page layout and hands both
 * to the shared Run with the caller's filter. Columns point at the dictionary buffers that the
 * main table and its lookups fill. The scheduled layout changes its columns and group with the
 * Grouping; the layout for trips made varies only in its title and the place of the hour.
 */
#include "trips/reportes.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/text.h"
#include "shell/groupedreport.h"

namespace trips {

namespace {

using dict::CHO;
using dict::CVI;
using dict::UNI;
using dict::VIA;
using namespace shell::report;

constexpr const char* kCreator = "marvesta";

// A group follows its key, which orders text without regard to case.
cl::ValueFn caseless(rt::Field& f) {
  // The lambda keeps a reference to the field itself, so it reads the current record whenever it
  // is called, and the field must outlive the report. Codes such as ab1 and AB1 give the same
  // value and stay in one group.
  return [&f] { return rt::Value(rt::toUpper(f.value().toText())); };
}

// --- Scheduled trips -----------------------------------------------------------

enum class Grouping { None, Vehicle, Origin, Driver };

// One variant of the scheduled report. key and grouping have to agree: a group breaks when its
// value changes, so records in another order would split one vehicle over several groups.
struct ScheduledMember {
  const char* procedure;
  const char* title;
  rt::Key* key;
  rt::Field* step;
  Grouping grouping;
};

cl::ReportStructure scheduledStructure(const ScheduledMember& m) {
  const bool byVehicle = m.grouping == Grouping::Vehicle;
  const bool byOrigin = m.grouping == Grouping::Origin;
  // Columns 3 and 4: the vehicle and the origin, but the driver where the
  // group already names the vehicle or the origin.
  Column third{"Unidad", &UNI.DESCRIPCION, "@s30", 958, 2000};
  Column fourth{"Origen", &CVI.ORIGEN, "@s40", 2958, 2604};
  int thirdHeading = 1250;
  // Driver grouping and the plain list keep both default columns: the first names the driver in
  // its group header, the second prints no driver.
  if (byVehicle) {
    third = {"Chofer", &CHO.NOMBRE, "@s30", 958, 2000};
    thirdHeading = 969;
  } else if (byOrigin) {
    fourth = {"Chofer", &CHO.NOMBRE, "@s30", 2958, 2604};
  }
  // The third column starts at 958 and is 2000 wide, so it ends at 2958, where the fourth begins.
  // The distance ends at 9030 + 795 = 9825, which leaves 50 before the unit at 9875.
  const std::vector<Column> details = {
      {nullptr, &CVI.FECHA, "@d6", byVehicle ? 0 : 10, 0},
      {nullptr, &CVI.HORA, "@t1", 625, 0},
      {nullptr, third.field, third.picture, third.x, third.width},
      {nullptr, fourth.field, fourth.picture, fourth.x, fourth.width},
      {nullptr, &CVI.DESTINO, "@s40", 5563, 2604},
      {nullptr, &CVI.FECHALLEGADA, "@d6", 8100, 0},
      {nullptr, &CVI.HORALLEGADA, "@t1", 8700, 0},
      // Right-aligned short of the unit after it, room for its largest.
      {nullptr, &CVI.DISTANCIA, "@n-14.2", 9030, 795},
      {nullptr, &CVI.MEDIDA, "@s20", 9875, 0},
  };
  // The headings stand where they stand, not over the columns' starts.
  const std::vector<Column> headings = {
      {"Fecha", &CVI.FECHA, "", byVehicle ? 146 : 323, 0},
      {"Hora", &CVI.HORA, "", byVehicle ? 635 : 729, 0},
      {third.heading, third.field, "", thirdHeading, 0},
      {fourth.heading, fourth.field, "", 2969, 0},
      {"Destino", &CVI.DESTINO, "", 5573, 0},
      {"Llegada", &CVI.FECHALLEGADA, "", 8229, 0},
      {"Distancia", &CVI.DISTANCIA, "", 9479, 0},
  };
  const int labelX = m.grouping == Grouping::Vehicle  ? 9521
                     : m.grouping == Grouping::Origin ? 9500
                     : m.grouping == Grouping::Driver ? 9479
                                                      : 9510;
  cl::ReportStructure s;
  s.jobName = "calviajes Report";
  s.title = m.title;
  s.landscape = true;
  // The page header below starts at 240 and is 906 high, so the body begins at 1146.
  s.area = {250, 1146, 10750, 7000};
  s.pageHeader =
      pageHeader({240, 240, 10750, 906},
                 {2896, 4969, labelX, 9979, labelX, 10167, 677, 844, 0, false}, m.title, headings);
  if (m.grouping != Grouping::None) {
    // The starting values are those for a vehicle. breakOn is the code while value is the
    // description, so two vehicles with the same description stay in separate groups. For an
    // origin the name serves as both.
    const char* label = "Unidad:";
    rt::Field* value = &UNI.DESCRIPCION;
    rt::Field* breakOn = &CVI.UNIDAD;
    const char* picture = "@s30";
    if (byOrigin) {
      label = "Origen:";
      value = breakOn = &CVI.ORIGEN;
      picture = "@s40";
    } else if (m.grouping == Grouping::Driver) {
      label = "Chofer:";
      value = &CHO.NOMBRE;
      breakOn = &CVI.CHOFER;
      picture = "@s40";
    }
    cl::ReportControl shown = valueAt(byVehicle ? 521 : 531, 104, picture, *value);
    shown.width(2667);
    s.groups = {
        {"?Group",
         caseless(*breakOn),
         groupHeader({labelAt(m.grouping == Grouping::Driver ? 52 : 104, 104, label), shown},
                     s.area.width, 375),
         {}}};
  }
  cl::ReportBand detail = detailBand(details, s.area.width, 198);
  // The departure date sits a little lower than the rest of the line.
  detail.controls.front().y = 10;
  // The band is copied into the structure here, so changes to it have to come before.
  s.details = {detail};
  return s;
}

void runScheduled(const ScheduledMember& m, std::string filter) {
  // The filter is traced first, since the call below moves it away.
  cl::TraceCall(m.procedure, filter);
  // Both lookups are made whatever the grouping; the vehicle and driver names on the page come
  // from them, by the codes in the trip.
  Run({m.procedure,
       &dict::calviajes,
       m.key,
       {},
       m.step,
       {{&dict::unidades, &UNI.KeyCodigo, &CVI.UNIDAD},
        {&dict::choferes, &CHO.KeyCodigo, &CVI.CHOFER}},
       kCreator,
       {}},
      scheduledStructure(m), std::move(filter));
}

// --- Trips made ------------------------------------------------------------------

struct MadeMember {
  const char* procedure;
  const char* title;
  rt::Key* key;
  rt::Field* step;
  // Left edge of the hour column: 781 for the origin report and 750 for the other three.
  int timeX;
};

cl::ReportStructure madeStructure(const MadeMember& m) {
  // The vehicle column ends at 1146 + 1979 = 3125, where the driver begins, and the driver column
  // at 5104, where the origin begins.
  const std::vector<Column> details = {
      {nullptr, &VIA.INICIO, "@d6", 31, 0},
      {nullptr, &VIA.HORA, "@t1", m.timeX, 0},
      {nullptr, &UNI.DESCRIPCION, "@s30", 1146, 1979},
      {nullptr, &CHO.NOMBRE, "@s30", 3125, 1979},
      {nullptr, &VIA.ORIGEN, "@s40", 5104, 2604},
      {nullptr, &VIA.RECORRIDO, "@n-14.2", 8990, 0},
      {nullptr, &UNI.MEDICION, "@s10", 10000, 0},
  };
  const std::vector<Column> headings = {
      {"Fecha", &VIA.INICIO, "", 177, 0},        {"Hora", &VIA.HORA, "", 854, 0},
      {"Unidad", &UNI.DESCRIPCION, "", 1156, 0}, {"Chofer", &CHO.NOMBRE, "", 3135, 0},
      {"Origen", &VIA.ORIGEN, "", 5115, 0},      {"Recorrido", &VIA.RECORRIDO, "", 9688, 0},
  };
  cl::ReportStructure s;
  s.jobName = "viajes Report";
  s.title = m.title;
  s.landscape = true;
  s.area = {250, 1146, 10750, 6865};
  s.pageHeader =
      pageHeader({240, 240, 10750, 906}, {2896, 4969, 9448, 9896, 9448, 10083, 646, 865, 10, false},
                 m.title, headings);
  cl::ReportBand detail = detailBand(details, s.area.width, 198);
  // Here the whole line is moved to the same height, where the scheduled report moves just the
  // date.
  for (cl::ReportControl& c : detail.controls) c.y = 10;
  s.details = {detail};
  return s;
}

void runMade(const MadeMember& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::viajes,
       m.key,
       {},
       m.step,
       {{&dict::choferes, &CHO.KeyCodigo, &VIA.CHOFER},
        {&dict::unidades, &UNI.KeyCodigo, &VIA.UNIDAD}},
       kCreator,
       {}},
      madeStructure(m), std::move(filter));
}

}  // namespace

void ReporteVpFecha(std::string filter) {
  runScheduled({"ReporteVpFecha", "Reporte de viajes programados por fecha", &CVI.keyFecha,
                &CVI.FECHA, Grouping::None},
               std::move(filter));
}

void ReporteVpUnidad(std::string filter) {
  runScheduled({"ReporteVpUnidad", "Reporte de viajes programados por unidad", &CVI.keyUnidad,
                &CVI.UNIDAD, Grouping::Vehicle},
               std::move(filter));
}

void ReporteVpOrigen(std::string filter) {
  runScheduled({"ReporteVpOrigen", "Reporte de viajes programados por origen", &CVI.keyOrigen,
                &CVI.ORIGEN, Grouping::Origin},
               std::move(filter));
}

void ReporteVpChofer(std::string filter) {
  runScheduled({"ReporteVpChofer", "Reporte de viajes programados por chofer", &CVI.keyChofer,
                &CVI.CHOFER, Grouping::Driver},
               std::move(filter));
}

// Trips made are not grouped; the key alone decides the order in which they print.
void ReporteViajesFecha(std::string filter) {
  runMade({"ReporteViajesFecha", "Viajes por fecha", &VIA.keyFecha, &VIA.INICIO, 750},
          std::move(filter));
}

void ReporteViajesUnidad(std::string filter) {
  runMade({"ReporteViajesUnidad", "Viajes por unidad", &VIA.keyUnidad, &VIA.UNIDAD, 750},
          std::move(filter));
}

void ReporteViajesOrigen(std::string filter) {
  runMade({"ReporteViajesOrigen", "Viajes por origen", &VIA.keyOrigen, &VIA.ORIGEN, 781},
          std::move(filter));
}

void ReporteViajesChofer(std::string filter) {
  runMade({"ReporteViajesChofer", "Viajes por chofer", &VIA.keyChofer, &VIA.CHOFER, 750},
          std::move(filter));
}

}  // namespace trips
