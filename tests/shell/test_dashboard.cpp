// The dashboard's filters: the rows each lets through when the lists read
// their tables in key order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/viewmanager.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/datetime.h"
#include "shell/dashboard.h"
#include "shell_fixture.h"

namespace {

// Builds the dashboard's filters for a fixed working date and checks which stored rows each one
// selects, and in what order. A test inserts rows on both sides of a limit, calls
// BuildDashboardFilters() and passes one of its filter strings to listed(), which reads the table
// through a view sorted by a date key. The expected lists therefore follow the dates, not the
// order of insertion. day() takes day, month, year and dereferences the conversion's result
// unchecked, so it must be given real dates.
rt::DayNumber day(int d, int m, int y) { return *rt::dateFromYmd(y, m, d); }

class DashboardTest : public shelltest::ShellTest {
 protected:
  // The values of `shown` for the rows the filter lets through, in key order.
  std::vector<std::string> listed(rt::TableDef& t, rt::Key& key, const std::string& filter,
                                  rt::Field& shown) {
    cl::FileManager& fm = cl::access(t);
    // The vehicles table is opened beside the listed one because a filter may depend on the unit's
    // record, as the distance rule for services does with KILOMETRAJE.
    cl::FileManager& uni = cl::access(dict::unidades);
    EXPECT_EQ(fm.Open(), 0);
    EXPECT_EQ(uni.Open(), 0);
    std::vector<std::string> out;
    {
      // The inner block ends the view's life before the two file managers it reads through are
      // closed.
      cl::ViewManager v(fm);
      // A record without a UNIDAD field gives null here and is read without the join. Where the
      // join is made, a row whose unit is not stored is still listed: the policies below name U1,
      // which their test never inserts.
      rt::Field* link = t.record->field("UNIDAD");
      if (link) v.AddJoin(uni, dict::UNI.KeyCodigo, *link);
      v.AddSortOrder(&key);
      EXPECT_EQ(v.SetFilter(filter), 0);
      EXPECT_EQ(v.Open(), 0);
      for (v.Restart(); v.Next() == 0;) out.push_back(shown.value().toText());
      v.Close();
    }
    uni.Close();
    fm.Close();
    return out;
  }

  // A Thursday, which the trip test relies on; 31 days later is 17 August 2014, the last day
  // inside the warning window.
  rt::DayNumber d_ = day(17, 7, 2014);
};

TEST_F(DashboardTest, PoliciesDueWithin31DaysPastOnesIncluded) {
  struct P {
    const char* numero;
    rt::DayNumber vence;
  };
  // LIMITE falls exactly 31 days after d_ and is listed, TARDE falls on day 32 and is not. VENCIDA
  // is already past and stays in, while a date of 0 means no due date and is left out.
  for (P p : {P{"VENCIDA", day(1, 7, 2014)}, P{"LIMITE", day(17, 8, 2014)},
              P{"TARDE", day(18, 8, 2014)}, P{"HOY", d_}, P{"SIN FECHA", 0}})
    insert(dict::polizas, [&] {
      dict::POL.UNIDAD = "U1";
      dict::POL.NUMERO = p.numero;
      dict::POL.VENCE = p.vence;
    });
  shell::DashboardFilters f = shell::BuildDashboardFilters(d_);
  EXPECT_EQ(listed(dict::polizas, dict::POL.keyVencimiento, f.polizas, dict::POL.NUMERO),
            (std::vector<std::string>{"VENCIDA", "HOY", "LIMITE"}));
  // Filters built for a later date move the window.
  f = shell::BuildDashboardFilters(d_ + 1);
  // With the working date at 18 July the limit becomes 18 August, so TARDE comes in and the
  // earlier rows remain.
  EXPECT_EQ(listed(dict::polizas, dict::POL.keyVencimiento, f.polizas, dict::POL.NUMERO),
            (std::vector<std::string>{"VENCIDA", "HOY", "LIMITE", "TARDE"}));
}

TEST_F(DashboardTest, LicencesAndProgrammesFollowTheSameRule) {
  // C1 is due on day 30 and C2 on day 33; C3 expired years before and comes first in the result,
  // since the key sorts by due date.
  for (auto [codigo, vence] : {std::pair{"C1", day(16, 8, 2014)}, std::pair{"C2", day(19, 8, 2014)},
                               std::pair{"C3", day(1, 1, 2010)}})
    insert(dict::choferes, [&] {
      dict::CHO.CODIGO = codigo;
      dict::CHO.VENCIMIENTO = vence;
    });
  // The same edge for programmes: P1 is on day 31, P2 on day 32.
  for (auto [unidad, fecha] :
       {std::pair{"P1", day(17, 8, 2014)}, std::pair{"P2", day(18, 8, 2014)}})
    insert(dict::prorep, [&] {
      dict::PRE.UNIDAD = unidad;
      dict::PRE.FECHA = fecha;
    });
  shell::DashboardFilters f = shell::BuildDashboardFilters(d_);
  EXPECT_EQ(listed(dict::choferes, dict::CHO.keyVenceLicencia, f.licencias, dict::CHO.CODIGO),
            (std::vector<std::string>{"C3", "C1"}));
  EXPECT_EQ(listed(dict::prorep, dict::PRE.KeyFecha, f.programas, dict::PRE.UNIDAD),
            (std::vector<std::string>{"P1"}));
}

TEST_F(DashboardTest, TripsOfTheWorkingDateTheirReturnsAndTheWeekdaysRecurring) {
  struct T {
    const char* origen;
    rt::DayNumber fecha, regreso;
    bool jue, rjue, mar;
  };
  // The working date is a Thursday, so the jue and rjue rows match by their weekday although their
  // own dates are past. The Tuesday trip and tomorrow's trip must stay out.
  const T trips[] = {
      {"Hoy", d_, 0, false, false, false},
      {"Regresa hoy", day(10, 7, 2014), d_, false, false, false},
      {"Cada jueves", day(1, 7, 2014), 0, true, false, false},
      {"Regresa en jueves", day(2, 7, 2014), 0, false, true, false},
      {"Cada martes", day(3, 7, 2014), 0, false, false, true},
      {"Mañana", d_ + 1, 0, false, false, false},
  };
  for (const T& t : trips)
    insert(dict::calviajes, [&] {
      dict::CVI.UNIDAD = "U1";
      dict::CVI.ORIGEN = t.origen;
      dict::CVI.FECHA = t.fecha;
      dict::CVI.FECHAREGRESO = t.regreso;
      dict::CVI.JUE = t.jue;
      dict::CVI.RJUE = t.rjue;
      dict::CVI.MAR = t.mar;
    });
  shell::DashboardFilters f = shell::BuildDashboardFilters(d_);
  EXPECT_EQ(listed(dict::calviajes, dict::CVI.keyFecha, f.viajes, dict::CVI.ORIGEN),
            (std::vector<std::string>{"Cada jueves", "Regresa en jueves", "Regresa hoy", "Hoy"}));
}

// On each day of the week the trips that recur on that weekday, going or
// returning, are listed, and those of the other days are not.
TEST_F(DashboardTest, TripsRecurringOnEachWeekday) {
  const char* const names[] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};
  // Both arrays start on Sunday like the names, so index i also stands for the day sunday + i
  // below.
  rt::ByteField* const going[] = {&dict::CVI.DOM, &dict::CVI.LUN, &dict::CVI.MAR, &dict::CVI.MIE,
                                  &dict::CVI.JUE, &dict::CVI.VIE, &dict::CVI.SAB};
  rt::ByteField* const back[] = {&dict::CVI.RDOM, &dict::CVI.RLUN, &dict::CVI.RMAR, &dict::CVI.RMIE,
                                 &dict::CVI.RJUE, &dict::CVI.RVIE, &dict::CVI.RSAB};
  for (int i = 0; i < 7; ++i)
    for (bool returning : {false, true})
      insert(dict::calviajes, [&] {
        dict::CVI.UNIDAD = "U1";
        dict::CVI.ORIGEN = std::string(returning ? "Regresa " : "Sale ") + names[i];
        // One date outside the tested week for every trip, so that a trip can be selected by its
        // weekday flag alone. insert() clears the record first, which keeps the flag of the
        // previous trip from carrying over.
        dict::CVI.FECHA = day(1, 1, 2014);
        *(returning ? back[i] : going[i]) = 1;
      });
  const rt::DayNumber sunday = day(13, 7, 2014);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(names[i]);
    shell::DashboardFilters f = shell::BuildDashboardFilters(sunday + i);
    // The two trips share a date, and the expected order is the one they were inserted in, going
    // before returning.
    EXPECT_EQ(listed(dict::calviajes, dict::CVI.keyFecha, f.viajes, dict::CVI.ORIGEN),
              (std::vector<std::string>{std::string("Sale ") + names[i],
                                        std::string("Regresa ") + names[i]}));
  }
}

