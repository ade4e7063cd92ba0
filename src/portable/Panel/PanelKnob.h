#pragma once
// Knobs and the vertical slider: controls that the user drags, each with
// two arrow buttons that step the value. A knob never changes its own
// value: every gesture becomes a request to its container, and the knob
// redraws from what the container reports.

#include <memory>

#include "portable/Panel/KnobGUI.h"
#include "portable/Panel/PanelItem.h"

class CPnlKnobSliderABC : public CPnlControl {
 public:
  enum ETargetArea : uint8_t { kOutside = 0, kKnobArea = 1, kUpButton = 2, kDownButton = 3, kResetButton = 4 };

  ~CPnlKnobSliderABC() override;

  void Idle() override;
  void Release() override;
  void MouseEntered() override;
  void MouseExited() override;
  void Draw() override;
  void UpdateGraphics() override;
  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;
  void ReleaseAllDragOperations() override;

  virtual void IdleHandler() = 0;
  virtual ETargetArea MapToTargetArea(short x, short y) = 0;

  void ResetParamValue();
  void ResetMorphValue();
  bool GetFocused();
  CABCKnobGUI* GetGUI() const { return fGUI; }

  signed char fDrawnMrpDel = 0;
  TParamValue fDrawnVal = 0;
  PanelTypes::EClickedUpDown fUpDown = PanelTypes::kNotClicked;

  static CPnlKnobSliderABC* gMouseView;
  static ETargetArea gTargetArea;

 protected:
  CPnlKnobSliderABC(NSRavlin::CGroupView* parent, int x, int y);
  // Makes the painter and sizes the item to it.
  void InstallGui(CABCKnobGUI* gui, int16_t width, int16_t height);
  void DeleteGui();
  // The press on an area, shared by press and double click.
  void StartArea(short x, short y, bool secondClick);

  CABCKnobGUI* fGUI = nullptr;
};

class CPnlKnobABC : public CPnlKnobSliderABC {
 public:
  enum EMouseMode : uint8_t { kCircular = 0, kHorizontal = 1, kVertical = 2 };

  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;
  void IdleHandler() override;

  // Relative to the item's top-left corner.
  virtual TPixel GetCenter() = 0;
  virtual int16_t GetDiameter() = 0;

  void CircularIdleHandler();

  static EMouseMode gMouseMode;

 protected:
  using CPnlKnobSliderABC::CPnlKnobSliderABC;
  // Round knobs of one painter size: knob rows above the arrow strip.
  ETargetArea MapRound(short x, short y, int16_t top, int16_t topOfUpDown, int16_t width, int16_t height);
  void TakeCircularGrab();
};

// A round knob of one painter size, its centre relative to the item.
template <class TGui, int16_t kCenterX, int16_t kCenterY>
class TPnlRoundKnob : public CPnlKnobABC {
 public:
  TPnlRoundKnob(NSRavlin::CGroupView* parent, int x, int y) : CPnlKnobABC(parent, x, y) {
    InstallGui(new TGui(this), TGui::kWidth, TGui::kHeight);
  }
  ~TPnlRoundKnob() override { DeleteGui(); }
  ETargetArea MapToTargetArea(short x, short y) override {
    return MapRound(x, y, 0, TGui::kTopOfUpDown, TGui::kWidth, TGui::kHeight);
  }
  TPixel GetCenter() override { return {kCenterX, kCenterY}; }
  int16_t GetDiameter() override { return TGui::kWidth / 2; }
};

class CPnlBigKnob : public TPnlRoundKnob<CBigKnobGUI, 14, 16> {
 public:
  using TPnlRoundKnob::TPnlRoundKnob;
};

class CPnlMediumKnob : public TPnlRoundKnob<CMediumKnobGUI, 11, 12> {
 public:
  using TPnlRoundKnob::TPnlRoundKnob;
};

class CPnlSmallKnob : public TPnlRoundKnob<CSmallKnobGUI, 10, 11> {
 public:
  using TPnlRoundKnob::TPnlRoundKnob;
};

// A medium knob under a strip whose middle lights when the value is the
// centre and resets it when pressed.
class CPnlIndicatorKnob : public CPnlKnobABC {
 public:
  static constexpr int16_t kIndicatorHeight = 6;
  static constexpr int16_t kIndicatorLeft = 7;

  CPnlIndicatorKnob(NSRavlin::CGroupView* parent, int x, int y);
  ~CPnlIndicatorKnob() override;
  ETargetArea MapToTargetArea(short x, short y) override;
  TPixel GetCenter() override { return {11, 18}; }
  int16_t GetDiameter() override { return CMediumKnobGUI::kWidth / 2; }
  void Draw() override;
  void UpdateGraphics() override;

  bool fMidValue = false;
};

class CPnlVerticalSlider : public CPnlKnobSliderABC {
 public:
  CPnlVerticalSlider(NSRavlin::CGroupView* parent, int x, int y);
  ~CPnlVerticalSlider() override;
  ETargetArea MapToTargetArea(short x, short y) override;
  void IdleHandler() override;
};
