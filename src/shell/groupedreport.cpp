/*
 * Builds the bands of a grouped report from column descriptions and runs the pass that prints
 * them. The band functions return plain cl::ReportBand values, which the caller assembles into a
 * structure; pageHeader and detailBand must be given the same columns for headings to stand over
 * their values. Run then stretches the rules on a copy, sets order, joins and filter on the
 * procedure, and starts it through RunStepped, which leaves the answer in ResponseCode. Positions
 * and widths are in thousandths of an inch.
 */
#include "shell/groupedreport.h"

#include <algorithm>
#include <climits>

#include "classlib/procframe.h"
#include "classlib/reportwriters.h"
#include "classlib/scrollstep.h"
#include "runtime/picture.h"
#include "shell/globals.h"

namespace shell::report {

using cl::ReportControl;

namespace {

bool isText(ReportControl::Kind k) {
  return k == ReportControl::Kind::String || k == ReportControl::Kind::Field ||
         k == ReportControl::Kind::Sum || k == ReportControl::Kind::Count;
}

// The right edge of a detail text: its box, or what its picture holds (as
// many digits as it has places).
int rightOf(const ReportControl& c, const cl::ReportStructure& s) {
  // An explicit width settles the edge; otherwise the text is measured in the control's own font,
  // with the structure's face and size where the control names none.
  if (c.w > 0) return c.x + c.w;
  cl::ReportFont f;
  f.face = c.face.empty() ? s.face : c.face;
  f.points = c.points > 0 ? c.points : s.points;
  f.bold = c.isBold;
  std::string shown = c.text;
  if (c.kind != ReportControl::Kind::String)
    if (auto p = rt::Picture::parse(c.picture))
      shown.assign(static_cast<std::size_t>(std::max(0, p->width())), '0');
  return c.x + static_cast<int>(cl::textWidth(shown, f) + 0.5);
}

// The rules of a band, from `left` to `right` of the report area.
void spanRules(cl::ReportBand& band, int areaX, int left, int right) {
  for (ReportControl& c : band.controls)
    if (c.kind == ReportControl::Kind::Line && c.h == 0) {
      // Controls are placed relative to their band, so the band's own offset is taken off the
      // absolute edge.
      c.x = areaX + left - band.x;
      c.w = right - left;
    }
}

// The headings' rule and the group headers' rules run from the first
// column's left edge to the last one's right edge.
cl::ReportStructure spannedRules(cl::ReportStructure s) {
  // Start values beyond any real edge: with no text in the details, left stays above right and the
  // structure goes back unchanged.
  int left = INT_MAX, right = INT_MIN;
  for (const cl::ReportBand& d : s.details)
    for (const ReportControl& c : d.controls)
      if (isText(c.kind)) {
        left = std::min(left, d.x + c.x);
        right = std::max(right, d.x + rightOf(c, s));
      }
  if (left >= right) return s;
  if (s.pageHeader) spanRules(*s.pageHeader, s.area.x, left, right);
  for (cl::ReportGroup& g : s.groups)
    if (g.header) spanRules(*g.header, 0, left, right);
  return s;
}

}  // namespace

int numberWidth(const char* picture) {
  auto p = rt::Picture::parse(picture);
  if (!p || p->kind() != rt::Picture::Kind::Number) return 0;
  // Characters times 0.556 em at 8 points, turned from points into thousandths of an inch and
  // rounded: a picture 10 wide gives 617.8, so 618.
  return static_cast<int>(p->width() * 0.556 * 8 * 1000 / 72 + 0.5);
}

ReportControl labelAt(int x, int y, const char* text) { return cl::rtext(x, y, text); }

ReportControl valueAt(int x, int y, const char* picture, rt::Field& f) {
  return cl::rfield(x, y, picture, cl::valueOf(f));
}

ReportControl sumAt(int x, const char* picture, rt::Field& f, const char* group) {
  // The y of 0 does not matter in a footer, since totalsBand sets the line of each text it
  // receives.
  return cl::rsum(x, 0, picture, cl::valueOf(f)).width(numberWidth(picture)).resets(group);
}

// The first match counts. A column without a width and without a number picture yields just its x,
// as numberWidth is 0.
int rightEdge(const std::vector<Column>& columns, const rt::Field& f) {
  for (const Column& c : columns)
    if (c.field == &f) return c.x + (c.width ? c.width : numberWidth(c.picture));
  return 0;
}

cl::ReportBand pageHeader(const cl::ReportArea& at, const HeaderAt& m, const char* title,
                          const std::vector<Column>& columns) {
  cl::ReportBand header{"?Header", at.x, at.y, at.width, at.height, {}};
  auto& h = header.controls;
  const int first = m.lineY, second = m.lineY + 170;
  h.push_back(cl::rfield(m.companyX, first, "@s60", cl::valueOf(GLO.EMPRESA))
                  .width(m.companyWidth)
                  .centred()
                  .bold(m.companyBold));
  h.push_back(cl::rtext(m.fechaX, first, "Fecha:"));
  h.push_back(cl::rfield(m.fechaValueX, first, "@d6", cl::valueOf(GLO.FECHA)));
  h.push_back(cl::rtext(m.companyX, second, title).width(m.companyWidth).centred());
  h.push_back(cl::rtext(m.paginaX, second, "Página:"));
  h.push_back(cl::rpage(m.paginaValueX, second, "@N3").left());
  // Headings of numbers stand right-aligned over their column.
  for (const Column& c : columns) {
    if (!c.heading) continue;
    ReportControl t = cl::rtext(c.x, m.headingsY, c.heading);
    // The same width as detailBand gives the number below, so heading and digits end at the same
    // edge.
    if (!c.width && numberWidth(c.picture)) t.width(numberWidth(c.picture)).right();
    h.push_back(t);
  }
  h.push_back(cl::rhline(0, m.ruleY, at.width));
  return header;
}

cl::ReportBand groupHeader(std::vector<ReportControl> controls, int width, int height) {
  cl::ReportBand b{"?GroupHeader", 0, 0, width, height, std::move(controls)};
  // With a height of 167 the two rules fall at 31 and 115.
  b.controls.push_back(cl::rhline(0, 31, width));
  b.controls.push_back(cl::rhline(0, height - 52, width));
  return b;
}

cl::ReportBand totalsBand(const char* id, int width, int height, int rules,
                          const std::vector<Span>& spans, std::vector<ReportControl> texts) {
  cl::ReportBand b{id, 0, 0, width, height, {}};
  for (int i = 0; i < rules; ++i)
    for (const Span& s : spans) b.controls.push_back(cl::rhline(s.x, 31 + 52 * i, s.width));
  // The texts stand 73 below the last rule: one rule puts them at 104, two rules at 156.
  const int y = 31 + 52 * (rules - 1) + 73;
  // One weight for the whole line: bold when any of its texts is.
  const bool bold =
      std::any_of(texts.begin(), texts.end(), [](const ReportControl& t) { return t.isBold; });
  for (ReportControl& t : texts) {
    t.y = y;
    t.isBold = bold;
    b.controls.push_back(std::move(t));
  }
  return b;
}

cl::ReportBand detailBand(const std::vector<Column>& columns, int width, int height) {
  cl::ReportBand detail{"?Detail", 0, 0, width, height, {}};
  for (const Column& c : columns) {
    if (c.note) {
      // A note takes its width from the column and ignores the picture.
      detail.controls.push_back(cl::rnote(c.x, 0, c.width, cl::valueOf(*c.field)));
      continue;
    }
    ReportControl f = cl::rfield(c.x, 0, c.picture, cl::valueOf(*c.field));
    if (c.width) f.width(c.width);
    if (f.align == cl::HAlign::Right && !c.width) f.width(numberWidth(c.picture));
    detail.controls.push_back(f);
  }
  return detail;
}

cl::ReportGroup closingGroup(cl::ReportBand footer) {
  return {"?Total", cl::valueOf(GLO.FECHA), std::nullopt, std::move(footer)};
}

void RunStepped(cl::ReportProcedure& w, const rt::Field& step) {
  // Both are declared here so that the one passed to SetStep is still alive while the procedure
  // runs.
  cl::LongScrollStep numbers;
  cl::StringScrollStep texts;
  if (step.isText()) {
    texts.Init();
    w.SetStep(texts, step);
  } else {
    numbers.Init();
    w.SetStep(numbers, step);
  }
  cl::ResponseCode = w.Run();
}

void SetIdentity(cl::ReportProcedure& w, const std::string& producer, const std::string& title) {
  if (!producer.empty()) w.outputs().pdf.producer = w.outputs().pdf.subject = producer;
  if (!title.empty()) w.outputs().pdf.title = w.outputs().html.options.documentName = title;
}

void Run(const Pass& p, const cl::ReportStructure& s, std::string filter) {
  // A stretched copy, so the caller's structure keeps its own rule positions.
  const cl::ReportStructure spanned = spannedRules(s);
  cl::ReportProcedure w(p.procedure, *p.table, spanned, p.creator);
  SetIdentity(w, p.producer, p.title);
  // An optional key leaves out the rows whose field is blank: those are read
  // in the field's order instead, which puts them first, under a blank group.
  std::string thenBy = p.thenBy;
  // The key's field goes ahead of any further order: field A and a thenBy of "B" give "A,B", and
  // SetOrder is not called.
  if (p.key && p.key->optional())
    thenBy = p.key->component().qualifiedName() + (thenBy.empty() ? "" : "," + thenBy);
  else if (p.key)
    w.SetOrder(*p.key);
  if (!thenBy.empty()) w.AppendOrder(thenBy);
  for (const Join& j : p.joins) w.AddJoin(*j.table, *j.key, *j.link);
  w.SetFilter(std::move(filter));
  RunStepped(w, *p.step);
}

}  // namespace shell::report
