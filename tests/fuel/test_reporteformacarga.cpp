// The printout of one fuel load, through its preview.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "classlib/inimanager.h"
#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/registerfuel.h"
#include "fuel/reporteformacarga.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/nopreview.h"

namespace {

using testutil::slurp;

using dict::CAR;
using rt::Decimal;

// The text after a label on its line, without the blanks around it.
std::string after(const std::string& text, const std::string& label) {
  // Only the first occurrence of the label counts. A missing label gives "<missing>", so a test
  // can tell it from a label printed with a blank value, which gives "".
  std::size_t at = text.find(label);
  if (at == std::string::npos) return "<missing>";
  // On a last line without a newline, end is npos and substr simply takes the rest of the text.
  std::size_t from = at + label.size(), end = text.find('\n', from);
  std::string v = text.substr(from, end - from);
  // A value of blanks alone is erased whole here. The next search then finds nothing, and npos + 1
  // wraps to 0, which is harmless on the empty string.
  v.erase(0, v.find_first_not_of(' '));
  v.erase(v.find_last_not_of(' ') + 1);
  return v;
}

// Gives each test one vehicle, U01, and one station, G01, for the codes of a load to resolve to,
// and answers the file dialog so that printing needs no user.
class ReporteFormaCargaTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    shell::GLO.EMPRESA = "Transportes Núñez";
    shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
    add(dict::unidades, [] {
      dict::UNI.CODIGO = "U01";
      dict::UNI.DESCRIPCION = "Camión de reparto";
    });
    add(dict::companias, [] {
      dict::COM.CODIGO = "G01";
      dict::COM.NOMBRE = "Gasolinera Centro";
    });
    // The responder reads out_ when the dialog asks, not now, so printedText can pick a new file
    // name for each print. It holds this, so TearDown must put the old responder back before the
    // fixture is gone.
    oldDialog_ = pf::setFileDialogResponder(
        [this](const pf::FileDialogRequest&) { return std::optional<std::string>(path(out_)); });
  }
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    FormTest::TearDown();
  }

  // Stores a load; its folio is then 1, 2, ...
  void store(const char* unidad, const char* estacion, const char* importe, int full,
             const char* rendimiento) {
    add(dict::cargas, [=] {
      CAR.REFERENCIA = "FAC-881";
      CAR.FECHA = *rt::dateFromYmd(2024, 3, 14);
      CAR.UNIDAD = unidad;
      CAR.ESTACION = estacion;
      CAR.COMBUSTIBLE = "MAGNA";
      CAR.CANTIDAD = *Decimal::parse("40.00");
      CAR.PRECIO_UNITARIO = *Decimal::parse("22.48");
      CAR.IMPORTE = *Decimal::parse(importe);
      // The figures are stored, not worked out: 15,600 - 15,200 is 400, and 400 / 40.00 would be
      // 10.00, but each test passes the efficiency it wants.
      CAR.KILOMETRAJE_ANTERIOR = Decimal(15200);
      CAR.KILOMETRAJE_ACTUAL = Decimal(15600);
      CAR.RECORRIDO = *Decimal::parse("400.00");
      CAR.RENDIMIENTO = *Decimal::parse(rendimiento);
      CAR.TANQUELLENO = static_cast<std::uint8_t>(full);
    });
  }

  // As the list calls it: the folio in the buffer, request 5.
  static std::function<void()> printFolio(int folio) {
    // The buffer is filled when the closure runs, not when it is made, because store leaves its
    // own record's values in CAR.
    return [folio] {
      CAR.FOLIO = folio;
      cl::RequestCode = cl::ProcessRecord;
      fuel::reporteFormaCarga();
    };
  }

  // Prints a folio to the text writer and returns the file's text.
  std::string printedText(int folio) {
    out_ = "carga" + std::to_string(folio) + ".txt";
    rt::TestDriver d;
    // These steps are queued before run opens the report; choosing "Texto" leads to the file
    // dialog that the fixture answers with out_.
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    EXPECT_TRUE(d.run(printFolio(folio))) << d.error();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    return slurp(path(out_));
  }

  std::string out_;
  pf::FileDialogResponder oldDialog_;
};

