#pragma once
// LEDs: 7 x 7 lamps that show the synthesizer's blink data. Each adds 1
// to its module's blink count.

#include "Core/Graphics/BitmapID.h"
#include "portable/Panel/PanelItem.h"

enum ELedColor : unsigned char { kLedOff = 0, kLedGreen = 1, kLedYellow = 2, kLedRed = 3 };

class CPnlLed : public CPanelItem {
 public:
  static constexpr int16_t kSize = 7;

  CPnlLed(NSRavlin::CGroupView* parent, int x, int y, uint32_t bitmapOn, uint32_t bitmapOff);

  void Draw() override;
  virtual void SetColor(ELedColor) {}
  // The bitmap that Draw shows.
  virtual const NSRavlin::TBitmapID& GetShownBitmap() const { return fBitmapOff; }

  NSRavlin::TBitmapID fBitmapOn;
  NSRavlin::TBitmapID fBitmapOff;
};

class CPnlGreenLed : public CPnlLed {
 public:
  CPnlGreenLed(NSRavlin::CGroupView* parent, int x, int y);
  void SetColor(ELedColor color) override;
  const NSRavlin::TBitmapID& GetShownBitmap() const override { return isOn ? fBitmapOn : fBitmapOff; }
  bool isOn = false;
};

// Lit in the colour of the value.
class CPnlClipLed : public CPnlLed {
 public:
  CPnlClipLed(NSRavlin::CGroupView* parent, int x, int y);
  void SetColor(ELedColor color) override;
  const NSRavlin::TBitmapID& GetShownBitmap() const override { return isOn ? fBitmapOn : fBitmapOff; }
  bool isOn = false;
};

// No module type places one; it never lights.
class CPnlRedLed : public CPnlLed {
 public:
  CPnlRedLed(NSRavlin::CGroupView* parent, int x, int y) : CPnlLed(parent, x, y, 214, 213) {}
};
