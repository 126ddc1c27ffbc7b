/*
 * Runs cl::FileManager against table files in a working folder and checks return levels, the
 * record buffer, the stored rows and the messages shown. A table definition ties a label and a
 * file to a record object, and that record is the buffer through which the manager reads and
 * writes. Opening a manager only counts a use; the file is opened or created at the first access.
 * Stored rows are checked apart from the manager with rows() and exec(), shown messages gather in
 * answers, and the numbers of fatal messages land in ended_ while the test carries on.
 */
#include <fstream>
#include <iterator>

#include "managers_fixture.h"

namespace {

using mt::ManagersTest;

class FileManagerTest : public ManagersTest {
 protected:
  // The base set-up goes first, then the manager is added and opened once. Tests therefore start
  // with a use count of 1 and with no file on disk yet.
  void SetUp() override {
    ManagersTest::SetUp();
    uni = &add(unidades);
    ASSERT_EQ(uni->Open(), cl::LevelBenign);
  }

  // A new vehicle through the usual path: primed, filled, inserted.
  int newVehicle(const std::string& code, const std::string& text = "x") {
    // Priming puts the next number in the buffer and writes a placeholder row, so the fields are
    // filled after it and Insert completes that row. A failed priming returns its level and
    // nothing is inserted.
    if (int rc = uni->PrimeRecord(); rc != cl::LevelBenign) return rc;
    veh.CODIGO = code;
    veh.DESCRIPCION = text;
    return uni->Insert();
  }

  mt::Vehicle veh;
  rt::TableDef unidades = mt::table("unidades", "mq000064.tps", &veh);
  // A second buffer of the same record type, so the alias can hold one vehicle while veh holds
  // another.
  mt::Vehicle alias{"UNI2"};
  rt::TableDef unidades2 = mt::table("unidades2", "", &alias, &unidades);
  // Its primary key numbers a text field instead of a long, which TextAutoNumbersCountAsNumbers
  // depends on.
  struct Service : rt::Record {
    Service() : rt::Record("SERU") {}
    rt::StringField CODIGO{this, "CODIGO", 10};
    rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, mt::kPrimaryAuto};
  } seru;
  rt::TableDef servicios = mt::table("serviciosUnidades", "mq000020.tps", &seru);
  cl::FileManager* uni = nullptr;
  mt::Responder answers;
};

