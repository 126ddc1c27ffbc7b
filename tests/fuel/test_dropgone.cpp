// A vehicle another station deleted after the load form filled its vehicle
// box: taking its row is refused and no load is stored.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "fuel/updatecargas.h"
#include "runtime/datetime.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/formtest.h"

namespace {

using dict::UNI;

class DropGoneTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
    vehicle("U02");
    add(dict::companias, [] {
      dict::COM.CODIGO = "G01";
      dict::COM.NOMBRE = "Gasolinera Centro";
      dict::COM.TIPO = "GASOLINERA";
    });
    add(dict::default_, [] { dict::DEF.UNIDADCARGA = "Litros"; });
  }
  void vehicle(const char* code) {
    add(dict::unidades, [code] {
      UNI.CODIGO = code;
      UNI.DESCRIPCION = "Camión de reparto";
      UNI.KILOMETRAJE = rt::Decimal(10000);
      UNI.MEDICION = "KM";
    });
  }
};

// U01 typed and left, or its row picked from the list, also a row the list
// had not drawn before U01 went (the 41st, past the rows read at the
// opening): the message names it, the box is emptied and keeps the focus;
// the load saves for the vehicle chosen then, and none for U01.
TEST_F(DropGoneTest, APickOfAVehicleDeletedSinceTheFillIsRefused) {
  struct Case {
    const char* name;
    std::function<void(rt::TestDriver&)> take;
    const char* reading;
    int before = 0;  // vehicles listed before U01
  };
  for (const Case& c :
       {Case{"typed", [](rt::TestDriver& d) { d.type("U01").key(rt::KeyEnter); }, "10450"},
        Case{"picked", [](rt::TestDriver& d) { d.pick("?CAR:UNIDAD", 1); }, "10900"},
        Case{"picked, never drawn", [](rt::TestDriver& d) { d.pick("?CAR:UNIDAD", 41); }, "11350",
             40}}) {
    SCOPED_TRACE(c.name);
    for (int n = 1; n <= c.before; ++n) vehicle(("T" + std::to_string(100 + n)).c_str());
    vehicle("U01");
    rt::TestDriver d;
    d.wait("UpdateCargas").check([this](rt::Window&) {
      ASSERT_TRUE(exec("mq000064.tps", "DELETE FROM unidades WHERE CODIGO = 'U01'"));
    });
    d.select("?CAR:UNIDAD");
    c.take(d);
    d.answer("Aceptar", "El registro U01 de la tabla unidades ya no existe",
             "Registro no encontrado")
        .expect("value", "?CAR:UNIDAD", "")
        .expect("focus", "?CAR:UNIDAD")
        .type("U02")
        .key(rt::KeyEnter)
        .set("?CAR:CANTIDAD", "45")
        .set("?CAR:KILOMETRAJE_ACTUAL", c.reading)
        .press("?OK");
    ASSERT_TRUE(d.run([] {
      cl::RequestCode = cl::InsertRecord;
      fuel::UpdateCargas();
    })) << d.error()
        << "\n"
        << d.transcriptText();
    EXPECT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(rows("mq000007.tps", "cargas", "UNIDAD = 'U01'"), 0);
    EXPECT_EQ(rows("mq000007.tps", "cargas",
                   std::string("UNIDAD = 'U02' AND KILOMETRAJE_ACTUAL = ") + c.reading),
              1);
  }
}

}  // namespace
