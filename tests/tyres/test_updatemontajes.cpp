// The mounting form: a mounting and a dismounting with their effect on the
// axle counts and the tyre, all or nothing; its lookups, who did the work,
// the refused requests and the view.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testutil/child.h"
#include "tyres/updatemontajes.h"
#include "tyres_fixture.h"

extern char** environ;

namespace {

using dict::MON;

// Names the folder of the other program's mounting (see StationChild).
constexpr const char* kStationVariable = "VZ_MOUNTING_STATION";

// Runs this executable again as another program on `folder`: it mounts
// tyre 5001 on U02 and ends. Its exit status, or -1 when it did not end in
// time (it is then killed).
int runOtherStation(const std::string& folder) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kStationVariable) + "=" + folder);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=StationChild.MountsTyre5001OnU02";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return testutil::waitChild(pid, std::chrono::seconds(120));
}
using tyrestest::dec;

class UpdateMontajesTest : public tyrestest::TyresTest {
 protected:
  void SetUp() override {
    TyresTest::SetUp();
    addTyre({5001, "BODEGA", "", "MICHELIN", "295/80R22.5"});
  }

  // Runs the form as the list does: a new mounting primed first; otherwise
  // on the stored mounting `id`.
  static std::function<void()> form(int request, int id = 0) {
    return [request, id] {
      cl::FileManager& fm = cl::access(dict::montajes);
      fm.Open();
      if (request == cl::InsertRecord) {
        fm.PrimeRecord();
      } else {
        MON.ID = id;
        fm.TryFetch(MON.KeyId);
      }
      fm.Close();
      cl::RequestCode = request;
      tyres::UpdateMontajes();
    };
  }

  // A new operation of tyre 5001 on axle 2 of U01 by the workshop TAL01.
  static rt::TestDriver& fill(rt::TestDriver& d, const char* tipo) {
    return d.wait("UpdateMontajes")
        .set("?MON:TIPO", tipo)
        .set("?MON:UNIDAD", "U01")
        .set("?MON:LLANTA", "5001")
        .set("?MON:EJE", "2")
        .set("?MON:LADO", "i")
        .set("?MON:TALLER", "TAL01")
        .set("?MON:MANOOBRA", "150");
  }
};

// The Part's example: axle 2 holds 3, a mounting makes it 4 and puts the
// tyre on the vehicle; the dismounting of the same tyre brings both back.
TEST_F(UpdateMontajesTest, MountingThenDismountingLeavesTheAxleCountAndTheTyreInTheStore) {
  rt::TestDriver d;
  fill(d, "Montaje")
      .expect("caption", "Nuevo montaje")
      .expect("value", "?MON:FECHA", "14/03/2024")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .expect("value", "?MON:RECORRIDO", "10,000.00")
      .expect("value", "?UNI:MEDICION", "KILOMETROS")
      .expect("value", "?LLA:MARCA", "MICHELIN")
      .expect("value", "?COM:NOMBRE", "Taller Rodríguez")
      .expect("value", "?MON:LADO", "I")
      .expect("rows", "?LIST", "2")
      .expect("row", "?LIST", "2: 2 | 4 | 295/80R22. | 100 PSI | 3")
      .check([](rt::Window& w) {
        const auto& axles = w.listRows(w.control("?MON:EJE"));
        ASSERT_EQ(axles.size(), 2u);
        EXPECT_EQ(axles[0][0].text, "1");
        EXPECT_EQ(axles[1][0].text, "2");
      })
      // A typed distance gives way to the odometer when the mounting is saved.
      .set("?MON:RECORRIDO", "123")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 4}));
  EXPECT_EQ(tyre(5001), "UNIDAD|U01");
  MON.ID = 1;
  ASSERT_TRUE(fetch(dict::montajes, MON.KeyId));
  EXPECT_EQ(MON.RECORRIDO.get(), dec("10000.00"));
  EXPECT_EQ(MON.LADO.get(), "I");
  EXPECT_EQ(MON.MANOOBRA.get(), dec("150.00"));

  rt::TestDriver e;
  fill(e, "Desmontaje").press("?OK");
  ASSERT_TRUE(e.run(form(cl::InsertRecord))) << e.error() << "\n" << e.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(tyre(5001), "BODEGA|");
  EXPECT_EQ(mountings(), 2);
}