TEST_F(FileManagerTest, OpenCountsAndCreatesTheFileOnFirstAccess) {
  EXPECT_FALSE(uni->physicallyOpen());
  EXPECT_FALSE(std::filesystem::exists(path("mq000064.tps")));
  veh.ID = 1;
  // This is the first access, so it creates the file. LevelNotify here means that no record was
  // found, not that the opening failed.
  EXPECT_EQ(uni->TryFetch(veh.KeyId), cl::LevelNotify);  // empty table
  EXPECT_TRUE(uni->physicallyOpen());
  EXPECT_TRUE(std::filesystem::exists(path("mq000064.tps")));
  EXPECT_TRUE(uni->create);
  EXPECT_EQ(uni->lockRecover, 10);
  EXPECT_EQ(uni->keys().size(), 2u);
  // SetUp opened once, so this second Open makes the count 2. The first Close brings it to 1 and
  // the file stays open; the second brings it to 0 and closes it.
  EXPECT_EQ(uni->Open(), cl::LevelBenign);
  EXPECT_EQ(uni->useCount(), 2);
  uni->Close();
  EXPECT_TRUE(uni->physicallyOpen());
  uni->Close();
  EXPECT_FALSE(uni->physicallyOpen());
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(FileManagerTest, AutoNumberGivesLastPlusOneAndAgainAfterTheHighestIsDeleted) {
  struct Step {
    const char* action;  // "new" or "delete <id>"
    int expectId;
  };
  // The next number is the highest stored plus one. Deleting 3 leaves 2 as the highest, so 3 is
  // given again; deleting 2 while 3 exists leaves a gap, and the next number is 4. The 0 of the
  // delete steps is not read.
  const Step steps[] = {{"new", 1}, {"new", 2},      {"new", 3}, {"delete 3", 0},
                        {"new", 3}, {"delete 2", 0}, {"new", 4}};
  for (const Step& s : steps) {
    std::string a = s.action;
    if (a == "new") {
      ASSERT_EQ(uni->PrimeRecord(), cl::LevelBenign);
      EXPECT_EQ(veh.ID.get(), s.expectId);
      // The placeholder is in the file at once.
      EXPECT_EQ(rows("mq000064.tps", "unidades", "ID = " + std::to_string(s.expectId)), 1);
      ASSERT_EQ(uni->Insert(), cl::LevelBenign);
    } else {
      // Seven characters cover "delete " with its space, so "delete 3" yields 3.
      veh.ID = std::stoi(a.substr(7));
      ASSERT_EQ(uni->TryFetch(veh.KeyId), cl::LevelBenign);
      ASSERT_EQ(uni->Delete(), cl::LevelBenign);
    }
  }
  // Records 1, 3 and 4 are left.
  EXPECT_EQ(rows("mq000064.tps", "unidades"), 3);
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(FileManagerTest, BlankValuesOfAnOptionalUniqueKeyAreAcceptedAndNotFound) {
  // Two blank codes do not count as duplicates of each other, and a fetch by a blank code must not
  // return either of these rows.
  ASSERT_EQ(newVehicle(""), cl::LevelBenign);
  ASSERT_EQ(newVehicle(""), cl::LevelBenign);
  EXPECT_EQ(rows("mq000064.tps", "unidades"), 2);
  veh.clear();
  EXPECT_NE(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(FileManagerTest, DuplicateKeyIsMessage15NamingTheKeyAndKeepsThePlaceholder) {
  ASSERT_EQ(newVehicle("U01"), cl::LevelBenign);
  ASSERT_EQ(uni->PrimeRecord(), cl::LevelBenign);
  veh.CODIGO = "u01";  // keys ignore case
  // The refused insert shows its message and returns LevelNotify, but the placeholder row stays in
  // the file and the manager still remembers it. That is why the second Insert needs no new
  // priming and keeps number 2.
  EXPECT_EQ(uni->Insert(), cl::LevelNotify);
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].caption, "Error Clave Duplicada");
  EXPECT_EQ(answers.shown[0].text,
            "Agregar este registro crea una clave duplicada para la clave: UNI:KeyCodigo");
  EXPECT_TRUE(uni->hasPlaceholder());
  EXPECT_EQ(veh.CODIGO.get(), "u01");  // the buffer keeps what was typed
  // A corrected code completes the same record.
  veh.CODIGO = "U02";
  EXPECT_EQ(uni->Insert(), cl::LevelBenign);
  EXPECT_EQ(veh.ID.get(), 2);
  EXPECT_EQ(rows("mq000064.tps", "unidades"), 2);
  // TryInsert is quiet.
  ASSERT_EQ(uni->PrimeRecord(), cl::LevelBenign);
  veh.CODIGO = "U01";
  // The refusal adds no message, so the count stays at the one from Insert. The third placeholder
  // is still in the file until CancelAutoNumber removes it, which brings the rows back to 2.
  EXPECT_NE(uni->TryInsert(), cl::LevelBenign);
  EXPECT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(uni->CancelAutoNumber(), cl::LevelBenign);
  EXPECT_EQ(rows("mq000064.tps", "unidades"), 2);
}

// A new record inserted within a change that is then undone (rolled back,
// or a commit that failed): the record is again the placeholder the manager
// completes, so the next insert saves it once under its number.
TEST_F(FileManagerTest, AnInsertUndoneWithItsChangeLeavesThePlaceholderToComplete) {
  // Priming happens before the transaction starts, so its row is outside what the rollback undoes.
  // Only the completion of the row is taken back.
  ASSERT_EQ(uni->PrimeRecord(), cl::LevelBenign);
  const long id = veh.ID.get();
  veh.CODIGO = "U01";
  {
    cl::Transaction tx({uni});
    ASSERT_EQ(tx.status(), cl::LevelBenign);
    ASSERT_EQ(uni->Insert(), cl::LevelBenign);
    // Inside the transaction the insert already counts as done. The flag must come back with the
    // rollback, or the next Insert would add a second row instead of completing this one.
    EXPECT_FALSE(uni->hasPlaceholder());
    tx.Rollback();
  }
  EXPECT_TRUE(uni->hasPlaceholder());
  EXPECT_EQ(rows("mq000064.tps", "unidades"), 1);  // the placeholder, back
  EXPECT_EQ(uni->Insert(), cl::LevelBenign);
  EXPECT_EQ(veh.ID.get(), id);
  EXPECT_EQ(rows("mq000064.tps", "unidades", "CODIGO = 'U01' AND ID = " + std::to_string(id)), 1);
  EXPECT_EQ(rows("mq000064.tps", "unidades"), 1);
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(FileManagerTest, InsertWithoutPrimingNumbersTheRecord) {
  // Without priming there is no placeholder, so Insert itself takes the number when ID is blank.
  veh.clear();
  veh.CODIGO = "A";
  ASSERT_EQ(uni->Insert(), cl::LevelBenign);
  EXPECT_EQ(veh.ID.get(), 1);
  veh.clear();
  veh.ID = 10;  // a number given by the caller is kept
  veh.CODIGO = "B";
  ASSERT_EQ(uni->Insert(), cl::LevelBenign);
  EXPECT_EQ(veh.ID.get(), 10);
  veh.clear();
  // The code differs from the stored "A" only in case, so the unique key refuses it.
  veh.CODIGO = "a";
  EXPECT_EQ(uni->Insert(), cl::LevelNotify);
  ASSERT_EQ(answers.captions(), std::vector<std::string>{"Error Clave Duplicada"});
}

TEST_F(FileManagerTest, ReadsInKeyOrderBothWaysAndFromAValue) {
  // The records get the numbers 1 to 4 in this order, so record order gives "CaBd" and the code
  // key, which ignores case, gives "aBCd".
  for (const char* c : {"C", "a", "B", "d"}) ASSERT_EQ(newVehicle(c), cl::LevelBenign);
  // Reads until a level other than LevelBenign comes back, so a walk ends at the end of the file.
  // The order has to be set again before the next walk to start afresh.
  auto walk = [&](bool forward) {
    std::string seen;
    while ((forward ? uni->Next() : uni->Previous()) == cl::LevelBenign) seen += veh.CODIGO.get();
    return seen;
  };
  uni->SetOrder(veh.KeyCodigo);
  EXPECT_EQ(walk(true), "aBCd");
  uni->SetOrder(veh.KeyCodigo);
  // After SetOrder the position lies outside the records, so Previous begins with the last one
  // just as Next begins with the first.
  EXPECT_EQ(walk(false), "dCBa");
  // The starting value is taken from the buffer, so it is set before SetOrderFrom. "b" matches the
  // stored "B", and that record is included in the walk.
  veh.CODIGO = "b";
  uni->SetOrderFrom(veh.KeyCodigo);
  EXPECT_EQ(walk(true), "BCd");
  uni->SetRecordOrder();
  EXPECT_EQ(walk(true), "CaBd");
  EXPECT_EQ(uni->Next(), cl::LevelNotify);  // still at the end
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(FileManagerTest, FetchFormsByKey) {
  ASSERT_EQ(newVehicle("U01", "camion"), cl::LevelBenign);
  veh.clear();
  veh.CODIGO = "u01";
  EXPECT_EQ(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
  EXPECT_EQ(veh.DESCRIPCION.get(), "camion");
  veh.CODIGO = "U99";
  veh.DESCRIPCION = "typed";
  // Three forms treat a missing record differently: TryFetch only returns the level, FetchOrClear
  // also blanks the buffer without a message, and Fetch shows the message.
  EXPECT_EQ(uni->FetchOrClear(veh.KeyCodigo), cl::LevelNotify);
  EXPECT_TRUE(veh.DESCRIPCION.isBlank());
  EXPECT_TRUE(answers.shown.empty());
  // Set again so that Fetch looks for U99 whatever the clearing left in the key field.
  veh.CODIGO = "U99";
  EXPECT_EQ(uni->Fetch(veh.KeyCodigo), cl::LevelNotify);
  ASSERT_EQ(answers.captions(), std::vector<std::string>{"Error de Retribución"});
  EXPECT_EQ(answers.shown[0].text,
            "Error: (Registro no encontrado) al intentar acceder al registro de tabla unidades .  "
            "Regresando a ventana previa.");
}

TEST_F(FileManagerTest, UpdateRefusesAChangeMadeMeanwhileAndShowsTheStoredRecord) {
  ASSERT_EQ(newVehicle("U01", "original"), cl::LevelBenign);
  veh.CODIGO = "U01";
  // The record as read here is what Update later compares with the stored one to notice a change
  // by others.
  ASSERT_EQ(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
  // Another station changes the record.
  ASSERT_TRUE(exec("mq000064.tps", "UPDATE unidades SET DESCRIPCION = 'otra' WHERE ID = 1"));
  veh.DESCRIPCION = "mine";
  // The stored row no longer matches the copy read, so nothing is written. The buffer is filled
  // with the stored record, which drops "mine"; it has to be typed again before the second Update.
  EXPECT_EQ(uni->Update(), cl::LevelNotify);
  ASSERT_EQ(answers.captions(), std::vector<std::string>{"Registro no fue Actualizado"});
  EXPECT_EQ(answers.shown[0].text,
            "El registro puede haber sido fue modificado por otra estación.");
  EXPECT_EQ(rows("mq000064.tps", "unidades", "DESCRIPCION = 'otra'"), 1);
  EXPECT_EQ(veh.DESCRIPCION.get(), "otra");  // read again
  // Now the read copy is current: the change goes through.
  veh.DESCRIPCION = "mine";
  EXPECT_EQ(uni->Update(), cl::LevelBenign);
  EXPECT_EQ(rows("mq000064.tps", "unidades", "DESCRIPCION = 'mine'"), 1);
  // Two changes in a row by this manager need no reread.
  veh.DESCRIPCION = "again";
  EXPECT_EQ(uni->Update(), cl::LevelBenign);
}

TEST_F(FileManagerTest, BuffersSaveRestoreAndCompare) {
  veh.CODIGO = "A";
  // The snapshot keeps its own values: later changes to veh do not alter it, and RestoreBuffer
  // brings back "A". No file access is involved.
  cl::FileManager::Snapshot s = uni->SaveBuffer();
  EXPECT_TRUE(uni->EqualBuffer(s));
  veh.CODIGO = "B";
  EXPECT_FALSE(uni->EqualBuffer(s));
  uni->RestoreBuffer(s);
  EXPECT_EQ(veh.CODIGO.get(), "A");
}

TEST_F(FileManagerTest, UseBeforeOpenIsFatal42) {
  // Takes back the use that SetUp opened, so the count is 0 when the fetch comes.
  uni->Close();
  veh.ID = 1;
  EXPECT_EQ(uni->TryFetch(veh.KeyId), cl::LevelFatal);
  EXPECT_EQ(ended_, std::vector<int>{42});
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].text,
            "Se ha intentado utilizar la tabla (unidades) antes de estar ABIERTA"
            "  Press OK to end this application");
}

TEST_F(FileManagerTest, ANonDatabaseFileIsFatal26AndNothingElseIsTouched) {
  const std::string junk = "esto no es una tabla\n";
  { std::ofstream(path("mq000064.tps")) << junk; }
  veh.ID = 1;
  EXPECT_EQ(uni->TryFetch(veh.KeyId), cl::LevelFatal);
  EXPECT_EQ(ended_, std::vector<int>{26});
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].caption, "Error de Acceso");
  // A result of 0 from rfind with position 0 means the text starts with this phrase. The reason
  // after it is left open.
  EXPECT_EQ(answers.shown[0].text.rfind("Archivo (unidades) no pudo ser abierto.  Error: ", 0), 0u)
      << answers.shown[0].text;
  // The folder must hold just this one file with its bytes unchanged, so the failed opening may
  // neither recreate the table nor leave a helper file beside it.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"mq000064.tps"});
  std::ifstream in(path("mq000064.tps"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST_F(FileManagerTest, TextAutoNumbersCountAsNumbers) {
  cl::FileManager& fm = add(servicios);
  auto& rec = seru;
  ASSERT_EQ(fm.Open(), cl::LevelBenign);
  // Eleven is the first number that tells the orders apart. Compared as text, "9" is above "10",
  // so after ten records the next number would come out as 10 again; compared as numbers, it is
  // 11.
  for (int i = 1; i <= 11; ++i) {
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign) << i;
    EXPECT_EQ(rec.CODIGO.get(), std::to_string(i));
    ASSERT_EQ(fm.Insert(), cl::LevelBenign);
  }
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(FileManagerTest, AnAliasIsPrimedByItsBaseAndWritesTheBaseFile) {
  // The function is given the record being primed, which is alias when fm2 primes. The cast holds
  // because both buffers are mt::Vehicle.
  unidades.primeFields = [](rt::Record& r) { static_cast<mt::Vehicle&>(r).ESTATUS = "ACTIVO"; };
  cl::FileManager& fm2 = add(unidades2);
  EXPECT_EQ(fm2.aliasedFile(), uni);
  ASSERT_EQ(fm2.Open(), cl::LevelBenign);
  ASSERT_EQ(newVehicle("U01"), cl::LevelBenign);
  veh.CODIGO = "kept";
  ASSERT_EQ(fm2.PrimeRecord(), cl::LevelBenign);
  EXPECT_EQ(alias.ESTATUS.get(), "ACTIVO");
  // The alias numbers from the base's file, where U01 already has number 1.
  EXPECT_EQ(alias.ID.get(), 2);
  EXPECT_EQ(veh.CODIGO.get(), "kept");  // the base's buffer is left alone
  alias.CODIGO = "U02";
  ASSERT_EQ(fm2.Insert(), cl::LevelBenign);
  EXPECT_EQ(rows("mq000064.tps", "unidades", "CODIGO = 'U02' AND ESTATUS = 'ACTIVO'"), 1);
  alias.CODIGO = "u01";
  EXPECT_EQ(fm2.TryFetch(alias.KeyCodigo), cl::LevelBenign);
  EXPECT_EQ(alias.ID.get(), 1);
}

}  // namespace

namespace {

// Unlike FileManagerTest, nothing is added or opened in advance, since these tests must first put
// the file or folder in the state that makes the access fail.
class OpenFailureTest : public mt::ManagersTest {
 protected:
  mt::Vehicle veh;
  rt::TableDef unidades = mt::table("unidades", "mq000064.tps", &veh);
  mt::Responder answers;
};

// Another program holding the file is no failure of the file: the first
// access waits for it once, says which table is held (31) and fails; the
// program goes on, and the same access reads once the file is free.
TEST_F(OpenFailureTest, AFileHeldByAnotherProgramAtItsOpeningIsReportedNotFatal) {
  cl::FileManager& fm = add(unidades);
  ASSERT_EQ(fm.Open(), cl::LevelBenign);
  ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);  // creates the file
  ASSERT_EQ(fm.Insert(), cl::LevelBenign);
  // The file must be closed here so that the next access has to open it again while the other
  // connection holds it.
  fm.Close();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path("mq000064.tps").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Opening succeeds despite the lock because it does not touch the file yet.
  ASSERT_EQ(fm.Open(), cl::LevelBenign);
  veh.ID = 1;
  // The counter is a running total, so the test compares the difference around the fetch.
  const std::uint64_t waits = rt::lockWaits();
  EXPECT_EQ(fm.TryFetch(veh.KeyId), cl::LevelNotify);
  EXPECT_EQ(rt::lockWaits() - waits, 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(answers.captions(), std::vector<std::string>{"Registro NO leido"});
  EXPECT_EQ(answers.shown[0].text,
            "Un registro bloqueado por otra terminal fue encontrado al leer de tabla unidades .");
  EXPECT_TRUE(ended_.empty());
  EXPECT_EQ(fm.TryFetch(veh.KeyId), cl::LevelBenign);
  EXPECT_EQ(answers.shown.size(), 1u);
  fm.Close();
}

}  // namespace

namespace {

TEST_F(OpenFailureTest, FilesThatCannotBeOpenedOrCreatedEndTheProgram) {
  struct Case {
    const char* what;
    int message;
  };
  const Case cases[] = {{"folder in place of the file", 26}, {"missing working folder", 12}};
  for (const Case& c : cases) {
    // Drops the manager of the previous case, so that the same table can be added anew and its
    // opening tried again.
    cl::killAll();
    ended_.clear();
    answers.shown.clear();
    std::string what = c.what;
    if (what == "folder in place of the file") {
      std::filesystem::create_directory(path("mq000064.tps"));
    } else {
      rt::setWorkingFolder(dir_ + "/nada");
    }
    cl::FileManager& fm = add(unidades);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    veh.ID = 1;
    EXPECT_EQ(fm.TryFetch(veh.KeyId), cl::LevelFatal) << what;
    EXPECT_EQ(ended_, std::vector<int>{c.message}) << what;
    ASSERT_EQ(answers.shown.size(), 1u) << what;
    if (c.message == 12) {
      EXPECT_EQ(answers.shown[0].text.rfind("Error: (", 0), 0u);
      EXPECT_NE(answers.shown[0].text.find(") creando unidades.  Press OK to end this application"),
                std::string::npos)
          << answers.shown[0].text;
    }
    // Put back for the next case, which builds on the normal working folder.
    rt::setWorkingFolder(dir_);
  }
}

TEST_F(OpenFailureTest, PlaceholdersThatCannotBeAddedAsk35) {
  // A unique key that is not optional: a second blank placeholder collides.
  struct Strict : rt::Record {
    Strict() : rt::Record("STR") {}
    rt::LongField ID{this, "ID"};
    rt::StringField CODIGO{this, "CODIGO", 10};
    rt::Key KeyId{this, "KeyId", ID, mt::kPrimaryAuto};
    // Without the Opt flag blank values are held to be unique too. The first placeholder takes the
    // blank code and the second cannot be stored.
    rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, rt::Key::NoCase};
  } rec;
  rt::TableDef def = mt::table("estricta", "e.tps", &rec);
  cl::FileManager& fm = add(def);
  ASSERT_EQ(fm.Open(), cl::LevelBenign);
  ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
  // Yes makes the manager try once more, which fails and asks again; No then ends it with
  // LevelCancel. That gives two messages and leaves only the first placeholder in the file.
  answers.answers = {rt::ButtonYes, rt::ButtonNo};
  EXPECT_EQ(fm.PrimeRecord(), cl::LevelCancel);
  EXPECT_EQ(answers.captions(),
            (std::vector<std::string>{"Error AutoNumeración", "Error AutoNumeración"}));
  EXPECT_EQ(answers.shown[0].text.rfind("Los intentos para numerar automaticamente han fallado. "
                                        "Error: ",
                                        0),
            0u);
  EXPECT_EQ(rows("e.tps", "estricta"), 1);
  // rec and def are local to this test, so the manager that refers to them must go before they do.
  cl::killAll();
}

}  // namespace
