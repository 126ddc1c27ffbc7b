// The work-order list and the printout of one order: the print lines of
// datosot, who does the work, and the pages the printout writes.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "classlib/inimanager.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"
#include "workorders/browseot.h"
#include "workorders/reporteformaot.h"
#include "workorders_fixture.h"

namespace {

using dict::DOT;
using dict::OTP;
using testutil::occurrences;
using testutil::slurp;
using wotest::dec;

// Tests how an order's lines are gathered into the print table datosot, whose name is printed as
// doing the work, and what the text output of the printout holds. The first tests call the
// functions directly and must open the tables those read; the later ones drive the list window as
// a user would. fill() rebuilds the print table for one order and printLines() reads it back as
// texts, so the two are called in that order.
class BrowseOTTest : public wotest::PrintTest {
 protected:
  // The print lines, one "concepto|cantidad|um|precio|importe" each.
  std::vector<std::string> printLines() {
    std::vector<std::string> out;
    cl::FileManager& dot = cl::access(dict::datosot);
    dot.Open();
    // Reading by this key makes the sequence of the lines part of what is compared, not just their
    // content.
    dot.SetOrder(DOT.KeyId);
    // The loop ends at the first status other than benign, which is how the end of the table
    // shows. The order's number closes each text, so a line of another order would be noticed.
    while (dot.Next() == cl::LevelBenign)
      out.push_back(DOT.CONCEPTO.get() + "|" + DOT.CANTIDAD.get().toString(2) + "|" + DOT.UM.get() +
                    "|" + DOT.PRECIO.get().toString(2) + "|" + DOT.IMPORTE.get().toString(2) + "|" +
                    std::to_string(DOT.OT.get()));
    dot.Close();
    return out;
  }

