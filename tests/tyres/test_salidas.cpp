// Tyre exits: the form that removes the tyre, all or nothing; the list with
// its printout; the filter window with its query, report and spreadsheet.

#include <gtest/gtest.h>

#include <functional>

#include "testutil/files.h"
#include "tyres/browsesalidallantas.h"
#include "tyres/salidas.h"
#include "tyres/updatesallantas.h"
#include "tyres_fixture.h"

namespace {

using dict::SLA;
using testutil::occurrences;
using tyrestest::day;

// The fixture puts one tyre in store and one on a vehicle, then plays a window through a script
// and afterwards reads the tables. The procedures and the tests share the global record SLA and
// the globals cl::RequestCode and cl::ResponseCode, so the tests look at the response right after
// a run, before another window can set it.
class SalidasTest : public tyrestest::TyreReportTest {
 protected:
  void SetUp() override {
    TyreReportTest::SetUp();
    // Tyre 5001 gives its type, while 5002 leaves it to the default of addTyre, which the first
    // test sees as "RADIAL".
    addTyre({5001, "BODEGA", "", "MICHELIN", "295/80R22.5", "DIRECCIONAL"});
    addTyre({5002, "UNIDAD", "U01", "BRIDGESTONE", "11R22.5"});
    // addMounting stores the row alone: the axle counts of U01 stay at 2 and 3, as the first test
    // checks.
    addMounting({day(2024, 3, 1), "Montaje", "U01", 5002, "Taller", "TAL01", 0, "90", 2});
  }

  // Runs the form as the list does: a new exit primed first.
  static std::function<void()> form(int request) {
    // Nothing happens when form() is called; the returned function does the work once the driver
    // runs it, so the globals are set just before the window opens.
    return [request] {
      cl::FileManager& fm = cl::access(dict::salLantas);
      fm.Open();
      // Priming reserves the new exit's number by storing a placeholder row, which the form fills
      // in on OK. The reservation outlives the Close below, as FailedInsertOfTheExitKeepsTheTyre
      // checks from inside the open form.
      if (request == cl::InsertRecord) fm.PrimeRecord();
      fm.Close();
      cl::RequestCode = request;
      tyres::UpdatesalLantas();
    };
  }

