/*
 * Builds small trees of linked tables in real files and checks what a delete, an update or an
 * abandoned insert on a parent does to the rows below it. Each fixture registers its tables,
 * describes the links with cl::addRelation and opens the root through cl::relate, which also
 * counts the related tables as in use. Tests then fill the shared record buffers, store rows
 * through cl::access, fetch a parent so that its buffer and read copy agree, and call the relation
 * manager. Results are checked in two places: the rows left in the files, and the messages caught
 * by the scripted responder.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "managers_fixture.h"

namespace {

using mt::ManagersTest;

// unidades -> lineas (cascade, by ID) -> sublineas (cascade, by ID);
// unidades -> accesorios (cascade, by ID); unidades -> notas (none, by ID);
// unidades -> porcodigo (cascade, by CODIGO).
class RelationTest : public ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    for (rt::TableDef* t : {&unidades, &lineas, &sublineas, &accesorios, &notas, &porcodigo})
      add(*t);
    // Sets the delete rule only. The update rule keeps its default, and
    // ChangingAParentCodeWithoutAnUpdateRuleMovesNoChild depends on that.
    auto rel = [](rt::TableDef& p, rt::TableDef& c, rt::Key& k, rt::Field& pf, rt::Field& cf,
                  rt::RelationRule del) {
      rt::RelationDef d;
      d.parent = &p;
      d.child = &c;
      d.childKey = &k;
      d.links = {{&pf, &cf}};
      d.deleteRule = del;
      return d;
    };
    const auto C = rt::RelationRule::Cascade;
    cl::addRelation(rel(unidades, lineas, lin.KeyPadre, veh.ID, lin.PADRE, C));
    cl::addRelation(rel(unidades, accesorios, acc.KeyPadre, veh.ID, acc.PADRE, C));
    // Rule None keeps the link known to the manager but lets notes outlive their vehicle, so the
    // counts of notas below do not fall when a vehicle is deleted.
    cl::addRelation(
        rel(unidades, notas, nota.KeyPadre, veh.ID, nota.PADRE, rt::RelationRule::None));
    // The one link here that goes by CODIGO instead of ID. It lets tests tell a cascade that uses
    // stored values from one that uses whatever was last typed into the buffer.
    cl::addRelation(rel(unidades, porcodigo, cod.KeyCodigo, veh.CODIGO, cod.CODIGO, C));
    cl::addRelation(rel(lineas, sublineas, sub.KeyPadre, lin.ID, sub.PADRE, C));
    // Opening the root reaches the related tables too, so the helpers can use cl::access on a
    // child table without opening it themselves.
    ASSERT_EQ(cl::relate(unidades).Open(), cl::LevelBenign);
  }

  // PrimeRecord assigns the new ID and Insert stores the record. The checks are EXPECT and not
  // ASSERT because an ASSERT returns without a value, which a function returning long cannot do.
  long vehicle(const std::string& code) {
    cl::FileManager& fm = cl::access(unidades);
    EXPECT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    veh.CODIGO = code;
    EXPECT_EQ(fm.Insert(), cl::LevelBenign);
    return veh.ID;
  }

  // The record passed must be the buffer its table was built on; with another one the values set
  // here would not be those that Insert stores. The ID returned serves as the parent of the next
  // level.
  long child(rt::TableDef& def, mt::Line& rec, long parent, const std::string& code = "") {
    cl::FileManager& fm = cl::access(def);
    EXPECT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    rec.PADRE = parent;
    rec.CODIGO = code;
    EXPECT_EQ(fm.Insert(), cl::LevelBenign);
    return rec.ID;
  }

  // A vehicle with two lines of two sub-lines each, an accessory, a note
  // and a row linked by its code.
  long family(const std::string& code) {
    // Adds 1 vehicle, 2 lines, 4 sub-lines, 1 accessory, 1 note and 1 row by code, so an untouched
    // family counts as {1, 2, 4, 1, 1, 1}. The row in porcodigo gets parent 0: only its code ties
    // it to the vehicle.
    long v = vehicle(code);
    for (int i = 0; i < 2; ++i) {
      long l = child(lineas, lin, v);
      child(sublineas, sub, l);
      child(sublineas, sub, l);
    }
    child(accesorios, acc, v);
    child(notas, nota, v);
    child(porcodigo, cod, 0, code);
    return v;
  }

  // The values are given by position, both in counts() and in the expected results, so a new or
  // moved member has to be changed in those places as well.
  struct Counts {
    long long veh, lin, sub, acc, nota, cod;
    bool operator==(const Counts&) const = default;
  };
  Counts counts() const {
    return {rows("u.tps", "unidades"),   rows("l.tps", "lineas"), rows("s.tps", "sublineas"),
            rows("a.tps", "accesorios"), rows("n.tps", "notas"),  rows("c.tps", "porcodigo")};
  }

  // Loads the stored record before a delete or an update, which start from the buffer. A failed
  // ASSERT here leaves this helper only; the calling test goes on.
  void readVehicle(long id) {
    veh.ID = id;
    ASSERT_EQ(cl::access(unidades).TryFetch(veh.KeyId), cl::LevelBenign);
  }

  // The records are declared before the tables that point at them, so they are constructed first
  // and destroyed last. Each table has one buffer, and storing or reading a row overwrites what
  // the buffer held.
  mt::Vehicle veh;
  mt::Line lin{"LIN"}, sub{"SUB"}, acc{"ACC"}, nota{"NOT"}, cod{"COD"};
  rt::TableDef unidades = mt::table("unidades", "u.tps", &veh);
  rt::TableDef lineas = mt::table("lineas", "l.tps", &lin);
  rt::TableDef sublineas = mt::table("sublineas", "s.tps", &sub);
  rt::TableDef accesorios = mt::table("accesorios", "a.tps", &acc);
  rt::TableDef notas = mt::table("notas", "n.tps", &nota);
  rt::TableDef porcodigo = mt::table("porcodigo", "c.tps", &cod);
  // Holds the button answers a test prepares and collects the messages shown, so no dialog waits
  // for a person.
  mt::Responder answers;
};

// Family B shares the tables but none of the links, so its rows show a cascade that reaches too
// far. Two families give {2, 4, 8, 2, 2, 2}; without A's rows, and with its note kept, {1, 2, 4,
// 1, 2, 1} remain.
TEST_F(RelationTest, DeleteCascadesOverThreeLevelsAndLeavesOtherRecords) {
  long a = family("A");
  family("B");
  ASSERT_EQ(counts(), (Counts{2, 4, 8, 2, 2, 2}));
  readVehicle(a);
  // Delete(true) asks before deleting and takes this yes. Delete(false), used further down, skips
  // the question.
  answers.answers = {rt::ButtonYes};
  EXPECT_EQ(cl::relate(unidades).Delete(true), cl::LevelBenign);
  EXPECT_EQ(answers.captions(), std::vector<std::string>{"Confirmar Borrado"});
  // Rule none keeps the note; everything else of A is gone.
  EXPECT_EQ(counts(), (Counts{1, 2, 4, 1, 2, 1}));
  EXPECT_EQ(rows("u.tps", "unidades", "CODIGO = 'B'"), 1);
}

// The codes are stored as C, A, D, B and must be read as A, B, C, D, although each pass removes
// the record the reading stands on. A position lost by a delete would skip a code or end the loop
// early, and the string of codes seen would show it.
TEST_F(RelationTest, DeletingWhileReadingInKeyOrderReachesEveryRecord) {
  for (const char* c : {"C", "A", "D", "B"}) family(c);
  cl::FileManager& fm = cl::access(unidades);
  // Every file the deletes write is named here, since they run inside this one transaction. The
  // notes' file is left out because rule None writes nothing to it.
  cl::Transaction batch({&fm, &cl::access(lineas), &cl::access(sublineas), &cl::access(accesorios),
                         &cl::access(porcodigo)});
  ASSERT_EQ(batch.status(), cl::LevelBenign);
  fm.SetOrder(veh.KeyCodigo);
  std::string seen;
  while (fm.Next() == cl::LevelBenign) {
    seen += veh.CODIGO.get();
    ASSERT_EQ(cl::relate(unidades).Delete(false), cl::LevelBenign);
  }
  EXPECT_EQ(batch.Commit(), cl::LevelBenign);
  EXPECT_EQ(seen, "ABCD");
  // The four notes remain, one for each vehicle, and every other table is empty.
  EXPECT_EQ(counts(), (Counts{0, 0, 0, 0, 4, 0}));
}

// A no is reported as LevelCancel, which a caller can tell from a failed delete.
TEST_F(RelationTest, NoToTheQuestionDeletesNothing) {
  long a = family("A");
  readVehicle(a);
  answers.answers = {rt::ButtonNo};
  EXPECT_EQ(cl::relate(unidades).Delete(true), cl::LevelCancel);
  EXPECT_EQ(counts(), (Counts{1, 2, 4, 1, 1, 1}));
}

TEST_F(RelationTest, AFailedCascadeRollsBackEverythingAndAsksToRetry) {
  long a = family("A");
  readVehicle(a);
  // Another program reads the sub-lines' file: the transaction cannot
  // commit while it holds its lock.
  mt::Reader reader(path("s.tps"), "sublineas");
  ASSERT_TRUE(reader.ok());
  // The failed delete asks whether to try again. The no ends it there, and the full family still
  // counted below shows that the steps done before the failure were undone.
  answers.answers = {rt::ButtonNo};  // do not retry
  EXPECT_NE(cl::relate(unidades).Delete(false), cl::LevelBenign);
  EXPECT_EQ(answers.captions(), std::vector<std::string>{"Error en Borrar Registro"});
  EXPECT_EQ(answers.shown[0].text,
            "Un error fue experimentado al borrar el registro. ¿Desea intentar borrar nuevamente?");
  EXPECT_EQ(counts(), (Counts{1, 2, 4, 1, 1, 1}));
}

// The same kind of lock as in the test before, but on the accessories' file and gone by the time
// the question is answered. The second attempt must then delete the whole family, with the
// question shown only once.
TEST_F(RelationTest, RetryAfterTheLockIsGoneDeletes) {
  long a = family("A");
  readVehicle(a);
  auto reader = std::make_unique<mt::Reader>(path("a.tps"), "accesorios");
  answers.answers = {rt::ButtonYes};
  // The responder lets the other program go before answering yes.
  rt::MessageResponder inner = rt::setMessageResponder(nullptr);
  // The wrapper frees the file first and then lets the scripted responder answer, so the lock is
  // gone before the retry starts. Forwarding to it also keeps the message recorded in answers.
  rt::setMessageResponder([&](const rt::MessageRequest& r) {
    reader.reset();
    return inner(r);
  });
  EXPECT_EQ(cl::relate(unidades).Delete(false), cl::LevelBenign);
  // The wrapper refers to local variables of this test, so it has to be replaced before they go
  // out of scope.
  rt::setMessageResponder(inner);
  EXPECT_EQ(answers.captions(), std::vector<std::string>{"Error en Borrar Registro"});
  EXPECT_EQ(counts(), (Counts{0, 0, 0, 0, 1, 0}));
}

// A blank link value means no parent, not a parent whose value is blank. Otherwise deleting a
// vehicle without a code would take along every row that has no code either.
TEST_F(RelationTest, BlankLinksCascadeNothing) {
  // Rows of other records whose link is blank or zero.
  child(lineas, lin, 0);
  child(porcodigo, cod, 0, "");
  long v = vehicle("");  // a vehicle without a code
  child(lineas, lin, v);
  readVehicle(v);
  EXPECT_EQ(cl::relate(unidades).Delete(false), cl::LevelBenign);
  // The line with parent 0 stays. The vehicle's own line goes, because its link by ID is filled
  // even though the code is blank.
  EXPECT_EQ(rows("l.tps", "lineas"), 1);
  EXPECT_EQ(rows("c.tps", "porcodigo"), 1);
  EXPECT_TRUE(answers.shown.empty());
}

// PrimeRecord already stores a row for the new vehicle, so children can be linked to its ID before
// Insert. Giving up must remove that row and what hangs from it: from {2, 3, 5, 2, 1, 1} back to
// family B's {1, 2, 4, 1, 1, 1}.
TEST_F(RelationTest, AbandoningANewDocumentRemovesThePlaceholderAndItsLines) {
  family("B");
  cl::FileManager& fm = cl::access(unidades);
  ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
  long v = veh.ID;
  veh.CODIGO = "B";  // typed, not stored: must not reach B's rows
  // The children hang from the ID taken right after PrimeRecord; the vehicle itself is not
  // inserted in this test.
  long l = child(lineas, lin, v);
  child(sublineas, sub, l);
  child(accesorios, acc, v);
  ASSERT_EQ(counts(), (Counts{2, 3, 5, 2, 1, 1}));
  EXPECT_EQ(cl::relate(unidades).CancelAutoNumber(), cl::LevelBenign);
  EXPECT_FALSE(fm.hasPlaceholder());
  EXPECT_EQ(counts(), (Counts{1, 2, 4, 1, 1, 1}));
  // The typed code is still in the buffer, while B's row in porcodigo was left alone: the cascade
  // went by the stored values.
  EXPECT_EQ(veh.CODIGO.get(), "B");
  EXPECT_TRUE(answers.shown.empty());
}

// A program ended while it entered a new vehicle with lines: the next
// program to open the table removes the placeholder and the rows its delete
// rules take along, without a word.
TEST_F(RelationTest, APlaceholderOfAProgramThatEndedGoesWithItsRows) {
  family("A");
  const Counts before = counts();
  // Done before the fork so that the child process opens the files for itself and does not go on
  // with handles inherited from this one.
  for (rt::TableDef* t : {&unidades, &lineas, &sublineas, &accesorios, &notas, &porcodigo})
    cl::access(*t).closeFile();
  rt::closeIdleFiles();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child process plays the other program. Failed EXPECTs in its helpers do not reach the
  // parent's test result, so the outcome is passed on through the exit code alone.
  if (pid == 0) {
    int rc = cl::relate(unidades).Open();
    if (rc == cl::LevelBenign) rc = cl::access(unidades).PrimeRecord();
    const long v = veh.ID;
    const long l = child(lineas, lin, v);
    child(sublineas, sub, l);
    child(accesorios, acc, v);
    // _exit ends the process without destructors, exit handlers or the test framework's teardown,
    // so the placeholder is left behind as after an abrupt end.
    _exit(rc == cl::LevelBenign && l > 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // WEXITSTATUS has a meaning only when WIFEXITED holds, so a child ended by a signal fails here
  // too.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // One vehicle, one line, one sub-line and one accessory more than before. This is checked before
  // the tables are opened again, to prove that the leftovers were really there.
  Counts left = before;
  ++left.veh, ++left.lin, ++left.sub, ++left.acc;
  ASSERT_EQ(counts(), left);
  ASSERT_EQ(cl::relate(unidades).Open(), cl::LevelBenign);
  // Reading succeeds because vehicle A is still stored; by then the leftover rows must be gone.
  EXPECT_EQ(cl::access(unidades).TryNext(), cl::LevelBenign);
  EXPECT_EQ(counts(), before);
  EXPECT_TRUE(answers.shown.empty());
  cl::relate(unidades).Close();
}

// The stored value wins: the update writes nothing, returns LevelNotify and loads the other
// program's text into the buffer, so the local "mine" is lost.
TEST_F(RelationTest, UpdateShowsMessage8ForAChangeMadeMeanwhile) {
  long a = vehicle("A");
  // Gives the update the read copy it compares with the file. The SQL below then changes the row
  // without the manager's knowledge.
  readVehicle(a);
  ASSERT_TRUE(exec("u.tps", "UPDATE unidades SET DESCRIPCION = 'otra' WHERE ID = 1"));
  veh.DESCRIPCION = "mine";
  EXPECT_EQ(cl::relate(unidades).Update(), cl::LevelNotify);
  ASSERT_EQ(answers.captions(), std::vector<std::string>{"Registro no Actualizado"});
  EXPECT_EQ(rows("u.tps", "unidades", "DESCRIPCION = 'otra'"), 1);
  EXPECT_EQ(veh.DESCRIPCION.get(), "otra");
}

// A posting reads its record again inside its transaction and goes on only
// while the value the form read is still stored; another program's change
// or delete meanwhile is refused with the message given, and the buffer
// shows what is stored.
TEST_F(RelationTest, APostingGoesOnOnlyOverTheValueTheFormRead) {
  // One row for each way the stored record can differ from what the form read, looked up by key or
  // by position.
  struct Case {
    const char* name;
    const char* other;  // what another program does meanwhile
    bool byPosition;
    int message;
    cl::Recheck want;
    std::vector<std::string> captions;
    const char* buffer;  // the description in the buffer afterwards
  };
  const std::string changed = "UPDATE unidades SET DESCRIPCION = 'otra'";
  const std::string deleted = "DELETE FROM unidades";
  const std::string other = "UPDATE unidades SET ESTATUS = 'otro'";
  // Only the fields handed over as read values are compared, so a change of ESTATUS counts as
  // unchanged. A deleted record depends on the lookup: by key it is Missing, without a message; by
  // position it is Changed, with the given message. In both cases the buffer keeps "leida", as
  // there is nothing stored to show.
  const Case cases[] = {
      {"unchanged", "", false, cl::msg::ChangedByOther, cl::Recheck::Unchanged, {}, "leida"},
      {"another field changed",
       other.c_str(),
       true,
       cl::msg::ChangedByOther,
       cl::Recheck::Unchanged,
       {},
       "leida"},
      {"changed",
       changed.c_str(),
       false,
       cl::msg::ChangedByOther,
       cl::Recheck::Changed,
       {"Registro no fue Actualizado"},
       "otra"},
      {"changed, by position",
       changed.c_str(),
       true,
       cl::msg::RecordChanged,
       cl::Recheck::Changed,
       {"Registro no Actualizado"},
       "otra"},
      {"deleted, by key",
       deleted.c_str(),
       false,
       cl::msg::ChangedByOther,
       cl::Recheck::Missing,
       {},
       "leida"},
      {"deleted, by position",
       deleted.c_str(),
       true,
       cl::msg::ChangedByOther,
       cl::Recheck::Changed,
       {"Registro no fue Actualizado"},
       "leida"},
  };
  cl::FileManager& fm = cl::access(unidades);
  // Comes before the first SQL statement, which works on the file directly and needs the table to
  // exist.
  ASSERT_EQ(fm.TryNext(), cl::LevelNotify);  // the file, empty
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(exec("u.tps", "DELETE FROM unidades"));
    readVehicle(vehicle("A"));
    ASSERT_TRUE(exec("u.tps", "UPDATE unidades SET DESCRIPCION = 'leida'"));
    // The text was set by SQL behind the manager's back, so the record is read again. Only then do
    // the buffer and its read copy hold "leida", as they would in a form.
    ASSERT_EQ(fm.TryReget(fm.position()), cl::LevelBenign);
    const cl::FileManager::Position pos = fm.position();
    if (*c.other) {
      ASSERT_TRUE(exec("u.tps", c.other));
    }
    // Drops what earlier cases left, so the captions compared below belong to this case alone.
    answers.shown.clear();
    // Opened after the other program's change, as a posting would do. It is not committed: it ends
    // with this pass of the loop, before the next case changes the file by SQL.
    cl::Transaction tx({&fm});
    ASSERT_EQ(tx.status(), cl::LevelBenign);
    // The lookup by KeyCodigo takes its value from the buffer; the lookup by position uses pos
    // instead.
    veh.CODIGO = "A";
    const std::vector<cl::ReadValue> read = {{veh.DESCRIPCION, rt::Value("leida")}};
    EXPECT_EQ(c.byPosition ? cl::RecheckStored(fm, pos, read, c.message)
                           : cl::RecheckStored(fm, veh.KeyCodigo, read, c.message),
              c.want);
    EXPECT_EQ(answers.captions(), c.captions);
    EXPECT_EQ(veh.DESCRIPCION.get(), c.buffer);
  }
  // Outside a transaction nothing is read: a posting cannot go on from it.
  answers.shown.clear();
  // The last case's transaction ended with the loop, so none is open here. The result is Failed,
  // distinct from Changed and Missing, and no message is shown.
  EXPECT_EQ(cl::RecheckStored(fm, veh.KeyCodigo, {{veh.DESCRIPCION, rt::Value("leida")}}),
            cl::Recheck::Failed);
  EXPECT_TRUE(answers.shown.empty());
}

// The vehicle becomes Z while its row in porcodigo keeps A, so the row no longer has a parent. The
// update still succeeds.
TEST_F(RelationTest, ChangingAParentCodeWithoutAnUpdateRuleMovesNoChild) {
  long a = family("A");
  readVehicle(a);
  veh.CODIGO = "Z";
  EXPECT_EQ(cl::relate(unidades).Update(), cl::LevelBenign);
  EXPECT_EQ(rows("c.tps", "porcodigo", "CODIGO = 'A'"), 1);
}

// Opening a table through its relations counts a use on both sides, children and parents, without
// touching the related files yet. SetUp has left each count at 1; opening lineas raises sublineas
// and unidades to 2, and Close takes that use back.
TEST_F(RelationTest, OpenCountsTheRelatedTablesAndForcingOpensThemAtOnce) {
  cl::RelationManager& rm = cl::relate(lineas);
  EXPECT_EQ(cl::access(sublineas).useCount(), 1);  // through unidades' open
  ASSERT_EQ(rm.Open(), cl::LevelBenign);
  EXPECT_EQ(cl::access(sublineas).useCount(), 2);
  EXPECT_EQ(cl::access(unidades).useCount(), 2);  // the lookup's parent
  // Checked before forcing is switched on, while nothing has read or written this file; afterwards
  // it would be open in any case.
  EXPECT_FALSE(cl::access(sublineas).physicallyOpen());
  rm.Close();
  EXPECT_EQ(cl::access(sublineas).useCount(), 1);
  rm.SetForcingOpen(true);
  ASSERT_EQ(rm.Open(), cl::LevelBenign);
  EXPECT_TRUE(cl::access(sublineas).physicallyOpen());
  rm.Close();
}

// unidades -> lineas -> sublineas, each linked by its code, cascading on a
// change of the code: a new vehicle code reaches the lines and, through
// them, their sub-lines.
class UpdateCascadeTest : public ManagersTest {
 protected:
  // The links use CODIGO at both levels, so a line is the child of one link and the parent of the
  // next. Changing it must start a cascade of its own.
  void SetUp() override {
    ManagersTest::SetUp();
    for (rt::TableDef* t : {&unidades, &lineas, &sublineas}) add(*t);
    auto rel = [](rt::TableDef& p, rt::TableDef& c, rt::Key& k, rt::Field& pf, rt::Field& cf) {
      rt::RelationDef d;
      d.parent = &p;
      d.child = &c;
      d.childKey = &k;
      d.links = {{&pf, &cf}};
      d.updateRule = rt::RelationRule::Cascade;
      return d;
    };
    cl::addRelation(rel(unidades, lineas, lin.KeyCodigo, veh.CODIGO, lin.CODIGO));
    cl::addRelation(rel(lineas, sublineas, sub.KeyCodigo, lin.CODIGO, sub.CODIGO));
    ASSERT_EQ(cl::relate(unidades).Open(), cl::LevelBenign);
    // Vehicles, each with two lines of two sub-lines.
    for (const char* code : {"A", "B", "C", "D"}) {
      cl::FileManager& fm = cl::access(unidades);
      ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
      veh.CODIGO = code;
      ASSERT_EQ(fm.Insert(), cl::LevelBenign);
      for (int i = 0; i < 2; ++i) {
        insert(lineas, lin, code, "");
        // One sub-line of each vehicle, the last one stored, is marked "last". The trigger below
        // refuses that row alone, so a cascade can fail after other rows have already been
        // written.
        for (int j = 0; j < 2; ++j) insert(sublineas, sub, code, i == 1 && j == 1 ? "last" : "");
      }
    }
  }

  void insert(rt::TableDef& def, mt::Line& rec, const char* code, const char* text) {
    cl::FileManager& fm = cl::access(def);
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    rec.CODIGO = code;
    rec.TEXTO = text;
    ASSERT_EQ(fm.Insert(), cl::LevelBenign);
  }

  // Rows holding each code: vehicles, lines, sub-lines.
  std::string holding(const char* code) const {
    // An intact family reads "1 2 4" and a code nobody holds reads "0 0 0", so one comparison
    // covers all three levels.
    const std::string where = std::string("CODIGO = '") + code + "'";
    return std::to_string(rows("u.tps", "unidades", where)) + " " +
           std::to_string(rows("l.tps", "lineas", where)) + " " +
           std::to_string(rows("s.tps", "sublineas", where));
  }

  mt::Vehicle veh;
  mt::Line lin{"LIN"}, sub{"SUB"};
  rt::TableDef unidades = mt::table("unidades", "u.tps", &veh);
  rt::TableDef lineas = mt::table("lineas", "l.tps", &lin);
  rt::TableDef sublineas = mt::table("sublineas", "s.tps", &sub);
  mt::Responder answers;
};

// The new code reaches every grandchild; a failure at the third level (a
// sub-line that cannot be written, the sub-lines' file held by another
// program) writes nothing at any level.
TEST_F(UpdateCascadeTest, ANewCodeReachesTheGrandchildrenOrNothingIsWritten) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* trigger;  // refuses to write a sub-line
    bool held;            // another program reads the sub-lines' file
    bool saved;
  };
  // The cases run one after another on the same rows, so each has its own pair of codes. D is in
  // none of them and must read "1 2 4" after each.
  const Case cases[] = {
      {"every level written", "A", "Z", "", false, true},
      {"the last sub-line cannot be written", "B", "Y",
       "CREATE TRIGGER nowrite BEFORE UPDATE ON sublineas WHEN OLD.TEXTO = 'last' "
       "BEGIN SELECT RAISE(ABORT, 'no'); END",
       false, false},
      {"the sub-lines' file is held", "C", "X", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.trigger) {
      ASSERT_TRUE(exec("s.tps", c.trigger));
    }
    std::unique_ptr<mt::Reader> reader;
    if (c.held) reader = std::make_unique<mt::Reader>(path("s.tps"), "sublineas");
    answers.shown.clear();
    veh.CODIGO = c.from;
    ASSERT_EQ(cl::access(unidades).TryFetch(veh.KeyCodigo), cl::LevelBenign);
    veh.CODIGO = c.to;
    const int rc = cl::relate(unidades).Update();
    // The lock and the trigger are both removed before the rows are counted, so neither reaches
    // the checks or the next case.
    reader.reset();
    if (*c.trigger) {
      ASSERT_TRUE(exec("s.tps", "DROP TRIGGER nowrite"));
    }
    EXPECT_EQ(holding("D"), "1 2 4");
    if (c.saved) {
      EXPECT_EQ(rc, cl::LevelBenign);
      EXPECT_TRUE(answers.shown.empty());
      EXPECT_EQ(holding(c.to), "1 2 4");
      EXPECT_EQ(holding(c.from), "0 0 0");
    } else {
      EXPECT_NE(rc, cl::LevelBenign);
      // One failure gives one message, although the cascade passes through three tables.
      EXPECT_EQ(answers.shown.size(), 1u);
      EXPECT_EQ(holding(c.from), "1 2 4");
      EXPECT_EQ(holding(c.to), "0 0 0");
    }
  }
}

// A list table whose type number cascades into its entries on change and
// on delete.
class ListTest : public ManagersTest {
 protected:
  // Stores two heads, 100 and 200, with three entries each. The rules are read here, so a derived
  // fixture has to set them before SetUp runs.
  void SetUp() override {
    ManagersTest::SetUp();
    add(mtablas);
    add(chtablas);
    rt::RelationDef d;
    d.parent = &mtablas;
    d.child = &chtablas;
    d.childKey = &ent.KeyTipo;
    d.links = {{&head.TIPO, &ent.TIPO}};
    d.updateRule = updateRule;
    d.deleteRule = deleteRule;
    cl::addRelation(d);
    ASSERT_EQ(cl::relate(mtablas).Open(), cl::LevelBenign);
    for (int tipo : {100, 200}) {
      ASSERT_EQ(cl::access(mtablas).PrimeRecord(), cl::LevelBenign);
      head.TIPO = tipo;
      ASSERT_EQ(cl::access(mtablas).Insert(), cl::LevelBenign);
      for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(cl::access(chtablas).PrimeRecord(), cl::LevelBenign);
        ent.TIPO = tipo;
        ASSERT_EQ(cl::access(chtablas).Insert(), cl::LevelBenign);
      }
    }
  }

  void readHead(int tipo) {
    head.TIPO = tipo;
    ASSERT_EQ(cl::access(mtablas).TryFetch(head.KeyTipo), cl::LevelBenign);
  }

  // Plain members with a default, which derived fixtures replace in their constructors. The
  // framework calls SetUp after construction, so the replaced values reach the relation.
  rt::RelationRule updateRule = rt::RelationRule::Cascade;
  rt::RelationRule deleteRule = rt::RelationRule::Cascade;
  mt::ListHead head;
  mt::ListEntry ent;
  rt::TableDef mtablas = mt::table("mtablas", "mtablas.tps", &head);
  rt::TableDef chtablas = mt::table("chtablas", "chtablas.tps", &ent);
  mt::Responder answers;
};

TEST_F(ListTest, ANewTypeNumberMovesTheEntries) {
  readHead(100);
  head.TIPO = 150;
  EXPECT_EQ(cl::relate(mtablas).Update(), cl::LevelBenign);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 150"), 3);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 100"), 0);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 200"), 3);
  EXPECT_EQ(rows("mtablas.tps", "mtablas", "TIPO = 150"), 1);
  // SaveLinkValues: later edits still find the entries by the saved value.
  cl::relate(mtablas).SaveLinkValues();
  // The head is not read again. The second change, from 150 to 160, finds its entries through the
  // values just saved; with 100 still remembered it would find none.
  head.TIPO = 160;
  EXPECT_EQ(cl::relate(mtablas).Update(), cl::LevelBenign);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 160"), 3);
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(ListTest, AFailedCascadeOfAChangeWritesNothing) {
  readHead(100);
  head.TIPO = 150;
  {
    // The reader lives only inside this block, so the file is free again for the second attempt.
    // The buffer still holds 150 then, and nothing has to be typed again.
    mt::Reader reader(path("chtablas.tps"), "chtablas");
    EXPECT_NE(cl::relate(mtablas).Update(), cl::LevelBenign);
  }
  EXPECT_EQ(rows("mtablas.tps", "mtablas", "TIPO = 100"), 1);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 100"), 3);
  // The read copy still matches the file: trying again succeeds.
  EXPECT_EQ(cl::relate(mtablas).Update(), cl::LevelBenign);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 150"), 3);
}

class RestrictListTest : public ListTest {
 protected:
  RestrictListTest() { updateRule = deleteRule = rt::RelationRule::Restrict; }
};

// With entries present, neither the number nor the head may change. A refused update also puts the
// number back in the buffer, so the form does not show a value that was not stored.
TEST_F(RestrictListTest, RestrictStopsWith33Or34AndChangesNothing) {
  readHead(100);
  head.TIPO = 150;
  EXPECT_EQ(cl::relate(mtablas).Update(), cl::LevelNotify);
  EXPECT_EQ(head.TIPO.get(), rt::Decimal(100));  // put back
  readHead(100);
  EXPECT_EQ(cl::relate(mtablas).Delete(false), cl::LevelNotify);
  EXPECT_EQ(answers.captions(),
            (std::vector<std::string>{"Error de Integridad Referencial (Actualización)",
                                      "Error de Integridad Referencial (Borrado)"}));
  EXPECT_EQ(answers.shown[1].text,
            "Este registro esta siendo referenciado desde la tabla chtablas. Este registro no "
            "puede ser eliminado mientras exista esta referencia.");
  EXPECT_EQ(rows("mtablas.tps", "mtablas", "TIPO = 100"), 1);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 100"), 3);
}

class ClearListTest : public ListTest {
 protected:
  ClearListTest() { updateRule = deleteRule = rt::RelationRule::Clear; }
};

// Children lose their link and stay stored. The entries of 100 get 0, not the new number 150;
// deleting head 200 adds its three, which makes 6. Of the heads only 150 remains.
TEST_F(ClearListTest, ClearEmptiesTheLinksOfTheChildren) {
  readHead(100);
  head.TIPO = 150;
  EXPECT_EQ(cl::relate(mtablas).Update(), cl::LevelBenign);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 0"), 3);
  readHead(200);
  EXPECT_EQ(cl::relate(mtablas).Delete(false), cl::LevelBenign);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO = 0"), 6);
  EXPECT_EQ(rows("mtablas.tps", "mtablas"), 1);
  EXPECT_TRUE(answers.shown.empty());
}

// Parents that may share one number (policies of one number, its
// coverages): the children belong to the number, so deleting one of its
// parents leaves them and deleting the last one takes them; another
// number's children stay.
class SharedChildrenTest : public ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    add(polizas);
    add(coberturas);
    rt::RelationDef d;
    d.parent = &polizas;
    d.child = &coberturas;
    d.childKey = &cob.KeyCodigo;
    d.links = {{&pol.CODIGO, &cob.CODIGO}};
    d.deleteRule = rt::RelationRule::Cascade;
    // Names the parent's key under which other parents with the same number are found. A plain
    // cascade would take the children with the first parent deleted.
    d.sharedBy = &pol.KeyCodigo;
    cl::addRelation(d);
    ASSERT_EQ(cl::relate(polizas).Open(), cl::LevelBenign);
    // P2 has a parent and a child of its own and is not touched by the test, so its child shows
    // whether a delete stayed within its number.
    insert(polizas, pol, "P2");
    insert(coberturas, cob, "P2");
  }

  static long insert(rt::TableDef& def, mt::Line& rec, const char* number) {
    cl::FileManager& fm = cl::access(def);
    EXPECT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    rec.CODIGO = number;
    EXPECT_EQ(fm.Insert(), cl::LevelBenign);
    return rec.ID;
  }

  // Fetches by ID, because two parents can hold the same number and a fetch by number would not
  // say which one is meant.
  void deleteParent(long id) {
    pol.ID = id;
    ASSERT_EQ(cl::access(polizas).TryFetch(pol.KeyId), cl::LevelBenign);
    EXPECT_EQ(cl::relate(polizas).Delete(false), cl::LevelBenign);
  }

  long long children(const char* number) const {
    return rows("cob.tps", "coberturas", std::string("CODIGO = '") + number + "'");
  }

  mt::Line pol{"POL"}, cob{"COB"};
  rt::TableDef polizas = mt::table("polizas", "pol.tps", &pol);
  rt::TableDef coberturas = mt::table("coberturas", "cob.tps", &cob);
  mt::Responder answers;
};

// Both orders are tried, so the result cannot depend on which parent was stored first. Each pass
// removes everything it added for P1, which lets the second one start from the same counts.
TEST_F(SharedChildrenTest, TheLastParentOfANumberTakesItsChildren) {
  // The first parent of P1 deleted first, then the second first.
  for (bool firstFirst : {true, false}) {
    SCOPED_TRACE(firstFirst);
    const long one = insert(polizas, pol, "P1");
    const long two = insert(polizas, pol, "P1");
    insert(coberturas, cob, "P1");
    insert(coberturas, cob, "P1");
    deleteParent(firstFirst ? one : two);
    EXPECT_EQ(children("P1"), 2) << "another parent still holds P1";
    deleteParent(firstFirst ? two : one);
    EXPECT_EQ(children("P1"), 0);
    EXPECT_EQ(children("P2"), 1);
    EXPECT_EQ(rows("pol.tps", "polizas"), 1);
  }
  EXPECT_TRUE(answers.shown.empty());
}

// A parent whose cascade reaches more files than one transaction holds.
class WideDeleteTest : public ManagersTest {
 protected:
  // With the parent this makes 14 files, so the delete has to be split into several transactions.
  static constexpr int kChildren = 13;
  void SetUp() override {
    ManagersTest::SetUp();
    add(parentDef);
    for (int i = 0; i < kChildren; ++i) {
      recs.push_back(std::make_unique<mt::Line>("K"));
      labels.push_back("hijo" + std::to_string(i));
      files.push_back("h" + std::to_string(i) + ".tps");
    }
    // A loop of its own, after all the names are stored: the tables are given pointers into these
    // strings, and a vector that grows moves its strings, which could leave earlier pointers
    // dangling.
    for (int i = 0; i < kChildren; ++i) {
      defs.push_back(mt::table(labels[i].c_str(), files[i].c_str(), recs[i].get()));
    }
    for (int i = 0; i < kChildren; ++i) {
      add(defs[i]);
      rt::RelationDef d;
      d.parent = &parentDef;
      d.child = &defs[i];
      d.childKey = &recs[i]->KeyPadre;
      d.links = {{&veh.ID, &recs[i]->PADRE}};
      d.deleteRule = rt::RelationRule::Cascade;
      cl::addRelation(d);
    }
    ASSERT_EQ(cl::relate(parentDef).Open(), cl::LevelBenign);
    // Two parents with one child in each file. Parent 2 is the one that must keep all 13 of its
    // rows.
    for (int v = 0; v < 2; ++v) {
      ASSERT_EQ(cl::access(parentDef).PrimeRecord(), cl::LevelBenign);
      ASSERT_EQ(cl::access(parentDef).Insert(), cl::LevelBenign);
      for (int i = 0; i < kChildren; ++i) {
        cl::FileManager& fm = cl::access(defs[i]);
        ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
        recs[i]->PADRE = veh.ID.get();
        ASSERT_EQ(fm.Insert(), cl::LevelBenign);
      }
    }
  }

  // The default condition "1" is true for every row, so without an argument it counts all
  // children.
  long long childRows(const std::string& where = "1") {
    long long n = 0;
    for (int i = 0; i < kChildren; ++i) n += rows(files[i], labels[i], where);
    return n;
  }

  mt::Vehicle veh;
  rt::TableDef parentDef = mt::table("unidades", "u.tps", &veh);
  // Held by pointer so that a record stays where it is while the vector grows; tables and
  // relations keep the addresses of its fields.
  std::vector<std::unique_ptr<mt::Line>> recs;
  std::vector<std::string> labels, files;
  // A deque, because adding at its end does not move the tables already there, and the relations
  // keep their addresses.
  std::deque<rt::TableDef> defs;
  mt::Responder answers;
};

TEST_F(WideDeleteTest, DeletesInStepsChildrenFirstAndCanBeRepeated) {
  veh.ID = 1;
  ASSERT_EQ(cl::access(parentDef).TryFetch(veh.KeyId), cl::LevelBenign);
  {
    // The last child's file is held: the earlier steps go through, the
    // parent stays, and the delete can be repeated.
    mt::Reader reader(path(files.back()), labels.back());
    answers.answers = {rt::ButtonNo};
    EXPECT_NE(cl::relate(parentDef).Delete(false), cl::LevelBenign);
  }
  EXPECT_EQ(answers.captions(), std::vector<std::string>{"Error en Borrar Registro"});
  EXPECT_EQ(rows("u.tps", "unidades", "ID = 1"), 1);
  EXPECT_GE(rows(files.back(), labels.back(), "PADRE = 1"), 1);
  // Fetched again after the failed attempt, so the repeated delete starts from the stored record.
  // It must cope with files whose children may already be gone.
  ASSERT_EQ(cl::access(parentDef).TryFetch(veh.KeyId), cl::LevelBenign);
  EXPECT_EQ(cl::relate(parentDef).Delete(false), cl::LevelBenign);
  EXPECT_EQ(rows("u.tps", "unidades"), 1);
  EXPECT_EQ(childRows("PADRE = 1"), 0);
  EXPECT_EQ(childRows("PADRE = 2"), kChildren);
}

// Another station adds a child to a file of the first step after that step
// and before the parent goes: it goes with the parent.
TEST_F(WideDeleteTest, AChildAddedBetweenTheStepsGoesWithTheParent) {
  veh.ID = 1;
  ASSERT_EQ(cl::access(parentDef).TryFetch(veh.KeyId), cl::LevelBenign);
  int steps = 0;
  bool added = false;
  // The hook runs between the steps of a delete. It acts on its second call, when the first child
  // file has already been emptied of this parent's rows.
  cl::betweenDeleteSteps() = [&] {
    if (++steps != 2) return;
    const std::string t = labels.front();
    // Copies a child of parent 2 with all its columns and changes only the ID and the parent. 99
    // is free, as the file has held only two rows.
    added = exec(files.front(), "CREATE TEMP TABLE copia AS SELECT * FROM " + t +
                                    " WHERE PADRE = 2 LIMIT 1; UPDATE copia SET ID = 99, PADRE = 1;"
                                    " INSERT INTO " +
                                    t + " SELECT * FROM copia;");
  };
  EXPECT_EQ(cl::relate(parentDef).Delete(false), cl::LevelBenign);
  // The hook is shared and refers to local variables, so it is cleared before the ASSERT below can
  // leave the test.
  cl::betweenDeleteSteps() = nullptr;
  ASSERT_TRUE(added) << "the other station's child was not added";
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(rows("u.tps", "unidades", "ID = 1"), 0);
  EXPECT_EQ(childRows("PADRE = 1"), 0);
  EXPECT_EQ(childRows("PADRE = 2"), kChildren);
  EXPECT_TRUE(answers.shown.empty());
}

// The refusal shows in status() and as a message, so a caller has to check status() before it
// writes anything.
TEST_F(WideDeleteTest, ATransactionRefusesMoreFilesThanItHolds) {
  std::vector<cl::FileManager*> all{&cl::access(parentDef)};
  for (auto& d : defs) all.push_back(&cl::access(d));
  cl::Transaction tx(all);
  EXPECT_NE(tx.status(), cl::LevelBenign);
  EXPECT_EQ(answers.captions(), std::vector<std::string>{"Transacción Cancelada"});
}

}  // namespace
