// Every window of the program at 1280 x 720, over a small set of data.
// With VZ_GALLERY=FOLDER the same pass writes a picture of each window there,
// and one contact sheet of them all (scripts/gallery.sh).

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <compare>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"
#include "shell/session.h"
#include "testutil/qtapp.h"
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

// The main window and its login, a list, a form and a filter window at
// least, and the windows of tyres, oils and the logbook: each is looked at
// and pictured even without a gallery.
const std::set<std::string> kPictured = {
    "Inicio",
    "Login",
    "BrowseCargasGasolina",
    "UpdateChoferes",
    "filtroCargas",
    "browseInventarioLlantas",
    "ElijaLlanta",
    "UpdateLlantas",
    "filtroeInventarioLlantas",
    "browseConsultaLlantasSerie",
    "browseConsultaLlantasMarca",
    "BrowseMontajeLlantas",
    "UpdateMontajes",
    "filtroMontajes",
    "consultaMDfecha",
    "consultaMDUnidad",
    "browseSalidaLlantas",
    "UpdatesalLantas",
    "filtroSalLlantas",
    "consultaSalLlantas",
    "BrowseAceites",
    "Updateaceites",
    "BrowseBitacora",
};

// The lists of a window on each of its tabs, with each group the data
// shows (one of those sharing a place at a time): each shows whole, its
// own buttons directly under it; its drop lists dropped down, those of
// each group with it.
void lookAtEveryList(rt::Window& w, std::vector<std::string>& faults) {
  std::set<int> dropped;
  auto drop = [&] {
    for (const std::string& f : dropFaults(w, dropped, gallery()))
      faults.push_back(w.procedure() + ": " + f);
  };
  drop();
  auto onEveryTab = [&](const std::string& state) {
    auto add = [&](const std::string& tab) {
      for (const std::string& f : ownButtonFaults(w))
        faults.push_back(w.procedure() + state + tab + ": " + f);
      for (const std::string& f : listFaults(w))
        faults.push_back(w.procedure() + state + tab + ": " + f);
    };
    add("");
    for (int s = 1; s <= w.controlCount(); ++s) {
      if (w.kind(s) != rt::ControlKind::Sheet) continue;
      const rt::Value was = w.prop(s, rt::Prop::Selected);
      int k = 0;
      for (int t = s + 1; t <= w.controlCount(); ++t)
        if (w.kind(t) == rt::ControlKind::Tab && w.parentOf(t) == s) {
          w.setProp(s, rt::Prop::Selected, ++k);
          if (k > 1) add(", tab " + w.controlId(t));
        }
      w.setProp(s, rt::Prop::Selected, was);
    }
  };
  onEveryTab("");
  for (int g = 1; g <= w.controlCount(); ++g) {
    if (w.kind(g) != rt::ControlKind::Group || !w.isHidden(g)) continue;
    // The group it alternates with gives it its place.
    std::vector<int> partners;
    for (int o = 1; o <= w.controlCount(); ++o)
      if (o != g && w.kind(o) == rt::ControlKind::Group && w.parentOf(o) == w.parentOf(g) &&
          ((o > g && (w.controlDecl(o).flags & rt::FlagSamePlace)) ||
           (o < g && (w.controlDecl(g).flags & rt::FlagSamePlace))) &&
          !w.isHidden(o))
        partners.push_back(o);
    for (int o : partners) w.hide(o);
    w.unhide(g);
    onEveryTab(" with " + w.controlId(g));
    drop();
    if (!gallery().empty())
      picture(w, gallery() + "/" + w.procedure() + "-" + w.controlId(g).substr(1) + ".png");
    w.hide(g);
    for (int o : partners) w.unhide(o);
  }
}

// A window whose list stands beside a sheet of tabs holds the list on them:
// no tab of nothing, or of a locator only, under or over a list. (Tabs
// that show the selected row's details with lists of their own stand apart.)
void lookAtTheListsTabs(rt::Window& w, std::vector<std::string>& faults) {
  auto in = [&w](int c, int container) {
    for (int p = w.parentOf(c); p; p = w.parentOf(p))
      if (p == container) return true;
    return false;
  };
  for (int c = 1; c <= w.controlCount(); ++c) {
    if (w.kind(c) != rt::ControlKind::List || w.parentOf(c) || w.isHidden(c)) continue;
    for (int s = 1; s <= w.controlCount(); ++s) {
      if (w.kind(s) != rt::ControlKind::Sheet || w.parentOf(s) || w.isHidden(s)) continue;
      bool tabs = false, details = false;
      for (int t = 1; t <= w.controlCount(); ++t) {
        tabs = tabs || (w.parentOf(t) == s && w.kind(t) == rt::ControlKind::Tab);
        details = details || (w.kind(t) == rt::ControlKind::List && in(t, s));
      }
      if (tabs && !details)
        faults.push_back(w.procedure() + ": " + w.controlId(c) + " stands outside the tabs of " +
                         w.controlId(s));
    }
  }
}

