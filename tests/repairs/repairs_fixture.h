/*
 * Builds a known set of rows before each test and puts the process-wide hooks and session back
 * afterwards. Rows are stored through add, whose callback fills the shared dictionary record, so a
 * value such as a new identity is read from that record right after the call. Tests then script a
 * TestDriver and run a closure made by with, or call printText for a report. Printing depends on
 * shared state: the file dialog responder answers with whatever outName_ holds at that moment.
 */
#pragma once
// The repair tests' working folder: an administrator logged in, vehicles, a
// workshop and a station, two persons of the staff, spare parts with stock,
// vehicle parts, services, a tyre, the repair types and statuses and the
// defaults row; helpers that store repairs, their lines and work orders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "classlib/inimanager.h"
#include "classlib/procframe.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/opens.h"

namespace repairtest {

// The result is unwrapped unchecked, so the arguments must form a real date; dec likewise needs
// text that parses.
inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

class RepairTest : public testutil::FormTest {
 protected:
  // The base set-up comes first because path and add rely on it. The session is reset before its
  // globals are filled, or the reset would wipe them.
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    // One day later than FECHAACTUAL in the defaults row below, so a test can tell which of the
    // two dates was used: a repair saved through the form posts 14/03/2014.
    shell::GLO.FECHA = day(2014, 3, 15);
    oldHook_ = testutil::catchOpens(opened_);
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    // Captures this and reads outName_ when the dialog is asked for, so a test can change the name
    // after set-up.
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path(outName_));
    });
    for (const char* v : {"U1", "U2"})
      add(dict::unidades, [v] {
        dict::UNI.CODIGO = v;
        dict::UNI.DESCRIPCION = std::string("Camión ") + v;
      });
    struct Company {
      const char* code;
      const char* name;
      const char* kind;
    };
    for (Company c : {Company{"T01", "Taller Norte", "TALLER"},
                      Company{"G01", "Gasolinera Centro", "GASOLINERA"}})
      add(dict::companias, [c] {
        dict::COM.CODIGO = c.code;
        dict::COM.NOMBRE = c.name;
        dict::COM.TIPO = c.kind;
      });
    for (const char* p : {"Juan Pérez", "Ana López"})
      add(dict::personas, [p] { dict::PERS.NOMBRE = p; });
    part("A", "Filtro de aceite", "PZA", "5.00", "1.00");
    part("B", "Banda", "PZA", "10.00", "0.00");
    add(dict::partes, [] {
      dict::PTS.CODIGO = 7;
      dict::PTS.DESCRIPCION = "Balatas delanteras";
      dict::PTS.UM = "JUEGO";
    });
    add(dict::serviciosPreventivo, [] {
      dict::SEP.CODIGO = "S1";
      dict::SEP.DESCRIPCION = "Afinación mayor";
    });
    add(dict::llantas, [] {
      dict::LLA.SERIE = 100;
      dict::LLA.MARCA = "Firestone";
      dict::LLA.MEDIDA = "11R22.5";
      dict::LLA.TIPO = "RADIAL";
    });
    code(1600, "PREVENTIVA");
    code(1600, "CORRECTIVA");
    code(1650, "ABIERTA");
    code(1650, "TERMINADA");
    add(dict::default_, [] {
      dict::DEF.FECHAACTUAL = day(2014, 3, 14);
      dict::DEF.TASAIVA = dec("16.00");
    });
  }

  // The responder holds a pointer to this fixture, so it has to be replaced before the object
  // goes. The base is torn down last, as it was set up first.
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    pf::setOpenHook(oldHook_);
    shell::ResetSession();
    FormTest::TearDown();
  }

  void part(const char* code, const char* description, const char* um, const char* stock,
            const char* issued) {
    add(dict::refacciones, [=] {
      dict::REF.CODIGO = code;
      dict::REF.DESCRIPCION = description;
      dict::REF.UNIDAD_DE_MEDIDA = um;
      // The opening is worked back from the other two so that stock = opening - issued holds from
      // the start: part A with 5.00 on hand and 1.00 issued opens at 6.00.
      dict::REF.INICIAL = dec(stock) + dec(issued);
      dict::REF.SALIDAS = dec(issued);
      dict::REF.EXISTENCIA = dec(stock);
    });
  }

  void code(int list, const char* text) {
    add(dict::chtablas, [=] {
      dict::CHT.TIPO = rt::Decimal(list);
      dict::CHT.CONCEPTO = text;
    });
  }

  // A work order with folio `folio` whose lines name its identity, with two
  // tyre, one labour, three vehicle-part, two spare-part and one service
  // lines. Returns its identity.
  int storeWorkOrder(int folio, const char* person, const char* workshop) {
    add(dict::otparent, [&] {
      dict::OTP.FOLIO = folio;
      dict::OTP.UNIDAD = "U2";
      // atoi gives 0 for an empty or non-numeric person.
      dict::OTP.ASIGNADO = std::atoi(person);
      dict::OTP.EMPRESA = workshop;
      dict::OTP.DESCRIPCION = "Servicio de 50,000 km";
      dict::OTP.TASAIMPUESTOS = dec("11.00");
      // Its lines' 72.00 + 150.00 + 300.00 + 80.00, at 11 %.
      dict::OTP.TOTAL = dec("668.22");
    });
    // Read before any other row is added. The lines below link to this identity, not to the folio.
    const int id = dict::OTP.ID.get();
    // The two tyre lines give the 80.00 of the total. Serial 101 has no row among the fixture's
    // tyres; 100 has one.
    for (int s : {100, 101})
      add(dict::otllantas, [&] {
        dict::ORL.ORDEN = id;
        dict::ORL.SERIE = s;
        dict::ORL.DESCRIPCION = "Vulcanizado";
        dict::ORL.PRECIO = dec("40.00");
      });
    add(dict::ordenManoObra, [&] {
      dict::OMO.ORDEN = id;
      dict::OMO.DESCRIPCION = "Ajuste";
      dict::OMO.IMPORTE = dec("150.00");
    });
    for (int i = 0; i < 3; ++i)
      add(dict::otpartes, [&] {
        dict::XPA1.ORDEN = id;
        dict::XPA1.CODIGO = 7;
        dict::XPA1.CANTIDAD = dec("1.00");
        dict::XPA1.PRECIO = dec("10.00");
      });
    // Two lines of 2.00 x 10.50 make 42.00; with the three vehicle parts at 10.00 that is the
    // 72.00 in the total.
    for (const char* c : {"A", "B"})
      add(dict::otrefa, [&] {
        dict::OTR.ORDEN = id;
        dict::OTR.REFACCION = c;
        dict::OTR.CANTIDAD = dec("2.00");
        dict::OTR.PRECIO = dec("10.50");
        dict::OTR.IMPORTE = dec("1.00");  // not what the repair works out
      });
    add(dict::otservicios, [&] {
      dict::ORS.ORDEN = id;
      dict::ORS.SERVICIO = "S1";
      dict::ORS.IMPORTE = dec("300.00");
    });
    return id;
  }

  // Runs a procedure with a request, as a caller would.
  static std::function<void()> with(int request, void (*procedure)()) {
    // RequestCode is set when the closure runs, not when it is built, so several can be prepared
    // without disturbing one another.
    return [request, procedure] {
      cl::RequestCode = request;
      procedure();
    };
  }

  // The default condition "1" is true for every row, so it counts the whole table.
  long long count(rt::TableDef& table, const std::string& where = "1") const {
    return rows(table.fileName, table.label, where);
  }

  // Runs a report or printout through its preview to a text file; its text,
  // or "" when no preview opened.
  std::string printText(const std::function<void()>& report, std::string* error = nullptr) {
    outName_ = "out.txt";
    // Removes the output of an earlier print, which could otherwise be read as this one's.
    std::filesystem::remove(path(outName_));
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    const bool ok = d.run(report);
    if (error) *error = d.error();
    // The file is read only if the whole script ran; a failed run gives "", with the reason in
    // error when the caller passed one.
    return ok ? testutil::slurp(path(outName_)) : std::string();
  }

  std::vector<std::string> opened_;
  // The hook and the dialog responder in force before the test, kept so that TearDown can put them
  // back.
  pf::OpenHook oldHook_;
  std::string outName_ = "out.txt";
  pf::FileDialogResponder oldDialog_;
};

}  // namespace repairtest
