/*
 * Shows one tree row and turns mouse clicks on it into calls to the owning CTreeView, which
 * decides about selection and opening. The tree sets the depth through SetDisplayColumn and then
 * positions the row; drawing derives the icon and text offsets from that depth. A selection change
 * only raises fInvalidateFlag, and the next UpdateGraphics turns it into a redraw.
 */
#include "portable/Browser/TreeViewItem.h"

#include "Core/Graphics/RGBColor.h"
#include "portable/Browser/AutoToggelTriangelView.h"
#include "portable/Browser/BrowserRows.h"
#include "portable/Browser/TreeView.h"
#include "portable/Utility/CanvasEx.h"

using NSRavlin::CLocalRect;

namespace {

constexpr int16_t kTriangleLeft = 3;
constexpr int16_t kTriangleTop = 4;
constexpr int16_t kIconLeft = 20;
constexpr int16_t kTextLeft = 40;
constexpr int16_t kIndent = 16;
constexpr int16_t kIconSize = 16;

}  // namespace

CMacTreeViewItem::CMacTreeViewItem(CTreeView* tree, std::string text, CABCIcon icon)
    : CSolidColorGroupView(tree), fTree(tree), fText(std::move(text)), fIcon(icon) {
  SetBackgroundColor(NSRavlin::CRGBColor::kWhite);
  const CLocalRect outOfView(-8192, -8192, -8192, -8192);
  Position(&outOfView);
}

CMacTreeViewItem::~CMacTreeViewItem() {
  delete fTriangelView;
  fIcon.Destroy();
}

// The triangle is made closed or open to match fIsExpanded and is placed at once. Passing false
// later clears fIsNode but keeps the triangle.
void CMacTreeViewItem::MakeNode(bool node) {
  fIsNode = node;
  if (node && fTriangelView == nullptr) {
    fTriangelView = new CAutoToggelTriangelView(this);
    fTriangelView->Check(fIsExpanded);
    PositionSubViews();
  }
}

bool CMacTreeViewItem::GetRequestedChange() {
  const bool requested = fRequestChangeFlag;
  fRequestChangeFlag = false;
  return requested;
}

void CMacTreeViewItem::ExpandNode(bool expanded) {
  fIsExpanded = expanded;
  // A row that did not open must not show an open triangle.
  if (fTriangelView != nullptr) fTriangelView->Check(expanded);
}

void CMacTreeViewItem::SetSelection(bool selected) {
  fSelected = selected;
  // Deselecting and reselecting the same row before the next UpdateGraphics therefore costs one
  // Invalidate, not two.
  fInvalidateFlag = true;
}

void CMacTreeViewItem::SetCapture(std::string text) {
  fText = std::move(text);
  fRequestChangeFlag = true;
}

void CMacTreeViewItem::Click(const NSRavlin::CClickSpec& click) {
  // Tested before the triangle, so a second click there selects the row and does not open it.
  if (!click.IsClick()) {
    fTree->MacItemSecondClicked(this);
    return;
  }
  if (fTriangelView != nullptr && fTriangelView->IsCoordInView(click.GetX(), click.GetY())) {
    // The control tracks the mouse; released outside it, nothing opens.
    const bool before = fTriangelView->GetStatus();
    fTriangelView->Click(click);
    // The tree reads IsExpanded, which still holds the state from before the click, and then sets
    // the triangle to the final state through ExpandNode. A click on the triangle leaves the
    // selection alone.
    if (fTriangelView->GetStatus() != before) fTree->MacExpanderClicked(*this);
    return;
  }
  fTree->MacItemClicked(this);
}

void CMacTreeViewItem::PositionSubViews() {
  if (fTriangelView == nullptr) return;
  const CLocalRect inner = GetInnerRect();
  CLocalRect triangle = fTriangelView->GetRect();
  // The depth plays no part here: triangles line up at the left edge while icons and text move
  // right.
  triangle.Position(int16_t(inner.fLeft + kTriangleLeft), int16_t(inner.fTop + kTriangleTop));
  fTriangelView->Position(&triangle);
}

CLocalRect CMacTreeViewItem::GetIconRect() const {
  CLocalRect icon = GetInnerRect();
  // At depth 2 the icon starts 20 + 16 * 2 = 52 pixels from the inner left edge and the text at 40
  // + 32 = 72.
  icon.Offset(int16_t(kIconLeft + kIndent * fColumn), 0);
  icon.SetSize(kIconSize, kIconSize);
  return icon;
}

CLocalRect CMacTreeViewItem::GetTextRect() const {
  CCanvasEx canvas(GetCanvasSpec());
  return BrowserRows::TextRect(canvas, GetInnerRect(), int16_t(kTextLeft + kIndent * fColumn), fText);
}

void CMacTreeViewItem::Draw() {
  // The background goes first, or it would cover the icon and text.
  CSolidColorGroupView::Draw();
  CCanvasEx canvas(GetCanvasSpec());
  canvas.DrawIcon(GetIconRect(), fIcon, fSelected);
  BrowserRows::DrawRowText(canvas, GetInnerRect(), int16_t(kTextLeft + kIndent * fColumn), fText, fSelected);
}

void CMacTreeViewItem::UpdateGraphics() {
  CSolidColorGroupView::UpdateGraphics();
  if (!fInvalidateFlag) return;
  fInvalidateFlag = false;
  Invalidate(true);
}