// Groups that take turns share one place: a group that came into sight
// as another of its box left it stands where that one stood.
std::vector<std::string> sharedPlaceFaults(rt::Window& w, const Places& before) {
  std::vector<std::string> out;
  const Places now = places(w);
  auto shown = [](const Places& p, int c) {
    return p.controls[static_cast<std::size_t>(c - 1)].width > 0;
  };
  for (int in = 1; in <= w.controlCount(); ++in) {
    if (w.kind(in) != rt::ControlKind::Group || shown(before, in) || !shown(now, in)) continue;
    for (int out_ = 1; out_ <= w.controlCount(); ++out_) {
      if (w.kind(out_) != rt::ControlKind::Group || w.parentOf(out_) != w.parentOf(in) ||
          !shown(before, out_) || shown(now, out_))
        continue;
      const rt::Window::Rect& was = before.controls[static_cast<std::size_t>(out_ - 1)];
      const rt::Window::Rect& is = now.controls[static_cast<std::size_t>(in - 1)];
      if (was.x != is.x || was.y != is.y)
        out.push_back(w.controlId(in) + " shows at " + std::to_string(is.x) + "," +
                      std::to_string(is.y) + ", not in the place of " + w.controlId(out_) + " at " +
                      std::to_string(was.x) + "," + std::to_string(was.y));
    }
  }
  return out;
}

// One walk over every window of the program: each as it opens (fitting
// the screen, every control whole, its buttons' texts), its lists on each
// tab and with each group shown, and through every change its data brings,
// after which a form stands as it opened. Its data hold the widest value
// of every field: every text as long as its field, every amount and
// quantity at the most its field holds, each shown whole.
TEST_F(WindowsTest, EveryWindowFitsTheScreenAndShowsEveryControlWholeInEveryState) {
  holdTheWidestValues();
  const std::string folder = gallery();
  std::vector<std::string> faults;
  std::set<std::string> looked;
  std::map<rt::Window*, Places> opened, previous;
  std::size_t states = 0;
  // Registered names come upper-cased; windows keep their procedure's.
  for (const std::string& name : rt::registeredProcedures()) {
    if (kSkipped.count(name)) continue;
    bool first = false;
    auto look = [&](rt::Window& w) {
      for (const std::string& f : layoutFaults(w))
        faults.push_back(name + " / " + w.procedure() + ": " + f);
      for (const std::string& f : placeFaults(w))
        faults.push_back(name + " / " + w.procedure() + ": " + f);
      // A window opened again from another procedure is looked at once.
      first = looked.insert(w.procedure()).second;
      if (!first) return;
      for (const std::string& f : buttonTextFaults(w)) faults.push_back(w.procedure() + " " + f);
      lookAtTheListsTabs(w, faults);
      lookAtEveryList(w, faults);
      if (folder.empty() && !kPictured.count(w.procedure())) return;
      const std::string png = (folder.empty() ? path("") : folder + "/") + w.procedure() + ".png";
      EXPECT_TRUE(picture(w, png)) << w.procedure();
      EXPECT_GT(std::filesystem::file_size(png), 1000u) << w.procedure();
    };
    auto changes = [&](rt::Window& w) {
      if (!first) return std::vector<Change>();
      opened[&w] = previous[&w] = places(w);
      return dataChanges(w);
    };
    auto after = [&](rt::Window& w, const Change& c) {
      ++states;
      const std::string state = name + " / " + w.procedure() + " after " + c.name + ": ";
      for (const std::string& f : layoutFaults(w)) faults.push_back(state + f);
      if (!folder.empty()) {
        std::string file = w.procedure() + "-" + c.name;
        std::replace_if(
            file.begin(), file.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '-');
        picture(w, folder + "/" + file + ".png");
      }
      if (w.decl().layout.steady) {
        for (const std::string& f : moves(w, opened[&w])) faults.push_back(state + f);
        for (const std::string& f : sharedPlaceFaults(w, previous[&w])) faults.push_back(state + f);
        previous[&w] = places(w);
      }
    };
    if (!visit(name, requestFor(name), look, changes, after)) faults.push_back(name + ": " + error);
    for (const std::string& w : unseen)
      faults.push_back(name + " / " + w + ": it came on the screen and closed unseen");
  }
  if (!folder.empty()) writeContactSheet(folder, {looked.begin(), looked.end()});
  for (const std::string& p : kPictured) EXPECT_TRUE(looked.count(p)) << p << " was not looked at";
  for (const char* w :
       {"updateOT", "UpdateReparaciones", "UpdateUnidades", "consultaOTUnidad", "consultaOTEstatus",
        "BrowseUsuarios", "BrowseReparaciones", "BrowseConsultaReparaciones",
        "BrowseCargasGasolina", "BrowseUnidades", "BrowseCamposDefinidos", "UpdateCargas"})
    EXPECT_TRUE(looked.count(w)) << w << " was not looked at";
  for (const std::string& w : windowsWithOwnButtonTexts())
    EXPECT_TRUE(looked.count(w)) << w << " was not looked at";
  EXPECT_GT(states, 100u);
  EXPECT_TRUE(faults.empty()) << joined(faults);
  RecordProperty("states", static_cast<int>(states));
}

