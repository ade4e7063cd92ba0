#include "Core/Platform/QtModalKeyRedirect.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace NSRavlin {

namespace {

// The program's window that X knows as `id` (null: none).
QWindow* WindowOf(xcb_window_t id) {
  for (QWindow* window : QGuiApplication::allWindows())
    if (window->handle() != nullptr && window->winId() == id) return window;
  return nullptr;
}

// Qt's rule for an application-modal dialog: every window of the program
// is blocked but the dialog, the windows it holds or that stand for it,
// and popups.
bool IsUnder(QWindow* window, QWindow* modal) {
  return window != modal && !modal->isAncestorOf(window, QWindow::IncludeTransients) &&
         window->type() != Qt::Popup && window->type() != Qt::ToolTip;
}

class CModalKeyRedirect : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7F;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr || !modal->isVisible() || modal->handle() == nullptr) {
      fSentOn = 0;
      return false;
    }
    // Key presses and releases share their layout, of X's 32 bytes.
    static_assert(sizeof(xcb_key_press_event_t) == 32);
    xcb_key_press_event_t key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
    const auto dialog = static_cast<xcb_window_t>(modal->winId());
    if ((event->response_type & 0x80) != 0 && key.event == dialog && fSentOn > 0) {
      --fSentOn;  // a key sent on, back from X
      return false;
    }
    QWindow* to = WindowOf(key.event);
    if (to == nullptr) return false;
    // A key X gave the dialog itself waits behind those still on their
    // way to it: the keys reach it in the order typed.
    const bool under = IsUnder(to, modal);
    if (!under && !(to == modal && fSentOn > 0)) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return false;
    // Qt gives a key to the window it last saw take the focus, whatever
    // window X reports it on: the dialog is that window before the key
    // comes. X has the focus there too once the dialog is on the screen
    // (a window manager may not have shown it yet), at the key's time:
    // the keys typed next go to it directly.
    if (QGuiApplication::focusWindow() != modal) {
      // X sends on 32 bytes whatever the event's own size.
      union {
        xcb_focus_in_event_t fEvent;
        char fBytes[32];
      } focus = {};
      focus.fEvent.response_type = XCB_FOCUS_IN;
      focus.fEvent.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
      focus.fEvent.event = dialog;
      focus.fEvent.mode = XCB_NOTIFY_MODE_NORMAL;
      xcb_send_event(connection, 0, dialog, XCB_EVENT_MASK_NO_EVENT, focus.fBytes);
    }
    if (under && kind == XCB_KEY_PRESS && modal->isExposed())
      xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, dialog, key.time);
    key.response_type = kind;
    key.event = dialog;
    key.child = XCB_NONE;
    xcb_send_event(connection, 0, dialog, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    xcb_flush(connection);
    ++fSentOn;
    return true;
  }

 private:
  int fSentOn = 0;  // keys sent on to the dialog that X has not brought back yet
};

}  // namespace

void MacRedirectKeysUnderModalDialogs(bool redirect) {
  static CModalKeyRedirect* filter = nullptr;
  if (QCoreApplication::instance() == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (redirect && filter == nullptr) {
    filter = new CModalKeyRedirect;
    QCoreApplication::instance()->installNativeEventFilter(filter);
  } else if (!redirect && filter != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(filter);
    delete filter;
    filter = nullptr;
  }
}

}  // namespace NSRavlin
