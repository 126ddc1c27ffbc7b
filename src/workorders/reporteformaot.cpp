/*
 * Prints one work order: reporteFormaOT copies the name to print into a local record, structure()
 * lays out the page around fields of the record buffers, and RunPrintout reads the lines of
 * datosot and fills those buffers. The page is built before any row is read, so its controls refer
 * to the fields and take their values at printing time. The header and the totals come from the
 * order's row, reached from each line through lookups.
 */
#include "workorders/reporteformaot.h"

#include "classlib/procframe.h"
#include "classlib/reportstructure.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/text.h"
#include "shell/globals.h"
#include "shell/printout.h"

namespace workorders {

namespace {

using dict::AUO;
using dict::DOT;
using dict::OTP;
using dict::UNI;
using shell::GLO;

// Holds the name printed after "Para:" as a record field, so that the page can bind it like the
// fields of the tables.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField REALIZA{this, "REALIZA", 60};
};

// The notes print in their area below the header data: their first lines,
// wrapped to the area's width.
constexpr int kNoteLines = 3;

// The page refers to fields of LOC, so the record must live until the printout has finished.
cl::ReportStructure structure(LocRecord& LOC) {
  cl::ReportStructure s;
  s.jobName = "datosot Report";
  s.title = "Orden de trabajo";
  // The lines fill the space between header and footer: the area starts at 2573 and is 6417 high,
  // so it ends at 8990, just above the footer at 9000. Change one of the three and the others have
  // to follow.
  s.area = {250, 2573, 8000, 6417};
  cl::ReportBand header{"?Header", 250, 250, 8000, 2344, {}};
  header.controls = {
      cl::rfield(1521, 0, "@s60", cl::valueOf(GLO.EMPRESA)).width(4969).centred(),
      cl::rtext(6688, 0, "Folio:"),
      cl::rfield(7219, 0, "@n_10", cl::valueOf(OTP.FOLIO)),
      cl::rtext(1521, 156, "Orden de trabajo").width(4969).centred(),
      cl::rtext(6688, 156, "Expedición:"),
      cl::rfield(7281, 156, "@d6", cl::valueOf(OTP.EXPEDICION)).width(656).right(),
      cl::rtext(6688, 344, "Página:"),
      cl::rpage(7656, 344, "@p<<#p"),
      cl::rtext(52, 656, "Para:"),
      cl::rfield(729, 656, "@s60", cl::valueOf(LOC.REALIZA)).width(3854),
      cl::rtext(4771, 656, "Prioridad:"),
      cl::rfield(5302, 656, "@s20", cl::valueOf(OTP.PRIORIDAD)),
      cl::rtext(52, 865, "Unidad:"),
      cl::rfield(719, 865, "@s30", cl::valueOf(UNI.DESCRIPCION)),
      cl::rtext(4771, 865, "Tipo:"),
      cl::rfield(5292, 865, "@s40", cl::valueOf(OTP.TIPO)).width(2604),
      cl::rtext(52, 1083, "Descripción:"),
      cl::rfield(719, 1083, "@s60", cl::valueOf(OTP.DESCRIPCION)).width(3854),
      cl::rtext(52, 1271, "Inicio:"),
      cl::rfield(719, 1271, "@d6", cl::valueOf(OTP.INICIO)).width(656).right(),
      cl::rtext(1771, 1271, "Fin:"),
      cl::rfield(2219, 1271, "@d6", cl::valueOf(OTP.TERMINO)),
      cl::rtext(52, 1490, "Notas:"),
  };
  // The block starts at 1490 and the column titles stand at 2094, so the notes have 604 units to
  // grow in before they run into the titles; keep to that when raising kNoteLines.
  header.controls.push_back(
      cl::rblock(719, 1490, 4271, kNoteLines * cl::kBlockLinePitch, cl::valueOf(OTP.NOTAS)));
  // The titles have positions of their own, apart from those of the detail fields below; a column
  // that moves has to be changed in both places.
  for (auto [x, text] :
       {std::pair{52, "Concepto"}, std::pair{4125, "Cantidad"}, std::pair{4896, "U.M."},
        std::pair{6760, "Precio"}, std::pair{7531, "Importe"}})
    header.controls.push_back(cl::rtext(x, 2094, text));
  header.controls.push_back(cl::rhline(0, 2292, 8000));
  s.pageHeader = header;

  cl::ReportBand detail{"?Detail", 0, 0, 8000, 198, {}};
  detail.controls = {
      cl::rfield(52, 10, "@s60", cl::valueOf(DOT.CONCEPTO)).width(4000),
      shell::report::PrintLineNumber(4167, 10, "@n6.2b", DOT.CANTIDAD),
      cl::rfield(4896, 10, "@s20", cl::valueOf(DOT.UM)),
      shell::report::PrintLineNumber(6458, 10, "@n10.2b", DOT.PRECIO),
      shell::report::PrintLineNumber(7083, 10, "@n-14.2", DOT.IMPORTE),
  };
  s.details = {detail};

  cl::ReportBand footer{"?Footer", 250, 9000, 8000, 1000, {}};
  footer.controls = {cl::rhline(0, 10, 8000)};
  struct Total {
    int y;
    const char* label;
    rt::Field& field;
  };
  // The totals are the ones stored in the order's header. They are not added up from the printed
  // lines, so they match the order even if the lines in datosot were written differently.
  for (const Total& t :
       {Total{31, "Subtotal:", OTP.SUBTOTAL}, Total{219, "Otros cargos:", OTP.OTROSCARGOS},
        Total{417, "Descuento:", OTP.DESCUENTO}, Total{635, "Impuestos:", OTP.IMPUESTOS},
        Total{833, "Total:", OTP.TOTAL}}) {
    footer.controls.push_back(cl::rtext(6458, t.y, t.label));
    footer.controls.push_back(cl::rfield(7188, t.y, "@n12.2", cl::valueOf(t.field)));
  }
  // The signature block, from top to bottom: the word at 208, the line to sign on at 500 and the
  // authoriser's name at 729.
  footer.controls.push_back(cl::rtext(958, 208, "Autoriza").width(4063).centred());
  footer.controls.push_back(cl::rhline(958, 500, 4063));
  footer.controls.push_back(
      cl::rfield(1365, 729, "@s40", cl::valueOf(AUO.NOMBRE)).size(3021, 208).centred());
  s.pageFooter = footer;
  return s;
}

}  // namespace

void reporteFormaOT(std::string realiza) {
  cl::TraceCall("reporteFormaOT", realiza);
  // LOC is local but outlives the printout, because RunPrintout is called within this function. In
  // the lookups passed to it, the order has to come first: the authoriser and the vehicle are
  // found by OTP.AUTORIZA and OTP.UNIDAD, which that first lookup fills.
  LocRecord LOC;
  LOC.REALIZA = realiza;
  // The header: the order of the line read, its authoriser and its vehicle.
  shell::report::RunPrintout({"reporteFormaOT",
                              &dict::datosot,
                              &DOT.KeyOT,
                              {},
                              &DOT.OT,
                              {},
                              {{&dict::otparent, &OTP.KeyId, &DOT.OT},
                               {&dict::autorizaorden, &AUO.KeyId, &OTP.AUTORIZA},
                               {&dict::unidades, &UNI.KeyCodigo, &OTP.UNIDAD}},
                              "MarvestaQuendralix",
                              {}},
                             structure(LOC));
}

}  // namespace workorders
