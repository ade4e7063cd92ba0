#pragma once
// Platform windows over Qt: one top-level QWidget per framework window.
//
// The framework's own model stays the truth: client rectangle, visibility,
// title and stacking order (modal dialogs over floaters over documents).
// The widget is told what the model says and shows the window's 32-bit
// backing buffer: all drawing goes into the buffer, and paintEvent only
// copies pixels. The frame is taken as the client area (no frame
// thickness), so saved positions do not drift.
//
// Qt's handlers only post events to the framework's queue: mouse buttons
// (the right button as a control-click), keys, the close box, moves and
// sizes made through the window manager (as clicks in the drag and size
// parts carrying the new rectangle), activation by the window manager, and
// files dropped on a window (an open-documents request). An activation
// posts a click in the drag part only when the window is not already the
// front window of its kind (a floater the front window, any other the
// front non-floating one) and no later activation the framework asked for
// is still to come. Showing a window, hiding one and Restack ask the
// window system to activate the front document only when it would not
// have it active anyway. While another program is active they do so only
// at the user's request: a key or a click on any window of the program
// (the menu bar and the toolbar included) a few seconds ago at most, and
// no other program activated since, or a second start the user launched
// (QtX11Desktop.h); the request then carries the X time of the user's
// input, and the window manager decides as for every program. Without
// such a request windows are shown without the focus below the other
// program's window, floaters stay hidden, a modal window (an alert) asks
// for attention and is modal for Qt only once a window of the program is
// activated or clicked (that click reaches no window; those held back
// come back back-most first, so the front-most, whose loop waits, is
// Qt's modal window and on top), and the stacking is left alone (the
// user works in the other program). A quit from outside is the session's
// request: its question comes forward with the keys
// (MacNoteQuitFromOutsideAsking). A click on the menu
// bar or the toolbar gives the keys to the front document, or without
// one to the clicked bar. The requests are remembered until an
// activation settles them: the window system answers in order (on X11 a
// turn or more later), so any activation settles every request asked
// before it.
//
// Window kinds map onto Qt as: document windows and modeless dialogs are
// normal windows with a close box (sizeable ones with a size grip, the
// free-sizeable document also with a maximise button); floaters are tool
// windows above the documents that take no focus when shown; modal
// dialogs are application-modal dialogs without a close box; frameless
// windows (toolbar, splash) have no decoration at all; the toolbar is a
// desktop toolbar above the documents that a window manager gives no
// focus (MacSetUpDesktopToolbar, as the menu bar).
//
// Main thread only.

#include <cstdint>

#include "Core/Interface/EventQueue.h"
#include "Core/Interface/NativeWindow.h"
#include "Core/Graphics/RGBColor.h"

class QPoint;
class QWheelEvent;
class QWidget;

namespace NSRavlin {

class CABCCanvas;
class CABCWindow;
class CQtWindowWidget;

class CQtWindow : public CNativeWindow {
 public:
  explicit CQtWindow(const SNativeWindowSpec& spec);
  ~CQtWindow() override;

  QWidget* GetWidget() const;
  // Puts what was drawn on the screen now, without waiting for the loop.
  void RepaintNow();
  // Hidden on the screen while the program is in the background (floaters);
  // the framework still counts the window as shown.
  void SetSuspended(bool suspended);
  // The window manager put the window elsewhere: tell it again where the
  // framework has it.
  void PushGeometryToPlatform();
  // The application's toolbar: kept above the documents (so that no
  // window manager's title bar covers it), given the focus by no window
  // manager, and no stop in a task switcher or taskbar. Before it is
  // first shown.
  void BecomeToolbar();
  // Puts the widgets back into the framework's stacking order and
  // activates the front document.
  void Restack();
  // The user worked in a window that takes no focus of its own (the menu
  // bar, the toolbar) or answered a file dialog: the front document gets
  // the keys, or without one `holder` (may be null) holds them, so that
  // command keys reach the program.
  static void GiveKeysToFrontDocument(QWidget* holder);
  // The program's toolbar, else its menu bar, where shown (null: neither).
  static QWidget* DesktopToolbarShown();
  // The client rectangle the widget has now (the window manager's latest).
  CGlobalRect GetPlatformClientRect() const;
  // A hidden or covered window gives Qt's copy of its pixels back (its
  // drawing stays in the framework's buffer and reaches the screen no
  // more); shown again, it takes it back and is painted whole. False when
  // the pixels are to be given back but Qt has yet to paint: to be asked
  // again on a later turn.
  bool FollowCoverage();
  // Qt's copy of the pixels was given back (the port's too, unless Qt had
  // none to give).
  bool HasGivenPixelsBack() const;

 protected:
  void PlatformSetClientRect(const CGlobalRect& client) override;
  void PlatformShow(bool show) override;
  void PlatformSetTitle(const char* title) override;
  void PlatformSetModified(bool modified) override;
  void PlatformRaise() override;
  void PlatformRepaint(const CLocalRect& rect) override;
  bool IsHiddenByPlatform() const override;
  bool IsStackedAsOrdered() const override { return !fRaiseHeldBack; }

