#pragma once
// What the grouped fuel reports share (internal to the folder): the layout
// pieces they are declared with, the bands made from them, and the pass
// that reads the loads, prints them and opens the preview.

#include <string>
#include <vector>

#include "classlib/reportstructure.h"
#include "runtime/field.h"

namespace fuel::grupos {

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
};

// Page-header positions: the company's box, "Fecha:" and its value,
// "Página:" and its value, the headings' line, the rule under them; the
// first line's y (the title's line is 170 below) and the company's weight.
struct HeaderAt {
  int companyX, companyWidth, fechaX, fechaValueX, paginaX, paginaValueX, headingsY;
  int ruleX, ruleY, ruleWidth;
  int lineY;
  bool companyBold;
};

// The group header: its controls, framed by two rules from x, this long.
struct GroupHeader {
  std::vector<cl::ReportControl> controls;
  int ruleX, ruleWidth;
};

// A text at (x, y); a field through its picture at (x, y).
cl::ReportControl labelAt(int x, int y, const char* text);
cl::ReportControl valueAt(int x, int y, const char* picture, rt::Field& f);
// A sum of a field, reset when the group starts ("*": never).
cl::ReportControl sumAt(int x, const char* picture, rt::Field& f, const char* group);

// The right edge of the column that shows a field; 0 when none does.
int rightEdge(const std::vector<Column>& columns, const rt::Field& f);

// The page header: the company and the working date, the title and the
// page number, the headings (numbers right-aligned over their column) and
// the rule under them.
cl::ReportBand pageHeader(const cl::ReportArea& at, const HeaderAt& h, const char* title,
                          const std::vector<Column>& columns);
cl::ReportBand groupHeader(const GroupHeader& g, int width, int height);
// A footer of sums: `rules` rules over each span (x, width), then the
// label and the sums under them.
struct Span {
  int x, width;
};
cl::ReportBand totalsBand(const char* id, int width, int height, int rules,
                          const std::vector<Span>& spans, std::vector<cl::ReportControl> texts);
cl::ReportBand detailBand(const std::vector<Column>& columns, int width, int height);

// The pass of one report: the loads that pass the filter in the key's
// order (then by `thenBy`, when given), joined with their station and
// vehicle, with the progress stepped over the group field (as a number or
// as text). The PDF's producer and subject: `producer`, or the procedure's
// name. Leaves the answer in ResponseCode.
struct Pass {
  const char* procedure;
  rt::Key* key;
  const char* thenBy;  // nullptr: none
  rt::Field* group;
  bool numericStep;
  const char* producer;  // nullptr: the procedure's name
};
void run(const Pass& pass, const cl::ReportStructure& structure, std::string filter);

}  // namespace fuel::grupos