TEST_F(ReporteFormaCargaTest, PrintsTheLoadWithItsVehicleAndStationNames) {
  store("U01", "G01", "899.20", 1, "0.00");
  std::string text = printedText(1);
  EXPECT_NE(text.find("Transportes Núñez"), std::string::npos) << text;
  EXPECT_NE(text.find("Carga de combustible"), std::string::npos) << text;
  EXPECT_EQ(after(text, "Página:"), "1") << text;
  EXPECT_EQ(after(text, "Folio:"), "1");
  EXPECT_EQ(after(text, "Referencia:"), "FAC-881");
  // The load's own date, one day before the 15/03/2024 set in GLO.FECHA, so printing the working
  // date would fail.
  EXPECT_EQ(after(text, "Fecha:"), "14/03/2024");
  EXPECT_EQ(after(text, "Unidad:"), "Camión de reparto");
  EXPECT_EQ(after(text, "Estación:"), "Gasolinera Centro");
  EXPECT_EQ(after(text, "Combustible:"), "MAGNA");
  EXPECT_EQ(after(text, "Cantidad:"), "40.00");
  EXPECT_EQ(after(text, "Precio unitario:"), "22.48");
  EXPECT_EQ(after(text, "Importe:"), "899.20");
  EXPECT_EQ(after(text, "Recorrido anterior:"), "15,200");
  EXPECT_EQ(after(text, "Recorrido actual:"), "15,600");
  EXPECT_EQ(after(text, "Distancia recorrida:"), "400");
  // The label has no colon: were one printed, the value would read ": 0.00". The stored zero must
  // appear as it is, neither blank nor recalculated to 10.00.
  EXPECT_EQ(after(text, "Rendimiento"), "0.00");
  EXPECT_NE(text.find("[X] Tanque Lleno"), std::string::npos) << text;
}

TEST_F(ReporteFormaCargaTest, PrintsOnlyTheFolioInTheBuffer) {
  store("U01", "G01", "899.20", 1, "10.00");
  store("U02", "G09", "120.00", 0, "8.50");  // no such vehicle or station
  std::string text = printedText(2);
  EXPECT_EQ(after(text, "Folio:"), "2");
  EXPECT_EQ(after(text, "Importe:"), "120.00");
  // This amount belongs to folio 1 alone, so finding it would mean that the report ran past the
  // requested record.
  EXPECT_EQ(text.find("899.20"), std::string::npos) << text;
  EXPECT_EQ(after(text, "Unidad:"), "") << "a missing vehicle prints blank";
  EXPECT_EQ(after(text, "Estación:"), "");
  EXPECT_NE(text.find("[_] Tanque Lleno"), std::string::npos) << text;
}

TEST_F(ReporteFormaCargaTest, AFolioThatNoLongerExistsShowsNothing) {
  store("U01", "G01", "899.20", 1, "10.00");
  // Only folio 1 is stored, so 7 matches no record.
  testutil::expectNoPreview(printFolio(7));
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(ReporteFormaCargaTest, ThePreviewShowsThePageAsPrinted) {
  store("U01", "G01", "899.20", 1, "10.00");
  std::string shot = path("preview.png");
  rt::TestDriver d;
  d.wait("PrintPreview").screenshot(shot).press("?Close");
  ASSERT_TRUE(d.run(printFolio(1))) << d.error();
  QImage img(QString::fromStdString(shot));
  // QImage is null when the screenshot was not written or cannot be read; the pixel counts below
  // need a real image.
  ASSERT_FALSE(img.isNull());
  EXPECT_GE(img.width(), 400);
  EXPECT_GE(img.height(), 300);
  // Mostly the white page, with its dark text.
  int white = 0, dark = 0;
  // Every third pixel each way is enough: a 400 x 300 image gives 134 x 100 samples.
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) {
      // Greys from 80 to 245 count as neither white nor dark, which leaves out smoothed text
      // edges.
      int g = qGray(img.pixel(x, y));
      white += g > 245;
      dark += g < 80;
    }
  EXPECT_GT(white, dark * 4);
  // An entirely white page would pass the ratio above with dark at 0; this bound makes it fail.
  EXPECT_GT(dark, 50);
}

}  // namespace
