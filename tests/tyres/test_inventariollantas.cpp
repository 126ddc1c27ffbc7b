// The tyre-stock filter window with its queries, reports and spreadsheet:
// the filters it builds, what each order opens, the upper and lower lists,
// the groups and totals of the reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil/files.h"
#include "testutil/selected.h"
#include "tyres/consultallantas.h"
#include "tyres/filtroinventariollantas.h"
#include "tyres/reportellantas.h"
#include "tyres_fixture.h"

namespace {

using testutil::occurrences;
using tyres::FiltroLlantasCriteria;

// Builds a quoted literal of fixed width for a filter: padded("MICHELIN", 40) is a quote, the 8
// letters, 32 blanks and a quote. The text must not be longer than the width: the subtraction is
// unsigned, so it would wrap to a huge count instead of giving none. A quote inside the text is
// passed on as it is, so a brand such as O'BRIEN can't be given here.
std::string padded(const std::string& s, std::size_t width) {
  return "'" + s + std::string(width - s.size(), ' ') + "'";
}

// One choice in the window with what it must give. Both lists are compared as whole vectors, so
// their order counts as well as their contents: the tyres by serial, the upper entries by the key
// of their own list.
struct FilterCase {
  const char* name;
  FiltroLlantasCriteria criteria;
  std::vector<std::string> serials;  // of the window tests' tyres it selects
  std::vector<std::string> upper;    // what the two-level query of its order lists above
};

// Each criteria object starts from its defaults and sets only what its case is about. The expected
// lists rest on the four tyres of SetUp, so a change to those tyres must be followed here. A case
// that leaves the order alone expects an empty upper list.
std::vector<FilterCase> filterCases() {
  FiltroLlantasCriteria all;
  FiltroLlantasCriteria brand;
  brand.marca = "MICHELIN";
  FiltroLlantasCriteria serialsAndVehicle;
  serialsAndVehicle.series = "Rango";
  serialsAndVehicle.serie1 = "100";
  // The blank before 200 must not matter: the range still takes in 200 at its upper end. Tyre 100
  // is in the range too but is on no vehicle, so the choice of U01 leaves 200 alone.
  serialsAndVehicle.serie2 = " 200";
  serialsAndVehicle.unidades = "Específica";
  serialsAndVehicle.unidadE = "U01";
  serialsAndVehicle.orden = "Unidad";
  // No tyre has this brand, so the lower result is empty while the upper list still shows the
  // entry, which the test adds to the brand list itself. The quote in the name has to survive in
  // both filters, or the expression would end too early.
  FiltroLlantasCriteria brandAndLocation;
  brandAndLocation.marca = "O'BRIEN";
  brandAndLocation.ubicacion = "BODEGA";
  brandAndLocation.orden = "Marca";
  // The text 12a counts as 0 and the lower end isn't set, so the range ends below the lowest
  // serial, 100, and selects nothing. The sizes aren't restricted, so the upper list stays whole:
  // the serial choice doesn't reach it.
  FiltroLlantasCriteria notNumbers;
  notNumbers.series = "Rango";
  notNumbers.serie2 = "12a";
  notNumbers.orden = "Medida";
  // Tyres 100 and 300 are both NUEVA, but only 100 has the size 295/80R22.5. The order is by
  // status, so the upper list is narrowed by the status and not by the size.
  FiltroLlantasCriteria oneSize;
  oneSize.medidas = "Específica";
  oneSize.medidaE = "295/80R22.5";
  oneSize.estatus = "NUEVA";
  oneSize.orden = "Estatus";
  // Both ends belong to the range, and sizes compare as text, with 11R22.5 before 295/80R22.5.
  // Tyre 400 has no size and falls outside, which is the difference from the case without any
  // choice.
  FiltroLlantasCriteria sizes;
  sizes.medidas = "Rango";
  sizes.medida1 = "11R22.5";
  sizes.medida2 = "295/80R22.5";
  sizes.orden = "Medida";
  // The tyre and the list entry are both stored as RENOVADA, so the lower-case text must match in
  // the tyre filter and in the filter of the upper list alike.
  FiltroLlantasCriteria lowerStatus;
  lowerStatus.estatus = "renovada";
  lowerStatus.orden = "Estatus";
  return {
      {"Everything", all, {"100", "200", "300", "400"}, {}},
      {"OnlyABrand", brand, {"100", "300"}, {}},
      {"SerialsAndOneVehicle", serialsAndVehicle, {"200"}, {"U01"}},
      {"BrandAndLocation", brandAndLocation, {}, {"O'BRIEN"}},
      {"SerialsThatAreNoNumbersAndAllSizes", notNumbers, {}, {"11R22.5", "295/80R22.5"}},
      {"OneWholeSizeAndAStatus", oneSize, {"100"}, {"NUEVA"}},
      {"ARangeOfSizes", sizes, {"100", "200", "300"}, {"11R22.5", "295/80R22.5"}},
      {"AStatusTypedInLowerCase", lowerStatus, {"200"}, {"RENOVADA"}},
  };
}

// Four tyres picked so that every grouping has something to tell apart: two brands, two sizes, two
// models, two at the location UNIDAD, and blanks in vehicle, size and status. Their costs add up
// to 10,500.50, the total that the reports of all four must print.
class InventarioLlantasTest : public tyrestest::TyreReportTest {
 protected:
  void SetUp() override {
    // The base class goes first: the vehicles and code lists that the tests expect, such as U01,
    // U02 and the two sizes, are not added in this class.
    TyreReportTest::SetUp();
    // The values are serial, location, vehicle, brand, size, type, model, status and cost. U77 is
    // not among the vehicles, so this tyre points to one that can't be looked up. It is added
    // before 100 and 200, so a list by serial can't come out right just from the order of adding.
    addTyre({300, "UNIDAD", "U77", "MICHELIN", "11R22.5", "RADIAL", "XZE", "NUEVA", "3000.50"});
    addTyre({100, "BODEGA", "", "MICHELIN", "295/80R22.5", "RADIAL", "XZE", "NUEVA", "4000"});
    addTyre({200, "UNIDAD", "U01", "BRIDGESTONE", "11R22.5", "DIRECCIONAL", "R250", "RENOVADA",
             "2500"});
    // The blank size and status put this tyre in a group of its own in the reports by size and by
    // status, and under no entry in the two-level queries.
    addTyre({400, "RENOVADORA", "", "BRIDGESTONE", "", "RADIAL", "R250", "", "1000"});
  }
};

// The upper list of an order's two-level query: the vehicles, or the
// entries of the order's code list; nothing for an order without one.
std::vector<std::string> upperRows(const FiltroLlantasCriteria& c) {
  using testutil::selected;
  // The filter is written for the list that belongs to the chosen order, so it must be run on that
  // same list below. On another list its field names would not fit.
  const std::string f = tyres::tyreMasterFilter(c);
  // Ties an order to its table and to the record of that table. Both are references, so the key
  // and the field handed to selected are those of the real record and not of a copy.
  struct List {
    const char* order;
    rt::TableDef& table;
    dict::ChtablasRecord& entry;
  };
  // Six orders share one record type but each has its own table and record, and the filters name
  // the fields by the record's own prefix, as in MED:TIPO or mal:Tipo. Pairing a table with
  // another row's record would therefore break the lookup. The first order that matches returns.
  for (const List& l : {List{"Medida", dict::MedidaLlanta, dict::MED},
                        List{"Marca", dict::marcasLlantas, dict::MAL},
                        List{"Ubicación", dict::ubicacionLlantas, dict::UBL},
                        List{"Tipo", dict::TiposLlantas, dict::TIP1},
                        List{"Modelo", dict::modeloLlantas, dict::MOL},
                        List{"Estatus", dict::estatusLlantas, dict::ESL}})
    if (c.orden == l.order) return selected(l.table, l.entry.KeyConcepto, f, l.entry.CONCEPTO);
  // The order by vehicle is the one whose upper list comes from the vehicle file instead of a code
  // list, so it is read by vehicle code.
  if (c.orden == "Unidad")
    return selected(dict::unidades, dict::UNI.KeyCodigo, f, dict::UNI.CODIGO);
  // An order without an upper list must also get an empty filter. The check doesn't stop the test,
  // so the empty list is still returned and compared by the caller.
  EXPECT_EQ(f, "") << c.orden << " has no upper list";
  return {};
}

// Each choice by the tyres its filter selects and the upper list of its
// order: a serial range both ends, a text that is no serial 0, a size or
// status whole and in any case, a brand with a quote.
TEST_F(InventarioLlantasTest, EachChoiceSelectsItsTyresAndItsUpperList) {
  // Type 1800 is the brand list, as the brand query's filter mal:Tipo = 1800 shows. Without this
  // entry the case for O'BRIEN would have an empty upper list, and a filter that mishandles the
  // quote could not be told from one that works.
  add(dict::chtablas, [] {
    dict::CHT.TIPO = rt::Decimal(1800);
    dict::CHT.CONCEPTO = "O'BRIEN";
  });
  // The trace puts the case's name on every failure in the loop. The filter text is printed as
  // well, since a wrong selection mostly shows its cause there.
  for (const FilterCase& c : filterCases()) {
    SCOPED_TRACE(c.name);
    const std::string f = tyres::tyreFilter(c.criteria);
    EXPECT_EQ(testutil::selected(dict::llantas, dict::LLA.keySerie, f, dict::LLA.SERIE), c.serials)
        << f;
    EXPECT_EQ(upperRows(c.criteria), c.upper);
  }
}

// Every code-list order with nothing chosen lists its whole list above,
// the order by vehicle every vehicle, and the others none.
TEST_F(InventarioLlantasTest, EveryOrderListsItsWholeListAbove) {
  struct Case {
    const char* order;
    std::vector<std::string> upper;
  };
  // The expected entries stand in key order, so BRIDGESTONE comes before MICHELIN. O'BRIEN is
  // missing because another test adds it, and each test has its own fixture object and SetUp. The
  // order Otra is no known one and must behave like Serie, with nothing above.
  for (const Case& k :
       {Case{"Serie", {}}, Case{"Unidad", {"U01", "U02"}},
        Case{"Medida", {"11R22.5", "295/80R22.5"}}, Case{"Marca", {"BRIDGESTONE", "MICHELIN"}},
        Case{"Ubicación", {"BODEGA", "RENOVADORA", "UNIDAD"}},
        Case{"Tipo", {"DIRECCIONAL", "RADIAL"}}, Case{"Modelo", {"R250", "XZE"}},
        Case{"Estatus", {"NUEVA", "RENOVADA"}}, Case{"Otra", {}}}) {
    SCOPED_TRACE(k.order);
    FiltroLlantasCriteria c;
    // Only the order is set, so whatever narrows an upper list here can come from the order alone.
    c.orden = k.order;
    EXPECT_EQ(upperRows(c), k.upper);
  }
}

// A tyre on no vehicle and one whose vehicle is gone are listed all the
// same, the second with its code alone.
TEST_F(InventarioLlantasTest, SerialQueryListsEveryTyreThatPassesTheFilter) {
  // The driver first collects the steps, and run then opens the window and plays them against it.
  // The last step has to close the window so that the query returns. A row is checked as its
  // number, a colon and the cells joined with bars, so an empty cell shows as a gap between two
  // bars.
  rt::TestDriver d;
  d.wait("browseConsultaLlantasSerie")
      .expect("caption", "Inventario de llantas")
      .expect("rows", "?BROWSE:1", "4")
      .expect("row", "?BROWSE:1",
              "1: 100 | BODEGA |  |  | MICHELIN | 295/80R22.5 | RADIAL | XZE | NUEVA")
      .expect("row", "?BROWSE:1",
              "2: 200 | UNIDAD | U01 | Camión de reparto | BRIDGESTONE | 11R22.5 | DIRECCIONAL | "
              "R250 | RENOVADA")
      .expect("row", "?BROWSE:1",
              "3: 300 | UNIDAD | U77 |  | MICHELIN | 11R22.5 | RADIAL | XZE | NUEVA")
      .expect("value", "?CLOSE", "Volver")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { tyres::browseConsultaLlantasSerie(""); })) << d.error() << "\n"
                                                                    << d.transcriptText();
  // The same query with a brand filter: 100 and 300 are the MICHELIN tyres, so two of the four
  // rows remain.
  rt::TestDriver e;
  e.wait("browseConsultaLlantasSerie").expect("rows", "?BROWSE:1", "2").press("?CLOSE");
  ASSERT_TRUE(e.run([] {
    tyres::browseConsultaLlantasSerie(" LLA:MARCA = " + padded("MICHELIN", 40));
  })) << e.error();
}