// A tyre is mounted only from off a vehicle and dismounted only from its
// own: anything else is refused with a message, keeps what was typed and
// writes nothing. No count is compared with what the axle takes, two rows
// of one axle both count, no count falls below 0, and an axle no row has
// moves only the tyre.
TEST_F(UpdateMontajesTest, TyreMovesOnlyFromWhereItIsAndCountsStayAtZeroOrAbove) {
  addAxle(1, 2, 4, 0);
  const char* const notOnU01 = "La llanta 5001 no está montada en la unidad U01.";
  const char* const onU01 = "La llanta 5001 está montada en la unidad U01.";
  struct Case {
    const char* tipo;
    const char* unidad;
    const char* eje;
    const char* refusal;  // nullptr: saved
    std::vector<int> counts;
    const char* tyre;
  };
  const Case cases[] = {
      {"Desmontaje", "U01", "1", notOnU01, {2, 3, 0}, "BODEGA|"},
      {"Montaje", "U01", "1", nullptr, {3, 3, 0}, "UNIDAD|U01"},
      {"Montaje", "U01", "2", onU01, {3, 3, 0}, "UNIDAD|U01"},
      {"Montaje", "U02", nullptr, onU01, {3, 3, 0}, "UNIDAD|U01"},
      {"Desmontaje",
       "U02",
       nullptr,
       "La llanta 5001 no está montada en la unidad U02.",
       {3, 3, 0},
       "UNIDAD|U01"},
      {"Desmontaje", "U01", "2", nullptr, {3, 2, 0}, "BODEGA|"},
  };
  long long saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.unidad);
    rt::TestDriver d;
    fill(d, c.tipo).set("?MON:UNIDAD", c.unidad);
    if (c.eje) d.set("?MON:EJE", c.eje);
    d.press("?OK");
    if (c.refusal) {
      d.answer("Aceptar", c.refusal, "Nuevo montaje")
          .expect("focus", "?MON:LLANTA")
          .expect("value", "?MON:TIPO", c.tipo)
          .expect("value", "?MON:UNIDAD", c.unidad)
          .expect("value", "?MON:LLANTA", "5001")
          .expect("value", "?MON:TALLER", "TAL01")
          .press("?CANCEL");
    }
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, c.refusal ? cl::RequestCancelled : cl::RequestCompleted);
    if (!c.refusal) ++saved;
    EXPECT_EQ(mountings(), saved);
    EXPECT_EQ(mounted(1), c.counts);
    EXPECT_EQ(tyre(5001), c.tyre);
  }
  // U02 has no axles: its axle stays 0 and the tyre moves all the same.
  rt::TestDriver d;
  d.wait("UpdateMontajes")
      .set("?MON:UNIDAD", "U02")
      .expect("rows", "?LIST", "0")
      .set("?MON:LLANTA", "5001")
      .set("?MON:LADO", "D")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(tyre(5001), "UNIDAD|U02");
  MON.ID = mountings();
  ASSERT_TRUE(fetch(dict::montajes, MON.KeyId));
  EXPECT_EQ(MON.EJE.get(), rt::Decimal(0));
  EXPECT_EQ(MON.RECORRIDO.get(), dec("52000.00"));
}

// Two vehicles with the same axle numbers: a mounting and a dismounting on
// U01 move only U01's counts and its form offers only U01's axles. A walk
// that ran on past U01's rows counted the tyre on U02's axle as well.
TEST_F(UpdateMontajesTest, AMountingCountsOnItsOwnVehiclesAxleOnly) {
  addAxle(2, 1, 2, 1);
  addAxle(2, 2, 4, 1);
  for (const char* tipo : {"Montaje", "Desmontaje"}) {
    SCOPED_TRACE(tipo);
    rt::TestDriver d;
    fill(d, tipo)
        .set("?MON:EJE", "1")
        .expect("rows", "?LIST", "2")
        .check([](rt::Window& w) {
          const auto& axles = w.listRows(w.control("?MON:EJE"));
          ASSERT_EQ(axles.size(), 2u);
          EXPECT_EQ(axles[0][0].text, "1");
          EXPECT_EQ(axles[1][0].text, "2");
        })
        .press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    EXPECT_EQ(mounted(1), (std::vector<int>{std::string(tipo) == "Montaje" ? 3 : 2, 3}));
    EXPECT_EQ(mounted(2), (std::vector<int>{1, 1}));
  }
}

