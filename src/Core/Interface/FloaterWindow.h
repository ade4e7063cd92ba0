#pragma once
// Floating palettes: windows that stay above every document window, are
// never the active window and hide while the program is in the background.
//
// Typing reaches a floater only through the floater keyboard capture: a
// click in a floater's content makes it the capturing floater, and while a
// floater is in front, holds the capture and may take the keyboard focus,
// keys go to it instead of the front document. The capture ends at every
// click in a window's content, title bar or size box, and whenever any
// floater is marked for closing.

#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

class CFloaterWindow : public CABCWindow {
 public:
  // The title is not shown: floaters are untitled unless a class sets one.
  CFloaterWindow(const char* title, bool sizeable, bool canHaveKeyboardFocus);
  ~CFloaterWindow() override;

  bool CanHaveKeybaordFocus() const { return fCanHaveKeyboardFocus; }
  bool IsSizeable() const { return fSizeable; }
  void BeginFloaterKeyboardCapture();
  // The capturing floater's focus view loses the focus; no floater holds
  // the capture afterwards.
  static void EndFloaterKeyboardCapture();

  void Click(const CClickSpec& click) override;
  void MarkForClosing() override;
  bool WantsCloseMenu() const override { return true; }
  bool WantsToBeOnWindowsMenu() const override { return false; }

  // The floater that last received a click in its content, or null.
  static CFloaterWindow* gFloaterKeyboardCapture;

 private:
  bool fSizeable;
  bool fCanHaveKeyboardFocus;
};

}  // namespace NSRavlin
