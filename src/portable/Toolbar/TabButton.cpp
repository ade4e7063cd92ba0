/*
 * Keeps a button's pressed and hovered state and paints the look that goes with it. The mouse
 * handlers set a flag and invalidate; Draw reads the flags, builds the face and asks the strip for
 * the icon. The strip must have its icons loaded at that moment, which CTabButtonBar::Draw
 * arranges around the drawing of its items.
 */
#include "portable/Toolbar/TabButton.h"

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "portable/Toolbar/TabButtonBar.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

namespace {

// A fainter pair than the white and dark gray of the hovered bevel.
const CRGBColor kRestingLight(0xDD00, 0xDD00, 0xDD00);
const CRGBColor kRestingShadow(0xA100, 0xA100, 0xA100);

// Left and top edges in one colour, right and bottom in the other.
void DrawBevel(CBitmap32& into, const CRGBColor& topLeft, const CRGBColor& bottomRight) {
  const int16_t right = static_cast<int16_t>(into.GetWidth() - 1);
  const int16_t bottom = static_cast<int16_t>(into.GetHeight() - 1);
  into.DrawVerticalLine(0, 0, bottom, topLeft);
  into.DrawHorizontalLine(0, 0, right, topLeft);
  // Drawn after the left and top edges, so the two corners they share take the second colour. On a
  // 23 x 22 face this is column 22, and the bottom edge is row 21.
  into.DrawVerticalLine(right, 0, bottom, bottomRight);
  into.DrawHorizontalLine(0, bottom, right, bottomRight);
}

}  // namespace

CTabButton::CTabButton(CTabButtonBar* buttonBar, uint16_t moduleID, TBitmapID, const std::string& hint)
    : CControlView(buttonBar), fButtonBar(buttonBar), fModuleID(moduleID) {
  SetSize(kWidth, kHeight);
  SetToolTipText(hint.c_str());
}

CTabButton::~CTabButton() = default;

void CTabButton::Click(const CClickSpec&) {
  // Set before the report, because the report runs a whole set-up pass before it returns and
  // IsPressed must already be true in it.
  fIsPressed = true;
  fButtonBar->ButtonClicked(this);
  Invalidate(true);
}

void CTabButton::Release() {
  fIsPressed = false;
  Invalidate(true);
}

void CTabButton::MouseEntered() {
  fIsFocused = true;
  Invalidate(true);
}

void CTabButton::MouseExited() {
  fIsFocused = false;
  Invalidate(true);
}

void CTabButton::Draw() {
  const CLocalRect r = GetRect();
  if (r.GetWidth() <= 0 || r.GetHeight() <= 0) return;
  if (r.GetHeight() != kHeight) _Assert("TabButton", __LINE__);

  // The face is put together off screen and copied at the end, so bevel and icon appear in one
  // step.
  CBitmap32 face(r.GetWidth(), r.GetHeight());
  face.Erase(Color::kToolbarBack);
  const uint8_t type = GetID();
  if (fIsFocused && !fIsPressed) {
    DrawBevel(face, CRGBColor::kWhite, CRGBColor::kDarkGray);
    fButtonBar->DrawModuleIcon(face, 3, 3, type);
  }
  if (fIsPressed) {
    DrawBevel(face, CRGBColor::kDarkGray, CRGBColor::kWhite);
    // One pixel further right and down than at rest, so the icon sinks with the bevel.
    fButtonBar->DrawModuleIcon(face, 4, 4, type);
  }
  if (!fIsFocused) {
    DrawBevel(face, kRestingLight, kRestingShadow);
    fButtonBar->DrawModuleIcon(face, 3, 3, type);
  }
  CCanvas canvas(GetCanvasSpec());
  canvas.DrawBitmap(r.fLeft, r.fTop, &face);
}