TEST_F(DashboardTest, ServicesDueByDateOrByDistance) {
  // The odometer reading that the distances below are measured against.
  insert(dict::unidades, [] {
    dict::UNI.CODIGO = "U1";
    dict::UNI.KILOMETRAJE = rt::Decimal(10000);
  });
  struct S {
    const char* codigo;
    rt::DayNumber fecha;
    int distancia, anticipacion;
    bool tiempo = true, porDistancia = true;  // the scheduling groups' boxes
  };
  // A distance is due once the next distance less the warning distance is no more than the
  // odometer: AVISO gives 10400 - 500 = 9900, within 10000, while 50000 is far off. The December
  // dates lie outside the 31 days, so those rows can be listed by distance only.
  const S services[] = {
      {"FECHA", day(17, 8, 2014), 50000, 0},      // by date
      {"LEJOS", day(18, 8, 2014), 50000, 0},      // neither
      {"DISTANCIA", day(1, 12, 2014), 10000, 0},  // reached
      {"AVISO", day(2, 12, 2014), 10400, 500},    // within the warning distance
      {"SIN DIST", day(3, 12, 2014), 0, 0},       // a next distance of 0 is reached
      // A group that is off warns of nothing, past dates and distances included.
      {"SIN TIEMPO", day(1, 7, 2014), 50000, 0, false, true},
      {"SIN KM", day(4, 12, 2014), 9000, 0, true, false},
      {"NINGUNO", day(2, 7, 2014), 0, 0, false, false},
  };
  for (const S& s : services)
    insert(dict::servicios, [&] {
      dict::SER.CODIGO = s.codigo;
      dict::SER.UNIDAD = "U1";
      dict::SER.PROXIMAFECHA = s.fecha;
      dict::SER.PROXIMADISTANCIA = rt::Decimal(s.distancia);
      dict::SER.DISTANCIAANTICIPACION = rt::Decimal(s.anticipacion);
      // Each group's switch is stored apart from its date or distance, so SIN TIEMPO keeps a past
      // date and SIN KM a passed distance, and neither is listed.
      dict::SER.PROGRAMARTIEMPO = s.tiempo ? 1 : 0;
      dict::SER.PROGRAMARDISTANCIA = s.porDistancia ? 1 : 0;
    });
  shell::DashboardFilters f = shell::BuildDashboardFilters(d_);
  EXPECT_EQ(listed(dict::servicios, dict::SER.KeyProximafecha, f.servicios, dict::SER.CODIGO),
            (std::vector<std::string>{"FECHA", "DISTANCIA", "AVISO", "SIN DIST"}));
}

}  // namespace