// Dismounting the tyre of an axle takes its count down by one, never below
// zero: the last tyre leaves 0, and a count already 0 (set by hand) stays 0.
TEST_F(UpdateMontajesTest, DismountingNeverTakesACountBelowZero) {
  for (int before : {1, 0}) {
    SCOPED_TRACE(before);
    addTyre({5002, "UNIDAD", "U01", "MICHELIN", "295/80R22.5"});
    addAxle(1, 3, 2, before);
    rt::TestDriver d;
    fill(d, "Desmontaje").set("?MON:LLANTA", "5002").set("?MON:EJE", "3").press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    EXPECT_EQ(mounted(1), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(tyre(5002), "BODEGA|");
    ASSERT_TRUE(exec("mq000035.tps", "DELETE FROM llanUnid WHERE EJE = 3"));
    ASSERT_TRUE(exec("mq000031.tps", "DELETE FROM llantas WHERE SERIE = 5002"));
  }
}

// Another station mounts on the same axle while the form is open: its
// count is kept and this mounting adds to it.
TEST_F(UpdateMontajesTest, CountIsReadWhenSavedSoAnotherStationsMountingCounts) {
  rt::TestDriver d;
  fill(d, "Montaje")
      .check([this](rt::Window&) {
        ASSERT_TRUE(
            exec("mq000035.tps", "UPDATE llanUnid SET MONTADOS = MONTADOS + 1 WHERE EJE = 2"));
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 5}));
}

// The other program: its mounting of tyre 5001 on U02 through the form.
TEST(StationChild, MountsTyre5001OnU02) {
  const char* folder = std::getenv(kStationVariable);
  if (!folder) GTEST_SKIP() << "run by the two-program mounting test";
  testutil::app();
  rt::setWorkingFolder(folder);
  dict::DictionaryInit();
  rt::TestDriver d;
  d.wait("UpdateMontajes")
      .set("?MON:UNIDAD", "U02")
      .set("?MON:LLANTA", "5001")
      .set("?MON:LADO", "D")
      .set("?MON:TALLER", "TAL01")
      .press("?OK");
  const bool ran = d.run([] {
    cl::FileManager& fm = cl::access(dict::montajes);
    fm.Open();
    fm.PrimeRecord();
    fm.Close();
    cl::RequestCode = cl::InsertRecord;
    tyres::UpdateMontajes();
  });
  EXPECT_TRUE(ran) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  dict::DictionaryKill();
  rt::setWorkingFolder("");
}

// Another program mounts the tyre on U02 while this form mounts it on U01:
// OK reads where the tyre is now, refuses and writes nothing.
TEST_F(UpdateMontajesTest, TyreMountedMeanwhileByAnotherProgramIsNotMountedAgain) {
  int other = -1;
  rt::TestDriver d;
  fill(d, "Montaje")
      .check([&](rt::Window&) { other = runOtherStation(dir_); })
      .press("?OK")
      .answer("Aceptar", "La llanta 5001 está montada en la unidad U02.", "Nuevo montaje")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  ASSERT_TRUE(WIFEXITED(other) && WEXITSTATUS(other) == 0) << other;
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(mountings(), 1);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(tyre(5001), "UNIDAD|U02");
}

// The mounting cannot be stored (another station removed the row that holds
// its number): the count and the tyre written before it are undone, on
// every OK.
TEST_F(UpdateMontajesTest, FailureInTheMiddleLeavesEverythingAsItWas) {
  rt::TestDriver d;
  fill(d, "Montaje")
      .check([this](rt::Window&) {
        cl::FileManager& fm = cl::access(dict::montajes);
        ASSERT_TRUE(fm.hasPlaceholder());
        ASSERT_TRUE(exec("mq000036.tps",
                         "DELETE FROM montajes WHERE rowid = " + std::to_string(fm.placeholder())));
      })
      .press("?OK")
      .answer("Aceptar", "Un error fue experimentado durante la creación del registro")
      .check([this](rt::Window&) {
        EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
        EXPECT_EQ(tyre(5001), "BODEGA|");
      })
      .expect("value", "?LLA:MARCA", "MICHELIN")
      .press("?OK")
      .answer("Aceptar", "Un error fue experimentado durante la creación del registro")
      .press("?CANCEL")
      .answer("Aceptar", "fue experimentado al borrar");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(mountings(), 0);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(tyre(5001), "BODEGA|");
}

// The mounting's vehicle deleted at another station while the form is
// open: OK says so and writes nothing, no count moves. (A tyre gone is met
// by OK's pass, which opens the tyre lookup.)
TEST_F(UpdateMontajesTest, AVehicleDeletedMeanwhileRefusesTheMounting) {
  rt::TestDriver d;
  fill(d, "Montaje")
      .check([this](rt::Window&) {
        ASSERT_TRUE(exec("mq000064.tps", "DELETE FROM unidades WHERE CODIGO = 'U01'"));
      })
      .press("?OK")
      .answer("Aceptar", "La unidad U01 no existe", "Registro no fue Actualizado")
      .wait("UpdateMontajes")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(mountings(), 0);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(tyre(5001), "BODEGA|");
}

