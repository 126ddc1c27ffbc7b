// The sub-menu windows: a column of buttons, one per procedure of an area,
// and "Volver".

#include "classlib/procframe.h"
#include "shell/menus.h"
#include "shell/procedures.h"
#include "shell/session.h"

namespace shell {

namespace {

// Init and TakeAccepted find a button again through this id, so a procedure may appear only once
// in a menu.
std::string buttonId(const MenuItem& b) { return "?" + b.procedure; }

rt::WindowDecl declaration(const SubMenu& m) {
  rt::WindowDecl d;
  d.procedure = m.procedure;
  d.caption = m.caption;
  d.fontName = "Arial";
  d.controls = {rt::sheet("?Sheet"), rt::tab("?Tab:1", "Opciones").in("?Sheet")};
  const int width = m.procedure == "menuInventarios" ? 112 : 106;
  std::string column = "?Tab:1";
  std::string group;
  int row = 0;
  for (const MenuItem& b : m.buttons) {
    // Every eleventh button opens a new column: row 0 gives "?Column:1", and row 11 gives 11 / 11
    // + 1 = 2, placed beside the first.
    if (m.twoColumns && row % 11 == 0) {
      column = "?Column:" + std::to_string(row / 11 + 1);
      rt::ControlDecl c = rt::group(column, "").in("?Tab:1");
      if (row > 0) c.beside();
      d.controls.push_back(c);
    } else if (!b.menu.empty() && b.menu != group) {
      // A heading opens only when a non-empty menu name differs from the last one; buttons without
      // a name stay in the current group. The id uses the row, so a heading that returns later
      // still gets its own: one opened at row 4 is "?Group:5".
      group = b.menu;
      column = "?Group:" + std::to_string(row + 1);
      d.controls.push_back(rt::group(column, group).in("?Tab:1"));
    }
    // A thin gap between two buttons keeps them one below the other.
    if (row > 0 && d.controls.back().kind == rt::ControlKind::Button)
      d.controls.push_back(
          rt::staticText("?Gap:" + std::to_string(row), "").in(column).withSize(0, 3));
    d.controls.push_back(rt::button(buttonId(b), b.text).in(column).withSize(width, 14));
    ++row;
  }
  d.controls.push_back(rt::button("?Volver", "Volver").withSize(40, 14));
  return d;
}

class SubMenuWindow : public cl::ProcedureWindow {
 public:
  // The menu is held by reference and must outlive the window.
  explicit SubMenuWindow(const SubMenu& m) : ProcedureWindow(m.procedure, declaration(m)), m_(m) {
    enterPressesButtons = false;
    focusColour = false;
  }

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    // front() is undefined on an empty vector, so a menu without buttons sets no first field.
    if (!m_.buttons.empty()) firstField = control(buttonId(m_.buttons.front()));
    OpenWindow();
    // A button that is not enabled keeps its place in the column and is only disabled.
    for (const MenuItem& b : m_.buttons)
      if (!itemEnabled(b)) window().disable(control(buttonId(b)));
    ApplyColours();
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign) return rc;
    if (field() == control("?Volver")) {
      window().close();
      return cl::LevelBenign;
    }
    for (const MenuItem& b : m_.buttons) {
      // Ids are compared, not positions, so the order of the buttons can change freely.
      if (field() != control(buttonId(b))) continue;
      Update();
      cl::CallProcedure(b.procedure, cl::RequestCode);
      Reset(false);
      break;
    }
    return cl::LevelBenign;
  }

 private:
  const SubMenu& m_;
};

// An unknown name opens no window and leaves ResponseCode untouched.
void run(const char* procedure) {
  const SubMenu* m = findSubMenu(procedure);
  if (!m) return;
  SubMenuWindow w(*m);
  cl::ResponseCode = w.Run();
}

}  // namespace

void menuArchivos() { run("menuArchivos"); }
void MenuMecanica() { run("MenuMecanica"); }
void menuCaptura() { run("menuCaptura"); }
void menuViajes() { run("menuViajes"); }
void menuInventarios() { run("menuInventarios"); }
void menuReportes() { run("menuReportes"); }
void menuAyuda() { run("menuAyuda"); }

}  // namespace shell