// An entry no tyre carries is listed above with nothing below; a tyre whose
// status differs only in case goes under that entry, one without a status
// under none.
TEST_F(InventarioLlantasTest, StatusQueryGroupsTheTyresUnderTheirEntries) {
  // Added here and not in SetUp because it would change the counts and sums of the other tests.
  // Its status differs from the entry RENOVADA only in case.
  addTyre({500, "BODEGA", "", "MICHELIN", "11R22.5", "RADIAL", "XZE", "renovada", "10"});
  add(dict::chtablas, [] {
    // Type 2100 is the status list, the one the master filter below asks for. DESECHADA sorts
    // before NUEVA and RENOVADA, so it is the entry selected when the window opens.
    dict::CHT.TIPO = rt::Decimal(2100);
    dict::CHT.CONCEPTO = "DESECHADA";
  });
  rt::TestDriver d;
  // The checks before pick see the first entry, DESECHADA, with no tyres below. Row 3 is RENOVADA,
  // and picking it must refill the lower list with 200 and 500. Tyre 400 has no status and must
  // not show up among them.
  d.wait("browseConsultaLlantasEstatus")
      .expect("rows", "?BROWSE:1", "3")
      .expect("row", "?BROWSE:1", "1: DESECHADA")
      .expect("rows", "?LIST", "0")
      .pick("?BROWSE:1", 3)
      .expect("rows", "?LIST", "2")
      .expect("row", "?LIST", "1: 200 | UNIDAD | U01 | BRIDGESTONE | 11R22.5 | DIRECCIONAL | R250")
      .expect("row", "?LIST", "2: 500 | BODEGA |  | MICHELIN | 11R22.5 | RADIAL | XZE")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control("?LIST"));
        // The size is asserted before a row is indexed. An ASSERT inside the lambda leaves only
        // the lambda, so the steps after it are still the driver's to run.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
      })
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { tyres::browseConsultaLlantasEstatus("", " esl:Tipo = 2100 "); }))
      << d.error() << "\n"
      << d.transcriptText();

  // One status chosen: that entry alone above; the tyre filter below.
  rt::TestDriver e;
  // RENOVADA has the tyres 200 and 500, but 200 is a BRIDGESTONE, so the brand filter leaves one.
  // The two arguments act on different lists: the first on the tyres below, the second on the
  // entries above.
  e.wait("browseConsultaLlantasEstatus")
      .expect("rows", "?BROWSE:1", "1")
      .expect("rows", "?LIST", "1")
      .press("?CLOSE");
  ASSERT_TRUE(e.run([] {
    tyres::browseConsultaLlantasEstatus(
        " LLA:MARCA = " + padded("MICHELIN", 40),
        "esl:Concepto = " + padded("RENOVADA", 40) + " and esl:Tipo = 2100 ");
  })) << e.error()
      << "\n"
      << e.transcriptText();
}

