#include "Core/Platform/QtX11Desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace NSRavlin {

namespace {

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* connection) {
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  return screens.rem > 0 ? screens.data->root : 0;
}

struct SFree {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, SFree> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply != nullptr ? reply->atom : 0;
}

// The window a window property names (0: none, or no such property).
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, const char* name) {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, Atom(connection, name), XCB_ATOM_WINDOW, 0, 1);
  std::unique_ptr<xcb_get_property_reply_t, SFree> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
  xcb_window_t named = 0;
  std::memcpy(&named, xcb_get_property_value(reply.get()), sizeof named);
  return named;
}

// A window manager runs: the root names a check window that names itself.
bool WindowManagerRuns(xcb_connection_t* connection) {
  const xcb_window_t check = WindowProperty(connection, Root(connection), "_NET_SUPPORTING_WM_CHECK");
  return check != 0 && WindowProperty(connection, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

// The window X shows active: the one a window manager names, else the
// focus.
xcb_window_t ActiveWindow(xcb_connection_t* connection) {
  const xcb_window_t root = Root(connection);
  if (WindowManagerRuns(connection)) return WindowProperty(connection, root, "_NET_ACTIVE_WINDOW");
  std::unique_ptr<xcb_get_input_focus_reply_t, SFree> focus(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  if (focus == nullptr || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
      focus->focus == root)
    return 0;
  return focus->focus;
}

void SetAtoms(xcb_connection_t* connection, xcb_window_t window, const char* property,
              const std::vector<const char*>& names) {
  std::vector<xcb_atom_t> atoms;
  for (const char* name : names) atoms.push_back(Atom(connection, name));
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, property), XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(atoms.size()), atoms.data());
}

// The cardinals of a property (empty: none).
std::vector<uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window, const char* name) {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, Atom(connection, name), XCB_ATOM_CARDINAL, 0, 16);
  std::unique_ptr<xcb_get_property_reply_t, SFree> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (reply == nullptr || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool Supports(xcb_connection_t* connection, const char* hint) {
  const xcb_atom_t wanted = Atom(connection, hint);
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, Root(connection), Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, SFree> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (reply == nullptr || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// Qt's own name for the toolbar window type, kept should Qt set the type
// again.
constexpr int kQtToolbarWindowType = 0x08;

}  // namespace

bool MacAnotherProgramIsActive() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  const xcb_window_t active = ActiveWindow(connection);
  if (active == 0) return false;
  // The server hands each client its own range of ids: every window the
  // program made (gone ones too) lies in the program's.
  const xcb_setup_t* setup = xcb_get_setup(connection);
  return (active & ~setup->resource_id_mask) != setup->resource_id_base;
}

void MacMarkAsDesktopToolbar(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  widget->windowHandle()->setProperty("_q_xcb_wm_window_type", kQtToolbarWindowType);
  SetAtoms(connection, window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_TOOLBAR"});
  // Qt adds the states it keeps itself (above) when it maps the window.
  SetAtoms(connection, window, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  xcb_flush(connection);
}

int MacWindowManagerFrameTop(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr || !WindowManagerRuns(connection)) return 0;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  // Left, right, top, bottom; set once the window manager frames the
  // window, or when asked for a window not mapped yet.
  std::vector<uint32_t> extents = Cardinals(connection, window, "_NET_FRAME_EXTENTS");
  if (extents.size() < 4 && Supports(connection, "_NET_REQUEST_FRAME_EXTENTS")) {
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, Root(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while ((extents = Cardinals(connection, window, "_NET_FRAME_EXTENTS")).size() < 4 &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A frame taller than a title bar can be is no answer to trust.
  return extents.size() >= 4 && extents[2] < 200 ? static_cast<int>(extents[2]) : 0;
}

}  // namespace NSRavlin
