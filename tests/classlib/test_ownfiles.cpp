// What the user is told of a table file that is not the folder's own: a
// link under its name when it opens, another program's file put under it
// that is no table of its own while the program runs. Message 26 names it,
// the program ends, and nothing is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "managers_fixture.h"

namespace {

namespace fs = std::filesystem;

class OwnFilesTest : public mt::ManagersTest {
 protected:
  static std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  mt::Vehicle veh;
  rt::TableDef unidades = mt::table("unidades", "mq000064.tps", &veh);
  mt::Responder answers;
};

TEST_F(OwnFilesTest, Message26NamesALinkOrAReplacementAndNothingIsWritten) {
  struct Case {
    const char* name;
    bool openFirst;  // the program had the real file open
    const char* said;
  };
  for (const Case& c :
       {Case{"a link at opening", false, "Enlace a otro archivo (mq000064.tps apunta a "},
        Case{"a replacement while open", true,
             "Otro programa reemplazó el archivo mq000064.tps mientras se usaba"}}) {
    SCOPED_TRACE(c.name);
    const std::string outside = dir_ + "/veh.otra";
    { std::ofstream(outside, std::ios::binary) << "de otro programa"; }
    cl::FileManager& fm = add(unidades);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    if (c.openFirst) {
      ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
      veh.CODIGO = "U01";
      ASSERT_EQ(fm.Insert(), cl::LevelBenign);
      fs::remove(path("mq000064.tps"));
    }
    fs::create_symlink(outside, path("mq000064.tps"));
    answers.shown.clear();
    ended_.clear();
    veh.CODIGO = "U01";
    // A new record's first write, or the first read of the run.
    EXPECT_EQ(c.openFirst ? fm.PrimeRecord() : fm.TryFetch(veh.KeyCodigo), cl::LevelFatal);
    EXPECT_EQ(ended_, std::vector<int>{26});
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].caption, "Error de Acceso");
    const std::string& text = answers.shown[0].text;
    EXPECT_EQ(text.rfind("Archivo (unidades) no pudo ser abierto.  Error: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    EXPECT_EQ(bytes(outside), "de otro programa");
    cl::killAll();
    fs::remove(path("mq000064.tps"));
  }
}

}  // namespace
