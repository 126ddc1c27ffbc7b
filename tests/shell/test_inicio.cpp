// The main window: what its menus, toolbar and dashboard offer once the
// user has logged in, and what they open.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/datetime.h"
#include "runtime/qtwindow.h"
#include "shell/menus.h"
#include "shell/session.h"
#include "window_fixture.h"

namespace {

// Takes day, month, year, the reverse of dateFromYmd. The result is dereferenced unchecked, so
// pass real dates only.
rt::DayNumber day(int d, int m, int y) { return *rt::dateFromYmd(y, m, d); }

// Runs the real main window on an installed set of tables with a fixed working date. A test first
// queues its steps on a TestDriver; they are played only when run() starts shell::Inicio.
// Procedures of other areas are replaced by stubs, whose calls the tests read from ran.
class InicioTest : public shelltest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The installation comes first because setWorkingDate changes the defaults row and does not
    // create one.
    installed();
    setWorkingDate(day(17, 7, 2014));
  }

  // Stores the date in the first defaults row, where the login finds it. An ASSERT leaves only
  // this helper, but since SetUp calls it, a fatal failure still keeps the test body from
  // starting.
  void setWorkingDate(rt::DayNumber d) {
    cl::FileManager& fm = cl::access(dict::default_);
    ASSERT_EQ(fm.Open(), 0);
    fm.SetRecordOrder();
    ASSERT_EQ(fm.TryNext(), 0);
    dict::DEF.FECHAACTUAL = d;
    ASSERT_EQ(fm.Update(), 0);
    fm.Close();
  }

  // The procedures of other areas that the main window and its sub-menus
  // name, as stubs.
  void stubEverything() {
    // Tells the shell's own procedures, which must stay real so that their windows open, from
    // those of other areas. It goes by the prefixes "menu" and "elimina" and by a few full names.
    auto isShells = [](const std::string& p) {
      return p.rfind("menu", 0) == 0 || p == "MenuMecanica" || p == "Manual" || p == "soporte" ||
             p.rfind("elimina", 0) == 0 || p == "UpdateDefaul" || p == "UpdateColores" ||
             p == "BrowseCamposDefinidos" || p == "LoginAdminstrador";
    };
    // An item may have no procedure, and then there is nothing to stub.
    for (const shell::MenuItem& i : shell::mainMenuItems())
      if (!i.procedure.empty() && !isShells(i.procedure)) stub(i.procedure);
    for (const shell::SubMenu& m : shell::subMenus())
      for (const shell::MenuItem& b : m.buttons)
        if (!isShells(b.procedure)) stub(b.procedure);
    // This name begins with "menu", so the loops above take it for one of the shell's own and pass
    // it over; it has to be stubbed by hand.
    stub("menuGraficos");
    for (const char* f : {"UpdateServicios", "UpdateProgramacionReparaciones", "UpdatePolizas",
                          "Updatecalviajes", "UpdateChoferes"})
      stub(f);
  }

  // The login as the user would do it, up to the main window.
  static rt::TestDriver& login(rt::TestDriver& d, const char* user, const char* password) {
    // Only queues the steps and returns the same driver, so a test can chain its own steps after
    // the main window's appearance.
    return d.wait("logo")
        .close()
        .wait("Login")
        .set("?LOC:USUARIO", user)
        .set("?LOC:PASSWORD", password)
        .press("?OK")
        .wait("Inicio");
  }

  // The first column's texts of a list.
  static std::vector<std::string> column(rt::Window& w, const char* list, int col) {
    // The column is the one given by col, counted from zero; at() throws if a row has fewer cells.
    std::vector<std::string> out;
    for (const rt::ListRow& r : w.listRows(w.control(list)))
      out.push_back(r.at(static_cast<std::size_t>(col)).text);
    return out;
  }

  static QMenuBar* menuBar(rt::Window& w) {
    // Gives null when the window has no widget or no menu bar, so callers assert on the result
    // before using it.
    QWidget* top = rt::qtWindowWidget(w);
    return top ? top->findChild<QMenuBar*>() : nullptr;
  }
};

