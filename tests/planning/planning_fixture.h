#pragma once
// The planning area's fixture: a working folder with three vehicles (two
// units of distance), people who ask for repairs, the preventive-service
// catalogue with its types and the repair types; services and programmes
// added as the lists add them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/datetime.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace planningtest {

inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }

// One stored scheduled service.
struct Service {
  const char* code;
  const char* unit;
  const char* priority;
  rt::DayNumber next;
  int nextDistance;
  int warnDistance = 0;
  bool byTime = true;
  bool byDistance = true;
};

class PlanningTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(2014, 3, 15);
    struct Unit {
      const char* code;
      const char* name;
      int odometer;
      const char* measure;
    };
    for (Unit u :
         {Unit{"U1", "Camión de reparto", 49000, "KILOMETROS"},
          Unit{"U2", "Camioneta", 1200, "MILLAS"}, Unit{"U3", "Montacargas", 300, "HORAS"}})
      add(dict::unidades, [u] {
        dict::UNI.CODIGO = u.code;
        dict::UNI.DESCRIPCION = u.name;
        dict::UNI.KILOMETRAJE = rt::Decimal(u.odometer);
        dict::UNI.MEDICION = u.measure;
      });
    for (const char* name : {"Ana Ruiz", "Beto Gil"})
      add(dict::personas, [name] { dict::PERS.NOMBRE = name; });
    struct Catalogued {
      const char* code;
      const char* name;
      const char* type;
    };
    for (Catalogued c : {Catalogued{"ACEITE", "Cambio de aceite", "MOTOR"},
                         Catalogued{"FRENOS", "Revisión de frenos", "SEGURIDAD"},
                         Catalogued{"LLANTAS", "Rotación de llantas", "SEGURIDAD"}})
      add(dict::serviciosPreventivo, [c] {
        dict::SEP.CODIGO = c.code;
        dict::SEP.DESCRIPCION = c.name;
        dict::SEP.TIPO = c.type;
      });
    struct Entry {
      int list;
      const char* text;
    };
    for (Entry e : {Entry{1700, "MOTOR"}, Entry{1700, "SEGURIDAD"}, Entry{1600, "CORRECTIVA"},
                    Entry{1600, "PREVENTIVA"}, Entry{1650, "ABIERTA"}})
      add(dict::chtablas, [e] {
        dict::CHT.TIPO = rt::Decimal(e.list);
        dict::CHT.CONCEPTO = e.text;
      });
  }

  void TearDown() override {
    shell::ResetSession();
    FormTest::TearDown();
  }

  // Its description and type are the catalogue's, as the form copies them.
  void addService(const Service& s) {
    const bool catalogued = fetchCatalogue(s.code);
    add(dict::servicios, [&s, catalogued] {
      using dict::SER;
      SER.CODIGO = s.code;
      SER.UNIDAD = s.unit;
      SER.DESCRIPCION = catalogued ? dict::SEP.DESCRIPCION.get() : std::string();
      SER.TIPO = catalogued ? dict::SEP.TIPO.get() : std::string();
      SER.PRIORIDAD = s.priority;
      SER.PROGRAMARTIEMPO = s.byTime ? 1 : 0;
      SER.PROGRAMARDISTANCIA = s.byDistance ? 1 : 0;
      SER.PROXIMAFECHA = s.next;
      SER.PROXIMADISTANCIA = rt::Decimal(s.nextDistance);
      SER.DISTANCIAANTICIPACION = rt::Decimal(s.warnDistance);
      SER.UNIDADDISTANCIA = "KILOMETROS";
    });
  }

  // A programme and its lines (description|type each); returns its id.
  int addProgramme(const char* unit, rt::DayNumber date, int person,
                   const std::vector<std::pair<const char*, const char*>>& lines = {}) {
    add(dict::prorep, [&] {
      dict::PRE.UNIDAD = unit;
      dict::PRE.FECHA = date;
      dict::PRE.SOLICITA = person;
    });
    const int id = static_cast<int>(rows("mq000053.tps", "prorep"));
    for (const auto& [description, type] : lines)
      add(dict::deprorep, [&] {
        dict::DPR.REPARACION = id;
        dict::DPR.DESCRIPCION = description;
        dict::DPR.TIPO = type;
      });
    return id;
  }

  bool fetchCatalogue(const char* code) {
    dict::SEP.CODIGO = code;
    return fetch(dict::serviciosPreventivo, dict::SEP.keyCodigo);
  }

  // What a list does before it runs a form on a new record: a primed
  // record with its reserved number.
  static void prime(rt::TableDef& table) {
    cl::FileManager& fm = cl::access(table);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    fm.Close();
  }

  // Reads a stored record by its id into the table's buffer.
  bool load(rt::TableDef& table, rt::LongField& id, rt::Key& key, int value) {
    id = value;
    return fetch(table, key);
  }

  long long services(const std::string& where = "1") const {
    return rows("mq000058.tps", "servicios", where);
  }
  long long programmes(const std::string& where = "1") const {
    return rows("mq000053.tps", "prorep", where);
  }
  long long programmeLines(const std::string& where = "1") const {
    return rows("mq000020.tps", "deprorep", where);
  }

  // A screenshot the test wrote: there, not empty, and copied to the folder
  // VZ_KEEP_SCREENSHOTS names, to be looked at.
  void keepScreenshot(const std::string& png) const {
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOTS"))
      std::filesystem::copy_file(
          png, std::string(keep) + "/" + std::filesystem::path(png).filename().string(),
          std::filesystem::copy_options::overwrite_existing);
  }
};

}  // namespace planningtest