// On a real X server every window opens where it belongs each time it
// opens, whatever the window manager's timing: centred over the window it
// opened over, where it came on the screen. (About one run in ten,
// UpdateViajes opened at the screen's corner and consultaOTUnidad over the
// main window's menu.) The walk above opens each once; this once more.
TEST_F(WindowsTest, OnADesktopEveryWindowOpensWhereItBelongsEveryTime) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "placement by a window manager is seen on a real X server only";
  std::vector<std::string> faults;
  int windows = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    if (kSkipped.count(name)) continue;
    auto look = [&](rt::Window& w) {
      ++windows;
      for (const std::string& f : placeFaults(w))
        faults.push_back(name + " / " + w.procedure() + ", again: " + f);
    };
    if (!visit(name, requestFor(name), look)) faults.push_back(name + ": " + error);
  }
  EXPECT_GT(windows, 200);
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// A message a window gives as it opens shows over it, the window already
// on the screen under it.
TEST(WindowOnScreen, AMessageGivenAsAWindowOpensShowsOverItOnTheScreen) {
  testutil::app();
  rt::WindowDecl d;
  d.procedure = "Aviso";
  d.caption = "Cargas";
  d.controls = {rt::button("?OK", "Aceptar")};
  rt::Window w(d);
  QWidget* under = nullptr;
  bool onScreen = false;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event != rt::EventOpenWindow) return false;
    rt::MessageResponder old = rt::setMessageResponder(nullptr);
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      under = box->parentWidget();
      onScreen = under && under->isVisible() && !under->testAttribute(Qt::WA_DontShowOnScreen);
      box->reject();
    });
    rt::message("No hay cargas registradas", "Cargas");
    rt::setMessageResponder(std::move(old));
    win.close();
    return false;
  });
  w.run();
  EXPECT_EQ(under, rt::qtWindowWidget(w));
  EXPECT_TRUE(onScreen);
}

