/*
 * Gives the work-order tests a filled set of tables and short calls for adding to them and reading
 * them back. Records travel through the global dict buffers: a helper passes add() a function that
 * fills the buffer of the table being stored, and lookups leave their result in the same buffers.
 * A later store or lookup on a table can therefore replace what a test was about to read. Tests
 * use WorkOrderTest directly, or PrintTest when they also need the printing support layered over
 * it.
 */
#pragma once
// The work-order tests' fixture: a working folder with an administrator
// logged in, the company, the working date and the defaults row, vehicles,
// staff, workshops, the catalogues, tyres and the type and status code
// lists; and helpers that store orders and their lines.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/lists.h"
#include "testutil/printfixture.h"

namespace wotest {

using rt::Decimal;

// The text must be a number that parse accepts, since the result is dereferenced without a check;
// day() likewise needs a real calendar date.
inline Decimal dec(const char* s) { return *Decimal::parse(s); }
inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }

class WorkOrderTest : public testutil::FormTest {
 protected:
  // The order counts: the base set-up comes first, then the session reset, and after it the
  // globals, so that the reset cannot undo them. The records come last.
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(2014, 3, 1);
    // The codes and figures below are quoted by the tests. A01's 85000, for instance, is what the
    // script expects to see as 85,000 once that vehicle is chosen.
    vehicle("A01", "Camión de volteo", 85000, "MILLAS");
    vehicle("B02", "Camioneta de reparto", 1200, "KILOMETROS");
    for (const char* n : {"Juan Pérez", "Ana López"})
      add(dict::personas, [n] { dict::PERS.NOMBRE = n; });
    // Two of the three companies are of kind TALLER, so a list limited to workshops has one record
    // to leave out.
    company("T01", "Taller Sur", "TALLER");
    company("T02", "Taller Norte", "TALLER");
    company("G01", "Gasolinera Centro", "GASOLINERA");
    refaccion("R001", "Filtro de aceite", "PIEZA");
    refaccion("R002", "Banda de distribución", "PIEZA");
    // Insertion order matters, because parts are numbered as they are stored: Balata delantera
    // becomes 1, the code the script enters for its vehicle-part line.
    parte("Balata delantera", "JUEGO");
    parte("Amortiguador", "PIEZA");
    add(dict::llantas, [] {
      dict::LLA.SERIE = 1001;
      dict::LLA.MARCA = "Firestone";
      dict::LLA.MEDIDA = "11R22.5";
    });
    add(dict::serviciosPreventivo, [] {
      dict::SEP.CODIGO = "S01";
      dict::SEP.DESCRIPCION = "Afinación mayor";
    });
    for (const char* t : {"CORRECTIVO", "PREVENTIVO"})
      add(dict::TipoOrdenTrabajo, [t] {
        // Both types share TIPO 3000 and differ in CONCEPTO; the statuses below do the same under
        // 3100.
        dict::TIP3.TIPO = Decimal(3000);
        dict::TIP3.CONCEPTO = t;
      });
    for (const char* s : {"ABIERTA", "CERRADA"})
      add(dict::EstatusOrdenTrabajo, [s] {
        dict::EST2.TIPO = Decimal(3100);
        dict::EST2.CONCEPTO = s;
      });
    add(dict::default_, [] {
      dict::DEF.FECHAACTUAL = day(2014, 3, 1);
      // A percentage: 16.00 turns a subtotal of 25.00 into 29.00.
      dict::DEF.TASAIVA = dec("16.00");
      dict::DEF.UNIDADCARGA = "Litros";
    });
  }

  // Resets the session before the base class cleans up, so the globals set here do not carry over
  // into the next test of the same process.
  void TearDown() override {
    shell::ResetSession();
    FormTest::TearDown();
  }

  void vehicle(const char* code, const char* text, int odometer, const char* unit) {
    add(dict::unidades, [=] {
      dict::UNI.CODIGO = code;
      dict::UNI.DESCRIPCION = text;
      dict::UNI.KILOMETRAJE = Decimal(odometer);
      dict::UNI.MEDICION = unit;
    });
  }
  void company(const char* code, const char* name, const char* kind) {
    add(dict::companias, [=] {
      dict::COM.CODIGO = code;
      dict::COM.NOMBRE = name;
      dict::COM.TIPO = kind;
    });
  }
  void refaccion(const char* code, const char* text, const char* um) {
    add(dict::refacciones, [=] {
      dict::REF.CODIGO = code;
      dict::REF.DESCRIPCION = text;
      dict::REF.UNIDAD_DE_MEDIDA = um;
    });
  }
  // Vehicle parts are numbered 1, 2, ...
  void parte(const char* text, const char* um) {
    add(dict::partes, [=] {
      dict::PTS.DESCRIPCION = text;
      dict::PTS.UM = um;
    });
  }

  // Stores an order (`more` sets further fields); returns its id.
  long order(const char* unidad, const char* total, const std::function<void()>& more = {}) {
    // `more` runs after the four fields are filled, so it can override them, for example to store
    // a closed order. It may be left out, and an empty function must not be called, hence the
    // test. The total is taken as given, not worked out from lines.
    add(dict::otparent, [&] {
      dict::OTP.UNIDAD = unidad;
      dict::OTP.TOTAL = dec(total);
      dict::OTP.ESTATUS = "ABIERTA";
      dict::OTP.EXPEDICION = day(2014, 1, 15);
      if (more) more();
    });
    // Storing leaves the new record's id in the buffer, and this is read at once, before another
    // store can replace it.
    return dict::OTP.ID.get();
  }

  // The first record of a table (in record order) into its buffer; false
  // when it has none.
  bool first(rt::TableDef& table) {
    cl::FileManager& fm = cl::access(table);
    fm.Open();
    fm.SetRecordOrder();
    // LevelBenign means that a record was read. The outcome is kept in a variable so that the file
    // is closed on both paths.
    bool found = fm.Next() == cl::LevelBenign;
    fm.Close();
    return found;
  }

  // Lines of an order.
  void spareLine(long orden, const char* code, const char* qty, const char* price,
                 const char* amount) {
    // The amount is stored as passed, not computed, so a test can give one that differs from
    // quantity times price. None of these line helpers touches the order's own totals.
    add(dict::otrefa, [=] {
      dict::OTR.ORDEN = orden;
      dict::OTR.REFACCION = code;
      dict::OTR.CANTIDAD = dec(qty);
      dict::OTR.PRECIO = dec(price);
      dict::OTR.IMPORTE = dec(amount);
    });
  }
  void partLine(long orden, long code, const char* qty, const char* price) {
    // Takes no amount and leaves it unset; quantity and price are the figures stored.
    add(dict::otpartes, [=] {
      dict::XPA1.ORDEN = orden;
      dict::XPA1.CODIGO = code;
      dict::XPA1.CANTIDAD = dec(qty);
      dict::XPA1.PRECIO = dec(price);
    });
  }
  void serviceLine(long orden, const char* code, const char* amount) {
    add(dict::otservicios, [=] {
      dict::ORS.ORDEN = orden;
      dict::ORS.SERVICIO = code;
      dict::ORS.IMPORTE = dec(amount);
    });
  }
  void tyreLine(long orden, long serie, const char* text, const char* amount) {
    add(dict::otllantas, [=] {
      dict::ORL.ORDEN = orden;
      dict::ORL.SERIE = serie;
      dict::ORL.DESCRIPCION = text;
      // A tyre line's amount is kept in PRECIO, unlike service and labour lines, which use
      // IMPORTE.
      dict::ORL.PRECIO = dec(amount);
    });
  }
  void labourLine(long orden, const char* text, const char* amount) {
    add(dict::ordenManoObra, [=] {
      dict::OMO.ORDEN = orden;
      dict::OMO.DESCRIPCION = text;
      dict::OMO.IMPORTE = dec(amount);
    });
  }

  // The stored order of that id into the buffer; false when none.
  bool stored(long id) {
    // The key field has to be in the buffer before the fetch, which looks the order up by it.
    // Check the result before reading other OTP fields.
    dict::OTP.ID = id;
    return fetch(dict::otparent, dict::OTP.KeyId);
  }

  long long orders() const { return rows("mq000043.tps", "otparent"); }
  // Each kind of line has its own table and file, so the count is a sum over five. The script's
  // first order gives 1 spare part + 0 vehicle parts + 1 tyre + 1 labour + 1 service = 4. An order
  // without lines gives 0.
  long long linesOf(long id) const {
    const std::string w = "ORDEN = " + std::to_string(id);
    return rows("mq000045.tps", "otrefa", w) + rows("mq000044.tps", "otpartes", w) +
           rows("mq000041.tps", "otllantas", w) + rows("mq000040.tps", "ordenManoObra", w) +
           rows("mq000046.tps", "otservicios", w);
  }

  // A list's column, its rows joined by ",".
  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }
};

// Reports, printouts and spreadsheets.
class PrintTest : public testutil::PrintFixture<WorkOrderTest> {};

}  // namespace wotest
