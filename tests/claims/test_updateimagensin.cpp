// The form of one picture of a claim: the path chosen with the file dialog,
// the picture shown, and what a cancelled dialog, a view and Enter do.

#include <gtest/gtest.h>

#include <functional>

#include "claims/updateimagensin.h"
#include "claims_fixture.h"
#include "classlib/procframe.h"
#include "runtime/testdriver.h"

namespace {

using claimstest::day;
using dict::ISI;

class UpdateImagenSinTest : public claimstest::ClaimsTest {
 protected:
  void SetUp() override {
    ClaimsTest::SetUp();
    addClaim({day(2024, 3, 1), "U01", "C1", "CHOQUE", "A1", "100", "80", "20"});
    addClaim({day(2024, 3, 2), "U02", "C2", "ROBO", "A2", "50", "50", "0"});
  }

  // Runs the form as the claim form's list does, claim 2 in its buffer: a
  // new picture primed for it, or picture `id` read.
  std::function<void()> form(int request, long id = 0) {
    return [this, request, id] {
      ASSERT_TRUE(claim(2));
      cl::FileManager& fm = cl::access(dict::imaSin);
      ASSERT_EQ(fm.Open(), cl::LevelBenign);
      if (request == cl::InsertRecord) {
        ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
      } else {
        ISI.ID = id;
        ASSERT_EQ(fm.TryFetch(ISI.KeyId), cl::LevelBenign);
      }
      fm.Close();
      cl::RequestCode = request;
      claims::UpdateImagenSin();
    };
  }

  bool stored(long id) {
    ISI.ID = id;
    return fetch(dict::imaSin, ISI.KeyId);
  }
};

TEST_F(UpdateImagenSinTest, NewPictureFromTheFileDialogBelongsToTheClaim) {
  const std::string file = picture("golpe.png", 40, 30);
  dialogAnswers = {file};
  rt::TestDriver d;
  d.wait("UpdateImagenSin")
      .expect("caption", "Altas")
      .expect("value", "?ISI:ARCHIVO", "")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{0, 0}));
      })
      .press("?LOOKUPFILE")
      .expect("value", "?ISI:ARCHIVO", file)
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{40, 30}));
      })
      .set("?ISI:DESCRIPCION", "Golpe trasero")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(ISI.SINESTRO.get(), 2);
  EXPECT_EQ(ISI.ARCHIVO.get(), file);
  EXPECT_EQ(ISI.DESCRIPCION.get(), "Golpe trasero");
}

// The stored picture shows at once; a cancelled dialog keeps the path and
// the picture; a path past 255 characters is kept cut.
TEST_F(UpdateImagenSinTest, ChangeKeepsThePathWhenTheDialogIsCancelled) {
  const std::string file = picture("frente.png", 60, 20);
  addPicture(2, file, "Frente");
  const std::string longPath = "/" + std::string(300, 'x') + ".png";
  dialogAnswers = {"", longPath};
  rt::TestDriver d;
  d.wait("UpdateImagenSin")
      .expect("caption", "Modificaciones")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{60, 20}));
      })
      .press("?LOOKUPFILE")
      .expect("value", "?ISI:ARCHIVO", file)
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), (std::pair<int, int>{60, 20}));
      })
      .press("?LOOKUPFILE")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(ISI.ARCHIVO.get(), longPath.substr(0, 255));
}

// In a view nothing can be chosen or typed; Enter never presses a button.
TEST_F(UpdateImagenSinTest, ViewLocksAndEnterOnOkMovesOn) {
  addPicture(2, picture("frente.png", 60, 20), "Frente");
  rt::TestDriver d;
  d.wait("UpdateImagenSin")
      .expect("caption", "Consulta")
      .expect("disabled", "?LOOKUPFILE")
      .expect("readonly", "?ISI:ARCHIVO")
      .expect("readonly", "?ISI:DESCRIPCION")
      .select("?OK")
      .key(rt::KeyEnter)
      .expect("focus", "?CANCEL")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