TEST_F(InicioTest, AdministratorFindsEveryItemButTheManual) {
  stubEverything();
  std::string shot = dir_ + "/inicio.png";
  rt::TestDriver d;
  login(d, "Admin", "Secreta")
      .check([](rt::Window& w) {
        // Each item's disabled state is compared with whether it is the manual, so this catches
        // both another item being disabled and the manual being enabled.
        for (const shell::MenuItem& i : shell::mainMenuItems())
          EXPECT_EQ(w.isDisabled(w.control(i.id())), i.text == "Manual del usuario") << i.text;
        for (const shell::ToolbarButton& b : shell::toolbarButtons())
          EXPECT_FALSE(w.isDisabled(w.control(b.id()))) << b.tip;
        QMenuBar* bar = menuBar(w);
        ASSERT_NE(bar, nullptr);
        // The titles are compared with their ampersands and in order, which fixes the access keys
        // and the menus' places along the bar as well.
        std::vector<std::string> menus;
        for (QAction* a : bar->actions()) menus.push_back(a->text().toStdString());
        EXPECT_EQ(menus, (std::vector<std::string>{"&Archivos", "&Mecánica", "&Viajes",
                                                   "&Captura de información", "&Inventarios",
                                                   "Consultas y &reportes", "&Gráficos",
                                                   "&Operaciones especiales", "A&yuda"}));
      })
      .screenshot(shot)
      .press("?Menu:BrowseUnidades")
      .press("?Tool:menuGraficos")
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
  // Both the menu item and the toolbar button reached their stubs, in the order pressed. Salir
  // ends the window and leaves no entry.
  EXPECT_EQ(ran, (std::vector<std::string>{"BrowseUnidades", "menuGraficos"}));
  EXPECT_TRUE(std::filesystem::exists(shot));
  // Setting this variable to a path keeps a copy of the screenshot there, replacing an older one.
  if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
}

// While the user logs in nothing else is on the screen; the main window
// then opens maximised.
TEST_F(InicioTest, MainWindowOpensMaximisedOnlyOnceTheUserHasLoggedIn) {
  stubEverything();
  // Lists the titles of the top-level widgets that are visible; hidden ones do not count as being
  // on the screen.
  auto onScreen = [] {
    std::vector<std::string> out;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && t->isWindow()) out.push_back(t->windowTitle().toStdString());
    return out;
  };
  std::vector<std::string> atLogin;
  bool maximised = false;
  rt::TestDriver d;
  d.wait("logo")
      .close()
      .wait("Login")
      .check([&](rt::Window& w) {
        atLogin = onScreen();
        // The login's own caption must be the only title: the logo has closed and the main window
        // is not showing yet.
        EXPECT_EQ(atLogin, std::vector<std::string>{w.caption()}) << "while logging in";
      })
      .set("?LOC:USUARIO", "Admin")
      .set("?LOC:PASSWORD", "Secreta")
      .press("?OK")
      .wait("Inicio")
      .check([&](rt::Window& w) {
        // The state is read while the window is open and judged after the run, when the window has
        // ended.
        QWidget* top = rt::qtWindowWidget(w);
        maximised = top && top->isMaximized() && top->isVisible();
      })
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
  // The list starts empty and the flag false, so these two lines also fail if the checks inside
  // the script did not run.
  EXPECT_EQ(atLogin.size(), 1u);
  EXPECT_TRUE(maximised);
}

// Every menu title, the bar's and the sub-menus', has an access key of its
// own among its neighbours; Alt with the key opens the menu from the
// keyboard, whichever control has the focus.
TEST_F(InicioTest, MenuTitlesOpenWithAltAndTheirAccessKey) {
  stubEverything();
  rt::TestDriver d;
  login(d, "Admin", "Secreta")
      .check([](rt::Window& w) {
        QMenuBar* bar = menuBar(w);
        ASSERT_NE(bar, nullptr);
        // A std::function is used because the lambda calls itself for the menus inside a menu.
        std::function<void(const QList<QAction*>&)> titles = [&](const QList<QAction*>& actions) {
          // Each level has a set of its own, so a key may be used again in another menu but not
          // twice among neighbours.
          std::set<int> keys;
          for (QAction* a : actions) {
            // Plain items are passed over; only entries that open a menu need a key here.
            if (!a->menu()) continue;
            QKeySequence key = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(key.isEmpty()) << a->text().toStdString() << " has no access key";
            if (!key.isEmpty()) {
              // insert() reports false in second when the key is already in the set, which means
              // that a neighbour has it.
              EXPECT_TRUE(keys.insert(key[0].toCombined()).second)
                  << a->text().toStdString() << " shares its access key";
            }
            titles(a->menu()->actions());
          }
        };
        titles(bar->actions());
        QWidget* top = rt::qtWindowWidget(w);
        for (QAction* a : bar->actions()) {
          // The keys go to the top-level window and not to the bar, as they would when some other
          // control has the focus.
          QTest::keySequence(top, QKeySequence::mnemonic(a->text()));
          EXPECT_TRUE(a->menu()->isVisible()) << a->text().toStdString();
          // The menu is closed again so that the next title is tried with no menu open.
          a->menu()->hide();
        }
      })
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
}

