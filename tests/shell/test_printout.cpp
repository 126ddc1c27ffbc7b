// The printout family: a document's lines written into its print-line
// table, every one of them, and a printout over that table whose header
// is looked up from the line, one lookup from the row of the one before.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "dictionary/catalogues.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/decimal.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "shell/printout.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/nopreview.h"

namespace {

using dict::DOT;
using dict::OMO;
using dict::OTP;
using dict::OTR;
using dict::REF;
using dict::UNI;
using rt::Decimal;
using namespace shell::report;

// The fields are matched by position: document, description, quantity, unit, price, amount.
// Swapping two of them would put values in the wrong columns without an error from the compiler
// when their types agree.
const PrintLineTable kDatosot{&dict::datosot, &DOT.OT,     &DOT.CONCEPTO, &DOT.CANTIDAD,
                              &DOT.UM,        &DOT.PRECIO, &DOT.IMPORTE};

// The parse result is dereferenced unchecked, so the text must be a valid decimal.
Decimal dec(const char* text) { return *Decimal::parse(text); }

class PrintoutTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    shell::GLO.EMPRESA = "Transportes Núñez";
    // Answers the file dialog with a path in the test's folder, so that printing to a file needs
    // no user. The earlier responder is kept and put back in TearDown, because this one captures
    // the fixture and must not outlive it.
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("out.txt"));
    });
  }
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    FormTest::TearDown();
  }

  void part(const char* code, const char* qty, const char* price, const char* amount, int orden) {
    add(dict::otrefa, [=] {
      OTR.ORDEN = orden;
      OTR.REFACCION = code;
      OTR.CANTIDAD = dec(qty);
      OTR.PRECIO = dec(price);
      OTR.IMPORTE = dec(amount);
    });
  }

  // The order's spare parts (their description, or their stored code when
  // the part is gone) and its labour.
  int fill(long order) {
    cl::FileManager& catalogue = cl::access(dict::refacciones);
    // The lookup below fetches from the catalogue for each part line, so it stays open for the
    // whole fill. The result is held in rc so that Close runs on failure too.
    catalogue.Open();
    const int rc = FillPrintLines(
        kDatosot, rt::Value(order),
        {{&dict::otrefa, &OTR.KeyOrden,
          [] {
            // The key field is primed from the part line before the fetch. The outcome arrives as
            // found in the next function, which reads REF only when the fetch succeeded, as the
            // record is no match for the line otherwise.
            REF.CODIGO = OTR.REFACCION.get();
            return cl::access(dict::refacciones).TryFetch(REF.KeyCodigo) == cl::LevelBenign;
          },
          [](PrintLine& l, bool found) {
            l.description = found ? REF.DESCRIPCION.get() : OTR.REFACCION.get();
            l.quantity = OTR.CANTIDAD;
            l.unit = found ? REF.UNIDAD_DE_MEDIDA.get() : "";
            l.price = OTR.PRECIO;
            l.amount = OTR.IMPORTE;
          }},
         {&dict::ordenManoObra, &OMO.KeyOrden, {}, [](PrintLine& l, bool) {
            // Labour has no lookup and sets just these two members, so its line shows quantity
            // 0.00, an empty unit and price 0.00.
            l.description = OMO.DESCRIPCION.get();
            l.amount = OMO.IMPORTE;
          }}});
    catalogue.Close();
    return rc;
  }

  // datosot in the order its lines were added: "document description
  // quantity unit price amount".
  std::vector<std::string> printLines() {
    std::vector<std::string> out;
    cl::FileManager& f = cl::access(dict::datosot);
    f.Open();
    f.SetOrder(DOT.KeyId);
    // Any result but LevelBenign ends the loop, the end of the table included. An empty unit
    // leaves two spaces in a row, as in "5 R9 1.00  3.00 3.00".
    while (f.Next() == cl::LevelBenign)
      out.push_back(std::to_string(DOT.OT.get()) + " " + DOT.CONCEPTO.get() + " " +
                    DOT.CANTIDAD.get().toString() + " " + DOT.UM.get() + " " +
                    DOT.PRECIO.get().toString() + " " + DOT.IMPORTE.get().toString());
    f.Close();
    return out;
  }

  pf::FileDialogResponder oldDialog_;
};

