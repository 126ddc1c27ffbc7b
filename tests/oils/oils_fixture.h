#pragma once
// The oil area's fixture: a working folder with vehicles, spare parts (two
// oils with their stock and a part that is no oil), the oil types and the
// units of measure, and the defaults row; loads added as the list adds
// them, and the stock and ledger read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace oilstest {

inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// One stored load.
struct Load {
  rt::DayNumber date;
  const char* unit;
  const char* oil;
  const char* type;
  const char* quantity;
  const char* price;
  const char* amount;
};

class OilsTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Another program's lock is waited for briefly: no test here waits for it.
    rt::setLockWait(200);
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(2024, 3, 15);
    struct Unit {
      const char* code;
      const char* name;
      int odometer;
    };
    for (Unit u : {Unit{"U01", "Camión de reparto", 10000}, Unit{"U02", "Camioneta", 52000}})
      add(dict::unidades, [u] {
        dict::UNI.CODIGO = u.code;
        dict::UNI.DESCRIPCION = u.name;
        dict::UNI.KILOMETRAJE = rt::Decimal(u.odometer);
        dict::UNI.MEDICION = "KILOMETROS";
      });
    struct Part {
      const char* code;
      const char* name;
      bool oil;
      const char* stock;
    };
    for (Part p : {Part{"ACE-15W40", "Aceite de motor 15W40", true, "10.00"},
                   Part{"ACE-ATF", "Aceite de transmisión", true, "1.00"},
                   Part{"FIL-01", "Filtro de aire", false, "5.00"}})
      add(dict::refacciones, [p] {
        dict::REF.CODIGO = p.code;
        dict::REF.DESCRIPCION = p.name;
        dict::REF.ACEITE = p.oil ? 1 : 0;
        dict::REF.EXISTENCIA = dec(p.stock);
      });
    for (const char* t : {"MOTOR", "TRANSMISION"})
      add(dict::chtablas, [t] {
        dict::CHT.TIPO = rt::Decimal(2710);
        dict::CHT.CONCEPTO = t;
      });
    for (const char* u : {"LITROS", "GALONES AMERICANOS DE 3.78 LITROS"})
      add(dict::UM_, [u] {
        dict::UM.TIPO = rt::Decimal(1400);
        dict::UM.CONCEPTO = u;
      });
    add(dict::chtablas, [] {
      dict::CHT.TIPO = rt::Decimal(1550);
      dict::CHT.CONCEPTO = "DIESEL";
    });
    add(dict::default_, [] { dict::DEF.FECHAACTUAL = day(2024, 3, 14); });
  }

  void TearDown() override {
    shell::ResetSession();
    rt::setLockWait(2000);
    FormTest::TearDown();
  }

  void addLoad(const Load& l) {
    add(dict::aceites, [&l] {
      dict::ACE.FECHA = l.date;
      dict::ACE.UNIDAD = l.unit;
      dict::ACE.CODIGO = l.oil;
      dict::ACE.TIPO = l.type;
      dict::ACE.CONCEPTO = std::string("Cambio ") + l.type;
      dict::ACE.CANTIDAD = dec(l.quantity);
      dict::ACE.UM = "LITROS";
      dict::ACE.PRECIOUNITARIO = dec(l.price);
      dict::ACE.IMPORTE = dec(l.amount);
      dict::ACE.KILOMETRAJE = rt::Decimal(12345);
    });
  }

  // What a list does before it runs the form on a new load: a primed
  // record with its reserved number.
  static void primeLoad() {
    cl::FileManager& fm = cl::access(dict::aceites);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    fm.Close();
  }

  // A part's SALIDAS and EXISTENCIA.
  std::pair<std::string, std::string> stock(const char* code) {
    dict::REF.CODIGO = code;
    EXPECT_TRUE(fetch(dict::refacciones, dict::REF.KeyCodigo)) << code;
    return {dict::REF.SALIDAS.get().toString(2), dict::REF.EXISTENCIA.get().toString(2)};
  }

  // The ledger's rows: date|concept|part|in|out|balance|cost|amount.
  std::vector<std::string> ledger() {
    std::vector<std::string> out;
    cl::FileManager& kar = cl::access(dict::kardex);
    kar.Open();
    kar.SetOrder(dict::KAR.KeyId);
    while (kar.TryNext() == cl::LevelBenign) {
      using dict::KAR;
      out.push_back(std::to_string(KAR.FECHA.get()) + "|" + KAR.CONCEPTO.get() + "|" +
                    KAR.REFACCION.get() + "|" + KAR.ENTRADA.get().toString(2) + "|" +
                    KAR.SALIDA.get().toString(2) + "|" + KAR.EXISTENCIA.get().toString(2) + "|" +
                    KAR.COSTO.get().toString(2) + "|" + KAR.IMPORTE.get().toString(2));
    }
    kar.Close();
    return out;
  }

  // A screenshot the test wrote: there, not empty, and copied to the file
  // VZ_KEEP_SCREENSHOT names, to be looked at.
  void keepScreenshot(const std::string& png) const {
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
      std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
  }

  long long loads(const std::string& where = "1") const {
    return rows("mq000002.tps", "aceites", where);
  }
};

}  // namespace oilstest
