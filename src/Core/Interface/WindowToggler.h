#pragma once
// Window togglers: one floater class as a single-instance tool window that
// a menu command opens and closes, that remembers whether it was open and
// where it stood, and that reopens at start where it was left.
//
// CWindowToggler<T> creates the window on open and deletes it on close.
// CWindowTogglerEx<T> creates it once and afterwards only hides and shows
// it, so that its contents survive a close.
//
// T is a window class (a floater) with a default constructor and these
// static members: GetDefaultPosition() -> CGlobalRect (a client
// rectangle), ReadOpenOnStart() -> bool, WriteOpenOnStart(bool),
// ReadOpenPosition() -> CGlobalRect and WriteClosePosition(const
// CGlobalRect&) (frame rectangles); its size limits come from its
// GetMinMaxSize.

#include <concepts>

#include "Core/Foundation/Debug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

// What a toggler calls in its window class; the editor's floaters provide
// it (a window with size limits, a default place and its remembered state).
template <class T>
concept CToggledWindowClass =
    std::derived_from<T, CABCWindow> && std::default_initializable<T> &&
    requires(const CGlobalRect& frame, bool open) {
      { T::GetDefaultPosition() } -> std::convertible_to<CGlobalRect>;
      { T::ReadOpenOnStart() } -> std::convertible_to<bool>;
      T::WriteOpenOnStart(open);
      { T::ReadOpenPosition() } -> std::convertible_to<CGlobalRect>;
      T::WriteClosePosition(frame);
    };

namespace NSWindowToggler {

// Places a newly built toggled window: at the saved position when that is
// usable, else at the class's default position.
template <class T>
void ChooseStartingPosition(CABCWindow* window, bool requireTopOnScreen) {
  const CGlobalRect saved = T::ReadOpenPosition();
  CGlobalRect client;
  window->FrameToClient(&saved, &client);
  int16_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  window->GetMinMaxSize(&minWidth, &minHeight, &maxWidth, &maxHeight);
  CGlobalRect screen;
  if (CGraphicManager::gGraphicMgr != nullptr)
    screen = CGraphicManager::gGraphicMgr->GetMainScreenRect();
  else
    _Assert(__FILE__, __LINE__);

  const int16_t width = client.GetWidth();
  const int16_t height = client.GetHeight();
  // A rectangle never written (all zero) fails the size tests.
  const bool usable = client.fTop < screen.fBottom && client.fLeft < screen.fRight &&
                      (!requireTopOnScreen || client.fTop >= 0) && height >= minHeight &&
                      width >= minWidth && width <= maxWidth && height <= maxHeight;
  CGlobalRect frame;
  if (usable) {
    client.LimitSize(minWidth, minHeight, maxWidth, maxHeight);
    window->ClientToFrame(&client, &frame);
  } else {
    const CGlobalRect defaultClient = T::GetDefaultPosition();
    window->ClientToFrame(&defaultClient, &frame);
  }
  window->SetPositionRecommendedByClass(&frame);
}

// The commands both togglers offer, built on the Open, Close and IsOpen of
// the toggler `Self` of window class T.
template <class Self, class T>
class CToggleCommands {
 public:
  static void Toggle() {
    if (Self::IsOpen())
      Self::Close();
    else
      Self::Open();
  }

  static void InitFromPreferences() {
    if (T::ReadOpenOnStart()) Self::Open();
  }

  static void WriteStateToPreferences() { T::WriteOpenOnStart(Self::IsOpen()); }
};

}  // namespace NSWindowToggler

template <CToggledWindowClass T>
class CWindowToggler : public T, public NSWindowToggler::CToggleCommands<CWindowToggler<T>, T> {
 public:
  CWindowToggler() {
    if (gFloater != nullptr) _Assert(__FILE__, __LINE__);  // one window of the class only
    NSWindowToggler::ChooseStartingPosition<T>(this, false);
  }

  // Runs for every deletion, however the window was closed.
  ~CWindowToggler() override {
    if (gFloater == nullptr) _Assert(__FILE__, __LINE__);
    CGlobalRect frame;
    this->GetFrameRect(&frame);
    T::WriteClosePosition(frame);
    gFloater = nullptr;
  }

  static void Open() {
    if (gFloater != nullptr) return;
    gFloater = new CWindowToggler<T>;
    gFloater->Prime();
  }

  // The window is deleted at the next deferred close; until then it still
  // counts as open.
  static void Close() {
    if (gFloater != nullptr) gFloater->TryClosing();
  }

  static bool IsOpen() { return gFloater != nullptr; }

  static CWindowToggler* GetFloater() { return gFloater; }

 private:
  inline static CWindowToggler* gFloater = nullptr;
};

template <CToggledWindowClass T>
class CWindowTogglerEx : public T, public NSWindowToggler::CToggleCommands<CWindowTogglerEx<T>, T> {
 public:
  CWindowTogglerEx() {
    if (gFloater != nullptr) _Assert(__FILE__, __LINE__);
    NSWindowToggler::ChooseStartingPosition<T>(this, true);
  }

  // Deleted only through the framework (close box, quit): records the open
  // state as it was.
  ~CWindowTogglerEx() override {
    if (gFloater == nullptr) _Assert(__FILE__, __LINE__);
    if (fIsOpen) {
      CGlobalRect frame;
      this->GetFrameRect(&frame);
      T::WriteClosePosition(frame);
    }
    T::WriteOpenOnStart(fIsOpen);
    fIsOpen = false;
    gFloater = nullptr;
  }

  static void Open() {
    if (gFloater != nullptr) {
      const CGlobalRect saved = T::ReadOpenPosition();
      gFloater->SetPositionRecommendedByClass(&saved);
      gFloater->Show();
    } else {
      gFloater = new CWindowTogglerEx<T>;
      gFloater->Prime();
    }
    fIsOpen = true;
  }

  // Keeps the window and its contents; it is only hidden.
  static void Close() {
    if (gFloater == nullptr) {
      _Assert(__FILE__, __LINE__);
      return;
    }
    CGlobalRect frame;
    gFloater->GetFrameRect(&frame);
    T::WriteClosePosition(frame);
    gFloater->Hide();
    fIsOpen = false;
  }

  static bool IsOpen() { return fIsOpen; }

  static CWindowTogglerEx* GetFloater() { return gFloater; }

 private:
  inline static CWindowTogglerEx* gFloater = nullptr;
  inline static bool fIsOpen = false;
};

}  // namespace NSRavlin
