/*
 * Shows one piece of text through a native static-text control and keeps a copy of it in the view.
 * The constructors end in Build, which stores the text, creates the control and gives it its text
 * and font. After that SetString changes only the stored copy, fString; UpdateGraphics compares it
 * with fShownString and hands it to the control when the two differ. Several changes between two
 * update passes therefore cost a single control update, and setting the same text again costs
 * none.
 */
#include "Core/Interface/StaticTextView.h"

#include <cstring>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/PortString.h"
#include "Core/Foundation/StringResource.h"

namespace NSRavlin {

namespace {
const CLocalRect kCodeRect(-100, -16, 0, 0);

// Passes the item through, so that its type is checked inside the initializer list, before the
// base class constructor gets to use it.
const CDialogItemInfo* CheckedItem(const CDialogItemInfo* item) {
  if (item->fType != CDialogItemInfo::kStaticText) _Assert(__FILE__, __LINE__);
  return item;
}
}  // namespace

CStaticTextView::CStaticTextView(CGroupView* parent, const char* text) : CNativeControlView(parent) {
  Build(text, kCodeRect, CABCCanvas::GetDefaultFontSpec());
}

CStaticTextView::CStaticTextView(CGroupView* parent, const char* text, CFontSpec font)
    : CNativeControlView(parent) {
  Build(text, kCodeRect, font);
}

CStaticTextView::CStaticTextView(CGroupView* parent, int32_t stringID) : CNativeControlView(parent) {
  char text[kMaxLength + 1];
  GetMaxedResourceString(stringID, text, kMaxLength);
  Build(text, kCodeRect, CABCCanvas::GetDefaultFontSpec());
}

CStaticTextView::CStaticTextView(CGroupView* parent, int32_t stringID, CFontSpec font)
    : CNativeControlView(parent) {
  char text[kMaxLength + 1];
  GetMaxedResourceString(stringID, text, kMaxLength);
  Build(text, kCodeRect, font);
}

CStaticTextView::CStaticTextView(CGroupView* parent, const CDialogItemInfo* item)
    : CNativeControlView(parent, CheckedItem(item)) {
  Build(item->fString, item->fRect, CABCCanvas::GetDefaultFontSpec());
}

CStaticTextView::CStaticTextView(CGroupView* parent, const CDialogItemInfo* item, CFontSpec font)
    : CNativeControlView(parent, CheckedItem(item)) {
  Build(item->fString, item->fRect, font);
}

CStaticTextView::~CStaticTextView() = default;

void CStaticTextView::Build(const char* text, const CLocalRect& viewRect, const CFontSpec& font) {
  SetTransparentMode(kViewRectAllTransparent);
  CopyChars(fString, text != nullptr ? text : "", kMaxLength);
  // Both copies start equal, so the first update pass does not set the text a second time;
  // MacSetText below has done it.
  std::memcpy(fShownString, fString, sizeof fString);
  // The control has to exist before Position, which can call PositionChanged and with it
  // PositionNative, and before the text and font are set.
  SetNative(MacCreateNative(GetMotherWindow(), kControlStaticTextProc, "", viewRect, 0, 0, 0, this));
  Position(&viewRect);
  MacSetText(fString);
  MacSetFontSpec(font);
}

void CStaticTextView::SetString(const char* text) {
  // A null text is reported and the old text stays.
  if (text == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CopyChars(fString, text, kMaxLength);
}

void CStaticTextView::SetString(int32_t stringID) {
  GetMaxedResourceString(stringID, fString, kMaxLength);
}

void CStaticTextView::GetString(char* out) const { std::memcpy(out, fString, sizeof fString); }

void CStaticTextView::MacSetText(const char* text) {
  CMacControlState state(this);
  MacSetData(GetNativeControl(), text, static_cast<int32_t>(std::strlen(text) + 1),
             kControlStaticTextTextTag);
}

void CStaticTextView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CView::PositionChanged(oldRect, newRect);
  PositionNative(*newRect);
}

void CStaticTextView::UpdateGraphics() {
  if (std::strcmp(fString, fShownString) != 0) {
    std::memcpy(fShownString, fString, sizeof fString);
    MacSetText(fString);
    Invalidate(true);
  }
  MacUpdateGraphics(0);
}

}  // namespace NSRavlin