// The status line names the menu that is open, on its title and on each
// of its items, a sub-menu's its own; closed, the focused control's tip
// again. "Menú de archivos" stayed there while "Consultas y reportes" or
// "Operaciones especiales" was open.
TEST_F(InicioTest, TheStatusLineShowsTheTipOfTheMenuThatIsOpen) {
  stubEverything();
  rt::TestDriver d;
  login(d, "Admin", "Secreta")
      .check([](rt::Window& w) {
        QWidget* top = rt::qtWindowWidget(w);
        QMenuBar* bar = menuBar(w);
        auto* line = top ? top->findChild<QLabel*>(QStringLiteral("statusText")) : nullptr;
        ASSERT_TRUE(bar && line);
        // The text before any menu opens is kept, since the line must return to it at the end.
        const std::string before = line->text().toStdString();
        // The ampersand marking the access key is stripped, because the status line shows the
        // title without it.
        auto title = [](QAction* a) { return a->text().remove('&').toStdString(); };
        auto shown = [line] { return line->text().toStdString(); };
        for (QAction* a : bar->actions()) {
          SCOPED_TRACE(title(a));
          QTest::keySequence(top, QKeySequence::mnemonic(a->text()));
          QMenu* menu = a->menu();
          ASSERT_TRUE(menu->isVisible());
          EXPECT_EQ(shown(), title(a)) << "as it opens";
          for (QAction* item : menu->actions()) {
            // Separators and disabled items are passed over; the expectations hold for the items a
            // user can stand on.
            if (item->isSeparator() || !item->isEnabled()) continue;
            // Making the item active stands in for moving onto it with the mouse or the arrow
            // keys.
            menu->setActiveAction(item);
            if (QMenu* sub = item->menu()) {
              // An item that leads to a sub-menu still belongs to the outer menu, so the outer
              // title stays until one of the inner items is active.
              EXPECT_EQ(shown(), title(a)) << "on " << title(item);
              for (QAction* inner : sub->actions()) {
                if (!inner->isEnabled()) continue;
                // The sub-menu is opened beside its item before an inner item is made active. From
                // then on the line must show the sub-menu's title, not that of the bar's menu.
                sub->popup(menu->actionGeometry(item).topRight() + menu->pos());
                sub->setActiveAction(inner);
                EXPECT_EQ(shown(), title(item)) << "on " << title(inner);
              }
              sub->hide();
            } else {
              EXPECT_EQ(shown(), title(a)) << "on " << title(item);
            }
          }
          // Both the menu and the bar's active title are cleared, so that the next title's text
          // cannot be a leftover from this one.
          menu->hide();
          bar->setActiveAction(nullptr);
        }
        // Esc leaves the menu bar, after which the text kept at the start must be back.
        QTest::keyClick(top, Qt::Key_Escape);
        EXPECT_EQ(shown(), before) << "closed";
      })
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
}

// Esc closes the window on top of the main window, never the main window.
TEST_F(InicioTest, EscLeavesTheMainWindowOpenAndSalirEndsIt) {
  stubEverything();
  rt::TestDriver d;
  // Esc is pressed twice with nothing above the main window, once to close menuArchivos, and once
  // more after that. The caption step then finds the main window still there.
  login(d, "Admin", "Secreta")
      .key(rt::KeyEsc)
      .key(rt::KeyEsc)
      .press("?Tool:menuArchivos")
      .wait("menuArchivos")
      .key(rt::KeyEsc)
      .wait("Inicio")
      .key(rt::KeyEsc)
      .expect("caption", "Marvesta Quendralix")
      .press("?Menu:Salir");
  // A window closed by Esc would leave the steps after it nothing to act on.
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
}

