// Platform windows over Qt widgets, and the window operations the event
// loop needs of the platform.

#include "Core/Interface/QtWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <malloc.h>

#include <algorithm>
#include <optional>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Timer.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/Interface/ApplicationToolbar.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/QtMenu.h"
#include "Core/Platform/AskedActivations.h"
#include "Core/Platform/QtApplication.h"
#include "Core/Platform/QtKeyMap.h"
#include "Core/Platform/QtMacRoman.h"
#include "Core/Platform/QtPixelGeometry.h"
#include "Core/Platform/QtUserio.h"
#include "Core/Platform/QtX11Desktop.h"

namespace NSRavlin {

namespace {

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

bool IsX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

EventRecord MouseRecord(uint16_t what, const QMouseEvent* mouse, CNativeWindow* window) {
  EventRecord record;
  record.what = what;
  record.when = CTimer::GetSystemTick();
  record.where = CGlobalPoint(mouse->globalPosition().toPoint());
  record.modifiers = MacModifiersFromQt(mouse->modifiers());
  // The right button stands for a control-click.
  if (mouse->button() == Qt::RightButton)
    record.modifiers |= CModifierKeyStatus::kMacControlKeyBit;
  record.fWindow = window;
  return record;
}

// The local files of a drag; empty when anything else is in it.
std::vector<std::string> LocalFilesOf(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (mime == nullptr || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) return {};
    paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

int16_t ClampToInt16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32767, 32767)); }

// A window's pixels could not be given back or were taken back by the
// window system, or the window system shows a window no more or again
// (minimized, restored): the windows follow their coverage again on the
// next turn.
bool gCoverageRetry = false;

// How long a covered window waits for a paint Qt has yet to do before it
// gives its pixels back.
constexpr int32_t kPaintWaitMS = 1000;

// Activations the framework asked for that the window system has yet to
// answer, by window.
CAskedActivations gAskedActivations;

// A quit from outside the program asks about unsaved work.
bool gQuitFromOutsideAsks = false;

// The user is to answer the quit's question (or its save dialog), Qt's
// modal window: whatever else the program shows waits behind it, as while
// another program has the user.
bool QuitQuestionWaits() { return gQuitFromOutsideAsks && QApplication::activeModalWidget() != nullptr; }

// The user answered the quit's question in the program: X showed it
// active then (a window manager may give the focus elsewhere once it goes).
bool gQuestionAnsweredHere = false;

}  // namespace

bool WheelEventRecordFromQt(const QWheelEvent* wheel, CNativeWindow* window, QPoint* carry,
                            EventRecord* record) {
  if (wheel == nullptr || carry == nullptr || record == nullptr) return false;
  // Qt's deltas are positive where the content should move down or right:
  // the scroll goes the other way.
  int32_t dx = 0, dy = 0;
  const QPoint pixels = wheel->pixelDelta();
  if (!pixels.isNull()) {
    dx = -pixels.x();
    dy = -pixels.y();
    *carry = QPoint();
  } else {
    const QPoint angle = wheel->angleDelta() * CWheelSpec::kPixelsPerNotch + *carry;
    // Whole pixels out, what is left stays for the next event.
    *carry = QPoint(angle.x() % 120, angle.y() % 120);
    dx = -(angle.x() / 120);
    dy = -(angle.y() / 120);
  }
  const uint16_t modifiers = MacModifiersFromQt(wheel->modifiers());
  if ((modifiers & CModifierKeyStatus::kMacShiftKeyBit) != 0 && dx == 0) std::swap(dx, dy);
  if (dx == 0 && dy == 0) return false;
  *record = EventRecord();
  record->what = kMouseWheel;
  record->when = CTimer::GetSystemTick();
  record->where = CGlobalPoint(wheel->globalPosition().toPoint());
  record->modifiers = modifiers;
  record->fWindow = window;
  record->fWheelX = ClampToInt16(dx);
  record->fWheelY = ClampToInt16(dy);
  return true;
}

// ---------------------------------------------------------------- the widget

class CQtWindowWidget : public QWidget {
 public:
  CQtWindowWidget(CQtWindow* owner, const SNativeWindowSpec& spec) : fOwner(owner) {
    Qt::WindowFlags flags;
    switch (spec.fLayer) {
      // A utility window of the program's own group, not one above all
      // windows: a window manager keeps it over the program's windows and
      // under another program's it activates, before the program hears of
      // it.
      case ENativeWindowLayer::kFloating:
        flags = Qt::Tool;
        setAttribute(Qt::WA_ShowWithoutActivating);
        break;
      case ENativeWindowLayer::kModal:
        flags = Qt::Dialog;
        setWindowModality(Qt::ApplicationModal);
        break;
      case ENativeWindowLayer::kDocument:
        flags = Qt::Window;
        break;
    }
    if (!spec.fHasTitleBar) {
      flags |= Qt::FramelessWindowHint;
    } else {
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
      if (spec.fHasCloseBox) flags |= Qt::WindowCloseButtonHint;
      if (spec.fHasZoomBox) flags |= Qt::WindowMaximizeButtonHint;
      if (spec.fLayer == ENativeWindowLayer::kDocument) flags |= Qt::WindowMinimizeButtonHint;
    }
    setWindowFlags(flags);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setWindowTitle(MacRomanToQString(spec.fTitle.c_str()));
  }
  ~CQtWindowWidget() override { gAskedActivations.Forget(this); }

