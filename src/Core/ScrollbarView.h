#pragma once
// A scroll bar on a fixed scale of positions 0 to 999; what a position
// means is its owner's business. ChangeToPos turns a request into an index
// of a list. A click, a drag or a key only requests; the owner sets the
// bar's position in SetupState.

#include "Core/NativeControlView.h"

namespace NSRavlin {

class CScrollBarView : public CNativeControlView {
 public:
  enum EDirection : uint8_t { kVertical = 0, kHorizontal = 1 };
  enum EChange : uint8_t {
    kPosition = 0,
    kStepUpLeft = 1,
    kStepDownRight = 2,
    kPageUpLeft = 3,
    kPageDownRight = 4
  };

  class CChange {
   public:
    CChange() = default;
    CChange(EChange change, int16_t pos) : fChange(change), fPos(pos) {}
    CChange(const CChange&) = default;
    CChange& operator=(const CChange&) = default;
    EChange fChange = kPosition;
    int16_t fPos = 666;
  };

  static constexpr int16_t kTotalRange = 1000;

  CScrollBarView(CGroupView* parent, EDirection direction);
  // A user item 15 thick.
  CScrollBarView(CGroupView* parent, const CDialogItemInfo* item, EDirection direction);
  ~CScrollBarView() override;

  void Draw() override;
  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void MacActionCallback(int16_t part) override;

  void RequestLineUp();
  void RequestLineDown();
  void RequestPageUp();
  void RequestPageDown();
  void RequestTop();
  void RequestBottom();
  void RequestPosition(int16_t pos);
  void RequestChange(CChange* change);
  // True once per request, with the request.
  bool GetRequestedChange(CChange* change);
  // Home, End, Page Up and Page Down, pressed or repeating.
  void RequestFromKeySpec(const CKeySpec* key);

  void SetPos(int16_t pos);  // clipped to 0..999
  int16_t GetPos() const { return fPos; }
  void SetVisibleRange(int16_t) {}
  int16_t GetVisibleRange() const { return -1; }  // the thumb has a fixed size
  EDirection GetDirection() const { return fDirection; }
  const CChange& GetRequestedChangeField() const { return fRequestedChange; }

  // From a request to an index of a list of `count` positions: false when
  // the index does not change (both outputs 666).
  static bool ChangeToPos(const CChange* change, uint32_t current, uint32_t step, uint32_t page,
                          uint32_t count, uint32_t* index, int16_t* position);
  // Takes the pending request and answers the new index, keeping the bar's
  // position in step.
  uint32_t CalcValueChange(uint32_t current, uint32_t step, uint32_t page, uint32_t count);
  bool IsBigEnough() const;

  static int16_t GetSystemScrollBarWidth() { return 15; }
  static int16_t GetSystemScrollBarHeight() { return 15; }
  static int16_t GetSystemMinScrollBarWidth() { return 48; }
  static int16_t GetSystemMinScrollBarHeight() { return 48; }

 private:
  void Build(const CLocalRect& controlRect);

  int16_t fPos = 0;
  EDirection fDirection;
  bool fRequestChangeFlag = false;
  CChange fRequestedChange;
};

}  // namespace NSRavlin
