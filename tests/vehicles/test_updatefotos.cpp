/*
 * Checks how the photo form takes a picture from a file, shows it scaled, stores its bytes in the
 * row and ties the row to a vehicle or a driver. File dialogs are answered from `dialogAnswers`,
 * filled before the run. `photoForm` opens the form directly on the row whose ID is in the `FOT`
 * buffer, while one test reaches it from the vehicle form. The owner's identity comes from the
 * `UNI` or `CHO` buffer, so the tests set those before running. `reload` then reads the stored row
 * for comparison.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <fstream>

#include "runtime/testdriver.h"
#include "shell/helpers.h"
#include "testutil/files.h"
#include "vehicles/updateunidades.h"
#include "vehicles_fixture.h"

namespace {

using dict::CHO;
using dict::FOT;
using dict::UNI;

// Returns an empty string when the file can't be opened. The length is passed explicitly because
// picture data may contain zero bytes, which would otherwise end the string early.
std::string bytesOf(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The size a picture of w x h pixels takes fitted into a box of dialog units.
std::pair<int, int> fitted(rt::Window& win, int w, int h, int boxW, int boxH) {
  // The box is converted to pixels with the window's own factors, separately for width and height,
  // so the expected size follows the font and scale in use instead of fixed pixel numbers.
  shell::FittedImage f = shell::fitImageSize(w, h, static_cast<int>(std::lround(boxW * win.dluX())),
                                             static_cast<int>(std::lround(boxH * win.dluY())));
  return {f.width, f.height};
}

class UpdateFotosTest : public vehiclestest::VehiclesTest {
 protected:
  // Runs the photo form for the photo in the fotos buffer (read again), as
  // the driver form's list would.
  static std::function<void()> photoForm(const std::string& owner, int request) {
    // The owner and request are captured by value because the closure runs later, inside `run`,
    // when the caller's arguments may be gone.
    return [owner, request] {
      cl::FileManager& fm = cl::access(dict::fotos);
      fm.Open();
      // An insert starts from a cleared and primed record; other requests read the row again by
      // the ID left in the buffer, so that ID must be set beforehand.
      if (request == cl::InsertRecord) {
        FOT.clear();
        fm.PrimeRecord(true);
      } else {
        fm.TryFetch(FOT.Keyid);
      }
      cl::RequestCode = request;
      vehicles::UpdateFotos(owner);
      fm.Close();
    };
  }

  // A stored photo of vehicle `unidad` whose copy is `image`.
  std::int32_t storedPhoto(std::int32_t unidad, const std::string& file, const std::string& image) {
    add(dict::fotos, [&] {
      FOT.UNIDAD = unidad;
      FOT.DESCRIPCION = "Guardada";
      FOT.ARCHIVO = file;
      FOT.IMAGEN.set(image);
    });
    // The buffer still holds the row just added, which is where its new ID is read from.
    return FOT.ID.get();
  }

  // Clearing first keeps values left by the form from passing as stored ones. A failed fetch ends
  // only this helper, not the calling test.
  void reload(std::int32_t id) {
    FOT.clear();
    FOT.ID = id;
    ASSERT_TRUE(fetch(dict::fotos, FOT.Keyid));
  }
};

TEST_F(UpdateFotosTest, PhotoAddedFromTheVehicleFormBelongsToItAndShowsFitted) {
  vehicle("B01");
  const std::int32_t id = vehicle("A01");
  const std::string file = picture("frente.png", 900, 600);
  dialogAnswers = {file};
  rt::TestDriver d;
  d.wait("UpdateUnidades")
      .set("?CurrentTab", "Llantas - Accesorios - Fotos")
      .expect("hidden", "?FOTOUNIDAD")
      .press("?InsertFotos")
      .wait("UpdateFotos")
      .expect("caption", "Altas")
      .press("?LOOKUPFILE")
      .expect("value", "?FOT:ARCHIVO", file)
      .expect("visible", "?IMAGE1")
      .check([](rt::Window& w) {
        // 465 by 248 dialog units is the photo form's picture box; the vehicle form shows the same
        // photo in a box of 268 by 180.
        EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), fitted(w, 900, 600, 465, 248));
      })
      .set("?FOT:DESCRIPCION", std::string(60, 'x'))
      .press("?OK")
      .wait("UpdateUnidades")
      .expect("rows", "?ListFotos", "1")
      .expect("visible", "?FOTOUNIDAD")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?FOTOUNIDAD")), fitted(w, 900, 600, 268, 180));
      })
      .press("?CANCEL");
  UNI.CODIGO = "A01";
  ASSERT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
  ASSERT_TRUE(d.run(call(vehicles::UpdateUnidades, cl::ChangeRecord))) << d.error();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "Select A File");
  ASSERT_EQ(dialogs[0].filters.size(), 1u);
  EXPECT_EQ(dialogs[0].filters[0].name, "All Files");
  EXPECT_EQ(dialogs[0].filters[0].pattern, "*.*");

  ASSERT_EQ(count(vehiclestest::kFotos, "fotos"), 1);
  FOT.ID = 1;
  ASSERT_TRUE(fetch(dict::fotos, FOT.Keyid));
  EXPECT_EQ(FOT.UNIDAD.get(), id);
  EXPECT_EQ(FOT.CHOFER.get(), 0);
  EXPECT_EQ(FOT.ARCHIVO.get(), file);
  // Sixty characters were typed and the field keeps the first fifty.
  EXPECT_EQ(FOT.DESCRIPCION.get(), std::string(50, 'x'));
  EXPECT_EQ(FOT.IMAGEN.get(), bytesOf(file));
}

TEST_F(UpdateFotosTest, OwnerComesFromTheCallersBuffer) {
  const std::string image = bytesOf(picture("p.png", 30, 20));
  struct Case {
    const char* owner;
    std::int32_t unidad;
    std::int32_t chofer;
  };
  // With "u" the vehicle becomes 5 and the driver is zeroed; with "c" the driver becomes 9 and the
  // vehicle is zeroed. Another letter leaves the stored pair 2 and 3 as it was.
  const Case cases[] = {{"u", 5, 0}, {"c", 0, 9}, {"x", 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    // A photo that belonged to both, changed from a caller holding vehicle 5
    // and driver 9.
    add(dict::fotos, [&] {
      FOT.UNIDAD = 2;
      FOT.CHOFER = 3;
      FOT.IMAGEN.set(image);
    });
    const std::int32_t id = FOT.ID.get();
    UNI.ID = 5;
    CHO.ID = 9;
    rt::TestDriver d;
    d.wait("UpdateFotos").expect("caption", "Modificaciones").press("?OK");
    ASSERT_TRUE(d.run(photoForm(c.owner, cl::ChangeRecord))) << d.error();
    reload(id);
    EXPECT_EQ(FOT.UNIDAD.get(), c.unidad);
    EXPECT_EQ(FOT.CHOFER.get(), c.chofer);
  }
  // A new driver's photo.
  CHO.ID = 4;
  rt::TestDriver d;
  d.wait("UpdateFotos").set("?FOT:DESCRIPCION", "Licencia").press("?OK");
  ASSERT_TRUE(d.run(photoForm("c", cl::InsertRecord))) << d.error();
  // The vehicle must be 0 although the loop above put 5 in `UNI.ID`: owner "c" doesn't take it.
  EXPECT_EQ(count(vehiclestest::kFotos, "fotos", "CHOFER = 4 AND UNIDAD = 0"), 1);
}

TEST_F(UpdateFotosTest, FileThatIsNoPictureLeavesTheStoredPhoto) {
  const std::string stored = bytesOf(picture("guardada.png", 64, 48));
  // The file the row names is gone: the stored copy is what the form shows.
  const std::string gone = path("movida.png");
  const std::string empty = path("vacio.jpg");
  std::ofstream(empty).close();
  const std::string text = path("notas.png");
  std::ofstream(text) << "esto no es una imagen";
  // Opening a pipe for reading normally blocks until something writes to it, so a form that opened
  // this one like a plain file could hang.
  testutil::Fifo pipe(path("tubo.png"));
  ASSERT_TRUE(pipe.made());
  struct Case {
    const char* name;
    std::optional<std::string> chosen;  // nullopt: the dialog is cancelled
    bool message;
  };
  const Case cases[] = {{"cancelled dialog", std::nullopt, false},
                        {"missing file", path("no-existe.png"), true},
                        {"empty file", empty, true},
                        {"not a picture", text, true},
                        {"a pipe", pipe.path(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t id = storedPhoto(1, gone, stored);
    dialogAnswers = {c.chosen};
    rt::TestDriver d;
    d.wait("UpdateFotos")
        .expect("visible", "?IMAGE1")
        .check([](rt::Window& w) {
          EXPECT_EQ(w.imageSize(w.control("?IMAGE1")), fitted(w, 64, 48, 465, 248));
        })
        .press("?LOOKUPFILE");
    // The answer is queued just for the cases that should raise a message; a cancelled dialog must
    // stay silent. The message count after the run confirms both.
    if (c.message) d.answer("Aceptar", "no es una imagen");
    d.expect("value", "?FOT:ARCHIVO", gone)
        .expect("visible", "?IMAGE1")
        .set("?FOT:DESCRIPCION", "Cambiada")
        .press("?OK");
    // `photoForm` finds its row through the ID in the buffer, so the row is loaded again before
    // the run.
    reload(id);
    ASSERT_TRUE(d.run(photoForm("u", cl::ChangeRecord))) << d.error();
    EXPECT_EQ(d.messages().size(), c.message ? 1u : 0u);
    reload(id);
    EXPECT_EQ(FOT.DESCRIPCION.get(), "Cambiada");
    EXPECT_EQ(FOT.ARCHIVO.get(), gone);
    EXPECT_EQ(FOT.IMAGEN.get(), stored);
  }
  EXPECT_FALSE(pipe.waited()) << "the form waited on the pipe";
}

TEST_F(UpdateFotosTest, RowWithoutStoredCopyOpensWithThePictureHidden) {
  const std::string file = picture("lado.png", 50, 50);
  add(dict::fotos, [&] {
    FOT.UNIDAD = 1;
    FOT.ARCHIVO = file;
  });
  const std::int32_t id = FOT.ID.get();
  rt::TestDriver d;
  d.wait("UpdateFotos").expect("hidden", "?IMAGE1").press("?OK");
  // The file named in the row exists and is a picture, yet viewing must neither show it nor copy
  // it into the row. OK on a view also reports a cancelled request, since nothing was saved.
  ASSERT_TRUE(d.run(photoForm("u", cl::ViewRecord))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  reload(id);
  EXPECT_TRUE(FOT.IMAGEN.get().empty());
}

}  // namespace
