/*
 * Describes the printed page of one logbook entry as data and hands it to the shell's printout
 * runner. The bands refer to the shared BIT, UNI and CHO buffers, and the run request says which
 * entry to find and which two lookups bring in its vehicle and driver.
 */
#include "logbook/reporteformabitacora.h"

#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace logbook {

namespace {

using dict::BIT;
using dict::CHO;
using dict::UNI;
using shell::GLO;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "bitacora Report";
  s.title = "Registro en bitácora";
  // The body starts where the page header ends: the header is placed at 250 and is 490 high, and
  // 250 + 490 = 740. Change one and the other has to follow, or the two overlap.
  s.area = {250, 740, 8000, 9760};
  s.pageHeader = cl::ReportBand{"?Header",
                                250,
                                250,
                                8000,
                                490,
                                {
                                    cl::rpage(6948, 52, "@p<<#p").size(698, 135).right(),
                                    cl::rtext(3500, 208, "Registro en bitácora"),
                                    cl::rfield(0, 21, "@s60", cl::valueOf(GLO.EMPRESA))
                                        .size(8000, 219)
                                        .centred()
                                        .font("MS Sans Serif", 8),
                                }};
  s.details = {{"?Detail",
                0,
                0,
                8000,
                2260,
                {
                    cl::rtext(208, 104, "Fecha:"),
                    cl::rfield(833, 104, "@d6", cl::valueOf(BIT.FECHA)),
                    cl::rfield(1521, 104, "@t1", cl::valueOf(BIT.HORA)),
                    cl::rtext(208, 323, "Unidad:"),
                    cl::rfield(833, 323, "@s30", cl::valueOf(UNI.DESCRIPCION)).width(3125),
                    cl::rtext(208, 542, "Chofer:"),
                    cl::rfield(833, 542, "@s30", cl::valueOf(CHO.NOMBRE)),
                    cl::rtext(208, 781, "Notas:"),
                    cl::rblock(833, 781, 6354, 833, cl::valueOf(BIT.NOTA)),
                }}};
  return s;
}

}  // namespace

void reporteFormaBitacora() {
  // The ID is copied into the request before the run starts, so the caller must already hold the
  // wanted entry in BIT. Each lookup names a table, its key and the BIT field that supplies the
  // code, so BIT.UNIDAD finds the row behind UNI.DESCRIPCION and BIT.CHOFER the one behind
  // CHO.NOMBRE.
  shell::report::RunPrintout({"reporteFormaBitacora",
                              &dict::bitacora,
                              &BIT.keyId,
                              rt::Value(static_cast<long long>(BIT.ID.get())),
                              &BIT.ID,
                              {{&dict::unidades, &UNI.KeyCodigo, &BIT.UNIDAD},
                               {&dict::choferes, &CHO.KeyCodigo, &BIT.CHOFER}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace logbook