// A message box is a modal dialog of the window it stands over, titled by
// its caption only: on X the window manager showed the program's file
// name over "El recorrido actual debe ser mayor al anterior", and a
// minimize and a maximize button beside the close box. On a real X server
// what the window manager shows and allows is read from the server.
TEST(WindowOnScreen, AMessageBoxIsADialogOfItsWindowTitledByItsCaptionWithOnlyACloseBox) {
  testutil::app();
  struct Case {
    const char* text;
    const char* caption;
    const char* picture;
  };
  const Case cases[] = {
      {"El recorrido actual debe ser mayor al anterior", "", "mensaje-sin-titulo.png"},
      {"Proceso terminado", "", nullptr},
      {"No hay cargas registradas", "Cargas", nullptr},
  };
  const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rt::WindowDecl d;
    d.procedure = "Aviso";
    d.caption = "Altas";
    d.controls = {rt::button("?OK", "Aceptar")};
    rt::Window w(d);
    std::vector<std::string> faults;
    auto fault = [&faults](std::string f) { faults.push_back(std::move(f)); };
    auto look = [&](QMessageBox* box) {
      QWidget* over = rt::qtWindowWidget(w);
      if (box->windowTitle() != QString::fromUtf8(c.caption))
        fault("titled \"" + box->windowTitle().toStdString() + "\"");
      if (box->parentWidget() != over) fault("not a dialog of the window under it");
      if (!box->isModal()) fault("not modal");
      const Qt::WindowFlags flags = box->windowFlags();
      if ((flags & Qt::WindowType_Mask) != Qt::Dialog) fault("not a dialog");
      if (flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        fault("it asks for a minimize or a maximize button");
      if (!onX) return;
      // Once the window manager has framed it: what it shows and allows (it
      // writes the allowed actions after the title).
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (std::chrono::steady_clock::now() < until &&
             !(apptest::xProperty(box, "_NET_FRAME_EXTENTS") &&
               apptest::xProperty(box, "_NET_WM_VISIBLE_NAME") &&
               apptest::xProperty(box, "_NET_WM_ALLOWED_ACTIONS"))) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
      }
      const std::string shown = apptest::xProperty(box, "_NET_WM_VISIBLE_NAME").value_or("(none)");
      if (shown != c.caption) fault("the window manager shows the title \"" + shown + "\"");
      if (apptest::xWindow(box, "WM_TRANSIENT_FOR") != static_cast<unsigned>(over->winId()))
        fault("the X server has it for no window or another");
      const std::vector<std::string> allowed = apptest::xAtoms(box, "_NET_WM_ALLOWED_ACTIONS");
      auto allows = [&allowed](const char* a) {
        return std::find(allowed.begin(), allowed.end(), a) != allowed.end();
      };
      if (!allows("_NET_WM_ACTION_CLOSE")) fault("no close box");
      for (const char* a : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                            "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        if (allows(a)) fault(std::string("the window manager allows ") + a);
      if (c.picture && !gallery().empty()) {
        QScreen* screen = QGuiApplication::primaryScreen();
        screen->grabWindow(0).save(QString::fromStdString(gallery() + "/" + c.picture), "PNG");
      }
    };
    bool seen = false;
    w.setHandler([&](rt::Window& win, const rt::Event& e) {
      if (e.event != rt::EventOpenWindow) return false;
      rt::MessageResponder old = rt::setMessageResponder(nullptr);
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = true;
        look(box);
        box->reject();
      });
      rt::message(c.text, c.caption);
      rt::setMessageResponder(std::move(old));
      win.close();
      return false;
    });
    w.run();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(faults.empty()) << joined(faults);
  }
}

// Whether the rows' texts in a column run in order, read through the
// column's picture (numbers and dates by value, texts as keys order them).
bool inOrder(const std::vector<rt::ListRow>& rows, std::size_t column, const std::string& picture,
             bool descending) {
  std::optional<rt::Picture> p = rt::Picture::parse(picture);
  auto trim = [](std::string_view s) {
    s = rt::clipRight(s);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
  };
  auto compare = [&](const std::string& a, const std::string& b) {
    if (p && p->isNumeric()) {
      rt::Deformatted x = p->deformat(trim(a)), y = p->deformat(trim(b));
      if (x && y) {
        const std::strong_ordering o = x.value.toDecimal() <=> y.value.toDecimal();
        return o < 0 ? -1 : o > 0 ? 1 : 0;
      }
    }
    return rt::compareKeyText(trim(a), trim(b));
  };
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (column >= rows[r].size()) return true;
    const int c = compare(rows[r - 1][column].text, rows[r][column].text);
    if (descending ? c < 0 : c > 0) return false;
  }
  return true;
}

// Whether the heading's sort arrow points up (an ascending sort): the
// right-most dark shape of the heading, the arrow, is narrow at its top.
bool arrowPointsUp(QWidget* list, int column) {
  auto* t = qobject_cast<QTreeWidget*>(list);
  if (!t || !t->header()->isSortIndicatorShown()) return false;
  QHeaderView* h = t->header();
  const QImage shot = h->grab(QRect(h->sectionViewportPosition(column), 0,
                                    h->sectionSize(column) - 2, h->height() - 2))
                          .toImage();
  auto dark = [&](int x, int y) { return qGray(shot.pixel(x, y)) < 140; };
  auto darkColumn = [&](int x) {
    for (int y = 0; y < shot.height(); ++y)
      if (dark(x, y)) return true;
    return false;
  };
  int right = shot.width() - 1;
  while (right >= 0 && !darkColumn(right)) --right;
  int left = right;
  while (left > 0 && darkColumn(left - 1)) --left;
  std::vector<int> runs;  // dark pixels of each line of the shape that has some
  for (int y = 0; y < shot.height(); ++y) {
    int n = 0;
    for (int x = left; x <= right; ++x) n += dark(x, y);
    if (n > 0) runs.push_back(n);
  }
  return runs.size() >= 2 && runs.front() < runs.back();
}

