#pragma once
// What the grouped-report tests share: a working folder with the INI file,
// the company's name and the working date, two vehicles and two stations,
// a file dialog that answers with the name the test chose, and a report run
// through its preview to one output.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/nopreview.h"

namespace fueltest {

using testutil::command;
using testutil::occurrences;
using testutil::slurp;

class ReportTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    shell::GLO.EMPRESA = "Transportes Núñez";
    shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
    vehicle("U01", "Camión de reparto");
    vehicle("U02", "Camioneta blanca");
    station("G01", "Gasolinera Centro");
    station("G02", "Servicio Norte");
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest& r) {
      dialogs_.push_back(r);
      return std::optional<std::string>(path(outName_));
    });
  }
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    FormTest::TearDown();
  }

  void vehicle(const char* code, const char* text) {
    add(dict::unidades, [=] {
      dict::UNI.CODIGO = code;
      dict::UNI.DESCRIPCION = text;
    });
  }
  void station(const char* code, const char* name) {
    add(dict::companias, [=] {
      dict::COM.CODIGO = code;
      dict::COM.NOMBRE = name;
      dict::COM.TIPO = "GASOLINERA";
    });
  }

  // Runs a report and writes its preview to the output chosen (PDF, HTML,
  // Texto) under `file`; true when the driver went through.
  bool print(const std::function<void()>& report, const std::string& output,
             const std::string& file, std::string* error = nullptr) {
    outName_ = file;
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", output).press("?Print");
    bool ok = d.run(report);
    if (error) *error = d.error();
    messages_ = d.messages().size();
    return ok;
  }

  std::string outName_ = "out.pdf";
  std::vector<pf::FileDialogRequest> dialogs_;
  std::size_t messages_ = 0;
  pf::FileDialogResponder oldDialog_;
};

}  // namespace fueltest
