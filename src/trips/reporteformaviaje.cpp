/*
 * Prints one trip made as a form: a company heading, a block with the trip's vehicle, driver and
 * start, then a line for each stop. structure() lays out the bands, whose controls point at the
 * shared dictionary buffers, and reporteFormaViaje() hands that layout to RunPrintout together
 * with the tables that fill those buffers. The caller must leave a stop of the wanted trip in the
 * VIP buffer.
 */
#include "trips/reporteformaviaje.h"

#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace trips {

namespace {

using dict::CHO;
using dict::UNI;
using dict::VIA;
using dict::VIP;
using shell::GLO;
using shell::report::labelAt;
using shell::report::valueAt;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "viaparadas Report";
  s.title = "Viaje realizado";
  // The page header starts at 250 and is 490 high, so the body area begins at 740; change one and
  // the other has to follow.
  s.area = {250, 740, 8000, 9760};
  cl::ReportBand header{"?Header", 250, 250, 8000, 490, {}};
  header.controls = {
      cl::rfield(0, 20, "@s60", cl::valueOf(GLO.EMPRESA))
          .width(8000)
          .centred()
          .font("MS Sans Serif", 8),
      cl::rtext(0, 198, "Viaje realizado").width(8000).centred(),
  };
  s.pageHeader = header;

  // The trip, once, above its stops.
  cl::ReportBand trip{"?Viaje", 0, 0, 8000, 1104, {}};
  trip.controls = {
      labelAt(208, 104, "Unidad:"),
      valueAt(719, 104, "@s30", UNI.DESCRIPCION),
      labelAt(4063, 104, "Origen:"),
      valueAt(4771, 104, "@s40", VIA.ORIGEN).width(2604),
      labelAt(208, 271, "Chofer:"),
      valueAt(719, 271, "@s30", CHO.NOMBRE),
      labelAt(4063, 271, "Recorrido:"),
      valueAt(4792, 271, "@n-14.2", VIA.RECORRIDO),
      valueAt(5677, 271, "@s10", UNI.MEDICION),
      labelAt(208, 458, "Inicio:"),
      valueAt(719, 458, "@d6", VIA.INICIO),
      valueAt(1448, 458, "@t1", VIA.HORA),
      labelAt(354, 865, "Fecha"),
      labelAt(823, 865, "Hora"),
      labelAt(1229, 865, "Lugar"),
      labelAt(6698, 865, "Recorrido"),
      cl::rhline(0, 1052, 8000),
  };
  // The group breaks on the trip number. The run covers the stops of a single trip, so the value
  // stays the same and the block is printed once.
  s.groups = {{"?Viaje", cl::valueOf(VIP.VIAJE), trip, {}}};

  cl::ReportBand detail{"?Detail", 0, 0, 8000, 229, {}};
  detail.controls = {
      valueAt(52, 42, "@d6", VIP.FECHA),
      valueAt(729, 42, "@t1", VIP.HORA),
      valueAt(1229, 42, "@s40", VIP.LUGAR).width(3100),
      valueAt(6375, 42, "@n-14.2", VIP.KILOMETRAJE),
      valueAt(7260, 42, "@s10", UNI.MEDICION),
  };
  s.details = {detail};
  return s;
}

}  // namespace

// The trip is listed first among the related tables because its CHOFER and UNIDAD supply the keys
// for the driver and the vehicle.
void reporteFormaViaje() {
  // The trip, its driver and its vehicle are read from the stop the list
  // left in the buffer, then every stop of that trip.
  shell::report::RunPrintout({"reporteFormaViaje",
                              &dict::viaparadas,
                              &VIP.KeyViaje,
                              rt::Value(VIP.VIAJE.get()),
                              &VIP.VIAJE,
                              {},
                              {{&dict::viajes, &VIA.keyId, &VIP.VIAJE},
                               {&dict::choferes, &CHO.KeyCodigo, &VIA.CHOFER},
                               {&dict::unidades, &UNI.KeyCodigo, &VIA.UNIDAD}},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace trips