// Another station holds the axle rows while OK is pressed: nothing is
// posted; the next OK posts once.
TEST_F(UpdateMontajesTest, RefusedOkPostsNothingAndTheNextOkPostsOnce) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path("mq000035.tps").c_str(), &other), SQLITE_OK);
  rt::TestDriver d;
  fill(d, "Montaje")
      .check([other](rt::Window&) {
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      })
      .press("?OK")
      .answer("Aceptar", "al leer de tabla llanUnid")
      .answer("Aceptar", "al intentar enmarcar una transacción")
      .check([other](rt::Window& w) {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        w.post(rt::EventAccepted, w.control("?OK"));
        w.post(rt::EventAccepted, w.control("?OK"));
      });
  const bool ran = d.run(form(cl::InsertRecord));
  sqlite3_close(other);
  ASSERT_TRUE(ran) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(mountings(), 1);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 4}));
}

// A serial no tyre has opens the lookup; its choice takes the serial, its
// cancel keeps the focus on the serial and OK saves nothing.
// The lookup offers the tyres not on a vehicle: one at "UNIDAD" is left
// out though the lookup's filter spells it "Unidad" (texts ignore case).
TEST_F(UpdateMontajesTest, UnknownSerialOpensTheLookupOfTheTyresNotOnAVehicleInAnyCase) {
  addTyre({5002, "REPARACION", "", "BRIDGESTONE", "11R22.5"});
  addTyre({5003, "UNIDAD", "U02", "BRIDGESTONE", "11R22.5"});
  rt::TestDriver d;
  fill(d, "Montaje")
      .set("?MON:LLANTA", "999")
      .wait("ElijaLlanta")
      .expect("rows", "?Browse:1", "2")
      .pick("?Browse:1", 2)
      .press("?Select:2")
      .wait("UpdateMontajes")
      .expect("value", "?MON:LLANTA", "5002")
      .expect("value", "?LLA:MARCA", "BRIDGESTONE")
      .set("?MON:LLANTA", "998")
      .wait("ElijaLlanta")
      .press("?Close")
      .wait("UpdateMontajes")
      .expect("focus", "?MON:LLANTA")
      .press("?OK")
      .wait("ElijaLlanta")
      .press("?Close")
      .wait("UpdateMontajes")
      .expect("focus", "?MON:LLANTA")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(mountings(), 0);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
}