TEST_F(PrintoutTest, EveryLineOfTheDocumentAndNoOtherIsWritten) {
  add(dict::refacciones, [] {
    REF.CODIGO = "R1";
    REF.DESCRIPCION = "Filtro de aceite";
    REF.UNIDAD_DE_MEDIDA = "PIEZA";
  });
  // A line left from another document, which the fill has to remove: it is absent from the
  // expected lines below.
  add(dict::datosot, [] {
    DOT.OT = 99;
    DOT.CONCEPTO = "Línea de otra orden";
  });
  part("R1", "2.00", "12.50", "25.00", 5);
  part("R9", "1.00", "3.00", "3.00", 5);  // gone from the catalogue
  part("R1", "1.00", "1.00", "1.00", 6);  // another order
  // Wider than the print line's quantity holds.
  part("R1", "5000.00", "0.10", "500.00", 5);
  add(dict::ordenManoObra, [] {
    OMO.ORDEN = 5;
    OMO.DESCRIPCION = "Afinación";
    OMO.IMPORTE = dec("450.00");
  });

  // R9 falls back to its code with no unit, and the quantity 5000.00 is stored as 0.00 while its
  // amount 500.00 is kept. The parts come before the labour, as in the list of sources.
  ASSERT_EQ(fill(5), cl::LevelBenign);
  EXPECT_EQ(printLines(), (std::vector<std::string>{
                              "5 Filtro de aceite 2.00 PIEZA 12.50 25.00",
                              "5 R9 1.00  3.00 3.00",
                              "5 Filtro de aceite 0.00 PIEZA 0.10 500.00",
                              "5 Afinación 0.00  0.00 450.00",
                          }));
  // Another order replaces them all; one without lines leaves none.
  ASSERT_EQ(fill(6), cl::LevelBenign);
  EXPECT_EQ(printLines(), std::vector<std::string>{"6 Filtro de aceite 1.00 PIEZA 1.00 1.00"});
  // An order without lines is a success, not an error, and still empties the table.
  ASSERT_EQ(fill(7), cl::LevelBenign);
  EXPECT_TRUE(printLines().empty());
}

