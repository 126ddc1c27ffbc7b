/*
 * Asks an X server's window manager for the frame of a window and declares message boxes to it,
 * through the toolkit's own xcb connection. Both public functions start from connection() and do
 * nothing when it is null. The helpers wait for the server's reply on each call, and take a
 * missing or malformed property as no answer. Whether the frame request is supported, and whether
 * the manager is Openbox, is asked once and kept for the rest of the run.
 */
#include "runtime/xserver.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace rt {

namespace {

// xcb hands out replies allocated with malloc, which the caller must free. A null reply is held
// without calling free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> reply(T* r) {
  return Reply<T>(r, &std::free);
}

xcb_connection_t* connection() {
  // Null before the application object exists, and on a platform other than X11.
  auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x ? x->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  auto a = reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  // The 0 passed above creates the atom if the server has none of that name, so XCB_ATOM_NONE
  // comes back only when the request fails.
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
  // Exactly one 32-bit window id is 4 bytes; a property that is not set has format 0 and stops
  // here.
  if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) != 4) return {};
  const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
  // Property lengths are asked in units of 4 bytes, so 64 reads up to 256 bytes of the name.
  auto name = reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, wm, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64),
      nullptr));
  if (!name || name->format != 8) return {};
  // The property's bytes have no closing zero, so the length goes with them.
  return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

xcb_window_t rootOf(xcb_connection_t* c) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  return screens.rem ? screens.data->root : 0;
}

// Whether the window manager says it supports a hint (_NET_SUPPORTED).
bool supported(xcb_connection_t* c, const char* hint) {
  const xcb_atom_t wanted = atom(c, hint);
  auto list = reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
      nullptr));
  if (!list || list->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
  // The length comes in bytes and each atom takes 4: a value of 240 bytes holds 60 atoms.
  for (int i = 0; i < xcb_get_property_value_length(list.get()) / 4; ++i)
    if (atoms[i] == wanted) return true;
  return false;
}

std::optional<QMargins> extentsOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents) {
  auto p = reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!p || p->format != 32 || xcb_get_property_value_length(p.get()) != 16) return std::nullopt;
  // left, right, top, bottom
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(p.get()));
  // QMargins takes left, top, right, bottom, so the second and third values change places: 1, 2,
  // 24, 4 becomes left 1, top 24, right 2, bottom 4.
  return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                  static_cast<int>(v[3]));
}

}  // namespace

std::optional<QMargins> frameToCome(QWidget* top) {
  xcb_connection_t* c = connection();
  if (!c || !top) return std::nullopt;
  static const bool answers = supported(c, "_NET_REQUEST_FRAME_EXTENTS");
  if (!answers) return std::nullopt;
  // winId() creates the native window if there is none yet, so the request names a real one.
  const auto window = static_cast<xcb_window_t>(top->winId());
  const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
  // The answer of an earlier request (or of an earlier framing) would be
  // stale: the window manager writes it anew.
  xcb_delete_property(c, window, extents);
  xcb_client_message_event_t ask = {};
  ask.response_type = XCB_CLIENT_MESSAGE;
  ask.format = 32;
  ask.window = window;
  ask.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c, 0, rootOf(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ask));
  xcb_flush(c);
  // The property is read before the clock, so it is tried at least once. The calling thread sleeps
  // between tries and handles no events meanwhile, for about half a second at worst.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    if (std::optional<QMargins> m = extentsOf(c, window, extents)) return m;
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    QThread::usleep(500);
  }
}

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
    // Replace mode drops the types the toolkit had set, so this kind is the only one left.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &kind);
  }
  xcb_flush(c);
}

}  // namespace rt
