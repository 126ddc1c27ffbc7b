#pragma once
// The grouped-report family: the rows of one table that pass a filter
// text, read in the order of a key (then of further order fields), joined
// with their looked-up rows, printed one detail band each under a page
// header (the company, the working date, the title, the page number, the
// column headings), with break groups, their headers and footers of sums
// and a closing band with the report's totals; previewed, then printed or
// written as HTML, PDF or text. No row passes: no preview, response 2.
//
// A member declares its cl::ReportStructure with the pieces below and runs
// the pass:
//
//   using namespace shell::report;
//   const std::vector<Column> columns = {{"Folio", &OTP.FOLIO, "@n_10", 42, 0}, ...};
//   cl::ReportStructure s;
//   s.jobName = "otparent Report";
//   s.title = "Ordenes de trabajo por unidad";
//   s.landscape = true;
//   s.area = {...};
//   s.pageHeader = pageHeader(headerArea, headerAt, s.title.c_str(), columns);
//   s.groups = {closingGroup(totalsBand("?TotalFooter", ...)),
//               {"?Group", cl::valueOf(OTP.UNIDAD), groupHeader(...),
//                totalsBand("?GroupFooter", ..., {labelAt(3890, 0, "Subtotal:"),
//                                                 sumAt(4385, "@n-14.2", OTP.TOTALREFACCIONES,
//                                                       "?Group"), ...})}};
//   s.details = {detailBand(columns, s.area.width, 167)};
//   Run({"reporteOTunidad", &dict::otparent, &OTP.KeyUnidad, {}, &OTP.UNIDAD,
//        {{&dict::unidades, &UNI.KeyCodigo, &OTP.UNIDAD}}, "MarvestaQuendralix", {}},
//       s, filter);

#include <string>
#include <vector>

#include "classlib/reportprocedure.h"
#include "classlib/reportstructure.h"
#include "runtime/field.h"
#include "runtime/table.h"

namespace shell::report {

// Width of a number picture in Arial 8 (every digit is 0.556 em wide); 0
// for other pictures.
int numberWidth(const char* picture);

// A detail column with its heading in the page header.
struct Column {
  const char* heading;  // nullptr: none
  rt::Field* field;
  const char* picture;
  int x;
  int width;  // 0: numbers their picture's width, texts natural
  // A note: printed line by line, wrapped to the width, the band growing.
  bool note = false;
};

// Page-header positions: the company's box, "Fecha:" and its value,
// "Página:" and its value, the headings' line, the rule under them; the
// first line's y (the title's line is 170 below) and the company's weight.
struct HeaderAt {
  int companyX, companyWidth, fechaX, fechaValueX, paginaX, paginaValueX, headingsY;
  int ruleY;
  int lineY;
  bool companyBold;
};

// A text at (x, y); a field through its picture at (x, y).
cl::ReportControl labelAt(int x, int y, const char* text);
cl::ReportControl valueAt(int x, int y, const char* picture, rt::Field& f);
// A sum of a field in its picture's width, reset when the group starts
// ("": the whole report; "*": never).
cl::ReportControl sumAt(int x, const char* picture, rt::Field& f, const char* group);

// The right edge of the column that shows a field; 0 when none does.
int rightEdge(const std::vector<Column>& columns, const rt::Field& f);

// The page header: the company and the working date, the title and the
// page number, the headings (numbers right-aligned over their column) and
// the rule under them.
cl::ReportBand pageHeader(const cl::ReportArea& at, const HeaderAt& h, const char* title,
                          const std::vector<Column>& columns);
// A group header: its controls framed by two rules.
//
// Run() draws the rules of the page header and of the group headers from
// the first column's left edge to the last one's right edge (the extent of
// the detail bands' texts).
cl::ReportBand groupHeader(std::vector<cl::ReportControl> controls, int width, int height);
// A footer of sums: `rules` rules over each span (x, width), then the
// texts (labels and sums) on one line under them, all of one weight (bold
// when any of them is).
struct Span {
  int x, width;
};
cl::ReportBand totalsBand(const char* id, int width, int height, int rules,
                          const std::vector<Span>& spans, std::vector<cl::ReportControl> texts);
cl::ReportBand detailBand(const std::vector<Column>& columns, int width, int height);
// The outermost group, on the working date, which holds for the whole run:
// its footer is printed once, after the last detail and the last group
// footer, with sums reset on "?Total" (the report's totals).
cl::ReportGroup closingGroup(cl::ReportBand footer);

// A looked-up table: `table` read through `key` from `link` (an outer
// join: a row without its looked-up row prints it blank).
struct Join {
  rt::TableDef* table;
  rt::Key* key;
  rt::Field* link;
};

// The pass of one report: its procedure name, the table, its key order
// (then `thenBy`, the view's order text, when not empty; without a key the
// rows are read in `thenBy`'s order alone; an optional key is read as the
// order of its field, so that the rows its key leaves out, those whose field
// is blank, are read too, first), the field whose
// values step the progress, the joins, the PDF's creator and its producer
// and subject (empty: the procedure's name), and the title the PDF and
// HTML files carry (empty: "Reporte").
struct Pass {
  const char* procedure;
  rt::TableDef* table;
  rt::Key* key;
  std::string thenBy;
  rt::Field* step;
  std::vector<Join> joins;
  std::string creator;
  std::string producer;
  std::string title = {};
};

// Gives a report's PDF its producer and subject and both its files their
// title, where these are not empty.
void SetIdentity(cl::ReportProcedure& w, const std::string& producer, const std::string& title);

// Runs a report procedure with its progress stepped over `step` (as a
// number or as text) and leaves its answer in ResponseCode.
void RunStepped(cl::ReportProcedure& report, const rt::Field& step);

// Runs the report over the rows that pass `filter` (empty: every row) and
// leaves its answer in ResponseCode: 1 when it ran to its end; 2 after
// "Cancelar", when no row passed or when the report was already open.
void Run(const Pass& pass, const cl::ReportStructure& structure, std::string filter);

}  // namespace shell::report
