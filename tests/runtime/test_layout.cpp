// How windows are laid out and look: rows flow into columns within the
// screen, prompts follow their controls, the window fits what it shows,
// lists take the growth, control states and Qt's own texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "testutil/geometry.h"
#include "testutil/qtapp.h"

namespace {

rt::Window::Rect windowRect(rt::Window& w) {
  QWidget* top = rt::qtWindowWidget(w);
  return {0, 0, top->width(), top->height()};
}

// The prompt stands to the left of its control, on its row.
void expectBeside(rt::Window& w, int control) {
  rt::Window::Rect p = w.geometry(w.promptOf(control));
  rt::Window::Rect c = w.geometry(control);
  ASSERT_GT(p.width, 0) << w.controlId(control);
  EXPECT_LE(p.x + p.width, c.x) << w.controlId(control);
  EXPECT_LT(p.y, c.y + c.height) << w.controlId(control);
  EXPECT_GT(p.y + p.height, c.y) << w.controlId(control);
}

// A tab of n entries "Campo 1:" .. and an OK button: more rows than a
// column holds.
rt::WindowDecl manyFields(int n) {
  rt::WindowDecl d;
  d.controls = {rt::sheet("?Sheet"), rt::tab("?Tab:1", "Datos").in("?Sheet")};
  for (int i = 1; i <= n; ++i)
    d.controls.push_back(
        rt::entry("?E" + std::to_string(i), "Campo " + std::to_string(i) + ":", "@s20")
            .in("?Tab:1"));
  d.controls.push_back(rt::button("?OK", "Aceptar"));
  return d;
}

TEST(WindowLayout, RowsTallerThanTheScreenFlowIntoColumnsBesideTheirPrompts) {
  testutil::app();
  rt::WindowDecl d = manyFields(40);
  d.caption = "Muchos campos";
  rt::Window w(d);
  w.open();
  QSize room = rt::windowRoom();
  rt::Window::Rect all = windowRect(w);
  EXPECT_LE(all.height, room.height());
  EXPECT_LE(all.width, room.width());
  int first = w.control("?E1"), last = w.control("?E40");
  EXPECT_GT(w.geometry(last).x, w.geometry(first).x + w.geometry(first).width);
  for (int c = first; c <= last; c += 2) {  // entries, each after its prompt
    testutil::expectInside(w.geometry(c), all);
    expectBeside(w, c);
  }
  testutil::expectInside(w.geometry(w.control("?OK")), all);
}

TEST(WindowLayout, PromptsOfAGroupShownLaterStandBesideTheirControlsAndTheWindowShrinksBack) {
  testutil::app();
  rt::WindowDecl d;
  d.controls = {
      rt::entry("?A", "&Fechas:", "@s10"),
      rt::group("?Rango", "Rango de fechas:").hidden(),
      rt::entry("?Inicial", "F&echa inicial:", "@d6").in("?Rango"),
      rt::button("?Cal", "...").in("?Rango").beside(),
      rt::entry("?Final", "Fe&cha final:", "@d6").in("?Rango"),
      rt::button("?OK", "Aceptar"),
      rt::button("?Cancel", "Cancelar").beside(),
  };
  rt::Window w(d);
  w.open();
  int closedHeight = windowRect(w).height;
  w.unhide(w.control("?Rango"));
  EXPECT_GT(windowRect(w).height, closedHeight);
  for (const char* id : {"?Inicial", "?Final"}) {
    expectBeside(w, w.control(id));
    testutil::expectInside(w.geometry(w.control(id)), windowRect(w));
  }
  // Both buttons of the window in one row at the bottom.
  EXPECT_EQ(w.geometry(w.control("?OK")).y, w.geometry(w.control("?Cancel")).y);
  w.hide(w.control("?Rango"));
  EXPECT_EQ(windowRect(w).height, closedHeight);
  // A prompt hidden with its box shows again with it.
  w.unhide(w.control("?Rango"));
  expectBeside(w, w.control("?Final"));
}

TEST(WindowLayout, ListOpensAsWideAsItsColumnsTwelveRowsHighAndTakesTheGrowth) {
  testutil::app();
  rt::WindowDecl d;
  d.dialog = false;
  d.controls = {
      rt::list("?List"),
      rt::entry("?Localizar", "&Localizar:", "@s10"),
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Por folio").in("?Sheet"),
      rt::button("?Close", "Volver"),
  };
  rt::Window w(d);
  int list = w.control("?List");
  w.setListColumns(
      list,
      {{"Folio", 45, "@n_10", 'R'}, {"Descripción", 200, "@s40"}, {"Importe", 60, "@n12.2", 'R'}});
  w.setListRows(list, {{{"1"}, {"Uno"}, {"1.00"}}});
  w.open();
  auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, list));
  ASSERT_NE(tree, nullptr);
  EXPECT_GE(tree->viewport()->width(), static_cast<int>((45 + 200 + 60) * w.dluX()));
  EXPECT_GE(w.visibleRows(list), 12);

  rt::Window::Rect listBefore = w.geometry(list);
  rt::Window::Rect sheetBefore = w.geometry(w.control("?Sheet"));
  rt::Window::Rect entryBefore = w.geometry(w.control("?Localizar"));
  QWidget* top = rt::qtWindowWidget(w);
  top->resize(top->width() + 200, top->height() + 150);
  rt::Window::Rect listAfter = w.geometry(list);
  EXPECT_EQ(listAfter.width, listBefore.width + 200);
  EXPECT_EQ(listAfter.height, listBefore.height + 150);
  EXPECT_EQ(w.geometry(w.control("?Sheet")).height, sheetBefore.height);
  EXPECT_EQ(w.geometry(w.control("?Localizar")).width, entryBefore.width);
}

