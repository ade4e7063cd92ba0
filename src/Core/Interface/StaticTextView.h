#pragma once
// A text shown by a platform static-text control. The text changes only in
// the update pass, and only when it differs from what the control shows.

#include "Core/Interface/NativeControlView.h"
#include "Core/Graphics/RGBColor.h"

namespace NSRavlin {

class CStaticTextView : public CNativeControlView {
 public:
  static constexpr int32_t kMaxLength = 1000;

  CStaticTextView(CGroupView* parent, const char* text);
  CStaticTextView(CGroupView* parent, const char* text, CFontSpec font);
  CStaticTextView(CGroupView* parent, int32_t stringID);
  CStaticTextView(CGroupView* parent, int32_t stringID, CFontSpec font);
  // A static-text item; the view takes the item's rectangle and text.
  CStaticTextView(CGroupView* parent, const CDialogItemInfo* item);
  CStaticTextView(CGroupView* parent, const CDialogItemInfo* item, CFontSpec font);
  ~CStaticTextView() override;

  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;

  // Shown at the next update pass; a longer text is cut to 1000 characters.
  void SetString(const char* text);
  void SetString(int32_t stringID);
  void GetString(char* out) const;  // 1001 bytes
  // Stored only: the shown text keeps the control's colour.
  void SetColor(const CRGBColor& color) { fColor = color; }
  CRGBColor GetColor() const { return fColor; }
  void MacSetText(const char* text);

 private:
  void Build(const char* text, const CLocalRect& viewRect, const CFontSpec& font);

  char fShownString[kMaxLength + 1] = {};
  char fString[kMaxLength + 1] = {};
  CRGBColor fColor;
  CRGBColor fDrawnColor;
};

}  // namespace NSRavlin
