#pragma once
// The trip tests' fixture: a working folder with an administrator logged
// in, the company and the working date, the defaults row, vehicles, drivers
// and cities; helpers that store scheduled trips with their stop-overs and
// trips made with their stops, and read them back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace tripstest {

using rt::Decimal;

inline Decimal dec(const char* s) { return *Decimal::parse(s); }
inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
inline rt::TimeValue hhmm(int h, int m) { return *rt::timeFromHms(h, m); }

// The table files.
inline constexpr const char* kCalviajes = "mq000004.tps";
inline constexpr const char* kEscalas = "mq000024.tps";
inline constexpr const char* kViajes = "mq000066.tps";
inline constexpr const char* kViaparadas = "mq000067.tps";
inline constexpr const char* kCiudades = "mq000009.tps";

class TripsTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(2024, 3, 15);
    vehicle("U01", "Camión de reparto", "KILOMETROS");
    vehicle("U02", "Camioneta", "MILLAS");
    driver("C01", "Juan Pérez");
    driver("C02", "Ana López");
    for (const char* c : {"Monterrey", "Saltillo", "Torreón"}) city(c);
    add(dict::default_, [] { dict::DEF.FECHAACTUAL = day(2024, 3, 14); });
  }

  void TearDown() override {
    shell::ResetSession();
    FormTest::TearDown();
  }

  void vehicle(const char* code, const char* text, const char* unit) {
    add(dict::unidades, [=] {
      dict::UNI.CODIGO = code;
      dict::UNI.DESCRIPCION = text;
      dict::UNI.MEDICION = unit;
    });
  }
  void driver(const char* code, const char* name) {
    add(dict::choferes, [=] {
      dict::CHO.CODIGO = code;
      dict::CHO.NOMBRE = name;
    });
  }
  void city(const char* name) {
    add(dict::ciudades, [=] { dict::CIU.NOMBRE = name; });
  }

  // Stores a scheduled trip (`more` sets further fields); returns its id.
  long trip(const char* unidad, rt::DayNumber fecha, const char* origen, const char* destino,
            const std::function<void()>& more = {}) {
    add(dict::calviajes, [&] {
      dict::CVI.UNIDAD = unidad;
      dict::CVI.FECHA = fecha;
      dict::CVI.ORIGEN = origen;
      dict::CVI.DESTINO = destino;
      if (more) more();
    });
    return dict::CVI.ID.get();
  }
  void stopOver(long viaje, const char* ciudad, rt::DayNumber fecha = 0) {
    add(dict::escalas, [=] {
      dict::SCL.VIAJE = viaje;
      dict::SCL.CIUDAD = ciudad;
      dict::SCL.FECHA = fecha;
    });
  }

  // Stores a trip made (`more` sets further fields); returns its id.
  long tripMade(const char* unidad, const char* chofer, rt::DayNumber inicio, const char* origen,
                const std::function<void()>& more = {}) {
    add(dict::viajes, [&] {
      dict::VIA.UNIDAD = unidad;
      dict::VIA.CHOFER = chofer;
      dict::VIA.INICIO = inicio;
      dict::VIA.ORIGEN = origen;
      if (more) more();
    });
    return dict::VIA.ID.get();
  }
  void stop(long viaje, rt::DayNumber fecha, const char* lugar, const char* kilometraje) {
    add(dict::viaparadas, [=] {
      dict::VIP.VIAJE = Decimal(viaje);
      dict::VIP.FECHA = fecha;
      dict::VIP.LUGAR = lugar;
      dict::VIP.KILOMETRAJE = dec(kilometraje);
    });
  }

  // The stored record of that id into the buffer; false when none.
  bool storedTrip(long id) {
    dict::CVI.ID = id;
    return fetch(dict::calviajes, dict::CVI.keyId);
  }
  bool storedTripMade(long id) {
    dict::VIA.ID = id;
    return fetch(dict::viajes, dict::VIA.keyId);
  }

  // The stops of a trip made, in key order: "place|odometer".
  std::vector<std::string> stopsOf(long viaje) {
    std::vector<std::string> out;
    cl::FileManager& fm = cl::access(dict::viaparadas);
    fm.Open();
    fm.SetOrder(dict::VIP.KeyViaje);
    while (fm.TryNext() == cl::LevelBenign)
      if (dict::VIP.VIAJE.get() == Decimal(viaje))
        out.push_back(dict::VIP.LUGAR.get() + "|" + dict::VIP.KILOMETRAJE.get().toString(2));
    fm.Close();
    return out;
  }

  long long trips(const std::string& where = "1") const {
    return rows(kCalviajes, "calviajes", where);
  }
  long long stopOvers(const std::string& where = "1") const {
    return rows(kEscalas, "escalas", where);
  }
  long long tripsMade(const std::string& where = "1") const {
    return rows(kViajes, "viajes", where);
  }
  long long stops(const std::string& where = "1") const {
    return rows(kViaparadas, "viaparadas", where);
  }

  // A list's column, its rows joined by ",".
  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    std::string out;
    bool first = true;
    for (const rt::ListRow& r : w.listRows(w.control(list))) {
      if (!first) out += ",";
      first = false;
      out += col < r.size() ? r[col].text : "?";
    }
    return out;
  }
};

}  // namespace tripstest
