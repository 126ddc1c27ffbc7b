/*
 * Prints the repair programmes that pass a filter in three arrangements that share one routine.
 * Each public function only describes its report in a Member: title, key, columns and, if it has
 * one, a group. run() turns that into a report structure and starts it over prorep, with lookups
 * for the requester and the vehicle.
 */
#include "planning/reporteprogramas.h"

#include <optional>
#include <vector>

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/groupedreport.h"

namespace planning {

namespace {

using dict::PERS;
using dict::PRE;
using dict::UNI;
using namespace shell::report;

// The header ends at 250 + 938 = 1188, exactly where the body area starts, so the two change
// together.
constexpr cl::ReportArea kHeaderArea{250, 250, 8000, 938};
constexpr cl::ReportArea kArea{250, 1188, 8000, 9313};

// The key must bring equal breakOn values together: vehicles read as A, B, A would print three
// groups instead of two.
struct Group {
  rt::Field* breakOn;
  std::vector<cl::ReportControl> controls;
  int height;
};

struct Member {
  const char* procedure;
  const char* title;
  int pageX;  // the page number's place
  rt::Key* key;
  rt::Field* step;
  // Headings and detail columns have separate positions and pictures, so moving a column means
  // editing both lists.
  std::vector<Column> headings;
  std::vector<Column> detail;
  std::optional<Group> group;
};

void run(const Member& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  cl::ReportStructure s;
  s.jobName = "prorep Report";
  s.title = m.title;
  s.area = kArea;
  const HeaderAt at{1917, 4167, 6698, 7156, 6698, m.pageX, 677, 865, 0, false};
  s.pageHeader = pageHeader(kHeaderArea, at, m.title, m.headings);
  // Without a group the list stays empty and the rows simply follow in key order.
  if (m.group)
    s.groups = {{"?Group", cl::valueOf(*m.group->breakOn),
                 groupHeader(m.group->controls, kArea.width, m.group->height), std::nullopt}};
  cl::ReportBand detail = detailBand(m.detail, kArea.width, 219);
  // A Column gives no vertical place, so the whole row is set at 31 within the 219-high band.
  for (cl::ReportControl& c : detail.controls) c.y = 31;
  s.details = {detail};
  Run({m.procedure,
       &dict::prorep,
       m.key,
       {},
       m.step,
       {{&dict::personas, &PERS.KeyId, &PRE.SOLICITA},
        {&dict::unidades, &UNI.KeyCodigo, &PRE.UNIDAD}},
       "MarvestaQuendralix",
       {}},
      s, std::move(filter));
}

}  // namespace

void reporteRPunidad(std::string filter) {
  run({"reporteRPunidad",
       "Reparaciones programadas por unidad",
       7396,
       &PRE.KeyUnidad,
       &PRE.UNIDAD,
       {{"Fecha", &PRE.FECHA, "@s10", 167, 0}, {"Solicita", &PERS.NOMBRE, "@s40", 760, 0}},
       {{nullptr, &PRE.FECHA, "@d6", 21, 0}, {nullptr, &PERS.NOMBRE, "@s40", 760, 2708}},
       Group{&PRE.UNIDAD,
             {labelAt(156, 94, "Unidad:"), valueAt(563, 94, "@s10", PRE.UNIDAD),
              valueAt(1271, 94, "@s30", UNI.DESCRIPCION).width(2083)},
             354}},
      std::move(filter));
}

// Groups break on the requester's number while the header shows the name, so two people with the
// same name stay apart.
void reporteRPsolicita(std::string filter) {
  run({"reporteRPsolicita",
       "Reparaciones programadas por solicitante",
       7344,
       &PRE.KeyPersona,
       &PRE.SOLICITA,
       {{"Fecha", &PRE.FECHA, "@s10", 167, 0}, {"Unidad", &PRE.UNIDAD, "@s10", 698, 0}},
       {{nullptr, &PRE.FECHA, "@d6", 21, 0},
        {nullptr, &PRE.UNIDAD, "@s10", 698, 0},
        {nullptr, &UNI.DESCRIPCION, "@s30", 1438, 2083}},
       Group{&PRE.SOLICITA,
             {labelAt(104, 115, "Solicita:"), valueAt(531, 115, "@s40", PERS.NOMBRE).width(2708)},
             406}},
      std::move(filter));
}

// With no group header, the vehicle and the requester are both printed on each row.
void reporteRPfecha(std::string filter) {
  run({"reporteRPfecha",
       "Reparaciones programadas por fecha",
       7344,
       &PRE.KeyFecha,
       &PRE.FECHA,
       {{"Fecha", &PRE.FECHA, "@s10", 167, 0},
        {"Unidad", &PRE.UNIDAD, "@s10", 698, 0},
        {"Solicita", &PERS.NOMBRE, "@s40", 3604, 0}},
       {{nullptr, &PRE.FECHA, "@d6", 21, 0},
        {nullptr, &PRE.UNIDAD, "@s10", 698, 0},
        {nullptr, &UNI.DESCRIPCION, "@s30", 1438, 2083},
        {nullptr, &PERS.NOMBRE, "@s40", 3604, 2708}},
       std::nullopt},
      std::move(filter));
}

}  // namespace planning
