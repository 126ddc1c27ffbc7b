// The settings windows, the purges and the help, as the user goes through
// them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "classlib/calendar.h"
#include "classlib/inimanager.h"
#include "dictionary/operations.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "shell/session.h"
#include "shell/users.h"
#include "window_fixture.h"

namespace {

// Plays whole sessions with the settings, purge, manual and support windows and then checks what
// they left behind. Each test first queues the user's steps on a rt::TestDriver, and run() then
// opens the window and plays them, so nothing happens while the script is being written. Calendar,
// colour dialog and opening of documents are answered by hooks set before run() and removed after
// it. Results are read from the tables, the session's globals and the messages the driver
// recorded.
rt::DayNumber day(int d, int m, int y) { return *rt::dateFromYmd(y, m, d); }

class SettingsTest : public shelltest::WindowTest {};

// The same procedure inserts or changes depending on the table: with no row it opens as "Altas",
// and the second run finds the row just saved and opens as "Modificaciones".
TEST_F(SettingsTest, DefaultsFormInsertsTheRowThenChangesItAndMovesTheWorkingDate) {
  rt::TestDriver first;
  first.wait("UpdateDefaul")
      .expect("caption", "Altas")
      .set("?DEF:TASAIVA", "16.00")
      .set("?DEF:FECHAACTUAL", "17/07/2014")
      .set("?DEF:UD", "MILLAS")
      .press("?OK");
  ASSERT_TRUE(first.run([] { shell::UpdateDefaul(); })) << first.error() << "\n"
                                                        << first.transcriptText();
  EXPECT_EQ(shell::GLO.FECHA.get(), day(17, 7, 2014));
  EXPECT_EQ(rows(dict::default_), 1);

  // Answers 01/08/2014 whatever it is asked, so pressing ?Calendario puts a date in the form that
  // differs from the saved 17/07/2014.
  cl::setCalendarResponder(
      [](const std::string&, rt::DayNumber) { return std::optional(day(1, 8, 2014)); });
  rt::TestDriver second;
  second.wait("UpdateDefaul")
      .expect("caption", "Modificaciones")
      .expect("value", "?DEF:UD", "MILLAS")
      .press("?Calendario")
      .expect("value", "?DEF:FECHAACTUAL", "01/08/2014")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(second.run([] { shell::UpdateDefaul(); })) << second.error() << "\n"
                                                         << second.transcriptText();
  cl::setCalendarResponder(nullptr);
  // The picked 01/08/2014 was only in the form. Both the session's date and the stored row must
  // still hold 17/07/2014 after the cancel.
  EXPECT_EQ(shell::GLO.FECHA.get(), day(17, 7, 2014)) << "Ignorar changes nothing";
  EXPECT_EQ(shell::ReadWorkingDate(), day(17, 7, 2014));
  EXPECT_EQ(rows(dict::default_), 1);
}

TEST_F(SettingsTest, ColourFormStoresTheChosenColours) {
  installed();
  std::vector<std::string> titles;
  // The lambda writes to the local titles, so it must be removed before that vector goes out of
  // scope.
  pf::setColorDialogResponder([&](const std::string& title, unsigned) {
    titles.push_back(title);
    // The form shows this value in decimal: 0xE7F2D5 is 231 * 65536 + 242 * 256 + 213 = 15200981.
    return std::optional<unsigned>(0xE7F2D5);
  });
  rt::TestDriver d;
  d.wait("UpdateColores")
      .expect("caption", "Modificaciones")
      .press("?ColorFondo")
      .expect("value", "?CSI:FONDOVENTANA", "15200981")
      .check([](rt::Window& w) { EXPECT_EQ(w.prop(0, rt::Prop::Color).toInt(), 0xE7F2D5); })
      .set("?CSI:TAB2", "255")
      .set("?CSI:NOCOLORS", "0")
      .press("?OK");
  ASSERT_TRUE(d.run([] { shell::UpdateColores(); })) << d.error() << "\n" << d.transcriptText();
  pf::setColorDialogResponder(nullptr);
  // One title means the dialog ran once, for ?ColorFondo; the colour of the second tab was typed
  // as a number.
  EXPECT_EQ(titles, std::vector<std::string>{"Elija un color"});
  cl::ColourSettings s = cl::ReadColourSettings();
  EXPECT_TRUE(s.found);
  EXPECT_FALSE(s.noColors);
  EXPECT_EQ(s.window, 0xE7F2D5);
  // The array counts from 0, so index 1 holds the field TAB2.
  EXPECT_EQ(s.tabs[1], 255);
  EXPECT_EQ(rows(dict::colorsis), 1);
}

// The second insert differs from the first only in case, so the key refuses it and the form stays
// open. Leaving it then takes ?CANCEL and a confirmation, which is why two messages are expected
// and only one row.
TEST_F(SettingsTest, FieldNamesAreUniqueWhateverTheirCase) {
  rt::TestDriver d;
  d.wait("BrowseCamposDefinidos")
      .press("?Insert")
      .wait("Updatecamposdef")
      .set("?CDE:CAMPO", "Color")
      .press("?OK")
      .wait("BrowseCamposDefinidos")
      .press("?Insert")
      .wait("Updatecamposdef")
      .set("?CDE:CAMPO", "COLOR")
      .press("?OK")
      .answer("Aceptar")
      .press("?CANCEL")
      .answer("Sí")
      .wait("BrowseCamposDefinidos")
      .expect("rows", "?Browse:1", "1")
      .press("?Close");
  ASSERT_TRUE(d.run([] { shell::BrowseCamposDefinidos(); })) << d.error() << "\n"
                                                             << d.transcriptText();
  EXPECT_EQ(captions(d),
            (std::vector<std::string>{"Error Clave Duplicada", "Cambios no seran Realizados!"}));
  EXPECT_EQ(rows(dict::camposdef), 1);
}

// Each tab is one of the list's orders: the list stands on the tab shown,
// under its strip, keeps the focus and lists its rows in that tab's order.
TEST_F(SettingsTest, TheFieldListStandsOnEachOfItsOrdersTabs) {
  // Filled while the script plays and tested after run(), so a misplaced list on either tab is
  // reported with the tab's number.
  std::vector<std::string> faults;
  // The list must lie inside the sheet and start at least 20 below its top, leaving room for the
  // tab strip. With a sheet at y 10 and 200 high, a list at y 30 may be up to 180 high; one at y
  // 29 is a fault.
  auto onTheSheet = [&faults](rt::Window& w) {
    const rt::Window::Rect sheet = w.geometry(w.control("?CurrentTab"));
    const rt::Window::Rect list = w.geometry(w.control("?Browse:1"));
    if (list.width <= 0 || list.y < sheet.y + 20 || list.x < sheet.x ||
        list.y + list.height > sheet.y + sheet.height ||
        list.x + list.width > sheet.x + sheet.width)
      faults.push_back("tab " + w.prop(w.control("?CurrentTab"), rt::Prop::Selected).toText() +
                       ": the list stands outside its sheet");
  };
  rt::TestDriver d;
  d.wait("BrowseCamposDefinidos");
  // Zeta goes in first and gets number 1, Alfa number 2. The two orders therefore disagree on the
  // first row, which shows that changing the tab re-sorted the list.
  for (const char* name : {"Zeta", "Alfa"})
    d.press("?Insert")
        .wait("Updatecamposdef")
        .set("?CDE:CAMPO", name)
        .press("?OK")
        .wait("BrowseCamposDefinidos");
  // The list gets the focus before the tab changes, so the focus expected afterwards shows that
  // the change did not take it away.
  d.check(onTheSheet)
      .expect("row", "?Browse:1", "1: 1 | Zeta")
      .select("?Browse:1")
      .set("?CurrentTab", "Por Campo")
      .check(onTheSheet)
      .expect("visible", "?Browse:1")
      .expect("focus", "?Browse:1")
      .expect("row", "?Browse:1", "1: 2 | Alfa")
      .press("?Close");
  ASSERT_TRUE(d.run([] { shell::BrowseCamposDefinidos(); })) << d.error() << "\n"
                                                             << d.transcriptText();
  // front() is evaluated only when the expectation fails, and then the vector has an entry.
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(SettingsTest, PurgeWindowDeletesMarchAndSaysSo) {
  cl::FileManager& fm = cl::access(dict::cargas);
  ASSERT_EQ(fm.Open(), 0);
  // Two loads lie just outside March and two on its first and last day, so 2 of the 5 rows must
  // remain.
  for (rt::DayNumber d :
       {day(28, 2, 2014), day(1, 3, 2014), day(15, 3, 2014), day(31, 3, 2014), day(1, 4, 2014)}) {
    fm.record().clear();
    dict::CAR.FECHA = d;
    ASSERT_EQ(fm.Insert(), 0);
  }
  fm.Close();
  rt::TestDriver d;
  d.wait("eliminaCargas")
      .expect("caption", "Eliminar cargas de combustible")
      .expect("hidden", "?Eliminando")
      .set("?LOC:FECHA1", "01/03/2014")
      .set("?LOC:FECHA2", "31/03/2014")
      .press("?OK")
      .answer("Aceptar", "Proceso terminado");
  ASSERT_TRUE(d.run([] { shell::eliminaCargas(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(texts(d), std::vector<std::string>{"Proceso terminado"});
  EXPECT_EQ(rows(dict::cargas), 2);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);

  // The end date lies after both remaining loads, so a purge run by mistake with no start date
  // would empty the table; the count of 2 shows that ?CANCEL deletes nothing.
  rt::TestDriver cancel;
  cancel.wait("eliminaCargas").set("?LOC:FECHA2", "31/12/2014").press("?CANCEL");
  ASSERT_TRUE(cancel.run([] { shell::eliminaCargas(); })) << cancel.error();
  EXPECT_TRUE(cancel.messages().empty());
  EXPECT_EQ(rows(dict::cargas), 2);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(SettingsTest, ManualOpensTheDocumentOrSaysItIsMissing) {
  std::vector<std::string> opened;
  // Returning true reports a successful open, so the window shows no message and the script can
  // press ?OK again.
  pf::setOpenHook([&](const std::string& what) {
    opened.push_back(what);
    return true;
  });
  rt::TestDriver d;
  // The first ?OK finds no file and gives the message. The check step then creates manual.pdf
  // while the window is still open, so the next two presses must look for it afresh.
  d.wait("Manual")
      .expect("caption", "Manual del usuario")
      .press("?OK")
      .answer("Aceptar", "No se encontró el manual del usuario (manual.pdf).")
      .check([this](rt::Window&) { std::ofstream(dir_ + "/manual.pdf") << "%PDF-1.4\n"; })
      .press("?OK")
      .press("?OK")
      .press("?CANCEL");
  ASSERT_TRUE(d.run([] { shell::Manual(); })) << d.error() << "\n" << d.transcriptText();
  pf::setOpenHook(nullptr);
  // Stops the test on a wrong count, because opened[0] is read next.
  ASSERT_EQ(opened.size(), 2u) << "each press opens it, the window stays";
  EXPECT_NE(opened[0].find("manual.pdf"), std::string::npos);
}

// No program for PDF documents: one message names the manual and its folder.
TEST_F(SettingsTest, ManualWithNoProgramSaysWhereItIs) {
  // With the file in place, the false returned by the hook is the only reason left for the
  // message.
  std::ofstream(dir_ + "/manual.pdf") << "%PDF-1.4\n";
  pf::setOpenHook([](const std::string&) { return false; });
  rt::TestDriver d;
  d.wait("Manual")
      .press("?OK")
      .answer("Aceptar",
              "No hay un programa para abrir el archivo \"manual.pdf\".\nEl archivo está en la "
              "carpeta " +
                  std::filesystem::canonical(dir_).string() + ".",
              "Abrir archivo")
      .press("?CANCEL");
  ASSERT_TRUE(d.run([] { shell::Manual(); })) << d.error() << "\n" << d.transcriptText();
  pf::setOpenHook(nullptr);
  EXPECT_EQ(d.messages().size(), 1u);
}

TEST_F(SettingsTest, SupportOpensOnlyWebAddresses) {
  struct Case {
    const char* address;  // nullptr: no setting
    bool opens;
    const char* message;
  };
  const Case cases[] = {
      {"https://soporte.example.com/ayuda", true, nullptr},
      {"file:///etc/passwd", false, "debe empezar con http:// o https://"},
      {"javascript:alert(1)", false, "debe empezar con http:// o https://"},
      {nullptr, false, "No se ha configurado"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address ? c.address : "(none)");
    // Each case gets an INI file of its own, caso1.INI to caso4.INI, so the last one, without an
    // address, cannot read one saved by an earlier case. Kill() closes each Init() before the
    // next.
    cl::iniManager().Init(dir_ + "/caso" + std::to_string(++n) + ".INI");
    if (c.address) cl::iniManager().Update("Soporte", "Direccion", c.address);
    std::vector<std::string> opened;
    pf::setOpenHook([&](const std::string& what) {
      opened.push_back(what);
      return true;
    });
    rt::TestDriver d;
    d.wait("soporte").expect("caption", "Soporte").press("?Soporte");
    // An answer is queued only where a message is expected; the https address must open without
    // one.
    if (c.message) d.answer("Aceptar", c.message);
    ASSERT_TRUE(d.run([] { shell::soporte(); })) << d.error() << "\n" << d.transcriptText();
    pf::setOpenHook(nullptr);
    cl::iniManager().Kill();
    // The hook accepts whatever it is given, so an empty list shows that the window itself refused
    // the address before trying to open it.
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
  }
}

}  // namespace
