// The platform half of the input descriptions over Qt: live modifier and
// mouse state, cursor shapes and the alert sound. An installed input source
// (Core/InputSource.h) answers for the live state instead. Without a Qt
// application (tools, tests) the state reads as idle and nothing is shown,
// but the cursor bookkeeping still runs.
#include "Core/Platform/QtUserio.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWheelEvent>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/InputSource.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Platform/QtCursor.h"
#include "Core/Platform/QtKeyMap.h"

namespace NSRavlin {

const CCursor* CMouse::gMacCursor = nullptr;
int16_t CMouse::gWatchCount = 0;

namespace {

CMouse::TUserCursorLoader gUserCursorLoader = nullptr;
TSystemBeepObserver gBeepObserver = nullptr;
// Whether a cursor of ours sits on Qt's override-cursor stack.
bool gOverrideCursorShown = false;

bool HaveGuiApplication() { return QGuiApplication::instance() != nullptr; }

// Cursors are never freed: Qt's cursor data must outlive nothing of ours at
// exit, and the same pointer stands for the same shape.
const CCursor* NewCursor(Qt::CursorShape shape) {
  return new CCursor(std::make_unique<CCursor::CMacCursor>(CCursor::CMacCursor{QCursor(shape)}));
}

const CCursor* BusyCursor() {
  static const CCursor* cursor = NewCursor(Qt::WaitCursor);
  return cursor;
}

const CCursor* IBeamCursor() {
  static const CCursor* cursor = NewCursor(Qt::IBeamCursor);
  return cursor;
}

constexpr int kDefaultDoubleClickMS = 400;

// What the display last said, until the next turn of the event loop.
struct SLiveInput {
  bool fHavePosition = false;
  QPoint fPosition;
  bool fHaveModifiers = false;
  Qt::KeyboardModifiers fModifiers;
};
SLiveInput gLiveInput;
// What the mouse events delivered since the live state was last forgotten
// said: the next turn starts from it instead of asking the display.
SLiveInput gNotedInput;
// Where the last mouse event delivered said the pointer was, kept across
// turns.
bool gHaveLastMouseEvent = false;
QPoint gLastMouseEventPosition;

// Notes the pointer and modifier keys every mouse event carries, and that a
// key event may have changed the modifiers, whichever object it goes to.
class CInputNoter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel: {
        const auto* pointer = static_cast<const QSinglePointEvent*>(event);
        gNotedInput.fHavePosition = true;
        gNotedInput.fPosition = pointer->globalPosition().toPoint();
        gNotedInput.fHaveModifiers = true;
        gNotedInput.fModifiers = pointer->modifiers();
        gHaveLastMouseEvent = true;
        gLastMouseEventPosition = gNotedInput.fPosition;
        break;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        gNotedInput.fHaveModifiers = false;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

QPoint LivePosition() {
  if (!gLiveInput.fHavePosition) {
    gLiveInput.fPosition = QCursor::pos();
    gLiveInput.fHavePosition = true;
  }
  return gLiveInput.fPosition;
}

Qt::KeyboardModifiers LiveModifiers() {
  if (!gLiveInput.fHaveModifiers) {
    gLiveInput.fModifiers = QGuiApplication::queryKeyboardModifiers();
    gLiveInput.fHaveModifiers = true;
  }
  return gLiveInput.fModifiers;
}

}  // namespace

void MacForgetLiveInputState() {
  gLiveInput = gNotedInput;
  gNotedInput = SLiveInput();
}

bool MacLastMouseEventPosition(QPoint* global) {
  if (!gHaveLastMouseEvent) return false;
  *global = gLastMouseEventPosition;
  return true;
}

void MacWatchInputEvents(bool watch) {
  static CInputNoter* noter = nullptr;
  if (QCoreApplication::instance() == nullptr) return;
  if (watch && noter == nullptr) {
    noter = new CInputNoter;
    QCoreApplication::instance()->installEventFilter(noter);
  } else if (!watch && noter != nullptr) {
    QCoreApplication::instance()->removeEventFilter(noter);
    delete noter;
    noter = nullptr;
  }
  gNotedInput = SLiveInput();
  gHaveLastMouseEvent = false;
}

// The key code in this platform's key messages is the virtual key itself,
// so the record is read by the key map's own reader.
CKeySpec::CKeySpec(const EventRecord* event) : CKeySpec(MacKeySpecFromEvent(event)) {}

uint16_t MacModifiersFromQt(Qt::KeyboardModifiers modifiers) {
  uint16_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= CModifierKeyStatus::kMacShiftKeyBit;
  if (modifiers & Qt::ControlModifier) bits |= CModifierKeyStatus::kMacCommandKeyBit;
  if (modifiers & Qt::AltModifier) bits |= CModifierKeyStatus::kMacOptionKeyBit;
  if (modifiers & Qt::MetaModifier) bits |= CModifierKeyStatus::kMacControlKeyBit;
  return bits;
}

CModifierKeyStatus CModifierKeyStatus::GetCurrentStatus() {
  if (const CInputSource* source = CInputSource::Get()) return source->GetModifierKeys();
  if (!HaveGuiApplication()) return CModifierKeyStatus();
  CModifierKeyStatus status(static_cast<int16_t>(MacModifiersFromQt(LiveModifiers())));
  // The live state reports caps lock and AltGr up.
  status.fMacCapsLockKey = false;
  status.fMacAltGraphicsKey = false;
  return status;
}

CMouse::TUserCursorLoader CMouse::SetUserCursorLoader(TUserCursorLoader loader) {
  TUserCursorLoader old = gUserCursorLoader;
  gUserCursorLoader = loader;
  return old;
}

CMouse::CGlobalState CMouse::GetState() {
  if (const CInputSource* source = CInputSource::Get()) return source->GetMouse();
  CGlobalState state;
  if (!HaveGuiApplication()) return state;
  const QPoint position = LivePosition();
  state.fDownFlag = IsDown();
  state.fX = static_cast<int16_t>(position.x());
  state.fY = static_cast<int16_t>(position.y());
  return state;
}

// Any button counts: the right button stands for a control-click.
bool CMouse::IsDown() {
  if (const CInputSource* source = CInputSource::Get()) return source->GetMouse().fDownFlag;
  return HaveGuiApplication() && QGuiApplication::mouseButtons() != Qt::NoButton;
}

// Qt's button state follows the events it has delivered: once the release
// has reached us (and so our event queue) the button no longer reads down.
bool CMouse::IsStillDown() { return IsDown(); }

int32_t CMouse::GetDoubleClickTicks() {
  int ms = HaveGuiApplication() ? QGuiApplication::styleHints()->mouseDoubleClickInterval()
                                : kDefaultDoubleClickMS;
  return static_cast<int32_t>((ms * 60 + 500) / 1000);
}

void CMouse::SetArrowShape() {
  if (gOverrideCursorShown && HaveGuiApplication()) QGuiApplication::restoreOverrideCursor();
  gOverrideCursorShown = false;
  // Forget the last shape so that the next one is always shown.
  gMacCursor = nullptr;
}

void CMouse::SetBusyShape() { SetSystemCursor(BusyCursor()); }

void CMouse::SetIBeamShape() { SetSystemCursor(IBeamCursor()); }

void CMouse::SetUserShape(int16_t id) {
  const CCursor* cursor = gUserCursorLoader ? gUserCursorLoader(id) : nullptr;
  if (cursor) SetSystemCursor(cursor);
}

void CMouse::SetSystemCursor(const CCursor* cursor) {
  if (cursor == gMacCursor) return;
  if (!cursor) {
    _Assert("QtUserio", __LINE__);
    return;
  }
  gMacCursor = cursor;
  if (!HaveGuiApplication()) return;
  if (gOverrideCursorShown) {
    QGuiApplication::changeOverrideCursor(cursor->MacGetCursor().fCursor);
  } else {
    QGuiApplication::setOverrideCursor(cursor->MacGetCursor().fCursor);
    gOverrideCursorShown = true;
  }
}

void SystemBeep() {
  if (gBeepObserver) gBeepObserver();
  if (HaveGuiApplication()) QApplication::beep();
}

TSystemBeepObserver SetSystemBeepObserver(TSystemBeepObserver observer) {
  TSystemBeepObserver old = gBeepObserver;
  gBeepObserver = observer;
  return old;
}

}  // namespace NSRavlin
