/*
 * Runs view managers over a small table of loads and checks which rows come back, and in what
 * order, under sort orders, filters and ranges. The fixture registers two tables, opens them and
 * inserts five loads. Each test sets up a view and reads it through walk, which lists the folios
 * found. Row contents come through the shared load record, while messages and fatal error numbers
 * are collected so that tests can check them.
 */
#include "classlib/viewmanager.h"
#include "managers_fixture.h"

namespace {

using mt::ManagersTest;

struct Load : rt::Record {
  Load() : rt::Record("CAR") {}
  rt::LongField FOLIO{this, "FOLIO"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DateField FECHA{this, "FECHA"};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::Key KeyFolio{this, "KeyFolio", FOLIO, mt::kPrimaryAuto};
  rt::Key KeyUnidad{this, "KeyUnidad", UNIDAD, mt::kDup};
  rt::Key KeyFecha{this, "KeyFecha", FECHA, mt::kDup};
};

class ViewTest : public ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    add(unidades);
    car = &add(cargas);
    ASSERT_EQ(cl::access(unidades).Open(), cl::LevelBenign);
    ASSERT_EQ(car->Open(), cl::LevelBenign);
    struct Row {
      const char* unidad;
      int fecha;
      int importe;
    };
    const Row data[] = {
        {"U2", 30, 50}, {"U1", 20, 150}, {"u1", 10, 300}, {"U3", 20, 120}, {"U2", 10, 90}};
    // The key on FOLIO numbers the rows in insertion order, so these become folios 1 to 5. The
    // folio lists expected in the tests depend on this order; add new rows at the end.
    for (const Row& r : data) {
      ASSERT_EQ(car->PrimeRecord(), cl::LevelBenign);
      load.UNIDAD = r.unidad;
      load.FECHA = r.fecha;
      load.IMPORTE = rt::Decimal(r.importe);
      ASSERT_EQ(car->Insert(), cl::LevelBenign);
    }
  }

  // Folios read from the start of the view.
  std::string walk(cl::ViewManager& v, bool forward = true) {
    std::string out;
    v.Restart();
    // Each step leaves its row in load, the record cargas was declared with. The loop stops at
    // whatever is not LevelBenign, so an empty view and a refused one both give an empty string.
    while ((forward ? v.Next() : v.Previous()) == cl::LevelBenign) {
      if (!out.empty()) out += ",";
      out += std::to_string(load.FOLIO.get());
    }
    return out;
  }

  Load load;
  mt::Vehicle veh;
  rt::TableDef cargas = mt::table("cargas", "mq000030.tps", &load);
  rt::TableDef unidades = mt::table("unidades", "mq000064.tps", &veh);
  cl::FileManager* car = nullptr;
  mt::Responder answers;
};

