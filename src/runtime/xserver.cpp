#include "runtime/xserver.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace rt {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> reply(T* r) {
  return Reply<T>(r, &std::free);
}

xcb_connection_t* connection() {
  auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x ? x->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  auto a = reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The name the window manager gives itself (_NET_SUPPORTING_WM_CHECK).
std::string windowManager(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  if (!screens.rem) return {};
  auto check = reply(xcb_get_property_reply(
      c,
      xcb_get_property(c, 0, screens.data->root, atom(c, "_NET_SUPPORTING_WM_CHECK"),
                       XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) != 4) return {};
  const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
  auto name = reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, wm, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64),
      nullptr));
  if (!name || name->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

}  // namespace

void declareMessageBox(QWidget* box, bool titled) {
  xcb_connection_t* c = connection();
  if (!c || !box) return;
  const auto window = static_cast<xcb_window_t>(box->winId());
  // An empty caption: the toolkit writes the program's name for the
  // window manager to show; without any name a dialog shows none.
  if (!titled) xcb_delete_property(c, window, atom(c, "_NET_WM_NAME"));
  static const bool openbox = windowManager(c) == "Openbox";
  if (openbox) {
    const xcb_atom_t kind = atom(c, "_NET_WM_WINDOW_TYPE_MENU");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &kind);
  }
  xcb_flush(c);
}

}  // namespace rt
