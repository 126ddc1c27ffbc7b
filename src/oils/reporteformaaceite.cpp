/*
 * Prints a single oil load as labelled lines. reporteFormaAceite takes the load's number from the
 * ACE buffer, asks RunPrintout for the aceites record by KeyId, with the vehicle and the oil
 * looked up beside it, and hands over the layout that structure builds.
 */
#include "oils/reporteformaaceite.h"

#include <vector>

#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace oils {

namespace {

using dict::ACE;
using dict::REF;
using dict::UNI;
using shell::GLO;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "aceites Report";
  s.title = "Carga de aceite";
  s.area = {250, 1000, 8000, 9750};
  // The band starts at 250 and is 700 high, so it ends at 950, 50 above the top of the detail
  // area.
  cl::ReportBand header{"?Header", 250, 250, 8000, 700, {}};
  header.controls = {
      cl::rpage(7250, 0, "<<#"),
      cl::rtext(0, 250, "Carga de aceite").width(8000).centred().bold(),
      cl::rfield(0, 0, "@s60", cl::valueOf(GLO.EMPRESA)).width(8000).centred().bold(),
      cl::rhline(0, 560, 8000),
  };
  s.pageHeader = header;

  // The order here is the printing order. Recorrido carries a second field, the vehicle's unit of
  // measure.
  const std::vector<shell::report::LabelledValue> lines = {
      {"Concepto:", &ACE.CONCEPTO, "@s30"},
      {"Tipo:", &ACE.TIPO, "@s40"},
      {"Fecha:", &ACE.FECHA, "@d6"},
      {"Unidad:", &UNI.DESCRIPCION, "@s30"},
      {"Recorrido:", &ACE.KILOMETRAJE, "@n10.2", &UNI.MEDICION, "@s10"},
      {"Cantidad:", &ACE.CANTIDAD, "@n10.2"},
      {"UM:", &ACE.UM, "@s20"},
      {"Precio unitario:", &ACE.PRECIOUNITARIO, "@n10.2"},
      {"Importe:", &ACE.IMPORTE, "@n14.2"},
  };
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 0, {}};
  // The band is declared with height 0 and takes its real height from the lines laid out plus 104,
  // so it follows the list when a line is added.
  detail.height = shell::report::AddLabelledValues(
                      detail.controls, {1000, 2600, 3700, 104, 250, 1000, 5000}, lines) +
                  104;
  s.details = {detail};
  return s;
}

}  // namespace

void reporteFormaAceite() {
  shell::report::RunPrintout({"reporteFormaAceite",
                              &dict::aceites,
                              &ACE.KeyId,
                              rt::Value(static_cast<long long>(ACE.ID.get())),
                              &ACE.ID,
                              {{&dict::unidades, &UNI.KeyCodigo, &ACE.UNIDAD},
                               {&dict::refacciones, &REF.KeyCodigo, &ACE.CODIGO}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace oils
