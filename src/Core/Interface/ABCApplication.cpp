// The application as windows and views see it, and the update cycle.

#include "Core/Interface/ABCApplication.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

namespace {

CABCApplication* gCurrentApplication = nullptr;

}  // namespace

CABCApplication::CABCApplication() {
  if (gCurrentApplication != nullptr) _Assert(__FILE__, __LINE__);  // one application only
  gCurrentApplication = this;
}

CABCApplication::~CABCApplication() {
  if (gCurrentApplication == this) gCurrentApplication = nullptr;
}

CABCApplication* CABCApplication::GetCurrent() { return gCurrentApplication; }

void CABCApplication::ForceSetup() {
  // Every pass finishes over all windows before the next begins. A window
  // that went away meanwhile (only a directly destroyed one can) is skipped.
  const uint16_t count = CABCWindow::CountWindows();
  auto window = [](uint16_t i) {
    return i < CABCWindow::CountWindows() ? CABCWindow::GetEnumWindow(i) : nullptr;
  };
  for (uint16_t i = 0; i < count; ++i) {
    if (CABCWindow* w = window(i)) w->HandleChangeRequests();
  }
  for (uint16_t i = 0; i < count; ++i) {
    if (CABCWindow* w = window(i)) w->SetupState();
  }
  for (uint16_t i = 0; i < count; ++i) {
    if (CABCWindow* w = window(i)) w->UpdateGraphics();
  }
}

void CABCApplication::BoostIdle() {
  if (gCurrentApplication != nullptr) gCurrentApplication->StartBoostIdle();
}

void CABCApplication::UnboostIdle() {
  if (gCurrentApplication != nullptr) gCurrentApplication->StopBoostIdle();
}

}  // namespace NSRavlin
