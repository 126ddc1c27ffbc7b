// The window's own row of buttons: one order for every kind of window, what
// the user reads on the buttons deciding where each belongs.

#include <QAbstractButton>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <map>
#include <set>

#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "windows_fixture.h"

namespace apptest {

namespace {

// A list's buttons (Elegir, Ver, Agregar, Editar, Borrar, Imprimir), a filter
// window's (Revisar, Reporte, Excel), the window's own further buttons, then
// apart from them Aceptar and the button that leaves (Ignorar, Volver).
constexpr int kFurther = 7;
constexpr int kAccept = 8;
int rankOf(QString text) {
  text.remove('&');
  static const std::map<QString, int> ranks = {
      {"Elegir", 0},   {"Ver", 1},      {"Revisar", 1}, {"Agregar", 2},
      {"Editar", 3},   {"Cambiar", 3},  {"Borrar", 4},  {"Eliminar", 4},
      {"Imprimir", 5}, {"Reporte", 5},  {"Excel", 6},   {"Aceptar", 8},
      {"Ignorar", 9},  {"Cancelar", 9}, {"Volver", 9},  {"Cerrar", 9},
  };
  auto it = ranks.find(text.trimmed());
  return it == ranks.end() ? kFurther : it->second;
}

std::string name(rt::Window& w, QWidget* b) {
  for (int c = 1; c <= w.controlCount(); ++c)
    if (rt::qtControlWidget(w, c) == b) return w.controlId(c);
  return "?";
}

bool shownButton(QWidget* top, QWidget* b) {
  return b && b->isVisibleTo(top) && qobject_cast<QPushButton*>(b);
}

// Icons on all of them or on none, one size (but for a picture's or a few
// letters' button).
void alike(rt::Window& w, const std::vector<QAbstractButton*>& row, const std::string& what,
           std::vector<std::string>& out) {
  std::vector<QAbstractButton*> texts;
  for (QAbstractButton* b : row) {
    QString t = b->text();
    t.remove('&');
    if (!t.isEmpty() && (t.size() > 3 || rankOf(t) != kFurther)) texts.push_back(b);
  }
  if (texts.size() < 2) return;
  auto iconned = std::count_if(texts.begin(), texts.end(),
                               [](QAbstractButton* b) { return !b->icon().isNull(); });
  if (iconned != 0 && iconned != static_cast<long>(texts.size()))
    for (QAbstractButton* b : texts)
      if (b->icon().isNull())
        out.push_back(what + ": " + name(w, b) + " has no icon where the others have one");
  for (QAbstractButton* b : texts)
    if (b->size() != texts.front()->size())
      out.push_back(what + ": " + name(w, b) + " is " + std::to_string(b->width()) + "x" +
                    std::to_string(b->height()) + ", " + name(w, texts.front()) + " " +
                    std::to_string(texts.front()->width()) + "x" +
                    std::to_string(texts.front()->height()));
}

}  // namespace

std::vector<std::string> buttonRowFaults(rt::Window& w) {
  std::vector<std::string> out;
  QWidget* top = rt::qtWindowWidget(w);
  if (!top) return out;
  // The window's own row stands on the window itself, under its scrolling
  // area; the buttons of its controls' rows within that area.
  std::vector<QAbstractButton*> row;
  std::map<std::pair<QWidget*, int>, std::vector<QAbstractButton*>> inner;
  std::vector<QAbstractButton*> astray;
  int ellipsis = 0;
  for (int c = 1; c <= w.controlCount(); ++c) {
    QWidget* cw = rt::qtControlWidget(w, c);
    if (w.kind(c) != rt::ControlKind::Button || !shownButton(top, cw)) continue;
    auto* b = static_cast<QAbstractButton*>(cw);
    if (b->text() == "...") {
      if (ellipsis && b->width() != ellipsis)
        out.push_back(w.controlId(c) + " \"...\" is " + std::to_string(b->width()) +
                      " pixels wide, another " + std::to_string(ellipsis));
      ellipsis = b->width();
    }
    if (cw->parentWidget() == top)
      row.push_back(b);
    else if (!w.parentOf(c) && rankOf(b->text()) != kFurther &&
             !(w.controlDecl(c).flags & rt::FlagUnderList))
      astray.push_back(b);
    else
      inner[{cw->parentWidget(), cw->geometry().center().y()}].push_back(b);
  }
  // A window with a row of its own keeps its list's, filter's and form's
  // buttons there (a window of one row of controls and buttons has none).
  if (!row.empty())
    for (QAbstractButton* b : astray)
      out.push_back(name(w, b) + " \"" + b->text().toStdString() +
                    "\" stands among the controls, not in the window's row of buttons");
  else
    for (QAbstractButton* b : astray)
      inner[{b->parentWidget(), b->geometry().center().y()}].push_back(b);
  for (auto& [where, buttons] : inner)
    if (buttons.size() > 1) alike(w, buttons, "a row of " + name(w, buttons.front()), out);
  if (row.empty()) return out;

  std::sort(row.begin(), row.end(),
            [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
  alike(w, row, "the window's row", out);
  const int spacing = row.size() > 1 ? row[1]->x() - row[0]->geometry().right() : 0;
  for (std::size_t i = 1; i < row.size(); ++i) {
    int before = rankOf(row[i - 1]->text()), now = rankOf(row[i]->text());
    if (now < before)
      out.push_back("the window's row has " + name(w, row[i]) + " \"" +
                    row[i]->text().toStdString() + "\" after " + name(w, row[i - 1]) + " \"" +
                    row[i - 1]->text().toStdString() + "\"");
    // Aceptar and the leaving button apart from the rest.
    int gap = row[i]->x() - row[i - 1]->geometry().right();
    if (now >= kAccept && before < kAccept && gap <= spacing && i > 1)
      out.push_back("the window's row has no gap before " + name(w, row[i]));
  }
  // Right-aligned under everything else.
  QAbstractButton* last = row.back();
  if (top->width() - last->geometry().right() > 12)
    out.push_back("the window's row ends " +
                  std::to_string(top->width() - last->geometry().right()) +
                  " pixels short of the window's right edge");
  if (auto* area = top->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
    for (QAbstractButton* b : row)
      if (b->y() < area->geometry().bottom())
        out.push_back(name(w, b) + " stands beside the controls, not under them");
  return out;
}

}  // namespace apptest

namespace apptest {

namespace {

struct OwnTexts {
  const char* window;
  const char* button;
  const char* text;
  const char* tip;
  const char* icon;
};

// Where a window keeps texts of its own, they are the ones it shows.
const OwnTexts kOwnTexts[] = {
    {"eliminaCargas", "?OK", "&Aceptar", "Elimina los documentos", "aceptar.ico"},
    {"eliminaCargas", "?CANCEL", "&Cancelar", "Cancela la operacion", "ignorar.ico"},
    {"eliminaBitacora", "?OK", "&Aceptar", "Elimina los documentos", "aceptar.ico"},
    {"eliminaBitacora", "?CANCEL", "&Cancelar", "Cancela la operacion", "ignorar.ico"},
    {"eliminaInfracciones", "?OK", "&Aceptar", "Elimina los documentos", "aceptar.ico"},
    {"eliminaInfracciones", "?CANCEL", "&Cancelar", "Cancela la operacion", "ignorar.ico"},
    {"eliminaSiniestros", "?OK", "&Aceptar", "Elimina los documentos", "aceptar.ico"},
    {"eliminaSiniestros", "?CANCEL", "&Cancelar", "Cancela la operacion", "ignorar.ico"},
    {"Updateusuarios", "?InsertPermiso", "&Agregar", "Agregar un nuevo permiso", "agregar.ico"},
    {"Updateusuarios", "?ChangePermiso", "&Cambiar", "Modificar los datos del permiso",
     "editar.ico"},
    {"Updateusuarios", "?DeletePermiso", "&Eliminar", "Eliminar el permiso asignado", "borrar.ico"},
};

}  // namespace

std::vector<std::string> windowsWithOwnButtonTexts() {
  std::vector<std::string> out;
  for (const OwnTexts& o : kOwnTexts) out.push_back(o.window);
  return out;
}

std::vector<std::string> buttonTextFaults(rt::Window& w) {
  // The texts the families give every list's, form's and filter window's
  // buttons.
  static const std::set<std::pair<std::string, std::string>> family = {
      {"Aceptar", "Acepta y guarda los datos"},
      {"Ignorar", "Ignora los datos capturados"},
      {"Elegir", "Elegir el registro seleccionado"},
      {"Agregar", "Agregar un nuevo registro"},
      {"Editar", "Editar el registro seleccionado"},
      {"Borrar", "Eliminar el registro seleccionado"},
      {"Ver", "Consultar el registro seleccionado"},
      {"Volver", "Volver"},
      {"R&evisar", "Consula de datos"},
      {"&Reporte", "Reporte impreso"},
      {"E&xcel", "Exportación a Excel"},
      {"&Volver", "Regreso al menú"},
  };
  std::vector<std::string> out;
  for (int c = 1; c <= w.controlCount(); ++c) {
    if (w.kind(c) != rt::ControlKind::Button) continue;
    const rt::ControlDecl& d = w.controlDecl(c);
    const std::string text = w.prop(c, rt::Prop::Text).toText();
    const std::string tip = w.prop(c, rt::Prop::Tip).toText();
    const std::string icon = w.prop(c, rt::Prop::Icon).toText();
    const std::string shows = w.controlId(c) + " shows \"" + text + "\" (\"" + tip + "\"";
    for (const OwnTexts& o : kOwnTexts)
      if (w.procedure() == o.window && w.controlId(c) == o.button &&
          (text != o.text || tip != o.tip || icon != o.icon))
        out.push_back(shows + ", " + icon + "), its own \"" + o.text + "\" (\"" + o.tip + "\", " +
                      o.icon + ")");
    if ((text == d.text && (d.tip.empty() || tip == d.tip)) || family.count({text, tip})) continue;
    out.push_back(shows + "), declared \"" + d.text + "\" (\"" + d.tip + "\")");
  }
  return out;
}

namespace {

// The button Enter ends on is drawn as the default one: a form's Aceptar;
// a list and a filter window, where Enter presses no button, have none.
TEST_F(WindowsTest, TheButtonEnterEndsOnIsDrawnAsTheDefault) {
  struct Case {
    const char* procedure;
    int request;
    const char* expected;  // the default button's id; empty: none
  };
  for (const Case& c : {Case{"UpdateCompanias", 1, "?OK"}, Case{"eliminaCargas", 0, "?OK"},
                        Case{"BrowseCias", 0, ""}, Case{"filtroCargas", 0, ""}}) {
    SCOPED_TRACE(c.procedure);
    std::vector<std::string> defaults;
    bool drawn = false;
    ASSERT_TRUE(visit(c.procedure, c.request, [&](rt::Window& w) {
      if (w.procedure() != c.procedure) return;
      for (int b = 1; b <= w.controlCount(); ++b) {
        auto* button = qobject_cast<QPushButton*>(rt::qtControlWidget(w, b));
        if (!button || !button->isDefault()) continue;
        defaults.push_back(w.controlId(b));
        // Its frame differs from the one it has as a plain button.
        QImage asDefault = button->grab().toImage();
        button->setDefault(false);
        drawn = button->grab().toImage() != asDefault;
        button->setDefault(true);
      }
    })) << error;
    if (*c.expected) {
      EXPECT_EQ(defaults, std::vector<std::string>{c.expected});
      EXPECT_TRUE(drawn);
    } else {
      EXPECT_TRUE(defaults.empty()) << defaults.front();
    }
  }
}

}  // namespace
}  // namespace apptest
