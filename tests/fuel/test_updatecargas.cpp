#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "classlib/errors.h"
#include "classlib/procframe.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "fuel/updatecargas.h"
#include "runtime/datetime.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "runtime/uiscript.h"
#include "shell/globals.h"
#include "testutil/crashvfs.h"
#include "testutil/formtest.h"
#include "testutil/holder.h"

namespace {

using dict::CAR;
using dict::UNI;
using rt::Decimal;

Decimal dec(const char* s) { return *Decimal::parse(s); }

class UpdateCargasTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    workDate_ = *rt::dateFromYmd(2024, 3, 15);
    shell::GLO.FECHA = workDate_;
    add(dict::unidades, [] {
      UNI.CODIGO = "U01";
      UNI.DESCRIPCION = "Camión de reparto";
      UNI.KILOMETRAJE = Decimal(10000);
      UNI.MEDICION = "KM";
    });
    add(dict::companias, [] {
      dict::COM.CODIGO = "G01";
      dict::COM.NOMBRE = "Gasolinera Centro";
      dict::COM.TIPO = "GASOLINERA";
    });
    add(dict::companias, [] {
      dict::COM.CODIGO = "T01";
      dict::COM.NOMBRE = "Taller Norte";
      dict::COM.TIPO = "TALLER";
    });
    for (const char* fuel : {"MAGNA", "DIESEL"})
      add(dict::TipoCombustible, [fuel] {
        dict::TIP2.TIPO = Decimal(1550);
        dict::TIP2.CONCEPTO = fuel;
      });
    add(dict::default_, [this] {
      dict::DEF.UNIDADCARGA = "Litros";
      dict::DEF.FECHAACTUAL = workDate_ - 1;
    });
  }

  // Opens the form with a request, as a list would.
  static std::function<void()> form(int request) {
    return [request] {
      cl::RequestCode = request;
      fuel::UpdateCargas();
    };
  }

  // A stored load of vehicle U01 (folio 1).
  void storeLoad() {
    add(dict::cargas, [this] {
      CAR.FECHA = workDate_;
      CAR.UNIDAD = "U01";
      CAR.ESTACION = "G01";
      CAR.CANTIDAD = dec("40.00");
      CAR.KILOMETRAJE_ANTERIOR = Decimal(10000);
      CAR.KILOMETRAJE_ACTUAL = Decimal(10400);
      CAR.RECORRIDO = Decimal(400);
    });
  }

  void loadFolio(int folio) {
    CAR.FOLIO = folio;
    ASSERT_TRUE(fetch(dict::cargas, CAR.KeyFolio));
  }

  Decimal odometer() {
    UNI.CODIGO = "U01";
    EXPECT_TRUE(fetch(dict::unidades, UNI.KeyCodigo));
    return UNI.KILOMETRAJE.get();
  }

  long long loads() const { return rows("mq000007.tps", "cargas"); }

  rt::DayNumber workDate_ = 0;
};

// Fills a new load and checks what the form works out, then saves it.
struct Computation {
  const char* name;
  const char* tank;
  const char* quantity;
  const char* price;
  const char* current;
  const char* distance;    // stored
  const char* efficiency;  // stored
  const char* amount;      // stored
  const char* shownEfficiency;
};

class UpdateCargasComputes : public UpdateCargasTest,
                             public ::testing::WithParamInterface<Computation> {};

