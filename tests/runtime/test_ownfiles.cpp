// A table file is the folder's own: a link under its name is never
// followed, and a file another program puts under its name while the
// program runs is the one read and written from then on.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/tablefile.h"
#include "runtime/tablefile_testutil.h"

namespace {

namespace fs = std::filesystem;
using rt::FileError;
using tftest::RawDb;
using tftest::said;
using tftest::Unit;

class OwnFilesTest : public tftest::WorkFolder {
 protected:
  void SetUp() override {
    WorkFolder::SetUp();
    fs::create_directories(dir_ / "datos");
    fs::create_directories(dir_ / "otra");
    rt::setWorkingFolder((dir_ / "datos").string());
  }
  void TearDown() override {
    rt::closeIdleFiles();
    WorkFolder::TearDown();
  }

  std::string data(const std::string& name) const { return (dir_ / "datos" / name).string(); }
  static std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A table file of one unit, U01, at `path`.
  void makeTable(const std::string& path) {
    const std::string keep = rt::workingFolder();
    rt::setWorkingFolder(fs::path(path).parent_path().string());
    {
      rt::TableFile f(def);
      ASSERT_TRUE(f.open()) << said(f.status());
      ASSERT_GT(add(f, "U01", "Camión"), 0);
    }
    rt::closeIdleFiles();
    fs::rename(fs::path(path).parent_path() / "mq000064.tps", path);
    rt::setWorkingFolder(keep);
  }
  rt::Position add(rt::TableFile& f, const char* code, const char* name) {
    uni.clear();
    uni.CODIGO = code;
    uni.NOMBRE = name;
    return f.add();
  }
  std::string nameOf(rt::TableFile& f, const char* code) {
    uni.CODIGO = code;
    return f.fetch(uni.KeyCodigo) ? uni.NOMBRE.get() : "(" + said(f.status()) + ")";
  }

