#include "oils/reporteformaaceite.h"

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
  cl::ReportBand header{"?Header", 250, 250, 8000, 700, {}};
  header.controls = {
      cl::rpage(7250, 0, "<<#"),
      cl::rtext(0, 250, "Carga de aceite").width(8000).centred().bold(),
      cl::rfield(0, 0, "@s60", cl::valueOf(GLO.EMPRESA)).width(8000).centred().bold(),
      cl::rhline(0, 560, 8000),
  };
  s.pageHeader = header;

  struct Line {
    const char* label;
    rt::Field& field;
    const char* picture;
  };
  const Line lines[] = {
      {"Concepto:", ACE.CONCEPTO, "@s30"},
      {"Tipo:", ACE.TIPO, "@s40"},
      {"Fecha:", ACE.FECHA, "@d6"},
      {"Unidad:", UNI.DESCRIPCION, "@s30"},
      {"Recorrido:", ACE.KILOMETRAJE, "@n10.2"},
      {"Cantidad:", ACE.CANTIDAD, "@n10.2"},
      {"UM:", ACE.UM, "@s20"},
      {"Precio unitario:", ACE.PRECIOUNITARIO, "@n10.2"},
      {"Importe:", ACE.IMPORTE, "@n14.2"},
  };
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 0, {}};
  int y = 104;
  for (const Line& l : lines) {
    detail.controls.push_back(cl::rtext(1000, y, l.label));
    cl::ReportControl value = cl::rfield(2600, y, l.picture, cl::valueOf(l.field));
    value.width(value.align == cl::HAlign::Right ? 1000 : 5000);
    detail.controls.push_back(value);
    // The odometer's unit follows its reading.
    if (&l.field == &ACE.KILOMETRAJE)
      detail.controls.push_back(cl::rfield(3700, y, "@s10", cl::valueOf(UNI.MEDICION)).width(1500));
    y += 250;
  }
  detail.height = y + 104;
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