  // Geometry changes the framework asks for are not reported back.
  bool fApplyingGeometry = false;
  // Hidden and shown again by the program, not yet mapped again by X: the
  // places Qt reads meanwhile (from the window manager's frame being taken
  // down and put up again) are no move of the user's.
  bool fShownAgain = false;
  // Qt's backing store was shrunk to nothing while the window is hidden or
  // covered: the framework's buffer alone holds its pixels.
  bool fPixelsGivenBack = false;

  // A repaint was asked for and Qt has not painted yet, since when.
  bool fPaintPending = false;
  int32_t fPaintAskedMS = 0;

  // Asks Qt to paint `area` from the framework's buffer.
  void Repaint(const QRect& area) {
    if (!fPaintPending) fPaintAskedMS = CTimer::GetRealMS();
    fPaintPending = true;
    update(area);
  }

  // Qt's backing store gives its memory back; nothing is painted until the
  // window takes it again. Not while Qt is still to paint a shown window:
  // it would make the store whole again for that. False when it has to
  // wait. A paint Qt holds back longer (it may never come for a window it
  // takes as unseen) is not waited for: should it come (or one asked for
  // before an exposure painted the window), the store is given back again
  // on the next turn.
  bool GiveStoreBack() {
    QBackingStore* backing = backingStore();
    if (fPixelsGivenBack && (backing == nullptr || backing->size() == QSize(1, 1))) return true;
    const bool willPaint = isVisible() && windowHandle() != nullptr && windowHandle()->isExposed();
    const int32_t waited = static_cast<int32_t>(static_cast<uint32_t>(CTimer::GetRealMS()) -
                                                static_cast<uint32_t>(fPaintAskedMS));
    if (fPaintPending && willPaint && waited < kPaintWaitMS) return false;
    if (backing != nullptr) backing->resize(QSize(1, 1));
    fPixelsGivenBack = true;
    return true;
  }

  // The backing store takes the window's size again and is painted whole.
  void TakeStoreBack() {
    if (!fPixelsGivenBack) return;
    fPixelsGivenBack = false;
    if (QBackingStore* backing = backingStore()) backing->resize(size());
    Repaint(rect());
  }

  // The window system shows what the framework takes as covered (another
  // window was moved away by the window manager): its pixels come back
  // before Qt answers the exposure. The window minimized or restored, what
  // lies behind it shows or no more.
  void WatchExposures() {
    QWindow* handle = windowHandle();
    if (fWatchedHandle == handle || handle == nullptr) return;
    handle->installEventFilter(this);
    fWatchedHandle = handle;
  }

  // Asks the window system to activate the window, remembering that the
  // framework asked: on X11 the answer comes a turn or more later, when
  // no flag set around this call is still set.
  // While another program is active the request carries the time of the
  // user's request that it answers (Qt's would carry its latest event's).
  // Qt holds a request for a window X has not mapped yet and makes it once
  // X has: after requests asked later, whose windows were mapped, so that
  // an older request would win. It is held here instead and made once the
  // window is mapped, if the window is still the front document then.
  void AskActivation() {
    // A request held until X maps the window, never made, is the latest
    // unless an activation settled it: this one stands for it.
    if (fActivateWhenMapped) gAskedActivations.TakeBackLatest(this);
    fActivateWhenMapped = !IsMapped();
    gAskedActivations.Ask(this, !fActivateWhenMapped);
    if (fActivateWhenMapped) return;
    fApplyingGeometry = true;
    if (testAttribute(Qt::WA_Mapped) && MacAnotherProgramIsActive())
      MacActivateForUser(this, MacUserRequestTime());
    else
      activateWindow();
    fApplyingGeometry = false;
  }

  // The window goes before X mapped it: its held request is never made.
  void DropHeldActivation() {
    if (fActivateWhenMapped) gAskedActivations.TakeBackLatest(this);
    fActivateWhenMapped = false;
  }

  // The window the window system will have active once it has answered
  // every activation asked for: the latest request's, else what is active
  // now (none: no window of the program).
  static const QWidget* ActiveOnceAnswered() {
    if (const void* latest = gAskedActivations.LatestAsked())
      return static_cast<const CQtWindowWidget*>(latest);
    return QApplication::activeWindow();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    fPaintPending = false;
    if (fPixelsGivenBack) gCoverageRetry = true;  // Qt made the store whole for this paint
    const CGrafPort* port = fOwner->GetPort();
    const QRect pixels = port != nullptr ? QRect(0, 0, port->GetWidth(), port->GetHeight()) : QRect();
    // The buffer's pixels go straight into Qt's backing store where its
    // image takes them as they are: the window keeps no screen image of
    // its own beside the two.
    QImage* store = BackingImage();
    std::optional<QPainter> painter;
    for (const QRect& area : event->region()) {
      const QRect drawn = area & pixels;
      if (drawn.isValid()) {
        if (store != nullptr) {
          port->CopyToImage(ToPixelRect(drawn), store);
        } else {
          if (!painter) painter.emplace(this);
          painter->drawImage(drawn.topLeft(), port->ToImage(ToPixelRect(drawn)));
        }
      }
      // Outside the buffer (a size not yet taken over): white.
      for (const QRect& rest : QRegion(area).subtracted(QRegion(drawn))) {
        if (!painter) painter.emplace(this);
        painter->fillRect(rest, Qt::white);
      }
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched == fWatchedHandle && fWatchedHandle->isExposed() &&
        fActivateWhenMapped) {
      // The user may have gone to another program meanwhile: without a
      // request of theirs to answer, the activation (at X's current time)
      // would take the focus from it. The held request, the window's
      // latest, stands unless an activation settled it.
      const bool userLeft = MacAnotherProgramIsActive() && MacUserRequestTime() == 0;
      if (gAskedActivations.HasAsked(this) && CQtWindow::FrontDocument() == fOwner && !userLeft) {
        AskActivation();
      } else {
        gAskedActivations.TakeBackLatest(this);  // never made: nothing will answer it
        fActivateWhenMapped = false;
      }
    }
    if (event->type() == QEvent::Expose && watched == fWatchedHandle && fWatchedHandle->isExposed() && fShownAgain) {
      fShownAgain = false;
      // Where the program has it, whatever the window manager made of it.
      fOwner->PushGeometryToPlatform();
    }
    if (event->type() == QEvent::Expose && watched == fWatchedHandle && fWatchedHandle->isExposed() &&
        fPixelsGivenBack) {
      fOwner->TakePixelsBack(false);
      gCoverageRetry = true;
    }
    if (event->type() == QEvent::WindowStateChange && watched == fWatchedHandle) gCoverageRetry = true;
    return QWidget::eventFilter(watched, event);
  }

