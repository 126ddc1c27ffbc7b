// Connections of closed files kept idle for the next open of the same file.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sqlitefile.h"
#include "runtime/tablefile.h"
#include "runtime/tablefile_testutil.h"

namespace {

namespace fs = std::filesystem;
using rt::FileError;
using tftest::RawDb;
using tftest::said;
using tftest::Unit;

class IdleFilesTest : public tftest::WorkFolder {
 protected:
  void SetUp() override {
    WorkFolder::SetUp();
    rt::closeIdleFiles();
  }
  void TearDown() override {
    rt::closeIdleFiles();
    WorkFolder::TearDown();
  }

  // A file with units 1..n, closed again: its connection left idle.
  void makeUnits(int n) {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    for (int i = 1; i <= n; ++i) {
      uni.clear();
      uni.ID = i;
      uni.CODIGO = "U" + std::to_string(i);
      uni.NOMBRE = "Unidad " + std::to_string(i);
      ASSERT_NE(f.add(), 0);
    }
  }

  Unit uni;
  rt::TableDef uniDef = tftest::makeDef("unidades", "units.tps", uni);
};

TEST_F(IdleFilesTest, TheNextOpenTakesTheIdleConnectionBack) {
  makeUnits(3);
  EXPECT_EQ(rt::idleFiles(), 1u);
  {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(rt::idleFiles(), 0u);
    EXPECT_EQ(f.count(), 3);
    uni.CODIGO = "u2";
    ASSERT_TRUE(f.fetch(uni.KeyCodigo));
    EXPECT_EQ(uni.ID.get(), 2);
    // Read-only opens take a connection opened for writing too.
  }
  rt::TableFile r(uniDef);
  ASSERT_TRUE(r.open(rt::OpenMode::ReadOnly));
  EXPECT_EQ(rt::idleFiles(), 0u);
  EXPECT_TRUE(r.readOnly());
  EXPECT_EQ(r.add(), 0);
  EXPECT_EQ(r.error(), FileError::NoAccess);
}

TEST_F(IdleFilesTest, AnIdleConnectionHoldsNoLock) {
  makeUnits(2);
  ASSERT_EQ(rt::idleFiles(), 1u);
  RawDb other(pathOf("units.tps"));
  sqlite3_busy_timeout(other.db(), 0);
  EXPECT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK) << other.errmsg();
  EXPECT_EQ(other.exec("COMMIT"), SQLITE_OK);
}

TEST_F(IdleFilesTest, WritesOfAnotherProgramAreSeenThroughTheIdleConnection) {
  makeUnits(3);
  {
    // Read once more so that the idle connection holds the file's pages.
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    uni.CODIGO = "U3";
    ASSERT_TRUE(f.fetch(uni.KeyCodigo));
  }
  RawDb other(pathOf("units.tps"));
  ASSERT_EQ(other.exec("DELETE FROM unidades WHERE ID = 3; "
                       "INSERT INTO unidades(ID, CODIGO, \"CODIGO$key\", NOMBRE, \"NOMBRE$key\") "
                       "VALUES (9, 'X9', 'X9', 'Nueva', 'NUEVA')"),
            SQLITE_OK)
      << other.errmsg();
  rt::TableFile f(uniDef);
  ASSERT_TRUE(f.open());
  EXPECT_EQ(rt::idleFiles(), 0u);
  EXPECT_EQ(f.count(), 3);
  uni.CODIGO = "U3";
  EXPECT_FALSE(f.fetch(uni.KeyCodigo));
  EXPECT_EQ(f.error(), FileError::NotFound);
  uni.CODIGO = "x9";
  ASSERT_TRUE(f.fetch(uni.KeyCodigo));
  EXPECT_EQ(uni.NOMBRE.get(), "Nueva");
}

