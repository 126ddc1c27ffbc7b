// Cities: the map file chosen, kept and opened with its program, the
// incremental locator, names that must be unique.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "dictionary/people.h"
#include "people/ciudades.h"
#include "people_fixture.h"

namespace {

using dict::CIU;

// Runs the city form and the city list through scripted user sessions, then checks the stored
// rows, the messages shown and the paths that reached the opener. Steps are queued on a
// rt::TestDriver first and take effect only inside run(). The fixture's dialogAnswers has to be
// filled before run(), while opened and dialogs are read after it. CIU is one shared record
// buffer: stores write it, and change and view requests work on the city it holds, so the order of
// stores, fetches and runs matters.
class CiudadesTest : public peopletest::PeopleTest {
 protected:
  // CIU still holds this city after the store. EnterNeverPressesTheButtonsAndViewLocksEverything
  // relies on that when it asks for ChangeRecord without a fetch.
  void storeCity(const char* name, const std::string& map = {}) {
    add(dict::ciudades, [&] {
      CIU.NOMBRE = name;
      CIU.UBICACION = map;
    });
  }
  // The two bytes only make the file exist with some content. The check is EXPECT_NE because
  // ASSERT macros need a function returning void, and this one returns the path.
  std::string mapFile(const char* name) {
    std::string p = path(name);
    FILE* f = std::fopen(p.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f) {
      std::fputs("PK", f);
      std::fclose(f);
    }
    return p;
  }
  long long cities() const { return rows("mq000009.tps", "ciudades"); }
};

struct OpenCase {
  const char* why;
  // A leading '@' is a mark, not part of the name: "@abre.sh" creates abre.sh and makes the typed
  // name a symbolic link to it.
  const char* file;   // created in the working folder; empty: none
  const char* typed;  // relative to the working folder; "" leaves the field empty
  bool opens;
};

class CiudadesOpenTest : public CiudadesTest, public ::testing::WithParamInterface<OpenCase> {};

// Each case inserts one city and ends with OK, so a path that is refused still leaves the city
// saved and the final count is 1 either way.
TEST_P(CiudadesOpenTest, FormOpensTheMapFileOnlyWhenItExists) {
  const OpenCase& c = GetParam();
  if (*c.file == '@') {
    // The typed name is a link to the file.
    mapFile(c.file + 1);
    std::filesystem::create_symlink(path(c.file + 1), path(c.typed));
  } else if (*c.file) {
    mapFile(c.file);
  }
  // An empty typed value stays an empty string and leaves the field blank, while "." goes through
  // path() and names the working folder itself.
  std::string typed = *c.typed ? path(c.typed) : "";
  rt::TestDriver d;
  d.wait("UpdateCiudades").set("?CIU:NOMBRE", "Saltillo").set("?CIU:UBICACION", typed);
  // Before the city is saved, the path in the field is the one opened.
  d.press("?GoogleEarth");
  // The answer has to be queued between the button and the next wait, because the message is up at
  // that moment. It is queued only where a refusal is expected.
  if (!c.opens) d.answer("Aceptar", "archivo");
  d.wait("UpdateCiudades").press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateCiudades, cl::InsertRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  if (c.opens) {
    // Comparing the whole vector checks both that one opening took place and that the path arrived
    // in one piece, spaces and semicolon included.
    EXPECT_EQ(opened, std::vector<std::string>{typed});
    EXPECT_TRUE(d.messages().empty());
  } else {
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(d.messages()[0].request.caption, "Ir a la ciudad en Google Earth");
    // The message says which file it is.
    if (!typed.empty()) {
      EXPECT_NE(d.messages()[0].request.text.find(typed), std::string::npos);
    }
  }
  EXPECT_EQ(cities(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CiudadesOpenTest,
    ::testing::Values(OpenCase{"existing", "saltillo.kmz", "saltillo.kmz", true},
                      OpenCase{"missing", "", "borrado.kmz", false},
                      OpenCase{"a folder", "", ".", false}, OpenCase{"no path", "", "", false},
                      // A name that a shell would read as two commands is one file.
                      OpenCase{"shell text", "a; touch x.kmz", "a; touch x.kmz", true},
                      OpenCase{"kml in capitals", "RUTA.KML", "RUTA.KML", true},
                      // Only the kinds the button is for go to the opener.
                      OpenCase{"a script", "abre.sh", "abre.sh", false},
                      OpenCase{"a launcher", "mapa.desktop", "mapa.desktop", false},
                      OpenCase{"no kind", "saltillo", "saltillo", false},
                      OpenCase{"a link to a script", "@abre.sh", "mapa.kmz", false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "a; touch" style reasons are
      // rewritten: "a folder" becomes "a_folder". The reasons must stay distinct after this. The
      // cast is needed because isalnum is undefined for negative char values.
      std::string n = info.param.why;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(CiudadesTest, ChosenMapFileIsKeptAndACancelledDialogChangesNothing) {
  std::string kmz = mapFile("monterrey.kmz");
  std::string other = mapFile("otro.kmz");
  storeCity("Monterrey", kmz);
  CIU.NOMBRE = "Monterrey";
  ASSERT_TRUE(fetch(dict::ciudades, CIU.KeyNombre));
  // The answers are used in order, one for each press of ?LookupFile: the first cancels and leaves
  // kmz in the field, the second puts other there.
  dialogAnswers = {std::nullopt, other};
  rt::TestDriver d;
  d.wait("UpdateCiudades")
      .expect("caption", "Modificaciones")
      .expect("enabled", "?CIU:NOMBRE")
      .press("?LookupFile")  // cancelled
      .expect("value", "?CIU:UBICACION", kmz)
      .press("?LookupFile")
      .expect("value", "?CIU:UBICACION", other)
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateCiudades, cl::ChangeRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].title, "Select A File");
  ASSERT_EQ(dialogs[0].filters.size(), 1u);
  EXPECT_EQ(dialogs[0].filters[0].name, "All files");
  EXPECT_EQ(dialogs[0].filters[0].pattern, "*.kmz");
  // Fetching again replaces the buffer with the stored record, so the check below reads what was
  // saved and not what the form left behind.
  CIU.NOMBRE = "Monterrey";
  ASSERT_TRUE(fetch(dict::ciudades, CIU.KeyNombre));
  EXPECT_EQ(CIU.UBICACION.get(), other);
}

// Enter on ?OK moves the focus on to ?CANCEL. Had it pressed the button, the form would have
// closed and the steps that follow would have no form to act on.
TEST_F(CiudadesTest, EnterNeverPressesTheButtonsAndViewLocksEverything) {
  storeCity("Torreón");
  rt::TestDriver d;
  d.wait("UpdateCiudades")
      .select("?OK")
      .key(rt::KeyEnter)
      .expect("focus", "?CANCEL")
      .set("?CIU:NOMBRE", "Torreón Coah.")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateCiudades, cl::ChangeRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(rows("mq000009.tps", "ciudades", "NOMBRE='Torreón Coah.'"), 1);

  // The second session views the city just changed, which is still in CIU. Its fields are
  // read-only and both map buttons disabled, yet OK still closes the form.
  rt::TestDriver v;
  v.wait("UpdateCiudades")
      .expect("caption", "Consulta")
      .expect("readonly", "?CIU:NOMBRE")
      .expect("readonly", "?CIU:UBICACION")
      .expect("disabled", "?LookupFile")
      .expect("disabled", "?GoogleEarth")
      .press("?OK");
  ASSERT_TRUE(v.run(call(people::UpdateCiudades, cl::ViewRecord))) << v.error();
}

// The rows sort as Durango 1, Monterrey 2, Morelia 3, Puebla 4. "MOR" passes Monterrey and stops
// at 3, whose map file is missing, so a message comes up. Backspace leaves "MO", which matches
// Monterrey first, and that map opens. "pue" finds Puebla without regard to case, and "durango"
// collides with Durango for the same reason.
TEST_F(CiudadesTest, ListLocatesByNameAndOpensTheSelectedCitysMap) {
  std::string kmz = mapFile("mty.kmz");
  storeCity("Durango");
  storeCity("Monterrey", kmz);
  storeCity("Morelia", path("no-existe.kmz"));
  storeCity("Puebla");
  rt::TestDriver d;
  d.wait("BrowseCiudades")
      .expect("caption", "Ciudades")
      .expect("rows", "?Browse:1", "4")
      .select("?Browse:1")
      .type("MOR")
      .expect("value", "?Locator", "MOR")
      .expect("selected", "?Browse:1", "3")
      .press("?GoogleEarth")
      .answer("Aceptar", "no-existe.kmz")
      .wait("BrowseCiudades")
      .select("?Browse:1")
      .key(rt::KeyBackspace)
      .expect("selected", "?Browse:1", "2")
      .press("?GoogleEarth")
      // A name typed into the locator entry moves the list as well.
      .set("?Locator", "pue")
      .expect("selected", "?Browse:1", "4")
      .expect("focus", "?Browse:1")
      // A second city with a name another has is refused.
      .press("?Insert:3")
      .wait("UpdateCiudades")
      .set("?CIU:NOMBRE", "durango")
      .press("?OK")
      .answer("Aceptar", "clave duplicada")
      .wait("UpdateCiudades")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("BrowseCiudades")
      .expect("rows", "?Browse:1", "4")
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowseCiudades(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(opened, std::vector<std::string>{kmz});
  EXPECT_EQ(cities(), 4);
}

TEST_F(CiudadesTest, EmptyListOpensNothing) {
  rt::TestDriver d;
  d.wait("BrowseCiudades")
      .expect("disabled", "?Change:3")
      .press("?GoogleEarth")
      .answer("Aceptar")
      .wait("BrowseCiudades")
      .press("?Close");
  // The file exists and is of a kind the button opens, so a path in opened would mean the leftover
  // buffer was used in place of a selected row.
  CIU.UBICACION = mapFile("resto.kmz");  // left in the buffer by someone else
  ASSERT_TRUE(d.run([] { people::BrowseCiudades(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(opened.empty());
}

}  // namespace

namespace {

// Of the 45 characters typed, the last 6 are dropped. The locator keeps its text although no city
// starts with "zz".
TEST_F(CiudadesTest, LocatorHoldsAtMostThirtyNineCharacters) {
  storeCity("Zacatecas");
  rt::TestDriver d;
  d.wait("BrowseCiudades")
      .select("?Browse:1")
      .type(std::string(45, 'z'))
      .expect("value", "?Locator", std::string(39, 'z'))
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowseCiudades(); })) << d.error() << "\n" << d.transcriptText();
}

}  // namespace