TEST_F(PrintoutTest, TheHeaderIsLookedUpFromTheLineAndEveryLinePrints) {
  add(dict::unidades, [] {
    UNI.CODIGO = "U01";
    UNI.DESCRIPCION = "Camión de reparto";
  });
  add(dict::otparent, [] {
    OTP.FOLIO = 57;
    OTP.UNIDAD = "U01";
    OTP.TOTAL = dec("1102.00");
  });
  // OTP still holds the row just added, so its ID can be read here. The lines refer to the order
  // by this ID, not by its FOLIO of 57.
  const long id = OTP.ID.get();
  for (const char* description : {"Balatas", "Aceite", "Mano de obra"})
    add(dict::datosot, [=] {
      DOT.OT = id;
      DOT.CONCEPTO = description;
      DOT.IMPORTE = dec("10.00");
    });
  // Empties the buffers that the additions above filled. Otherwise the header and total could
  // print from those leftovers and the test would pass without any lookup.
  OTP.clear();
  UNI.clear();

  cl::ReportStructure s;
  s.jobName = "datosot Report";
  s.area = {250, 1000, 8000, 8000};
  s.pageHeader = cl::ReportBand{"?Header",
                                250,
                                250,
                                8000,
                                700,
                                {cl::rfield(0, 0, "@s30", cl::valueOf(UNI.DESCRIPCION)),
                                 cl::rfield(6000, 0, "@n_10", cl::valueOf(OTP.FOLIO))}};
  s.details = {{"?Detail",
                0,
                0,
                8000,
                200,
                {cl::rfield(52, 0, "@s60", cl::valueOf(DOT.CONCEPTO)).width(4000)}}};
  s.pageFooter = cl::ReportBand{
      "?Footer",
      250,
      9500,
      8000,
      300,
      {cl::rtext(6000, 0, "Total:"), cl::rfield(7000, 0, "@n12.2", cl::valueOf(OTP.TOTAL))}};

  rt::TestDriver d;
  // The script picks text output in the preview; the file name then comes from the responder set
  // in SetUp.
  d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
  ASSERT_TRUE(d.run([&] {
    // The order of the lookups matters: the line's OT finds the order, and only then does
    // OTP.UNIDAD hold "U01", with which the second lookup finds "Camión de reparto".
    RunPrintout(
        {"reportePrueba",
         &dict::datosot,
         &DOT.KeyOT,
         {},
         &DOT.OT,
         {},
         {{&dict::otparent, &OTP.KeyId, &DOT.OT}, {&dict::unidades, &UNI.KeyCodigo, &OTP.UNIDAD}},
         "MarvestaQuendralix",
         {}},
        s);
  })) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  const std::string text = testutil::slurp(path("out.txt"));
  for (const char* shown :
       {"Camión de reparto", "57", "Balatas", "Aceite", "Mano de obra", "Total:", "1,102.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

// A line's quantity too wide for its print line's field prints whole,
// where the print line's picture puts its right edge; the print line
// itself holds 0 there.
TEST_F(PrintoutTest, AValueTooWideForThePrintLinePrintsWhole) {
  add(dict::otparent, [] { OTP.FOLIO = 58; });
  const long id = OTP.ID.get();
  // R9 is not in the catalogue here, so the lines carry the code as their description. The
  // quantity 1000.00 is the one that does not fit the print line.
  part("R9", "1000.00", "0.25", "250.00", static_cast<int>(id));
  part("R9", "2.00", "3.00", "6.00", static_cast<int>(id));
  ASSERT_EQ(fill(id), cl::LevelBenign);
  const std::string i = std::to_string(id);
  EXPECT_EQ(printLines(),
            (std::vector<std::string>{i + " R9 0.00  0.25 250.00", i + " R9 2.00  3.00 6.00"}));

  cl::ReportStructure s;
  s.jobName = "datosot Report";
  s.area = {250, 1000, 8000, 8000};
  // PrintLineNumber takes the place of rfield for the numbers. The stored quantity is 0 by now,
  // yet the text must show 1,000.00.
  s.details = {{"?Detail",
                0,
                0,
                8000,
                200,
                {PrintLineNumber(4167, 0, "@n6.2b", DOT.CANTIDAD),
                 PrintLineNumber(7083, 0, "@n-14.2", DOT.IMPORTE)}}};
  rt::TestDriver d;
  d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
  ASSERT_TRUE(d.run([&] {
    RunPrintout({"reportePrueba",
                 &dict::datosot,
                 &DOT.KeyOT,
                 rt::Value(static_cast<long long>(id)),
                 &DOT.OT,
                 {},
                 {},
                 "MarvestaQuendralix",
                 {}},
                s);
  })) << d.error();
  // "    1,000.00 ... 250.00" over "        2.00 ... 6.00": one right edge.
  const std::string text = testutil::slurp(path("out.txt"));
  const std::size_t wide = text.find("1,000.00"), narrow = text.find("2.00 ");
  ASSERT_NE(wide, std::string::npos) << text;
  ASSERT_NE(narrow, std::string::npos) << text;
  // Each side is the column just past the number: 8 and 4 are the lengths of "1,000.00" and
  // "2.00". With 4 and 8 leading spaces both give 13. On the first line of the text rfind returns
  // npos, and subtracting it wraps round to adding 1, so the result is the same as after a
  // newline.
  EXPECT_EQ(wide + 8 - text.rfind('\n', wide), narrow + 4 - text.rfind('\n', narrow)) << text;
  EXPECT_EQ(text.find("#"), std::string::npos) << text;
}

TEST_F(PrintoutTest, NoRowShowsNoPreview) {
  cl::ReportStructure s;
  s.area = {250, 1000, 8000, 8000};
  s.details = {
      {"?Detail", 0, 0, 8000, 200, {cl::rfield(52, 0, "@s60", cl::valueOf(DOT.CONCEPTO))}}};
  // Nothing was added to datosot, so the run has no line to print and must end as cancelled, where
  // the printed report above ended as completed.
  testutil::expectNoPreview([&] {
    RunPrintout({"reportePrueba", &dict::datosot, &DOT.KeyOT, {}, &DOT.OT, {}, {}, "x", {}}, s);
  });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

}  // namespace
