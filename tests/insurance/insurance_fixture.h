#pragma once
// The insurance area's fixture: a working folder with two vehicles, two
// insurers and a company of another kind, the code lists of payment forms,
// coverage kinds and tax types, the defaults row and the INI file; payments,
// policies and coverages stored as the forms store them, and a report or
// printout run through its preview to a text file.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "classlib/inimanager.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/nopreview.h"

namespace insurancetest {

inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The text after a label on its line, without the blanks around it.
inline std::string after(const std::string& text, const std::string& label) {
  std::size_t at = text.find(label);
  if (at == std::string::npos) return "<missing>";
  std::size_t from = at + label.size(), end = text.find('\n', from);
  std::string v = text.substr(from, end - from);
  v.erase(0, v.find_first_not_of(' '));
  v.erase(v.find_last_not_of(' ') + 1);
  return v;
}

class InsuranceTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(2024, 3, 15);
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    vehicle("U01", "Camión de reparto");
    vehicle("U02", "Camioneta");
    company("ASE01", "Seguros Atlas", "ASEGURADORA");
    company("ASE02", "Aseguradora del Golfo", "ASEGURADORA");
    company("TAL01", "Taller Central", "TALLER");
    for (const char* t : {"ANUAL", "SEMESTRAL"}) code(1500, t);
    for (const char* t : {"RESPONSABILIDAD CIVIL", "ROBO TOTAL", "DAÑOS MATERIALES"}) code(1510, t);
    for (const char* t : {"TENENCIA", "REFRENDO", "VERIFICACION"}) code(2750, t);
    code(3300, "PEAJE");
    add(dict::default_, [] { dict::DEF.FECHAACTUAL = day(2024, 3, 14); });
    oldDialog_ = pf::setFileDialogResponder(
        [this](const pf::FileDialogRequest&) { return std::optional<std::string>(path(out_)); });
  }

  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    shell::ResetSession();
    FormTest::TearDown();
  }

  void vehicle(const char* code, const char* text) {
    add(dict::unidades, [=] {
      dict::UNI.CODIGO = code;
      dict::UNI.DESCRIPCION = text;
    });
  }
  void company(const char* code, const char* name, const char* kind) {
    add(dict::companias, [=] {
      dict::COM.CODIGO = code;
      dict::COM.NOMBRE = name;
      dict::COM.TIPO = kind;
    });
  }
  void code(int list, const char* text) {
    add(dict::chtablas, [=] {
      dict::CHT.TIPO = rt::Decimal(list);
      dict::CHT.CONCEPTO = text;
    });
  }

  void payment(rt::DayNumber date, const char* unit, const char* policy, const char* kind,
               const char* amount) {
    add(dict::pagoSeguros, [=] {
      dict::PSE.FECHA = date;
      dict::PSE.UNIDAD = unit;
      dict::PSE.POLIZA = policy;
      dict::PSE.TIPO = kind;
      dict::PSE.IMPORTE = dec(amount);
    });
  }
  void tax(rt::DayNumber date, const char* unit, const char* kind, const char* amount,
           const char* notes = "") {
    add(dict::pagoImpuestos, [=] {
      dict::PIM.FECHA = date;
      dict::PIM.UNIDAD = unit;
      dict::PIM.TIPO = kind;
      dict::PIM.IMPORTE = dec(amount);
      dict::PIM.NOTAS = notes;
    });
  }
  void policy(const char* unit, const char* insurer, const char* number, rt::DayNumber start,
              rt::DayNumber expiry, const char* amount, const char* form = "ANUAL") {
    add(dict::polizas, [=] {
      dict::POL.UNIDAD = unit;
      dict::POL.ASEGURADORA = insurer;
      dict::POL.NUMERO = number;
      dict::POL.INICIA = start;
      dict::POL.VENCE = expiry;
      dict::POL.FORMAPAGO = form;
      dict::POL.IMPORTE = dec(amount);
    });
  }
  void coverage(const char* number, const char* kind, const char* premium) {
    add(dict::coberturas, [=] {
      dict::COB.POLIZA = number;
      dict::COB.COBERTURA = kind;
      dict::COB.PRIMA = dec(premium);
    });
  }

  // Runs a report or printout and writes its preview to the text writer;
  // the file's text ("" when no preview opened).
  std::string printed(const std::function<void()>& report, const std::string& file) {
    out_ = file;
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error();
    return testutil::slurp(path(out_));
  }

  // Rows of a file that pass an SQL condition (amounts are stored in
  // hundredths: 250.50 is 25050).
  long long count(const char* file, const char* table, const std::string& where = "1") const {
    return rows(file, table, where);
  }

  std::string out_ = "out.txt";
  pf::FileDialogResponder oldDialog_;
};

}  // namespace insurancetest