// A page is filled by the rows a list shows: one out of sight counts those it
// will show when it comes into sight, not one.
TEST(WindowLayout, ListOutOfSightCountsTheRowsItWillShow) {
  testutil::app();
  rt::WindowDecl d;
  d.controls = {rt::group("?Partes", "Partes:").hidden(), rt::list("?List").in("?Partes")};
  rt::Window w(d);
  int list = w.control("?List");
  w.setListColumns(list, {{"Parte", 100, "@s30"}});
  w.open();
  int hidden = w.visibleRows(list);
  EXPECT_GE(hidden, 5);
  w.unhide(w.control("?Partes"));
  EXPECT_EQ(w.visibleRows(list), hidden);
}

TEST(WindowLayout, ScrollBarOfAListFedAPageAtATimeAsksForMoreRows) {
  testutil::app();
  rt::WindowDecl d;
  d.procedure = "Pagina";
  d.controls = {rt::list("?List").immediate(), rt::button("?Close", "Volver")};
  rt::Window w(d);
  int list = w.control("?List");
  std::vector<int> events;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.control == list && e.event >= rt::EventScrollUp && e.event <= rt::EventPageDown)
      events.push_back(e.event);
    if (e.event == rt::EventAccepted && e.control == win.control("?Close")) win.close();
    return false;
  });
  w.setListColumns(list, {{"Tabla", 100, "@s30"}});
  w.setListRows(list, {{{"Colores"}}, {{"Marcas"}}, {{"Tipos"}}});
  rt::TestDriver driver;
  driver.wait("Pagina")
      .check([&](rt::Window& win) {
        auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(win, list));
        QScrollBar* bar = tree->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        for (int y : {bar->height() - 2, 1, bar->height() * 3 / 4}) {
          QPointF at(bar->width() / 2.0, y);
          QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(bar, &press);
          QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier);
          QApplication::sendEvent(bar, &release);
        }
      })
      .press("?Close");
  ASSERT_TRUE(driver.run([&] { w.run(); })) << driver.error();
  EXPECT_EQ(events, (std::vector<int>{rt::EventScrollDown, rt::EventScrollUp, rt::EventPageDown}));
}

// One field column for a tab: prompts of any length, in groups within
// groups, and rows of several fields that end at one edge.
TEST(WindowLayout, FieldsOfATabAndOfItsGroupsStartAtOneX) {
  testutil::app();
  rt::WindowDecl d;
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos").in("?Sheet"),
      rt::entry("?A", "&Serie:", "@s10").in("?Tab:1"),
      rt::entry("?B", "Un nombre bastante largo:", "@s10").in("?Tab:1"),
      rt::entry("?B2", "Otro:", "@s4").in("?Tab:1").beside(),
      rt::group("?G1", "Unidad:").in("?Tab:1"),
      rt::dropList("?C", "&Código:").in("?G1"),
      rt::group("?G2", "Proveedor:").in("?G1"),
      rt::entry("?D", "Nombre del proveedor principal:", "@s20").in("?G2"),
      rt::entry("?E", "&Recorrido:", "@n-14.2").in("?Tab:1"),
      rt::entry("?F", "Costo:", "@s30").in("?Tab:1"),
      rt::button("?OK", "Aceptar"),
  };
  rt::Window w(d);
  w.open();
  const int x = w.geometry(w.control("?A")).x;
  for (const char* id : {"?B", "?C", "?D", "?E", "?F"}) {
    EXPECT_EQ(w.geometry(w.control(id)).x, x) << id;
    expectBeside(w, w.control(id));
  }
  // Each group a step further in.
  rt::Window::Rect g1 = w.geometry(w.control("?G1")), g2 = w.geometry(w.control("?G2"));
  EXPECT_GT(g2.x, g1.x);
  EXPECT_LT(g2.x - g1.x, x - g1.x);
  // The row of two fields ends where the widest row does.
  rt::Window::Rect b2 = w.geometry(w.control("?B2")), f = w.geometry(w.control("?F"));
  EXPECT_GE(b2.x + b2.width, f.x + f.width);
}

