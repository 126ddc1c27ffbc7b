#pragma once
// The claims' fixture: a working folder with vehicles, drivers, insurers
// and a workshop, the claim types (and a list that is none), the defaults
// row and picture files; claims and their pictures added as the lists add
// them.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace claimstest {

inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// One stored claim.
struct Claim {
  rt::DayNumber date;
  const char* unit;
  const char* driver;
  const char* type;
  const char* insurer;
  const char* damage;
  const char* covered;
  const char* deductible;
  const char* description = "";
  const char* place = "Carretera federal 57";
};

class ClaimsTest : public testutil::FormTest {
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
    for (Named u : {Named{"U01", "Camión de reparto"}, Named{"U02", "Camioneta"}})
      add(dict::unidades, [u] {
        dict::UNI.CODIGO = u.code;
        dict::UNI.DESCRIPCION = u.name;
      });
    for (Named c : {Named{"C1", "Juan Pérez"}, Named{"C2", "María López"}})
      add(dict::choferes, [c] {
        dict::CHO.CODIGO = c.code;
        dict::CHO.NOMBRE = c.name;
      });
    struct Company {
      const char* code;
      const char* name;
      const char* kind;
    };
    for (Company c :
         {Company{"A1", "Seguros Atlas", "ASEGURADORA"}, Company{"T1", "Taller Central", "TALLER"},
          Company{"A2", "Seguros del Golfo", "ASEGURADORA"}})
      add(dict::companias, [c] {
        dict::COM.CODIGO = c.code;
        dict::COM.NOMBRE = c.name;
        dict::COM.TIPO = c.kind;
      });
    struct Code {
      int list;
      const char* text;
    };
    for (Code c : {Code{400, "ROBO"}, Code{400, "CHOQUE"}, Code{300, "EXCESO DE VELOCIDAD"},
                   Code{400, "CRISTALES"}})
      add(dict::chtablas, [c] {
        dict::CHT.TIPO = rt::Decimal(c.list);
        dict::CHT.CONCEPTO = c.text;
      });
    add(dict::default_, [] { dict::DEF.FECHAACTUAL = day(2024, 3, 14); });
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest& r) {
      dialogs.push_back(r.title);
      std::optional<std::string> answer;
      if (!dialogAnswers.empty()) {
        if (!dialogAnswers.front().empty()) answer = dialogAnswers.front();
        dialogAnswers.erase(dialogAnswers.begin());
      }
      return answer;
    });
  }

  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    shell::ResetSession();
    FormTest::TearDown();
  }

  void addClaim(const Claim& c) {
    add(dict::siniestros, [&c] {
      using dict::SIN;
      SIN.FECHA = c.date;
      SIN.HORA = rt::timeFromHms(10, 30).value_or(0);
      SIN.UNIDAD = c.unit;
      SIN.CHOFER = c.driver;
      SIN.TIPO = c.type;
      SIN.ASEGURADORA = c.insurer;
      SIN.AGENTE = "Lic. Ramos";
      SIN.LUGAR = c.place;
      SIN.MONTODANOS = dec(c.damage);
      SIN.MONTOCUBIERTO = dec(c.covered);
      SIN.MONTODEDUCIBLE = dec(c.deductible);
      SIN.DESCRIPCION = c.description;
    });
  }

  void addPicture(long claim, const std::string& file, const char* description) {
    add(dict::imaSin, [&] {
      dict::ISI.SINESTRO = claim;
      dict::ISI.ARCHIVO = file;
      dict::ISI.DESCRIPCION = description;
    });
  }

  // A picture file of w x h pixels in the working folder; its path.
  std::string picture(const char* name, int w, int h) const {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 40));
    const std::string file = path(name);
    EXPECT_TRUE(img.save(QString::fromStdString(file)));
    return file;
  }

  // Reads claim `id` into the buffer; false when there is none.
  bool claim(long id) {
    dict::SIN.ID = id;
    return fetch(dict::siniestros, dict::SIN.keyId);
  }

  // A screenshot the test wrote: there, not empty, and copied to the file
  // VZ_KEEP_SCREENSHOT names, to be looked at.
  void keepScreenshot(const std::string& png) const {
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
      std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
  }

  long long claims(const std::string& where = "1") const {
    return rows("mq000061.tps", "siniestros", where);
  }
  long long pictures(const std::string& where = "1") const {
    return rows("mq000028.tps", "imaSin", where);
  }

  // The file dialog's answers in turn ("" cancels), and the titles it was
  // asked with.
  std::vector<std::string> dialogAnswers;
  std::vector<std::string> dialogs;

 private:
  pf::FileDialogResponder oldDialog_;
};

}  // namespace claimstest
