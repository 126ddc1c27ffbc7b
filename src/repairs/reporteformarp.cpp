/*
 * Prints one repair as a form: a page header with its general data, a detail row for each print
 * line and a closing block with five stored amounts. reporteFormaRp() puts the name into a local
 * record, then builds the structure, whose controls are tied to fields of that record and of the
 * tables, and passes it to RunPrintout(). The print lines drive the run; the repair, its workshop
 * and its vehicle are looked up from them.
 */
#include "repairs/reporteformarp.h"

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace repairs {

namespace {

using dict::COM;
using dict::DRP;
using dict::REP;
using dict::UNI;
using namespace shell::report;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField REALIZA{this, "REALIZA", 60};
};

// One static record, so the field outlives the building of the layout that refers to it. Its value
// stays between printouts and is replaced at the start of the next one.
LocRecord& locals() {
  static LocRecord LOC;
  return LOC;
}

cl::ReportStructure structure() {
  LocRecord& LOC = locals();
  cl::ReportStructure s;
  s.jobName = "xReparaciones Report";
  s.title = "Reparación realizada";
  s.area = {250, 2600, 8000, 7900};

  cl::ReportBand header{"?Header", 250, 250, 8000, 2350, {}};
  // Values of the right column start at 6400 and are up to 1600 wide, which ends them at the
  // page's 8000. The one-line values at 1000 are up to 4400 wide and end at 5400, short of the
  // labels at 5600.
  const int right = 5600, rightValue = 6400;
  header.controls = {
      valueAt(0, 0, "@s60", shell::GLO.EMPRESA).width(5000).bold(),
      labelAt(right, 0, "Folio:"),
      valueAt(rightValue, 0, "@n_10", REP.FOLIO),
      labelAt(1800, 200, "Reparación realizada").bold(),
      labelAt(right, 200, "Fecha:"),
      valueAt(rightValue, 200, "@d6", REP.FECHA),
      labelAt(right, 400, "Página:"),
      cl::rpage(rightValue, 400, "@p<<#p").left(),
      labelAt(0, 650, "Realiza:"),
      valueAt(1000, 650, "@s60", LOC.REALIZA).width(4400),
      labelAt(right, 650, "Estatus:"),
      valueAt(rightValue, 650, "@s40", REP.ESTATUS).width(1600),
      labelAt(0, 850, "Unidad:"),
      valueAt(1000, 850, "@s30", UNI.DESCRIPCION).width(4400),
      labelAt(right, 850, "Tipo:"),
      valueAt(rightValue, 850, "@s40", REP.TIPO).width(1600),
      labelAt(0, 1050, "Descripción:"),
      valueAt(1000, 1050, "@s60", REP.DESCRIPCION).width(4400),
      labelAt(right, 1050, "O.T:"),
      valueAt(rightValue, 1050, "@n_14", REP.ORDEN),
      labelAt(0, 1250, "Notas:"),
      cl::rblock(1000, 1250, 7000, 700, cl::valueOf(REP.NOTAS)),
      labelAt(0, 2050, "Concepto"),
      labelAt(4300, 2050, "Cantidad"),
      labelAt(5000, 2050, "U.M."),
      labelAt(6300, 2050, "Precio"),
      labelAt(7300, 2050, "Importe"),
      cl::rhline(0, 2250, 8000),
  };
  s.pageHeader = header;

  cl::ReportBand line{"?Detail", 0, 0, 8000, 200, {}};
  line.controls = {
      valueAt(0, 0, "@s60", DRP.CONCEPTO).width(4200),
      shell::report::PrintLineNumber(4300, 0, "@n6.2", DRP.CANTIDAD).width(600).right(),
      valueAt(5000, 0, "@s20", DRP.UM).width(1200),
      shell::report::PrintLineNumber(6200, 0, "@n10.2", DRP.PRECIO).width(800).right(),
      shell::report::PrintLineNumber(7100, 0, "@n-14.2", DRP.IMPORTE).width(900).right(),
  };
  s.details = {line};

  // The repair's stored totals, once, after its last line.
  cl::ReportBand totals{"?TotalFooter", 0, 0, 8000, 1200, {}};
  totals.controls.push_back(cl::rhline(0, 31, 8000));
  // Labels and fields are paired by position, so a new amount goes into both lists at the same
  // place and raises the loop's 5.
  const char* labels[] = {"Subtotal:", "Otros cargos:", "Descuento:", "Impuestos:", "Total:"};
  rt::Field* fields[] = {&REP.SUBTOTAL, &REP.IMPORTECARGOEXTRA, &REP.DESCUENTO, &REP.IMPUESTOS,
                         &REP.TOTAL};
  for (int i = 0; i < 5; ++i) {
    // Rows stand 200 apart, at 104, 304, 504, 704 and 904, so the last one still fits the band's
    // height of 1200.
    const int y = 104 + 200 * i;
    totals.controls.push_back(labelAt(5800, y, labels[i]).width(1200).right());
    totals.controls.push_back(valueAt(7100, y, "@n14.2", *fields[i]).width(900).right());
  }
  s.groups = {closingGroup(totals)};
  return s;
}

}  // namespace

void reporteFormaRp(std::string realiza) {
  cl::TraceCall("reporteFormaRp", realiza);
  locals().REALIZA = realiza;
  // The repair is looked up first, by the line's FP, because the workshop and vehicle lookups
  // after it take their codes from the repair's EMPRESA and UNIDAD.
  RunPrintout({"reporteFormaRp",
               &dict::datosrp,
               &DRP.KeyId,
               {},
               &DRP.ID,
               {},
               {{&dict::reparaciones, &REP.KeyFolio, &DRP.FP},
                {&dict::companias, &COM.KeyCodigo, &REP.EMPRESA},
                {&dict::unidades, &UNI.KeyCodigo, &REP.UNIDAD}},
               "MarvestaQuendralix",
               {}},
              structure());
}

}  // namespace repairs
