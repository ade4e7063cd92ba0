#pragma once
// The platform window under a framework window, as the portable window code
// sees it, and the window system that makes platform windows. Screens are
// the graphic manager's.
//
// The framework keeps what it must be able to rely on itself: the client
// rectangle, visibility, title and the stacking order (modal dialogs above
// floaters above documents). A platform only carries out what it is told
// through the protected Platform... operations and reports moves the user
// made through its own window manager (NoteClientRectChanged). Each
// platform window owns a 32-bit drawing port of its client size: all
// drawing goes into it, and PresentDrawing hands what changed to the
// platform to put on the screen.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Foundation/Point.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CGrafPort;

// The stacking layer of a platform window; a higher layer always lies in
// front of a lower one.
enum class ENativeWindowLayer : uint8_t { kDocument = 0, kFloating = 1, kModal = 2 };

// What kind of platform window to make.
struct SNativeWindowSpec {
  std::string fTitle;  // Mac Roman
  ENativeWindowLayer fLayer = ENativeWindowLayer::kDocument;
  bool fHasTitleBar = true;
  bool fHasCloseBox = false;
  bool fSizeable = false;
  bool fHasZoomBox = false;
};

class CNativeWindow {
 public:
  // A new platform window is invisible, has the client rectangle
  // (0, 0, 100, 100), the title it was given, and lies in front
  // of every window of its layer.
  explicit CNativeWindow(const SNativeWindowSpec& spec);
  virtual ~CNativeWindow();
  CNativeWindow(const CNativeWindow&) = delete;
  CNativeWindow& operator=(const CNativeWindow&) = delete;

  const SNativeWindowSpec& GetSpec() const { return fSpec; }
  ENativeWindowLayer GetLayer() const { return fSpec.fLayer; }

  // --- geometry, screen coordinates
  void GetClientRect(CGlobalRect* client) const;
  // The client rectangle widened by the frame thickness.
  void GetFrameRect(CGlobalRect* frame) const;
  // Moves the client area's top-left corner without changing the order.
  void Move(int16_t clientLeft, int16_t clientTop);
  // New client size; the drawing port follows.
  void Size(int16_t width, int16_t height);

  // --- visibility and title
  void Show();
  void Hide();
  bool IsShown() const { return fShown; }
  // Nothing reaches the platform when the title does not change.
  void SetTitle(const char* title);
  const std::string& GetTitle() const { return fTitle; }
  // The title bar's mark for a document with unsaved changes; nothing
  // reaches the platform when it does not change.
  void SetModified(bool modified);
  bool IsModified() const { return fModified; }

  // --- stacking order
  // Brings the window in front of every window of its layer.
  void Select();
  // The front-most shown window, or null.
  static CNativeWindow* FrontWindow();
  // The front-most shown window that is not a floater, or null.
  static CNativeWindow* FrontNonFloatingWindow();
  // The front-most shown window whose frame holds the screen point, when
  // the point lies in its client area; null on a frame edge or the desktop.
  static CNativeWindow* FindWindowAt(int16_t x, int16_t y);
  // Whether the shown windows in front of this one hide its client area
  // whole (frames as the framework has them; other programs' windows are
  // not known). A hidden window counts as covered, and so does one the
  // platform shows nothing of; such a window covers nothing. A window the
  // platform may stack elsewhere than the framework's order says is
  // neither covered nor covers anything: the order tells nothing of it.
  bool IsCoveredByWindowsInFront() const;
  // Changes whenever a window is made, goes, moves, changes size, shows,
  // hides or comes to the front: what lies in front of what may differ.
  static uint32_t GetArrangementSerial();
  // Back-to-front position of a window among all platform windows.
  static int CountWindows();
  static CNativeWindow* GetWindowAt(int index);  // 0 is the front-most

  // --- drawing
  // The window's 32-bit port (backing buffer) in window-local coordinates.
  CGrafPort* GetPort() const { return fPort.get(); }
  // Hands the pixels drawn since the last call to the platform.
  void PresentDrawing();
  // While the platform shows nothing of the window, its port may give its
  // pixels back: it is then 0 x 0 (drawing there touches nothing) until
  // taken back at the client size, white, to be drawn whole again.
  void GivePortPixelsBack();
  void TakePortPixelsBack();
  bool HasGivenPortPixelsBack() const { return fPortGivenBack; }

 protected:
  // The platform reports the user moved or sized the window itself.
  void NoteClientRectChanged(const CGlobalRect& client);
  // The thickness of the frame around the client area, measured once by
  // the platform (0 on every side where the frame is the client area).
  void SetFrameThickness(int16_t left, int16_t top, int16_t right, int16_t bottom);

  virtual void PlatformSetClientRect(const CGlobalRect& client) = 0;
  virtual void PlatformShow(bool show) = 0;
  virtual void PlatformSetTitle(const char* title) = 0;
  // Platforms without a modified mark ignore it.
  virtual void PlatformSetModified(bool) {}
  // The order changed: put this window where the framework's order says.
  virtual void PlatformRaise() = 0;
  // Copy these port pixels (window-local) to the screen.
  virtual void PlatformRepaint(const CLocalRect& rect) = 0;
  // The platform shows nothing of the window though the framework has it
  // shown (the window manager minimized it, say).
  virtual bool IsHiddenByPlatform() const { return false; }
  // The platform stacks the window where the framework's order has it
  // (false: it was shown or brought forward while its raise was held back,
  // so the window system put it where it likes).
  virtual bool IsStackedAsOrdered() const { return true; }

 private:
  // Keeps the port's screen position on the client area's top-left corner.
  void FollowClientRect();

  SNativeWindowSpec fSpec;
  CGlobalRect fClientRect{0, 0, 100, 100};
  int16_t fLeftWidth = 0;
  int16_t fTopWidth = 0;
  int16_t fRightWidth = 0;
  int16_t fBottomWidth = 0;
  bool fShown = false;
  bool fModified = false;
  bool fPortGivenBack = false;
  std::string fTitle;
  std::unique_ptr<CGrafPort> fPort;
};

// Makes platform windows. The application shell
// installs the platform's window system at start; until then (and in
// tests) a headless one serves.
class CWindowSystem {
 public:
  virtual ~CWindowSystem();

  // The installed window system, or the process's headless one.
  static CWindowSystem* Get();
  // Installs a window system (not owned; null goes back to headless);
  // returns the one installed before.
  static CWindowSystem* Install(CWindowSystem* system);

  // A new platform window, owned by the caller. Throws std::bad_alloc when
  // the platform cannot make one.
  virtual CNativeWindow* CreateNativeWindow(const SNativeWindowSpec& spec) = 0;

  // A tool tip: the text (Mac Roman) in a small box near the mouse at
  // `mouse` (screen coordinates); one at a time, a new one replaces it.
  // Nothing shows where the platform has no screen.
  virtual void ShowToolTip(const CGlobalPoint& mouse, const char* text);
  virtual void HideToolTip();
};

}  // namespace NSRavlin
