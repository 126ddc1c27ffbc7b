/*
 * Checks the calculation of the next service by itself, then runs the service form from scripted
 * input and reads back what it stored. form() prepares the SER buffer and opens the form, stored()
 * loads the saved service into the same buffer, and dashboard() asks which services the real
 * dashboard filters would list. Since dashboard() also moves through SER, fields have to be
 * checked before it or after another stored(). The dashboard's answer depends on the working date
 * in shell::GLO.FECHA and on the vehicle's odometer, so tests arrange these where they matter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "classlib/viewmanager.h"
#include "planning/updateservicios.h"
#include "planning_fixture.h"
#include "runtime/testdriver.h"
#include "shell/dashboard.h"

namespace {

using dict::SER;
using planningtest::day;

// Calls the calculation straight on the SER buffer, without a form or a stored record. The table
// covers the units of time, both ends of the date range and the units that are not recognised.
TEST(CalculaProximoServicio, MonthsCount30DaysYears365AndDistancesAdd) {
  struct Case {
    // Day number of the last service; 0 means there is none.
    rt::DayNumber last;
    int every;
    const char* unit;
    rt::DayNumber before;  // the next date already held
    // The date expected after the call; 0 is an empty date.
    rt::DayNumber next;
  };
  // Three weeks are 21 days, from 1 to 22 March. Three months are 90 days and reach 30 May, not 1
  // June. One year from 1 March 2015 is 365 days and ends on 29 February 2016, because that year
  // is a leap year. Trailing blanks in the unit do not matter, but its case does: "dias" leaves
  // the date as it was. An out-of-range result replaces the 7 already held with 0.
  const Case cases[] = {
      {day(2014, 3, 1), 3, "SEMANAS", 0, day(2014, 3, 22)},
      {day(2014, 3, 1), 3, "MESES", 0, day(2014, 5, 30)},
      {day(2015, 3, 1), 1, "AÑOS", 0, day(2016, 2, 29)},
      {day(2014, 3, 1), 10, "DIAS  ", 0, day(2014, 3, 11)},
      // No last service: a day number from 0; below the first date, empty.
      {0, 30, "DIAS", 0, 30},
      {0, 3, "DIAS", 7, 0},
      // Past 31/12/9999: empty.
      {day(9999, 12, 1), 31, "DIAS", 7, 0},
      {day(9999, 12, 1), 30, "DIAS", 7, day(9999, 12, 31)},
      // Another or no unit keeps the next date held.
      {day(2014, 3, 1), 3, "", day(2013, 1, 1), day(2013, 1, 1)},
      {day(2014, 3, 1), 3, "dias", day(2013, 1, 1), day(2013, 1, 1)},
  };
  for (const Case& c : cases) {
    // Empties the buffer so that no field of the case before can affect this one.
    SER.clear();
    SER.FECHAULTIMOSERVICIO = c.last;
    SER.PERIODICIDAD = rt::Decimal(c.every);
    SER.UNIDADTIEMPO = c.unit;
    SER.PROXIMAFECHA = c.before;
    // The distances are the same in all cases: 45000 + 5000 must give 50000 even where the date
    // comes out empty or is left alone.
    SER.DISTANCIAULTIMOSERVICIO = rt::Decimal(45000);
    SER.DISTANCIA = rt::Decimal(5000);
    planning::CalculaProximoServicio();
    EXPECT_EQ(SER.PROXIMAFECHA.get(), c.next) << c.last << " " << c.every << " " << c.unit;
    EXPECT_EQ(SER.PROXIMADISTANCIA.get(), rt::Decimal(50000));
  }
}

class UpdateServiciosTest : public planningtest::PlanningTest {
 protected:
  // Runs the form as the list does: a new service primed first; the others
  // with the stored service in the buffer.
  std::function<void()> form(int request, int id = 1) {
    // The request and id are copied into the lambda because it runs later, inside the driver. A
    // service that cannot be loaded ends the lambda before the form opens, and the script then
    // fails.
    return [this, request, id] {
      if (request == cl::InsertRecord)
        prime(dict::servicios);
      else
        ASSERT_TRUE(load(dict::servicios, SER.ID, SER.keyId, id));
      cl::RequestCode = request;
      planning::UpdateServicios();
    };
  }

  // Reads the service from the table over whatever the form left in SER, so the checks that follow
  // see saved values. Without an id it takes number 1, the first service a test inserts.
  bool stored(int id = 1) { return load(dict::servicios, SER.ID, SER.keyId, id); }

  // The codes of the services the dashboard lists at the working date.
  std::vector<std::string> dashboard() {
    // Both files are opened before the view is built on them and closed after it has gone; the
    // inner block ends the view's life in time.
    cl::FileManager& ser = cl::access(dict::servicios);
    cl::FileManager& uni = cl::access(dict::unidades);
    ser.Open();
    uni.Open();
    std::vector<std::string> out;
    {
      cl::ViewManager v(ser);
      // The distance warning compares a service with its vehicle's odometer, so the filter needs
      // the vehicle's record joined to each service.
      v.AddJoin(uni, dict::UNI.KeyCodigo, SER.UNIDAD);
      v.AddSortOrder(&SER.KeyProximafecha);
      // The filter comes from the shell's own function, so these tests follow the dashboard's real
      // rule and not a copy of it.
      EXPECT_EQ(v.SetFilter(shell::BuildDashboardFilters(shell::GLO.FECHA).servicios), 0);
      EXPECT_EQ(v.Open(), 0);
      for (v.Restart(); v.Next() == 0;) out.push_back(SER.CODIGO.get());
      v.Close();
    }
    uni.Close();
    ser.Close();
    return out;
  }

  // Writes the reading of U1 straight into the table, without going through a vehicle form. The
  // ASSERT leaves only this helper, so a failed update does not stop the test that called it.
  void odometer(int reading) {
    ASSERT_TRUE(exec("mq000064.tps", "UPDATE unidades SET KILOMETRAJE = " +
                                         std::to_string(reading) + " WHERE CODIGO = 'U1'"));
  }
};

TEST_F(UpdateServiciosTest, NewServiceTakesTheCataloguesTypeAndItsNextDateFromTheLastService) {
  rt::TestDriver d;
  // The values expected before the first set are those of a new service: both groups and both
  // warnings on, days as the unit of time, no unit of distance.
  d.wait("UpdateServicios")
      .expect("caption", "Alta")
      .expect("value", "?SER:PROGRAMARTIEMPO", "1")
      .expect("value", "?SER:AVISOTIEMPO", "1")
      .expect("value", "?SER:PROGRAMARDISTANCIA", "1")
      .expect("value", "?SER:AVISODISTANCIA", "1")
      .expect("value", "?SER:UNIDADTIEMPO", "DIAS")
      .expect("value", "?SER:UNIDADDISTANCIA", "")
      .expect("value", "?SER:PERIODICIDAD", "0")
      .expect("enabled", "?SER:TIEMPOANTICIPACION")
      .expect("enabled", "?SER:DISTANCIAANTICIPACION")
      .set("?SER:CODIGO", "FRENOS")
      .expect("value", "?SEP:DESCRIPCION", "Revisión de frenos")
      .set("?SER:UNIDAD", "U2")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?SER:PRIORIDAD", "ALTA")
      .set("?SER:PERIODICIDAD", "3")
      .set("?SER:UNIDADTIEMPO", "SEMANAS")
      .set("?SER:FECHAULTIMOSERVICIO", "01/03/2014")
      .set("?SER:DISTANCIA", "5000")
      .set("?SER:UNIDADDISTANCIA", "MILLAS")
      .set("?SER:DISTANCIAULTIMOSERVICIO", "45000")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_EQ(services(), 1);
  ASSERT_TRUE(stored());
  // The script sets no type; it comes with the code FRENOS from the catalogue.
  EXPECT_EQ(SER.TIPO.get(), "SEGURIDAD");
  EXPECT_EQ(SER.DESCRIPCION.get(), "Revisión de frenos");
  // 01/03/2014 plus 3 weeks of 7 days is 22/03/2014, and 45000 + 5000 is 50000.
  EXPECT_EQ(SER.PROXIMAFECHA.get(), day(2014, 3, 22));
  EXPECT_EQ(SER.PROXIMADISTANCIA.get(), rt::Decimal(50000));
  EXPECT_EQ(SER.PRIORIDAD.get(), "ALTA");
}

// Unticked, the distance group stores no distance and a next distance equal
// to the last service's; the dashboard then leaves the group out.
TEST_F(UpdateServiciosTest, DistanceGroupOffStoresTheLastDistanceAndTheDashboardDoesNotWarnOfIt) {
  // The working date is fixed so that the time group stays quiet: one year from 01/03/2014 is
  // 01/03/2015, far from 15/03/2014. What the dashboard lists then depends on the distance alone.
  shell::GLO.FECHA = day(2014, 3, 15);
  rt::TestDriver d;
  d.wait("UpdateServicios")
      .set("?SER:CODIGO", "ACEITE")
      .set("?SER:UNIDAD", "U1")
      // Due by time far from the working date.
      .set("?SER:FECHAULTIMOSERVICIO", "01/03/2014")
      .set("?SER:PERIODICIDAD", "1")
      .set("?SER:UNIDADTIEMPO", "AÑOS")
      .set("?SER:DISTANCIAULTIMOSERVICIO", "45000")
      .set("?SER:DISTANCIA", "5000")
      .set("?SER:DISTANCIAANTICIPACION", "1000")
      .press("?SER:PROGRAMARDISTANCIA")
      .expect("value", "?SER:DISTANCIA", "0")
      .expect("value", "?SER:DISTANCIAANTICIPACION", "0")
      .expect("value", "?SER:AVISODISTANCIA", "0")
      .expect("disabled", "?SER:DISTANCIA")
      .expect("disabled", "?SER:UNIDADDISTANCIA")
      .expect("enabled", "?SER:DISTANCIAULTIMOSERVICIO")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  ASSERT_TRUE(stored());
  EXPECT_EQ(SER.PROGRAMARDISTANCIA.get(), 0);
  EXPECT_EQ(SER.DISTANCIA.get(), rt::Decimal(0));
  // The distance was cleared to 0, so the sum is 45000 + 0. U1 has run 49000, more than that, and
  // would be listed if the filter did not look at whether the group is on.
  EXPECT_EQ(SER.PROXIMADISTANCIA.get(), rt::Decimal(45000));
  EXPECT_EQ(SER.PROXIMAFECHA.get(), day(2015, 3, 1));
  // The vehicle has run past the next distance: not due, the group is off.
  EXPECT_TRUE(dashboard().empty());

  rt::TestDriver again;
  // The same service is opened again with its group off; ticking the box must free the controls,
  // and the new values must count once more.
  again.wait("UpdateServicios")
      .expect("caption", "Modificaciones")
      .expect("disabled", "?SER:DISTANCIA")
      .press("?SER:PROGRAMARDISTANCIA")
      .expect("enabled", "?SER:DISTANCIA")
      .expect("enabled", "?SER:DISTANCIAANTICIPACION")
      .set("?SER:DISTANCIA", "5000")
      .set("?SER:DISTANCIAANTICIPACION", "500")
      .press("?OK");
  ASSERT_TRUE(again.run(form(cl::ChangeRecord))) << again.error() << "\n" << again.transcriptText();
  ASSERT_TRUE(stored());
  EXPECT_EQ(SER.PROXIMADISTANCIA.get(), rt::Decimal(50000));
  EXPECT_TRUE(dashboard().empty());  // 49000 < 50000 - 500
  // The warning starts at 50000 - 500 = 49500, and a reading equal to that limit is already
  // listed.
  odometer(49500);
  EXPECT_EQ(dashboard(), std::vector<std::string>{"ACEITE"});
}

// A group's "Avisar" unticked alone clears its anticipation: it is stored
// as 0, and the dashboard warns of the service only once it is due, not as
// early as the anticipation typed before would have (U1 has run 49000).
TEST_F(UpdateServiciosTest, AvisarUntickedStoresNoAnticipationAndTheDashboardDoesNotWarnEarly) {
  shell::GLO.FECHA = day(2014, 3, 15);
  struct Case {
    const char* group;
    const char* box;
    const char* anticipation;
    const char* typed;  // days, or a distance
    // Points at a field of the shared SER buffer, so after stored() it gives the saved value and
    // not the typed one.
    rt::DecimalField* stored;
  };
  const Case cases[] = {
      {"time", "?SER:AVISOTIEMPO", "?SER:TIEMPOANTICIPACION", "10", &SER.TIEMPOANTICIPACION},
      {"distance", "?SER:AVISODISTANCIA", "?SER:DISTANCIAANTICIPACION", "1000",
       &SER.DISTANCIAANTICIPACION},
  };
  for (const Case& c : cases) {
    // Names the group in failure messages, since both cases run through the same lines.
    SCOPED_TRACE(c.group);
    rt::TestDriver d;
    d.wait("UpdateServicios")
        .set("?SER:CODIGO", "ACEITE")
        .set("?SER:UNIDAD", "U1")
        // Due on 20/04/2014 and at 50000.
        .set("?SER:FECHAULTIMOSERVICIO", "20/03/2014")
        .set("?SER:PERIODICIDAD", "1")
        .set("?SER:UNIDADTIEMPO", "MESES")
        .set("?SER:DISTANCIAULTIMOSERVICIO", "45000")
        .set("?SER:DISTANCIA", "5000")
        .set(c.anticipation, c.typed)
        .press(c.box)
        .expect("value", c.box, "0")
        .expect("value", c.anticipation, "0")
        .expect("disabled", c.anticipation)
        .press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    ASSERT_TRUE(stored());
    // In the distance case the 1000 typed would have moved the warning to 50000 - 1000 = 49000,
    // which U1 has already run. With 0 stored, 49000 is still below 50000 and the dashboard stays
    // empty.
    EXPECT_EQ(c.stored->get(), rt::Decimal(0));
    EXPECT_EQ(SER.PROXIMADISTANCIA.get(), rt::Decimal(50000));
    EXPECT_TRUE(dashboard().empty());
    // Empties the table for the next case, which again reads service number 1 and expects no
    // service on the dashboard.
    ASSERT_TRUE(exec("mq000058.tps", "DELETE FROM servicios"));
  }
}

// The time group off keeps the next date last computed; the dashboard no
// longer warns of it however far it lies in the past.
TEST_F(UpdateServiciosTest, TimeGroupOffKeepsItsLastNextDateAndItsControlsComeBackWithItsBox) {
  rt::TestDriver d;
  // The box is pressed three times: off clears the group's fields, on frees the controls again,
  // and the last press turns the group off before saving. The distance of 90000 is far above what
  // U1 has run, so the distance group gives no warning of its own.
  d.wait("UpdateServicios")
      .set("?SER:CODIGO", "ACEITE")
      .set("?SER:UNIDAD", "U1")
      .set("?SER:FECHAULTIMOSERVICIO", "01/01/2014")
      .set("?SER:PERIODICIDAD", "10")
      .set("?SER:TIEMPOANTICIPACION", "5")
      .set("?SER:DISTANCIA", "90000")
      .press("?SER:PROGRAMARTIEMPO")
      .expect("value", "?SER:PERIODICIDAD", "0")
      .expect("value", "?SER:UNIDADTIEMPO", "")
      .expect("value", "?SER:AVISOTIEMPO", "0")
      .expect("value", "?SER:TIEMPOANTICIPACION", "0")
      .expect("disabled", "?SER:PERIODICIDAD")
      .expect("disabled", "?SER:AVISOTIEMPO")
      .expect("disabled", "?SER:TIEMPOANTICIPACION")
      .expect("enabled", "?SER:UNIDADTIEMPO")
      .expect("enabled", "?SER:FECHAULTIMOSERVICIO")
      .expect("enabled", "?CALENDAR")
      .press("?SER:PROGRAMARTIEMPO")
      .expect("enabled", "?SER:PERIODICIDAD")
      .expect("enabled", "?SER:AVISOTIEMPO")
      .expect("enabled", "?SER:TIEMPOANTICIPACION")
      .set("?SER:PERIODICIDAD", "20")
      .press("?SER:PROGRAMARTIEMPO")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  ASSERT_TRUE(stored());
  EXPECT_EQ(SER.PROGRAMARTIEMPO.get(), 0);
  // Ten days from 01/01/2014 give 11/01/2014. The 20 typed after the box came back does not move
  // the date to 21/01/2014.
  EXPECT_EQ(SER.PROXIMAFECHA.get(), day(2014, 1, 11));
  EXPECT_TRUE(dashboard().empty());
}

TEST_F(UpdateServiciosTest, AnticipationEnabledWheneverItsGroupIsOn) {
  addService({"ACEITE", "U1", "NORMAL", day(2014, 6, 1), 60000});
  // Unticks both warnings in the table while their groups stay on, a state to be met when the form
  // opens.
  ASSERT_TRUE(exec("mq000058.tps", "UPDATE servicios SET AVISOTIEMPO = 0, AVISODISTANCIA = 0"));
  rt::TestDriver d;
  // On opening, the anticipation follows its group and is enabled although the warning is 0.
  // Pressing the warning twice ends at 0 again, but now the box itself has disabled the field.
  d.wait("UpdateServicios")
      .expect("value", "?SER:AVISOTIEMPO", "0")
      .expect("enabled", "?SER:TIEMPOANTICIPACION")
      .expect("enabled", "?SER:DISTANCIAANTICIPACION")
      .expect("value", "?SEP:DESCRIPCION", "Cambio de aceite")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .press("?SER:AVISOTIEMPO")
      .press("?SER:AVISOTIEMPO")
      .expect("disabled", "?SER:TIEMPOANTICIPACION")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(UpdateServiciosTest, DeleteAsksAndOpensNoWindow) {
  addService({"ACEITE", "U1", "NORMAL", day(2014, 6, 1), 60000});
  // The order matters: No leaves the service in place for the second round, which loads it again
  // and deletes it.
  for (const char* answer : {"No", "Sí"}) {
    rt::TestDriver d;
    d.answer(answer, "¿ Está seguro que desea eliminar el registro seleccionado?");
    ASSERT_TRUE(d.run(form(cl::DeleteRecord))) << d.error() << "\n" << d.transcriptText();
    // The question is all the user sees; the transcript must not show the form being opened.
    EXPECT_EQ(d.transcriptText().find("open UpdateServicios"), std::string::npos);
    EXPECT_EQ(cl::ResponseCode,
              std::string(answer) == "No" ? cl::RequestCancelled : cl::RequestCompleted);
    EXPECT_EQ(services(), std::string(answer) == "No" ? 1 : 0) << answer;
  }
}

// A view saves nothing; Ignorar leaves at once, and a new service it
// leaves is not stored.
TEST_F(UpdateServiciosTest, ViewSavesNothingAndIgnorarLeavesWithoutAQuestion) {
  addService({"ACEITE", "U1", "NORMAL", day(2014, 6, 1), 60000});
  rt::TestDriver view;
  // The priority can be typed over in a view, so what matters is that OK does not write it.
  view.wait("UpdateServicios")
      .expect("caption", "Consulta")
      .set("?SER:PRIORIDAD", "BAJA")
      .press("?OK");
  ASSERT_TRUE(view.run(form(cl::ViewRecord))) << view.error() << "\n" << view.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);

  rt::TestDriver change;
  change.wait("UpdateServicios").set("?SER:PRIORIDAD", "BAJA").press("?CANCEL");
  ASSERT_TRUE(change.run(form(cl::ChangeRecord))) << change.error();
  // No message was shown, so leaving with a changed field asked for no confirmation.
  EXPECT_TRUE(change.messages().empty());

  rt::TestDriver insert;
  insert.wait("UpdateServicios").set("?SER:CODIGO", "FRENOS").press("?CANCEL");
  ASSERT_TRUE(insert.run(form(cl::InsertRecord))) << insert.error();
  EXPECT_TRUE(insert.messages().empty());
  // These last checks cover all three runs: still one service, so the insertion left nothing, and
  // its priority is still NORMAL, so neither the view nor the change was written.
  EXPECT_EQ(services(), 1);
  ASSERT_TRUE(stored());
  EXPECT_EQ(SER.PRIORIDAD.get(), "NORMAL");
}

TEST_F(UpdateServiciosTest, HistoryKeyPutsBackThePriorityLastSaved) {
  // The history outlives the form: the first run saves MEDIA, and the second run, on a new
  // service, brings it back with the key instead of typing it.
  rt::TestDriver first;
  first.wait("UpdateServicios")
      .set("?SER:CODIGO", "ACEITE")
      .set("?SER:PRIORIDAD", "MEDIA")
      .press("?OK");
  ASSERT_TRUE(first.run(form(cl::InsertRecord))) << first.error();
  rt::TestDriver second;
  second.wait("UpdateServicios")
      .select("?SER:PRIORIDAD")
      .key(rt::KeyCtrlQuote)
      .expect("value", "?SER:PRIORIDAD", "MEDIA")
      .press("?OK");
  ASSERT_TRUE(second.run(form(cl::InsertRecord))) << second.error() << "\n"
                                                  << second.transcriptText();
  // Number 2 is the service of the second run; number 1 holds MEDIA because it was typed there and
  // would prove nothing.
  ASSERT_TRUE(stored(2));
  EXPECT_EQ(SER.PRIORIDAD.get(), "MEDIA");
}

}  // namespace