// The path no longer names the file the idle connection opened, or the
// open wants something the connection cannot give: a fresh open.
TEST_F(IdleFilesTest, AnIdleConnectionThatNoLongerFitsIsClosed) {
  const std::string path = pathOf("units.tps");
  {
    makeUnits(2);
    // Replaced by a file of 5 units.
    fs::rename(path, pathOf("old.tps"));
    makeUnits(5);
    fs::rename(pathOf("old.tps"), path);
    EXPECT_EQ(rt::idleFiles(), 1u);  // the second file's connection
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(rt::idleFiles(), 0u);
    EXPECT_EQ(f.count(), 2);
  }
  {
    // Removed.
    ASSERT_EQ(rt::idleFiles(), 1u);
    fs::remove(path);
    rt::TableFile f(uniDef);
    f.setCreate(false);
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), FileError::NoFile);
    EXPECT_EQ(rt::idleFiles(), 0u);
  }
  {
    // Overwritten in place with what is no database.
    makeUnits(1);
    ASSERT_EQ(rt::idleFiles(), 1u);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
    rt::TableFile f(uniDef);
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), FileError::Damaged);
    EXPECT_EQ(rt::idleFiles(), 0u);
    fs::remove(path);
  }
  {
    // Another layout over the same file: its own columns.
    makeUnits(1);
    ASSERT_EQ(rt::idleFiles(), 1u);
    struct Other : rt::Record {
      Other() : Record("OTR") {}
      rt::LongField ID{this, "ID"};
      rt::StringField EXTRA{this, "EXTRA", 10};
    } other;
    rt::TableDef otherDef = tftest::makeDef("unidades", "units.tps", other);
    rt::TableFile f(otherDef);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(rt::idleFiles(), 0u);
    f.setRecordOrder();
    ASSERT_TRUE(f.next()) << said(f.status());
    EXPECT_EQ(other.ID.get(), 1);
  }
}

TEST_F(IdleFilesTest, TheIdleConnectionsAreBoundedAndClosedOnRequest) {
  std::vector<std::unique_ptr<rt::TableDef>> defs;
  for (std::size_t i = 0; i < rt::kIdleFiles + 3; ++i) {
    defs.push_back(std::make_unique<rt::TableDef>(
        tftest::makeDef("unidades", "u" + std::to_string(i) + ".tps", uni)));
    rt::TableFile f(*defs.back());
    ASSERT_TRUE(f.open());
  }
  EXPECT_EQ(rt::idleFiles(), rt::kIdleFiles);
  // The longest idle went first.
  rt::TableFile first(*defs.front());
  ASSERT_TRUE(first.open());
  EXPECT_EQ(rt::idleFiles(), rt::kIdleFiles);
  first.close();
  rt::closeIdleFiles();
  EXPECT_EQ(rt::idleFiles(), 0u);
}

}  // namespace

// A handle closed and opened again reads through its new connection's
// columns, wherever the new connection was made.
TEST_F(IdleFilesTest, AHandleOpenedAgainReadsItsNumbersWhole) {
  makeUnits(2);
  {
    rt::TableFile f(uniDef);
    ASSERT_TRUE(f.open());
    uni.CODIGO = "U2";
    ASSERT_TRUE(f.fetch(uni.KeyCodigo));
    uni.IMPORTE = rt::Decimal::fromUnits(1234, 2);
    ASSERT_TRUE(f.put());
  }
  std::vector<std::string> scribbled;
  rt::TableFile f(uniDef);
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(f.open());
    uni.clear();
    uni.CODIGO = "U2";
    ASSERT_TRUE(f.fetch(uni.KeyCodigo));
    EXPECT_EQ(uni.IMPORTE.get(), rt::Decimal::fromUnits(1234, 2)) << "round " << round;
    f.close();
    rt::closeIdleFiles();
    // Memory the closed connection held is taken and written over, all
    // but blocks of the connection's own size, which the next open may
    // take again at the same place.
    for (std::size_t size = 16; size <= 4096; size += 16) {
      if (size + 256 > sizeof(rt::detail::SqlFile) && size < sizeof(rt::detail::SqlFile) + 256)
        continue;
      scribbled.emplace_back(size, '\x7f');
    }
  }
}