// The lists that sort from their headings (window and list); every other
// list keeps no sort header.
const std::set<std::string> kSortingLists = {
    "BrowseActKilom ?Browse:1",
    "BrowseCargasGasolina ?Browse:1",
    "BrowseCatalogoRefacciones ?Browse:1",
    "BrowseChoferes ?Browse:1",
    "BrowseCias ?Browse:1",
    "BrowseConsultaCargas ?Browse:1",
    "BrowseConsultaRendimiento ?Browse:1",
    "BrowseUnidades ?Browse:1",
    "ConsultaInvRef ?BROWSE:1",
    "SelectChofer ?Browse:1",
    "consultaAYLUnidad ?BROWSE:1",
    "consultaCargasEstacion ?Lower",
    "consultaCargasUnidad ?Lower",
    "consultaGDunidad ?Browse:1",
    "consultaRendimientoEstacion ?Lower",
    "consultaRendimientoUnidad ?Lower",
    // The forms' own lists.
    "UpdateCompras ?ListLlantas",
    "UpdateReparaciones ?ListPartes",
    "UpdateReparaciones ?ListManoObra",
    "UpdateReparaciones ?ListServicios",
};

// The lists ordered by their range's key, which they do not show: they
// open with no arrow.
const std::set<std::string> kOrderedByTheirRange = {
    "consultaCargasEstacion ?Lower",
    "consultaCargasUnidad ?Lower",
    "consultaRendimientoEstacion ?Lower",
    "consultaRendimientoUnidad ?Lower",
    // The lines of a document, by its link.
    "UpdateCompras ?ListLlantas",
    "UpdateReparaciones ?ListPartes",
    "UpdateReparaciones ?ListManoObra",
    "UpdateReparaciones ?ListServicios",
};

// The headings (window, list, column) of values worked out per row that
// the list cannot order by: a click leaves the arrow and the rows as they
// were.
const std::set<std::string> kUnorderedHeadings = {
    "ConsultaInvRef ?BROWSE:1 9",        // "Costo total": existence times cost
    "UpdateReparaciones ?ListPartes 5",  // "Importe": quantity times price
};

