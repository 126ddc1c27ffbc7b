// Every window of the program at 1280 x 720, over a small set of data.
// With VZ_GALLERY=FOLDER the same pass writes a picture of each window there
// (scripts/gallery.sh).

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "shell/session.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

// The program's whole run: its windows are those of Inicio, looked at there.
const std::set<std::string> kSkipped = {"PROGRAMMAIN"};

// Forms open to insert a record; everything else as a menu opens it.
int requestFor(const std::string& procedure) {
  std::string lower;
  for (char ch : procedure)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.rfind("update", 0) == 0 ? 1 : 0;
}

std::string gallery() {
  const char* folder = std::getenv("VZ_GALLERY");
  return folder ? folder : "";
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST_F(WindowsTest, EveryWindowFitsTheScreenAndShowsEveryControlWhole) {
  const std::string folder = gallery();
  std::vector<std::string> faults;
  std::set<std::string> looked;
  // Registered names come upper-cased; windows keep their procedure's.
  for (const std::string& name : rt::registeredProcedures()) {
    if (kSkipped.count(name)) continue;
    bool ok = visit(name, requestFor(name), [&](rt::Window& w) {
      for (const std::string& f : layoutFaults(w))
        faults.push_back(name + " / " + w.procedure() + ": " + f);
      // A window opened again from another procedure has its picture.
      if (!looked.insert(w.procedure()).second || folder.empty()) return;
      EXPECT_TRUE(w.screenshot(folder + "/" + w.procedure() + ".png")) << w.procedure();
    });
    if (!ok) faults.push_back(name + ": " + error);
  }
  // The main window and its login, a list, a form and a filter window at least.
  for (const char* p :
       {"Inicio", "Login", "BrowseCargasGasolina", "UpdateChoferes", "filtroCargas"})
    EXPECT_TRUE(looked.count(p)) << p << " was not looked at";
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The filter window with its range and single-value groups shown.
TEST_F(WindowsTest, FilterWindowWithItsGroupsShownFits) {
  rt::TestDriver d;
  std::vector<std::string> faults;
  d.wait("filtroCargas")
      .set("?LOC:FECHAS", "Rango")
      .set("?LOC:UNIDADES", "Específica")
      .set("?LOC:ESTACIONES", "Rango")
      .check([&](rt::Window& w) {
        faults = layoutFaults(w);
        if (!gallery().empty()) w.screenshot(gallery() + "/filtroCargas-Rango-Especifica.png");
        for (const char* prompt : {"?LOC:FECHAINICIAL:Prompt", "?LOC:UNIDADESPECIFICA:Prompt",
                                   "?LOC:ESTACIONFINAL:Prompt"})
          EXPECT_GT(w.geometry(w.control(prompt)).width, 0) << prompt;
      })
      .press("?CANCEL");
  ASSERT_TRUE(d.run([] { rt::callProcedure("filtroCargas", 0); })) << d.error();
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The tallest form on the smallest screen: everything in sight, and its
// "Aceptar" saves a driver with a hiring and a phone.
TEST_F(WindowsTest, DriverFormSavesFromItsAcceptButtonOnTheSmallestScreen) {
  std::vector<std::string> faults;
  rt::TestDriver d;
  d.wait("UpdateChoferes")
      .set("?CHO:CODIGO", "CH02")
      .set("?CHO:NOMBRE", "Ana López")
      .press("?InsertTelefono")
      .wait("UpdateTelefonosChofer")
      .set("?TEC:NUMERO", "555-9000")
      .set("?TEC:TIPO", "CASA")
      .press("?OK")
      .wait("UpdateChoferes")
      .press("?InsertContratacion")
      .wait("UpdateContrataciones")
      .set("?HCH:INGRESO", "15/03/2022")
      .press("?OK")
      .wait("UpdateChoferes")
      .expect("rows", "?ListTelefonos", "1")
      .expect("rows", "?ListContrataciones", "1")
      .check([&](rt::Window& w) { faults = layoutFaults(w); })
      .press("?OK");
  ASSERT_TRUE(d.run([] { rt::callProcedure("UpdateChoferes", 1); })) << d.error();
  EXPECT_TRUE(faults.empty()) << joined(faults);
  EXPECT_EQ(rows("mq000008.tps", "choferes", "CODIGO='CH02'"), 1);
  EXPECT_EQ(rows("mq000063.tps", "telefonoChofer", "NUMERO='555-9000'"), 1);
  EXPECT_EQ(rows("HISCHO", "HisCho"), 2);  // the fixture's driver's and this one's
}

// A sub-menu of a user without rights: its buttons greyed, the colour
// settings notwithstanding.
TEST_F(WindowsTest, SubMenuOfAUserWithoutRightsGreysItsButtons) {
  shell::ResetSession();
  std::vector<std::string> faults;
  int greyed = 0;
  ASSERT_TRUE(visit("menuArchivos", 0, [&](rt::Window& w) {
    faults = layoutFaults(w);
    if (!gallery().empty()) w.screenshot(gallery() + "/menuArchivos-sin-derechos.png");
    for (int c = 1; c <= w.controlCount(); ++c) {
      QWidget* b = rt::qtControlWidget(w, c);
      if (w.kind(c) != rt::ControlKind::Button || !w.isDisabled(c) || !b) continue;
      ++greyed;
      EXPECT_EQ(b->palette().color(QPalette::Disabled, QPalette::ButtonText),
                QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText))
          << w.controlId(c);
    }
  })) << error;
  EXPECT_GT(greyed, 5);
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

}  // namespace
}  // namespace apptest
