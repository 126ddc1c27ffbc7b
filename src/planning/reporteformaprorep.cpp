/*
 * Prints one repair programme, with the programme's own data in the page header and one detail row
 * per deprorep line. The layout is built afresh for each run and handed to RunPrintout together
 * with the key, the value to select by and the lookups. The shared record buffers tie it together:
 * DPR supplies the programme number, and the PRE, PERS and UNI fields in the header are filled by
 * the lookups.
 */
#include "planning/reporteformaprorep.h"

#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace planning {

namespace {

using cl::rfield;
using cl::rtext;
using cl::valueOf;
using dict::DPR;
using dict::PERS;
using dict::PRE;
using dict::UNI;
using shell::GLO;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "prorep Report";
  s.title = "Reparación programada";
  s.area = {250, 1700, 8000, 8800};
  // The header starts at 250 and is 1400 high, so it ends at 1650, just above the body area that
  // starts at 1700. A taller header needs the area moved down too.
  cl::ReportBand header{"?Header", 250, 250, 8000, 1400, {}};
  header.controls = {
      rfield(0, 0, "@s60", valueOf(GLO.EMPRESA)).width(8000).centred().bold(),
      rtext(0, 220, "Reparación programada").width(8000).centred().bold(),
  };
  shell::report::AddLabelledValues(header.controls, {104, 1000, 0, 500, 198, 1000, 4000},
                                   {{"Unidad:", &UNI.DESCRIPCION, "@s30"},
                                    {"Solicita:", &PERS.NOMBRE, "@s40"},
                                    {"Fecha:", &PRE.FECHA, "@d6"}});
  header.controls.push_back(rtext(104, 1150, "Descripción"));
  header.controls.push_back(rtext(4000, 1150, "Tipo"));
  header.controls.push_back(cl::rhline(0, 1340, 8000));
  s.pageHeader = header;

  // The columns sit under the headings at 104 and 4000. The first ends at 104 + 3800 = 3904, short
  // of the second.
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 198, {}};
  detail.controls = {
      rfield(104, 10, "@s40", valueOf(DPR.DESCRIPCION)).width(3800),
      rfield(4000, 10, "@s40", valueOf(DPR.TIPO)).width(3800),
  };
  s.details = {detail};
  return s;
}

}  // namespace

void reporteFormaProrep() {
  // The lookup order matters: prorep is found from the line first, because the requester and
  // vehicle lookups take their codes from PRE.
  shell::report::RunPrintout({"reporteFormaProrep",
                              &dict::deprorep,
                              &DPR.KeyReparacion,
                              rt::Value(static_cast<long long>(DPR.REPARACION.get())),
                              &DPR.ID,
                              {},
                              {{&dict::prorep, &PRE.KeyId, &DPR.REPARACION},
                               {&dict::personas, &PERS.KeyId, &PRE.SOLICITA},
                               {&dict::unidades, &UNI.KeyCodigo, &PRE.UNIDAD}},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace planning