// A list that sorts from its headings opens with the ascending arrow on the
// heading of its order's column; a click on any heading sorts the rows
// shown by that column, ascending, and a second click descending, keeping
// every row; the heading shows the arrow of the sort (▲, then ▼). A
// heading it cannot order by changes neither the arrow nor the rows.
// A list that keeps no sort header ignores every click. The lists of the
// list windows, then the forms' own lists over two lines each.
TEST_F(WindowsTest, EveryListSortsItsRowsByTheHeadingClickedAndShowsItsArrow) {
  // Second rows whose codes and names run the other way.
  using namespace dict;
  add(unidades, [] {
    UNI.CODIGO = "A00";
    UNI.DESCRIPCION = "Zeta de carga";
    UNI.MEDICION = "KILOMETROS";
    UNI.KILOMETRAJE = rt::Decimal(900);
  });
  add(choferes, [] {
    CHO.CODIGO = "CH0";
    CHO.NOMBRE = "Zoila Ruiz";
    CHO.VENCIMIENTO = *rt::dateFromYmd(2013, 1, 5);
  });
  add(refacciones, [] {
    REF.CODIGO = "R-000";
    REF.DESCRIPCION = "Zapata de freno";
    REF.COSTO = rt::Decimal(80);
  });
  add(cargas, [] {
    CAR.FECHA = *rt::dateFromYmd(2014, 6, 20);
    CAR.UNIDAD = "A00";
    CAR.ESTACION = "G01";
    CAR.COMBUSTIBLE = "GASOLINA";
    CAR.CANTIDAD = rt::Decimal(90);
    CAR.PRECIO_UNITARIO = rt::Decimal(2);
    CAR.IMPORTE = rt::Decimal(180);
  });
  struct Shown {
    std::string name, window, list;
    int request, columns;
    std::size_t rows;
    bool asksToCancel;  // closed, it asks whether to cancel (a document opened for a change)
  };
  // The lists a window shows with at least `least` rows, each list once
  // (by window and list); `hides` says whether it hid one that had them.
  std::set<std::string> looked, taken;
  auto shownLists = [&](const std::string& name, int request, std::size_t least,
                        bool* hides = nullptr) {
    std::vector<Shown> lists;
    bool asks = false;
    rt::MessageResponder answers;
    answers = rt::setMessageResponder([&](const rt::MessageRequest& r) {
      asks = asks || r.text == "¿Desea Ud.cancelar?";
      return answers(r);
    });
    visit(name, request, [&](rt::Window& w) {
      if (!rt::equalsIgnoreCase(w.procedure(), name) ||
          !looked.insert(w.procedure() + " " + std::to_string(request)).second)
        return;
      for (int c = 1; c <= w.controlCount(); ++c) {
        if (w.kind(c) != rt::ControlKind::List || w.listRows(c).size() < least ||
            w.listColumns(c).empty())
          continue;
        if (w.isHidden(c)) {
          if (hides) *hides = true;
        } else if (taken.insert(w.procedure() + " " + w.controlId(c)).second) {
          lists.push_back({name, w.procedure(), w.controlId(c), request,
                           static_cast<int>(w.listColumns(c).size()), w.listRows(c).size(), false});
        }
      }
    });
    rt::setMessageResponder(answers);
    for (Shown& l : lists) l.asksToCancel = asks;
    return lists;
  };
  std::vector<std::string> faults;
  int sorting = 0, ordered = 0, unordered = 0;
  auto clickEveryHeading = [&](const Shown& l) {
    rt::TestDriver d;
    const bool sortable = kSortingLists.count(l.window + " " + l.list) > 0;
    const bool arrowed = sortable && !kOrderedByTheirRange.count(l.window + " " + l.list);
    // The arrow and the rows before the click.
    std::pair<int, bool> mark;
    std::vector<std::string> shown;
    auto texts = [](const std::vector<rt::ListRow>& rows) {
      std::vector<std::string> out;
      for (const rt::ListRow& r : rows) {
        std::string line;
        for (const rt::ListCell& cell : r) line += cell.text + "|";
        out.push_back(line);
      }
      return out;
    };
    // As it opens, sorted by its tab's key: the ascending arrow on that
    // column's heading, where the list sorts from its headings.
    d.wait(l.window).check([&](rt::Window& w) {
      const int list = w.control(l.list);
      const auto [marked, down] = mark = w.sortMark(list);
      shown = texts(w.listRows(list));
      const std::string at = l.window + " " + l.list + " as it opens: ";
      if (!arrowed || marked == 0) {
        if (arrowed != (marked > 0)) faults.push_back(at + (arrowed ? "no arrow" : "an arrow"));
        return;
      }
      const std::size_t cell = static_cast<std::size_t>(marked - 1);
      if (down || !arrowPointsUp(rt::qtControlWidget(w, list), marked - 1))
        faults.push_back(at + "the arrow points down");
      if (!inOrder(w.listRows(list), cell, w.listColumns(list)[cell].picture, false))
        faults.push_back(at + "the rows are not in the order of heading " + std::to_string(marked));
    });
    bool sorts = false;
    for (int column = 1; column <= l.columns; ++column)
      for (bool descending : {false, true})
        d.header(l.list, column).check([&, column, descending](rt::Window& w) {
          const int list = w.control(l.list);
          const std::string at = l.window + " " + l.list + " heading " + std::to_string(column) +
                                 (descending ? " twice" : "") + ": ";
          const std::vector<rt::ListRow>& rows = w.listRows(list);
          if (rows.size() != l.rows)
            faults.push_back(at + std::to_string(rows.size()) + " rows, not " +
                             std::to_string(l.rows));
          const std::pair<int, bool> before = mark;
          const auto [marked, down] = mark = w.sortMark(list);
          const std::vector<std::string> was = shown;
          shown = texts(rows);
          if (column == 1 && !descending) sorts = marked > 0;
          if (!sorts) {
            if (marked > 0) faults.push_back(at + "a list without a sort header shows an arrow");
            return;
          }
          if (kUnorderedHeadings.count(l.window + " " + l.list + " " + std::to_string(column))) {
            ++unordered;
            if (mark != before)
              faults.push_back(at + "a heading the list cannot order by moved the arrow to " +
                               std::to_string(marked) + (down ? ", descending" : ", ascending"));
            if (shown != was)
              faults.push_back(at + "a heading the list cannot order by moved rows");
            return;
          }
          if (marked != column || down != descending) {
            faults.push_back(at + "the arrow is on heading " + std::to_string(marked) +
                             (down ? ", descending" : ", ascending"));
            return;
          }
          if (arrowPointsUp(rt::qtControlWidget(w, list), column - 1) == descending)
            faults.push_back(at + "the arrow points the other way");
          const std::size_t cell = static_cast<std::size_t>(column - 1);
          if (rows.size() > 1) ++ordered;
          if (!inOrder(rows, cell, w.listColumns(list)[cell].picture, descending))
            faults.push_back(at + "the rows are not in its order");
        });
    d.close();
    if (l.asksToCancel) d.answer("Sí", "¿Desea Ud.cancelar?");
    if (!d.run([&l] {
          cl::RequestCode = l.request;
          rt::callProcedure(l.name, l.request);
        }))
      faults.push_back(l.window + ": " + d.error());
    if (sorts != sortable)
      faults.push_back(l.window + " " + l.list +
                       (sorts ? ": sorts from its headings" : ": sorts from none of its headings"));
    sorting += sorts;
  };
  auto startsWith = [](std::string name, std::initializer_list<const char*> prefixes) {
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* prefix : prefixes)
      if (name.rfind(prefix, 0) == 0) return true;
    return false;
  };
  // The list windows: lists, queries and pickers.
  std::vector<Shown> lists;
  for (const std::string& name : rt::registeredProcedures()) {
    if (kSkipped.count(name) || !startsWith(name, {"browse", "consulta", "select", "elija"}))
      continue;
    for (Shown& l : shownLists(name, requestFor(name), 1)) lists.push_back(std::move(l));
  }
  for (const Shown& l : lists) clickEveryHeading(l);
  // The forms opened for a change, over a document whose lists show two
  // lines each; for viewing, where a change does not open or hides a list
  // (a repair shows its parts only then).
  holdTwoLinkedRows();
  std::vector<Shown> formLists;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!startsWith(name, {"update"})) continue;
    for (int request : {cl::ChangeRecord, cl::ViewRecord}) {
      holdFirstRows();
      const std::size_t seen = looked.size();
      bool hides = false;
      for (Shown& l : shownLists(name, request, 2, &hides)) formLists.push_back(std::move(l));
      if (looked.size() > seen && !hides) break;
    }
  }
  const int listsSorting = sorting;
  for (const Shown& l : formLists) {
    holdFirstRows();
    clickEveryHeading(l);
  }
  EXPECT_GE(lists.size(), 30u);
  EXPECT_GE(formLists.size(), 20u);
  EXPECT_GE(listsSorting, 15);
  EXPECT_EQ(sorting - listsSorting, 4);
  EXPECT_GE(ordered, 100);
  EXPECT_EQ(unordered, 4);
  EXPECT_TRUE(faults.empty()) << joined(faults);
  RecordProperty("lists", static_cast<int>(lists.size()));
  RecordProperty("formLists", static_cast<int>(formLists.size()));
}