  // The click that brings the user back while a modal window is held back
  // reaches no window under it: the modality is taken back first, and Qt
  // blocks the windows under it from then on (as when a window manager
  // activates the program before it passes the click on). A click on the
  // box that is modal once back is aimed at it, and it takes it.
  void mousePressEvent(QMouseEvent* event) override {
    if (CQtWindow::IsModalityHeldBack() && CQtWindow::BringModalWindowsForward() &&
        QApplication::activeModalWidget() != this)
      return;
    PostMouseDown(event);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;  // a control-click ends at its press
    CEventQueue::Post(MouseRecord(kMouseUp, event, fOwner));
  }

  void wheelEvent(QWheelEvent* event) override {
    event->accept();
    EventRecord record;
    if (WheelEventRecordFromQt(event, fOwner, &fWheelCarry, &record)) CEventQueue::Post(record);
  }

  void keyPressEvent(QKeyEvent* event) override { PostKey(event, false); }
  void keyReleaseEvent(QKeyEvent* event) override { PostKey(event, true); }
  // Tab is a key like any other: the framework moves the focus.
  bool focusNextPrevChild(bool) override { return false; }

  void closeEvent(QCloseEvent* event) override {
    // The framework decides: a click in the close box.
    event->ignore();
    PostPart(kInGoAway);
  }

  void moveEvent(QMoveEvent*) override { PostGeometry(kInDrag); }
  void resizeEvent(QResizeEvent*) override { PostGeometry(kInGrow); }

  // Qt repaints a focusable window whole when it gains or loses the
  // keyboard focus; the framework draws focus itself, and that repaint
  // would grow a covered window's given-back store to its full size again.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
      // The user is back, unless Qt hears late of an activation the user
      // left already: what it raised then would cover the other program.
      if (!MacAnotherProgramHasTheUser()) CQtWindow::BringModalWindowsForward();
      NoteActivated();
    }
    QWidget::changeEvent(event);
  }

  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!LocalFilesOf(event->mimeData()).empty()) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (!LocalFilesOf(event->mimeData()).empty()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    std::vector<std::string> paths = LocalFilesOf(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    auto request = std::make_shared<CHighLevelEvent>();
    request->fEventID = kOpenDocumentsEvent;
    request->fPaths = std::move(paths);
    EventRecord record;
    record.what = kHighLevelEvent;
    record.when = CTimer::GetSystemTick();
    record.fHighLevel = std::move(request);
    CEventQueue::Post(record);
  }

 private:
  // The window system activated the window. An activation of the window
  // already in front changes nothing: a floater is compared with the
  // front window, anything else with the front non-floating window, since
  // floaters are always in front of documents. Neither does one that a
  // later request of the framework's will follow (the window system has
  // more to answer). Any other activation (the user's, through a window
  // manager or a keyboard switch, or the answer to a request the front
  // moved on from) brings the window to the front the framework's way, as
  // a click in its title bar; that click asks for no activation of a
  // window the window system has active already, so answers never post
  // one another round and round. Nor does one X has moved on from by the
  // time it is taken in (a window manager focusing each window it maps):
  // brought forward then, the window would ask for the focus back from
  // where X gave it since, another program's window too.
  void NoteActivated() {
    if (!gAskedActivations.IsUsersActivation(this, fApplyingGeometry,
                                             [this] { return MacFocusHasLeft(this); }))
      return;
    CNativeWindow* front = fOwner->GetLayer() == ENativeWindowLayer::kFloating
                               ? CNativeWindow::FrontWindow()
                               : CNativeWindow::FrontNonFloatingWindow();
    if (front != fOwner) PostPart(kInDrag);
  }

  void PostMouseDown(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    EventRecord record = MouseRecord(kMouseDown, event, fOwner);
    record.fPart = kInContent;
    CEventQueue::Post(record);
  }

  void PostKey(QKeyEvent* event, bool release) {
    EventRecord record;
    if (KeyEventRecordFromQt(event, release, IsX11(), &record)) CEventQueue::Post(record);
  }

  void PostPart(int16_t part) {
    EventRecord record;
    record.what = kMouseDown;
    record.when = CTimer::GetSystemTick();
    record.where = CGlobalPoint(QCursor::pos());
    record.fPart = part;
    record.fWindow = fOwner;
    record.fClientRect = fOwner->GetPlatformClientRect();
    CEventQueue::Post(record);
  }

  void PostGeometry(int16_t part) {
    if (fApplyingGeometry || fShownAgain || !isVisible()) return;
    CGlobalRect client;
    fOwner->GetClientRect(&client);
    const CGlobalRect platform = fOwner->GetPlatformClientRect();
    if (platform.IsEqual(&client)) return;
    PostPart(part);
  }

  // The image of Qt's backing store when this paint goes into it, the
  // window's pixels lie in it at their own place and it is in the
  // buffer's screen format; else null.
  QImage* BackingImage() {
    QBackingStore* backing = backingStore();
    if (backing == nullptr) return nullptr;
    // The paint goes into the store, not elsewhere (a grab, a render).
    QPoint offset;
    if (redirected(&offset) != backing->paintDevice() || !offset.isNull()) return nullptr;
    auto* image = dynamic_cast<QImage*>(backing->paintDevice());
    if (image == nullptr || !CGrafPort::IsOpaqueImageFormat(*image) || image->devicePixelRatio() != 1.0 ||
        image->width() < width() || image->height() < height())
      return nullptr;
    return image;
  }

  // X has mapped the window: Qt would make a request for it at once.
  bool IsMapped() const {
    return testAttribute(Qt::WA_Mapped) || (windowHandle() != nullptr && windowHandle()->isExposed());
  }

  CQtWindow* fOwner;
  QWindow* fWatchedHandle = nullptr;  // the native window whose exposures are watched
  bool fActivateWhenMapped = false;  // an activation asked before X mapped the window
  QPoint fWheelCarry;                // wheel angle not yet scrolled
};

