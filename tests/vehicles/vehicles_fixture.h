#pragma once
// A working folder with the dictionary and the vehicle windows registered,
// an administrator logged in, file dialogs answered in place of the user and
// a SANE configuration of the test's own (no device unless a test asks for
// SANE's test backend).

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "platform/twain.h"
#include "runtime/decimal.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/session.h"
#include "testutil/formtest.h"
#include "vehicles/registervehicles.h"

namespace vehiclestest {

namespace fs = std::filesystem;

// Table files of the vehicle's rows.
inline constexpr const char* kUnidades = "mq000064.tps";
inline constexpr const char* kAccesorios = "mq000001.tps";
inline constexpr const char* kCamunidad = "mq000006.tps";
inline constexpr const char* kDoctos = "mq000022.tps";
inline constexpr const char* kFotos = "mq000025.tps";
inline constexpr const char* kLlanUnid = "mq000035.tps";
inline constexpr const char* kPolizas = "mq000052.tps";
inline constexpr const char* kCoberturas = "mq000010.tps";
inline constexpr const char* kCargas = "mq000007.tps";

class VehiclesTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    vehicles::RegisterVehicleProcedures();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::LoggedIn = true;
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest& r) {
      dialogs.push_back(r);
      std::optional<std::string> answer;
      if (!dialogAnswers.empty()) {
        answer = dialogAnswers.front();
        dialogAnswers.erase(dialogAnswers.begin());
      }
      return answer;
    });
    // SANE reads its configuration folder's name once per process: the link
    // points at this test's folder.
    sane_ = fs::path(dir_) / "sane";
    fs::create_directories(sane_);
    fs::remove(saneLink());
    fs::create_directory_symlink(sane_, saneLink());
    if (const char* old = std::getenv("SANE_CONFIG_DIR")) oldSane_ = old;
    setenv("SANE_CONFIG_DIR", saneLink().c_str(), 1);
    scanner(false);
  }

  void TearDown() override {
    dlopen("libsane-test.so.1", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    pf::TWAIN_UnloadSourceManager();
    if (oldSane_)
      setenv("SANE_CONFIG_DIR", oldSane_->c_str(), 1);
    else
      unsetenv("SANE_CONFIG_DIR");
    fs::remove(saneLink());
    pf::setFileDialogResponder(oldDialog_);
    shell::ResetSession();
    FormTest::TearDown();
  }

  static fs::path saneLink() {
    return fs::temp_directory_path() / ("vz_vehicles_sane_" + std::to_string(getpid()));
  }

  // SANE's test backend as the one device (small colour pages), or none.
  void scanner(bool present, const std::string& extra = "mode Color") {
    std::ofstream(sane_ / "dll.conf") << (present ? "test\n" : "");
    std::ofstream(sane_ / "test.conf") << "number_of_devices 1\n"
                                          "resolution 25\n"
                                          "br_x 21.0\n"
                                          "br_y 15.0\n"
                                          "test-picture \"Color pattern\"\n"
                                          "read-delay true\n"
                                          "read-delay-duration 1000\n"
                                       << extra << "\n";
    pf::TWAIN_UnloadSourceManager();
  }

  // A stored vehicle; returns its UNI:ID.
  std::int32_t vehicle(const std::string& code, const std::string& description = "Camioneta") {
    add(dict::unidades, [&] {
      dict::UNI.CODIGO = code;
      dict::UNI.DESCRIPCION = description;
    });
    return dict::UNI.ID.get();
  }

  // An entry of code list `tipo`.
  void entry(int tipo, const std::string& text) {
    add(dict::chtablas, [&] {
      dict::CHT.TIPO = rt::Decimal(tipo);
      dict::CHT.CONCEPTO = text;
    });
  }

  // A picture file of w x h pixels in the working folder.
  std::string picture(const std::string& name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    std::string p = path(name);
    EXPECT_TRUE(img.save(QString::fromStdString(p)));
    return p;
  }

  // A procedure called as a list would call it.
  static std::function<void()> call(void (*procedure)(), int request) {
    return [procedure, request] {
      cl::RequestCode = request;
      procedure();
    };
  }

  // The texts of one column of every row a list shows, joined by ",".
  static std::string column(rt::Window& w, const std::string& list, std::size_t col = 0) {
    std::string out;
    for (const rt::ListRow& r : w.listRows(w.control(list))) {
      if (!out.empty()) out += ",";
      out += col < r.size() ? r[col].text : "?";
    }
    return out;
  }

  long long count(const char* file, const char* table, const std::string& where = "1") const {
    long long n = rows(file, table, where);
    return n < 0 ? 0 : n;  // a file never created holds no row
  }

  std::vector<pf::FileDialogRequest> dialogs;
  std::vector<std::optional<std::string>> dialogAnswers;  // nullopt: cancelled

 private:
  pf::FileDialogResponder oldDialog_;
  fs::path sane_;
  std::optional<std::string> oldSane_;
};

}  // namespace vehiclestest
