// The claim form with its pictures: a new claim dated from the defaults
// row, the insurer and type lists, pictures written at once and gone with
// an abandoned or deleted claim, and the view.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "claims/updatesiniestros.h"
#include "claims_fixture.h"
#include "classlib/procframe.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/lists.h"

namespace {

using claimstest::day;
using claimstest::dec;
using dict::SIN;

class UpdateSiniestrosTest : public claimstest::ClaimsTest {
 protected:
  // Runs the form as the list does: a new claim primed first, another read
  // into the buffer.
  std::function<void()> form(int request, long id = 0) {
    return [this, request, id] {
      if (request == cl::InsertRecord) {
        cl::FileManager& fm = cl::access(dict::siniestros);
        ASSERT_EQ(fm.Open(), cl::LevelBenign);
        ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
        fm.Close();
      } else {
        ASSERT_TRUE(claim(id));
      }
      cl::RequestCode = request;
      claims::UpdateSiniestros();
    };
  }

  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }
};

// The insurers are the companies of that kind; the types are list 400's
// texts, in their order, and the text is what is stored.
TEST_F(UpdateSiniestrosTest, NewClaimWithItsInsurerTypeAndAmounts) {
  rt::TestDriver d;
  d.wait("UpdateSiniestros")
      .expect("caption", "Altas")
      .expect("value", "?SIN:FECHA", "14/03/2024")
      .expect("value", "?SIN:MONTODANOS", "0.00")
      .expect("value", "?OK", "Aceptar")
      .expect("value", "?INSERT", "Agregar")
      .expect("value", "?CHANGE", "Editar")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?SIN:ASEGURADORA", 0), "A1,A2");
        EXPECT_EQ(column(w, "?SIN:TIPO", 0), "CHOQUE,CRISTALES,ROBO");
        const auto& types = w.listRows(w.control("?SIN:TIPO"));
        ASSERT_EQ(types.size(), 3u);
        EXPECT_EQ(types[0][0].background, cl::kStripeColour);
        EXPECT_EQ(types[1][0].background, -1);
      })
      .set("?SIN:HORA", "23:05")
      .set("?SIN:UNIDAD", "U02")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?SIN:CHOFER", "C1")
      .expect("value", "?CHO:NOMBRE", "Juan Pérez")
      .set("?SIN:ASEGURADORA", "A2")
      .expect("value", "?COM:NOMBRE", "Seguros del Golfo")
      .set("?SIN:TIPO", "CRISTALES")
      .set("?SIN:LUGAR", "Periférico norte")
      .set("?SIN:AGENTE", "Lic. Ramos")
      .set("?SIN:MONTODANOS", "12,500.50")
      .set("?SIN:MONTOCUBIERTO", "10000")
      .set("?SIN:MONTODEDUCIBLE", "-2500.5")
      .set("?SIN:DESCRIPCION", "Parabrisas estrellado")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(claim(1));
  EXPECT_EQ(SIN.FECHA.get(), day(2024, 3, 14));
  EXPECT_EQ(SIN.HORA.get(), *rt::timeFromHms(23, 5));
  EXPECT_EQ(SIN.UNIDAD.get(), "U02");
  EXPECT_EQ(SIN.ASEGURADORA.get(), "A2");
  EXPECT_EQ(SIN.TIPO.get(), "CRISTALES");
  EXPECT_EQ(SIN.MONTODANOS.get(), dec("12500.50"));
  EXPECT_EQ(SIN.MONTODEDUCIBLE.get(), dec("-2500.50"));
  EXPECT_EQ(SIN.DESCRIPCION.get(), "Parabrisas estrellado");
}

// Pictures are attached to the reserved claim number before the claim is
// saved; abandoning the claim takes them with it, the files stay.
TEST_F(UpdateSiniestrosTest, AbandonedNewClaimLeavesNoClaimAndNoPictures) {
  const std::string a = picture("golpe.png", 40, 30), b = picture("defensa.png", 60, 20);
  dialogAnswers = {a, b};
  rt::TestDriver d;
  d.wait("UpdateSiniestros")
      .press("?INSERT")
      .wait("UpdateImagenSin")
      .expect("caption", "Altas")
      .press("?LOOKUPFILE")
      .set("?ISI:DESCRIPCION", "Golpe")
      .press("?OK")
      .wait("UpdateSiniestros")
      .press("?INSERT")
      .wait("UpdateImagenSin")
      .press("?LOOKUPFILE")
      .press("?OK")
      .wait("UpdateSiniestros")
      .expect("rows", "?LIST", "2")
      .check([this](rt::Window&) { EXPECT_EQ(pictures("SINESTRO = 1"), 2); })
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(claims(), 0);
  EXPECT_EQ(pictures(), 0);
  EXPECT_TRUE(std::filesystem::exists(a));
  EXPECT_TRUE(std::filesystem::exists(b));
  EXPECT_EQ(dialogs, (std::vector<std::string>{"Select A File", "Select A File"}));
}

// A picture added to a stored claim stays when the claim's change is
// abandoned; the claim keeps its values.
TEST_F(UpdateSiniestrosTest, PictureAddedToAStoredClaimStaysWhenTheChangeIsAbandoned) {
  addClaim({day(2024, 3, 1), "U01", "C1", "CHOQUE", "A1", "100", "80", "20"});
  dialogAnswers = {picture("frente.png", 40, 30)};
  rt::TestDriver d;
  d.wait("UpdateSiniestros")
      .expect("caption", "Modificaciones")
      .set("?SIN:LUGAR", "Otro lugar")
      .press("?INSERT")
      .wait("UpdateImagenSin")
      .press("?LOOKUPFILE")
      .press("?OK")
      .wait("UpdateSiniestros")
      .expect("value", "?SIN:LUGAR", "Otro lugar")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(pictures("SINESTRO = 1"), 1);
  ASSERT_TRUE(claim(1));
  EXPECT_EQ(SIN.LUGAR.get(), "Carretera federal 57");
}