// "..." offers a dismounting the tyres on its vehicle and a mounting the
// tyres in store; a tyre marked "UNIDAD" with a blank vehicle or one that
// no longer exists is in store, and is mounted as any other.
TEST_F(UpdateMontajesTest, TheLookupOffersTheTyresTheOperationCanMove) {
  addTyre({5002, "UNIDAD", "U01", "BRIDGESTONE", "11R22.5"});
  addTyre({5003, "UNIDAD", "U02", "BRIDGESTONE", "11R22.5"});
  addTyre({5004, "UNIDAD", "", "GOODYEAR", "11R22.5"});
  addTyre({5005, "Unidad", "U99", "GOODYEAR", "11R22.5"});
  struct Case {
    const char* tipo;
    const char* unidad;
    std::vector<const char*> offered;
    int picked;
    const char* tyre;  // the picked tyre once saved
  };
  const Case cases[] = {
      {"Desmontaje", "U01", {"5002"}, 1, "BODEGA|"},
      {"Desmontaje", "U02", {"5003"}, 1, "BODEGA|"},
      {"Montaje", "U01", {"5001", "5002", "5003", "5004", "5005"}, 4, "UNIDAD|U01"},
      {"Montaje", "U02", {"5001", "5002", "5003", "5005"}, 4, "UNIDAD|U02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.unidad);
    rt::TestDriver d;
    fill(d, c.tipo)
        .set("?MON:UNIDAD", c.unidad)
        .press("?BuscarLlanta")
        .wait("ElijaLlanta")
        .expect("rows", "?Browse:1", std::to_string(c.offered.size()));
    for (std::size_t i = 0; i < c.offered.size(); ++i)
      d.check([&c, i](rt::Window& w) {
        EXPECT_EQ(w.listRows(w.control("?Browse:1"))[i][0].text, c.offered[i]);
      });
    const char* serial = c.offered[static_cast<std::size_t>(c.picked - 1)];
    d.pick("?Browse:1", c.picked)
        .press("?Select:2")
        .wait("UpdateMontajes")
        .expect("value", "?MON:LLANTA", serial)
        .press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(tyre(std::atoi(serial)), c.tyre);
  }
}

// A workshop code of any company is taken when it exists; one no company
// has opens the workshop lookup.
TEST_F(UpdateMontajesTest, WorkshopCodeOfAnyKindIsTakenAndAnUnknownOneOpensTheLookup) {
  rt::TestDriver d;
  fill(d, "Montaje")
      .set("?MON:TALLER", "GAS01")
      .expect("value", "?COM:NOMBRE", "Gasolinera Centro")
      .set("?MON:TALLER", "NOHAY")
      .wait("SelectCompania")
      .expect("caption", "Elija un taller")
      .expect("rows", "?Browse:1", "1")
      .press("?Select:2")
      .wait("UpdateMontajes")
      .expect("value", "?MON:TALLER", "TAL01")
      .expect("value", "?COM:NOMBRE", "Taller Rodríguez")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  MON.ID = 1;
  ASSERT_TRUE(fetch(dict::montajes, MON.KeyId));
  EXPECT_EQ(MON.TALLER.get(), "TAL01");
}

// "Empresa" blanks the workshop and its labour and asks for a person;
// "Taller" again clears the person.
TEST_F(UpdateMontajesTest, RealizaSwitchesBetweenWorkshopAndStaff) {
  rt::TestDriver d;
  fill(d, "Montaje")
      .expect("visible", "?MON:TALLER")
      .expect("hidden", "?MON:PERSONA")
      .set("?MON:E_T", "Empresa")
      .expect("hidden", "?MON:TALLER")
      .expect("visible", "?MON:PERSONA")
      .expect("value", "?MON:MANOOBRA", "0.00")
      .set("?MON:PERSONA", "2")
      .expect("value", "?PERS:NOMBRE", "María López")
      .set("?MON:E_T", "Taller")
      .expect("visible", "?MON:TALLER")
      .expect("value", "?MON:TALLER", "")
      .expect("value", "?MON:PERSONA", "0")
      .set("?MON:E_T", "Empresa")
      .set("?MON:PERSONA", "7")
      .wait("SelectPersonas")
      .pick("?Browse:1", 1)
      .press("?Select:2")
      .wait("UpdateMontajes")
      .expect("value", "?PERS:NOMBRE", "Juan Pérez")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  MON.ID = 1;
  ASSERT_TRUE(fetch(dict::montajes, MON.KeyId));
  EXPECT_EQ(MON.E_T.get(), "Empresa");
  EXPECT_EQ(MON.TALLER.get(), "");
  EXPECT_EQ(MON.MANOOBRA.get(), rt::Decimal(0));
  EXPECT_EQ(MON.PERSONA.get(), 1);
}

TEST_F(UpdateMontajesTest, ChangeAndDeleteAreRefused) {
  addMounting({tyrestest::day(2024, 3, 1), "Montaje", "U01", 5001, "Taller", "TAL01", 0, "90"});
  struct Case {
    int request;
    const char* text;
  };
  for (Case c :
       {Case{cl::ChangeRecord, "Esta Ficha no puede ser usada para Actualizar un registro"},
        Case{cl::DeleteRecord, "Esta Ficha no puede ser usada para Borrar un registro"}}) {
    rt::TestDriver d;
    d.answer("Aceptar", c.text);
    ASSERT_TRUE(d.run(form(c.request, 1))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  EXPECT_EQ(mountings(), 1);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
}

// A stored mounting by the company's staff shows its person; nothing can
// be typed and OK writes nothing.
TEST_F(UpdateMontajesTest, ViewShowsWhoDidTheWorkLocked) {
  addMounting({tyrestest::day(2024, 3, 1), "Desmontaje", "U01", 5001, "Empresa", "", 2, "0"});
  rt::TestDriver d;
  d.wait("UpdateMontajes")
      .expect("caption", "Consulta del montaje")
      .expect("visible", "?MON:PERSONA")
      .expect("hidden", "?MON:TALLER")
      .expect("value", "?PERS:NOMBRE", "María López")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto");
  for (const char* id :
       {"?MON:UNIDAD", "?MON:LLANTA", "?MON:FECHA", "?MON:RECORRIDO", "?MON:LADO", "?MON:PERSONA"})
    d.expect("readonly", id);
  for (const char* id : {"?MON:TIPO", "?MON:E_T", "?BuscarLlanta", "?BuscarPersona", "?CALENDAR"})
    d.expect("disabled", id);
  d.press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(mountings(), 1);
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(tyre(5001), "BODEGA|");
}

}  // namespace
