#include "Core/Platform/QtX11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Core/Foundation/Timer.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Platform/QtKeyMap.h"

namespace NSRavlin {

namespace {

struct SFree {
  void operator()(void* reply) const { std::free(reply); }
};

// What the program knows of its connection to X: the atoms interned on
// it, the latest X time it heard of, and the user's request in force
// (with the other program's window active when it was made: 0, none).
struct SDesktop {
  xcb_connection_t* fConnection = nullptr;
  std::unordered_map<std::string, xcb_atom_t> fAtoms;
  uint32_t fLatestTime = 0;
  uint32_t fRequestTime = 0;
  bool fRequested = false;
  int32_t fRequestSeenMS = 0;
  xcb_window_t fRequestedOver = 0;
  uint8_t fInputOpcode = 0;  // the input extension's events (0: none)
};

// The input extension's (version 2) device events the program reads.
constexpr uint16_t kInputKeyPress = 2;
constexpr uint16_t kInputButtonPress = 4;
constexpr uint16_t kInputButtonRelease = 5;
constexpr uint16_t kInputMotion = 6;
SDesktop gDesktop;

// How long a key or a click on the program stands for the user's request:
// long enough for a command to open its window (a file read, a dialog's
// answer), short enough that the program's own doings later never count.
constexpr int32_t kUserRequestLastsMS = 3000;

// A file dialog of the program runs.
bool gOwnDialogRunning = false;

xcb_connection_t* Connection();

// Connection() keeps the table for the connection it returns.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const bool cached = gDesktop.fConnection == connection;
  if (cached) {
    const auto known = gDesktop.fAtoms.find(name);
    if (known != gDesktop.fAtoms.end()) return known->second;
  }
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, SFree> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  if (reply == nullptr) return 0;
  if (cached) gDesktop.fAtoms.emplace(name, reply->atom);
  return reply->atom;
}

bool IsOwnWindow(xcb_connection_t* connection, xcb_window_t window) {
  // The server hands each client its own range of ids: every window the
  // program made (gone ones too) lies in the program's.
  const xcb_setup_t* setup = xcb_get_setup(connection);
  return window != 0 && (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

xcb_window_t OtherProgramWindow(xcb_connection_t* connection);
xcb_window_t InputFocus(xcb_connection_t* connection);

// The request stands while the user stays where they made it: once X
// shows another program's window active that was not active then (any
// other program's window, once a window of the program took the keys),
// the user has moved on, whether the program's windows saw the focus
// leave or not (a window closed with the focus in it sees nothing).
// A request made with X's focus in a window of the program is made here,
// whatever window a window manager still names active (it names the one
// it focused a moment later).
void NoteRequest(uint32_t time) {
  gDesktop.fRequested = true;
  gDesktop.fRequestTime = time;
  gDesktop.fRequestSeenMS = CTimer::GetSystemMS();
  const bool here = IsOwnWindow(gDesktop.fConnection, InputFocus(gDesktop.fConnection));
  gDesktop.fRequestedOver = here ? 0 : OtherProgramWindow(gDesktop.fConnection);
}

// Reads the times of X's events as Qt takes them in: a key or a button on
// any window of the program is the user's request.
class CUserInputWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || gDesktop.fConnection == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_KEY_PRESS:
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE: {
        // Key and button events share their layout up to the time.
        const uint32_t time = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
        gDesktop.fLatestTime = time;
        NoteRequest(time);
        break;
      }
      case XCB_GE_GENERIC: {
        // Qt takes the pointer through the input extension: its button
        // and motion events carry their time at byte 12.
        const auto* bytes = reinterpret_cast<const uint8_t*>(event);
        if (bytes[1] != gDesktop.fInputOpcode || gDesktop.fInputOpcode == 0) break;
        uint16_t kind = 0;
        uint32_t time = 0;
        std::memcpy(&kind, bytes + 8, sizeof kind);
        std::memcpy(&time, bytes + 12, sizeof time);
        if (kind == kInputButtonPress || kind == kInputButtonRelease || kind == kInputKeyPress) {
          gDesktop.fLatestTime = time;
          NoteRequest(time);
        } else if (kind == kInputMotion) {
          gDesktop.fLatestTime = time;
        }
        break;
      }
      case XCB_MOTION_NOTIFY:
        gDesktop.fLatestTime = reinterpret_cast<const xcb_motion_notify_event_t*>(event)->time;
        break;
      case XCB_PROPERTY_NOTIFY:
        gDesktop.fLatestTime = reinterpret_cast<const xcb_property_notify_event_t*>(event)->time;
        break;
      case XCB_FOCUS_IN: {
        // A window of the program took the keys for the request: the user
        // is here now, and leaves it for any other program's window, the
        // one they came from too. Not a keyboard grab's coming and going
        // (a menu), nor the pointer's focus.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB &&
            focus->detail != XCB_NOTIFY_DETAIL_POINTER && focus->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT &&
            focus->detail != XCB_NOTIFY_DETAIL_NONE)
          gDesktop.fRequestedOver = 0;
        break;
      }
      default:
        break;
    }
    return false;
  }
};

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection != nullptr && gDesktop.fConnection != connection) {
    gDesktop = SDesktop();
    gDesktop.fConnection = connection;
    const char kInput[] = "XInputExtension";
    std::unique_ptr<xcb_query_extension_reply_t, SFree> input(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof kInput - 1, kInput), nullptr));
    if (input != nullptr && input->present) gDesktop.fInputOpcode = input->major_opcode;
    static CUserInputWatch* watch = nullptr;
    if (watch == nullptr) {
      watch = new CUserInputWatch;
      QCoreApplication::instance()->installNativeEventFilter(watch);
    }
  }
  return connection;
}

