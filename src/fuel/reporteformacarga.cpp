/*
 * Prints one fuel load as a column of labelled values under a page header. structure() lays out
 * the page, and reporteFormaCarga() looks the load up by the folio that the caller left in the CAR
 * buffer, joined with its station and vehicle.
 */
#include "fuel/reporteformacarga.h"

#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace fuel {

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;
using shell::GLO;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "Cargas Report";
  s.title = "Carga de combustible";
  s.area = {250, 1000, 8000, 9750};
  cl::ReportBand header{"?Header", 250, 250, 8000, 700, {}};
  header.controls = {
      cl::rfield(0, 0, "@s60", cl::valueOf(GLO.EMPRESA)).width(8000).centred().bold(),
      cl::rtext(0, 250, "Carga de combustible").width(8000).centred().bold(),
      cl::rtext(6700, 0, "Página:"),
      cl::rpage(7250, 0, "@N3").left(),
      cl::rhline(0, 560, 8000),
  };
  s.pageHeader = header;

  // The lines print in this order. The vehicle's description and the station's name are fields of
  // UNI and COM, so they depend on the lookups given to RunPrintout().
  const std::vector<shell::report::LabelledValue> lines = {
      {"Folio:", &CAR.FOLIO, "@n_10"},
      {"Referencia:", &CAR.REFERENCIA, "@s20"},
      {"Fecha:", &CAR.FECHA, "@d6"},
      {"Unidad:", &UNI.DESCRIPCION, "@s30"},
      {"Estación:", &COM.NOMBRE, "@s60"},
      {"Combustible:", &CAR.COMBUSTIBLE, "@s40"},
      {"Cantidad:", &CAR.CANTIDAD, "@n10.2"},
      {"Precio unitario:", &CAR.PRECIO_UNITARIO, "@n10.2"},
      {"Importe:", &CAR.IMPORTE, "@n-11.2"},
      {"Recorrido anterior:", &CAR.KILOMETRAJE_ANTERIOR, "@n10"},
      {"Recorrido actual:", &CAR.KILOMETRAJE_ACTUAL, "@n10"},
      {"Distancia recorrida:", &CAR.RECORRIDO, "@n10"},
      {"Rendimiento", &CAR.RENDIMIENTO, "@n12.2"},
  };
  // The height stays 0 until the lines are placed, because it follows from where they end.
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 0, {}};
  // Numbers end where a 12-character number would.
  const int y = shell::report::AddLabelledValues(detail.controls,
                                                 {1000, 2600, 0, 104, 250, 800, 5000}, lines);
  // Placed from the y that AddLabelledValues() returned, so the box moves along when lines are
  // added to or taken from the list.
  detail.controls.push_back(cl::rcheck(1000, y + 52, "Tanque Lleno", cl::valueOf(CAR.TANQUELLENO)));
  // Leaves 248 from the top of the check box to the end of the band (300 less 52).
  detail.height = y + 300;
  s.details = {detail};
  return s;
}

}  // namespace

void reporteFormaCarga() {
  // The folio is converted to a value of its own before the printout starts reading cargas, whose
  // records go through the same CAR buffer.
  shell::report::RunPrintout({"reporteFormaCarga",
                              &dict::cargas,
                              &CAR.KeyFolio,
                              rt::Value(static_cast<long long>(CAR.FOLIO.get())),
                              &CAR.FOLIO,
                              {{&dict::companias, &COM.KeyCodigo, &CAR.ESTACION},
                               {&dict::unidades, &UNI.KeyCodigo, &CAR.UNIDAD}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace fuel
