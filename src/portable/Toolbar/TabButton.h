#pragma once
// One module button of the palette: the type's icon in a bevel that rises
// under the mouse and sinks while pressed. A press is reported at once;
// the drag of the new module starts from that report.

#include <cstdint>
#include <string>

#include "Core/Graphics/BitmapID.h"
#include "Core/Interface/ControlView.h"

class CTabButtonBar;

class CTabButton : public NSRavlin::CControlView {
 public:
  static constexpr int16_t kWidth = 23;
  static constexpr int16_t kHeight = 22;

  // The bitmap id is not kept: every button draws from the common icon
  // strip by its type.
  CTabButton(CTabButtonBar* buttonBar, uint16_t moduleID, NSRavlin::TBitmapID icon, const std::string& hint);
  ~CTabButton() override;

  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void MouseEntered() override;
  void MouseExited() override;
  void Draw() override;

  uint8_t GetID() const { return static_cast<uint8_t>(fModuleID); }
  bool IsPressed() const { return fIsPressed; }
  bool IsFocused() const { return fIsFocused; }

 private:
  bool fIsPressed = false;
  bool fIsFocused = false;
  CTabButtonBar* fButtonBar;
  uint16_t fModuleID;
};
