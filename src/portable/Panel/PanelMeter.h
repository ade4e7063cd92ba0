#pragma once
// Level meters: 100 x 5 bars drawn from one sheet of 5-pixel strips
// (bitmap 265). Each adds 2 to its module's blink count. Meters redraw
// only when their level or clip lamp changes.

#include "portable/Panel/panelCustom.h"

namespace NSRavlin {
class CABCCanvas;
}

class CPnlVUMeterABC : public CPnlCustom {
 public:
  static constexpr int16_t kWidth = 100;
  static constexpr int16_t kHeight = 5;
  static constexpr uint32_t kSheet = 265;
  // Sheet rows of the 100-pixel meters and of the clip meter.
  static constexpr int16_t kUnlitRow = 12;
  static constexpr int16_t kLitRow = 18;
  static constexpr int16_t kClipUnlitRow = 24;
  static constexpr int16_t kClipLitRow = 30;
  static constexpr short kFullScale = 127;

  CPnlVUMeterABC(NSRavlin::CGroupView* parent, int x, int y);

  void SetValue(short level);
  virtual void SetClipped(short) {}
  void UpdateGraphics() override {}

  short fValue = 0;
  bool fIsClipped = false;

 protected:
  void DrawStrip(NSRavlin::CABCCanvas& canvas, int16_t at, int16_t sheetX, int16_t row, int16_t width);
};

// Filled from the left, with a clip lamp held 700 ms after the last clip.
class CPnlClipVUMeter : public CPnlVUMeterABC {
 public:
  static constexpr int16_t kLevelWidth = 92;
  static constexpr int16_t kLampX = 93;
  static constexpr int16_t kLampWidth = 7;

  CPnlClipVUMeter(NSRavlin::CGroupView* parent, int x, int y) : CPnlVUMeterABC(parent, x, y) {}

  void SetClipped(short clipped) override;
  void Idle() override;
  void Draw() override;

  int32_t fClipStartTime = 0;
  int32_t fClipDelay = 700;
};

// Gain reduction: filled from the right.
class CPnlCompMeter : public CPnlVUMeterABC {
 public:
  CPnlCompMeter(NSRavlin::CGroupView* parent, int x, int y) : CPnlVUMeterABC(parent, x, y) {}
  void Draw() override;
};

class CPnlExpanderMeter : public CPnlCompMeter {
 public:
  using CPnlCompMeter::CPnlCompMeter;
};

// No module type places one: filled from the left, no lamp.
class CPnlVUMeter : public CPnlVUMeterABC {
 public:
  CPnlVUMeter(NSRavlin::CGroupView* parent, int x, int y) : CPnlVUMeterABC(parent, x, y) {}
  void Draw() override;
};
