/*
 * Lays out one claim as a column of labels and values and passes that layout, with the key to find
 * the claim, to the shared print run. The claim is identified by the ID in the SIN buffer, so the
 * caller must have it there beforehand. Insurer, driver and vehicle are reached through the
 * claim's codes, so that their names can print beside its own fields.
 */
#include "claims/reporteformasiniestro.h"

#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace claims {

namespace {

using dict::CHO;
using dict::COM;
using dict::SIN;
using dict::UNI;
using shell::GLO;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "siniestros Report";
  s.title = "Siniestro ocurrido";
  s.area = {250, 688, 8000, 9813};
  s.pageHeader = cl::ReportBand{"?Header",
                                250,
                                250,
                                8000,
                                438,
                                {
                                    cl::rtext(3563, 219, "Siniestro ocurrido"),
                                    cl::rfield(0, 20, "@s60", cl::valueOf(GLO.EMPRESA))
                                        .size(8000, 220)
                                        .centred()
                                        .font("MS Sans Serif", 8),
                                }};
  // The height has to cover the lowest control: the description starts at 2073 and is 521 high, so
  // it ends at 2594, inside the 2750.
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 2750, {}};
  struct Line {
    const char* label;
    int y;
    rt::Field* field;
    const char* picture;
    int width;  // 0: natural; numbers their picture's width
  };
  // The step from 52 to 406 is twice the usual one; it leaves room for the time at 229, which is
  // added after the loop because its value starts at 1698 and not at 1417.
  for (Line l :
       {Line{"Fecha:", 52, &SIN.FECHA, "@d6", 0},
        Line{"Unidad:", 406, &UNI.DESCRIPCION, "@s30", 3000},
        Line{"Chofer:", 583, &CHO.NOMBRE, "@s30", 4000},
        Line{"Lugar:", 771, &SIN.LUGAR, "@s60", 4000}, Line{"Tipo:", 948, &SIN.TIPO, "@s40", 4000},
        Line{"Aseguradora:", 1125, &COM.NOMBRE, "@s60", 4000},
        Line{"Agente:", 1302, &SIN.AGENTE, "@s40", 4000},
        Line{"Monto daños:", 1490, &SIN.MONTODANOS, "@n-11.2", 0},
        Line{"Monto cubierto:", 1667, &SIN.MONTOCUBIERTO, "@n-11.2", 0},
        Line{"Monto deducible:", 1844, &SIN.MONTODEDUCIBLE, "@n-11.2", 0}}) {
    detail.controls.push_back(cl::rtext(417, l.y, l.label));
    cl::ReportControl v = cl::rfield(1417, l.y, l.picture, cl::valueOf(*l.field));
    if (l.width) v.width(l.width);
    detail.controls.push_back(v);
  }
  detail.controls.push_back(cl::rtext(417, 229, "Hora:"));
  detail.controls.push_back(cl::rfield(1698, 229, "@t1", cl::valueOf(SIN.HORA)));
  detail.controls.push_back(cl::rtext(417, 2073, "Descripción:"));
  // A block with a fixed height, since the description can run over several lines.
  detail.controls.push_back(cl::rblock(1417, 2073, 4063, 521, cl::valueOf(SIN.DESCRIPCION)));
  s.details = {detail};
  return s;
}

}  // namespace

void reporteFormaSiniestro() {
  // The ID goes in as a value and also as a field. The value is taken before the run starts, so it
  // stays the wanted one even when reading records changes the buffer.
  shell::report::RunPrintout({"reporteFormaSiniestro",
                              &dict::siniestros,
                              &SIN.keyId,
                              rt::Value(static_cast<long long>(SIN.ID.get())),
                              &SIN.ID,
                              {{&dict::companias, &COM.KeyCodigo, &SIN.ASEGURADORA},
                               {&dict::choferes, &CHO.KeyCodigo, &SIN.CHOFER},
                               {&dict::unidades, &UNI.KeyCodigo, &SIN.UNIDAD}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace claims