 private:
  friend class CQtWindowWidget;
  friend void MacNoteQuitFromOutsideAsking(bool asking);
  void ApplySizeLimits();
  // Asks the window system to activate the front document unless it will
  // have it active anyway (or even then); nothing while another program
  // is active.
  static void ActivateFrontDocument(bool evenIfActive = false);
  // The front non-floating window that takes the focus (the toolbar never
  // does).
  static CQtWindow* FrontDocument();
  // Pixels given back are taken again: the port at the client size, drawn
  // whole now (`drawNow`) or at the next update, and Qt's backing store
  // painted whole from it.
  void TakePixelsBack(bool drawNow);
  // The user is here: the modal windows shown come on top, back-most
  // first, those whose modality was held back shown again modal. Whether
  // there were any of those. Those held back stay while a quit from outside
  // asks.
  static bool BringModalWindowsForward();
  // A modal window's modality is held back.
  static bool IsModalityHeldBack();

  CQtWindowWidget* fWidget = nullptr;
  bool fSuspended = false;
  bool fToolbar = false;
  // A modal window shown while another program had the user is not modal
  // for Qt (which would activate it) until a window of the program is
  // activated.
  bool fModalityHeldBack = false;
  // Shown or brought forward while another program was active: X put the
  // window where its window manager likes (on top of the program's others,
  // or under the active window) and the framework's order says nothing of
  // it until it is raised again.
  bool fRaiseHeldBack = false;
};

// Makes CQtWindows; installed by the application shell when a Qt widget
// application runs.
class CQtWindowSystem : public CWindowSystem {
 public:
  CNativeWindow* CreateNativeWindow(const SNativeWindowSpec& spec) override;
  // Qt's own tool tip box.
  void ShowToolTip(const CGlobalPoint& mouse, const char* text) override;
  void HideToolTip() override;
};

// The wheel event record of a Qt wheel event over `window`: a touchpad's
// pixel distances as they come, a wheel's notches (120 units of angle
// each) as CWheelSpec::kPixelsPerNotch pixels. `carry` keeps the angle
// units a fine-grained wheel sent that did not make a pixel yet. A
// vertical-only turn with Shift held scrolls sideways. False when there
// is nothing to scroll.
bool WheelEventRecordFromQt(const QWheelEvent* wheel, CNativeWindow* window, QPoint* carry,
                            EventRecord* record);

// --- what the event loop asks of the platform's windows

// The window part under a mouse-down and its window: what the platform
// already knows (close box, window-manager moves and sizes, the menu bar),
// else found by position in the framework's stacking order.
int16_t MacFindWindow(const EventRecord* event, CNativeWindow** window);
// The title bar: the window comes to the front (unless a modal dialog is
// in front) and takes the place the window manager gave it; a window that
// cannot come to the front is put back.
void MacClickInDrag(CABCWindow* window, const EventRecord* event);
// The size box: the new client size, within the window's limits, and the
// views follow.
void MacClickInGrow(CABCWindow* window, const EventRecord* event);
// The zoom box: the window's recommended size, moved down as far as the
// toolbar asks (MacDocumentAreaBelowToolbar).
void MacHandleZoomButton(CABCWindow* window, const EventRecord* event, int16_t part);
// The close box was released inside (the window manager tracked it).
bool MacTrackGoAway(CABCWindow* window, const EventRecord* event);
// Keeps a window from lying under the application toolbar: a window whose
// top edge, the window manager's title bar included, is above the
// toolbar's bottom edge + 2 and that overlaps it gets its top edge moved
// down there (its bottom edge stays).
void MacAvoidIllegalWindowPositions(CABCWindow* window);
// The main screen below the application toolbar's bottom edge + 2, less
// the window manager's frame of `window` on every side (none for a null
// window): the most a document window's frame may fill, so that the
// window manager's frame lies on the screen too. Not below a toolbar
// without one, or for the toolbar itself; empty before the application
// has its graphic manager.
CGlobalRect MacDocumentAreaBelowToolbar(CABCWindow* window);
// Hides the floating windows while the program is in the background and
// shows them again.
void MacSetFloatingWindowsSuspended(bool suspended);
// Each window follows what now lies in front of it (FollowCoverage), once
// after every change of the windows' arrangement; nothing when none came,
// nor on the offscreen platform.
void MacFollowWindowCoverage();
// A quit from outside the program (a signal, the session ending) asks
// about unsaved work: a modal window shown meanwhile with none up is the
// session's question and comes forward with the keys whoever has them;
// nothing else the quit shows or closes takes the focus from another
// program. What the program shows while the question (or its save
// dialog) waits is held back as while another program has the user, and
// comes forward once the quit has asked, the user in the program.
void MacNoteQuitFromOutsideAsking(bool asking);
// Puts the window's drawing on the screen at once.
void MacShowDrawingNow(CABCWindow* window);
// The standard alert icon 0 (stop), 1 (note) or 2 (caution), centred in
// the rectangle over the background colour.
void MacDrawStandardAlertIcon(CABCCanvas* canvas, const CLocalRect& rect, int16_t iconID,
                              const CRGBColor& background);

}  // namespace NSRavlin