  // The stored exit `id`: "serial|brand|size|type|reason|person".
  std::string exitRow(int id) {
    // The key is looked up through the shared record, so a call overwrites whatever SLA held
    // before.
    SLA.ID = id;
    if (!fetch(dict::salLantas, SLA.KeyId)) return "none";
    // Blank texts leave their separators side by side: an exit with no tyre, reason ROBO and no
    // person reads "0||||ROBO|0".
    return std::to_string(SLA.SERIE.get()) + "|" + SLA.MARCA.get() + "|" + SLA.MEDIDA.get() + "|" +
           SLA.TIPO.get() + "|" + SLA.MOTIVO.get() + "|" + std::to_string(SLA.AUTORIZA.get());
  }
};

// A tyre in store and a mounted one leave alike: the row goes, the exit
// keeps what it was; the axle counts and the mountings stay.
TEST_F(SalidasTest, ExitRemovesTheTyreAndKeepsItsBrandSizeAndType) {
  // Each pass needs its own driver, as a script is played by one run. Both exits go into the same
  // table and take the numbers 1 and 2 that are read below.
  for (const char* serie : {"5001", "5002"}) {
    rt::TestDriver d;
    d.wait("UpdatesalLantas")
        .expect("caption", "Nuevo registro")
        .expect("value", "?SLA:FECHA", "14/03/2024")
        .set("?SLA:SERIE", serie)
        .set("?SLA:MOTIVO", "DESECHO")
        .set("?SLA:AUTORIZA", "2")
        .expect("value", "?PERS:NOMBRE", "María López")
        .press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  }
  EXPECT_EQ(tyres(), 0);
  // The tyre's own row is gone by now, so brand, size and type can come only from the copy made in
  // the exit.
  EXPECT_EQ(exitRow(1), "5001|MICHELIN|295/80R22.5|DIRECCIONAL|DESECHO|2");
  EXPECT_EQ(exitRow(2), "5002|BRIDGESTONE|11R22.5|RADIAL|DESECHO|2");
  // Tyre 5002 was on U01, yet the counts of that vehicle's two axles are still 2 and 3: taking a
  // tyre out of stock is not a dismounting.
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(mountings(), 1);
}

// The drop lists take only what they offer: a serial no tyre has is
// cleared, and an exit left without a serial removes nothing.
TEST_F(SalidasTest, UnknownSerialIsClearedAndAnExitWithoutSerialRemovesNothing) {
  rt::TestDriver d;
  d.wait("UpdatesalLantas")
      .check([](rt::Window& w) {
        const auto& tyres = w.listRows(w.control("?SLA:SERIE"));
        // An ASSERT inside a check leaves just this lambda; it guards the index below, while the
        // script itself goes on.
        ASSERT_EQ(tyres.size(), 2u) << "every tyre, wherever it is";
        // Rows and columns count from 0 here: the second tyre, 5002, and its brand in the second
        // column.
        EXPECT_EQ(tyres[1][1].text, "BRIDGESTONE");
        EXPECT_EQ(w.listRows(w.control("?SLA:MOTIVO")).size(), 2u);
      })
      .set("?SLA:SERIE", "777")
      .expect("value", "?SLA:SERIE", "0")
      .expect("focus", "?SLA:SERIE")
      .set("?SLA:MOTIVO", "ROBO")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  // A missing serial does not stop OK: the exit is stored with serial 0 and blank tyre data.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(tyres(), 2);
  EXPECT_EQ(exitRow(1), "0||||ROBO|0");
}

// The exit cannot be stored (another station removed the row that holds its
// number): the tyre removed before it is back, on every OK.
TEST_F(SalidasTest, FailedInsertOfTheExitKeepsTheTyre) {
  rt::TestDriver d;
  // The check runs while the form is open, between choosing the tyre and pressing OK. Cancelling
  // first asks, because something was typed, and then reports a failed deletion, since the
  // reserved row it wants to drop is already gone.
  d.wait("UpdatesalLantas")
      .set("?SLA:SERIE", "5001")
      .check([this](rt::Window&) {
        cl::FileManager& fm = cl::access(dict::salLantas);
        // The manager is the one the form uses, so its placeholder is the row this form will try
        // to fill. Without one, the DELETE below would not bring about the failure under test.
        ASSERT_TRUE(fm.hasPlaceholder());
        ASSERT_TRUE(exec("mq000057.tps", "DELETE FROM salLantas WHERE rowid = " +
                                             std::to_string(fm.placeholder())));
      })
      .press("?OK")
      .answer("Aceptar", "Un error fue experimentado durante la creación del registro")
      .check([this](rt::Window&) { EXPECT_EQ(tyre(5001), "BODEGA|"); })
      .press("?OK")
      .answer("Aceptar", "Un error fue experimentado durante la creación del registro")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .answer("Aceptar", "fue experimentado al borrar");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(exits(), 0);
  EXPECT_EQ(tyre(5001), "BODEGA|");
  EXPECT_EQ(tyres(), 2);
}

// By date, with who authorised; "Editar" and "Borrar" end in the form's
// notices and the exit stays; "Agregar" lists the new exit.
TEST_F(SalidasTest, ListByDateRefusesChangesAndAddsThroughTheForm) {
  // The later date is added first, so the expected order cannot come from the order of insertion.
  addExit(day(2024, 2, 20), 4001, "MICHELIN", "DESECHO", 1);
  // Person 9 matches nobody in the test data, which leaves the name column blank instead of
  // dropping the row.
  addExit(day(2024, 2, 10), 4002, "MICHELIN", "ROBO", 9);
  rt::TestDriver d;
  d.wait("browseSalidaLlantas")
      .expect("caption", "Salidas de llantas del invntario")
      .expect("row", "?BROWSE:1", "1: 10/02/2024 | 4002 | ROBO | ")
      .expect("row", "?BROWSE:1", "2: 20/02/2024 | 4001 | DESECHO | Juan Pérez")
      .press("?CHANGE:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Actualizar un registro")
      .press("?DELETE:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro")
      .key(rt::KeyDelete)
      .answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro")
      .expect("rows", "?BROWSE:1", "2")
      .press("?INSERT:3")
      .wait("UpdatesalLantas")
      .set("?SLA:SERIE", "5002")
      .press("?OK")
      .wait("browseSalidaLlantas")
      .expect("rows", "?BROWSE:1", "3")
      .expect("row", "?BROWSE:1", "3: 14/03/2024 | 5002 |  | ")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(tyres::browseSalidaLlantas)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(exits(), 3);
  // Of the two tyres of the fixture, 5002 left through the form; the refused change and deletions
  // touched none.
  EXPECT_EQ(tyres(), 1);
}

// "Imprimir" prints the selected exit, also among exits of one date.
TEST_F(SalidasTest, ImprimirPrintsTheSelectedExit) {
  addExit(day(2024, 2, 20), 4001, "MICHELIN", "DESECHO", 1);
  // Both exits share a date, so a report that found its exit by date alone could print 4001. The
  // size and type expected below are the defaults of addExit.
  addExit(day(2024, 2, 20), 4002, "GOODYEAR", "ROBO", 2);
  rt::TestDriver d;
  d.wait("browseSalidaLlantas")
      .pick("?BROWSE:1", 2)
      .press("?PRINT")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("browseSalidaLlantas")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(tyres::browseSalidaLlantas)) << d.error() << "\n" << d.transcriptText();
  const std::string t = testutil::slurp(path("salida.txt"));
  for (const char* s : {"Transportes del Norte", "Salida de llanta del inventario", "Fecha:",
                        "20/02/2024", "Serie:", "4002", "Marca:", "GOODYEAR", "Medida:", "11R22.5",
                        "Tipo:", "RADIAL", "Motivo:", "ROBO", "Autoriza:", "María López"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(t.find("MICHELIN"), std::string::npos) << "one exit only\n" << t;
}

TEST(ExitFilter, DatesBecomeDayNumbers) {
  const std::string m1 = std::to_string(day(2024, 3, 1)), m31 = std::to_string(day(2024, 3, 31));
  // "Todas" gives an empty filter even when a date is passed.
  EXPECT_EQ(tyres::exitFilter("Todas", day(2024, 3, 1), 0, 0), "");
  // Both ends of the range belong to it.
  EXPECT_EQ(tyres::exitFilter("Rango", day(2024, 3, 1), day(2024, 3, 31), 0),
            "sla:Fecha >= " + m1 + " and sla:Fecha <= " + m31);
  // The single date is the last argument; 0 is compared like any other day and so selects exits
  // without a date.
  EXPECT_EQ(tyres::exitFilter("Específica", 0, 0, 0), "sla:Fecha = 0");
  // An unknown choice filters nothing.
  EXPECT_EQ(tyres::exitFilter("Otra", day(2024, 3, 1), day(2024, 3, 31), 0), "");
}

// The window's range reaches the query, the report and the sheet alike.
TEST_F(SalidasTest, FilterWindowQueriesReportsAndExportsTheRange) {
  // The dates sit on the edges of the range used below: 1 and 31 March are in, 1 April and the
  // exit without a date are out. "Todas" therefore shows 4 rows and the range 2.
  addExit(day(2024, 3, 1), 4001, "MICHELIN", "DESECHO", 1);
  addExit(day(2024, 3, 31), 4002, "GOODYEAR", "ROBO", 9);
  addExit(day(2024, 4, 1), 4003, "PIRELLI", "ROBO", 2);
  addExit(0, 4004, "FIRESTONE", "ROBO", 2);
  rt::TestDriver d;
  // The choice is put back to "Todas" between the report and the export, so the printout covers
  // the two March exits and the sheet all four.
  d.wait("filtroSalLlantas")
      .expect("caption", "Consulta de salidas de llantas")
      .expect("focus", "?LOC:FECHAS")
      .expect("value", "?LOC:FECHAS", "Todas")
      .expect("value", "?VER", "Revisar")
      .expect("hidden", "?RANGOFECHAS")
      .press("?VER")
      .wait("consultaSalLlantas")
      .expect("rows", "?BROWSE:1", "4")
      .press("?CLOSE")
      .wait("filtroSalLlantas")
      .set("?LOC:FECHAS", "Rango")
      .expect("visible", "?RANGOFECHAS")
      .expect("hidden", "?FECHAESPECIFICA")
      .set("?LOC:FECHAINICIAL", "01/03/2024")
      .set("?LOC:FECHAFINAL", "31/03/2024")
      .press("?VER")
      .wait("consultaSalLlantas")
      .expect("caption", "Salidas de llantas del invntario")
      .expect("rows", "?BROWSE:1", "2")
      .expect("row", "?BROWSE:1", "2: 31/03/2024 | 4002 | GOODYEAR | 11R22.5 | RADIAL | ROBO | ")
      .press("?CLOSE")
      .wait("filtroSalLlantas")
      .press("?REPORTE")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("filtroSalLlantas")
      .set("?LOC:FECHAS", "Todas")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(tyres::filtroSalLlantas)) << d.error() << "\n" << d.transcriptText();

  const std::string t = testutil::slurp(path("salida.txt"));
  for (const char* s : {"Salidas de llantas del inventario", "Página:", "Autoriza", "4001",
                        "Juan Pérez", "GOODYEAR"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(t.find("PIRELLI"), std::string::npos) << t;
  EXPECT_EQ(occurrences(t, "Total"), 0) << t;

  ASSERT_EQ(opened_, std::vector<std::string>{path("salidasllantas.xls")});
  testutil::Sheet s = testutil::readSheet(path("salidasllantas.xls"));
  // Indexing the map yields an empty text for a cell that is not there, so a "" result does not
  // tell a blank cell from an absent one.
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Salidas de llantas");
  const char* headers[] = {"Fecha", "Serie", "Marca", "Medida", "Tipo", "Motivo", "Autoriza"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  // The headers are on row 4 and the four exits follow on rows 5 to 8.
  EXPECT_EQ(s.lastRow, 8);
  // By date: the exit without a date first, with no date cell.
  EXPECT_EQ(s.numbers.count(std::make_pair(5, 1)), 0u);
  EXPECT_EQ(text(5, 2), "4004");
  // The sheet holds the table's day number less 36161, so the test applies the same shift to the
  // stored date.
  EXPECT_EQ(s.numbers[std::make_pair(6, 1)], day(2024, 3, 1) - 36161);
  EXPECT_EQ(text(6, 2), "4001") << "the serial as a text cell";
  EXPECT_EQ(s.numbers.count(std::make_pair(6, 2)), 0u);
  EXPECT_EQ(text(6, 7), "Juan Pérez");
  // Row 7 is exit 4002, whose person 9 has no name to show.
  EXPECT_EQ(text(7, 7), "");
}

}  // namespace
