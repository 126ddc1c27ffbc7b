// Purges by date range: which rows go, which stay, and what goes with them.

#include <gtest/gtest.h>

#include "dictionary/operations.h"
#include "runtime/datetime.h"
#include "shell/purge.h"
#include "shell_fixture.h"

namespace {

// Fills real tables through the shared fixture, runs shell::PurgeByDate on them and compares what
// is left with what each range should spare. The load tests write rows with addLoads, purge, then
// read the dates back in key order through loadDates, with the table closed again after each step.
// The claims test follows a second table whose rows must go with their parent, and the last test
// checks the list that ties each purge to its table, date field and key.
rt::DayNumber day(int d, int m, int y) { return *rt::dateFromYmd(y, m, d); }

class PurgeTest : public shelltest::ShellTest {
 protected:
  // Loads dated 0 (no date), 28/02, 01/03, 15/03, 31/03 and 01/04/2014.
  void addLoads() {
    cl::FileManager& fm = cl::access(dict::cargas);
    ASSERT_EQ(fm.Open(), 0);
    // Inserted out of date order, so the sorted dates read back come from the key and not from the
    // order of insertion.
    for (rt::DayNumber d : {day(1, 4, 2014), day(28, 2, 2014), 0, day(15, 3, 2014), day(1, 3, 2014),
                            day(31, 3, 2014)}) {
      fm.record().clear();
      dict::CAR.FECHA = d;
      dict::CAR.UNIDAD = "U1";
      ASSERT_EQ(fm.Insert(), 0);
    }
    fm.Close();
  }

  // Returns the dates ascending by KeyFecha, with a row without a date (0) first; the expected
  // lists must be written in that order.
  std::vector<rt::DayNumber> loadDates() {
    std::vector<rt::DayNumber> out;
    cl::FileManager& fm = cl::access(dict::cargas);
    EXPECT_EQ(fm.Open(), 0);
    fm.SetOrder(dict::CAR.KeyFecha);
    while (fm.TryNext() == 0) out.push_back(dict::CAR.FECHA);
    fm.Close();
    return out;
  }

  const shell::PurgeTable& cargas() { return *shell::findPurgeTable("eliminaCargas"); }
};

TEST_F(PurgeTest, DeletesTheRangeInclusiveAndKeepsTheRest) {
  struct Case {
    const char* why;
    rt::DayNumber from, to;
    std::vector<rt::DayNumber> kept;
  };
  // Both ends count: 01/03 and 31/03 go with March. A start of 0 also takes the undated row, since
  // 0 lies inside 0 to 31/03.
  const Case cases[] = {
      {"March", day(1, 3, 2014), day(31, 3, 2014), {0, day(28, 2, 2014), day(1, 4, 2014)}},
      {"both dates empty: only the rows without a date",
       0,
       0,
       {day(28, 2, 2014), day(1, 3, 2014), day(15, 3, 2014), day(31, 3, 2014), day(1, 4, 2014)}},
      {"no start date: everything up to the end", 0, day(31, 3, 2014), {day(1, 4, 2014)}},
      {"start after end: nothing",
       day(10, 3, 2014),
       day(1, 3, 2014),
       {0, day(28, 2, 2014), day(1, 3, 2014), day(15, 3, 2014), day(31, 3, 2014), day(1, 4, 2014)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    addLoads();
    shell::PurgeResult r = shell::PurgeByDate(cargas(), c.from, c.to);
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(loadDates(), c.kept);
    // March keeps 3 of the 6 loads, so 3 were deleted; a start after the end keeps 6, so 0.
    EXPECT_EQ(r.deleted, 6 - static_cast<long>(c.kept.size()));
    // Start the next case from an empty table.
    shell::PurgeByDate(cargas(), 0, day(31, 12, 2099));
    // A leftover row would spoil the next case, whose count assumes exactly six loads.
    ASSERT_TRUE(loadDates().empty());
  }
}

TEST_F(PurgeTest, EmptyTableEndsAtOnce) {
  int calls = 0;
  shell::PurgeResult r =
      shell::PurgeByDate(cargas(), day(1, 3, 2014), day(31, 3, 2014), [&] { ++calls; });
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.deleted, 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(PurgeTest, AClaimTakesItsPicturesAlong) {
  cl::FileManager& sin = cl::access(dict::siniestros);
  cl::FileManager& ima = cl::access(dict::imaSin);
  ASSERT_EQ(sin.Open(), 0);
  ASSERT_EQ(ima.Open(), 0);
  std::vector<int> ids;
  for (rt::DayNumber d : {day(5, 3, 2014), day(5, 4, 2014)}) {
    sin.record().clear();
    dict::SIN.FECHA = d;
    ASSERT_EQ(sin.Insert(), 0);
    // The test never sets the ID; it is there to read only once Insert has run.
    ids.push_back(dict::SIN.ID);
    for (int i = 0; i < 2; ++i) {
      ima.record().clear();
      dict::ISI.SINESTRO = dict::SIN.ID.get();
      ASSERT_EQ(ima.Insert(), 0);
    }
  }
  ima.Close();
  sin.Close();
  int repaints = 0;
  shell::PurgeResult r = shell::PurgeByDate(*shell::findPurgeTable("eliminaSiniestros"),
                                            day(1, 3, 2014), day(31, 3, 2014), [&] { ++repaints; });
  EXPECT_EQ(r.level, 0);
  // Counts claims only: the two pictures deleted with the March claim are not added.
  EXPECT_EQ(r.deleted, 1);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(rows(dict::siniestros), 1);
  EXPECT_EQ(rows(dict::imaSin), 2);
  ASSERT_EQ(ima.Open(), 0);
  ima.SetRecordOrder();
  while (ima.TryNext() == 0) EXPECT_EQ(dict::ISI.SINESTRO, ids[1]);
  ima.Close();
}

TEST(PurgeTables, TheFourPurges) {
  const char* const names[] = {"eliminaCargas", "eliminaInfracciones", "eliminaBitacora",
                               "eliminaSiniestros"};
  ASSERT_EQ(shell::purgeTables().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const shell::PurgeTable& t = shell::purgeTables()[i];
    EXPECT_EQ(t.procedure, names[i]);
    // Compares addresses: the key must be built on this very field, not on one with an equal
    // value.
    EXPECT_EQ(&t.dateKey->component(), t.dateField);
    EXPECT_EQ(t.dateKey->owner(), t.table->record);
  }
  EXPECT_EQ(shell::findPurgeTable("eliminaBitacora")->caption, "Eliminar eventos de la bitácora");
  EXPECT_EQ(shell::findPurgeTable("otra"), nullptr);
}

}  // namespace
