/*
 * Prints a block for each servicios record that has the code held in the SER buffer. The block
 * starts with labelled values and continues with two schedules side by side, placed relative to
 * where those values end. RunPrintout walks the records by SER.KeyCodigo and looks up the service
 * description and the vehicle, which the detail band prints.
 */
#include "planning/reporteformasp.h"

#include <vector>

#include "dictionary/catalogues.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace planning {

namespace {

using cl::rfield;
using cl::rtext;
using cl::valueOf;
using dict::SEP;
using dict::SER;
using dict::UNI;
using shell::GLO;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "Servicios Report";
  s.title = "Servicio preventivo programado";
  s.area = {250, 900, 8000, 9600};
  cl::ReportBand header{"?Header", 250, 250, 8000, 600, {}};
  header.controls = {
      rfield(0, 0, "@s60", valueOf(GLO.EMPRESA)).width(8000).centred().bold(),
      rtext(0, 220, "Servicio preventivo programado").width(8000).centred().bold(),
      cl::rhline(0, 500, 8000),
  };
  s.pageHeader = header;

  // The height is 0 only until the contents are placed; it is set from the running y at the end.
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 0, {}};
  auto& c = detail.controls;
  int y = shell::report::AddLabelledValues(c, {104, 1000, 0, 104, 198, 1000, 4000},
                                           {{"Unidad:", &UNI.DESCRIPCION, "@s30"},
                                            {"Servicio:", &SEP.DESCRIPCION, "@s40"},
                                            {"Tipo:", &SER.TIPO, "@s20"},
                                            {"Prioridad:", &SER.PRIORIDAD, "@s20"}});
  // The two schedules side by side: by time at the left, by distance at the
  // right. A group that is off prints its zeros blank.
  y += 104;
  // Both halves measure their rows from this top, which keeps them level. With line(n) = 230 + n *
  // 198, row 0 is at top + 230 and row 2 at top + 626.
  const int top = y;
  auto line = [](int n) { return 230 + n * 198; };
  c.push_back(rtext(104, top, "Programar por tiempo").bold());
  c.push_back(rtext(208, top + line(0), "Realizar cada"));
  c.push_back(rfield(1250, top + line(0), "@n_4b", valueOf(SER.PERIODICIDAD)));
  c.push_back(rfield(1700, top + line(0), "@s7", valueOf(SER.UNIDADTIEMPO)));
  c.push_back(rtext(208, top + line(1), "Aviso con anticipación"));
  c.push_back(rtext(208, top + line(2), "Avisar"));
  c.push_back(rfield(1250, top + line(2), "@n_4b", valueOf(SER.TIEMPOANTICIPACION)));
  c.push_back(rtext(1700, top + line(2), "días antes"));
  c.push_back(rtext(208, top + line(3), "Último:"));
  c.push_back(rfield(1250, top + line(3), "@d6", valueOf(SER.FECHAULTIMOSERVICIO)));
  c.push_back(rtext(208, top + line(4), "Próximo:"));
  c.push_back(rfield(1250, top + line(4), "@d17", valueOf(SER.PROXIMAFECHA)));

  // The right half repeats the left one 4000 further across (104 becomes 4104, 1250 becomes 5250),
  // except for the units, which stand at 6300 to clear the wider distance values.
  c.push_back(rtext(4104, top, "Programar por distancia recorrida").bold());
  c.push_back(rtext(4208, top + line(0), "Realizar cada"));
  c.push_back(rfield(5250, top + line(0), "@n10.2b", valueOf(SER.DISTANCIA)));
  c.push_back(rfield(6300, top + line(0), "@s10", valueOf(SER.UNIDADDISTANCIA)));
  c.push_back(rtext(4208, top + line(2), "Avisar"));
  c.push_back(rtext(4650, top + line(2), "Avisar"));
  c.push_back(rfield(5250, top + line(2), "@n10.0b", valueOf(SER.DISTANCIAANTICIPACION)));
  c.push_back(rfield(6300, top + line(2), "@s10", valueOf(SER.UNIDADDISTANCIA)));
  c.push_back(rtext(7200, top + line(2), "Antes"));
  c.push_back(rtext(4208, top + line(3), "Último:"));
  c.push_back(rfield(5250, top + line(3), "@n10.2b", valueOf(SER.DISTANCIAULTIMOSERVICIO)));
  c.push_back(rtext(4208, top + line(4), "Próximo:"));
  c.push_back(rfield(5250, top + line(4), "@n10.2b", valueOf(SER.PROXIMADISTANCIA)));
  c.push_back(rfield(6300, top + line(4), "@s10", valueOf(SER.UNIDADDISTANCIA)));
  // The closing rule is at top + 230 + 5 * 198 = top + 1220, and the band ends 104 below it, at
  // top + 1324. A further row means raising the 5, or the rule would cross it.
  y = top + line(5);
  c.push_back(cl::rhline(0, y, 8000));
  detail.height = y + 104;
  s.details = {detail};
  return s;
}

}  // namespace

void reporteFormaSP() {
  // The code is read from the buffer once, before the run. Both lookups depend on SER alone: the
  // description by the service code, the vehicle by the record's UNIDAD.
  shell::report::RunPrintout({"reporteFormaSP",
                              &dict::servicios,
                              &SER.KeyCodigo,
                              rt::Value(SER.CODIGO.get()),
                              &SER.ID,
                              {{&dict::serviciosPreventivo, &SEP.keyCodigo, &SER.CODIGO},
                               {&dict::unidades, &UNI.KeyCodigo, &SER.UNIDAD}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace planning
