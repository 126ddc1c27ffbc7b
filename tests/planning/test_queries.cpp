// The queries of the scheduled services and of the repair programmes: what
// each list holds for a filter, the master lists with their details, and
// the programme form reached from the programme queries under the rights
// of its option.

#include <gtest/gtest.h>

#include "planning/consultaprogramas.h"
#include "planning/consultaservicios.h"
#include "planning_fixture.h"
#include "runtime/testdriver.h"

namespace {

using planningtest::day;

class QueriesTest : public planningtest::PlanningTest {
 protected:
  void addServices() {
    addService({"FRENOS", "U2", "ALTA", day(2014, 4, 2), 9000});
    addService({"ACEITE", "U1", "NORMAL", 0, 50000});
    addService({"LLANTAS", "U9", "BAJA", day(2014, 3, 20), 1200});
    addService({"ACEITE", "U2", "MEDIA", day(2014, 5, 1), 12000});
  }
};

// Sorted by the order received (the next date), services without a next
// date first; the type is the catalogue's as it stands now.
TEST_F(QueriesTest, PendingServicesByNextDateWithTheCataloguesType) {
  addServices();
  ASSERT_TRUE(exec("mq000059.tps",
                   "UPDATE serviciosPreventivo SET TIPO = 'LUBRICACION' WHERE CODIGO = 'ACEITE'"));
  rt::TestDriver d;
  d.wait("BrowseConsultaServicios")
      .expect("caption", "Servicios programados")
      .expect("value", "?Tab:1", "Por Fecha")
      .expect("rows", "?Browse:1", "4")
      .expect("row", "?Browse:1",
              "1: ACEITE | Cambio de aceite | U1 | Camión de reparto |  | 50000 | KILOMETROS | "
              "LUBRICACION | NORMAL")
      .expect("row", "?Browse:1",
              "2: LLANTAS | Rotación de llantas | U9 |  | 20/03/2014 | 1200 | KILOMETROS | "
              "SEGURIDAD | BAJA")
      .expect("row", "?Browse:1",
              "4: ACEITE | Cambio de aceite | U2 | Camioneta | 01/05/2014 | 12000 | KILOMETROS | "
              "LUBRICACION | MEDIA")
      .activate("?Browse:1", 1)
      .press("?Close");
  ASSERT_TRUE(d.run([] { planning::BrowseConsultaServicios("Fecha", ""); })) << d.error() << "\n"
                                                                             << d.transcriptText();
  EXPECT_EQ(d.transcriptText().find("open UpdateServicios"), std::string::npos);

  rt::TestDriver none;
  none.wait("BrowseConsultaServicios")
      .expect("value", "?Tab:1", "Por Unidad")
      .expect("rows", "?Browse:1", "0")
      .press("?Close");
  ASSERT_TRUE(none.run([] { planning::BrowseConsultaServicios("Unidad", "ser:unidad = 'U7'"); }))
      << none.error();
}

// Every vehicle of the master filter stays, with or without services; each
// shows its own unit beside its services.
TEST_F(QueriesTest, ServicesBesideEachVehicleWithThatVehiclesUnit) {
  addServices();
  rt::TestDriver d;
  d.wait("consultaServiciosUnidad")
      .expect("value", "?Tab:1", "Por unidad")
      .expect("rows", "?Upper", "3")
      .expect("rows", "?Lower", "1")
      .expect("row", "?Lower", "1: Cambio de aceite |  | 50000 | KILOMETROS | MOTOR | NORMAL")
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "2")
      .expect("row", "?Lower",
              "1: Revisión de frenos | 02/04/2014 | 9000 | MILLAS | SEGURIDAD | ALTA")
      .pick("?Upper", 3)
      .expect("rows", "?Lower", "0")
      .close();
  ASSERT_TRUE(d.run([] { planning::consultaServiciosUnidad("", ""); })) << d.error() << "\n"
                                                                        << d.transcriptText();

