#pragma once
// A scroll bar on a fixed scale of positions 0 to 999; what a position
// means is its owner's business. ChangeToPos turns a request into an index
// of a list. A click, a drag or a key only requests; the owner sets the
// bar's position in SetupState.

#include "Core/Interface/ScrollbarBase.h"

namespace NSRavlin {

class CScrollBarView : public CScrollBarBase {
 public:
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

  void UpdateGraphics() override;
  // Asserts that the bar stays 15 thick.
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;

  void RequestLineUp() override;
  void RequestLineDown() override;
  void RequestPageUp() override;
  void RequestPageDown() override;
  void RequestTop() override;
  void RequestBottom() override;
  void RequestPosition(int16_t pos);
  void RequestChange(CChange* change);
  // True once per request, with the request.
  bool GetRequestedChange(CChange* change);

  void SetPos(int16_t pos);  // clipped to 0..999
  int16_t GetPos() const { return fPos; }
  void SetVisibleRange(int16_t) {}
  int16_t GetVisibleRange() const { return -1; }  // the thumb has a fixed size
  const CChange& GetRequestedChangeField() const { return fRequestedChange; }

  // From a request to an index of a list of `count` positions: false when
  // the index does not change (both outputs 666).
  static bool ChangeToPos(const CChange* change, uint32_t current, uint32_t step, uint32_t page,
                          uint32_t count, uint32_t* index, int16_t* position);
  // Takes the pending request and answers the new index, keeping the bar's
  // position in step.
  uint32_t CalcValueChange(uint32_t current, uint32_t step, uint32_t page, uint32_t count);
  bool IsBigEnough() const override;

 protected:
  void RequestThumbPosition() override;
  // One step per turn, whatever its size: positions are not pixels.
  bool RequestWheel(int32_t pixels) override;

 private:
  int16_t fPos = 0;
  bool fRequestChangeFlag = false;
  CChange fRequestedChange;
};

}  // namespace NSRavlin