// A user who is no administrator and has no rights rows gets only the items that ask for no right;
// the rest stay in the menus, disabled.
TEST_F(InicioTest, MenuBarFollowsTheItemsOfAUserWithoutRights) {
  stubEverything();
  addUser("juan", "Clave1");
  rt::TestDriver d;
  login(d, "juan", "Clave1")
      .check([](rt::Window& w) {
        QMenuBar* bar = menuBar(w);
        ASSERT_NE(bar, nullptr);
        int enabled = 0, disabled = 0;
        // Goes down into the sub-menus and counts only the entries at the ends; a title that opens
        // a menu is not counted itself.
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
          for (QAction* a : m->actions()) {
            if (a->menu()) {
              walk(a->menu());
              continue;
            }
            (a->isEnabled() ? enabled : disabled)++;
          }
        };
        for (QAction* a : bar->actions()) walk(a->menu());
        // Salir, Soporte técnico and the 23 queries and reports.
        EXPECT_EQ(enabled, 25);
        // The rest is worked out from the item list: a new item that needs a right raises both
        // sides equally, while one open to everybody breaks the count of 25.
        EXPECT_EQ(disabled, static_cast<int>(shell::mainMenuItems().size()) - 25);
      })
      .press("?Menu:filtroCargas")
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
  // Pressing an item that needs no right really opens its procedure, and nothing else has run.
  EXPECT_EQ(ran, std::vector<std::string>{"filtroCargas"});
}

TEST_F(InicioTest, SubMenusOfAUserWithoutRightsOfferOnlyVolver) {
  stubEverything();
  addUser("juan", "Clave1");
  rt::TestDriver d;
  login(d, "juan", "Clave1");
  for (const shell::SubMenu& m : shell::subMenus()) {
    // The buttons of these two sub-menus ask for no right, so they are expected enabled even for
    // this user.
    bool testsNothing = m.procedure == "menuReportes" || m.procedure == "menuAyuda";
    // The toolbar button's id and the window's name both come from the procedure's name, so one
    // loop can visit every sub-menu within a single login.
    d.press("?Tool:" + m.procedure).wait(m.procedure).expect("caption", m.caption);
    for (const shell::MenuItem& b : m.buttons)
      d.expect(testsNothing ? "enabled" : "disabled", "?" + b.procedure);
    d.expect("enabled", "?Volver").press("?Volver").wait("Inicio");
  }
  // Enter moves the focus from the first button to the next without pressing it, so only the
  // button pressed afterwards may appear in ran.
  d.press("?Tool:menuReportes")
      .wait("menuReportes")
      .expect("focus", "?filtroOT")
      .key(rt::KeyEnter)
      .expect("focus", "?filtroProgramacionReparacion")
      .press("?filtroCompras")
      .press("?Volver")
      .wait("Inicio")
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(ran, std::vector<std::string>{"filtroCompras"}) << "Enter opens nothing";
}

TEST_F(InicioTest, SubMenuButtonFollowsTheOptionAllowed) {
  stubEverything();
  int juan = addUser("juan", "Clave1");
  // All seven flags are zero, yet the row for option 28 alone enables the stock query's button.
  // The button beside it, not covered by this row, stays disabled.
  addRights(juan, 28, "0000000");
  rt::TestDriver d;
  login(d, "juan", "Clave1")
      .press("?Tool:menuInventarios")
      .wait("menuInventarios")
      .expect("enabled", "?BrowseConsultaInventarioRefacciones")
      .expect("disabled", "?browseESrefacciones")
      .press("?BrowseConsultaInventarioRefacciones")
      .press("?BrowseConsultaInventarioRefacciones")
      .press("?Volver")
      .wait("Inicio")
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
  // Two entries show that the sub-menu stays open when the procedure returns, so the same button
  // can be pressed again before "?Volver".
  EXPECT_EQ(ran, (std::vector<std::string>{"BrowseConsultaInventarioRefacciones",
                                           "BrowseConsultaInventarioRefacciones"}));
}