  // A detail filter on a type keeps every vehicle above.
  rt::TestDriver typed;
  typed.wait("consultaServiciosUnidad")
      .expect("rows", "?Upper", "3")
      .expect("rows", "?Lower", "0")
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "1")
      .close();
  ASSERT_TRUE(typed.run([] { planning::consultaServiciosUnidad(" ser:tipo = 'SEGURIDAD'", ""); }))
      << typed.error();

  rt::TestDriver one;
  one.wait("consultaServiciosUnidad")
      .expect("rows", "?Upper", "1")
      .expect("row", "?Upper", "1: U2 | Camioneta")
      .expect("rows", "?Lower", "2")
      .close();
  ASSERT_TRUE(one.run([] { planning::consultaServiciosUnidad("", " UNI:Codigo = 'U2'"); }))
      << one.error();

  // No vehicle above: no service beside, whatever the services.
  rt::TestDriver none;
  none.wait("consultaServiciosUnidad")
      .expect("rows", "?Upper", "0")
      .expect("rows", "?Lower", "0")
      .close();
  ASSERT_TRUE(none.run([] { planning::consultaServiciosUnidad("", " UNI:Codigo = 'ZZ'"); }))
      << none.error();
}

// Only the entries of list 1700 head the services; a service whose type is
// none of them is never listed.
TEST_F(QueriesTest, ServicesBesideEachTypeOfList1700) {
  addServices();
  addService({"XYZ", "U1", "BAJA", day(2014, 6, 1), 100});  // no catalogue entry: no type
  rt::TestDriver d;
  d.wait("consultaServiciosTipo")
      .expect("value", "?Tab:1", "Por tipo")
      .expect("rows", "?Upper", "2")
      .expect("row", "?Upper", "1: MOTOR")
      .expect("rows", "?Lower", "2")
      .expect("row", "?Lower",
              "2: Cambio de aceite | 01/05/2014 | 12,000.00 | MILLAS | MOTOR | MEDIA")
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "2")
      .expect("row", "?Lower",
              "2: Rotación de llantas | 20/03/2014 | 1,200.00 |  | SEGURIDAD | BAJA")
      .close();
  ASSERT_TRUE(d.run([] { planning::consultaServiciosTipo("", " tis:Tipo = 1700"); }))
      << d.error() << "\n"
      << d.transcriptText();

  rt::TestDriver typed;
  typed.wait("consultaServiciosTipo")
      .expect("rows", "?Upper", "1")
      .expect("rows", "?Lower", "2")
      .close();
  ASSERT_TRUE(typed.run([] {
    planning::consultaServiciosTipo("", " tis:Concepto = 'SEGURIDAD' AND tis:Tipo = 1700");
  })) << typed.error();
}

// In number order whatever the dates; a vehicle or a person gone shows the
// stored code or id with a blank description or name; Borrar deletes
// through the form.
TEST_F(QueriesTest, ProgrammesInNumberOrderAndBorrarDeletesThroughTheForm) {
  addProgramme("U2", day(2014, 3, 20), 2, {{"Afinación", "PREVENTIVA"}});
  addProgramme("U9", day(2014, 3, 1), 7);
  addProgramme("U1", day(2014, 2, 1), 1);
  rt::TestDriver d;
  d.wait("consultaRPfecha")
      .expect("caption", "Programación de reparaciones")
      .expect("value", "?Tab:1", "Por fecha")
      .expect("rows", "?Browse:1", "3")
      .expect("row", "?Browse:1", "1: 20/03/2014 | U2 | Camioneta | 2 | Beto Gil")
      .expect("row", "?Browse:1", "2: 01/03/2014 | U9 |  | 7 | ")
      .expect("row", "?Browse:1", "3: 01/02/2014 | U1 | Camión de reparto | 1 | Ana Ruiz")
      .pick("?Browse:1", 1)
      .press("?Delete")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", "?Browse:1", "2")
      .press("?Close");
  ASSERT_TRUE(d.run([] { planning::consultaRPfecha(""); })) << d.error() << "\n"
                                                            << d.transcriptText();
  EXPECT_EQ(programmes(), 2);
  EXPECT_EQ(programmeLines(), 0);

  rt::TestDriver filtered;
  filtered.wait("consultaRPfecha").expect("rows", "?Browse:1", "1").press("?Close");
  ASSERT_TRUE(filtered.run([] { planning::consultaRPfecha("pre:unidad = 'U1        '"); }))
      << filtered.error();
}

