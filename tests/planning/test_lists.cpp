// The lists of the scheduled services and of the repair programmes, with
// the printouts their "Imprimir" runs, written to the text writer.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "classlib/inimanager.h"
#include "planning/browseprogramacion.h"
#include "planning/browseservicios.h"
#include "planning_fixture.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"

namespace {

using planningtest::day;
using testutil::occurrences;

// Plays the lists of services and of repair programmes through UI steps, then checks the stored
// tables and the printed text. Each test adds its records, queues steps on a driver and calls
// run(), which opens the list and plays them; table counts and the printout mean something only
// after that. The fixture answers file dialogs with one fixed path, so a printout sent to text
// always lands where printed() reads it. Records are numbered in the order they are added, which
// decides the expected rows wherever the list's key leaves a tie or is the number itself.
class ListsTest : public planningtest::PlanningTest {
 protected:
  // The responder captures this fixture and is called later, when a printout asks for a file name.
  // It answers with the same path each time, so no real dialog waits for a user.
  void SetUp() override {
    PlanningTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("salida.txt"));
    });
  }
  // The earlier responder goes back first: the one in place would call path() on a fixture that no
  // longer exists.
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    PlanningTest::TearDown();
  }

  // Prints from the preview the list's "Imprimir" opened.
  static rt::TestDriver& printText(rt::TestDriver& d, const char* list) {
    // The first ?Print belongs to the list and the second to the preview, where the output is
    // switched to text in between. The last wait returns to the list named, so the caller can
    // chain further steps on it.
    return d.press("?Print")
        .wait("PrintPreview")
        .set("?Output", "Texto")
        .press("?Print")
        .wait(list);
  }

  // Call it after run(), since the file is written while the steps play.
  std::string printed() const { return testutil::slurp(path("salida.txt")); }

  pf::FileDialogResponder oldDialog_;
};

// Services with the same code keep the order in which they were added, so U2 stands before U1
// under ACEITE. The locator ignores case: "fr" finds FRENOS in row 3, which is then the row
// deleted.
TEST_F(ListsTest, ServicesInCodeOrderWithTheCataloguesCurrentDescription) {
  addService({"LLANTAS", "U1", "BAJA", day(2014, 5, 1), 0});
  addService({"ACEITE", "U2", "ALTA", day(2014, 4, 1), 0});
  addService({"ACEITE", "U1", "NORMAL", day(2014, 6, 1), 0});
  addService({"FRENOS", "U3", "MEDIA", day(2014, 7, 1), 0});
  // The catalogue is changed after the services are stored, so a description copied into them
  // would still read "Cambio de aceite" and the expected rows would fail.
  ASSERT_TRUE(exec("mq000059.tps",
                   "UPDATE serviciosPreventivo SET DESCRIPCION = "
                   "'Aceite y filtro' WHERE CODIGO = 'ACEITE'"));
  rt::TestDriver d;
  d.wait("BrowseServiciosProgramados")
      .expect("caption", "Programación de servicios")
      .expect("rows", "?Browse:1", "4")
      .expect("row", "?Browse:1", "1: ACEITE | Aceite y filtro | U2 | Camioneta | MOTOR | ALTA")
      .expect("row", "?Browse:1",
              "2: ACEITE | Aceite y filtro | U1 | Camión de reparto | MOTOR | "
              "NORMAL")
      .expect("row", "?Browse:1",
              "4: LLANTAS | Rotación de llantas | U1 | Camión de reparto | "
              "SEGURIDAD | BAJA")
      .set("?Localizar", "fr")
      .expect("selected", "?Browse:1", "3")
      .press("?Delete")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", "?Browse:1", "3")
      .press("?Close");
  ASSERT_TRUE(d.run(planning::BrowseServiciosProgramados)) << d.error() << "\n"
                                                           << d.transcriptText();
  EXPECT_EQ(services(), 3);
  // The count alone would not tell which service went; this proves that it was the one located.
  EXPECT_EQ(services("CODIGO = 'FRENOS'"), 0);
}

// With no row selected, the buttons that act on a service are off, printing included; only adding
// makes sense.
TEST_F(ListsTest, EmptyServiceListOffersOnlyAgregar) {
  rt::TestDriver d;
  d.wait("BrowseServiciosProgramados")
      .expect("enabled", "?Insert")
      .expect("disabled", "?Change")
      .expect("disabled", "?Delete")
      .expect("disabled", "?View")
      .expect("disabled", "?Print")
      .press("?Close");
  ASSERT_TRUE(d.run(planning::BrowseServiciosProgramados)) << d.error();
}

