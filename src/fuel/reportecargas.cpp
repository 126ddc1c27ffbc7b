#include "fuel/reportecargas.h"

#include <vector>

#include "classlib/procframe.h"
#include "classlib/reportprocedure.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/picture.h"
#include "shell/globals.h"

namespace fuel {

namespace {

using cl::ReportControl;
using dict::CAR;
using dict::COM;
using dict::UNI;
using shell::GLO;

// Width of a number picture in Arial 8 (every digit is 0.556 em wide); 0
// for other pictures.
int numberWidth(const char* picture) {
  auto p = rt::Picture::parse(picture);
  if (!p || p->kind() != rt::Picture::Kind::Number) return 0;
  return static_cast<int>(p->width() * 0.556 * 8 * 1000 / 72 + 0.5);
}

struct Column {
  const char* heading;  // nullptr: none
  rt::Field* field;
  const char* picture;
  int x;
  int width;  // 0: numbers their picture's width, texts natural
};

struct Totals {
  const char* label;
  const char* quantity;
  const char* amount;
  bool labelBold, quantityBold, amountBold;
};

// Page-header positions: the company's box, "Fecha:" and its value,
// "Página:" and its value, the headings' line, the rule under them.
struct HeaderAt {
  int companyX, companyWidth, fechaX, fechaValueX, paginaX, paginaValueX, headingsY;
  int ruleX, ruleY, ruleWidth;
};

// Band heights: group header, group footer, closing footer.
struct Heights {
  int groupHeader, groupFooter, closing;
};

// The group header: its controls, framed by two rules from x, this long.
struct GroupHeader {
  std::vector<ReportControl> controls;
  int ruleX, ruleWidth;
};

// What each member of the family sets.
struct Member {
  const char* procedure;
  const char* title;
  rt::Key* key;
  rt::Field* group;
  bool numericStep;
  bool landscape;
  cl::ReportArea area;
  cl::ReportArea header;
  Heights heights;
  HeaderAt at;
  GroupHeader groupHeader;
  std::vector<Column> columns;
  Totals groupFooter, closing;
};

ReportControl fieldAt(int x, const char* picture, rt::Field& f, int width = 0) {
  ReportControl c = cl::rfield(x, 0, picture, cl::valueOf(f));
  if (width) c.width(width);
  return c;
}

ReportControl labelAt(int x, int y, const char* text) { return cl::rtext(x, y, text); }
ReportControl valueAt(int x, int y, const char* picture, rt::Field& f) {
  return cl::rfield(x, y, picture, cl::valueOf(f));
}

// clang-format off
std::vector<Member> members() {
  return {
      {"ReporteCargasFecha", "Cargas de combustible por fecha", &CAR.KeyFecha, &CAR.FECHA,
       true, true, {240, 1000, 10646, 7500}, {250, 156, 10646, 833}, {313, 302, 354},
       {2844, 4969, 9500, 9948, 9500, 10135, 604, 0, 781, 10646},
       {{labelAt(104, 73, "Fecha"), valueAt(521, 73, "@d6", CAR.FECHA)}, 104, 1300},
       {{"Unidad", &CAR.UNIDAD, "@s10", 42, 0},
        {"Descripción", &UNI.DESCRIPCION, "@s40", 771, 2542},
        {"Estación", &COM.NOMBRE, "@s60", 3333, 2531},
        {"Rendimiento", &CAR.RENDIMIENTO, "@n12.2", 5906, 0},
        {"Combustible", &CAR.COMBUSTIBLE, "@s40", 6771, 1875},
        {"Cantidad", &CAR.CANTIDAD, "@n7.2", 8719, 0},
        {"Precio Unit", &CAR.PRECIO_UNITARIO, "@n7.2", 9354, 0},
        {"Importe", &CAR.IMPORTE, "@n11.2", 9896, 0}},
       {"Sumas por fecha:", "@n10.2", "@n11.2", false, false, false},
       {"Sumas totales:", "@n9.2", "@n12.2", false, false, false}},
      {"ReporteCargasUnidad", "Cargas de combustible por unidad", &CAR.KeyUnidad, &CAR.UNIDAD,
       false, false, {250, 990, 7740, 9510}, {250, 156, 7760, 833}, {333, 271, 302},
       {1396, 4969, 6281, 6760, 6281, 6948, 625, 104, 792, 7396},
       {{labelAt(115, 83, "Unidad:"), valueAt(521, 83, "@s10", CAR.UNIDAD),
         valueAt(1229, 83, "@s40", UNI.DESCRIPCION).width(2531)}, 115, 3645},
       {{"Fecha", &CAR.FECHA, "@d6", 73, 0},
        {"Estacion", &COM.NOMBRE, "@s60", 781, 2531},
        {"Rendimiento", &CAR.RENDIMIENTO, "@n12.2", 3354, 0},
        {"Combustible", &CAR.COMBUSTIBLE, "@s40", 4156, 1200},
        {"Cantidad", &CAR.CANTIDAD, "@n7.2", 5521, 0},
        {"Precio Unit", &CAR.PRECIO_UNITARIO, "@n7.2", 6156, 0},
        {"Importe", &CAR.IMPORTE, "@n11.2", 6667, 0}},
       {"Sumas por unidad:", "@n10.2", "@n11.2", true, false, true},
       {"Sumas totales:", "@n10.2", "@n12.2", true, false, false}},
      {"ReporteCargasEstacion", "Cargas de combustible por estación", &CAR.KeyEstacion,
       &CAR.ESTACION, false, false, {250, 990, 7667, 9510}, {250, 156, 7688, 833},
       {385, 313, 323}, {1365, 4969, 6490, 6969, 6490, 7156, 615, 0, 792, 7688},
       {{labelAt(94, 109, "Estación:"), valueAt(583, 109, "@s10", CAR.ESTACION),
         valueAt(1292, 109, "@s60", COM.NOMBRE).width(2521)}, 94, 3719},
       {{"Fecha", &CAR.FECHA, "@d6", 73, 0},
        {"Unidad", &UNI.DESCRIPCION, "@s40", 771, 2542},
        {"Rendimiento", &CAR.RENDIMIENTO, "@n12.2", 3427, 0},
        {"Combustible", &CAR.COMBUSTIBLE, "@s40", 4208, 1458},
        {"Cantidad", &CAR.CANTIDAD, "@n7.2", 5729, 0},
        {"Precio Unit", &CAR.PRECIO_UNITARIO, "@n10.2", 6271, 0},
        {"Importe", &CAR.IMPORTE, "@n11.2", 6875, 0}},
       {"Sumas por estación:", "@n10.2", "@n11.2", true, false, true},
       {"Sumas totales:", "@n10.2", "@n12.2", true, true, true}},
      {"ReporteCargasCombustible", "Cargas por tipo de combustible", &CAR.KeyCombustible,
       &CAR.COMBUSTIBLE, false, false, {0, 1042, 6542, 9479}, {0, 156, 6542, 833},
       {344, 250, 365}, {1219, 4100, 5354, 5833, 5354, 6021, 625, 0, 802, 6542},
       {{labelAt(135, 88, "Combustible:"),
         valueAt(823, 88, "@s40", CAR.COMBUSTIBLE).width(2500)}, 135, 3188},
       {{"Fecha", &CAR.FECHA, "@d6", 73, 0},
        {"Unidad", &CAR.UNIDAD, "@s10", 781, 0},
        {nullptr, &UNI.DESCRIPCION, "@s40", 1542, 2542},
        {"Rendimiento", &CAR.RENDIMIENTO, "@n8.2", 4219, 0},
        {"Cantidad", &CAR.CANTIDAD, "@n7.2", 4792, 0},
        {"P Unit", &CAR.PRECIO_UNITARIO, "@n7.2", 5281, 0},
        {"Importe", &CAR.IMPORTE, "@n11.2", 5771, 0}},
       {"Sumas por combustible:", "@n10.2", "@n11.2", true, false, true},
       {"Sumas totales:", "@n10.2", "@n11.2", true, false, false}},
  };
}
// clang-format on

// The right edge of the column that shows a field.
int rightEdge(const Member& m, const rt::Field& f) {
  for (const Column& c : m.columns)
    if (c.field == &f) return c.x + (c.width ? c.width : numberWidth(c.picture));
  return 0;
}

// A footer: the label left of the sums, each sum under its column, one rule
// (two in the closing footer) over the two sum columns.
cl::ReportBand footer(const Member& m, const char* id, int height, const Totals& t, int rules,
                      const char* group) {
  int qtyRight = rightEdge(m, CAR.CANTIDAD), amtRight = rightEdge(m, CAR.IMPORTE);
  int qtyW = numberWidth(t.quantity), amtW = numberWidth(t.amount);
  int ruleFrom = qtyRight - qtyW, ruleTo = amtRight;
  cl::ReportBand b{id, 0, 0, m.area.width, height, {}};
  for (int i = 0; i < rules; ++i)
    b.controls.push_back(cl::rhline(ruleFrom, 31 + 52 * i, ruleTo - ruleFrom));
  int y = 31 + 52 * (rules - 1) + 73;
  b.controls.push_back(
      cl::rtext(ruleFrom - 2600, y, t.label).width(2500).right().bold(t.labelBold));
  b.controls.push_back(cl::rsum(qtyRight - qtyW, y, t.quantity, cl::valueOf(CAR.CANTIDAD))
                           .width(qtyW)
                           .bold(t.quantityBold)
                           .resets(group));
  b.controls.push_back(cl::rsum(amtRight - amtW, y, t.amount, cl::valueOf(CAR.IMPORTE))
                           .width(amtW)
                           .bold(t.amountBold)
                           .resets(group));
  return b;
}

cl::ReportStructure structure(const Member& m) {
  cl::ReportStructure s;
  s.jobName = "Cargas Report";
  s.title = m.title;
  s.landscape = m.landscape;
  s.area = m.area;

  cl::ReportBand header{"?Header", m.header.x, m.header.y, m.header.width, m.header.height, {}};
  auto& h = header.controls;
  h.push_back(cl::rfield(m.at.companyX, 0, "@s60", cl::valueOf(GLO.EMPRESA))
                  .width(m.at.companyWidth)
                  .centred());
  h.push_back(cl::rtext(m.at.fechaX, 0, "Fecha:"));
  h.push_back(cl::rfield(m.at.fechaValueX, 0, "@d6", cl::valueOf(GLO.FECHA)));
  h.push_back(cl::rtext(m.at.companyX, 170, m.title).width(m.at.companyWidth).centred());
  h.push_back(cl::rtext(m.at.paginaX, 170, "Página:"));
  h.push_back(cl::rpage(m.at.paginaValueX, 170, "@N3").left());
  // Headings of numbers stand right-aligned over their column.
  for (const Column& c : m.columns) {
    if (!c.heading) continue;
    ReportControl t = cl::rtext(c.x, m.at.headingsY, c.heading);
    if (!c.width && numberWidth(c.picture)) t.width(numberWidth(c.picture)).right();
    h.push_back(t);
  }
  h.push_back(cl::rhline(m.at.ruleX, m.at.ruleY, m.at.ruleWidth));
  s.pageHeader = header;

  // The outer group on the working date spans the run: its footer is the
  // closing footer with the grand totals.
  cl::ReportGroup outer{"?Total", cl::valueOf(GLO.FECHA), std::nullopt,
                        footer(m, "?TotalFooter", m.heights.closing, m.closing, 2, "?Total")};
  cl::ReportBand gh{"?GroupHeader", 0, 0, m.area.width, m.heights.groupHeader, {}};
  gh.controls = m.groupHeader.controls;
  gh.controls.push_back(cl::rhline(m.groupHeader.ruleX, 31, m.groupHeader.ruleWidth));
  gh.controls.push_back(
      cl::rhline(m.groupHeader.ruleX, m.heights.groupHeader - 52, m.groupHeader.ruleWidth));
  cl::ReportGroup inner{
      "?Group", cl::valueOf(*m.group), gh,
      footer(m, "?GroupFooter", m.heights.groupFooter, m.groupFooter, 1, "?Group")};
  s.groups = {outer, inner};

  cl::ReportBand detail{"?Detail", 0, 0, m.area.width, 167, {}};
  for (const Column& c : m.columns) {
    ReportControl f = fieldAt(c.x, c.picture, *c.field, c.width);
    if (f.align == cl::HAlign::Right && !c.width) f.width(numberWidth(c.picture));
    detail.controls.push_back(f);
  }
  s.details = {detail};
  return s;
}

void run(int index, std::string filter) {
  const std::vector<Member> all = members();
  const Member& m = all[static_cast<std::size_t>(index)];
  const cl::ReportStructure s = structure(m);
  cl::ReportProcedure w(m.procedure, dict::cargas, s, "marvesta");
  w.SetOrder(*m.key);
  w.AddJoin(dict::companias, COM.KeyCodigo, CAR.ESTACION);
  w.AddJoin(dict::unidades, UNI.KeyCodigo, CAR.UNIDAD);
  cl::LongScrollStep numbers;
  cl::StringScrollStep texts;
  if (m.numericStep) {
    numbers.Init();
    w.SetStep(numbers, *m.group);
  } else {
    texts.Init();
    w.SetStep(texts, *m.group);
  }
  w.SetFilter(std::move(filter));
  cl::ResponseCode = w.Run();
}

}  // namespace

void ReporteCargasFecha(std::string filter) { run(0, std::move(filter)); }
void ReporteCargasUnidad(std::string filter) { run(1, std::move(filter)); }
void ReporteCargasEstacion(std::string filter) { run(2, std::move(filter)); }
void ReporteCargasCombustible(std::string filter) { run(3, std::move(filter)); }

}  // namespace fuel