// Changes need the rights of the programmes' option (11); viewing does not.
TEST_F(QueriesTest, ProgrammeQueriesChangeDataOnlyWithTheRightsOfTheirOption) {
  addProgramme("U1", day(2014, 3, 1), 1);
  shell::IsAdministrator = 0;
  shell::CanAdd[11] = 1;
  shell::CanDelete[12] = 1;  // another option's right counts for nothing
  rt::TestDriver d;
  d.wait("consultaRPfecha")
      .expect("enabled", "?Insert")
      .expect("disabled", "?Change")
      .expect("disabled", "?Delete")
      .expect("enabled", "?View")
      .press("?View")
      .wait("UpdateProgramacionReparaciones")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("consultaRPfecha")
      .press("?Close");
  ASSERT_TRUE(d.run([] { planning::consultaRPfecha(""); })) << d.error() << "\n"
                                                            << d.transcriptText();
  rt::TestDriver two;
  two.wait("consultaRPUnidad").expect("enabled", "?Insert").expect("disabled", "?Delete").close();
  ASSERT_TRUE(two.run([] { planning::consultaRPUnidad("", ""); })) << two.error();
}

// A new programme from a vehicle's details starts on that vehicle.
TEST_F(QueriesTest, ProgrammesBesideEachVehicleAddOnTheSelectedVehicle) {
  addProgramme("U2", day(2014, 3, 20), 2);
  addProgramme("U2", day(2014, 3, 2), 9);
  rt::TestDriver d;
  d.wait("consultaRPUnidad")
      .expect("caption", "Reparaciones programadas")
      .expect("rows", "?Upper", "3")
      .expect("rows", "?Lower", "0")
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "2")
      .expect("row", "?Lower", "1: 20/03/2014 | 2 | Beto Gil")
      .expect("row", "?Lower", "2: 02/03/2014 | 9 | ")
      .header("?Lower", 1)
      .expect("row", "?Lower", "1: 02/03/2014 | 9 | ")
      .press("?Insert")
      .wait("UpdateProgramacionReparaciones")
      .expect("value", "?PRE:UNIDAD", "U2")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?PRE:FECHA", "25/03/2014")
      .press("?OK")
      .wait("consultaRPUnidad")
      .expect("rows", "?Lower", "3")
      .close();
  ASSERT_TRUE(d.run([] { planning::consultaRPUnidad("", ""); })) << d.error() << "\n"
                                                                 << d.transcriptText();
  EXPECT_EQ(programmes("UNIDAD = 'U2'"), 3);
}

// One person chosen: that person alone above, the person's programmes
// beside, each with its joined vehicle (a vehicle gone shows no code).
TEST_F(QueriesTest, ProgrammesBesideTheChosenRequester) {
  addProgramme("U1", day(2014, 3, 20), 2);
  addProgramme("U9", day(2014, 3, 2), 2);
  addProgramme("U2", day(2014, 3, 5), 1);
  rt::TestDriver d;
  d.wait("consultaRPsolicita")
      .expect("value", "?Tab:1", "Por solicitante")
      .expect("rows", "?Upper", "1")
      .expect("row", "?Upper", "1: 2 | Beto Gil")
      .expect("rows", "?Lower", "2")
      .expect("row", "?Lower", "1: 20/03/2014 | U1 | Camión de reparto")
      .expect("row", "?Lower", "2: 02/03/2014 |  | ")
      .close();
  ASSERT_TRUE(d.run([] { planning::consultaRPsolicita("", "pers:id = 2"); })) << d.error() << "\n"
                                                                              << d.transcriptText();
}

}  // namespace
