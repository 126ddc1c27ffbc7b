#pragma once
// The fines' fixture: a working folder with vehicles, drivers, the fine
// reasons (and an entry of another code list) and the defaults row; fines
// added as the list adds them.

#include <gtest/gtest.h>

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

namespace finestest {

inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// One stored fine.
struct Fine {
  rt::DayNumber date;
  const char* unit;
  const char* driver;
  const char* reason;
  const char* amount;
  int paid = 0;
  const char* notes = "";
  const char* place = "Av. Juárez";
  const char* document = "F-100";
  int term = 15;
};

class FinesTest : public testutil::FormTest {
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
    struct Code {
      int list;
      const char* text;
    };
    for (Code c : {Code{300, "VELOCIDAD"}, Code{300, "ESTACIONAMIENTO"}, Code{400, "ROBO"},
                   Code{300, "SEMAFORO"}})
      add(dict::chtablas, [c] {
        dict::CHT.TIPO = rt::Decimal(c.list);
        dict::CHT.CONCEPTO = c.text;
      });
    add(dict::default_, [] { dict::DEF.FECHAACTUAL = day(2024, 3, 14); });
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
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

  void addFine(const Fine& f) {
    add(dict::infracciones, [&f] {
      using dict::INF;
      INF.FECHA = f.date;
      INF.UNIDAD = f.unit;
      INF.CHOFER = f.driver;
      INF.MOTIVO = f.reason;
      INF.IMPORTE = dec(f.amount);
      INF.PAGADA = f.paid;
      INF.NOTAS = f.notes;
      INF.LUGAR = f.place;
      INF.DOCUMENTO = f.document;
      INF.AGENTE = "Oficial Ruiz";
      INF.PLAZO = rt::Decimal(f.term);
    });
  }

  // Reads fine `id` into the buffer; false when there is none.
  bool fine(long id) {
    dict::INF.ID = id;
    return fetch(dict::infracciones, dict::INF.keyId);
  }

  long long fines(const std::string& where = "1") const {
    return rows("mq000029.tps", "infracciones", where);
  }

  // A screenshot the test wrote: there, not empty, and copied to the file
  // VZ_KEEP_SCREENSHOT names, to be looked at.
  void keepScreenshot(const std::string& png) const {
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
      std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
  }

  // The shown column `col` of every row of a list, joined by ",".
  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    std::string out;
    for (const rt::ListRow& r : w.listRows(w.control(list))) {
      if (!out.empty()) out += ",";
      out += col < r.size() ? r[col].text : "?";
    }
    return out;
  }

  // The file dialog's answers in turn ("" cancels).
  std::vector<std::string> dialogAnswers;

 private:
  pf::FileDialogResponder oldDialog_;
};

}  // namespace finestest
