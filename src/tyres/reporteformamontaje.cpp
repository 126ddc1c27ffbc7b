/*
 * Prints a one-page style form for a single mounting: a heading with the company, then a column of
 * labelled values. structure() only binds controls to dictionary fields and functions; the values
 * are read when the bands print, after RunPrintout() has found the row by its id and the joined
 * tables have supplied the tyre, vehicle, workshop and staff member.
 */
#include "tyres/reporteformamontaje.h"

#include <string>
#include <vector>

#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/text.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace tyres {

namespace {

using dict::COM;
using dict::LLA;
using dict::MON;
using dict::PERS;
using dict::UNI;
using shell::GLO;

// Who did the work: the workshop or the staff member, whichever the
// mounting names (both when a stored row names both).
rt::Value realiza() {
  // Unlike Realiza() of the mounting reports, this does not look at E_T. Two blanks separate the
  // names when both are there; with one it stands alone, and with neither the result is empty.
  std::string who(rt::clipRight(COM.NOMBRE.get()));
  const std::string_view person = rt::clipRight(PERS.NOMBRE.get());
  if (!who.empty() && !person.empty()) who += "  ";
  return rt::Value(who + std::string(person));
}

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "Montajes Report";
  s.title = "Montaje de llantas";
  s.area = {250, 1000, 8000, 9750};
  cl::ReportBand header{"?Header", 250, 250, 8000, 700, {}};
  header.controls = {
      cl::rpage(7250, 0, "<<#"),
      cl::rtext(0, 250, "Montaje de llantas").width(8000).centred().bold(),
      cl::rfield(0, 0, "@s60", cl::valueOf(GLO.EMPRESA)).width(8000).centred().bold(),
      cl::rhline(0, 560, 8000),
  };
  s.pageHeader = header;

  using shell::report::LabelledValue;
  // Rows start at 104 and advance by 250; the second value of a row, such as the brand beside the
  // serial, goes at 3700.
  const shell::report::LabelledLayout at{1000, 2600, 3700, 104, 250, 1000, 5000};
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 0, {}};
  int y = shell::report::AddLabelledValues(
      detail.controls, at,
      {{"Tipo", &MON.TIPO, "@s10"},
       {"Unidad:", &UNI.DESCRIPCION, "@s30"},
       {"Llanta", &MON.LLANTA, "@n_10", &LLA.MARCA, "@s40"},
       {"", &LLA.MEDIDA, "@s40"},
       {"Fecha", &MON.FECHA, "@d6"},
       {"Recorrido", &MON.RECORRIDO, "@n10.2", &UNI.MEDICION, "@s10"},
       {"Eje", &MON.EJE, "@n-2.0"},
       {"Lado", &MON.LADO, "@s1"}});
  detail.controls.push_back(cl::rtext(at.labelX, y, "Realiza:"));
  detail.controls.push_back(cl::rfield(at.valueX, y, "@s101", realiza).width(at.textWidth));
  // Starts one step lower, because the line at y was just used for "Realiza:". With one step per
  // row, the eight rows above end at 2104, this one stands at 2354, y becomes 2604 and the band
  // 2708 high.
  y = shell::report::AddLabelledValues(
      detail.controls,
      {at.labelX, at.valueX, 0, y + at.step, at.step, at.numberWidth, at.textWidth},
      {{"Mano de obra:", &MON.MANOOBRA, "@n-14.2"}});
  detail.height = y + 104;
  s.details = {detail};
  return s;
}

}  // namespace

// The id is copied out of the buffer before RunPrintout() starts, so reading rows during the run
// cannot change which mounting is asked for.
void reporteFormaMontaje() {
  shell::report::RunPrintout({"reporteFormaMontaje",
                              &dict::montajes,
                              &MON.KeyId,
                              rt::Value(static_cast<long long>(MON.ID.get())),
                              &MON.ID,
                              {{&dict::personas, &PERS.KeyId, &MON.PERSONA},
                               {&dict::llantas, &LLA.keySerie, &MON.LLANTA},
                               {&dict::companias, &COM.KeyCodigo, &MON.TALLER},
                               {&dict::unidades, &UNI.KeyCodigo, &MON.UNIDAD}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace tyres