// Rows of several fields: the prompts beside their first fields that stand
// near each other start at one x, and their fields after them at one x,
// each prompt still beside its field. One after a wide field that comes
// near a later column of prompts joins that one; one far to the right of
// every column keeps its place, and pulls none.
TEST(WindowLayout, PromptsBesideFieldsOfNeighbouringRowsStartAtOneX) {
  testutil::app();
  rt::WindowDecl d;
  d.controls = {
      rt::entry("?Codigo", "Código:", "@s6"),
      rt::entry("?Desc", "Descripción:", "@s20").beside(),
      rt::entry("?Modalidad", "Modalidad:", "@s14"),
      rt::entry("?Tipo", "Tipo:", "@n4").beside(),
      rt::entry("?Estatus", "Estatus:", "@s8").beside(),
      rt::entry("?Chasis", "Chasis:", "@s10"),
      rt::entry("?Capacidad", "Capacidad:", "@n6").beside(),
      rt::entry("?Tanque", "Tanque:", "@s8").beside(),
      rt::entry("?Condiciones", "Condiciones:", "@s60"),
      rt::entry("?Notas", "Notas:", "@s6").beside(),
      rt::entry("?Zona", "Zona de carga:", "@s6").beside(),
      rt::button("?OK", "Aceptar"),
  };
  rt::Window w(d);
  w.open();
  auto promptX = [&](const char* id) { return w.geometry(w.promptOf(w.control(id))).x; };
  auto fieldX = [&](const char* id) { return w.geometry(w.control(id)).x; };
  for (const char* id : {"?Desc", "?Tipo", "?Capacidad"}) {
    EXPECT_EQ(promptX(id), promptX("?Tipo")) << id;
    EXPECT_EQ(fieldX(id), fieldX("?Tipo")) << id;
    expectBeside(w, w.control(id));
  }
  for (const char* id : {"?Estatus", "?Tanque", "?Notas", "?Zona"}) expectBeside(w, w.control(id));
  for (const char* id : {"?Tanque", "?Notas"}) {
    EXPECT_EQ(promptX(id), promptX("?Estatus")) << id;
    EXPECT_EQ(fieldX(id), fieldX("?Estatus")) << id;
  }
  // The far one: just after the field before it.
  const rt::Window::Rect n = w.geometry(w.control("?Notas"));
  EXPECT_LT(promptX("?Zona") - (n.x + n.width), 20);
  EXPECT_GT(promptX("?Zona"), promptX("?Estatus") + 60);
  // ... and its long prompt widens none of the column's.
  EXPECT_LT(fieldX("?Estatus") - promptX("?Estatus"), 80);
}

// A prompt stands on the first line of a control more than two lines high
// and centred on a one-line one, whether it opens its row or stands beside
// a field.
TEST(WindowLayout, APromptStandsOnATallControlsFirstLineAndCentredOnAOneLineOne) {
  testutil::app();
  rt::WindowDecl d;
  d.controls = {
      rt::entry("?Codigo", "Código:", "@s6"),
      rt::entry("?Desc", "Descripción:", "@s20").beside(),
      rt::textBox("?Condiciones", "Condiciones:").withSize(0, 30),
      rt::textBox("?Notas", "Notas:").beside().withSize(0, 30),
      rt::button("?OK", "Aceptar"),
  };
  rt::Window w(d);
  w.open();
  auto fromTop = [&](const char* id) {
    return w.geometry(w.promptOf(w.control(id))).y - w.geometry(w.control(id)).y;
  };
  auto offCentre = [&](const char* id) {
    const rt::Window::Rect p = w.geometry(w.promptOf(w.control(id))), c = w.geometry(w.control(id));
    return std::abs(2 * p.y + p.height - (2 * c.y + c.height)) / 2;
  };
  ASSERT_GT(w.geometry(w.control("?Notas")).height,
            2 * w.geometry(w.promptOf(w.control("?Notas"))).height);
  EXPECT_EQ(fromTop("?Notas"), fromTop("?Condiciones"));
  // Its text on the first line, not in the middle.
  const rt::Window::Rect p = w.geometry(w.promptOf(w.control("?Notas"))),
                         c = w.geometry(w.control("?Notas"));
  EXPECT_LT(p.y + p.height / 2, c.y + c.height / 4);
  EXPECT_LE(offCentre("?Codigo"), 1);
  EXPECT_LE(offCentre("?Desc"), 1);
}

