/*
 * Creates floating windows and tracks which of them holds the keyboard capture, in one static
 * pointer that owns nothing. A click sets it; closing or destruction clears it.
 */
#include "Core/Interface/FloaterWindow.h"

#include "Core/Interface/PortApplication.h"

namespace NSRavlin {

CFloaterWindow* CFloaterWindow::gFloaterKeyboardCapture = nullptr;

CFloaterWindow::CFloaterWindow(const char* /*title*/, bool sizeable, bool canHaveKeyboardFocus)
    : fSizeable(sizeable), fCanHaveKeyboardFocus(canHaveKeyboardFocus) {
  CApplication::Get();  // asserts that there is one
  SNativeWindowSpec spec;
  spec.fLayer = ENativeWindowLayer::kFloating;
  spec.fHasCloseBox = true;
  spec.fSizeable = sizeable;
  CreateNative(spec);
  if (sizeable) {
    SetWindowHasSizeBox();
    MacSetWindowSizeBoxBig(false);
  }
  // Added last, once the native window and its size box are set up.
  AddWindow();
}

CFloaterWindow::~CFloaterWindow() {
  // A floater deleted without being marked must not stay the capture.
  if (gFloaterKeyboardCapture == this) gFloaterKeyboardCapture = nullptr;
}

void CFloaterWindow::BeginFloaterKeyboardCapture() { gFloaterKeyboardCapture = this; }

void CFloaterWindow::EndFloaterKeyboardCapture() {
  // The focus is dropped while the pointer still names the floater.
  if (gFloaterKeyboardCapture != nullptr && gFloaterKeyboardCapture->GetFocusView() != nullptr)
    gFloaterKeyboardCapture->SetNoFocus();
  gFloaterKeyboardCapture = nullptr;
}

void CFloaterWindow::Click(const CClickSpec& click) {
  // Taken first, so the capture is in place while the base class handles the click.
  BeginFloaterKeyboardCapture();
  CABCWindow::Click(click);
}

void CFloaterWindow::MarkForClosing() {
  // Ends the capture even when another floater holds it.
  EndFloaterKeyboardCapture();
  CABCWindow::MarkForClosing();
}

}  // namespace NSRavlin
