#pragma once
// The fuel queries' fixtures: a working folder with an administrator
// logged in, the company's name and the opener of files caught; a list's
// column as text; a reader of the cells of a written worksheet; and loads
// with and without a full tank, with their stored efficiency, over vehicles,
// stations of two kinds and the fuel code list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
#include "testutil/lists.h"
#include "testutil/opens.h"
#include "testutil/sheet.h"

namespace fueltest {

inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }

// One stored load.
struct Load {
  int folio;
  const char* unit;
  rt::DayNumber date;
  const char* station;
  const char* fuel;
  bool fullTank;
  const char* efficiency;
};

class FuelQueryTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    opened_.clear();
    oldHook_ = testutil::catchOpens(opened_);
  }

  void TearDown() override {
    pf::setOpenHook(oldHook_);
    shell::ResetSession();
    FormTest::TearDown();
  }

  // A list's column, its rows joined by ",".
  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }

  // The cells of a worksheet written into the working folder.
  using Sheet = testutil::Sheet;
  Sheet readSheet(const std::string& file) const { return testutil::readSheet(path(file)); }

  std::vector<std::string> opened_;  // the files handed to their program
  pf::OpenHook oldHook_;
};

class RendimientoTest : public FuelQueryTest {
 protected:
  void SetUp() override {
    FuelQueryTest::SetUp();
    shell::GLO.FECHA = day(2014, 3, 1);
    for (const char* v : {"A01", "A'1", "B02", "C03"})
      add(dict::unidades, [v] {
        dict::UNI.CODIGO = v;
        dict::UNI.DESCRIPCION = std::string("Unidad ") + v;
        dict::UNI.MEDICION = "KILOMETROS";
        dict::UNI.KILOMETRAJE = rt::Decimal(10000);
      });
    struct Company {
      const char* code;
      const char* name;
      const char* kind;
    };
    for (Company c :
         {Company{"G01", "Gasolinera Centro", "GASOLINERA"},
          Company{"G02", "Gasolinera Norte", "GASOLINERA"}, Company{"T01", "Taller Sur", "TALLER"}})
      add(dict::companias, [c] {
        dict::COM.CODIGO = c.code;
        dict::COM.NOMBRE = c.name;
        dict::COM.TIPO = c.kind;
      });
    for (const char* f : {"DIESEL", "MAGNA"})
      add(dict::TipoCombustible, [f] {
        dict::TIP2.TIPO = rt::Decimal(1550);
        dict::TIP2.CONCEPTO = f;
      });
    add(dict::default_, [] {
      dict::DEF.UNIDADCARGA = "Litros";
      dict::DEF.FECHAACTUAL = day(2014, 3, 1);
    });
    for (const Load& l : loads())
      add(dict::cargas, [&l] {
        dict::CAR.FECHA = l.date;
        dict::CAR.UNIDAD = l.unit;
        dict::CAR.ESTACION = l.station;
        dict::CAR.COMBUSTIBLE = l.fuel;
        dict::CAR.CANTIDAD = rt::Decimal(40);
        dict::CAR.PRECIO_UNITARIO = rt::Decimal(10);
        dict::CAR.IMPORTE = rt::Decimal(400);
        dict::CAR.TANQUELLENO = l.fullTank ? 1 : 0;
        dict::CAR.RENDIMIENTO = *rt::Decimal::parse(l.efficiency);
      });
  }

  // Folios 2 and 7 are without a full tank; 5 burns a fuel outside the code
  // list; 6 was loaded at a company that is not a station.
  static const std::vector<Load>& loads() {
    static const std::vector<Load> all = {
        {1, "A01", day(2014, 1, 1), "G01", "DIESEL", true, "8.50"},
        {2, "A01", day(2014, 1, 31), "G01", "DIESEL", false, "0"},
        {3, "A01", day(2014, 2, 1), "G02", "MAGNA", true, "9.25"},
        {4, "A'1", day(2014, 1, 10), "G01", "DIESEL", true, "7.00"},
        {5, "B02", day(2014, 1, 12), "G02", "PREMIUM", true, "6.75"},
        {6, "B02", day(2014, 1, 20), "T01", "DIESEL", true, "5.50"},
        {7, "B02", day(2014, 1, 21), "G02", "MAGNA", false, "0"},
    };
    return all;
  }
};

}  // namespace fueltest