// Rows that flow fill their columns evenly rather than leaving a short last
// one; an empty picture box is framed and says so.
TEST(WindowLayout, FlowedColumnsComeOutEvenAndAnEmptyPictureSaysSo) {
  testutil::app();
  rt::WindowDecl d = manyFields(45);
  rt::Window w(d);
  w.open();
  std::map<int, int> perColumn;  // rows by column's x
  for (int i = 1; i <= 45; ++i) ++perColumn[w.geometry(w.control("?E" + std::to_string(i))).x];
  ASSERT_GT(perColumn.size(), 1u);
  auto [least, most] = std::minmax_element(perColumn.begin(), perColumn.end(),
                                           [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_LE(most->second - least->second, 1) << perColumn.size() << " columns";

  rt::WindowDecl p;
  p.controls = {rt::image("?Foto").withSize(120, 90), rt::button("?OK", "Aceptar")};
  rt::Window pw(p);
  pw.open();
  auto* box = qobject_cast<QLabel*>(rt::qtControlWidget(pw, pw.control("?Foto")));
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(box->text().toStdString(), "Sin imagen");
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  ASSERT_TRUE(pw.setImageData(pw.control("?Foto"), png.toStdString()));
  EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
  EXPECT_TRUE(box->text().isEmpty());
  EXPECT_FALSE(pw.setImageData(pw.control("?Foto"), "no es una imagen"));
  EXPECT_EQ(box->text().toStdString(), "Sin imagen");
}

// Where every control stands (empty where it does not show).
std::vector<rt::Window::Rect> placesOf(rt::Window& w) {
  std::vector<rt::Window::Rect> out;
  for (int c = 1; c <= w.controlCount(); ++c) out.push_back(w.geometry(c));
  return out;
}

// The controls shown before and after that stand elsewhere now.
std::vector<std::string> moved(rt::Window& w, const std::vector<rt::Window::Rect>& before) {
  std::vector<std::string> out;
  const std::vector<rt::Window::Rect> now = placesOf(w);
  for (int c = 1; c <= w.controlCount(); ++c) {
    const rt::Window::Rect& a = before[static_cast<std::size_t>(c - 1)];
    const rt::Window::Rect& b = now[static_cast<std::size_t>(c - 1)];
    if (a.width > 0 && b.width > 0 &&
        (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height))
      out.push_back(w.controlId(c));
  }
  return out;
}

// A form is laid out once for all its states: the caption its box takes
// later and the longest value its text shows move nothing.
TEST(WindowLayout, ASteadyFormKeepsItsShapeWhenItsDataSetsCaptionsAndTexts) {
  testutil::app();
  std::string legend;
  rt::WindowDecl d;
  d.layout.steady = true;
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos").in("?Sheet"),
      rt::entry("?Unidad", "&Unidad:", "@s10").in("?Tab:1"),
      rt::group("?Lectura", "").in("?Tab:1"),
      rt::entry("?Anterior", "Anterior:", "@n10").in("?Lectura"),
      rt::entry("?Rendimiento", "Rendimiento:", "@n12.2").in("?Lectura"),
      rt::staticText("?Leyenda", "", "@s20",
                     rt::Binding([&] { return rt::Value(legend); },
                                 [&](const rt::Value& v) {
                                   legend = v.toText();
                                   return true;
                                 }))
          .in("?Lectura")
          .beside(),
      rt::entry("?Notas", "Notas:", "@s10").in("?Tab:1"),
      rt::button("?OK", "Aceptar"),
  };
  rt::Window w(d);
  w.open();
  const std::vector<rt::Window::Rect> opened = placesOf(w);
  const QSize size = rt::qtWindowWidget(w)->size();
  w.setProp(w.control("?Lectura"), rt::Prop::Text, rt::Value("KILOMETROS:"));
  legend = "KILOMETROS POR LITRO";
  w.display();
  EXPECT_EQ(moved(w, opened), std::vector<std::string>{});
  EXPECT_EQ(rt::qtWindowWidget(w)->size(), size);
  auto* shown = qobject_cast<QLabel*>(rt::qtControlWidget(w, w.control("?Leyenda")));
  ASSERT_NE(shown, nullptr);
  EXPECT_GE(shown->width(), shown->fontMetrics().horizontalAdvance(shown->text()));
}

// A list declared beside a sheet of its orders' tabs stands on them: over
// the tab's own locator, one tab or several, and Tab goes from the list to
// the current tab's locator as declared; a tab with a list of its own (a
// record's details) keeps the list apart.
TEST(WindowLayout, AListStandsOnTheTabsBesideItOverEachTabsOwnControls) {
  testutil::app();
  for (int tabs : {1, 2, 0}) {
    SCOPED_TRACE(std::to_string(tabs) + " tabs");
    rt::WindowDecl d;
    d.dialog = false;
    d.layout.listOnTabs = "?Browse";
    d.layout.sheet = "?Sheet";
    d.controls = {rt::list("?Browse"), rt::staticText("?Ayuda", "Control - F: Buscar"),
                  rt::sheet("?Sheet")};
    for (int t = 1; t <= std::max(tabs, 1); ++t) {
      const std::string n = std::to_string(t);
      d.controls.push_back(rt::tab("?Tab:" + n, "Orden " + n).in("?Sheet"));
      d.controls.push_back(rt::entry("?Loc" + n, "&Localizar:", "@s10").in("?Tab:" + n));
    }
    if (tabs == 0) d.controls.push_back(rt::list("?Detalles").in("?Tab:1"));
    d.controls.push_back(rt::button("?Close", "Volver"));
    rt::Window w(d);
    w.setListColumns(w.control("?Browse"), {{"Código", 60, "@s10"}});
    w.open();
    const rt::Window::Rect list = w.geometry(w.control("?Browse"));
    const rt::Window::Rect sheet = w.geometry(w.control("?Sheet"));
    if (tabs == 0) {
      EXPECT_EQ(w.parentOf(w.control("?Browse")), 0);
      EXPECT_LE(list.y + list.height, sheet.y);
      continue;
    }
    testutil::expectInside(list, sheet);
    testutil::expectInside(w.geometry(w.control("?Ayuda")), sheet);
    EXPECT_EQ(w.nextFocusable(w.control("?Browse")), w.control("?Loc1"));
    for (int t = 1; t <= tabs; ++t) {
      w.setProp(w.control("?Sheet"), rt::Prop::Selected, t);
      const rt::Window::Rect loc = w.geometry(w.control("?Loc" + std::to_string(t)));
      testutil::expectInside(loc, sheet);
      EXPECT_GE(loc.y, list.y + list.height);
      EXPECT_EQ(w.geometry(w.control("?Loc" + std::to_string(3 - t))).width, 0);
      EXPECT_EQ(w.geometry(w.control("?Browse")).y, list.y);
    }
  }
}

// Parts that take one place in turn: the place is as high as the tallest,
// whichever comes first, and the row under it stays below it.
TEST(WindowLayout, PartsInOnePlaceTakeTheRoomOfTheTallest) {
  testutil::app();
  for (bool tallFirst : {false, true}) {
    SCOPED_TRACE(tallFirst ? "the three rows first" : "the one row first");
    rt::WindowDecl d;
    d.layout.steady = true;
    d.controls = {rt::sheet("?Sheet"), rt::tab("?Tab:1", "Datos").in("?Sheet")};
    auto part = [&](const std::string& id, int rows, bool second) {
      rt::ControlDecl g = rt::group(id, id.substr(1) + ":").in("?Tab:1");
      if (second) g.hidden().samePlace();
      d.controls.push_back(g);
      for (int r = 1; r <= rows; ++r)
        d.controls.push_back(
            rt::entry(id + std::to_string(r), "Fila " + std::to_string(r) + ":", "@s10").in(id));
    };
    part(tallFirst ? "?Tres" : "?Una", tallFirst ? 3 : 1, false);
    part(tallFirst ? "?Una" : "?Tres", tallFirst ? 1 : 3, true);
    d.controls.push_back(rt::entry("?Debajo", "Debajo:", "@s10").in("?Tab:1"));
    d.controls.push_back(rt::button("?OK", "Aceptar"));
    rt::Window w(d);
    w.open();
    const int first = w.control(tallFirst ? "?Tres" : "?Una");
    const int second = w.control(tallFirst ? "?Una" : "?Tres");
    const rt::Window::Rect below = w.geometry(w.control("?Debajo"));
    for (int shown : {first, second}) {
      w.hide(shown == first ? second : first);
      w.unhide(shown);
      const rt::Window::Rect part = w.geometry(shown);
      EXPECT_GE(below.y, part.y + part.height) << w.controlId(shown);
      // Each of its rows in it, above the row under it.
      for (int r = shown + 1; r <= w.controlCount() && w.parentOf(r) == shown; ++r) {
        testutil::expectInside(w.geometry(r), part);
        EXPECT_LE(w.geometry(r).y + w.geometry(r).height, below.y) << w.controlId(r);
      }
      EXPECT_EQ(w.geometry(w.control("?Debajo")).y, below.y) << w.controlId(shown);
    }
    // Both start where the first does.
    w.hide(second);
    w.unhide(first);
    const int top = w.geometry(first).y;
    w.hide(first);
    w.unhide(second);
    EXPECT_EQ(w.geometry(second).y, top);
  }
}

// A list, its caption, its sums and its own buttons stay together in one
// column, the caption at the list's left edge over it, the buttons under
// the sums under the list, also where the list alone is higher than a
// column.
TEST(WindowLayout, AListWithItsCaptionSumsAndButtonsStaysInOneColumn) {
  testutil::app();
  rt::WindowDecl d = manyFields(3);
  rt::Window probe(d);
  const int high = static_cast<int>((rt::windowRoom().height() + 40) / probe.dluY()) + 1;
  d.controls.insert(d.controls.end() - 1,
                    {rt::staticText("?Texto", "Refacciones:").in("?Tab:1"),
                     rt::list("?Lineas").in("?Tab:1").withSize(0, high),
                     rt::entry("?Suma", "Total:", "@n12.2").in("?Tab:1").readOnly(),
                     rt::button("?Agregar", "Agregar").in("?Tab:1"),
                     rt::button("?Borrar", "Borrar").in("?Tab:1").beside()});
  rt::Window w(d);
  const int list = w.control("?Lineas");
  w.setListColumns(list, {{"Parte", 80, "@s20"}, {"Importe", 50, "@n12.2", 'R'}});
  w.open();
  rt::placeUnder(w, w.control("?Suma"), list, 2);
  const rt::Window::Rect l = w.geometry(list), caption = w.geometry(w.control("?Texto"));
  ASSERT_GT(l.height, 0);
  EXPECT_EQ(caption.x, l.x);
  EXPECT_LE(caption.y + caption.height, l.y);
  rt::Window::Rect above = l;
  for (const char* id : {"?Suma", "?Agregar", "?Borrar"}) {
    const rt::Window::Rect r = w.geometry(w.control(id));
    EXPECT_GE(r.y, above.y + (id[1] == 'B' ? 0 : above.height)) << id;
    EXPECT_GE(r.x, l.x) << id;
    EXPECT_LE(r.x + r.width, l.x + l.width) << id;
    if (id[1] != 'B') above = r;
  }
}

// A list window's record buttons, declared after its locator and its hint
// and beside its close button, stand in one row directly under the list
// and the sums placed under its columns once it is open, from its left
// edge, in their row's order; the locator stays where Tab reaches it
// after the list, and closing stays in the window's own row. (The
// buttons used to stand in the window's row, or under the locator.)
TEST(WindowLayout, AListsRecordButtonsStandUnderItAndItsSumsWhereverDeclared) {
  testutil::app();
  rt::WindowDecl d;
  d.procedure = "Lista";
  d.caption = "Unidades";
  d.dialog = false;
  d.layout.buttonRow = true;
  d.layout.recordList = "?Lista";
  d.layout.recordButtons = {"?Change", "?View", "?Insert"};
  d.controls = {rt::list("?Lista"),
                rt::entry("?Suma", "Total:", "@n12.2").readOnly().skip(),
                rt::entry("?Localizar", "Localizar:", "@s10"),
                rt::staticText("?Pista", "Control - F: Buscar"),
                rt::button("?Insert", "Agregar"),
                rt::button("?View", "Ver").beside(),
                rt::button("?Change", "Cambiar").beside(),
                rt::button("?Close", "Volver").beside()};
  rt::Window w(d);
  const int list = w.control("?Lista");
  w.setListColumns(list, {{"Código", 60, "@s10"}, {"Importe", 50, "@n12.2", 'R'}});
  w.open();
  rt::placeUnder(w, w.control("?Suma"), list, 2);
  const rt::Window::Rect l = w.geometry(list), sum = w.geometry(w.control("?Suma")),
                         locator = w.geometry(w.control("?Localizar"));
  rt::Window::Rect before{l.x, 0, 0, 0};
  for (const char* id : {"?View", "?Insert", "?Change"}) {
    const rt::Window::Rect b = w.geometry(w.control(id));
    EXPECT_GE(b.y, sum.y + sum.height) << id;
    EXPECT_LE(b.y + b.height, locator.y) << id;
    EXPECT_GE(b.x, before.x + before.width) << id;
    EXPECT_LE(b.x + b.width, l.x + l.width) << id;
    if (id[1] == 'V') {
      EXPECT_EQ(b.x, l.x);
    }
    before = b;
  }
  EXPECT_TRUE(w.controlDecl(w.control("?Close")).flags & rt::FlagRow);
  // Tab: the list, the locator, then the buttons in their row's order.
  std::vector<std::string> order;
  for (int c = w.nextFocusable(list); c && c != list && order.size() < 8; c = w.nextFocusable(c))
    order.push_back(w.controlId(c));
  EXPECT_EQ(order,
            (std::vector<std::string>{"?Localizar", "?View", "?Insert", "?Change", "?Close"}));
}

// A window opens centred over the one that opened it, within the screen
// however near its edge the opener stands, and as wide as its caption's
// title bar needs however little it shows.
TEST(WindowPlace, AWindowOpensCentredOverItsOpenerWithinTheScreenAndAsWideAsItsCaption) {
  testutil::app();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  rt::WindowDecl inner;
  inner.procedure = "Interior";
  inner.caption = "Eliminar cargas de combustible de todas las unidades";
  inner.dialog = true;
  inner.controls = {rt::button("?OK", "Aceptar")};
  rt::WindowDecl outer;
  outer.procedure = "Exterior";
  outer.caption = "Cargas";
  outer.controls = {rt::entry("?Nombre", "Nombre:", "@s60"), rt::button("?Abre", "Abrir")};
  // Where the opener stands: the centre, the top left corner, the bottom right.
  for (int corner : {0, 1, 2}) {
    SCOPED_TRACE(corner);
    rt::Window w(outer);
    w.setHandler([&](rt::Window& win, const rt::Event& e) {
      if (e.event != rt::EventAccepted || e.control != win.control("?Abre")) return false;
      rt::Window in(inner);
      in.setHandler([](rt::Window& x, const rt::Event& ev) {
        if (ev.event == rt::EventAccepted) x.close();
        return false;
      });
      in.run();
      win.close();
      return false;
    });
    QRect opener;
    rt::TestDriver driver;
    driver.wait("Exterior").check([&](rt::Window& win) {
      QWidget* top = rt::qtWindowWidget(win);
      const QRect f = top->frameGeometry();
      EXPECT_LE(std::abs(f.center().x() - screen.center().x()), 1);
      EXPECT_LE(std::abs(f.center().y() - screen.center().y()), 1);
      if (corner == 1) top->move(screen.topLeft());
      if (corner == 2)
        top->move(screen.bottomRight() - QPoint(f.width(), f.height()) + QPoint(1, 1));
      opener = top->frameGeometry();
    });
    driver.press("?Abre");
    driver.wait("Interior").check([&](rt::Window& win) {
      QWidget* top = rt::qtWindowWidget(win);
      const QRect f = top->frameGeometry();
      EXPECT_TRUE(screen.contains(f))
          << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
      // Centred over the opener wherever the screen leaves room for it.
      if (corner == 0) {
        EXPECT_LE(std::abs(f.center().x() - opener.center().x()), 1);
        EXPECT_LE(std::abs(f.center().y() - opener.center().y()), 1);
      } else {
        EXPECT_TRUE(f.intersects(opener));
      }
      // The title in the desktop's face in bold, the icon and three buttons.
      QFont bold = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
      bold.setBold(true);
      EXPECT_GE(top->width(), QFontMetrics(bold).horizontalAdvance(top->windowTitle()) + 100);
    });
    driver.press("?OK");
    ASSERT_TRUE(driver.run([&] { w.run(); })) << driver.error();
  }
}

TEST(WindowLook, ColoursLeaveDisabledAndReadOnlyControlsLookingSo) {
  testutil::app();
  rt::WindowDecl d;
  d.color = 0xE7F2D5;
  d.controls = {
      rt::entry("?Importe", "&Importe:", "@n10.2").readOnly(),
      rt::entry("?Cantidad", "&Cantidad:", "@n10.2"),
      rt::button("?Borrar", "Borrar").disabled(),
  };
  rt::Window w(d);
  for (const char* id : {"?Importe", "?Cantidad", "?Borrar"}) {
    w.setProp(w.control(id), rt::Prop::Color, 0xFFFFFF);
    w.setProp(w.control(id), rt::Prop::FontColor, 0x000000);
  }
  w.open();
  const QPalette app = QApplication::palette();
  QWidget* button = rt::qtControlWidget(w, w.control("?Borrar"));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
            app.color(QPalette::Disabled, QPalette::ButtonText));
  EXPECT_NE(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
            button->palette().color(QPalette::Active, QPalette::ButtonText));
  // The read-only entry on the window's grey, the other as the program set it.
  QWidget* importe = rt::qtControlWidget(w, w.control("?Importe"));
  QWidget* cantidad = rt::qtControlWidget(w, w.control("?Cantidad"));
  EXPECT_EQ(importe->palette().color(QPalette::Active, QPalette::Base),
            app.color(QPalette::Window));
  EXPECT_EQ(cantidad->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
  w.setProp(w.control("?Importe"), rt::Prop::ReadOnly, 0);
  EXPECT_EQ(importe->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
}

TEST(WindowLook, EveryKindOfControlShowsTheFocus) {
  testutil::app();
  rt::WindowDecl d;
  d.procedure = "Foco";
  d.controls = {
      rt::entry("?Entry", "&Nombre:", "@s10"),
      rt::dropList("?Drop", "&Tipo:").withFrom("A|B"),
      rt::spin("?Spin", "&Puertas:", "@n3"),
      rt::button("?OK", "Aceptar"),
  };
  rt::Window w(d);
  w.setHandler([](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
    return false;
  });
  rt::TestDriver driver;
  driver.wait("Foco");
  for (const char* id : {"?Entry", "?Drop", "?Spin", "?OK"})
    driver.select(id).check([id](rt::Window& win) {
      QWidget* c = rt::qtControlWidget(win, win.control(id));
      QWidget* mark = rt::qtWindowWidget(win)->findChild<QWidget*>(QStringLiteral("focusMark"));
      ASSERT_NE(mark, nullptr) << id;
      EXPECT_TRUE(mark->isVisible()) << id;
      EXPECT_EQ(mark->parentWidget(), c->parentWidget()) << id;
      EXPECT_EQ(mark->geometry(), c->geometry()) << id;
    });
  driver.press("?OK");
  ASSERT_TRUE(driver.run([&] { w.run(); })) << driver.error();
}

// Every window, a dialog or a list's, shows one status line a text line
// high under its buttons: the status text of the control with the focus
// (its tip where it has none), of another control while the mouse is over
// it, and the focused control's again when the mouse leaves.
TEST(WindowLook, TheStatusLineShowsTheFocusedControlsTextAndTheOneUnderTheMouse) {
  testutil::app();
  for (bool dialog : {true, false}) {
    SCOPED_TRACE(dialog ? "a dialog" : "a plain window");
    rt::WindowDecl d;
    d.procedure = "Estado";
    d.dialog = dialog;
    d.controls = {
        rt::entry("?Nombre", "&Nombre:", "@s10").withTip("Nombre del chofer"),
        rt::entry("?Clave", "&Clave:", "@s10").withTip("Clave").withMsg("Escriba la clave"),
        rt::button("?OK", "Aceptar").withTip("Acepta"),
    };
    rt::Window w(d);
    w.setHandler([](rt::Window& win, const rt::Event& e) {
      if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
      return false;
    });
    auto shows = [](rt::Window& win) {
      auto* status = rt::qtWindowWidget(win)->findChild<QLabel*>(QStringLiteral("statusText"));
      return status && status->isVisible() ? status->text().toStdString() : std::string("-");
    };
    // The mouse comes over a control and leaves it.
    auto hover = [](rt::Window& win, const char* id, QEvent::Type type) {
      QWidget* c = rt::qtControlWidget(win, win.control(id));
      QEvent e(type);
      QApplication::sendEvent(c, &e);
    };
    rt::TestDriver driver;
    driver.wait("Estado");
    for (auto [id, text] :
         {std::pair{"?Nombre", "Nombre del chofer"}, std::pair{"?Clave", "Escriba la clave"}})
      driver.select(id).check([&, id = id, text = text](rt::Window& win) {
        EXPECT_EQ(shows(win), text) << id;
        hover(win, "?OK", QEvent::Enter);
        EXPECT_EQ(shows(win), "Acepta") << id;
        hover(win, "?OK", QEvent::Leave);
        EXPECT_EQ(shows(win), text) << id;
        QWidget* top = rt::qtWindowWidget(win);
        auto* status = top->findChild<QLabel*>(QStringLiteral("statusText"));
        EXPECT_EQ(top->findChildren<QLabel*>(QStringLiteral("statusText")).size(), 1);
        QWidget* ok = rt::qtControlWidget(win, win.control("?OK"));
        EXPECT_GE(status->y(), ok->geometry().bottom());
        EXPECT_LE(status->geometry().bottom(), top->height());
        EXPECT_GE(status->height(), status->fontMetrics().height());
        EXPECT_LT(status->height(), 2 * status->fontMetrics().height());
      });
    driver.press("?OK");
    ASSERT_TRUE(driver.run([&] { w.run(); })) << driver.error();
  }
}

TEST(WindowLook, ButtonWithOnlyAnIconShowsItAtItsOwnSize) {
  testutil::app();
  rt::WindowDecl d;
  d.controls = {
      rt::button("?Tool", "").withIcon("archivos.ico").withSize(45, 36),
      rt::button("?OK", "Aceptar").withIcon("aceptar.ico"),
  };
  rt::Window w(d);
  w.open();
  auto* tool = qobject_cast<QPushButton*>(rt::qtControlWidget(w, w.control("?Tool")));
  auto* ok = qobject_cast<QPushButton*>(rt::qtControlWidget(w, w.control("?OK")));
  ASSERT_FALSE(tool->icon().isNull()) << "data/icons not found";
  EXPECT_EQ(tool->iconSize(), QSize(32, 32));
  EXPECT_LT(ok->iconSize().width(), 32);
}

TEST(Screen, OneFontAndQtsOwnTextsInSpanish) {
  testutil::app();
  rt::setUpScreen();
  EXPECT_EQ(QApplication::font().family().toStdString(), "Liberation Sans");
  EXPECT_EQ(QLocale().standaloneMonthName(7).toStdString(), "julio");
  // The calendar's month and days, the file dialog's and the entries' menu.
  QCalendarWidget calendar;
  calendar.setSelectedDate(QDate(2014, 7, 15));
  calendar.show();
  auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text().toStdString(), "julio");
  EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat).toStdString(), "lun");
  for (auto [context, text] : std::vector<std::pair<const char*, const char*>>{
           {"QFileDialog", "Look in:"}, {"QFileDialog", "&Save"}, {"QLineEdit", "&Paste"}})
    EXPECT_NE(QCoreApplication::translate(context, text).toStdString(), text) << text;
}

}  // namespace
