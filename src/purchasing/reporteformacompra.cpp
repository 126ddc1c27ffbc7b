/*
 * Prints one purchase as a document from its lines in datoscom. The folio in COMP selects the
 * lines; for these, the purchase and then its creditor are looked up to fill the heading block.
 * The totals at the foot are the ones stored in the purchase, not sums of the printed lines.
 */
#include "purchasing/reporteformacompra.h"

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace purchasing {

namespace {

using dict::COM;
using dict::COMP;
using dict::DCO;
using namespace shell::report;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "datoscom Report";
  s.title = "Compra";
  // The area ends at 760 + 9740 = 10500, which is also where the closing band ends: 9500 + 1000.
  // Change these numbers together.
  s.area = {250, 760, 8000, 9740};

  cl::ReportBand page{"?Header", 250, 250, 8000, 500, {}};
  page.controls = {
      valueAt(0, 20, "@s60", shell::GLO.EMPRESA).width(8000).centred(),
      labelAt(3813, 271, "Compra").bold(),
  };
  s.pageHeader = page;

  cl::ReportBand document{"?DocumentHeader", 0, 0, 8000, 2052, {}};
  document.controls = {
      labelAt(6969, 21, "Folio:"),     valueAt(7302, 21, "@n_10", COMP.FOLIO),
      labelAt(6969, 260, "Fecha:"),    valueAt(7365, 260, "@d6", COMP.FECHA),
      labelAt(6969, 500, "O.C:"),      valueAt(7292, 500, "@n_10", COMP.ORDENCOMPRA),
      labelAt(52, 438, "Acreedor:"),   valueAt(813, 438, "@s60", COM.NOMBRE).width(4000),
      labelAt(52, 646, "Dirección:"),  cl::rblock(802, 646, 3854, 521, cl::valueOf(COM.DIRECCION)),
      labelAt(52, 1198, "Ciudad:"),    valueAt(802, 1198, "@s40", COM.CIUDAD).width(3000),
      labelAt(52, 1375, "CP:"),        valueAt(1219, 1375, "@n_10", COM.C_P),
      labelAt(52, 1823, "Concepto"),   labelAt(4198, 1823, "UM"),
      labelAt(5802, 1823, "Cantidad"), labelAt(6688, 1823, "Precio"),
      labelAt(7615, 1823, "Importe"),  cl::rhline(0, 2021, 8000),
  };

  cl::ReportBand line{"?Detail", 0, 0, 8000, 198, {}};
  // The concept may take 170 of the band's 198, starting at 10, and ends at 52 + 4000 = 4052,
  // short of the unit column at 4198.
  line.controls = {
      valueAt(52, 10, "@s60", DCO.CONCEPTO).size(4000, 170),
      valueAt(4198, 10, "@s20", DCO.UM).width(1500),
      shell::report::PrintLineNumber(5844, 10, "@n6.2", DCO.CANTIDAD),
      shell::report::PrintLineNumber(6385, 10, "@n10.2", DCO.PRECIO),
      shell::report::PrintLineNumber(7167, 10, "@n-14.2", DCO.IMPORTE),
  };
  s.details = {line};
  // The group value is a global, not a field of the lines, so it does not change from one line to
  // the next and the block is printed once.
  s.groups = {{"?Document", cl::valueOf(shell::GLO.FECHA), document, std::nullopt}};

  // The purchase's stored totals, at the foot of the last page.
  cl::ReportBand totals{"?Closing", 0, 0, 8000, 1000, {}};
  totals.controls.push_back(cl::rhline(0, 10, 8000));
  const char* labels[] = {"Subtotal:", "Descuento:", "Impuestos:", "Total:"};
  rt::Field* fields[] = {&COMP.SUBTOTAL, &COMP.DESCUENTO, &COMP.IMPUESTOS, &COMP.TOTAL};
  const int ys[] = {63, 271, 479, 698};
  // The three arrays are read side by side and the count is fixed, so a further total needs an
  // entry in each and a higher limit. The last one, at 698, still fits the band's 1000.
  for (int i = 0; i < 4; ++i) {
    totals.controls.push_back(labelAt(6594, ys[i], labels[i]));
    totals.controls.push_back(valueAt(7167, ys[i], "@n-14.2", *fields[i]));
  }
  s.closing = totals;
  s.closingAt = 9500;
  return s;
}

}  // namespace

void reporteFormaCompra() {
  cl::TraceCall("reporteFormaCompra");
  // The folio is copied into a value before the run, because the lookup of compras reads into the
  // same COMP buffer. That lookup must stay ahead of the one for companias, which takes its key
  // from COMP.ACREEDOR.
  RunPrintout({"reporteFormaCompra",
               &dict::datoscom,
               &DCO.KeyCompra,
               rt::Value(static_cast<long long>(COMP.FOLIO.get())),
               &DCO.COMPRA,
               {},
               {{&dict::compras, &COMP.KeyFolio, &DCO.COMPRA},
                {&dict::companias, &COM.KeyCodigo, &COMP.ACREEDOR}},
               "MarvestaQuendralix",
               {}},
              structure());
}

}  // namespace purchasing