  Unit uni;
  rt::TableDef def = tftest::makeDef("unidades", "mq000064.tps", uni);
};

// Wherever the link points, the file is refused when it opens, by a status
// naming it and its target, and nothing is written through it; so too when
// the program had the real file open before.
TEST_F(OwnFilesTest, ATableFileThatIsALinkIsRefusedAtItsOpeningNamingIt) {
  makeTable((dir_ / "otra" / "veh.tps").string());
  const std::string outside = bytes((dir_ / "otra" / "veh.tps").string());
  struct Case {
    const char* name;
    std::string target;
    bool openedBefore;
  };
  for (const Case& c : {Case{"a table of another folder", "../otra/veh.tps", false},
                        Case{"another file of the folder", "mq000065.tps", false},
                        Case{"nothing", "../otra/falta.tps", false},
                        Case{"after the real file was open", "../otra/veh.tps", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove(data("mq000064.tps"));
    fs::remove(data("mq000065.tps"));
    if (c.target == "mq000065.tps") makeTable(data("mq000065.tps"));
    if (c.openedBefore) {
      makeTable(data("mq000064.tps"));
      rt::TableFile f(def);
      ASSERT_TRUE(f.open()) << said(f.status());
      f.close();  // its connection stays idle
      fs::remove(data("mq000064.tps"));
    }
    fs::create_symlink(c.target, data("mq000064.tps"));
    rt::TableFile f(def);
    EXPECT_FALSE(f.open() && add(f, "U02", "Grúa") > 0);
    EXPECT_EQ(f.error(), FileError::Failed);
    EXPECT_NE(said(f.status()).find("mq000064.tps apunta a " + c.target), std::string::npos)
        << said(f.status());
    EXPECT_TRUE(fs::is_symlink(data("mq000064.tps")));
    EXPECT_EQ(bytes((dir_ / "otra" / "veh.tps").string()), outside);
    EXPECT_FALSE(fs::exists(dir_ / "otra" / "falta.tps"));
  }
}

// A copy renamed over the open file (a backup restored, a sync tool): the
// next write goes into it, outside or inside a transaction, and once the
// user's next step begins reads show it.
TEST_F(OwnFilesTest, ATableFileReplacedWhileOpenIsOpenedAgain) {
  enum class Next { Write, Transaction, UserStep };
  for (Next next : {Next::Write, Next::Transaction, Next::UserStep}) {
    SCOPED_TRACE(static_cast<int>(next));
    fs::remove(data("mq000064.tps"));
    rt::TableFile f(def);
    ASSERT_TRUE(f.open()) << said(f.status());
    ASSERT_GT(add(f, "U01", "Camión"), 0);
    fs::copy_file(data("mq000064.tps"), data("copia.tps"));
    ASSERT_EQ(RawDb(data("copia.tps")).exec("UPDATE unidades SET NOMBRE = 'Grúa'"), SQLITE_OK);
    fs::rename(data("copia.tps"), data("mq000064.tps"));

    RawDb now(data("mq000064.tps"));
    switch (next) {
      case Next::Write:
        nameOf(f, "U01");
        uni.NOMBRE = "Volteo";
        EXPECT_TRUE(f.put()) << said(f.status());
        EXPECT_EQ(now.scalar("SELECT count(*) FROM unidades WHERE NOMBRE = 'Volteo'"), 1);
        break;
      case Next::Transaction:
        ASSERT_TRUE(rt::beginTransaction({&f}).ok()) << said(rt::lastFileStatus());
        EXPECT_GT(add(f, "U02", "Pipa"), 0) << said(f.status());
        EXPECT_TRUE(rt::commitTransaction().ok()) << said(rt::lastFileStatus());
        EXPECT_EQ(now.scalar("SELECT count(*) FROM unidades WHERE CODIGO = 'U02'"), 1);
        break;
      case Next::UserStep:
        rt::beginUserStep();
        EXPECT_EQ(nameOf(f, "U01"), "Grúa");
        rt::endUserSteps();
        break;
    }
    EXPECT_EQ(now.scalar("SELECT count(*) FROM unidades WHERE NOMBRE = 'Grúa'"),
              next == Next::Write ? 0 : 1);
  }
}

// A new record's placeholder, then a copy renamed over the file: the copy's
// own record at the placeholder's position is never written over by the
// settling (the user lost another program's record K9 so), while a copy
// taken with the placeholder in it holds it still.
TEST_F(OwnFilesTest, APlaceholderIsSettledOnlyInTheFileThatHoldsIt) {
  for (bool copyHoldsIt : {false, true}) {
    SCOPED_TRACE(copyHoldsIt ? "a copy with the placeholder" : "another program's rows");
    fs::remove(data("mq000064.tps"));
    rt::TableFile f(def);
    ASSERT_TRUE(f.open()) << said(f.status());
    ASSERT_GT(add(f, "U01", "Camión"), 0);
    if (!copyHoldsIt) {
      fs::copy_file(data("mq000064.tps"), data("copia.tps"));
      RawDb copy(data("copia.tps"));
      ASSERT_EQ(copy.exec("UPDATE unidades SET CODIGO = 'K8', \"CODIGO$key\" = 'K8'"), SQLITE_OK);
      ASSERT_EQ(copy.exec("INSERT INTO unidades (ID, CODIGO, \"CODIGO$key\", NOMBRE) "
                          "VALUES (2, 'K9', 'K9', 'Pipa')"),
                SQLITE_OK);
    }
    uni.clear();
    uni.ID = 2;
    const rt::Position pos = f.addPlaceholder();
    ASSERT_EQ(pos, 2);
    if (copyHoldsIt) fs::copy_file(data("mq000064.tps"), data("copia.tps"));
    fs::rename(data("copia.tps"), data("mq000064.tps"));

    uni.CODIGO = "KN";
    uni.NOMBRE = "Nueva";
    EXPECT_EQ(f.holdsPlaceholder(pos), copyHoldsIt);
    EXPECT_EQ(f.settle(pos), copyHoldsIt);
    RawDb now(data("mq000064.tps"));
    if (copyHoldsIt) {
      EXPECT_EQ(now.scalar("SELECT count(*) FROM unidades WHERE CODIGO = 'KN'"), 1);
    } else {
      EXPECT_EQ(f.error(), FileError::NotFound);
      EXPECT_EQ(now.scalar("SELECT count(*) FROM unidades WHERE CODIGO = 'K9' AND ID = 2 "
                           "AND NOMBRE = 'Pipa'"),
                1);
      EXPECT_EQ(now.scalar("SELECT count(*) FROM unidades WHERE CODIGO = 'KN'"), 0);
    }
  }
}

// Replaced by what the program cannot take as its table: every use says that
// another program replaced it and that the program must be started again,
// never a refused write to be tried again, and the replacement is left as
// it is.
TEST_F(OwnFilesTest, AFileReplacedByNoTableOfItsOwnSaysToStartAgain) {
  makeTable((dir_ / "otra" / "veh.tps").string());
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "not a table");
    fs::remove(data("mq000064.tps"));
    rt::TableFile f(def);
    ASSERT_TRUE(f.open()) << said(f.status());
    ASSERT_GT(add(f, "U01", "Camión"), 0);
    if (link) {
      fs::remove(data("mq000064.tps"));
      fs::create_symlink("../otra/veh.tps", data("mq000064.tps"));
    } else {
      std::ofstream(data("otro.tps"), std::ios::binary) << "esto no es una tabla";
      fs::rename(data("otro.tps"), data("mq000064.tps"));
    }
    const std::string there = bytes(data("mq000064.tps"));
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_EQ(add(f, "U02", "Grúa"), 0);
      EXPECT_EQ(f.error(), FileError::Damaged);
      const std::string text = said(f.status());
      EXPECT_NE(text.find("Otro programa reemplazó el archivo mq000064.tps"), std::string::npos)
          << text;
      EXPECT_NE(text.find("inicie el programa de nuevo"), std::string::npos) << text;
    }
    rt::beginUserStep();
    rt::endUserSteps();
    EXPECT_EQ(nameOf(f, "U01").find("Otro programa reemplazó"), 1u);
    EXPECT_EQ(bytes(data("mq000064.tps")), there);
  }
}

}  // namespace
