/*
 * Follows a scanned page from the document form into the stored record and back onto the screen,
 * then checks the runs where no page arrives or the user gives up. The tests enter through the
 * vehicle form of A01, open the document form from its tab, and read the DOC buffer or count rows
 * once the driver has finished. The scanner's state must be set before the step that scans.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "runtime/testdriver.h"
#include "vehicles/updateunidades.h"
#include "vehicles_fixture.h"

namespace {

using dict::DOC;
using dict::UNI;

// Reads four bytes, lowest first, by starting at the highest: 7E 03 00 00 gives 0x37E, or 894. The
// cast keeps bytes from 0x80 up from being sign-extended where char is signed. The caller makes
// sure that at + 3 lies inside the string.
std::uint32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

class DocumentosTest : public vehiclestest::VehiclesTest {
 protected:
  // The vehicle form of A01 for a change.
  std::function<void()> vehicleForm() {
    // The record is loaded when vehicleForm is called, not when the returned function runs, so A01
    // must already be stored.
    UNI.CODIGO = "A01";
    EXPECT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
    return call(vehicles::UpdateUnidades, cl::ChangeRecord);
  }
};

TEST_F(DocumentosTest, ScannedPageIsStoredWithTheDocumentAndShown) {
  scanner(true);
  entry(1110, "Factura");
  const std::int32_t id = vehicle("A01");
  rt::TestDriver d;
  d.wait("UpdateUnidades")
      .set("?CurrentTab", "Documentos")
      .press("?InsertDocumentos")
      .wait("UpdateDocumentosUnidad")
      .expect("value", "?OK", "Aceptar")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGECTRL")), std::make_pair(0, 0));
      })
      .press("?BUTTON5")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGECTRL")), std::make_pair(20, 14));
      })
      .set("?DOC:DESCRIPCION", "Factura de compra")
      .set("?DOC:TIPO", "Factura")
      .press("?OK")
      .wait("UpdateUnidades")
      .expect("rows", "?ListDocumentos", "1")
      .expect("visible", "?IMAGE2")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGE2")), std::make_pair(20, 14));
        // The document list colours no rows.
        EXPECT_EQ(w.listRows(w.control("?ListDocumentos"))[0][0].background, -1);
      })
      .press("?CANCEL");
  ASSERT_TRUE(d.run(vehicleForm())) << d.error();
  EXPECT_TRUE(d.messages().empty());

  // The vehicle form was cancelled, yet the document is expected to be there: its own form had
  // already saved it with ?OK.
  DOC.ID = 1;
  ASSERT_TRUE(fetch(dict::doctos, DOC.KeyId));
  EXPECT_EQ(DOC.UNIDAD.get(), id);
  EXPECT_EQ(DOC.TIPO.get(), "Factura");
  const std::string& bmp = DOC.IMAGEN.get();
  // A BMP opens with a 14-byte file header and, commonly, a 40-byte info header, so the image must
  // be longer than both. This also keeps the reads below in range.
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Bytes 2 to 5 of a BMP hold the length of the file, so a truncated or padded image fails here.
  EXPECT_EQ(le32(bmp, 2), bmp.size());
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bmp.data()),
                                  static_cast<int>(bmp.size()), "BMP");
  EXPECT_EQ(image.size(), QSize(20, 14));

  // Opened again, the form shows the stored page.
  rt::TestDriver again;
  again.wait("UpdateDocumentosUnidad")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGECTRL")), std::make_pair(20, 14));
      })
      .press("?OK");
  ASSERT_TRUE(again.run([] {
    cl::FileManager& fm = cl::access(dict::doctos);
    fm.Open();
    // DOC.ID is still 1 from the fetch above and serves as the key. The form takes no arguments,
    // so the mode is passed in RequestCode.
    fm.TryFetch(DOC.KeyId);
    cl::RequestCode = cl::ViewRecord;
    vehicles::UpdateDocumentosUnidad();
    fm.Close();
  })) << again.error();
}

TEST_F(DocumentosTest, MissingScannerOrCancelStoresNothing) {
  scanner(false);
  vehicle("A01");
  {
    // No device: the scanner's error, then the form's message; the document
    // is saved without an image.
    rt::TestDriver d;
    d.wait("UpdateUnidades")
        .set("?CurrentTab", "Documentos")
        .press("?InsertDocumentos")
        .wait("UpdateDocumentosUnidad")
        .press("?BUTTON5")
        .answer("Aceptar")
        .answer("Aceptar", "Imposible iniciar el escaner")
        .set("?DOC:DESCRIPCION", "Sin imagen")
        .press("?OK")
        .wait("UpdateUnidades")
        .expect("hidden", "?IMAGE2")
        .press("?CANCEL");
    ASSERT_TRUE(d.run(vehicleForm())) << d.error();
    ASSERT_EQ(d.messages().size(), 2u);
    EXPECT_EQ(d.messages()[0].request.caption, "TWAIN Error");
    EXPECT_EQ(d.messages()[1].request.caption, "Error del escaner");
    DOC.ID = 1;
    ASSERT_TRUE(fetch(dict::doctos, DOC.KeyId));
    // The failed scan does not block saving: the row exists and its image is empty.
    EXPECT_TRUE(DOC.IMAGEN.get().empty());
  }
  {
    // A page scanned and then abandoned writes nothing.
    scanner(true);
    rt::TestDriver d;
    // The one row expected in the list is the document saved by the block above, so the two blocks
    // must keep their order.
    d.wait("UpdateUnidades")
        .set("?CurrentTab", "Documentos")
        .press("?InsertDocumentos")
        .wait("UpdateDocumentosUnidad")
        .press("?BUTTON5")
        .press("?CANCEL")
        .answer("Sí", "¿Desea Ud.cancelar?")
        .wait("UpdateUnidades")
        .expect("rows", "?ListDocumentos", "1")
        .press("?CANCEL");
    ASSERT_TRUE(d.run(vehicleForm())) << d.error();
    EXPECT_EQ(count(vehiclestest::kDoctos, "doctos"), 1);
  }
}

}  // namespace