// One block per service of the selected row's code, whichever row; a group
// that is off prints its zeros blank and no unit.
TEST_F(ListsTest, PrintingAServiceCodePrintsEveryVehiclesBlock) {
  // In the list these become ACEITE for U2, U1 and U3, then FRENOS. The one for U1 has its time
  // group on and its distance group off.
  addService({"ACEITE", "U2", "ALTA", day(2014, 4, 1), 0});
  addService({"FRENOS", "U3", "MEDIA", day(2014, 7, 1), 0});
  addService({"ACEITE", "U1", "NORMAL", day(2014, 6, 1), 52000, 0, true, false});
  addService({"ACEITE", "U3", "BAJA", day(2014, 8, 1), 400});
  // The third service added is the one for U1. Its distance and unit are emptied so that its block
  // has no unit to print.
  ASSERT_TRUE(exec("mq000058.tps",
                   "UPDATE servicios SET UNIDADDISTANCIA = '', DISTANCIA = 0 WHERE ID = 3"));
  rt::TestDriver d;
  // Row 3 is the last of the three ACEITE services, so a printout that began at the selected row
  // would miss the two before it.
  d.wait("BrowseServiciosProgramados").pick("?Browse:1", 3);
  printText(d, "BrowseServiciosProgramados").press("?Close");
  ASSERT_TRUE(d.run(planning::BrowseServiciosProgramados)) << d.error() << "\n"
                                                           << d.transcriptText();
  const std::string t = printed();
  for (const char* s : {"Transportes del Norte", "Servicio preventivo programado",
                        "Programar por tiempo", "Programar por distancia recorrida",
                        "Cambio de aceite", "Aviso con anticipación", "días antes"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Unidad:"), 3) << t;
  EXPECT_EQ(occurrences(t, "Revisión de frenos"), 0) << t;
  // The title heads the report once, while the vehicle label above is repeated in each of the
  // three blocks.
  EXPECT_EQ(occurrences(t, "Servicio preventivo programado"), 1) << t;
  // In the order of the code key: U2, U1, U3 as they were scheduled.
  const std::size_t u2 = t.find("Camioneta"), u1 = t.find("Camión de reparto"),
                    u3 = t.find("Montacargas");
  EXPECT_TRUE(u2 < u1 && u1 < u3) << t;
  EXPECT_NE(t.find("400.00"), std::string::npos) << t;
  // U1's block: by time only, so its next distance 52000 prints, no unit.
  EXPECT_NE(t.find("52,000.00"), std::string::npos) << t;
  // The blocks of U2 and U3 name the unit three times each; the block of U1 adds none.
  EXPECT_EQ(occurrences(t, "KILOMETROS"), 6) << t;
}

// The numbers 1, 2 and 3 run against the dates, so a list sorted by date would show other rows.
// The third programme has no lines, and its vehicle and person do not exist: their codes stay and
// the names are blank. Having no lines also turns printing off. Deleting the first programme moves
// the selection to the second, whose two lines then show.
TEST_F(ListsTest, ProgrammesInNumberOrderWithTheLinesOfTheSelectedOne) {
  addProgramme("U2", day(2014, 3, 20), 2, {{"Afinación", "PREVENTIVA"}});
  addProgramme("U1", day(2014, 3, 1), 1, {{"Balatas", "CORRECTIVA"}, {"Aceite", "PREVENTIVA"}});
  addProgramme("U9", day(2014, 2, 1), 7);
  rt::TestDriver d;
  d.wait("BrowseProgramacionReparaciones")
      .expect("rows", "?Browse:1", "3")
      .expect("row", "?Browse:1", "1: 20/03/2014 | U2 | Camioneta | 2 | Beto Gil")
      .expect("row", "?Browse:1", "3: 01/02/2014 | U9 |  | 7 | ")
      .expect("rows", "?Detalles", "1")
      .expect("enabled", "?Print")
      .pick("?Browse:1", 2)
      .expect("rows", "?Detalles", "2")
      .expect("row", "?Detalles", "2: Aceite | PREVENTIVA")
      // The lines only show: no form opens from them.
      .activate("?Detalles", 1)
      .pick("?Browse:1", 3)
      .expect("rows", "?Detalles", "0")
      .expect("disabled", "?Print")
      .pick("?Browse:1", 1)
      .press("?Delete")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", "?Browse:1", "2")
      .expect("rows", "?Detalles", "2")
      .press("?Close");
  ASSERT_TRUE(d.run(planning::BrowseProgramacionReparaciones)) << d.error() << "\n"
                                                               << d.transcriptText();
  // Covers the double click on a line and the deletion as well, which asks its question without
  // opening the form.
  EXPECT_EQ(d.transcriptText().find("open UpdateProgramacionReparaciones"), std::string::npos);
  EXPECT_EQ(programmes(), 2);
  // Three lines were stored; the deleted programme took its single line with it.
  EXPECT_EQ(programmeLines(), 2);
}

// The lines follow what the programme's form stored, also when the same
// programme stays selected: a line added shows at once, and a programme
// that had none gets its lines and "Imprimir".
TEST_F(ListsTest, LinesShowWhatTheProgrammesFormStored) {
  addProgramme("U2", day(2014, 3, 20), 2, {{"Afinación", "PREVENTIVA"}});
  addProgramme("U9", day(2014, 2, 1), 7);
  // Changes the selected programme and adds one line to it. The first ?OK stores the line and
  // returns to the programme's form, the second closes that form and returns to the list. The
  // caller's selection decides which programme is changed, and the returned driver lets
  // expectations follow directly.
  auto addLine = [](rt::TestDriver& d, const char* description) -> rt::TestDriver& {
    return d.press("?Change")
        .wait("UpdateProgramacionReparaciones")
        .press("?Insert")
        .wait("UpdateDetallesProgramacionReparaciones")
        .set("?DPR:DESCRIPCION", description)
        .set("?DPR:TIPO", "CORRECTIVA")
        .press("?OK")
        .wait("UpdateProgramacionReparaciones")
        .press("?OK")
        .wait("BrowseProgramacionReparaciones");
  };
  rt::TestDriver d;
  d.wait("BrowseProgramacionReparaciones").expect("rows", "?Detalles", "1");
  addLine(d, "Luces")
      .expect("rows", "?Detalles", "2")
      .expect("row", "?Detalles", "2: Luces | CORRECTIVA")
      .pick("?Browse:1", 2)
      .expect("rows", "?Detalles", "0")
      .expect("disabled", "?Print");
  addLine(d, "Frenos")
      .expect("rows", "?Detalles", "1")
      .expect("row", "?Detalles", "1: Frenos | CORRECTIVA")
      .expect("enabled", "?Print")
      .press("?Close");
  ASSERT_TRUE(d.run(planning::BrowseProgramacionReparaciones)) << d.error() << "\n"
                                                               << d.transcriptText();
  // One line from the start and one added to each of the two programmes.
  EXPECT_EQ(programmeLines(), 3);
}

// The same rule as for the services: without a selected programme nothing can be changed, deleted,
// viewed or printed.
TEST_F(ListsTest, EmptyProgrammeListDisablesEverythingButAgregar) {
  rt::TestDriver d;
  d.wait("BrowseProgramacionReparaciones")
      .expect("enabled", "?Insert")
      .expect("disabled", "?Change")
      .expect("disabled", "?Delete")
      .expect("disabled", "?View")
      .expect("disabled", "?Print")
      .press("?Close");
  ASSERT_TRUE(d.run(planning::BrowseProgramacionReparaciones)) << d.error();
}

// Selecting the third line must not narrow the printout to it: all three lines of programme 2 are
// expected, and none of programme 1.
TEST_F(ListsTest, PrintingALinePrintsItsProgrammeOnly) {
  addProgramme("U2", day(2014, 3, 20), 2, {{"Afinación", "PREVENTIVA"}});
  addProgramme("U1", day(2014, 3, 1), 1,
               {{"Balatas", "CORRECTIVA"}, {"Aceite", "PREVENTIVA"}, {"Luces", "CORRECTIVA"}});
  rt::TestDriver d;
  d.wait("BrowseProgramacionReparaciones").pick("?Browse:1", 2).pick("?Detalles", 3);
  printText(d, "BrowseProgramacionReparaciones").press("?Close");
  ASSERT_TRUE(d.run(planning::BrowseProgramacionReparaciones)) << d.error() << "\n"
                                                               << d.transcriptText();
  const std::string t = printed();
  for (const char* s :
       {"Reparación programada", "Unidad:", "Camión de reparto", "Solicita:", "Ana Ruiz",
        "Fecha:", "01/03/2014", "Descripción", "Tipo", "Balatas", "Aceite", "Luces"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(t.find("Afinación"), std::string::npos) << t;
  EXPECT_EQ(t.find("U1"), std::string::npos) << "the code is not printed\n" << t;
  // The lines Balatas and Luces; Aceite is PREVENTIVA.
  EXPECT_EQ(occurrences(t, "CORRECTIVA"), 2) << t;
}

}  // namespace