TEST_P(UpdateCargasComputes, WorksOutAndStoresTheLoad) {
  const Computation& c = GetParam();
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .expect("caption", "Altas")
      .set("?CAR:UNIDAD", "U01")
      .expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "10,000")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .set("?CAR:ESTACION", "G01")
      .expect("value", "?COM:NOMBRE", "Gasolinera Centro")
      .set("?CAR:COMBUSTIBLE", "DIESEL")
      .set("?CAR:CANTIDAD", c.quantity)
      .set("?CAR:TANQUELLENO", c.tank)
      .set("?CAR:PRECIO_UNITARIO", c.price)
      .set("?CAR:KILOMETRAJE_ACTUAL", c.current)
      .expect("value", "?CAR:RENDIMIENTO", c.shownEfficiency)
      .expect("value", "?LOC:LEYENDARENDIMIENTO", "KM POR Litros")
      .check([&](rt::Window& w) {
        EXPECT_EQ(CAR.RECORRIDO.get(), dec(c.distance));
        EXPECT_EQ(CAR.RENDIMIENTO.get(), dec(c.efficiency));
        EXPECT_EQ(CAR.IMPORTE.get(), dec(c.amount));
        EXPECT_EQ(w.prop(w.control("?GROUP1"), rt::Prop::Text).toText(), "KM:");
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_EQ(loads(), 1);
  loadFolio(1);
  EXPECT_EQ(CAR.FECHA.get(), workDate_);
  EXPECT_EQ(CAR.COMBUSTIBLE.get(), "DIESEL");
  EXPECT_EQ(CAR.RECORRIDO.get(), dec(c.distance));
  EXPECT_EQ(CAR.RENDIMIENTO.get(), dec(c.efficiency));
  EXPECT_EQ(CAR.IMPORTE.get(), dec(c.amount));
  EXPECT_EQ(odometer(), dec(c.current));
}

INSTANTIATE_TEST_SUITE_P(Loads, UpdateCargasComputes,
                         ::testing::Values(Computation{"FullTank", "1", "45.00", "20.00", "10450",
                                                       "450.00", "10.00", "900.00", "10.00"},
                                           Computation{"TankMarkOff", "0", "45.00", "20.00",
                                                       "10450", "450.00", "0.00", "900.00", "0.00"},
                                           Computation{"AmountRoundsHalfAway", "0", "12.50",
                                                       "19.99", "10100", "100.00", "0.00", "249.88",
                                                       "0.00"},
                                           Computation{"EqualReadingsPass", "1", "10.00", "1.00",
                                                       "10000", "0.00", "0.00", "10.00", "0.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCargasTest, ReadingBelowThePreviousOneIsRefusedAndNothingIsSaved) {
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .set("?CAR:UNIDAD", "U01")
      .set("?CAR:CANTIDAD", "20")
      .set("?CAR:KILOMETRAJE_ACTUAL", "9999")
      .answer("Aceptar", "El recorrido actual debe ser mayor al anterior")
      .expect("focus", "?CAR:KILOMETRAJE_ACTUAL")
      .press("?OK")
      .answer("Aceptar", "El recorrido actual debe ser mayor al anterior")
      .expect("focus", "?CAR:KILOMETRAJE_ACTUAL")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  ASSERT_EQ(d.messages().size(), 2u);
  EXPECT_EQ(d.messages()[0].request.caption, "");
  EXPECT_EQ(d.messages()[0].request.icon, rt::MessageIcon::None);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(loads(), 0) << "the placeholder of the new folio is removed";
  EXPECT_EQ(odometer(), Decimal(10000));
}

// The "..." beside "Fecha:" opened nothing: it opens the calendar on the
// load's date, and the day picked there is the load's date.
TEST_F(UpdateCargasTest, TheDatesButtonOpensTheCalendarAndItsDayIsTheLoads) {
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .expect("value", "?CAR:FECHA", "15/03/2024")
      .press("?CALENDAR")
      .wait("Calendar")
      .expect("caption", "Elija una fecha")
      .expect("value", "?FECHA", "15/03/2024")
      .set("?FECHA", "05/03/2024")
      .press("?OK")
      .wait("UpdateCargas")
      .expect("value", "?CAR:FECHA", "05/03/2024")
      .set("?CAR:UNIDAD", "U01")
      .set("?CAR:CANTIDAD", "20")
      .set("?CAR:KILOMETRAJE_ACTUAL", "10100")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  loadFolio(1);
  EXPECT_EQ(CAR.FECHA.get(), *rt::dateFromYmd(2024, 3, 5));
}

// OK stops on the first required control left empty, without a message.
TEST_F(UpdateCargasTest, EmptyRequiredControlStopsOk) {
  struct Case {
    const char* empty;
  };
  for (Case c : {Case{"?CAR:FECHA"}, Case{"?CAR:CANTIDAD"}, Case{"?CAR:KILOMETRAJE_ACTUAL"}}) {
    SCOPED_TRACE(c.empty);
    rt::TestDriver d;
    d.wait("UpdateCargas").set("?CAR:UNIDAD", "U01");
    if (std::string(c.empty) != "?CAR:CANTIDAD") d.set("?CAR:CANTIDAD", "20");
    if (std::string(c.empty) != "?CAR:KILOMETRAJE_ACTUAL")
      d.set("?CAR:KILOMETRAJE_ACTUAL", "10100");
    if (std::string(c.empty) == "?CAR:FECHA") d.set("?CAR:FECHA", "");
    d.press("?OK").expect("focus", c.empty).press("?CANCEL");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(loads(), 0);
    EXPECT_EQ(odometer(), Decimal(10000));
  }
}

TEST_F(UpdateCargasTest, CaptionFollowsTheRequest) {
  storeLoad();
  struct Case {
    int request;
    const char* caption;
  };
  for (Case c : {Case{cl::InsertRecord, "Altas"}, Case{cl::ChangeRecord, "Modificaciones"},
                 Case{cl::ViewRecord, "Consulta"}}) {
    SCOPED_TRACE(c.caption);
    if (c.request != cl::InsertRecord) loadFolio(1);
    rt::TestDriver d;
    d.wait("UpdateCargas").expect("caption", c.caption).press("?CANCEL");
    ASSERT_TRUE(d.run(form(c.request))) << d.error();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  EXPECT_EQ(loads(), 1);
}

// A load changed after the vehicle moved on (a later load took it to
// 10,900) keeps its own previous reading, also when its vehicle is taken
// again: the vehicle's odometer is read for a new load only, and a change
// leaves it where it is.
TEST_F(UpdateCargasTest, ChangeNeverMovesTheOdometer) {
  storeLoad();
  add(dict::cargas, [this] {
    CAR.FECHA = workDate_;
    CAR.UNIDAD = "U01";
    CAR.ESTACION = "G01";
    CAR.CANTIDAD = dec("30.00");
    CAR.KILOMETRAJE_ANTERIOR = Decimal(10400);
    CAR.KILOMETRAJE_ACTUAL = Decimal(10900);
    CAR.RECORRIDO = Decimal(500);
  });
  ASSERT_TRUE(exec("mq000064.tps", "UPDATE unidades SET KILOMETRAJE = 10900 WHERE CODIGO = 'U01'"));
  loadFolio(1);
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .expect("value", "?COM:NOMBRE", "Gasolinera Centro")
      .set("?CAR:UNIDAD", "U01")
      .expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "10,000")
      .set("?CAR:KILOMETRAJE_ACTUAL", "10600")
      .expect("value", "?CAR:RECORRIDO", "600")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  loadFolio(1);
  EXPECT_EQ(CAR.KILOMETRAJE_ANTERIOR.get(), Decimal(10000));
  EXPECT_EQ(CAR.KILOMETRAJE_ACTUAL.get(), Decimal(10600));
  EXPECT_EQ(CAR.RECORRIDO.get(), Decimal(600));
  EXPECT_EQ(odometer(), Decimal(10900));
}

// A product too large for the amount keeps the step before it from being
// stored: changing 10 x 20.00 to 5000 x 2350 is refused at the price, OK at
// the first of the two, and the load is stored once its amount fits.
TEST_F(UpdateCargasTest, AChangedLoadWhoseAmountDoesNotFitIsRefusedUntilItDoes) {
  add(dict::cargas, [this] {
    CAR.FECHA = workDate_;
    CAR.UNIDAD = "U01";
    CAR.ESTACION = "G01";
    CAR.CANTIDAD = dec("10.00");
    CAR.PRECIO_UNITARIO = dec("20.00");
    CAR.IMPORTE = dec("200.00");
    CAR.KILOMETRAJE_ANTERIOR = Decimal(10000);
    CAR.KILOMETRAJE_ACTUAL = Decimal(10400);
  });
  loadFolio(1);
  const char* const tooLarge = "El importe excede el tamaño del campo";
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .set("?CAR:CANTIDAD", "5000")
      .expect("value", "?CAR:IMPORTE", "100,000.00")
      .set("?CAR:PRECIO_UNITARIO", "2350")
      .answer("Aceptar", tooLarge)
      .expect("focus", "?CAR:PRECIO_UNITARIO")
      .expect("value", "?CAR:IMPORTE", "#############")
      .press("?OK")
      .answer("Aceptar", tooLarge)
      .expect("focus", "?CAR:CANTIDAD")
      .check([&](rt::Window&) {
        EXPECT_EQ(rows("mq000007.tps", "cargas", "IMPORTE = 20000"), 1) << "200.00 as stored";
      })
      .set("?CAR:PRECIO_UNITARIO", "23.50")
      .expect("value", "?CAR:IMPORTE", "117,500.00")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  loadFolio(1);
  EXPECT_EQ(CAR.CANTIDAD.get(), Decimal(5000));
  EXPECT_EQ(CAR.IMPORTE.get(), dec("117500.00"));
}

// A change left as it was and a view: the form shows the stored load, OK
// answers 2 and writes nothing to the loads or the vehicles.
TEST_F(UpdateCargasTest, UnchangedChangeAndViewShowTheLoadWriteNothingAndAnswer2) {
  storeLoad();
  for (int request : {cl::ChangeRecord, cl::ViewRecord}) {
    SCOPED_TRACE(request);
    testutil::WriteWatch loadsWritten(path("mq000007.tps")), vehiclesWritten(path("mq000064.tps"));
    loadFolio(1);
    rt::TestDriver d;
    d.wait("UpdateCargas")
        .expect("value", "?CAR:UNIDAD", "U01")
        .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
        .expect("value", "?COM:NOMBRE", "Gasolinera Centro")
        .expect("value", "?CAR:CANTIDAD", "40.00")
        .expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "10,000")
        .expect("value", "?CAR:KILOMETRAJE_ACTUAL", "10,400")
        .expect("value", "?CAR:RECORRIDO", "400")
        .press("?OK");
    ASSERT_TRUE(d.run(form(request))) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(rows("mq000007.tps", "cargas",
                   "FOLIO = 1 AND UNIDAD = 'U01' AND ESTACION = 'G01' AND CANTIDAD = 4000 AND "
                   "KILOMETRAJE_ANTERIOR = 10000 AND KILOMETRAJE_ACTUAL = 10400 AND "
                   "RECORRIDO = 40000 AND FECHA = " +
                       std::to_string(workDate_)),
              1);
    EXPECT_EQ(odometer(), Decimal(10000));
    EXPECT_FALSE(loadsWritten.written());
    EXPECT_FALSE(vehiclesWritten.written());
  }
}

TEST_F(UpdateCargasTest, DeleteAsksWithoutShowingTheWindow) {
  storeLoad();
  for (const char* answer : {"No", "Sí"}) {
    SCOPED_TRACE(answer);
    loadFolio(1);
    rt::TestDriver d;
    d.answer(answer, "¿ Está seguro que desea eliminar el registro seleccionado?");
    ASSERT_TRUE(d.run(form(cl::DeleteRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(d.transcriptText().find("UpdateCargas"), std::string::npos) << d.transcriptText();
    bool deleted = std::string(answer) == "Sí";
    EXPECT_EQ(cl::ResponseCode, deleted ? cl::RequestCompleted : cl::RequestCancelled);
    EXPECT_EQ(loads(), deleted ? 0 : 1);
  }
}

// The odometer and the load are one write: when the load cannot be stored
// the odometer stays, and the vehicle's buffer is not left ahead of it.
TEST_F(UpdateCargasTest, FailedInsertPostsNothing) {
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .set("?CAR:UNIDAD", "U01")
      .set("?CAR:CANTIDAD", "45")
      .set("?CAR:KILOMETRAJE_ACTUAL", "10450")
      .check([this](rt::Window&) {
        // Another station removes the row that holds the new folio.
        cl::FileManager& fm = cl::access(dict::cargas);
        ASSERT_TRUE(fm.hasPlaceholder());
        ASSERT_TRUE(exec("mq000007.tps",
                         "DELETE FROM cargas WHERE rowid = " + std::to_string(fm.placeholder())));
      })
      .press("?OK")
      .answer("Aceptar", "Un error fue experimentado durante la creación del registro")
      .check([this](rt::Window&) { EXPECT_EQ(odometer(), Decimal(10000)); })
      .press("?OK")
      .answer("Aceptar", "Un error fue experimentado durante la creación del registro")
      .expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "10,000")
      .expect("value", "?CAR:RECORRIDO", "450")
      .press("?CANCEL")
      .answer("Aceptar", "fue experimentado al borrar");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(testutil::FormTest::captions(d),
            (std::vector<std::string>{"Error en Agregar", "Error en Agregar",
                                      "Registro no fue Borrado"}));
  EXPECT_EQ(loads(), 0);
  EXPECT_EQ(odometer(), Decimal(10000));
}

// Another station saved a load of the vehicle while the form was open: OK
// takes the odometer stored now as the previous reading, and the load is
// posted over it (a change between that reading and the posting is refused
// inside the posting's transaction: see the two stations' test).
TEST_F(UpdateCargasTest, AnOdometerMovedByAnotherStationIsTheLoadsPreviousReading) {
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .set("?CAR:UNIDAD", "U01")
      .set("?CAR:CANTIDAD", "45")
      .set("?CAR:KILOMETRAJE_ACTUAL", "10450")
      .expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "10,000")
      .check([this](rt::Window&) {
        ASSERT_TRUE(exec("mq000064.tps", "UPDATE unidades SET KILOMETRAJE = 10300"));
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_EQ(loads(), 1);
  loadFolio(1);
  EXPECT_EQ(CAR.KILOMETRAJE_ANTERIOR.get(), Decimal(10300));
  EXPECT_EQ(CAR.RECORRIDO.get(), Decimal(150));
  EXPECT_EQ(odometer(), Decimal(10450));
}

// A code of no vehicle: the odometer cannot move (message 28) and the load
// is saved all the same, with no previous reading.
TEST_F(UpdateCargasTest, AVehicleCodeOfNoVehicleIsReportedAndTheLoadSaved) {
  for (const char* code : {"U99", ""}) {
    SCOPED_TRACE(code);
    rt::TestDriver d;
    d.wait("UpdateCargas")
        .set("?CAR:UNIDAD", code)
        .set("?CAR:CANTIDAD", "45")
        .set("?CAR:KILOMETRAJE_ACTUAL", "450")
        .press("?OK")
        .answer("Aceptar",
                "Un error (Registro no encontrado) fue experimentado al realizar cambioses to the "
                "unidades file.");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    EXPECT_EQ(rows("mq000007.tps", "cargas",
                   "UNIDAD = '" + std::string(code) +
                       "' AND KILOMETRAJE_ANTERIOR = 0 AND "
                       "KILOMETRAJE_ACTUAL = 450"),
              1);
  }
  EXPECT_EQ(odometer(), Decimal(10000));
}

// The vehicle the form showed, deleted at another station before OK: the
// load is refused with nothing stored, and the vehicle is not made again.
TEST_F(UpdateCargasTest, ALoadOfAVehicleDeletedMeanwhileIsRefused) {
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .set("?CAR:UNIDAD", "U01")
      .set("?CAR:CANTIDAD", "45")
      .set("?CAR:KILOMETRAJE_ACTUAL", "10450")
      .check([this](rt::Window&) {
        ASSERT_TRUE(exec("mq000064.tps", "DELETE FROM unidades WHERE CODIGO = 'U01'"));
      })
      .press("?OK")
      .answer("Aceptar", "La unidad U01 no existe", "Registro no fue Actualizado")
      .wait("UpdateCargas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(loads(), 0);
  EXPECT_EQ(rows("mq000064.tps", "unidades", "CODIGO = 'U01'"), 0);
}

using testutil::Holder;

// The lock wait a test shortens goes back to the program's own.
struct LockWaitKept {
  ~LockWaitKept() { rt::setLockWait(2000); }
};

// The new load's number and OK, with the loads' or the vehicles' file held
// by another program: each waits the whole lock wait once (the first, the
// program's 2 s; the others a shorter one), says which table is busy, and
// the form stays open with what was typed; once the file is free the load
// saves once with its odometer.
TEST_F(UpdateCargasTest, AFileHeldByAnotherProgramIsWaitedForOnceAndNamed) {
  struct Case {
    const char* name;
    const char* file;
    const char* table;
    const char* begin;
  };
  const Case cases[] = {
      {"loads written", "mq000007.tps", "cargas", "BEGIN IMMEDIATE"},
      {"vehicles written", "mq000064.tps", "unidades", "BEGIN IMMEDIATE"},
      {"vehicles read", "mq000064.tps", "unidades", "BEGIN EXCLUSIVE"},
  };
  const LockWaitKept kept;
  int saved = 0;
  int waitMs = 2000;  // the program's own, once
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool loadsHeld = std::string(c.table) == "cargas";
    const bool exclusive = std::string(c.begin) == "BEGIN EXCLUSIVE";
    const std::string busy = std::string("tabla ") + c.table;
    std::unique_ptr<Holder> holder;
    std::uint64_t waits = 0;
    std::chrono::steady_clock::time_point since;
    auto mark = [&] {
      waits = rt::lockWaits();
      since = std::chrono::steady_clock::now();
    };
    {
      // Both files exist: a connection would make an empty file.
      cl::FileManager& fm = cl::access(dict::cargas);
      fm.Open();
      fm.TryNext();
      fm.Close();
    }
    // Once, the whole wait and no longer.
    auto waitedOnce = [&](const char* step) {
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
      EXPECT_EQ(rt::lockWaits() - waits, 1u) << step;
      EXPECT_GE(s, waitMs * 0.975 / 1000) << step;
      // A second wait is counted above; this bound only catches one that
      // never ends, however loaded the machine.
      EXPECT_LT(s, waitMs / 1000.0 + 20.0) << step;
      mark();
      waitMs = 300;
      rt::setLockWait(waitMs);
    };
    if (loadsHeld) {
      // The new load's number.
      holder = std::make_unique<Holder>(path(c.file), c.begin);
      mark();
      rt::TestDriver d;
      d.answer("No", busy);
      ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
      EXPECT_EQ(captions(d), std::vector<std::string>{"Error AutoNumeración"});
      EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
      waitedOnce("number");
      holder.reset();
    }
    rt::TestDriver d;
    d.wait("UpdateCargas").check([&](rt::Window&) {
      if (!holder) holder = std::make_unique<Holder>(path(c.file), c.begin);
      mark();
    });
    if (exclusive) {
      d.set("?CAR:UNIDAD", "U01")
          .answer("Aceptar",
                  "Un registro bloqueado por otra terminal fue encontrado al leer de "
                  "tabla unidades")
          .check([&](rt::Window&) { waitedOnce("reading the vehicle"); });
    } else {
      d.set("?CAR:UNIDAD", "U01").expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "10,000");
    }
    d.set("?CAR:REFERENCIA", "FACT-1")
        .set("?CAR:CANTIDAD", "45")
        .set("?CAR:KILOMETRAJE_ACTUAL", "10450")
        .check([&](rt::Window&) { mark(); })
        .press("?OK");
    // OK takes the vehicle again before it posts: one wait, for the read.
    if (exclusive) d.answer("Aceptar", "al leer de tabla unidades");
    d.answer("Aceptar", "Error: (Archivo bloqueado por otro programa (" + busy +
                            ")) al intentar enmarcar una transacción sobre " + busy + ".")
        .expect("value", "?CAR:REFERENCIA", "FACT-1")
        .expect("value", "?CAR:CANTIDAD", "45.00")
        .expect("value", "?CAR:KILOMETRAJE_ACTUAL", "10,450")
        .check([&](rt::Window&) {
          waitedOnce("OK");
          EXPECT_EQ(loads() - saved, 1) << "the placeholder alone";
          holder.reset();
        });
    // The vehicle, unread while it was held, is picked again.
    if (exclusive) d.set("?CAR:UNIDAD", "").set("?CAR:UNIDAD", "U01");
    d.expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "10,000").press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    EXPECT_TRUE(ended_.empty());
    EXPECT_EQ(loads(), ++saved);
    EXPECT_EQ(rows("mq000007.tps", "cargas",
                   "REFERENCIA = 'FACT-1' AND KILOMETRAJE_ANTERIOR = 10000 AND "
                   "KILOMETRAJE_ACTUAL = 10450"),
              saved);
    EXPECT_EQ(odometer(), Decimal(10450));
    ASSERT_TRUE(exec("mq000064.tps", "UPDATE unidades SET KILOMETRAJE = 10000"));
  }
}

// A vehicle another station added once the form was open is in no row of
// its vehicle list: the previous reading is still its stored odometer, and
// the load saves over it at the first OK.
TEST_F(UpdateCargasTest, AVehicleAddedOnceTheFormWasOpenTakesItsStoredOdometer) {
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .check([](rt::Window&) {
        // Another station, through a buffer of its own.
        rt::TableFile other(dict::Unidades2);
        ASSERT_TRUE(other.open()) << cl::fileStatusText(other.status());
        dict::UNI2.clear();
        dict::UNI2.ID = 2;
        dict::UNI2.CODIGO = "U02";
        dict::UNI2.DESCRIPCION = "Camioneta";
        dict::UNI2.KILOMETRAJE = Decimal(5000);
        dict::UNI2.MEDICION = "KM";
        ASSERT_GT(other.add(), 0) << cl::fileStatusText(other.status());
      })
      .set("?CAR:UNIDAD", "U02")
      .expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "5,000")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?CAR:CANTIDAD", "30")
      .set("?CAR:KILOMETRAJE_ACTUAL", "5100")
      .expect("value", "?CAR:RECORRIDO", "100")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(rows("mq000007.tps", "cargas",
                 "UNIDAD = 'U02' AND KILOMETRAJE_ANTERIOR = 5000 AND KILOMETRAJE_ACTUAL = 5100"),
            1);
  EXPECT_EQ(rows("mq000064.tps", "unidades", "CODIGO = 'U02' AND KILOMETRAJE = 5100"), 1);
  EXPECT_EQ(odometer(), Decimal(10000));
}

// A save refused because of another station: the form keeps what was
// typed, shows the odometer stored now as the previous reading, and the next
// OK with a reading above it saves the load once, posted over that reading.
TEST_F(UpdateCargasTest, AfterARefusedSaveTheStoredReadingIsShownAndAReadingAboveItSaves) {
  struct Case {
    const char* name;
    bool loadMeanwhile;  // another station posts a load as this one begins
    bool readMeanwhile;  // another program reads the loads as this one ends
    const char* message;
    const char* previous;  // shown after the refusal
    int reading;           // entered then
  };
  const Case cases[] = {
      {"another station's load between the reading and the posting", true, false,
       "El registro puede haber sido fue modificado por otra estación.", "10,300", 10500},
      {"another program reading the loads as the posting ends", false, true, "tabla cargas",
       "10,000", 10450},
  };
  const LockWaitKept kept;
  rt::setLockWait(200);
  crash::install(0);
  rt::closeIdleFiles();
  int saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(exec("mq000064.tps", "UPDATE unidades SET KILOMETRAJE = 10000"));
    sqlite3* reader = nullptr;
    bool armed = false;
    crash::beforeLock = [&](const std::string& file, int level) {
      // The posting's transaction takes the loads' file first.
      if (!armed || level != SQLITE_LOCK_RESERVED || !file.ends_with("/mq000007.tps")) return;
      armed = false;
      if (c.loadMeanwhile) {
        EXPECT_TRUE(exec("mq000064.tps", "UPDATE unidades SET KILOMETRAJE = 10300"));
      }
      if (c.readMeanwhile) {
        ASSERT_EQ(sqlite3_open(path("mq000007.tps").c_str(), &reader), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM cargas;", nullptr, nullptr, nullptr),
            SQLITE_OK);
      }
    };
    rt::TestDriver d;
    d.wait("UpdateCargas")
        .set("?CAR:UNIDAD", "U01")
        .set("?CAR:REFERENCIA", "FACT-1")
        .set("?CAR:CANTIDAD", "45")
        .set("?CAR:KILOMETRAJE_ACTUAL", "10450")
        .check([&](rt::Window&) { armed = true; })
        .press("?OK")
        .answer("Aceptar", c.message)
        .check([&](rt::Window&) {
          EXPECT_FALSE(armed) << "the posting took no lock";
          sqlite3_close(reader);  // its transaction ends with it
          reader = nullptr;
          EXPECT_EQ(loads(), saved + 1) << "the placeholder alone";
        })
        .expect("value", "?CAR:KILOMETRAJE_ANTERIOR", c.previous)
        .expect("value", "?CAR:REFERENCIA", "FACT-1")
        .expect("value", "?CAR:CANTIDAD", "45.00")
        .set("?CAR:KILOMETRAJE_ACTUAL", std::to_string(c.reading))
        .press("?OK");
    const bool ran = d.run(form(cl::InsertRecord));
    crash::beforeLock = nullptr;
    if (reader) sqlite3_close(reader);
    ASSERT_TRUE(ran) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    EXPECT_EQ(loads(), ++saved);
    const std::string previous = c.loadMeanwhile ? "10300" : "10000";
    EXPECT_EQ(rows("mq000007.tps", "cargas",
                   "REFERENCIA = 'FACT-1' AND KILOMETRAJE_ANTERIOR = " + previous +
                       " AND KILOMETRAJE_ACTUAL = " + std::to_string(c.reading)),
              1);
    EXPECT_EQ(odometer(), Decimal(c.reading));
  }
  rt::closeIdleFiles();
  crash::uninstall();
}

// A load form open while another program renames a loads file with other
// rows over mq000007.tps (a backup put back, a sync tool). The user saw
// "Error en Agregar ... Registro no encontrado" at every Aceptar and in
// every load form after it, and where the other file's K9 stood at the
// placeholder's row, the new load KN written over it without a word.
TEST_F(UpdateCargasTest, ALoadFormOutlivesItsFileReplacedByAnotherProgram) {
  struct Case {
    const char* name;
    int otherFolio;   // K9's folio in the other file, at the placeholder's row
    int storedFolio;  // KN's; 0 when abandoned
  };
  for (Case c : {Case{"its folio taken there", 2, 3}, Case{"its folio free there", 7, 2},
                 Case{"abandoned", 2, 0}}) {
    SCOPED_TRACE(c.name);
    rt::closeIdleFiles();
    std::filesystem::remove(path("mq000007.tps"));
    for (int folio : {1, c.otherFolio})
      add(dict::cargas, [folio] {
        CAR.FOLIO = folio;
        CAR.UNIDAD = "U01";
        CAR.REFERENCIA = folio == 1 ? "K8" : "K9";
        CAR.CANTIDAD = Decimal(5);
      });
    std::filesystem::copy_file(path("mq000007.tps"), path("otro.tps"));
    ASSERT_TRUE(exec("mq000007.tps", "DELETE FROM cargas WHERE REFERENCIA = 'K9'"));
    const std::string reading = (odometer() + Decimal(100)).toString(0);
    rt::TestDriver d;
    d.wait("UpdateCargas")
        .set("?CAR:UNIDAD", "U01")
        .set("?CAR:REFERENCIA", "KN")
        .set("?CAR:CANTIDAD", "10")
        .set("?CAR:PRECIO_UNITARIO", "20")
        .set("?CAR:KILOMETRAJE_ACTUAL", reading)
        .check([this](rt::Window&) {
          EXPECT_EQ(rows("mq000007.tps", "cargas", "rowid = 2"), 1) << "the placeholder's row";
          std::filesystem::rename(path("otro.tps"), path("mq000007.tps"));
        })
        .press(c.storedFolio ? "?OK" : "?CANCEL");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty()) << d.messages().front().request.text;
    EXPECT_EQ(
        rows("mq000007.tps", "cargas",
             "REFERENCIA = 'K9' AND FOLIO = " + std::to_string(c.otherFolio) + " AND rowid = 2"),
        1);
    EXPECT_EQ(rows("mq000007.tps", "cargas", "REFERENCIA = 'K8' AND FOLIO = 1"), 1);
    EXPECT_EQ(rows("mq000007.tps", "cargas",
                   "REFERENCIA = 'KN' AND FOLIO = " + std::to_string(c.storedFolio)),
              c.storedFolio ? 1 : 0);
    EXPECT_EQ(loads(), c.storedFolio ? 3 : 2);

    // The next load form of the session works on the file there now.
    rt::TestDriver next;
    next.wait("UpdateCargas")
        .set("?CAR:UNIDAD", "U01")
        .set("?CAR:REFERENCIA", "KL")
        .set("?CAR:CANTIDAD", "10")
        .set("?CAR:KILOMETRAJE_ACTUAL", (odometer() + Decimal(200)).toString(0))
        .press("?OK");
    ASSERT_TRUE(next.run(form(cl::InsertRecord))) << next.error() << "\n" << next.transcriptText();
    EXPECT_TRUE(next.messages().empty()) << next.messages().front().request.text;
    EXPECT_EQ(rows("mq000007.tps", "cargas", "REFERENCIA = 'KL'"), 1);
  }
}