// Each filter window through every value of each of its criteria, one
// criterion after the other, then with every criterion on "Rango": it
// keeps its size and, on a real X server, its place on the screen;
// nothing in it moves, a group shown stands where the one it replaces
// stood, and every state fits. filtroCargas grew from about 230 to 520
// pixels as its criteria took "Rango", centred again each time, and
// "Orden:" moved down under the groups shown.
TEST_F(WindowsTest, FilterWindowsKeepOneShapeThroughEveryCriterion) {
  std::vector<std::string> faults;
  int windows = 0, states = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.rfind("filtro", 0) != 0) continue;
    Places opened, previous;
    std::optional<QRect> frame;
    bool mine = false;
    auto look = [&](rt::Window& w) { mine = rt::equalsIgnoreCase(w.procedure(), name); };
    auto changes = [&](rt::Window& w) {
      std::vector<Change> out;
      if (!mine) return out;
      ++windows;
      opened = previous = places(w);
      if (std::optional<OnServer> s = onServer(rt::qtWindowWidget(w))) frame = s->frame;
      // Its criteria: the drop lists and options that offer "Rango".
      std::vector<Change> onRange;
      for (int c = 1; c <= w.controlCount(); ++c) {
        const std::string id = w.controlId(c);
        if (w.kind(c) == rt::ControlKind::DropList) {
          const std::vector<rt::ListRow>& rows = w.listRows(c);
          int range = 0;
          for (std::size_t r = 0; r < rows.size(); ++r)
            if (!rows[r].empty() && rt::clipRight(rows[r][0].text) == shell::kRango)
              range = static_cast<int>(r) + 1;
          if (!range) continue;
          for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
            out.push_back({id + " " + rows[static_cast<std::size_t>(r - 1)][0].text,
                           [c, r](rt::Window& win) { win.choose(c, r); }});
          onRange.push_back({id + " Rango", [c, range](rt::Window& win) { win.choose(c, range); }});
        } else if (w.kind(c) == rt::ControlKind::Option) {
          std::vector<int> radios;
          int range = 0;
          for (int r = c + 1; r <= w.controlCount(); ++r)
            if (w.parentOf(r) == c && w.kind(r) == rt::ControlKind::Radio) {
              radios.push_back(r);
              if (w.prop(r, rt::Prop::Text).toText().find(shell::kRango) != std::string::npos)
                range = r;
            }
          if (!range) continue;
          for (int r : radios)
            out.push_back({id + " " + w.prop(r, rt::Prop::Text).toText(),
                           [r](rt::Window& win) { win.click(r); }});
          onRange.push_back({id + " Rango", [range](rt::Window& win) { win.click(range); }});
        }
      }
      for (Change& c : onRange) out.push_back(std::move(c));
      return out;
    };
    auto after = [&](rt::Window& w, const Change& c) {
      ++states;
      const std::string state = w.procedure() + " after " + c.name + ": ";
      for (const std::string& f : layoutFaults(w)) faults.push_back(state + f);
      for (const std::string& f : moves(w, opened)) faults.push_back(state + f);
      for (const std::string& f : sharedPlaceFaults(w, previous)) faults.push_back(state + f);
      previous = places(w);
      if (std::optional<OnServer> s = onServer(rt::qtWindowWidget(w));
          s && frame && s->frame != *frame)
        faults.push_back(state + "its frame went from " + std::to_string(frame->x()) + "," +
                         std::to_string(frame->y()) + " to " + std::to_string(s->frame.x()) + "," +
                         std::to_string(s->frame.y()) + " on the screen");
      if (!gallery().empty()) {
        std::string file = w.procedure() + "-" + c.name;
        std::replace_if(
            file.begin(), file.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '-');
        picture(w, gallery() + "/" + file + ".png");
      }
    };
    if (!visit(name, 0, look, changes, after)) faults.push_back(name + ": " + error);
  }
  EXPECT_GE(windows, 20);
  EXPECT_GE(states, 150);
  EXPECT_TRUE(faults.empty()) << joined(faults);
  RecordProperty("states", states);
}

