/*
 * Prints the slip for one tyre's exit from stock, found by the id in the salLantas buffer. The
 * tyre's details come from the exit row itself, so the slip does not depend on the tyre still
 * being in llantas; only the authorising person's name is joined, from personas.
 */
#include "tyres/reportesalllanta.h"

#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace tyres {

namespace {

using dict::PERS;
using dict::SLA;
using shell::GLO;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "salLantas Report";
  s.title = "Salida de llanta del inventario";
  s.area = {250, 750, 8479, 9750};
  cl::ReportBand header{"?Header", 250, 250, 8000, 458, {}};
  header.controls = {
      cl::rfield(1521, 0, "@s60", cl::valueOf(GLO.EMPRESA)),
      cl::rtext(3281, 156, "Salida de llanta del inventario"),
  };
  s.pageHeader = header;
  // The height is fixed, so the position AddLabelledValues() returns is not used. Seven rows from
  // 52 in steps of 188 put the last at 1180, within the 1833.
  cl::ReportBand detail{"?Detail", 0, 0, 8479, 1833, {}};
  shell::report::AddLabelledValues(detail.controls, {417, 1052, 0, 52, 188, 1000, 3000},
                                   {{"Fecha:", &SLA.FECHA, "@d6"},
                                    {"Serie:", &SLA.SERIE, "@n_10"},
                                    {"Marca:", &SLA.MARCA, "@s40"},
                                    {"Medida:", &SLA.MEDIDA, "@s40"},
                                    {"Tipo:", &SLA.TIPO, "@s40"},
                                    {"Motivo:", &SLA.MOTIVO, "@s40"},
                                    {"Autoriza:", &PERS.NOMBRE, "@s40"}});
  s.details = {detail};
  return s;
}

}  // namespace

// Load the exit row before calling: its id is copied from the buffer as the settings are built,
// ahead of the search.
void reporteSalLlanta() {
  shell::report::RunPrintout({"reporteSalLlanta",
                              &dict::salLantas,
                              &SLA.KeyId,
                              rt::Value(static_cast<long long>(SLA.ID.get())),
                              &SLA.ID,
                              {{&dict::personas, &PERS.KeyId, &SLA.AUTORIZA}},
                              {},
                              "Quendralix",
                              {}},
                             structure());
}

}  // namespace tyres