xcb_window_t Root(xcb_connection_t* connection) {
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  return screens.rem > 0 ? screens.data->root : 0;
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

// The window with X's keyboard focus (0: none, or the reply is lost).
xcb_window_t InputFocus(xcb_connection_t* connection) {
  std::unique_ptr<xcb_get_input_focus_reply_t, SFree> focus(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  return focus != nullptr ? focus->focus : 0;
}

// The window X shows active: the one a window manager names, else the
// focus.
xcb_window_t ActiveWindow(xcb_connection_t* connection) {
  const xcb_window_t root = Root(connection);
  if (WindowManagerRuns(connection)) {
    // A window manager may go on naming the window that had the focus when
    // its program ended (openbox does, with no other window to focus):
    // no window is active then.
    const xcb_window_t named = WindowProperty(connection, root, "_NET_ACTIVE_WINDOW");
    if (named == 0) return 0;
    std::unique_ptr<xcb_get_window_attributes_reply_t, SFree> exists(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, named), nullptr));
    return exists != nullptr ? named : 0;
  }
  const xcb_window_t focus = InputFocus(connection);
  if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root) return 0;
  return focus;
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

// The window X shows active when it is none of the program's, nor
// transient for one of them, nor shown while a file dialog of the program
// runs (0: no such window).
xcb_window_t OtherProgramWindow(xcb_connection_t* connection) {
  const xcb_window_t active = ActiveWindow(connection);
  if (active == 0 || IsOwnWindow(connection, active) || gOwnDialogRunning) return 0;
  return IsOwnWindow(connection, WindowProperty(connection, active, "WM_TRANSIENT_FOR")) ? 0 : active;
}

// Qt's own name for the toolbar window type, kept should Qt set the type
// again.
constexpr int kQtToolbarWindowType = 0x08;

void MarkAsDesktopToolbar(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  widget->windowHandle()->setProperty("_q_xcb_wm_window_type", kQtToolbarWindowType);
  SetAtoms(connection, window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_TOOLBAR"});
  // Qt adds the states it keeps itself when it maps the window.
  SetAtoms(connection, window, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  xcb_flush(connection);
}

// What a desktop toolbar does beyond its own widget: it is marked before
// each time it is shown; a click on it gives the keys to the program (it
// takes none itself from a window manager); keys that reach it go to the
// program's queue.
class CDesktopToolbarWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    switch (event->type()) {
      case QEvent::Show:
        MarkAsDesktopToolbar(widget);
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        CQtWindow::GiveKeysToFrontDocument(widget);
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        EventRecord record;
        if (KeyEventRecordFromQt(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyRelease, true,
                                 &record))
          CEventQueue::Post(record);
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

bool MacAnotherProgramIsActive() {
  xcb_connection_t* connection = Connection();
  return connection != nullptr && OtherProgramWindow(connection) != 0;
}

namespace {

// The time of the user's request in force (0: none), `other` being the
// other program's window X shows active now (0: none).
uint32_t RequestInForce(xcb_window_t other) {
  if (!gDesktop.fRequested) return 0;
  // The clock wraps: a request seen "in the future" is as old as can be.
  const auto age = static_cast<int32_t>(static_cast<uint32_t>(CTimer::GetSystemMS()) -
                                        static_cast<uint32_t>(gDesktop.fRequestSeenMS));
  // A window manager names the window it activated a moment after it gave
  // it the focus: while the focus is in a window of the program the user
  // is here, whichever window the name still gives.
  const bool userLeft = other != 0 && other != gDesktop.fRequestedOver &&
                        !IsOwnWindow(gDesktop.fConnection, InputFocus(gDesktop.fConnection));
  if (age < 0 || age > kUserRequestLastsMS || userLeft) {
    gDesktop.fRequested = false;
    return 0;
  }
  return gDesktop.fRequestTime != 0 ? gDesktop.fRequestTime : gDesktop.fLatestTime;
}

}  // namespace

uint32_t MacUserRequestTime() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || !gDesktop.fRequested) return 0;
  return RequestInForce(OtherProgramWindow(connection));
}

bool MacAnotherProgramHasTheUser() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  // X is asked once which window is active.
  const xcb_window_t other = OtherProgramWindow(connection);
  return other != 0 && RequestInForce(other) == 0;
}