// Filter windows with their range and single-value groups shown.
TEST_F(WindowsTest, FilterWindowsWithTheirGroupsShownFit) {
  struct Case {
    const char* procedure;
    std::vector<std::pair<const char*, const char*>> choices;
    std::vector<const char*> prompts;  // of the groups shown
    const char* picture;
  };
  const Case cases[] = {
      {"filtroCargas",
       {{"?LOC:FECHAS", "Rango"}, {"?LOC:UNIDADES", "Específica"}, {"?LOC:ESTACIONES", "Rango"}},
       {"?LOC:FECHAINICIAL:Prompt", "?LOC:UNIDADESPECIFICA:Prompt", "?LOC:ESTACIONFINAL:Prompt"},
       "filtroCargas-Rango-Especifica.png"},
      {"filtroeInventarioLlantas",
       {{"?MENUSERIES", "Rango"}, {"?MENUUNIDADES", "Específica"}, {"?MENUMEDIDAS", "Rango"}},
       {"?SERIE1:Prompt", "?SERIE2:Prompt", "?UNIDADE:Prompt", "?MEDIDA1:Prompt",
        "?MEDIDA2:Prompt"},
       "filtroeInventarioLlantas-Rango-Especifica.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    rt::TestDriver d;
    std::vector<std::string> faults;
    d.wait(c.procedure);
    for (const auto& [control, value] : c.choices) d.set(control, value);
    d.check([&](rt::Window& w) {
       faults = layoutFaults(w);
       if (!gallery().empty()) w.screenshot(gallery() + "/" + c.picture);
       for (const char* prompt : c.prompts)
         EXPECT_GT(w.geometry(w.control(prompt)).width, 0) << prompt;
     }).close();
    ASSERT_TRUE(d.run([&c] { rt::callProcedure(c.procedure, 0); })) << d.error();
    EXPECT_TRUE(faults.empty()) << joined(faults);
  }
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