TEST_F(UpdateCargasTest, SecondOkCannotPostTwice) {
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .set("?CAR:UNIDAD", "U01")
      .set("?CAR:CANTIDAD", "45")
      .set("?CAR:KILOMETRAJE_ACTUAL", "10450")
      .check([](rt::Window& w) {
        w.post(rt::EventAccepted, w.control("?OK"));
        w.post(rt::EventAccepted, w.control("?OK"));
      });
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(loads(), 1);
  EXPECT_EQ(odometer(), Decimal(10450));
}

TEST_F(UpdateCargasTest, HistoryKeyPutsBackTheLastSavedLoadButNeverItsFolio) {
  rt::TestDriver first;
  first.wait("UpdateCargas")
      .set("?CAR:REFERENCIA", "FACT-77")
      .set("?CAR:UNIDAD", "U01")
      .set("?CAR:CANTIDAD", "45")
      .set("?CAR:KILOMETRAJE_ACTUAL", "10450")
      .press("?OK");
  ASSERT_TRUE(first.run(form(cl::InsertRecord))) << first.error();
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .select("?CAR:REFERENCIA")
      .key(rt::KeyCtrlQuote)
      .expect("value", "?CAR:REFERENCIA", "FACT-77")
      .check([](rt::Window&) { EXPECT_EQ(CAR.FOLIO.get(), 2); })
      .select("?CAR:CANTIDAD")
      .key(rt::KeyCtrlH)
      .expect("value", "?CAR:CANTIDAD", "0.00")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
}

