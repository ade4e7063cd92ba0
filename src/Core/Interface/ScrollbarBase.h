#pragma once
// What both scroll bars share: the direction, the system metrics, the keys
// that scroll, the tracking callback that turns the part under the mouse
// into a request, and the empty framed box shown when a bar is too short
// for its arrows and thumb. Each bar decides what its requests carry
// (CScrollBarView a position of 0 to 999, CScrollBarView2 a whole
// CDimensionState) and how the control shows its state.

#include "Core/Interface/NativeControlView.h"

namespace NSRavlin {

class CScrollBarBase : public CNativeControlView {
 public:
  enum EDirection : uint8_t { kVertical = 0, kHorizontal = 1 };

  ~CScrollBarBase() override;

  void Draw() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  // Arrows and page areas request a step or a page, the thumb its position.
  void MacActionCallback(int16_t part) override;

  virtual void RequestLineUp() = 0;
  virtual void RequestLineDown() = 0;
  virtual void RequestPageUp() = 0;
  virtual void RequestPageDown() = 0;
  virtual void RequestTop() = 0;
  virtual void RequestBottom() = 0;
  // Home, End, Page Up and Page Down, pressed or repeating.
  void RequestFromKeySpec(const CKeySpec* key);

  // Long enough to be drawn as a control.
  virtual bool IsBigEnough() const = 0;

  // The wheel over the bar scrolls along it (a plain wheel turns a
  // horizontal bar too); over the other views of its group, the wheel's
  // movement along the bar's direction scrolls it.
  bool Wheel(const CWheelSpec& wheel) override;
  bool WheelInGroup(const CWheelSpec& wheel) override;
  EDirection GetDirection() const { return fDirection; }

  static int16_t GetSystemScrollBarWidth() { return kBarThickness; }
  static int16_t GetSystemScrollBarHeight() { return kBarThickness; }
  static int16_t GetSystemMinScrollBarWidth() { return kMinBarLength; }
  static int16_t GetSystemMinScrollBarHeight() { return kMinBarLength; }

 protected:
  static constexpr int16_t kBarThickness = 15;
  static constexpr int16_t kMinBarLength = 48;

  CScrollBarBase(CGroupView* parent, EDirection direction);
  // The item must be a user item.
  CScrollBarBase(CGroupView* parent, const CDialogItemInfo* item, EDirection direction);

  // Makes the live-tracking scroll bar control, value 0 in 0..maximum.
  void Build(const CLocalRect& controlRect, int16_t maximum);
  // Where a bar made in code lies until its owner places it: 15 thick and
  // 100 long, outside the window.
  CLocalRect GetUnplacedRect() const;
  // The user holds the thumb: request the position the control shows.
  virtual void RequestThumbPosition() = 0;
  // Requests a scroll by `pixels` (negative: toward the start); false when
  // the bar is already at that end.
  virtual bool RequestWheel(int32_t pixels) = 0;

 private:
  EDirection fDirection;
};

}  // namespace NSRavlin