TEST_F(InicioTest, DashboardListsWhatFallsDueFromTheWorkingDate) {
  stubEverything();
  insert(dict::unidades, [] {
    dict::UNI.CODIGO = "U1";
    dict::UNI.DESCRIPCION = "Camión uno";
  });
  // From the working date of 17 July a policy is listed up to 17 August: LIMITE falls on the last
  // day and is in, TARDE is one day later and out, VENCIDA has already expired and is in.
  for (auto [numero, vence] :
       {std::pair{"LIMITE", day(17, 8, 2014)}, std::pair{"VENCIDA", day(1, 7, 2014)},
        std::pair{"TARDE", day(18, 8, 2014)}})
    insert(dict::polizas, [&] {
      dict::POL.UNIDAD = "U1";
      dict::POL.NUMERO = numero;
      dict::POL.VENCE = vence;
    });
  for (auto [origen, fecha] :
       {std::pair{"Hoy", day(17, 7, 2014)}, std::pair{"Mañana", day(18, 7, 2014)}})
    insert(dict::calviajes, [&] {
      dict::CVI.UNIDAD = "U1";
      dict::CVI.ORIGEN = origen;
      dict::CVI.FECHA = fecha;
    });
  rt::TestDriver d;
  login(d, "Admin", "Secreta")
      .check([this](rt::Window& w) {
        // Policies come by due date, not in the order inserted, so VENCIDA is ahead of LIMITE.
        // Column 1 is the description, found through the policy's vehicle code.
        EXPECT_EQ(column(w, "?ListPolizas", 2), (std::vector<std::string>{"VENCIDA", "LIMITE"}));
        EXPECT_EQ(column(w, "?ListPolizas", 1),
                  (std::vector<std::string>{"Camión uno", "Camión uno"}));
        // Trips are listed for the working date itself; the one of the following day is left out.
        EXPECT_EQ(column(w, "?ListViajes", 3), std::vector<std::string>{"Hoy"});
        // The working date moves on (as the defaults form does it) and a
        // policy falling due is added meanwhile.
        shell::GLO.FECHA = day(18, 7, 2014);
        // NUEVA falls due on 10 August, between the other two, so its place in the list also
        // proves the order after the second reading.
        insert(dict::polizas, [] {
          dict::POL.UNIDAD = "U1";
          dict::POL.NUMERO = "NUEVA";
          dict::POL.VENCE = day(10, 8, 2014);
        });
      })
      .press("?Actualizar")
      .check([](rt::Window& w) {
        // The lists are read again with the filters built at login.
        EXPECT_EQ(column(w, "?ListPolizas", 2),
                  (std::vector<std::string>{"VENCIDA", "NUEVA", "LIMITE"}));
        // A filter rebuilt for 18 July would let TARDE in above and show "Mañana" here; neither
        // happens.
        EXPECT_EQ(column(w, "?ListViajes", 3), std::vector<std::string>{"Hoy"});
      })
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
}

// A service scheduled by distance only (no next date) is warned once the
// vehicle nears its distance; one switched off in both groups never is.
// The services come by their next date, those without one first.
TEST_F(InicioTest, DashboardWarnsServicesDueByDistanceOnly) {
  stubEverything();
  insert(dict::unidades, [] {
    dict::UNI.CODIGO = "U1";
    // With 1000 of advance notice, DISTANCIA is due from 50000 - 1000 = 49000, exactly where the
    // vehicle stands, so the limit itself counts. LEJOS would start at 59000.
    dict::UNI.KILOMETRAJE = rt::Decimal(49000);
  });
  struct S {
    const char* codigo;
    rt::DayNumber fecha;
    int distancia;
    bool tiempo, porDistancia;
  };
  // APAGADO is long past its distance of 40000, so only its two switches being off can keep it
  // out. FECHA is due three days after the working date.
  for (const S& s :
       {S{"FECHA", day(20, 7, 2014), 0, true, false}, S{"DISTANCIA", 0, 50000, false, true},
        S{"LEJOS", 0, 60000, false, true}, S{"APAGADO", 0, 40000, false, false}})
    insert(dict::servicios, [&] {
      dict::SER.CODIGO = s.codigo;
      dict::SER.UNIDAD = "U1";
      dict::SER.PROXIMAFECHA = s.fecha;
      dict::SER.PROXIMADISTANCIA = rt::Decimal(s.distancia);
      dict::SER.DISTANCIAANTICIPACION = rt::Decimal(1000);
      dict::SER.PROGRAMARTIEMPO = s.tiempo ? 1 : 0;
      dict::SER.PROGRAMARDISTANCIA = s.porDistancia ? 1 : 0;
    });
  rt::TestDriver d;
  login(d, "Admin", "Secreta")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?ListServicios", 2), (std::vector<std::string>{"DISTANCIA", "FECHA"}));
      })
      .press("?Actualizar")
      .check([](rt::Window& w) {
        // Reading the lists again must give the same rows in the same order as the first filling.
        EXPECT_EQ(column(w, "?ListServicios", 2), (std::vector<std::string>{"DISTANCIA", "FECHA"}));
      })
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
}

