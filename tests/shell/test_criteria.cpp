// The criteria of the record frame and of the registers' filter windows,
// by the rows their conditions select from a small table of their own:
// a range takes both of its ends, a specific value only itself.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/viewmanager.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "runtime/datetime.h"
#include "shell/filterwindow.h"
#include "shell/recordframe.h"
#include "shell/registerfilter.h"
#include "shell_fixture.h"

namespace {

using dict::BIT;
using dict::PSE;

rt::DayNumber day(int d) { return *rt::dateFromYmd(2024, 3, d); }

class CriteriaTest : public shelltest::ShellTest {
 protected:
  // The values of `shown` for the rows `filter` lets through, in key order.
  std::vector<std::string> selected(rt::TableDef& t, rt::Key& key, const std::string& filter,
                                    rt::Field& shown) {
    cl::FileManager& fm = cl::access(t);
    EXPECT_EQ(fm.Open(), 0);
    std::vector<std::string> out;
    {
      cl::ViewManager v(fm);
      v.AddSortOrder(&key);
      EXPECT_EQ(v.SetFilter(filter), 0) << filter;
      EXPECT_EQ(v.Open(), 0);
      for (v.Restart(); v.Next() == 0;) out.push_back(shown.value().toText());
      v.Close();
    }
    fm.Close();
    return out;
  }
};

TEST_F(CriteriaTest, ARecordFramesDateRangeTakesItsFirstAndLastDays) {
  for (int d : {4, 5, 9, 10, 11})
    insert(dict::pagoSeguros, [d] {
      PSE.FECHA = day(d);
      PSE.POLIZA = "P" + std::to_string(d);
    });
  struct Case {
    const char* choice;
    int first, last, one;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {shell::kRango, 5, 10, 0, {"P5", "P9", "P10"}},
      {shell::kRango, 10, 10, 0, {"P10"}},
      {shell::kEspecifica, 0, 0, 9, {"P9"}},
      {"Específico", 0, 0, 11, {"P11"}},
      {shell::kTodas, 5, 10, 9, {"P4", "P5", "P9", "P10", "P11"}},
  };
  for (const Case& c : cases) {
    const std::string f = shell::dateCondition(
        "pse:Fecha", shell::DateChoice{c.choice, day(c.first), day(c.last), day(c.one)});
    SCOPED_TRACE(f);
    EXPECT_EQ(selected(dict::pagoSeguros, PSE.keyFecha, f, PSE.POLIZA), c.rows);
  }
}

// A code criterion by the rows it selects: a code typed in another case
// finds its rows, a quote typed in a code finds the code that holds it and
// cannot widen the filter, and a blank end of a range is compared as ''.
TEST_F(CriteriaTest, ACodeConditionSelectsTheCodesAsTyped) {
  for (const char* unidad : {"U01", "U02", "O'B", "U10"})
    insert(dict::pagoSeguros, [unidad] {
      PSE.FECHA = day(1);
      PSE.UNIDAD = unidad;
      PSE.POLIZA = std::string("P-") + unidad;
    });
  struct Case {
    const char* choice;
    const char *first, *last, *one;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {shell::kEspecifica, "", "", "u02", {"P-U02"}},
      {shell::kRango, "u01", "u02", "", {"P-U01", "P-U02"}},
      {shell::kEspecifica, "", "", "O'B", {"P-O'B"}},
      {shell::kEspecifica, "", "", "U01' or '1' = '1", {}},
      {shell::kRango, "", "U01", "", {"P-O'B", "P-U01"}},
      {shell::kRango, "U02", "", "", {}},
  };
  for (const Case& c : cases) {
    const std::string f = shell::codeCondition(" pse:Unidad", c.choice, c.first, c.last, c.one, 10);
    SCOPED_TRACE(f);
    std::vector<std::string> rows = selected(dict::pagoSeguros, PSE.keyUnidad, f, PSE.POLIZA);
    EXPECT_EQ(rows, c.rows);
  }
}

// A register's filter by each driver criterion, the specific driver alone
// beside the others: the rows of that driver only, in its dates.
TEST_F(CriteriaTest, ARegistersFilterTakesTheSpecificDriver) {
  struct Entry {
    int day;
    const char* chofer;
    const char* unidad;
  };
  for (Entry e :
       {Entry{4, "C1", "U1"}, Entry{5, "C2", "U1"}, Entry{6, "C3", "U2"}, Entry{7, "C2", "U2"}})
    insert(dict::bitacora, [e] {
      BIT.FECHA = day(e.day);
      BIT.CHOFER = e.chofer;
      BIT.UNIDAD = e.unidad;
      BIT.NOTA = "d" + std::to_string(e.day);
    });
  struct Case {
    const char* what;
    std::function<void(shell::RegisterCriteria&)> choose;
    std::vector<std::string> days;
  };
  const Case cases[] = {
      {"every driver", [](shell::RegisterCriteria&) {}, {"d4", "d5", "d6", "d7"}},
      {"the specific driver",
       [](shell::RegisterCriteria& c) {
         c.choferes = shell::kEspecifico;
         c.choferEspecifico = "C2";
         c.choferInicial = "C1";
         c.choferFinal = "C3";
       },
       {"d5", "d7"}},
      {"a range of drivers",
       [](shell::RegisterCriteria& c) {
         c.choferes = shell::kRango;
         c.choferInicial = "C2";
         c.choferFinal = "C3";
         c.choferEspecifico = "C1";
       },
       {"d5", "d6", "d7"}},
      {"the specific driver in a vehicle and a date range",
       [](shell::RegisterCriteria& c) {
         c.choferes = shell::kEspecifico;
         c.choferEspecifico = "c2";
         c.unidades = shell::kEspecifica;
         c.unidadEspecifica = "U2";
         c.fechas = shell::kRango;
         c.fechaInicial = day(5);
         c.fechaFinal = day(7);
       },
       {"d7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::RegisterCriteria criteria;
    c.choose(criteria);
    const std::string f = shell::RegisterDetailFilter(criteria, "bit");
    EXPECT_EQ(selected(dict::bitacora, BIT.keyFecha, f, BIT.NOTA), c.days) << f;
  }
}

}  // namespace
