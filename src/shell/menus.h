#pragma once
// What the main window's menus and the sub-menu windows offer: one table of
// items, each with its text, the test that enables it and the procedure it
// opens. Procedures are called by their registered names; an item whose
// procedure is not registered (not built yet) is shown disabled.

#include <string>
#include <string_view>
#include <vector>

namespace shell {

enum class ItemTest {
  None,    // never disabled
  Option,  // OptionAllowed of its option
  Chart,   // CanChart of its option
  Admin,   // administrators only
  Never    // always disabled
};

struct MenuItem {
  std::string menu;  // "Archivos"; "Inventarios|Refacciones" for a sub-menu
  std::string text;  // as the menu shows it
  ItemTest test = ItemTest::None;
  int option = 0;
  std::string procedure;  // empty: "Salir", which closes the window
  // The control id of the item in the main window ("?Menu:Archivos:Choferes").
  std::string id() const;
};

// The main window's menu bar, menu by menu, in order.
const std::vector<MenuItem>& mainMenuItems();
// The first item of that menu path and text; nullptr when none.
const MenuItem* findMainMenuItem(std::string_view menu, std::string_view text);

// The toolbar: icon, tip and procedure; never disabled.
struct ToolbarButton {
  std::string icon;
  std::string tip;
  std::string procedure;
  std::string id() const;  // "?Tool:menuArchivos"
};
const std::vector<ToolbarButton>& toolbarButtons();

// A sub-menu window: its procedure, caption, buttons ("Volver" not
// included), whether its buttons test OptionAllowed, and its group boxes.
struct SubMenu {
  std::string procedure;
  std::string caption;
  std::vector<MenuItem> buttons;  // test Option or None; menu holds the group box's caption
  bool twoColumns = false;
};
const std::vector<SubMenu>& subMenus();
const SubMenu* findSubMenu(std::string_view procedure);

// Whether the logged-in user passes the item's test (an administrator
// passes every test but Never).
bool itemAllowed(const MenuItem& item);
// Whether a procedure of that name is registered.
bool procedureAvailable(std::string_view procedure);
// Allowed and, unless it is "Salir", its procedure available.
bool itemEnabled(const MenuItem& item);

}  // namespace shell
