/*
 * Stores the rows the tyre tests start from, adds more on request, and reads results back as plain
 * strings, lists and counts. The add helpers fill a global record buffer of dict inside a lambda,
 * and the readers share those buffers, so calling tyre or mounted overwrites what LLA or LLU held.
 * SetUp also changes the session, the lock wait and the open hook, which outlive a test, so
 * TearDown has to reset them. TyreReportTest adds an INI file and a file dialog answered with a
 * fixed path, so that a report can be printed to text and searched.
 */
#pragma once
// The tyre area's fixture: a working folder with two vehicles (the first
// with two axles), the six tyre code lists and the exit reasons, a
// supplier, a workshop and two staff members, and the defaults row; tyres,
// mountings and exits added as stored rows, and read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "runtime/text.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/sheet.h"

namespace tyrestest {

// The result is dereferenced unchecked, here and in dec, so callers must pass a date that exists
// and text that parses.
inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// The first five members have no default, so a test can write Tyre{7, "BODEGA", "", "MICHELIN",
// "11R22.5"} and leave the rest. The defaults of tipo, modelo and estatus are texts that SetUp
// stores in the code lists.
struct Tyre {
  int serie;
  const char* ubicacion;
  const char* unidad;
  const char* marca;
  const char* medida;
  const char* tipo = "RADIAL";
  const char* modelo = "XZE";
  const char* estatus = "NUEVA";
  const char* costo = "0";
};

// The vehicle is given here as text, while addAxle and mounted take its numeric id.
struct Mounting {
  rt::DayNumber fecha;
  const char* tipo;
  const char* unidad;
  int llanta;
  const char* realiza;  // "Taller" or "Empresa"
  const char* taller;
  int persona;
  const char* manoObra;
  int eje = 1;
  const char* lado = "D";
};

class TyresTest : public testutil::FormTest {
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
    // U01 has to be stored first, because the axle rows below refer to it by id 1 and not by code.
    for (Unit u : {Unit{"U01", "Camión de reparto", 10000}, Unit{"U02", "Camioneta", 52000}})
      add(dict::unidades, [u] {
        dict::UNI.CODIGO = u.code;
        dict::UNI.DESCRIPCION = u.name;
        dict::UNI.KILOMETRAJE = rt::Decimal(u.odometer);
        dict::UNI.MEDICION = "KILOMETROS";
      });
    // U01 (id 1): axle 1 takes 2 tyres and holds 2, axle 2 takes 4 and holds 3.
    addAxle(1, 1, 2, 2);
    // Axle 1 is full with 2 of 2, while axle 2 has one free place with 3 of 4, so mounted(1)
    // starts out as 2 and 3.
    addAxle(1, 2, 4, 3);
    struct Entry {
      int list;
      const char* text;
    };
    for (Entry e : {Entry{2300, "BODEGA"}, Entry{2300, "UNIDAD"}, Entry{2300, "RENOVADORA"},
                    Entry{1800, "MICHELIN"}, Entry{1800, "BRIDGESTONE"}, Entry{2000, "11R22.5"},
                    Entry{2000, "295/80R22.5"}, Entry{2200, "RADIAL"}, Entry{2200, "DIRECCIONAL"},
                    Entry{1900, "XZE"}, Entry{1900, "R250"}, Entry{2100, "NUEVA"},
                    Entry{2100, "RENOVADA"}, Entry{2310, "DESECHO"}, Entry{2310, "ROBO"}})
      add(dict::chtablas, [e] {
        dict::CHT.TIPO = rt::Decimal(e.list);
        dict::CHT.CONCEPTO = e.text;
      });
    struct Company {
      const char* code;
      const char* name;
      const char* kind;
    };
    for (Company c : {Company{"PRV01", "Llantera del Norte", "ACREEDOR"},
                      Company{"TAL01", "Taller Rodríguez", "TALLER"},
                      Company{"GAS01", "Gasolinera Centro", "GASOLINERA"}})
      add(dict::companias, [c] {
        dict::COM.CODIGO = c.code;
        dict::COM.NOMBRE = c.name;
        dict::COM.TIPO = c.kind;
      });
    for (const char* name : {"Juan Pérez", "María López"})
      add(dict::personas, [name] { dict::PERS.NOMBRE = name; });
    // One day before GLO.FECHA (14 against 15 March), so a result shows which of the two dates was
    // used.
    add(dict::default_, [] { dict::DEF.FECHAACTUAL = day(2024, 3, 14); });
    // The lambda captures this fixture, so the previous hook is kept and must be put back before
    // the fixture is destroyed.
    oldOpenHook_ = pf::setOpenHook([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
  }

  // Undoes SetUp in reverse order, with the base class last. The lock wait gets a fixed 2000, not
  // a value remembered from SetUp.
  void TearDown() override {
    pf::setOpenHook(oldOpenHook_);
    shell::ResetSession();
    rt::setLockWait(2000);
    FormTest::TearDown();
  }

  void addAxle(int unit, int eje, int cantidad, int montados) {
    add(dict::llanUnid, [=] {
      dict::LLU.UNIDAD = unit;
      dict::LLU.EJE = rt::Decimal(eje);
      dict::LLU.CANTIDAD = rt::Decimal(cantidad);
      dict::LLU.MEDIDA = "295/80R22.5";
      dict::LLU.PRESION = "100 PSI";
      dict::LLU.MONTADOS = rt::Decimal(montados);
    });
  }

  void addTyre(const Tyre& t) {
    add(dict::llantas, [&t] {
      using dict::LLA;
      LLA.SERIE = t.serie;
      LLA.UBICACION = t.ubicacion;
      LLA.UNIDAD = t.unidad;
      LLA.MARCA = t.marca;
      LLA.MEDIDA = t.medida;
      LLA.TIPO = t.tipo;
      LLA.MODELO = t.modelo;
      LLA.ESTATUS = t.estatus;
      LLA.COSTO = dec(t.costo);
    });
  }

  // Fills the mounting row alone; a test that needs matching axle counts or a matching tyre
  // location stores those itself. RECORRIDO is 10000, the same figure as U01's odometer in SetUp.
  void addMounting(const Mounting& m) {
    add(dict::montajes, [&m] {
      using dict::MON;
      MON.FECHA = m.fecha;
      MON.TIPO = m.tipo;
      MON.UNIDAD = m.unidad;
      MON.LLANTA = m.llanta;
      MON.E_T = m.realiza;
      MON.TALLER = m.taller;
      MON.PERSONA = m.persona;
      MON.MANOOBRA = dec(m.manoObra);
      MON.EJE = rt::Decimal(m.eje);
      MON.LADO = m.lado;
      MON.RECORRIDO = rt::Decimal(10000);
    });
  }

  void addExit(rt::DayNumber fecha, int serie, const char* marca, const char* motivo,
               int autoriza) {
    add(dict::salLantas, [=] {
      using dict::SLA;
      SLA.FECHA = fecha;
      SLA.SERIE = serie;
      SLA.MARCA = marca;
      SLA.MEDIDA = "11R22.5";
      SLA.TIPO = "RADIAL";
      SLA.MOTIVO = motivo;
      SLA.AUTORIZA = autoriza;
    });
  }

  // The stored tyre of a serial: "location|vehicle", or nothing.
  std::optional<std::string> tyre(int serie) {
    // The serial goes into the buffer first because the fetch takes its key from there. A tyre in
    // BODEGA with no vehicle reads back as "BODEGA|".
    dict::LLA.SERIE = serie;
    if (!fetch(dict::llantas, dict::LLA.keySerie)) return std::nullopt;
    return std::string(rt::clipRight(dict::LLA.UBICACION.get())) + "|" +
           std::string(rt::clipRight(dict::LLA.UNIDAD.get()));
  }

  // The mounted counts of a vehicle's axle rows, in key order.
  std::vector<int> mounted(int unit) {
    std::vector<int> out;
    cl::FileManager& fm = cl::access(dict::llanUnid);
    fm.Open();
    fm.SetOrder(dict::LLU.KeyId);
    // Walks the whole table and filters by hand, so a vehicle without axle rows gives an empty
    // list.
    while (fm.TryNext() == cl::LevelBenign)
      if (dict::LLU.UNIDAD.get() == unit)
        out.push_back(static_cast<int>(dict::LLU.MONTADOS.get().toDouble()));
    fm.Close();
    return out;
  }

  // The files the program opened with their programs (the spreadsheets).
  std::vector<std::string> opened_;
  pf::OpenHook oldOpenHook_;

  long long tyres() const { return rows("mq000031.tps", "llantas"); }
  long long mountings() const { return rows("mq000036.tps", "montajes"); }
  long long exits() const { return rows("mq000057.tps", "salLantas"); }
};

// Reports and printouts written through their preview to the text writer.
class TyreReportTest : public TyresTest {
 protected:
  void SetUp() override {
    TyresTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("salida.txt"));
    });
  }
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    TyresTest::TearDown();
  }

  // The report's text, written from its preview; empty when none opened.
  std::string print(const std::function<void()>& report) {
    // Without this, a run that writes nothing would return the text of the previous report.
    std::filesystem::remove(path("salida.txt"));
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value; the
    // text is returned even after a failure.
    EXPECT_TRUE(d.run(report)) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    return testutil::slurp(path("salida.txt"));
  }

  // Looks for b from the first a onwards: in "x y x", "y" counts as before "x" although an x also
  // comes earlier. False when either text is missing.
  static bool before(const std::string& text, const char* a, const char* b) {
    std::size_t i = text.find(a), j = text.find(b, i == std::string::npos ? 0 : i);
    return i != std::string::npos && j != std::string::npos;
  }

  pf::FileDialogResponder oldDialog_;
};

}  // namespace tyrestest
