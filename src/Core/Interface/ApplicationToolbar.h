#pragma once
// The application toolbar: a frameless window across the top of the main
// screen's desktop area that is never the active window. Other windows are
// kept out from under it (MacAvoidIllegalWindowPositions).

#include <cstdint>

#include "Core/Interface/WindowKinds.h"

namespace NSRavlin {

class CApplicationToolbar : public CNoFrameWindow {
 public:
  // As wide as the main screen's desktop area, the given height, one pixel
  // above its top; a control window.
  explicit CApplicationToolbar(int16_t height);
  ~CApplicationToolbar() override;

  bool WantsToBeActive() const override { return false; }
  // A new height; windows under the new area move out of it.
  void SetHeight(int16_t height);
};

}  // namespace NSRavlin