TEST_F(UpdateSiniestrosTest, DeletedClaimTakesItsPicturesWithIt) {
  addClaim({day(2024, 3, 1), "U01", "C1", "CHOQUE", "A1", "100", "80", "20"});
  addClaim({day(2024, 3, 2), "U02", "C2", "ROBO", "A2", "50", "50", "0"});
  addPicture(1, picture("uno.png", 10, 10), "Uno");
  addPicture(1, picture("dos.png", 10, 10), "Dos");
  addPicture(2, picture("tres.png", 10, 10), "Tres");
  rt::TestDriver d;
  d.answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(d.run(form(cl::DeleteRecord, 1))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(claims(), 1);
  EXPECT_EQ(pictures(), 1);
  EXPECT_EQ(pictures("SINESTRO = 2"), 1);
}

// In a view the picture buttons are disabled, but choosing a row still
// shows its picture; an insurer gone shows its code and no name.
TEST_F(UpdateSiniestrosTest, ViewShowsEachPictureAndLocksTheClaim) {
  addClaim({day(2024, 3, 1), "U01", "C1", "CHOQUE", "Z9", "100", "80", "20", "Descripción"});
  addPicture(1, picture("ancha.png", 60, 20), "Ancha");
  addPicture(1, picture("alta.png", 20, 50), "Alta");
  addPicture(1, path("no-existe.png"), "Perdida");
  rt::TestDriver d;
  d.wait("UpdateSiniestros")
      .expect("caption", "Consulta")
      .expect("value", "?SIN:ASEGURADORA", "Z9")
      .expect("value", "?COM:NOMBRE", "")
      .expect("rows", "?LIST", "3")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control("?LIST"));
        for (std::size_t r = 0; r < 3; ++r)
          EXPECT_EQ(rows[r][0].background, r % 2 == 0 ? cl::kStripeColour : cl::kWhite) << r;
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{60, 20}));
      })
      .pick("?LIST", 2)
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{20, 50}));
      })
      .pick("?LIST", 3)
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{0, 0}));
      });
  for (const char* id : {"?SIN:FECHA", "?SIN:HORA", "?SIN:UNIDAD", "?SIN:ASEGURADORA", "?SIN:LUGAR",
                         "?SIN:AGENTE", "?SIN:MONTODANOS", "?SIN:MONTODEDUCIBLE"})
    d.expect("readonly", id);
  for (const char* id : {"?CALENDAR", "?SIN:TIPO", "?INSERT", "?CHANGE", "?DELETE", "?VIEW"})
    d.expect("disabled", id);
  d.key(rt::KeyInsert).press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(d.transcriptText().find("open UpdateImagenSin"), std::string::npos);
  EXPECT_EQ(pictures(), 3);
}

// A picture path that names a pipe shows no picture, and the form never
// waits on it: not as it opens, not when the row is chosen again.
TEST_F(UpdateSiniestrosTest, APicturePathNamingAPipeShowsNoPictureAndNeverWaits) {
  addClaim({day(2024, 3, 1), "U01", "C1", "CHOQUE", "A1", "100", "80", "20"});
  testutil::Fifo pipe(path("tubo.png"));
  ASSERT_TRUE(pipe.made());
  addPicture(1, pipe.path(), "Tubo");
  addPicture(1, picture("ancha.png", 60, 20), "Ancha");
  auto none = [](rt::Window& w) {
    EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{0, 0}));
  };
  rt::TestDriver d;
  d.wait("UpdateSiniestros")
      .check(none)
      .pick("?LIST", 2)
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{60, 20}));
      })
      .pick("?LIST", 1)
      .check(none)
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_FALSE(pipe.waited()) << "the form waited on the pipe";
}

// The picture list holds the opened claim's pictures only, and the first
// of them shows.
TEST_F(UpdateSiniestrosTest, ThePictureListShowsTheOpenedClaimsPicturesOnly) {
  addClaim({day(2024, 3, 1), "U01", "C1", "CHOQUE", "A1", "100", "80", "20"});
  addClaim({day(2024, 3, 2), "U02", "C1", "CHOQUE", "A1", "200", "80", "20"});
  addPicture(1, picture("ancha.png", 60, 20), "Frente");
  addPicture(2, picture("alta.png", 20, 50), "Techo");
  addPicture(1, path("c.png"), "Costado");
  addPicture(2, path("d.png"), "Cofre");
  rt::TestDriver d;
  d.wait("UpdateSiniestros")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?LIST", 1), "Techo,Cofre");
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{20, 50}));
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, 2))) << d.error() << "\n" << d.transcriptText();
}

// The picture list is searched from the row after the selected one.
TEST_F(UpdateSiniestrosTest, PictureListFindsByDescription) {
  addClaim({day(2024, 3, 1), "U01", "C1", "CHOQUE", "A1", "100", "80", "20"});
  addPicture(1, path("a.png"), "Frente");
  addPicture(1, path("b.png"), "Costado");
  addPicture(1, path("c.png"), "Frente y costado");
  rt::TestDriver d;
  d.wait("UpdateSiniestros")
      .select("?LIST")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Descripcion")
      .set("?Dato", "costado")
      .press("?Encontrar")
      .wait("UpdateSiniestros")
      .expect("selected", "?LIST", "2")
      .key(rt::KeyF3)
      .expect("selected", "?LIST", "3")
      .key(rt::KeyF3)
      .answer("Aceptar", "No hay más coincidencias.")
      .expect("focus", "?LIST")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, 1))) << d.error() << "\n" << d.transcriptText();
}

}  // namespace