// ---------------------------------------------------------------- CQtWindow

CQtWindow::CQtWindow(const SNativeWindowSpec& spec)
    : CNativeWindow(spec), fWidget(new CQtWindowWidget(this, spec)) {
  PlatformSetClientRect(CGlobalRect(0, 0, 100, 100));
}

CQtWindow::~CQtWindow() {
  // Hidden first, so that the next document in front is activated.
  if (IsShown()) Hide();
  delete fWidget;
  fWidget = nullptr;
}

QWidget* CQtWindow::GetWidget() const { return fWidget; }

CGlobalRect CQtWindow::GetPlatformClientRect() const { return CGlobalRect(fWidget->geometry()); }

void CQtWindow::PlatformSetClientRect(const CGlobalRect& client) {
  fWidget->fApplyingGeometry = true;
  const QRect geometry = client.MacGetRect();
  if (!GetSpec().fSizeable) fWidget->setFixedSize(geometry.size());
  fWidget->setGeometry(geometry);
  fWidget->fApplyingGeometry = false;
}

void CQtWindow::PushGeometryToPlatform() {
  CGlobalRect client;
  GetClientRect(&client);
  PlatformSetClientRect(client);
}

void CQtWindow::ApplySizeLimits() {
  if (!GetSpec().fSizeable) return;
  CABCWindow* window = CABCWindow::FromNative(this);
  if (window == nullptr) return;
  int16_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  window->GetMinMaxSize(&minWidth, &minHeight, &maxWidth, &maxHeight);
  fWidget->setMinimumSize(std::max<int>(minWidth, 1), std::max<int>(minHeight, 1));
  fWidget->setMaximumSize(std::max<int>(maxWidth, 1), std::max<int>(maxHeight, 1));
}

void CQtWindow::PlatformShow(bool show) {
  // Without a window manager nothing activates a window shown, or another
  // when the active one goes: the front document is asked for. A window
  // hidden may hold X's focus though Qt has not heard of it yet (the
  // user's activation on its way), so then it is asked for in any case;
  // a request X leaves unanswered is settled by the next activation.
  if (!show) {
    if (QuitQuestionWaits() && fWidget == QApplication::activeModalWidget())
      gQuestionAnsweredHere = !MacAnotherProgramHasTheUser();
    // Closed with X's keys in it (the user answered a dialog), the window
    // hands them to the front document before it goes: a window manager
    // would hand them to a window of its own choice, another program's
    // too, and the program would take that for the user leaving.
    // With no document open, the toolbar or the menu bar holds them (the
    // port opens its slot windows once its setup is answered, say).
    const bool handsKeysOn = IsX11() && fWidget->isVisible() && !MacFocusHasLeft(fWidget);
    if (handsKeysOn && FrontDocument() != nullptr) ActivateFrontDocument(true);
    if (handsKeysOn && FrontDocument() == nullptr) GiveKeysToFrontDocument(DesktopToolbarShown());
    fWidget->DropHeldActivation();
    fWidget->hide();
    fWidget->fShownAgain = false;
    fModalityHeldBack = false;  // nothing to show again
    if (!handsKeysOn) ActivateFrontDocument(true);
    return;
  }
  ApplySizeLimits();
  // Shown while the user works in another program and asked this one for
  // nothing (a slot window the port opens, an alert), the window keeps out
  // of the way: no window manager gives it the focus, and it lies below
  // the other program's window. A floater waits, hidden, for the program
  // to come forward, as the others do in the background. Shown at the
  // user's request a window carries the time of that request and is
  // activated.
  bool unasked = MacAnotherProgramHasTheUser();
  // A quit from outside (the session ending) is a request too: its
  // question, the modal window it shows with none up, is shown as any the
  // user asked for, which Qt activates. Nothing else the quit shows or
  // closes takes the focus, and what comes while the question waits (an
  // alert an idle pass raised under its loop) waits behind it.
  if (gQuitFromOutsideAsks && GetLayer() == ENativeWindowLayer::kModal && !QuitQuestionWaits()) unasked = false;
  if (QuitQuestionWaits() && GetLayer() != ENativeWindowLayer::kFloating) unasked = true;
  // The program is in the background then, whatever it last heard: it
  // comes forward when the user comes, however that is.
  if (unasked && MacAnotherProgramHasTheUser()) MacNoteInBackground();
  if (GetLayer() == ENativeWindowLayer::kFloating && (fSuspended || unasked)) {
    fSuspended = true;
    return;
  }
  const bool quiet = fToolbar || GetLayer() == ENativeWindowLayer::kFloating || unasked;
  fWidget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
  if (QWindow* handle = fWidget->windowHandle()) handle->setProperty("_q_showWithoutActivating", quiet);
  // Qt activates a modal window it shows: an alert the user did not ask
  // for waits without its modality, asking for attention, until it comes
  // forward with the program active.
  if (GetLayer() == ENativeWindowLayer::kModal) {
    fModalityHeldBack = unasked;
    fWidget->setWindowModality(unasked ? Qt::NonModal : Qt::ApplicationModal);
    if (unasked) MacAskForAttention(fWidget);
  }
  // Placed below the other program's window as X maps it: lowered only
  // once mapped, it would lie over that window for a moment.
  const bool mappedBelow = unasked && MacMapBelowOtherProgram(fWidget);
  fWidget->fApplyingGeometry = true;
  fWidget->show();
  fWidget->fApplyingGeometry = false;
  if (mappedBelow) MacEndMappingBelow(fWidget);
  if (GetLayer() == ENativeWindowLayer::kFloating) MacStackWithProgramWindows(fWidget);
  if (unasked) {
    fRaiseHeldBack = true;
    // Behind the quit's question, in the framework's order as on the
    // screen (where no window manager places it, it was mapped on top).
    for (int i = 0; QuitQuestionWaits() && i < CountWindows(); ++i) {
      auto* question = dynamic_cast<CQtWindow*>(GetWindowAt(i));
      if (question == nullptr || question->fWidget != QApplication::activeModalWidget()) continue;
      question->Select();
      break;
    }
  }
  fWidget->WatchExposures();
  ActivateFrontDocument();
}