// Each two-level query: its upper list and the tyres of its first entry;
// the brand query's tyres are not striped.
TEST_F(InventarioLlantasTest, EveryTwoLevelQueryListsItsEntriesAndTheirTyres) {
  // One row per query. The queries share one signature, tyre filter first and master filter
  // second, so a plain function pointer can call each. The lower row leaves out the column it is
  // grouped by, since the entry above already gives it: the query by brand shows no brand below.
  struct Case {
    const char* name;
    void (*query)(std::string, std::string);
    const char* master;
    const char* upper;
    const char* lower;
    std::int64_t stripe;
  };
  // The rows expected below are those of the entry selected at opening, the first one above. Under
  // 11R22.5 the first tyre is 300 and not 200, so that lower list is not in serial order. The
  // stripe -1 stands for a cell that has no background colour set. The query by vehicle gets an
  // empty master filter, which lists every vehicle.
  for (const Case& c :
       {Case{"browseConsultaLlantasModelo", tyres::browseConsultaLlantasModelo, " MOL:Tipo = 1900 ",
             "1: R250",
             "1: 200 | UNIDAD | U01 | BRIDGESTONE | 11R22.5 | "
             "DIRECCIONAL | RENOVADA",
             cl::kStripeColour},
        Case{"browseConsultaLlantasMedida", tyres::browseConsultaLlantasMedida, " MED:TIPO = 2000",
             "1: 11R22.5", "1: 300 | UNIDAD | U77 | MICHELIN | RADIAL | XZE | NUEVA",
             cl::kStripeColour},
        Case{"browseConsultaLlantasMarca", tyres::browseConsultaLlantasMarca, " mal:Tipo = 1800 ",
             "1: BRIDGESTONE", "1: 200 | UNIDAD | U01 | 11R22.5 | DIRECCIONAL | R250 | RENOVADA",
             -1},
        Case{"browseConsultaLlantasUbicacion", tyres::browseConsultaLlantasUbicacion,
             " ubl:Tipo = 2300 ", "1: BODEGA",
             "1: 100 |  | MICHELIN | 295/80R22.5 | RADIAL | XZE | "
             "NUEVA",
             cl::kStripeColour},
        Case{"browseConsultaLlantasTipo", tyres::browseConsultaLlantasTipo, " TIP1:Tipo = 2200 ",
             "1: DIRECCIONAL", "1: 200 | UNIDAD | U01 | BRIDGESTONE | 11R22.5 | R250 | RENOVADA",
             cl::kStripeColour},
        Case{"browseConsultaLlantasUnidad", tyres::browseConsultaLlantasUnidad, "",
             "1: U01 | Camión de reparto",
             "1: 200 | UNIDAD | BRIDGESTONE | 11R22.5 | DIRECCIONAL "
             "| R250 | RENOVADA",
             cl::kStripeColour}}) {
    rt::TestDriver d;
    // The check holds c by reference. That works because run plays the whole script before this
    // turn of the loop ends.
    d.wait(c.name)
        .expect("caption", "Inventario de llantas")
        .expect("row", "?BROWSE:1", c.upper)
        .expect("row", "?LIST", c.lower)
        .check([&c](rt::Window& w) {
          const auto& rows = w.listRows(w.control("?LIST"));
          // Without this guard an empty lower list would make rows[0] read past the end instead of
          // failing the test.
          ASSERT_FALSE(rows.empty());
          EXPECT_EQ(rows[0][0].background, c.stripe) << c.name;
        })
        .expect("value", "?CLOSE", "Volver")
        .press("?CLOSE");
    ASSERT_TRUE(d.run([&c] { c.query("", c.master); })) << c.name << "\n"
                                                        << d.error() << "\n"
                                                        << d.transcriptText();
  }
}

