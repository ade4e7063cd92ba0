#pragma once
// One strip of module buttons and gaps, laid out left to right. The module
// icon strip is read from the resource file for each draw of the strip and
// freed right after it, so no copy stays in memory between draws.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Interface/ToolbarView.h"

namespace NSRavlin {
class CBitmap32;
}

class CTabScrollView;
class CTabButton;

class CTabButtonBar : public NSRavlin::CToolbarView {
 public:
  static constexpr int16_t kWidth = 400;
  static constexpr int16_t kHeight = 22;
  static constexpr int16_t kLeftMargin = 5;
  static constexpr int16_t kMaxItemHeight = 28;
  // The icon strip: resource "RVTB" 264, icons of 16 x 15 ten to a row.
  static constexpr int16_t kIconStripID = 264;
  static constexpr int16_t kIconWidth = 16;
  static constexpr int16_t kIconHeight = 15;
  static constexpr int kIconsPerRow = 10;

  explicit CTabButtonBar(CTabScrollView* owner);
  ~CTabButtonBar() override;

  void CreateButton(uint16_t type, uint32_t icon, const std::string& hint);
  void CreateSpacing();
  void ButtonClicked(CTabButton* button);

  // Copies the icon of `type` to (x, y) of `into`. Without a strip, or with
  // one too small for the type, it asserts and draws nothing.
  void DrawModuleIcon(NSRavlin::CBitmap32& into, int16_t x, int16_t y, uint8_t type) const;
  // Reads and unpacks the strip unless loaded; a missing or unreadable
  // strip leaves none, and the buttons draw without icons.
  void LoadModuleIcons();
  void UnloadModuleIcons();
  bool AreModuleIconsLoaded() const { return fModuleIcons != nullptr; }

  void Draw() override;
  void PositionSubViews() override;

 private:
  NSRavlin::CBitmap32* fModuleIcons = nullptr;
  CTabScrollView* fMamaMia;
};