QWidget* CQtWindow::DesktopToolbarShown() {
  for (int i = 0; i < CountWindows(); ++i) {
    auto* window = dynamic_cast<CQtWindow*>(GetWindowAt(i));
    if (window != nullptr && window->fToolbar && window->fWidget->isVisible()) return window->fWidget;
  }
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMenuBar*>(widget) != nullptr && widget->isVisible()) return widget;
  return nullptr;
}

bool CQtWindow::IsModalityHeldBack() {
  for (int i = 0; i < CountWindows(); ++i) {
    auto* window = dynamic_cast<CQtWindow*>(GetWindowAt(i));
    if (window != nullptr && window->fModalityHeldBack) return true;
  }
  return false;
}

bool CQtWindow::BringModalWindowsForward() {
  // Back-most first: the window shown or raised last is on top, and of
  // those shown again Qt's modal one, blocking the others; that is the
  // front-most, whose loop waits.
  bool heldBack = false;
  for (int i = CountWindows() - 1; i >= 0; --i) {
    auto* window = dynamic_cast<CQtWindow*>(GetWindowAt(i));
    if (window == nullptr || window->GetLayer() != ENativeWindowLayer::kModal || !window->fWidget->isVisible())
      continue;
    // What waits for the quit's question to be answered, and the program to
    // go on, stays behind it.
    if (gQuitFromOutsideAsks && window->fModalityHeldBack) continue;
    CQtWindowWidget* widget = window->fWidget;
    widget->fApplyingGeometry = true;
    if (window->fModalityHeldBack) {
      window->fModalityHeldBack = false;
      heldBack = true;
      // Qt takes a window as modal from its showing on: shown again, it
      // blocks the others before they take the click that brought the
      // user back, and is activated as any modal window Qt shows.
      widget->hide();
      widget->setWindowModality(Qt::ApplicationModal);
      widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
      if (QWindow* handle = widget->windowHandle()) handle->setProperty("_q_showWithoutActivating", false);
      widget->show();
      widget->fShownAgain = true;
    }
    // The other program's window may lie over it, and without a window
    // manager a window mapped again keeps its place under it.
    widget->raise();
    window->fRaiseHeldBack = false;
    widget->fApplyingGeometry = false;
  }
  return heldBack;
}

void MacNoteQuitFromOutsideAsking(bool asking) {
  gQuitFromOutsideAsks = asking;
  // The program goes on with the user: what waited behind the question
  // comes now.
  if (!asking && (gQuestionAnsweredHere || !MacAnotherProgramHasTheUser())) CQtWindow::BringModalWindowsForward();
  gQuestionAnsweredHere = false;
}

namespace {
// Qt's modified mark takes the place of a "[*]" in the title; one the title
// holds itself is doubled so that it shows as it stands.
QString QtTitle(const std::string& title, bool modified) {
  QString text = MacRomanToQString(title.c_str());
  text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  if (modified) text += QStringLiteral("[*]");
  return text;
}
}  // namespace

void CQtWindow::PlatformSetTitle(const char* title) {
  fWidget->setWindowTitle(QtTitle(title != nullptr ? title : "", IsModified()));
}

void CQtWindow::PlatformSetModified(bool modified) {
  fWidget->setWindowTitle(QtTitle(GetTitle(), modified));
  fWidget->setWindowModified(modified);
}