// The Part's example: one subtotal per status (the tyres without one a
// group of their own, first), and the total their sum.
TEST_F(InventarioLlantasTest, StatusReportSubtotalsEachStatusAndTotalsTheirSum) {
  // The three groups in order are tyre 400 without a status at 1,000.00, then 100 and 300 as NUEVA
  // at 4000 + 3000.50 = 7,000.50, then 200 as RENOVADA at 2,500.00. Together they make 10,500.50.
  const std::string t = print([] { tyres::reporteLlantasEstatus(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s : {"Inventario de llantas por estatus", "Transportes del Norte",
                        "Página:", "Modelo", "Camión de reparto"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Estatus:"), 3) << t;
  EXPECT_EQ(occurrences(t, "Subtotal:"), 3) << t;
  // The search is case-sensitive, so the word in Subtotal: doesn't count as Total: and one hit
  // means one grand total.
  EXPECT_EQ(occurrences(t, "Total:"), 1) << t;
  // RENOVADORA is the location of the tyre without a status and not a status itself. It marks the
  // first group, whose heading has no text to look for.
  EXPECT_TRUE(before(t, "RENOVADORA", "1,000.00")) << t;
  EXPECT_TRUE(before(t, "1,000.00", "NUEVA")) << t;
  EXPECT_TRUE(before(t, "NUEVA", "7,000.50")) << t;
  EXPECT_TRUE(before(t, "7,000.50", "RENOVADA")) << t;
  EXPECT_TRUE(before(t, "RENOVADA", "2,500.00")) << t;
  EXPECT_TRUE(before(t, "Total:", "10,500.50")) << t;

  // Both MICHELIN tyres are of the model XZE, so the report has a single group, and 7,000.50
  // appears once as subtotal and once as total. Here the brand is given without padding and must
  // match just the same.
  const std::string m = print([] { tyres::reporteLlantasModelo(" LLA:MARCA = 'MICHELIN'"); });
  EXPECT_EQ(occurrences(m, "Modelo:"), 1) << m;
  EXPECT_EQ(occurrences(m, "7,000.50"), 2) << "one group: its subtotal is the total\n" << m;
}

// Counts and costs per size (the tyre without a size a group of its own,
// first) and for the report; the count prints with two decimals.
TEST_F(InventarioLlantasTest, StockReportsCountAndCostEachGroupAndTheWhole) {
  // By size the groups are 400 alone at 1,000.00, then 200 and 300 with 11R22.5 at 2500 + 3000.50
  // = 5,500.50 and a count of 2.00, then 100.
  std::string t = print([] { tyres::ReporteInvLlantasMedidas(""); });
  EXPECT_EQ(occurrences(t, "Llantas por medida:"), 3) << t;
  EXPECT_EQ(occurrences(t, "Costo por medida:"), 3) << t;
  EXPECT_TRUE(before(t, "400", "Costo por medida:")) << t;
  EXPECT_TRUE(before(t, "1,000.00", "11R22.5")) << t;
  EXPECT_TRUE(before(t, "2.00", "5,500.50")) << t;
  EXPECT_TRUE(before(t, "Total de llantas:", "4.00")) << t;
  EXPECT_TRUE(before(t, "Costo total:", "10,500.50")) << t;

  // The tyres on no vehicle are a group of their own, first.
  t = print([] { tyres::ReporteInvLlantasUnidad(""); });
  EXPECT_EQ(occurrences(t, "Llantas por unidad:"), 3) << t;
  EXPECT_TRUE(before(t, "BODEGA", "5,000.00")) << t;
  EXPECT_TRUE(before(t, "5,000.00", "U01")) << t;
  EXPECT_TRUE(before(t, "Costo total:", "10,500.50")) << t;

  // A tyre without a serial prints too, first.
  addTyre({0, "BODEGA", "", "PIRELLI", "11R22.5", "RADIAL", "XZE", "NUEVA", "99.50"});
  t = print([] { tyres::ReporteInvLlantasSerie(""); });
  EXPECT_NE(t.find("Inventario de llantas"), std::string::npos) << t;
  EXPECT_TRUE(before(t, "PIRELLI", "MICHELIN")) << t;
  EXPECT_TRUE(before(t, "100", "300")) << t;
  EXPECT_EQ(occurrences(t, "Total de llantas:"), 1) << t;
  EXPECT_TRUE(before(t, "Total de llantas:", "5.00")) << t;
  EXPECT_TRUE(before(t, "Costo total:", "10,600.00")) << t;
}

// Each order opens its query and its report.
TEST_F(InventarioLlantasTest, EachOrderOpensItsQueryAndReport) {
  // The first steps check the window as it opens: the fields of a range or a single value stay
  // hidden until their menu asks for them. The size set here stays chosen through the whole loop,
  // so every query and report runs with a filter.
  rt::TestDriver d;
  d.wait("filtroeInventarioLlantas")
      .expect("caption", "Consulta de inventario de llatas")
      .expect("value", "?LOC:ORDEN", "Serie")
      .expect("focus", "?MENUSERIES:RADIO1")
      .expect("hidden", "?RANGOSERIES")
      .expect("hidden", "?MEDIDAEPECIFICA")
      .set("?MENUMEDIDAS", "Específica")
      .expect("visible", "?MEDIDAEPECIFICA")
      .expect("hidden", "?RANGOMEDIDAS")
      .set("?MEDIDAE", "11R22.5");
  struct Case {
    const char* order;
    const char* query;
    const char* report;
  };
  for (Case c : {Case{"Serie", "browseConsultaLlantasSerie", "ReporteInvLlantasSerie"},
                 Case{"Unidad", "browseConsultaLlantasUnidad", "ReporteInvLlantasUnidad"},
                 Case{"Medida", "browseConsultaLlantasMedida", "ReporteInvLlantasMedidas"},
                 Case{"Marca", "browseConsultaLlantasMarca", "ReporteInvLlantasMarcas"},
                 Case{"Ubicación", "browseConsultaLlantasUbicacion", "ReporteInvLlantasUbica"},
                 Case{"Tipo", "browseConsultaLlantasTipo", "ReporteInvLlantasTipos"},
                 Case{"Modelo", "browseConsultaLlantasModelo", "reporteLlantasModelo"},
                 Case{"Estatus", "browseConsultaLlantasEstatus", "reporteLlantasEstatus"}}) {
    // The loop only adds steps to the one script, which runs once after it. Each turn ends by
    // waiting for the filter window, so that the next order is set there and not in a preview that
    // is still closing.
    d.set("?LOC:ORDEN", c.order).press("?VER").wait(c.query).press("?CLOSE");
    d.wait("filtroeInventarioLlantas").press("?REPORTE").wait("PrintPreview").close();
    d.wait("filtroeInventarioLlantas");
  }
  d.press("?CANCEL");
  ASSERT_TRUE(d.run(tyres::filtroeInventarioLlantas)) << d.error() << "\n" << d.transcriptText();
  // Every report shows the same preview window, so the script can't tell which one ran. The
  // transcript's open entries do.
  for (const char* name :
       {"ReporteInvLlantasSerie", "ReporteInvLlantasUnidad", "ReporteInvLlantasMedidas",
        "ReporteInvLlantasMarcas", "ReporteInvLlantasUbica", "ReporteInvLlantasTipos",
        "reporteLlantasModelo", "reporteLlantasEstatus"})
    EXPECT_NE(d.transcriptText().find(std::string("open ") + name), std::string::npos) << name;
}

// The one size reaches the serial query, and the order by size lists only
// that size above.
TEST_F(InventarioLlantasTest, ChoicesReachTheQueries) {
  // One window is used for three queries and keeps its choices in between. The size 295/80R22.5
  // fits only tyre 100, so the first query has one row, and the order by size has one entry with
  // one tyre. The range 150 to 350 then takes 200 and 300. The sizes must be set back to Todas
  // before that, or the range would find nothing, since 100 lies outside it.
  rt::TestDriver d;
  d.wait("filtroeInventarioLlantas")
      .set("?MENUMEDIDAS", "Específica")
      .set("?MEDIDAE", "295/80R22.5")
      .press("?VER")
      .wait("browseConsultaLlantasSerie")
      .expect("rows", "?BROWSE:1", "1")
      .press("?CLOSE")
      .wait("filtroeInventarioLlantas")
      .set("?LOC:ORDEN", "Medida")
      .press("?VER")
      .wait("browseConsultaLlantasMedida")
      .expect("rows", "?BROWSE:1", "1")
      .expect("rows", "?LIST", "1")
      .press("?CLOSE")
      .wait("filtroeInventarioLlantas")
      .set("?MENUSERIES", "Rango")
      .set("?SERIE1", "150")
      .set("?SERIE2", "350")
      .set("?MENUMEDIDAS", "Todas")
      .set("?LOC:ORDEN", "Serie")
      .press("?VER")
      .wait("browseConsultaLlantasSerie")
      .expect("rows", "?BROWSE:1", "2")
      .press("?CLOSE")
      .wait("filtroeInventarioLlantas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(tyres::filtroeInventarioLlantas)) << d.error() << "\n" << d.transcriptText();
}

// Serials of ten digits are read as typed: the range 1000000000-2000000000
// lists the two tyres in it and not the one of nine digits below it.
TEST_F(InventarioLlantasTest, TenDigitSerialsAreReadAsTyped) {
  // All three serials fit a signed 32-bit int, whose largest value is 2147483647. Both ends of the
  // range are tyres themselves, so an input cut short by a digit would miss them. The values left
  // out of the braces take defaults, which show up in the row expected below as RADIAL, XZE and
  // NUEVA.
  for (int serie : {999999999, 1000000000, 2000000000})
    addTyre({serie, "BODEGA", "", "MICHELIN", "11R22.5"});
  rt::TestDriver d;
  d.wait("filtroeInventarioLlantas")
      .set("?MENUSERIES", "Rango")
      .set("?SERIE1", "1000000000")
      .set("?SERIE2", "2000000000")
      .press("?VER")
      .wait("browseConsultaLlantasSerie")
      .expect("rows", "?BROWSE:1", "2")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control("?BROWSE:1"));
        // The cells are compared as text, so the serials must also be shown without separators
        // between the digits.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].text, "1000000000");
        EXPECT_EQ(rows[1][0].text, "2000000000");
      })
      .press("?CLOSE")
      .wait("filtroeInventarioLlantas")
      .set("?MENUSERIES", "Específica")
      .set("?SERIEE", "2000000000")
      .press("?VER")
      .wait("browseConsultaLlantasSerie")
      .expect("rows", "?BROWSE:1", "1")
      .expect("row", "?BROWSE:1",
              "1: 2000000000 | BODEGA |  |  | MICHELIN | 11R22.5 | RADIAL | XZE | NUEVA")
      .press("?CLOSE")
      .wait("filtroeInventarioLlantas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(tyres::filtroeInventarioLlantas)) << d.error() << "\n" << d.transcriptText();
}

// Exports the whole stock in order of location and reads the written file back cell by cell. Tyre
// 200 first gets a purchase date, a supplier and a distance, so that one row has those cells
// filled while the others show what happens without them.
TEST_F(InventarioLlantasTest, SpreadsheetRowsInTheChosenOrder) {
  {
    cl::FileManager& fm = cl::access(dict::llantas);
    fm.Open();
    // The key is put in the record, TryFetch loads the tyre into that same record, and only then
    // are the new values set. Set earlier, they would be overwritten by the stored ones. Update
    // writes the whole record back, so the fields not touched here keep what was fetched.
    dict::LLA.SERIE = 200;
    ASSERT_EQ(fm.TryFetch(dict::LLA.keySerie), cl::LevelBenign);
    dict::LLA.FECHACOMPRA = tyrestest::day(2024, 1, 2);
    dict::LLA.PROVEEDOR = "PRV01";
    dict::LLA.RECORRIDOACTUAL = tyrestest::dec("1500.5");
    ASSERT_EQ(fm.Update(), cl::LevelBenign);
    fm.Close();
  }
  rt::TestDriver d;
  d.wait("filtroeInventarioLlantas")
      .set("?LOC:ORDEN", "Ubicación")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(tyres::filtroeInventarioLlantas)) << d.error() << "\n" << d.transcriptText();
  // The export must hand exactly one file to be opened, and it is the one read below.
  ASSERT_EQ(opened_, std::vector<std::string>{path("inventarioLlantas.xls")});
  testutil::Sheet s = testutil::readSheet(path("inventarioLlantas.xls"));
  // Texts and numbers lie in two maps keyed by row and column. The index operator adds an empty
  // entry for a missing cell, so these helpers give "" or 0 for it. Whether a cell exists must be
  // asked with count, and before a helper has touched that cell.
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  auto number = [&s](int row, int col) { return s.numbers[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Inventario de llantas");
  const char* headers[] = {"Serie",
                           "Ubicación",
                           "Unidad",
                           "Marca",
                           "Medida",
                           "Tipo",
                           "Modelo",
                           "Compra",
                           "Fin garantía",
                           "Recorrido fin garantía",
                           "Recorrido compra",
                           "Recorrido actual",
                           "Proveedor",
                           "Costo",
                           "Estatus"};
  // The headers stand in row 4. Columns count from 1 and the array from 0, hence c - 1.
  for (int c = 1; c <= 15; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  // Four rows down to the headers plus one for each of the four tyres.
  EXPECT_EQ(s.lastRow, 8);
  // By location: BODEGA, RENOVADORA, then the two at UNIDAD.
  EXPECT_EQ(number(5, 1), 100);
  EXPECT_EQ(text(5, 3), "") << "no vehicle";
  EXPECT_EQ(s.numbers.count(std::make_pair(5, 8)), 0u) << "no purchase date";
  EXPECT_EQ(number(6, 1), 400);
  EXPECT_EQ(text(7, 2), "UNIDAD");
  // The two tyres at UNIDAD may come in either order, since the sort is by location. The row of
  // tyre 200 is found by its serial before its cells are checked.
  const int r = number(7, 1) == 200 ? 7 : 8;
  EXPECT_EQ(text(r, 3), "Camión de reparto");
  // The date is written as a number, the day number less 36161, and not as text. Vehicle and
  // supplier appear by description and name, where the tyre itself holds only the codes U01 and
  // PRV01.
  EXPECT_EQ(number(r, 8), tyrestest::day(2024, 1, 2) - 36161);
  EXPECT_EQ(number(r, 12), 1500.5);
  EXPECT_EQ(text(r, 13), "Llantera del Norte");
  EXPECT_EQ(number(r, 14), 2500);
  EXPECT_EQ(text(r, 15), "RENOVADA");
}

}  // namespace
