#pragma once
// Scroll views of the patch window. CScrollViewEx is a scroll view whose
// offsets count from its content's corner, never below 0; while a drag is
// on it scrolls by itself when the mouse rests near one of its edges.
// CScrollViewContainer holds one such view with a horizontal and a
// vertical bar, keeps bars and offsets in step and draws the corner
// between the bars.
//
// A patch area is up to 128 columns of 256 pixels wide: its right edge
// (32,768) does not fit a 16-bit view coordinate. Offsets and the content
// rectangle are therefore 32-bit; view rectangles stay 16-bit and wrap, so
// a sub view's place in the content is read back from the low 16 bits of
// its distance to the content's corner.
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "Core/Foundation/Dimension.h"
#include "Core/Foundation/Rect.h"
#include "Core/Interface/ScrollView.h"
#include "Core/Interface/View.h"
#include "portable/Patch/AreaRect.h"

namespace NSRavlin {
class CScrollBarView2;
}

class CScrollViewEx : public NSRavlin::CScrollView {
 public:
  // The edge band the mouse is in.
  enum EAutoScrollDirection : uint8_t { kNone = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

  static constexpr int16_t kAutoScrollBand = 15;        // pixels
  static constexpr int32_t kAutoScrollDelayTicks = 30;  // before the first step
  static constexpr int32_t kAutoScrollStepTicks = 2;    // between steps

  explicit CScrollViewEx(NSRavlin::CGroupView* parent);
  ~CScrollViewEx() override;

  // In window coordinates, 32-bit: the content's corner extended by every
  // sub view, plus the extra size of a drag in progress.
  virtual SAreaRect GetContextRect() const;
  // One auto-scroll step of `step` pixels: Left/Up move the content left or
  // up (the offset grows), Right/Down move it back (the offset shrinks).
  virtual void AutoScrollLeft(uint8_t step);
  virtual void AutoScrollRight(uint8_t step);
  virtual void AutoScrollUp(uint8_t step);
  virtual void AutoScrollDown(uint8_t step);

  NSRavlin::CDimensionState GetVerticalDimensionState() const;
  NSRavlin::CDimensionState GetHorizontalDimensionState() const;

  // A drag entered the view: edge scrolling on, content grown by the extra
  // size. Disable when it leaves or drops; Restore pulls the offsets back
  // into the content afterwards.
  void EnableAutoScroll(int16_t extraWidth, int16_t extraHeight);
  void DisableAutoScroll();
  void RestoreAutoScroll();
  // Lays out the enclosing container again; it must be one.
  void RePositionContainer();

  bool IsAutoScrollOn() const { return fIsAutoScrollOn; }
  EAutoScrollDirection GetAutoScrollDirection() const { return fAutoScrollDirection; }
  // Set while a drop is applied: the offsets are not pulled into the content.
  void SetLimitLock(bool on) { fIsLimitLockOn = on; }
  bool IsLimitLockOn() const { return fIsLimitLockOn; }
  // What is still valid on screen after the last resize or scroll.
  const NSRavlin::CLocalRect& GetValidateRect() const { return fValidateRect; }

  void Idle() override;
  void PositionChanged(const NSRavlin::CLocalRect* oldRect, const NSRavlin::CLocalRect* newRect) override;
  NSRavlin::CLocalRect GetInvalidateLimitRect() const override { return GetOuterRect(); }
  // The wheel scrolls the content as far as the bars could: true when an
  // offset moved.
  bool Wheel(const NSRavlin::CWheelSpec& wheel) override;

 protected:
  // A horizontal or vertical view coordinate as a 32-bit content
  // coordinate (0 at the content's corner). Content reaches from -16,384 to
  // 49,151, which holds every patch area.
  int32_t ContentX(int16_t x) const;
  int32_t ContentY(int16_t y) const;
  void ScrollPixels(NSRavlin::CABCWindow& window, int16_t dx, int16_t dy) override;

 private:
  static int32_t ContentDistance(int16_t coordinate, int16_t corner);
  void ResizeView(const NSRavlin::CLocalRect& oldRect, const NSRavlin::CLocalRect& newRect);
  // The offsets `horisontal` and `vertical`, pulled into the content unless
  // the limit is locked.
  void LimitScrollViewToContext(const SAreaRect& context, const NSRavlin::CLocalRect& view,
                                int32_t horisontal, int32_t vertical);
  // Sets the offsets and runs the update passes when they differ from the
  // shown ones.
  void ScrollTo(int32_t horisontal, int32_t vertical);

  int16_t fExtraContextWidth = 0;
  int16_t fExtraContextHeight = 0;
  bool fIsAutoScrollOn = false;
  bool fIsLimitLockOn = false;
  uint32_t fScrollTimeOut = 0;
  uint32_t fScrollSpeedRef = 0;
  EAutoScrollDirection fAutoScrollDirection = kNone;
  NSRavlin::CLocalRect fValidateRect;
};

class CScrollViewContainer : public NSRavlin::CGroupView {
 public:
  // Where the container sits in the patch window: the top one draws the
  // corner between its bars, the bottom one lies one pixel lower.
  enum EWindowPosition : uint8_t { kTop = 0, kBottom = 1 };

  // Bars shorter than this are switched off.
  static constexpr int16_t kMinBarLength = 48;

  CScrollViewContainer(NSRavlin::CGroupView* parent, EWindowPosition position);
  ~CScrollViewContainer() override;

  // The container keeps the view (and deletes it when it goes) until it is
  // removed again.
  void AddScrollView(CScrollViewEx* scrollView);
  void RemoveScrollView();
  CScrollViewEx* GetScrollView() const { return fScrollView; }

  NSRavlin::CLocalRect GetInnerRect() const override;
  NSRavlin::CLocalRect GetCornerRect() const;
  void Dispose();

  NSRavlin::CScrollBarView2* GetHorizontalBar() const { return fHBar.get(); }
  NSRavlin::CScrollBarView2* GetVerticalBar() const { return fVBar.get(); }
  bool IsHorizontalBarOn() const { return fIsHBarOn; }
  bool IsVerticalBarOn() const { return fIsVBarOn; }
  bool IsCornerShown3D() const { return fMacIsCornerShown3D; }

  void HandleChangeRequests() override;
  void SetupState() override;
  void UpdateGraphics() override;
  void DrawExceptSubViews() override;
  void PositionChanged(const NSRavlin::CLocalRect* oldRect, const NSRavlin::CLocalRect* newRect) override;
  void PositionSubViews() override;

 private:
  void MacDisableScrollbarsIfToSmall();

  std::unique_ptr<NSRavlin::CScrollBarView2> fHBar;
  std::unique_ptr<NSRavlin::CScrollBarView2> fVBar;
  bool fIsHBarOn = true;
  bool fIsHBarShownOn = true;
  bool fIsVBarOn = true;
  bool fIsVBarShownOn = true;
  bool fMacIsCorner3D = false;
  bool fMacIsCornerShown3D = false;
  EWindowPosition fWindowPosition;
  CScrollViewEx* fScrollView = nullptr;
};
