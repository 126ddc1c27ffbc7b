#pragma once
// The one-document printout family: one document printed from its own
// table (a range on its id) or from the print-line table its list filled
// with the document's lines; the header band on every page with the
// document's looked-up rows (a row gone prints blank), one detail band per
// row, and the totals as the document stores them (a page footer on every
// page, or the closing band after the last line, or at a fixed place of the
// last page with ReportStructure::closingAt); previewed, then printed or
// written as HTML, PDF or text. No row: no preview, response 2.
//
//   // The list's print button: the order's lines into datosot, every one
//   // of them (a line whose catalogue row is gone prints its stored code).
//   shell::report::FillPrintLines(kDatosot, OTP.ID, {
//       {&dict::otrefa, &OTR.KeyOrden, [] { ... fetch the spare part ...; return found; },
//        [](shell::report::PrintLine& l, bool found) {
//          l.description = found ? REF.DESCRIPCION.get() : OTR.REFACCION.get();
//          l.quantity = OTR.CANTIDAD; ...
//        }},
//       ...});
//   // The printout over it.
//   shell::report::RunPrintout({"reporteFormaOT", &dict::datosot, &DOT.KeyOT, {}, &DOT.OT, {},
//                               {{&dict::otparent, &OTP.KeyId, &DOT.OT},
//                                {&dict::autorizaorden, &AUO.KeyId, &OTP.AUTORIZA},
//                                {&dict::unidades, &UNI.KeyCodigo, &OTP.UNIDAD}},
//                               "MarvestaQuendralix"},
//                              structure());

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/reportstructure.h"
#include "runtime/field.h"
#include "runtime/table.h"
#include "shell/groupedreport.h"

namespace shell::report {

// The pass of one printout: its procedure name, the table it reads in the
// order of `key`, only the rows whose key field equals `range` (none: every
// row of the table), the field that steps the progress, the joins of the
// view, the lookups read again, in order, whenever the window is reset or
// updated (a lookup may read its link from an earlier lookup's row), the
// PDF's creator and its producer and subject (empty: the procedure's name),
// and the title the PDF and HTML files carry (empty: "Reporte").
struct PrintoutPass {
  const char* procedure;
  rt::TableDef* table;
  rt::Key* key;
  std::optional<rt::Value> range;
  rt::Field* step;
  std::vector<Join> joins;
  std::vector<Join> lookups;
  std::string creator;
  std::string producer;
  std::string title = {};
};

// Runs the printout and leaves its answer in ResponseCode: 1 when it ran to
// its end; 2 after "Cancelar", when there was no row or when the printout
// was already open.
void RunPrintout(const PrintoutPass& pass, const cl::ReportStructure& structure);

// A document's fields one under the other, each after its label; a value
// may have a further field beside it (its unit). A note prints line by line,
// wrapped to the text width, the lines below it moving down.
struct LabelledValue {
  const char* label;
  rt::Field* field;
  const char* picture;
  rt::Field* beside = nullptr;
  const char* besidePicture = nullptr;
  bool note = false;
};
// Where such lines stand: the labels at labelX, the values at valueX (a
// number right-aligned in numberWidth, a text textWidth wide), the further
// field at besideX; from firstY down, step apart.
struct LabelledLayout {
  int labelX, valueX, besideX;
  int firstY, step;
  int numberWidth, textWidth;
};
// Appends the lines' controls; returns the y below the last line.
int AddLabelledValues(std::vector<cl::ReportControl>& controls, const LabelledLayout& at,
                      const std::vector<LabelledValue>& lines);

// One printed line of a document, as the print-line tables hold it.
struct PrintLine {
  std::string description;
  rt::Decimal quantity;
  std::string unit;
  rt::Decimal price;
  rt::Decimal amount;
};

// A print-line table (datosot, datosrp, datosoc, datoscom): the document's
// id and the line's fields.
struct PrintLineTable {
  rt::TableDef* table;
  rt::Field* document;
  rt::TextField* description;
  rt::DecimalField* quantity;
  rt::TextField* unit;
  rt::DecimalField* price;
  rt::DecimalField* amount;
};

// One kind of the document's lines: read by `key` (its field the line's
// document id) from the document's id; `lookup` reads the line's catalogue
// row (from a table the caller has open) and says whether it was found,
// `fill` makes the print line from the line's buffer (and the catalogue
// row's, when found).
struct PrintLineSource {
  rt::TableDef* lines;
  rt::Key* key;
  std::function<bool()> lookup;  // empty: nothing to look up (found)
  std::function<void(PrintLine& line, bool found)> fill;
};

// Empties the print-line table and writes one print line for every line of
// the document, source by source, each in its key's order, in one
// transaction. A value too wide for its print-line field is left blank
// there and kept aside for the printout (PrintedValue). Returns 0, or the
// level of the failure (the table's manager has reported it; nothing was
// written).
int FillPrintLines(const PrintLineTable& out, const rt::Value& document,
                   const std::vector<PrintLineSource>& sources);

// What a number of a print line prints: the document line's value where it
// was too wide for the print line's field (kept aside by the last fill of
// its table), else the field's.
cl::ValueFn PrintedValue(const rt::DecimalField& field);
// A number of a print line in its printout: its PrintedValue, printed
// whole where its picture is too narrow, its right edge where the picture
// puts it.
cl::ReportControl PrintLineNumber(int x, int y, std::string picture, const rt::DecimalField& field);

}  // namespace shell::report