TEST_F(ViewTest, OrdersFiltersAndTheirRemoval) {
  cl::ViewManager v(*car);
  EXPECT_EQ(v.AddSortOrder(&load.KeyUnidad), 1);
  // Extends the order just added; the leading minus turns the dates round. In U2, folio 1 (date
  // 30) therefore comes before folio 5 (date 10).
  EXPECT_TRUE(v.AppendOrder("-car:fecha"));
  EXPECT_EQ(v.AddSortOrder(&load.KeyFecha), 2);
  EXPECT_TRUE(v.AppendOrder("car:folio"));
  ASSERT_EQ(v.Open(), cl::LevelBenign);
  struct Case {
    int sort;
    const char* filter;
    const char* folios;
  };
  const Case cases[] = {
      {1, "", "2,3,1,5,4"},  // unit (no case), then newest first
      {2, "", "3,5,2,4,1"},  // date, then folio
      {1, "CAR:IMPORTE > 100", "2,3,4"},
      {1, "   ", "2,3,1,5,4"},  // blanks remove the filter
      {2, "car:unidad = 'U2' or car:importe >= 300", "3,5,1"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(v.SetSort(c.sort), c.sort);
    EXPECT_EQ(v.SetFilter(c.filter), cl::LevelBenign) << c.filter;
    v.ApplyOrder();
    EXPECT_EQ(walk(v), c.folios) << c.sort << " " << c.filter;
  }
  // Filters belong to their sort order: the last one was set on sort 2, while sort 1 still has its
  // blank one. All five rows return, in reverse.
  v.SetSort(1);
  EXPECT_EQ(walk(v, false), "4,5,1,3,2");
  EXPECT_FALSE(v.AppendOrder("car:nada"));
  EXPECT_EQ(v.SetSort(3), 0);
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(ViewTest, ARefusedFilterGivesTheViewErrorAndReadsNothing) {
  cl::ViewManager v(*car);
  v.AddSortOrder(&load.KeyFolio);
  ASSERT_EQ(v.Open(), cl::LevelBenign);
  EXPECT_EQ(v.SetFilter("CAR:IMPORTE > "), cl::LevelNotify);
  ASSERT_EQ(answers.captions(), std::vector<std::string>{"Error al Abrir Vista"});
  const std::string& text = answers.shown[0].text;
  EXPECT_EQ(text.rfind("Error: (", 0), 0u) << text;
  EXPECT_NE(
      text.find(") al intentar abrir la vista (VIEW) actual. Filtros y Rangos serán ignorados."),
      std::string::npos)
      << text;
  v.ApplyOrder();  // no second message for the same text
  // A refused filter must give no rows, not the whole table unfiltered.
  EXPECT_EQ(walk(v), "");
  EXPECT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(v.SetFilter(""), cl::LevelBenign);
  EXPECT_EQ(walk(v), "1,2,3,4,5");
  // Refused also when set before the view is open.
  cl::ViewManager w(*car);
  EXPECT_EQ(w.SetFilter("CAR:NADA = 1"), cl::LevelNotify);
  EXPECT_EQ(answers.shown.size(), 2u);
  EXPECT_EQ(walk(w), "");
}

TEST_F(ViewTest, BoundNamesAndSeveralFilters) {
  cl::ViewManager v(*car);
  v.AddSortOrder(&load.KeyFolio);
  rt::Decimal minimum(100);
  // The lambda reads minimum anew for each walk. Raising it to 130 drops folio 4 (120) and keeps
  // folio 2 (150), with no new SetFilter call.
  v.bindings().bindValue("loc:minimo", [&] { return rt::Value(minimum); });
  EXPECT_EQ(v.SetFilter("CAR:IMPORTE >= loc:minimo"), cl::LevelBenign);
  EXPECT_EQ(v.SetFilter("CAR:FECHA = 20", "2"), cl::LevelBenign);
  EXPECT_EQ(v.filterText(), "(CAR:IMPORTE >= loc:minimo) AND (CAR:FECHA = 20)");
  ASSERT_EQ(v.Open(), cl::LevelBenign);
  EXPECT_EQ(walk(v), "2,4");
  minimum = rt::Decimal(130);
  EXPECT_EQ(walk(v), "2");
}

TEST_F(ViewTest, RangesByRelationAndByValue) {
  cl::ViewManager v(*car);
  v.AddSortOrder(&load.KeyUnidad);
  v.AddRangeRelation(load.KeyUnidad, veh.CODIGO);
  ASSERT_EQ(v.Open(), cl::LevelBenign);
  // The range follows the field's present value, and "U1" also finds the row stored as "u1".
  veh.CODIGO = "U1";
  EXPECT_EQ(walk(v), "2,3");
  veh.CODIGO = "U2";
  EXPECT_EQ(walk(v), "1,5");
  veh.CODIGO = "U9";
  EXPECT_EQ(walk(v), "");
  // "Exactly the load in the buffer": a range on the folio field.
  cl::ViewManager one(*car);
  one.AddSortOrder(&load.KeyFolio);
  struct Loc : rt::Record {
    Loc() : rt::Record("LOC") {}
    rt::LongField FOLIO{this, "FOLIO"};
  } loc;
  // The wanted folio is kept outside load, because reading rows overwrites load.FOLIO.
  rt::LongField& wanted = loc.FOLIO;
  one.AddRangeValue(load.KeyFolio, wanted);
  wanted = 4;
  EXPECT_EQ(walk(one), "4");
  wanted = 2;
  EXPECT_EQ(walk(one), "2");
}

TEST_F(ViewTest, AViewOfATableNotOpenedIsFatal42) {
  // SetUp opened the table. Opening a view does not open its table, so this ends in a fatal error.
  car->Close();
  cl::ViewManager v(*car);
  EXPECT_EQ(v.Open(), cl::LevelFatal);
  EXPECT_EQ(ended_, std::vector<int>{42});
}

}  // namespace