void CQtWindow::Restack() {
  // Without a display there is no stacking to keep.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  // The framework's own arrangements while the user works in another
  // program come over none of its windows, unless the user asked for
  // them. The window is raised when next brought forward with the program
  // active; until then the framework's order says nothing of where X has
  // it.
  if (MacAnotherProgramHasTheUser() || (QuitQuestionWaits() && fWidget != QApplication::activeModalWidget())) {
    fRaiseHeldBack = true;
    return;
  }
  // This window first, then every window of a higher layer above it.
  const auto raise = [](CQtWindow* window) {
    if (!window->fWidget->isVisible()) return;
    window->fWidget->raise();
    window->fRaiseHeldBack = false;
  };
  raise(this);
  for (int i = CNativeWindow::CountWindows() - 1; i >= 0; --i) {
    auto* other = dynamic_cast<CQtWindow*>(CNativeWindow::GetWindowAt(i));
    if (other == nullptr || other == this || other->GetLayer() <= GetLayer()) continue;
    raise(other);
  }
  ActivateFrontDocument();
}

void CQtWindow::ActivateFrontDocument(bool evenIfActive) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  // The user works in another program: the program's own arrangements
  // (windows shown or hidden, the toolbar hidden in the background) never
  // take the focus from it; what the user asked this one for does.
  if (MacAnotherProgramHasTheUser()) return;
  CQtWindow* front = FrontDocument();
  if (front == nullptr || !front->fWidget->isVisible()) return;
  // Nor does what waits for the quit's question: the keys stay with it.
  if (QuitQuestionWaits() && front->fWidget != QApplication::activeModalWidget()) return;
  // The window system does not answer a request for the window it has
  // active already: the request would stay unsettled until the next
  // activation.
  if (evenIfActive || CQtWindowWidget::ActiveOnceAnswered() != front->fWidget) front->fWidget->AskActivation();
}

CQtWindow* CQtWindow::FrontDocument() {
  for (int i = 0; i < CNativeWindow::CountWindows(); ++i) {
    auto* window = dynamic_cast<CQtWindow*>(CNativeWindow::GetWindowAt(i));
    if (window != nullptr && window->IsShown() && window->GetLayer() != ENativeWindowLayer::kFloating &&
        !window->fToolbar)
      return window;
  }
  return nullptr;
}

void CQtWindow::PlatformRaise() { Restack(); }

void CQtWindow::BecomeToolbar() {
  fToolbar = true;
  MacSetUpDesktopToolbar(fWidget, QGuiApplication::applicationDisplayName() + QStringLiteral(" toolbar"));
}

void CQtWindow::GiveKeysToFrontDocument(QWidget* holder) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  CQtWindow* front = FrontDocument();
  if (front != nullptr && front->fWidget->isVisible()) {
    // A request of the program's own that another program's activation
    // left unanswered does not stand for this one.
    if (MacAnotherProgramIsActive() || CQtWindowWidget::ActiveOnceAnswered() != front->fWidget)
      front->fWidget->AskActivation();
    return;
  }
  if (holder != nullptr && QApplication::activeWindow() != holder && holder->testAttribute(Qt::WA_Mapped))
    MacActivateForUser(holder, MacUserRequestTime());
}

// A window whose pixels were given back has nothing to hand on: its port
// is 0 x 0 until it takes them back and is painted whole.
void CQtWindow::PlatformRepaint(const CLocalRect& rect) { fWidget->Repaint(rect.MacGetRect()); }

bool CQtWindow::FollowCoverage() {
  // Offscreen (tests, benchmarks) nothing is on a screen: every window
  // keeps its pixels, as the tests that read them expect.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return true;
  // The toolbar is kept above the documents: only hiding covers it.
  const bool covered = fToolbar ? (!IsShown() || IsHiddenByPlatform()) : IsCoveredByWindowsInFront();
  if (covered) {
    if (!fWidget->GiveStoreBack()) return false;
    GivePortPixelsBack();
    return true;
  }
  TakePixelsBack(true);
  return true;
}

void CQtWindow::TakePixelsBack(bool drawNow) {
  if (!fWidget->fPixelsGivenBack && !HasGivenPortPixelsBack()) return;
  if (HasGivenPortPixelsBack()) {
    TakePortPixelsBack();
    if (CABCWindow* window = CABCWindow::FromNative(this)) {
      window->Invalidate();
      // Drawn before Qt paints, so that the window never shows white.
      if (drawNow) window->ForcePaint();
    }
    GetPort()->TakeDirtyRect();  // painted whole below
  }
  fWidget->TakeStoreBack();
}

bool CQtWindow::HasGivenPixelsBack() const { return fWidget->fPixelsGivenBack; }

// Minimized by the window manager, or a floater hidden while the program
// is in the background.
bool CQtWindow::IsHiddenByPlatform() const {
  return fWidget == nullptr || !fWidget->isVisible() || fWidget->isMinimized();
}

