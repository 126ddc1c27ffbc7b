#pragma once
// The logbook's fixture: a working folder with three vehicles, two drivers
// and the defaults row; entries added as the list adds them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace logbooktest {

inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }

// One stored entry.
struct Entry {
  rt::DayNumber date;
  int hour, minute;
  const char* unit;
  const char* driver;
  const char* note;
};

class LogbookTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(2024, 3, 15);
    struct Named {
      const char* code;
      const char* name;
    };
    for (Named u : {Named{"U01", "Camión de reparto"}, Named{"U02", "Camioneta d'Ávila"},
                    Named{"U03", "Tractocamión"}})
      add(dict::unidades, [u] {
        dict::UNI.CODIGO = u.code;
        dict::UNI.DESCRIPCION = u.name;
      });
    for (Named c : {Named{"C1", "Juan Pérez"}, Named{"C2", "María López"}})
      add(dict::choferes, [c] {
        dict::CHO.CODIGO = c.code;
        dict::CHO.NOMBRE = c.name;
      });
    add(dict::default_, [] { dict::DEF.FECHAACTUAL = day(2024, 3, 14); });
  }

  void TearDown() override {
    shell::ResetSession();
    FormTest::TearDown();
  }

  void addEntry(const Entry& e) {
    add(dict::bitacora, [&e] {
      dict::BIT.FECHA = e.date;
      dict::BIT.HORA = rt::timeFromHms(e.hour, e.minute, 0).value_or(0);
      dict::BIT.UNIDAD = e.unit;
      dict::BIT.CHOFER = e.driver;
      dict::BIT.NOTA = e.note;
    });
  }

  // Reads entry `id` into the buffer; false when there is none.
  bool entry(long id) {
    dict::BIT.ID = id;
    return fetch(dict::bitacora, dict::BIT.keyId);
  }

  // A screenshot the test wrote: there, not empty, and copied to the file
  // VZ_KEEP_SCREENSHOT names, to be looked at.
  void keepScreenshot(const std::string& png) const {
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
      std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
  }

  long long entries(const std::string& where = "1") const {
    return rows("mq000003.tps", "bitacora", where);
  }
};

}  // namespace logbooktest