TEST_F(InicioTest, DashboardButtonsOpenTheFormOnTheSelectedRecord) {
  insert(dict::unidades, [] { dict::UNI.CODIGO = "U1"; });
  insert(dict::unidades, [] { dict::UNI.CODIGO = "U2"; });
  // Two policies on two vehicles, so that a form opened on the wrong row, or with the wrong
  // vehicle in the buffer, can be told apart.
  for (auto [unidad, numero] : {std::pair{"U1", "P-1"}, std::pair{"U2", "P-2"}})
    insert(dict::polizas, [&] {
      dict::POL.UNIDAD = unidad;
      dict::POL.NUMERO = numero;
      dict::POL.VENCE = day(20, 7, 2014);
    });
  std::vector<std::string> seen;
  // The name is added to stubs_ by hand because the procedure is registered directly here and not
  // through stub().
  stubs_.push_back("UpdatePolizas");
  rt::registerProcedure("UpdatePolizas", [&](int request) {
    // Notes what the form would find as it opens: the request and the policy and vehicle buffers,
    // which must both hold the selected row's records by then.
    seen.push_back(std::to_string(request) + " " + dict::POL.NUMERO.get() + " " +
                   dict::UNI.CODIGO.get());
    cl::ResponseCode = cl::RequestCancelled;
  });
  rt::TestDriver d;
  login(d, "Admin", "Secreta")
      .pick("?ListPolizas", 1)
      .press("?ChangePoliza")
      .pick("?ListPolizas", 2)
      .press("?ViewPoliza")
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
  // Change arrives as request 2 and view as 6, each with the policy picked just before and the
  // vehicle belonging to it.
  EXPECT_EQ(seen, (std::vector<std::string>{"2 P-1 U1", "6 P-2 U2"}));
}

// The details follow what the programme's form stored, also while the
// same programme stays selected.
TEST_F(InicioTest, DashboardDetailsShowWhatTheProgrammesFormStored) {
  stubEverything();
  insert(dict::prorep, [] {
    dict::PRE.UNIDAD = "U1";
    dict::PRE.FECHA = day(20, 7, 2014);
  });
  // The line points to programme 1, the one inserted just above; the details list finds it by that
  // number.
  insert(dict::deprorep, [] {
    dict::DPR.REPARACION = 1;
    dict::DPR.DESCRIPCION = "Afinación";
  });
  // The programme's form adds a line to the programme it was given.
  rt::registerProcedure("UpdateProgramacionReparaciones", [](int) {
    cl::FileManager& lines = cl::access(dict::deprorep);
    // The buffer is cleared first so that nothing of the line read last is carried into the new
    // one. The programme's number comes from PRE, which holds the selected programme.
    lines.record().clear();
    dict::DPR.REPARACION = dict::PRE.ID.get();
    dict::DPR.DESCRIPCION = "Luces";
    cl::ResponseCode =
        lines.Insert() == cl::LevelBenign ? cl::RequestCompleted : cl::RequestCancelled;
  });
  rt::TestDriver d;
  login(d, "Admin", "Secreta")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?ListDetalles", 0), std::vector<std::string>{"Afinación"});
      })
      .press("?ChangePrograma")
      .check([](rt::Window& w) {
        // The new line shows without "?Actualizar" being pressed and without another programme
        // being selected, so the form's return alone refreshes the details.
        EXPECT_EQ(column(w, "?ListDetalles", 0), (std::vector<std::string>{"Afinación", "Luces"}));
      })
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
}