void CQtWindow::RepaintNow() {
  PresentDrawing();
  if (!fWidget->isVisible() || fWidget->fPixelsGivenBack) return;
  fWidget->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CQtWindow::SetSuspended(bool suspended) {
  if (fSuspended == suspended) return;
  fSuspended = suspended;
  if (!IsShown()) return;
  if (suspended) {
    fWidget->hide();
  } else {
    fWidget->show();
    MacStackWithProgramWindows(fWidget);
  }
  FollowCoverage();
  gCoverageRetry = true;  // what lies behind may show now, or no more
}

CNativeWindow* CQtWindowSystem::CreateNativeWindow(const SNativeWindowSpec& spec) {
  if (!HaveWidgets()) throw std::bad_alloc();
  return new CQtWindow(spec);
}

void CQtWindowSystem::ShowToolTip(const CGlobalPoint& mouse, const char* text) {
  if (!HaveWidgets() || text == nullptr) return;
  QToolTip::showText(mouse.MacGetPoint(), MacRomanToQString(text));
}

void CQtWindowSystem::HideToolTip() {
  if (HaveWidgets()) QToolTip::hideText();
}

// ---------------------------------------------------------------- window operations

int16_t MacFindWindow(const EventRecord* event, CNativeWindow** window) {
  *window = nullptr;
  if (event->fPart == kInMenuBar) return kInMenuBar;
  if (event->fPart != kInDesk) {
    if (!IsLiveNativeWindow(event->fWindow)) return kInDesk;  // gone meanwhile
    *window = event->fWindow;
    return event->fPart;
  }
  const int16_t x = event->where.fX;
  const int16_t y = event->where.fY;
  if (CNativeMenuManager::GetMenuBarRect().IsPointIn(x, y)) return kInMenuBar;
  if (CNativeWindow* native = CNativeWindow::FindWindowAt(x, y)) {
    *window = native;
    return kInContent;
  }
  return kInDesk;
}

namespace {

// An event about the window manager's rectangle that a later one replaces.
bool IsStaleGeometry(CABCWindow* window, const EventRecord* event) {
  auto* qt = dynamic_cast<CQtWindow*>(window->GetNative());
  if (qt == nullptr) return false;
  const CGlobalRect platform = qt->GetPlatformClientRect();
  return !platform.IsEqual(&event->fClientRect);
}

}  // namespace

void MacClickInDrag(CABCWindow* window, const EventRecord* event) {
  if (window == nullptr || event == nullptr) return;
  CFloaterWindow::EndFloaterKeyboardCapture();
  // A window that is never the active one (the toolbar) does not come to
  // the front: the window system activates it at times of its own (a
  // closing menu hands the focus back late), and the document in front
  // must stay there, with its keyboard, whatever the path that made it.
  const bool takesFront = window->WantsToBeActive();
  if (!window->IsModal() && takesFront) window->Select();
  CABCWindow* const front = CABCWindow::GetSelected();
  const bool inFront = window == front || window == CABCWindow::GetNonFloatingSelected() ||
                       (!takesFront && (front == nullptr || !front->IsModal()));
  if (!inFront) {
    // A modal dialog is in front: the window stays where it was, behind.
    if (auto* qt = dynamic_cast<CQtWindow*>(window->GetNative())) qt->PushGeometryToPlatform();
    if (CABCWindow* front = CABCWindow::GetSelected()) {
      if (auto* qt = dynamic_cast<CQtWindow*>(front->GetNative())) qt->Restack();
    }
    return;
  }
  if (event->fClientRect.IsEmpty() || IsStaleGeometry(window, event)) return;
  CGlobalRect client;
  window->GetClientRect(&client);
  if (!client.IsEqual(&event->fClientRect)) {
    CGlobalRect frame;
    window->ClientToFrame(&event->fClientRect, &frame);
    if (client.GetWidth() == event->fClientRect.GetWidth() &&
        client.GetHeight() == event->fClientRect.GetHeight())
      window->SetPositionRecommendedByClass(&frame);
    else
      window->Position(&frame);
  }
  MacAvoidIllegalWindowPositions(window);
}

void MacClickInGrow(CABCWindow* window, const EventRecord* event) {
  if (window == nullptr || event == nullptr) return;
  CFloaterWindow::EndFloaterKeyboardCapture();
  if (event->fClientRect.IsEmpty() || IsStaleGeometry(window, event)) return;
  int16_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  window->GetMinMaxSize(&minWidth, &minHeight, &maxWidth, &maxHeight);
  CGlobalRect wanted = event->fClientRect;
  wanted.LimitSize(minWidth, minHeight, maxWidth, maxHeight);
  CGlobalRect client;
  window->GetClientRect(&client);
  if (client.IsEqual(&wanted)) {
    // The window manager's size was out of limits: it gets ours back.
    if (auto* qt = dynamic_cast<CQtWindow*>(window->GetNative())) qt->PushGeometryToPlatform();
    return;
  }
  CGlobalRect frame;
  window->ClientToFrame(&wanted, &frame);
  window->Position(&frame);
  if (!wanted.IsEqual(&event->fClientRect)) {
    if (auto* qt = dynamic_cast<CQtWindow*>(window->GetNative())) qt->PushGeometryToPlatform();
  }
}

void MacHandleZoomButton(CABCWindow* window, const EventRecord* event, int16_t) {
  if (window == nullptr || event == nullptr) return;
  int16_t width = 0;
  int16_t height = 0;
  window->GetApplicationRecommendedSize(&width, &height);
  window->ClientToFrame(&width, &height);
  CGlobalRect frame;
  window->GetFrameRect(&frame);
  frame.SetSize(width, height);
  // Moved clear of the toolbar, title bar and all, rather than cut: the
  // size stays the one asked for.
  const int16_t top = MacDocumentAreaBelowToolbar(window).fTop;
  if (frame.fTop < top) frame.Position(frame.fLeft, top);
  window->Position(&frame);
}

bool MacTrackGoAway(CABCWindow*, const EventRecord*) { return true; }

namespace {

// The application toolbar's frame, 2 pixels below included, that windows
// other than the toolbar keep clear of; false when there is none.
bool ToolbarBand(const CABCWindow* window, CGlobalRect* bar) {
  if (!CLowLevelApplication::IsCreated()) return false;
  auto* application = dynamic_cast<CApplication*>(CLowLevelApplication::Get());
  CApplicationToolbar* toolbar = application != nullptr ? application->GetToolbar() : nullptr;
  if (toolbar == nullptr || toolbar == window) return false;
  toolbar->GetFrameRect(bar);
  bar->fBottom = static_cast<int16_t>(bar->fBottom + 2);
  return true;
}

// How far the window manager's frame reaches beyond the window.
QMargins WindowManagerFrame(CABCWindow* window) {
  auto* qt = window != nullptr ? dynamic_cast<CQtWindow*>(window->GetNative()) : nullptr;
  return qt != nullptr ? MacWindowManagerFrame(qt->GetWidget()) : QMargins();
}

// How far the window manager's title bar reaches above the window.
int16_t TitleBar(CABCWindow* window) { return static_cast<int16_t>(WindowManagerFrame(window).top()); }

}  // namespace

CGlobalRect MacDocumentAreaBelowToolbar(CABCWindow* window) {
  if (CGraphicManager::gGraphicMgr == nullptr) return CGlobalRect();
  const CGlobalRect screen = CGraphicManager::gGraphicMgr->GetMainScreenRect();
  // The window manager's frame lies on the screen too, on every side.
  const QMargins frame = WindowManagerFrame(window);
  CGlobalRect area(static_cast<int16_t>(screen.fLeft + frame.left()),
                   static_cast<int16_t>(screen.fTop + frame.top()),
                   static_cast<int16_t>(screen.fRight - frame.right()),
                   static_cast<int16_t>(screen.fBottom - frame.bottom()));
  CGlobalRect bar;
  if (ToolbarBand(window, &bar))
    area.fTop = std::max(area.fTop, static_cast<int16_t>(bar.fBottom + frame.top()));
  return area;
}

void MacAvoidIllegalWindowPositions(CABCWindow* window) {
  CGlobalRect bar;
  if (window == nullptr || !ToolbarBand(window, &bar)) return;
  CGlobalRect frame;
  window->GetFrameRect(&frame);
  if (frame.fRight <= bar.fLeft || frame.fLeft >= bar.fRight || frame.fBottom <= bar.fTop) return;
  // The window manager's title bar lies above the frame we know, and must
  // keep clear of the toolbar as well.
  const int16_t titleBar = TitleBar(window);
  if (frame.fTop - titleBar >= bar.fBottom) return;
  frame.fTop = static_cast<int16_t>(bar.fBottom + titleBar);
  // A window entirely under the toolbar would lose all its height: it
  // keeps its smallest height and moves down instead.
  int16_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  window->GetMinMaxSize(&minWidth, &minHeight, &maxWidth, &maxHeight);
  CGlobalRect client;
  window->FrameToClient(&frame, &client);
  if (client.GetHeight() < minHeight) frame.fBottom = static_cast<int16_t>(frame.fBottom + minHeight - client.GetHeight());
  window->Position(&frame);
}

void MacSetFloatingWindowsSuspended(bool suspended) {
  for (int i = 0; i < CNativeWindow::CountWindows(); ++i) {
    auto* qt = dynamic_cast<CQtWindow*>(CNativeWindow::GetWindowAt(i));
    if (qt != nullptr && qt->GetLayer() == ENativeWindowLayer::kFloating) qt->SetSuspended(suspended);
  }
}

void MacFollowWindowCoverage() {
  static uint32_t followed = 0;
  const uint32_t serial = CNativeWindow::GetArrangementSerial();
  if (serial == followed && !gCoverageRetry) return;
  followed = serial;
  gCoverageRetry = false;
  if (!HaveWidgets()) return;
  // A covered window that had a repaint pending gives its pixels back on a
  // later turn, once Qt has painted.
  bool gaveBack = false;
  for (int i = 0; i < CNativeWindow::CountWindows(); ++i) {
    auto* qt = dynamic_cast<CQtWindow*>(CNativeWindow::GetWindowAt(i));
    if (qt == nullptr) continue;
    const bool had = qt->HasGivenPortPixelsBack();
    if (!qt->FollowCoverage()) gCoverageRetry = true;
    gaveBack = gaveBack || (!had && qt->HasGivenPortPixelsBack());
  }
  // A port's pixels, freed, stay in the heap (the allocator keeps blocks of
  // that size there once one was freed): they go back to the system now.
  if (gaveBack) malloc_trim(0);
}

void MacShowDrawingNow(CABCWindow* window) {
  if (window == nullptr || window->GetNative() == nullptr) return;
  if (auto* qt = dynamic_cast<CQtWindow*>(window->GetNative()))
    qt->RepaintNow();
  else
    window->GetNative()->PresentDrawing();
}

void MacDrawStandardAlertIcon(CABCCanvas* canvas, const CLocalRect& rect, int16_t iconID,
                              const CRGBColor& background) {
  const int width = rect.GetWidth();
  const int height = rect.GetHeight();
  if (canvas == nullptr || width <= 0 || height <= 0) return;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(background.fRed >> 8, background.fGreen >> 8, background.fBlue >> 8));
  if (HaveWidgets()) {
    QStyle::StandardPixmap kind = QStyle::SP_MessageBoxCritical;
    if (iconID == 1) kind = QStyle::SP_MessageBoxInformation;
    if (iconID == 2) kind = QStyle::SP_MessageBoxWarning;
    const QPixmap pixmap = QApplication::style()->standardIcon(kind).pixmap(32, 32);
    QPainter painter(&image);
    painter.drawPixmap((width - pixmap.width()) / 2, (height - pixmap.height()) / 2, pixmap);
  }
  CBitmap32 bitmap(static_cast<int16_t>(width), static_cast<int16_t>(height));
  bitmap.CopyFromImage(image);
  canvas->DrawBitmap(rect.fLeft, rect.fTop, &bitmap);
}

}  // namespace NSRavlin