void MacNoteUserRequest(uint32_t time) {
  if (Connection() == nullptr) return;
  NoteRequest(time != 0 ? time : gDesktop.fLatestTime);
}

uint32_t MacTimeOfStartupId(const std::string& startupId) {
  const size_t at = startupId.rfind("_TIME");
  if (at == std::string::npos) return 0;
  const std::string digits = startupId.substr(at + 5);
  if (digits.empty() || digits.size() > 10 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const unsigned long long time = std::stoull(digits);
  return time <= 0xFFFFFFFFULL ? static_cast<uint32_t>(time) : 0;
}

std::string MacLauncherStartupId() {
  for (const char* name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
    const char* id = std::getenv(name);
    if (id != nullptr && id[0] != 0) return id;
  }
  return {};
}

std::string MacStartupIdNow() {
  // The server's time now: that of a change to a window of a connection
  // of its own.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::string id;
  if (xcb_connection_has_error(connection) == 0) {
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, Root(connection), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
      const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
      if (found)
        id = "start-" + std::to_string(getpid()) + "_TIME" +
             std::to_string(reinterpret_cast<xcb_property_notify_event_t*>(event)->time);
      std::free(event);
      if (found) break;
    }
  }
  xcb_disconnect(connection);
  return id;
}

void MacNoteOwnDialogRunning(bool running) { gOwnDialogRunning = running; }

void MacActivateForUser(QWidget* widget, uint32_t time) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  // A window the window manager gives no focus (a desktop toolbar) takes
  // it as where none runs.
  if (!WindowManagerRuns(connection) || widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, time);
    xcb_flush(connection);
    return;
  }
  xcb_client_message_event_t request = {};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = Atom(connection, "_NET_ACTIVE_WINDOW");
  // Sent for the user's own input on the program's windows: a direct
  // user action, as a pager's (openbox refuses an application's request
  // within half a second of input it saw outside the focused program).
  request.data.data32[0] = 2;
  request.data.data32[1] = time;
  const xcb_window_t active = ActiveWindow(connection);
  request.data.data32[2] = IsOwnWindow(connection, active) ? active : 0;
  xcb_send_event(connection, 0, Root(connection), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
}

bool MacFocusHasLeft(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr) return false;
  return InputFocus(connection) != static_cast<xcb_window_t>(widget->winId());
}

bool MacMapBelowOtherProgram(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr) return false;
  xcb_window_t other = OtherProgramWindow(connection);
  if (other == 0) return false;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  if (WindowManagerRuns(connection)) {
    // Qt keeps the states it finds when it maps the window.
    const xcb_atom_t below = Atom(connection, "_NET_WM_STATE_BELOW");
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, Atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 1, &below);
    xcb_flush(connection);
    return true;
  }
  // Stacked among the root's children, unmapped yet: under the active
  // window's own top-level one, where X maps it.
  const xcb_window_t root = Root(connection);
  for (;;) {
    std::unique_ptr<xcb_query_tree_reply_t, SFree> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, other), nullptr));
    if (tree == nullptr) return false;
    if (tree->parent == root) break;
    other = tree->parent;
  }
  const uint32_t values[] = {other, XCB_STACK_MODE_BELOW};
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  xcb_flush(connection);
  return false;
}

void MacEndMappingBelow(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  // Asked after the mapping, so the window manager takes it in after it
  // placed the window. The window leaves the layer below as a window it
  // does not raise: under the active one, among the program's.
  xcb_client_message_event_t request = {};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = Atom(connection, "_NET_WM_STATE");
  request.data.data32[0] = 0;  // remove
  request.data.data32[1] = Atom(connection, "_NET_WM_STATE_BELOW");
  request.data.data32[3] = 1;  // an application's request
  xcb_send_event(connection, 0, Root(connection), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
}

void MacStackWithProgramWindows(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr) return;
  xcb_delete_property(connection, static_cast<xcb_window_t>(widget->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
  xcb_flush(connection);
}

void MacAskForAttention(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  const xcb_atom_t attention = Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
  // Qt keeps the states it finds when it maps the window.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, Atom(connection, "_NET_WM_STATE"),
                      XCB_ATOM_ATOM, 32, 1, &attention);
  xcb_flush(connection);
}

void MacSetUpDesktopToolbar(QWidget* widget, const QString& title) {
  if (widget == nullptr) return;
  // Not above all windows: a window manager keeps a toolbar of the
  // program's group over the program's windows, and under another
  // program's window it activates.
  widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  widget->setFocusPolicy(Qt::NoFocus);
  widget->setWindowTitle(title);
  // Installed last, so that it sees a click before the widget's own
  // filters take it.
  widget->installEventFilter(new CDesktopToolbarWatch(widget));
}

QMargins MacWindowManagerFrame(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || widget == nullptr || !WindowManagerRuns(connection)) return {};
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
  // A frame wider than a title bar can be tall is no answer to trust.
  if (extents.size() < 4 ||
      std::any_of(extents.begin(), extents.begin() + 4, [](uint32_t edge) { return edge >= 200; }))
    return {};
  return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                  static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

}  // namespace NSRavlin