TEST_F(InicioTest, DashboardChangesNeedTheRightOnTheOwningOption) {
  stubEverything();
  int juan = addUser("juan", "Clave1");
  addRights(juan, 2, "0101000");  // drivers: change and view
  // The licence expires within the listed period, so its list has a row and the buttons there
  // depend on the right alone.
  insert(dict::choferes, [this] {
    dict::CHO.CODIGO = "C1";
    dict::CHO.VENCIMIENTO = day(1, 8, 2014);
  });
  // This policy is listed too; its buttons are therefore disabled for want of the right on its
  // option and not because the list is empty.
  insert(dict::polizas, [this] {
    dict::POL.NUMERO = "P-1";
    dict::POL.VENCE = day(1, 8, 2014);
  });
  rt::TestDriver d;
  login(d, "juan", "Clave1")
      .expect("disabled", "?InsertLicencia")
      .expect("enabled", "?ChangeLicencia")
      .expect("enabled", "?ViewLicencia")
      .expect("disabled", "?DeleteLicencia")
      .expect("disabled", "?InsertPoliza")
      .expect("disabled", "?ChangePoliza")
      .expect("disabled", "?ViewPoliza")
      .press("?Menu:Salir");
  ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
}

// "Ver" opens a record only for a user with the view right on the option
// that owns it: each user has it on one option, and every other list's
// "Ver" stays disabled; the other rights of that option do not open it.
TEST_F(InicioTest, DashboardViewNeedsTheViewRightOnTheOwningOption) {
  stubEverything();
  insert(dict::choferes, [this] {
    dict::CHO.CODIGO = "C1";
    dict::CHO.VENCIMIENTO = day(1, 8, 2014);
  });
  insert(dict::polizas, [this] {
    dict::POL.NUMERO = "P-1";
    dict::POL.VENCE = day(1, 8, 2014);
  });
  // The view right on the option is expected to enable just the button in enabledView; an empty
  // name means that none of the five is enabled.
  struct Case {
    const char* user;
    int option;
    const char* enabledView;
  };
  // Options 1 and 2 own the policies and the licences, the two lists given a row above. For 13 and
  // 17 every button is expected to stay disabled, even with the view right.
  const Case cases[] = {
      {"ana", 1, "?ViewPoliza"}, {"luis", 2, "?ViewLicencia"}, {"eva", 13, ""}, {"paco", 17, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    addRights(addUser(c.user, "Clave1"), c.option, "1110000");  // all but view
    // Each case has two users, such as "ana" without the view right and "ana2" with nothing else,
    // so the runs differ only in the flags.
    addRights(addUser(std::string(c.user) + "2", "Clave1"), c.option, "0001000");
  }
  for (const Case& c : cases)
    for (bool viewing : {false, true}) {
      SCOPED_TRACE(std::string(c.user) + (viewing ? " with view" : " without view"));
      const std::string user = viewing ? std::string(c.user) + "2" : c.user;
      // All eight runs, four cases with two users each, share this one test, so what the previous
      // run opened has to be forgotten first.
      ran.clear();
      shell::ResetSession();  // as a program started afresh
      rt::TestDriver d;
      login(d, user.c_str(), "Clave1");
      // All five buttons are checked in every run, so a right that reaches the wrong list is
      // caught too.
      for (const char* view :
           {"?ViewServicio", "?ViewPrograma", "?ViewPoliza", "?ViewViaje", "?ViewLicencia"})
        d.expect(viewing && std::string(view) == c.enabledView ? "enabled" : "disabled", view);
      // Only here is a policy's button enabled, so only this run goes on to press it.
      if (viewing && c.option == 1) d.pick("?ListPolizas", 1).press("?ViewPoliza");
      d.press("?Menu:Salir");
      ASSERT_TRUE(d.run([] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
      // The comparison on the right counts as 1 or 0: the form opened exactly once for the user
      // allowed to view policies and not at all in the other seven runs.
      EXPECT_EQ(std::count(ran.begin(), ran.end(), "UpdatePolizas"), viewing && c.option == 1);
    }
}

}  // namespace
