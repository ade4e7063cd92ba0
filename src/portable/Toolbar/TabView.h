#pragma once
// One tab of a tab bar: a caption in a bevelled tab; the selected tab is
// open at the bottom, joining what lies below it.

#include <cstdint>
#include <string>

#include "Core/Interface/ControlView.h"
#include "Core/Graphics/FontSpec.h"
#include "Core/Graphics/RGBColor.h"

class CTabBarView;

inline const NSRavlin::CFontSpec kTabViewFont("Geneva", 10);

class CTabView : public NSRavlin::CControlView {
 public:
  static constexpr int16_t kCaptionMargin = 15;

  CTabView(CTabBarView* tabBar, const std::string& caption, uint8_t id, bool nativeLook);
  ~CTabView() override;

  void Click(const NSRavlin::CClickSpec& click) override;
  void MouseEntered() override {}
  void Draw() override;
  void UpdateGraphics() override;
  void SetupState() override;

  int16_t GetWidth() const { return fWidth; }
  bool IsSelected() const { return fSelected; }

 private:
  CTabBarView* fTabBar;
  std::string fCaption;
  bool fSelected = false;
  int16_t fWidth;
  uint8_t fID;
  bool fDrawFlag = false;
  NSRavlin::CRGBColor fLightColor;
  NSRavlin::CRGBColor fShadowColor;
};
