/*
 * Holds the buttons and gaps of one strip and lends the buttons their icons. Draw loads the icon
 * bitmap, lets the base class draw, and frees the bitmap again; the buttons call DrawModuleIcon in
 * between. A press travels the other way, from the button through ButtonClicked to the stack that
 * owns the strip.
 */
#include "portable/Toolbar/TabButtonBar.h"

#include <memory>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "portable/Toolbar/TabButton.h"
#include "portable/Toolbar/TabScrollView.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

CTabButtonBar::CTabButtonBar(CTabScrollView* owner) : CToolbarView(owner), fMamaMia(owner) {
  SetSize(kWidth, kHeight);
  SetBackgroundColor(Color::kModuleBack);
}

CTabButtonBar::~CTabButtonBar() {
  // Frees a bitmap that a direct call of LoadModuleIcons may have left behind.
  UnloadModuleIcons();
  DeleteAndRemoveSubViews();
}

void CTabButtonBar::CreateButton(uint16_t type, uint32_t icon, const std::string& hint) {
  // The button joins the strip through its parent argument and is deleted with the other sub
  // views, so no pointer is kept here.
  new CTabButton(this, type, TBitmapID(icon), hint);
  PositionSubViews();
}

void CTabButtonBar::CreateSpacing() {
  new CToolbarSeparatorView(this);
  PositionSubViews();
}

void CTabButtonBar::ButtonClicked(CTabButton* button) { fMamaMia->ButtonClicked(button); }

void CTabButtonBar::LoadModuleIcons() {
  // The bitmap is held by a plain pointer, so reading it again over a loaded one would leak the
  // first.
  if (fModuleIcons != nullptr) return;
  try {
    COpenResourceFile resources(MacGetApplicationResFile());
    // The packed data is needed just for the unpacking and is freed on leaving the block, also by
    // an exception.
    std::unique_ptr<CMedia> media(resources.Read("RVTB", kIconStripID));
    fModuleIcons = CBMPUtils::UnpackBMPTo32Bit(media.get());
  } catch (...) {
    _Trace("module icon strip %d unreadable", kIconStripID);
    fModuleIcons = nullptr;
  }
}

void CTabButtonBar::UnloadModuleIcons() {
  delete fModuleIcons;
  fModuleIcons = nullptr;
}

void CTabButtonBar::DrawModuleIcon(CBitmap32& into, int16_t x, int16_t y, uint8_t type) const {
  // Type 23 is column 3 of row 2, so its icon starts at (48, 30) and the strip must measure at
  // least 64 x 45.
  const int16_t sourceX = static_cast<int16_t>(kIconWidth * (type % kIconsPerRow));
  const int16_t sourceY = static_cast<int16_t>(kIconHeight * (type / kIconsPerRow));
  if (fModuleIcons == nullptr || fModuleIcons->GetWidth() < sourceX + kIconWidth ||
      fModuleIcons->GetHeight() < sourceY + kIconHeight) {
    _Assert("TabButtonBar", __LINE__);
    return;
  }
  fModuleIcons->DrawBitmapToCanvas(&into, x, y, sourceX, sourceY, kIconWidth, kIconHeight);
}

void CTabButtonBar::Draw() {
  LoadModuleIcons();
  CToolbarView::Draw();
  // Also frees icons that were loaded before the draw, so an explicit load does not outlast it.
  UnloadModuleIcons();
}

// Buttons and gaps edge to edge from a small margin, each centred on the
// strip's 22 rows.
void CTabButtonBar::PositionSubViews() {
  const CLocalRect r = GetRect();
  int16_t x = static_cast<int16_t>(r.fLeft + kLeftMargin);
  for (uint16_t i = 0; i < CountSubViews(); ++i) {
    CView* item = GetSubView(i);
    CLocalRect place = item->GetRect();
    const int16_t width = place.GetWidth(), height = place.GetHeight();
    if (height < 1 || height > kMaxItemHeight || width < 1) _Assert("TabButtonBar", __LINE__);
    // An item 10 high starts 6 rows down and a button 22 high at the top; one of the permitted 28
    // starts 3 rows above the strip.
    place.Position(x, static_cast<int16_t>(r.fTop + (kHeight - height) / 2));
    item->Position(&place);
    x = static_cast<int16_t>(x + width);
  }
}
