#pragma once
// Group views framed by the desktop theme's group frame: with a title
// (CGroupBoxView) and without (CUntitledGroupBoxView). Their sub views lie
// in the inner rectangle. Only the border rings are redrawn when a box
// moves or changes size.

#include "Core/Interface/View.h"

namespace NSRavlin {

class CDialogItemInfo;

class CGroupBoxView : public CGroupView {
 public:
  static constexpr int32_t kMaxTitleLength = 200;

  // A static-text item with a text: the text is the title, the rectangle
  // the box.
  CGroupBoxView(CGroupView* parent, const CDialogItemInfo* item);
  CGroupBoxView(CGroupView* parent, int32_t stringID);
  CGroupBoxView(CGroupView* parent, const char* title);
  ~CGroupBoxView() override;

  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void CustomInvalidate(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  CLocalRect GetInnerRect() const override;
  void DrawExceptSubViews() override;

  // A longer title is cut to 200 characters.
  void SetTitle(const char* title);
  void SetTitle(int32_t stringID);
  void GetTitle(char* out) const;  // 201 bytes

 private:
  void InvalidateBorder(const CLocalRect& rect);

  char fTitle[kMaxTitleLength + 1] = {};
  char fShownTitle[kMaxTitleLength + 1] = {};
};

class CUntitledGroupBoxView : public CGroupView {
 public:
  explicit CUntitledGroupBoxView(CGroupView* parent);
  CUntitledGroupBoxView(CGroupView* parent, const CDialogItemInfo* item);
  ~CUntitledGroupBoxView() override;

  void UpdateGraphics() override;
  void CustomInvalidate(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  CLocalRect GetInnerRect() const override;
  void DrawExceptSubViews() override;
};

}  // namespace NSRavlin
