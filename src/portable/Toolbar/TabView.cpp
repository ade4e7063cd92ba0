/*
 * Paints one tab and keeps it in step with the bar's selection. A click goes to the bar and
 * changes nothing here; once the bar's value has changed, SetupState notices the difference from
 * the tab's own copy and UpdateGraphics asks for the redraw.
 */
#include "portable/Toolbar/TabView.h"

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/Canvas.h"
#include "portable/Toolbar/TabBarView.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

namespace {

int16_t CaptionWidth(const std::string& caption) {
  // The bitmap serves for measuring alone, so one pixel is enough and no canvas is needed while
  // the tab is being built.
  CBitmap32 measure(1, 1);
  return measure.GetTextWidth(caption.c_str(), kTabViewFont);
}

}  // namespace

// Width and edge colours are settled here once: a caption 40 pixels wide makes a tab of 55, and
// the bar lays out its row from that width.
CTabView::CTabView(CTabBarView* tabBar, const std::string& caption, uint8_t id, bool nativeLook)
    : CControlView(tabBar),
      fTabBar(tabBar),
      fCaption(caption),
      fWidth(static_cast<int16_t>(CaptionWidth(caption) + kCaptionMargin)),
      fID(id),
      fLightColor(nativeLook ? CRGBColor::GetMetallicLight() : Color::kTabLight),
      fShadowColor(nativeLook ? CRGBColor::GetMetallicShadow() : CRGBColor::kDarkGray) {
  // Taken over at once, so a tab created as the selected one needs no change of state to be drawn
  // open.
  fSelected = fTabBar->GetSelectedTabID() == fID;
}

CTabView::~CTabView() = default;

void CTabView::Click(const CClickSpec&) { fTabBar->TabClicked(fID); }

void CTabView::SetupState() {
  const bool selected = fTabBar->GetSelectedTabID() == fID;
  if (selected != fSelected) {
    fSelected = selected;
    // Left for UpdateGraphics to act on, so an unchanged tab is not redrawn after each set-up
    // pass.
    fDrawFlag = true;
  }
}

void CTabView::UpdateGraphics() {
  if (!fDrawFlag) return;
  fDrawFlag = false;
  Invalidate(true);
}

void CTabView::Draw() {
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect r = GetRect();
  const int16_t left = r.fLeft, top = r.fTop;
  // The last column and row inside the tab, 54 and 15 for a tab of 55 x 16 at the origin.
  const int16_t right = static_cast<int16_t>(r.fRight - 1), bottom = static_cast<int16_t>(r.fBottom - 1);

  // The face, inside the bevel and below the cut corners.
  const CLocalRect face(static_cast<int16_t>(left + 1), static_cast<int16_t>(top + 2),
                        static_cast<int16_t>(right - 1), static_cast<int16_t>(bottom + 1));
  // The single row under the top edge, one pixel shorter than the face at each end to leave room
  // for the cut corners.
  const CLocalRect crown(static_cast<int16_t>(left + 2), static_cast<int16_t>(top + 1),
                         static_cast<int16_t>(right - 2), static_cast<int16_t>(top + 2));
  // The selected tab takes the toolbar's own background, which makes it run into the area below.
  const CRGBColor& fill = fSelected ? Color::kToolbarBack : CRGBColor::kMediumDarkGray;
  canvas.DrawRect(&face, fill);
  canvas.DrawRect(&crown, fill);

  // Light left edge and cut top-left corner; light top.
  canvas.DrawVerticalLine(left, static_cast<int16_t>(top + 2), bottom, fLightColor);
  canvas.DrawLine(left, static_cast<int16_t>(top + 2), static_cast<int16_t>(left + 2), top, fLightColor);
  canvas.DrawHorizontalLine(static_cast<int16_t>(left + 2), top, static_cast<int16_t>(right - 2), fLightColor);
  // Shadow and black right edge with its cut corner.
  canvas.DrawVerticalLine(static_cast<int16_t>(right - 1), static_cast<int16_t>(top + 2), bottom, fShadowColor);
  canvas.DrawVerticalLine(right, static_cast<int16_t>(top + 2), bottom, CRGBColor::kBlack);
  canvas.DrawLine(static_cast<int16_t>(right - 2), top, right, static_cast<int16_t>(top + 2), CRGBColor::kBlack);

  // Leaving this line out for the selected tab is what opens it at the bottom.
  if (!fSelected) {
    canvas.DrawHorizontalLine(left, bottom, right, fLightColor);
    // Paints over the light left edge of all tabs but the first, and stops a row early to spare
    // the line just drawn.
    if (fID != 0) canvas.DrawVerticalLine(left, static_cast<int16_t>(top + 2), static_cast<int16_t>(bottom - 1),
                                          CRGBColor::kMediumDarkGray);
  }

  CLocalRect caption = r;
  // Sits one pixel lower, so the selected tab's caption looks raised.
  if (!fSelected) caption.Offset(0, 1);
  canvas.DrawCentredText(&caption, fCaption.c_str(), kTabViewFont, CRGBColor::kBlack);
}
