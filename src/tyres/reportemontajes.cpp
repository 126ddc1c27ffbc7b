/*
 * Prints the mountings a filter selects, by date or grouped by vehicle or type, with the labour
 * cost added up, and also works out who did each job for the spreadsheet export. Each public
 * function describes its report in a Member; run() turns that into columns, bands and groups and
 * starts the pass over montajes. The joined tables fill the shared buffers row by row, and
 * Realiza() reads them as the detail line prints, so the workshop and staff joins must stay in
 * place.
 */
#include "tyres/reportemontajes.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"
#include "shell/groupedreport.h"

namespace tyres {

std::string Realiza() {
  using dict::MON;
  // E_T decides, not which name is filled in: a row marked "Taller" prints the workshop even when
  // the staff buffer also holds a name.
  if (shell::chosen(MON.E_T.get(), "Taller"))
    return std::string(rt::clipRight(dict::COM.NOMBRE.get()));
  if (shell::chosen(MON.E_T.get(), "Empresa"))
    return std::string(rt::clipRight(dict::PERS.NOMBRE.get()));
  return {};
}

namespace {

using dict::LLA;
using dict::MON;
using dict::UNI;
using namespace shell::report;

enum class Grouping { None, Vehicle, Type };

struct Member {
  const char* procedure;
  const char* title;
  // Must sort by the grouped field, or the subtotals would split; step names that same field in
  // the three reports below.
  rt::Key* key;
  rt::Field* step;
  Grouping grouping;
};

// Worked out again for every row; a workshop's name is cut to 50.
struct Locals {
  rt::Record LOC{"LOC"};
  rt::StringField REALIZA{&LOC, "REALIZA", 50};
};

// Static because the columns keep the address of REALIZA after columns() has returned, and the
// report reads it while printing.
Locals& locals() {
  static Locals l;
  return l;
}

// The tyre is the joined one: its serial is blank once it left the stock.
std::vector<Column> columns(Grouping g) {
  rt::StringField& realiza = locals().REALIZA;
  std::vector<Column> c = {{"Fecha", &MON.FECHA, "@d6", 52, 0}};
  // What the group heading already shows is left out of the rows: by vehicle there is no vehicle
  // column, and by type the Tipo column further down is skipped.
  switch (g) {
    case Grouping::None:
      c.push_back({"Unidad", &UNI.DESCRIPCION, "@s30", 750, 2000});
      // The b at the end of the picture prints a zero as blank, so a mounting without a matching
      // tyre shows no serial.
      c.push_back({"Llanta", &LLA.SERIE, "@n_10b", 2800, 0});
      break;
    case Grouping::Vehicle:
      c.push_back({"Llanta", &LLA.SERIE, "@n_10b", 750, 0});
      c.push_back({"Marca", &LLA.MARCA, "@s40", 1500, 2200});
      break;
    case Grouping::Type:
      c.push_back({"Llanta", &LLA.SERIE, "@n_10b", 750, 0});
      c.push_back({"Unidad:", &MON.UNIDAD, "@s10", 1500, 700});
      c.push_back({nullptr, &UNI.DESCRIPCION, "@s30", 2250, 1950});
      break;
  }
  c.push_back({"Eje", &MON.EJE, "@n2.0", 3800, 0});
  c.push_back({"Lado", &MON.LADO, "@s1", 4150, 300});
  if (g != Grouping::Type) c.push_back({"Tipo", &MON.TIPO, "@s10", 4500, 800});
  c.push_back({"Realiza", &realiza, "@s50", 5350, 2550});
  c.push_back({"Recorrido", &MON.RECORRIDO, "@n10.2", 7950, 0});
  c.push_back({nullptr, &UNI.MEDICION, "@s10", 8650, 900});
  c.push_back({"Costo", &MON.MANOOBRA, "@n-14.2", 9850, 0});
  return c;
}

cl::ReportStructure structure(const Member& m) {
  const std::vector<Column> cols = columns(m.grouping);
  cl::ReportStructure s;
  s.jobName = "Montajes Report";
  s.title = m.title;
  s.landscape = true;
  s.area = {250, 1240, 10750, 7260};
  s.pageHeader = pageHeader({250, 250, 10750, 1000},
                            {0, 10750, 9500, 9958, 9500, 10198, 750, 940, 0, false}, m.title, cols);
  s.groups = {closingGroup(
      totalsBand("?TotalFooter", s.area.width, 375, 2, {{9750, 1000}},
                 {labelAt(9300, 0, "Total:"), sumAt(9850, "@n-14.2", MON.MANOOBRA, "?Total")}))};
  // The grouped field's value is the break: a new heading prints whenever it changes from one row
  // to the next.
  if (m.grouping == Grouping::Vehicle)
    s.groups.push_back(
        {"?Group",
         cl::valueOf(MON.UNIDAD),
         groupHeader({labelAt(104, 135, "Unidad:"), valueAt(600, 135, "@s10", MON.UNIDAD),
                      valueAt(1350, 135, "@s30", UNI.DESCRIPCION).width(2400)},
                     s.area.width, 406),
         {}});
  else if (m.grouping == Grouping::Type)
    s.groups.push_back(
        {"?Group",
         cl::valueOf(MON.TIPO),
         groupHeader({labelAt(104, 135, "Tipo:"), valueAt(600, 135, "@s10", MON.TIPO)},
                     s.area.width, 406),
         {}});
  // back() is the vehicle or type group just added. Without this test a report by date would have
  // its closing total, the only group there, overwritten by a subtotal.
  if (m.grouping != Grouping::None)
    s.groups.back().footer =
        totalsBand("?GroupFooter", s.area.width, 281, 1, {{9750, 1000}},
                   {labelAt(9150, 0, "Subtotal:"), sumAt(9850, "@n-14.2", MON.MANOOBRA, "?Group")});
  cl::ReportBand detail = detailBand(cols, s.area.width, 177);
  // Who did the work, for the row as it prints.
  for (cl::ReportControl& c : detail.controls)
    if (c.picture == "@s50")
      c.value = [] {
        // Goes through the field rather than returning the text directly, so that the name is cut
        // to the field's 50 characters.
        locals().REALIZA = Realiza();
        return locals().REALIZA.value();
      };
  s.details = {detail};
  return s;
}

// Both Realiza() and the columns depend on these joins: personas and companias give the names,
// llantas the serial and brand, unidades the description and MEDICION. The order text stays empty
// because each member has a key.
void run(const Member& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::montajes,
       m.key,
       {},
       m.step,
       {{&dict::personas, &dict::PERS.KeyId, &MON.PERSONA},
        {&dict::companias, &dict::COM.KeyCodigo, &MON.TALLER},
        {&dict::llantas, &LLA.keySerie, &MON.LLANTA},
        {&dict::unidades, &UNI.KeyCodigo, &MON.UNIDAD}},
       "MarvestaQuendralix",
       {}},
      structure(m), std::move(filter));
}

}  // namespace

// With no group the report has just the closing total; the other two add a subtotal for each
// vehicle or type.
void reporteMDfecha(std::string filter) {
  run({"reporteMDfecha", "Montaje y desmontaje de llantas por fecha", &MON.keyFecha, &MON.FECHA,
       Grouping::None},
      std::move(filter));
}

void reporteMDunidad(std::string filter) {
  run({"reporteMDunidad", "Montaje y desmontaje de llantas por unidad", &MON.KeyUnidad, &MON.UNIDAD,
       Grouping::Vehicle},
      std::move(filter));
}

void reporteMDtipo(std::string filter) {
  run({"reporteMDtipo", "Montaje y desmontaje de llantas por tipo", &MON.keyTipo, &MON.TIPO,
       Grouping::Type},
      std::move(filter));
}

}  // namespace tyres
