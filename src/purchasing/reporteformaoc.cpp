/*
 * Prints one purchase order as a document from its lines in datosoc. The folio in OCO selects the
 * lines, and the lookups bring in the order, the person who asked for it and the creditor. The
 * structure is put together from the page header, an order block, the line band and a closing band
 * with notes, totals and requester. Its field positions are fixed numbers, so headings and columns
 * must be moved together.
 */
#include "purchasing/reporteformaoc.h"

#include "classlib/reportstructure.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace purchasing {

namespace {

using dict::COM;
using dict::DOCO;
using dict::OCO;
using dict::PERS;
using shell::GLO;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "datosoc Report";
  s.title = "Orden de compra";
  // The lines end at 760 + 8729 = 9489, just above the closing band placed at 9500, so they cannot
  // run into it.
  s.area = {250, 760, 8000, 8729};
  s.pageHeader =
      cl::ReportBand{"?Header",
                     250,
                     250,
                     8000,
                     500,
                     {cl::rfield(0, 20, "@s60", cl::valueOf(GLO.EMPRESA)).width(8000).centred(),
                      cl::rtext(3563, 271, "Orden de compra")}};

  // The order block, once before its first line.
  cl::ReportBand header{"?DocHeader", 0, 0, 8000, 2052, {}};
  header.controls = {
      cl::rtext(6969, 21, "Folio:"),
      cl::rfield(7302, 21, "@n_10", cl::valueOf(OCO.FOLIO)),
      cl::rtext(6969, 229, "Fecha:"),
      cl::rfield(7365, 229, "@d6", cl::valueOf(OCO.FECHA)),
      cl::rtext(52, 438, "Acreedor:"),
      cl::rfield(813, 438, "@s60", cl::valueOf(COM.NOMBRE)).width(4000),
      cl::rtext(52, 646, "Dirección:"),
      cl::rblock(802, 646, 3854, 521, cl::valueOf(COM.DIRECCION)),
      cl::rtext(52, 1198, "Ciudad:"),
      cl::rfield(802, 1198, "@s40", cl::valueOf(COM.CIUDAD)).width(3000),
      cl::rtext(52, 1375, "CP:"),
      cl::rfield(1219, 1375, "@n_10", cl::valueOf(COM.C_P)),
  };
  // Headings and detail fields are placed separately: Concepto at 52 and UM at 4198 match the
  // fields below, while the numeric headings have positions of their own.
  for (auto [x, text] :
       {std::pair{52, "Concepto"}, std::pair{4198, "UM"}, std::pair{5802, "Cantidad"},
        std::pair{6688, "Precio"}, std::pair{7615, "Importe"}})
    header.controls.push_back(cl::rtext(x, 1823, text));
  header.controls.push_back(cl::rhline(0, 2021, 8000));
  // The group follows the order number in the lines, which is the same for the whole run.
  s.groups = {{"?Orden", cl::valueOf(DOCO.OC), header, std::nullopt}};

  cl::ReportBand detail{"?Detail", 0, 0, 8000, 198, {}};
  detail.controls = {
      cl::rfield(52, 10, "@s60", cl::valueOf(DOCO.CONCEPTO)).size(4000, 170),
      cl::rfield(4198, 10, "@s20", cl::valueOf(DOCO.UM)).width(1500),
      shell::report::PrintLineNumber(5844, 10, "@n6.2", DOCO.CANTIDAD),
      shell::report::PrintLineNumber(6385, 10, "@n10.2", DOCO.PRECIO),
      shell::report::PrintLineNumber(7167, 10, "@n-14.2", DOCO.IMPORTE),
  };
  s.details = {detail};

  // The notes, the totals as stored and the requester, at the foot of the
  // page where the lines end.
  cl::ReportBand closing{"?Closing", 0, 0, 8000, 1500, {}};
  closing.controls = {
      cl::rhline(0, 10, 8000),
      cl::rtext(375, 63, "Notas:"),
      cl::rblock(802, 63, 3854, 521, cl::valueOf(OCO.NOTAS)),
  };
  // Holds a reference to the field, not a copy, so the value printed is the one in the OCO buffer
  // and not what it held when the structure was built.
  struct Total {
    int y;
    const char* label;
    rt::Field& field;
  };
  for (const Total& t :
       {Total{63, "Subtotal:", OCO.SUBTOTAL}, Total{292, "Impuestos:", OCO.IMPUESTOS},
        Total{531, "Total:", OCO.TOTAL}}) {
    closing.controls.push_back(cl::rtext(6594, t.y, t.label));
    closing.controls.push_back(cl::rfield(7167, t.y, "@n-14.2", cl::valueOf(t.field)));
  }
  // The name is centred over the signature rule: 1063 + 3333 / 2 and 802 + 3854 / 2 both come to
  // about 2729. Moving one means moving the other.
  closing.controls.push_back(
      cl::rfield(1063, 938, "@s40", cl::valueOf(PERS.NOMBRE)).width(3333).centred());
  closing.controls.push_back(cl::rhline(802, 1146, 3854));
  closing.controls.push_back(cl::rtext(2552, 1250, "Solicita"));
  s.closing = closing;
  s.closingAt = 9500;
  return s;
}

}  // namespace

// The folio is taken from OCO before the run starts, since the first lookup reads the order into
// that same buffer. The order has to be looked up first: the requester and the creditor are found
// through its SOLICITA and ACREEDOR fields.
void reporteFormaOC() {
  // The order of the line read, its requester and its creditor.
  shell::report::RunPrintout({"reporteFormaOC",
                              &dict::datosoc,
                              &DOCO.KeyOC,
                              rt::Value(static_cast<long long>(OCO.FOLIO.get())),
                              &DOCO.OC,
                              {},
                              {{&dict::ordComParent, &OCO.KeyFolio, &DOCO.OC},
                               {&dict::personas, &PERS.KeyId, &OCO.SOLICITA},
                               {&dict::companias, &COM.KeyCodigo, &OCO.ACREEDOR}},
                              "MarvestaQuendralix",
                              {}},
                             structure());
}

}  // namespace purchasing