TEST_F(UpdateCargasTest, OpeningItTwiceShowsNothingAndRaisesTheOpenOne) {
  int second = -1;
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .check([&](rt::Window& w) {
        w.setProp(0, rt::Prop::Iconize, 1);
        cl::RequestCode = cl::InsertRecord;
        fuel::UpdateCargas();
        second = cl::ResponseCode;
        EXPECT_EQ(rt::Window::stack().size(), 1u);
        EXPECT_EQ(cl::RequestCode, cl::InsertRecord) << "a refused call keeps the request";
      })
      .check([](rt::Window& w) { EXPECT_EQ(w.prop(0, rt::Prop::Iconize).toInt(), 0); })
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(second, cl::RequestCancelled);
  EXPECT_TRUE(cl::OpenProcedures().entries().empty());
  EXPECT_EQ(cl::errors().procedureDepth(), 0u);
}

TEST_F(UpdateCargasTest, FocusedEntryIsPaintedAndDropsAreStriped) {
  rt::TestDriver d;
  d.wait("UpdateCargas")
      .select("?CAR:REFERENCIA")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control("?CAR:REFERENCIA"), rt::Prop::Color).toInt(), 0xFEF5CD);
        EXPECT_EQ(w.prop(w.control("?CAR:FECHA"), rt::Prop::Color).toInt(), 0xFFFFFF);
        const auto& fuels = w.listRows(w.control("?CAR:COMBUSTIBLE"));
        ASSERT_EQ(fuels.size(), 2u);
        EXPECT_EQ(fuels[0][0].text, "DIESEL");
        EXPECT_EQ(fuels[0][0].background, 0xE7F2D5);
        EXPECT_EQ(fuels[1][0].background, -1);
        const auto& stations = w.listRows(w.control("?CAR:ESTACION"));
        ASSERT_EQ(stations.size(), 1u) << "only stations of kind GASOLINERA";
        EXPECT_EQ(stations[0][1].text, "Gasolinera Centro");
      })
      .select("?CAR:CANTIDAD")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control("?CAR:REFERENCIA"), rt::Prop::Color).toInt(), 0xFFFFFF);
      })
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
}

TEST_F(UpdateCargasTest, UiScriptAddsALoad) {
  cl::RegisterProcedure("UpdateCargas", fuel::UpdateCargas);
  std::string script = path("alta.txt");
  std::ofstream(script) << "call UpdateCargas 1\n"
                           "wait UpdateCargas\n"
                           "expect caption Altas\n"
                           "set ?CAR:UNIDAD U01\n"
                           "set ?CAR:CANTIDAD 45.00\n"
                           "set ?CAR:KILOMETRAJE_ACTUAL 10450\n"
                           "transcript "
                        << path("alta.log") << "\npress ?OK\n";
  ASSERT_EQ(rt::runUiScript(script), 0);
  EXPECT_EQ(loads(), 1);
  EXPECT_EQ(odometer(), Decimal(10450));
  std::stringstream log;
  log << std::ifstream(path("alta.log")).rdbuf();
  EXPECT_NE(log.str().find("\"Altas\""), std::string::npos) << log.str();
}

}  // namespace