  void fill(long id) {
    // The line tables, the catalogues that give descriptions and units, and the print table
    // itself. They are opened around the call and closed after it, so printLines() starts with its
    // own open.
    std::vector<rt::TableDef*> tables = {
        &dict::otrefa,        &dict::otpartes,    &dict::otservicios, &dict::otllantas,
        &dict::ordenManoObra, &dict::refacciones, &dict::partes,      &dict::serviciosPreventivo,
        &dict::llantas,       &dict::datosot};
    for (rt::TableDef* t : tables) cl::access(*t).Open();
    workorders::FillPrintLines(id);
    for (rt::TableDef* t : tables) cl::access(*t).Close();
  }
};

TEST_F(BrowseOTTest, PrintLinesFollowTheKindsAndEveryStoredLinePrints) {
  // The lines are stored out of print sequence on purpose: a spare part and a vehicle part come
  // after the labour line.
  const long id = order("A01", "0");
  spareLine(id, "R001", "1", "40.00", "40.00");
  spareLine(id, "R002", "2", "15.00", "30.00");
  partLine(id, 1, "2", "12.50");
  serviceLine(id, "S01", "300.00");
  tyreLine(id, 1001, "Vulcanizado", "80.00");
  labourLine(id, "Cambio de balatas", "450.00");
  // Items no longer in their catalogues print with their codes.
  spareLine(id, "GONE", "1", "5.00", "5.00");
  partLine(id, 9, "1", "2.00");
  // A second order with a line of its own shows that filling for the first one leaves foreign
  // lines out.
  const long other = order("B02", "0");
  labourLine(other, "Otra orden", "1.00");

  fill(id);
  // The kinds come as spares, vehicle parts, services, tyres and labour, whatever the storing
  // sequence, so GONE is third although it was stored after the labour. Kinds without quantity and
  // unit print 0.00 and an empty unit. The vehicle part's amount is worked out: 2 x 12.50 = 25.00.
  const std::vector<std::string> expected = {
      "Filtro de aceite|1.00|PIEZA|40.00|40.00|1",
      "Banda de distribución|2.00|PIEZA|15.00|30.00|1",
      "GONE|1.00||5.00|5.00|1",
      "Balata delantera|2.00|JUEGO|12.50|25.00|1",
      "9|1.00||2.00|2.00|1",
      "Afinación mayor|0.00||0.00|300.00|1",
      "Vulcanizado|0.00||0.00|80.00|1",
      "Cambio de balatas|0.00||0.00|450.00|1",
  };
  EXPECT_EQ(printLines(), expected);

  // The next print holds only its own order's lines; an order without
  // lines leaves the table empty.
  fill(other);
  EXPECT_EQ(printLines(), std::vector<std::string>{"Otra orden|0.00||0.00|1.00|2"});
  // This order is new and has no lines, so the line left by the previous fill must disappear.
  fill(order("A01", "0"));
  EXPECT_TRUE(printLines().empty());
}

TEST_F(BrowseOTTest, DoneByIsThePersonOrTheWorkshopOrNobody) {
  struct Case {
    int asignado;
    const char* empresa;
    const char* name;
  };
  // Person 1 gives a name, no person but workshop T02 gives the workshop's, and neither gives an
  // empty text. Person 7 has no name to show and ends as empty, not as an error.
  for (const Case& c : {Case{1, "", "Juan Pérez"}, Case{0, "T02", "Taller Norte"}, Case{0, "", ""},
                        Case{7, "", ""}}) {
    OTP.clear();
    OTP.ASIGNADO = c.asignado;
    OTP.EMPRESA = c.empresa;
    // Both tables have to be open before DoneBy() is called, since it may look in either.
    cl::access(dict::personas).Open();
    cl::access(dict::companias).Open();
    EXPECT_EQ(workorders::DoneBy(), c.name);
    cl::access(dict::personas).Close();
    cl::access(dict::companias).Close();
  }
}

// The text file holds the lines one under the other (before, a blank line
// came every five or six lines) and the notes line by line.
TEST_F(BrowseOTTest, TheListPrintsTheSelectedOrderOnEveryPageWithItsTotalsLineUnderLine) {
  // The first run has no orders: adding is possible, while printing and viewing have no row to act
  // on and are disabled.
  rt::TestDriver e;
  e.wait("browseOT")
      .expect("caption", "Ordenes de trabajo")
      .expect("rows", "?Browse:1", "0")
      .expect("enabled", "?Insert:3")
      .expect("disabled", "?Print")
      .expect("disabled", "?View:2")
      .press("?Close");
  ASSERT_TRUE(e.run(workorders::browseOT)) << e.error();

  order("B02", "5.00");
  // Person 2 is the one assigned and person 1 the authoriser, so the two names can be told apart
  // on the page.
  const long id = order("A01", "1432.02", [] {
    OTP.ASIGNADO = 2;
    OTP.AUTORIZA = 1;
    OTP.SUBTOTAL = dec("1234.50");
    OTP.PRIORIDAD = "ALTA";
    OTP.DESCRIPCION = "Frenos";
    OTP.NOTAS = "Primera nota\nSegunda nota";
  });
  // Sixty lines are enough to need a second page, without which the checks of every page would
  // prove little.
  for (int i = 1; i <= 60; ++i) labourLine(id, ("Trabajo " + std::to_string(i)).c_str(), "1.00");
  rt::TestDriver d;
  // The order of A01 was stored second, so it is row 2. Picking it proves that the selected order
  // is printed and not the first one.
  d.wait("browseOT")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Browse:1", 0), "1,2");
        EXPECT_EQ(column(w, "?Browse:1", 3), "Camioneta de reparto,Camión de volteo");
      })
      .pick("?Browse:1", 2)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("browseOT")
      .press("?Close");
  ASSERT_TRUE(d.run(workorders::browseOT)) << d.error();
  const std::string text = slurp(path(out_));
  // The page label is counted to learn the number of pages; the texts that belong on every page
  // must then occur exactly that often.
  const int pages = occurrences(text, "Página:");
  EXPECT_GE(pages, 2) << text;
  EXPECT_EQ(occurrences(text, "Transportes del Norte"), pages);
  EXPECT_EQ(occurrences(text, "Ana López"), pages) << "Para: on every page";
  EXPECT_EQ(occurrences(text, "1,432.02"), pages) << "the totals on every page";
  EXPECT_EQ(occurrences(text, "Autoriza"), pages);
  EXPECT_EQ(occurrences(text, "Juan Pérez"), pages) << "the authoriser signs every page";
  EXPECT_EQ(occurrences(text, "Trabajo "), 60);
  EXPECT_NE(text.find("Trabajo 60"), std::string::npos);
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  int consecutive = 0;
  // Written as i + 1 < size() so that an empty file does not make the unsigned subtraction wrap
  // around.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find("Trabajo ") == std::string::npos) continue;
    if (lines[i + 1].find("Trabajo ") != std::string::npos) ++consecutive;
  }
  // The last line of each page has no other line below it. Two pages, for instance, give 58
  // neighbouring pairs out of 60 lines; a blank line between two would lower the count.
  EXPECT_EQ(consecutive, 60 - pages) << "the lines of a page follow one another\n" << text;
  EXPECT_EQ(occurrences(text, "Primera nota"), pages);
  const std::size_t note = text.find("Primera nota");
  ASSERT_NE(note, std::string::npos);
  const std::size_t next = text.find('\n', note);
  // The second note must be the first text after the line break that ends the first one, apart
  // from leading spaces.
  EXPECT_EQ(text.find("Segunda nota"), text.find_first_not_of(' ', next + 1)) << text;
}

TEST_F(BrowseOTTest, AnOrderWithoutLinesPrintsNothing) {
  order("A01", "0");
  testutil::expectNoPreviewFrom("browseOT", "?Print", workorders::browseOT);
}

}  // namespace
