/*
 * Turns mouse input on a module panel into selection changes, drags and edits, and paints the
 * panel's frame, fill and name. Clicks go to the panel's items first and reach the panel when no
 * item takes them. The setters change the model and raise flags; UpdateGraphics later turns those
 * flags into invalidated areas, and Draw paints from the state recorded as drawn. Renames and code
 * changes made by the user are not stored directly but sent as a bubble through the area, which is
 * the super-view seen through another interface. Off an area, these actions do nothing.
 */
#include "portable/Panel/Panel.h"

#include <memory>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortUserio.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Panel/PanelAreaInterface.h"
#include "portable/Panel/PanelItem.h"
#include "portable/Patch/PatchAreaABC.h"
#include "portable/Utility/AssortedUtils.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

namespace {
constexpr const char* kFile = "Panel";
constexpr int32_t kPanelMenuScript = 600128020;
constexpr int32_t kColorMenuScript = 600128040;
constexpr uint32_t kCmdRename = 1010;
constexpr uint32_t kCmdDelete = 1012;
constexpr uint32_t kCmdColorMenu = 1014;
constexpr uint32_t kCmdUnused = 1019;
// Exclusive limit checked when drawing: ten rows of 15 pixels give 150 and pass, eleven give 165
// and assert.
constexpr int16_t kMaxHeight = 151;
// The frame: top, bottom, left and right edges, 3 pixels thick.
constexpr uint32_t kFrameLeft = 255, kFrameRight = 256, kFrameTop = 257, kFrameBottom = 258;
constexpr int16_t kEdge = 3;
}  // namespace

// Links a press to its release: set when a shift-click has just added a panel, so that Release
// does not take the same panel out again. All panels share it.
bool CPanel::gPanelWasJustAddedToSelection = false;

CPanel::CPanelMenu::CPanelMenu() : fColorMenu(new CMenu(kColorMenuScript)) {
  AddItemsFromScript(kPanelMenuScript);
  CMenu* menu = nullptr;
  uint16_t index = 0;
  // The colour menu has to hang under an item of the script; when the script lacks that item
  // nothing would take the menu, so it is deleted at once.
  if (CommandIDToMenu(kCmdColorMenu, &menu, &index)) menu->SetSubMenu(index, fColorMenu);
  else delete fColorMenu;
}

CPanel::CPanelMenu::~CPanelMenu() { DisposeSubmenues(); }

// Only the builder's address is kept, so the builder must outlive the panel. Column and row are
// stored as unsigned char and must fit 0 to 255.
CPanel::CPanel(CGroupView* area, const CBuildModule& builder, uint32_t bitmapID, int column, int row)
    : CGroupView(area), fBuilder(&builder), fBitmapID(bitmapID) {
  fX = static_cast<unsigned char>(column);
  fY = static_cast<unsigned char>(row);
  fID = 0;
  fContext = kPoly;
  fName = "No Name";
  fColor = kModuleColorNone;
  fCodeState = kABCodeNormal;
  SetQuantHeight(2);
  CLocalRect r = GetRect();
  r.Offset(-1, -1);
  Position(&r);
}

CPanel::~CPanel() {
  // Detaches the panel so that its super-view is not left with a pointer to a destroyed view.
  if (GetSuperView() != nullptr) GetSuperView()->RemoveSubView(this);
}

// A cross-cast: the view classes know nothing of the area interface, so the cast succeeds only if
// the super-view's real class implements both. Callers must test for null.
CPanelAreaInterface* CPanel::GetArea() const { return dynamic_cast<CPanelAreaInterface*>(GetSuperView()); }

CPatchAreaABC* CPanel::GetBkg() const { return dynamic_cast<CPatchAreaABC*>(GetSuperView()); }

// Replaces the panel's corner in view coordinates by its absolute position. With the left edge at
// 10, an absolute x of 266 and point.x 14, the result is 270.
void CPanel::ConvCoordToAbs(TPixel& point) const {
  const CLocalRect r = GetRect();
  point.x = static_cast<int16_t>(point.x + GetAbsXCoord() - r.fLeft);
  point.y = static_cast<int16_t>(point.y + GetAbsYCoord() - r.fTop);
}

// Two rows is the minimum. The width is fixed and the height follows the rows, so 4 rows give 256
// x 60 pixels.
void CPanel::SetQuantHeight(unsigned char rows) {
  if (rows < 2) _Assert(kFile, __LINE__);
  fHeight = rows;
  SetSize(static_cast<int16_t>(kWidthQuant), static_cast<int16_t>(rows * kHeightQuant));
}

// Serves both as the double-click area for renaming and as the part invalidated when name or
// selection changes. What DrawExceptSubViews paints for these two must stay inside it, or old
// pixels would remain.
CLocalRect CPanel::NameStrip() const {
  const CLocalRect r = GetRect();
  return CLocalRect(r.fLeft, r.fTop, static_cast<int16_t>(r.fLeft + kTextWidth), static_cast<int16_t>(r.fTop + kTextHeight));
}

// ---------------------------------------------------------------- input

void CPanel::Click(const CClickSpec& click) {
  const int16_t x = click.GetX(), y = click.GetY();
  if (click.IsClick()) {
    // An item under the mouse may decline by returning false; the search then goes on, and a click
    // that no item takes selects or drags the panel.
    for (CView* view : GetSubViewList()) {
      auto* item = dynamic_cast<CPanelItem*>(view);
      if (item != nullptr && item->IsPointInView(x, y) && item->OnClick(x, y)) return;
    }
    PanelClick(x, y);
  } else if (click.IsDoubleClick()) {
    // Tested before the items, so a double-click in the strip renames even where an item lies
    // there. Single clicks have no such exception.
    if (NameStrip().IsPointIn(x, y)) {
      PanelNameClick(x, y);
      return;
    }
    for (CView* view : GetSubViewList()) {
      auto* item = dynamic_cast<CPanelItem*>(view);
      if (item != nullptr && item->IsPointInView(x, y) && item->OnSecondClick(x, y)) return;
    }
    PanelSecondClick(x, y);
  }
}

void CPanel::SelectOnly() {
  CPanelAreaInterface* area = GetArea();
  if (area == nullptr) return;
  // Clearing must come first, or the panel would be dropped again with the old selection.
  area->ClearSelection();
  area->AddToSelection(this);
  CApplication::ForceSetup();
}

void CPanel::PanelClick(short x, short y) {
  gPanelWasJustAddedToSelection = false;
  CPanelAreaInterface* area = GetArea();
  if (area == nullptr) return;
  // A panel already selected keeps the selection as it is, so several selected panels can be
  // dragged together. A shift-click on it is settled in Release.
  if (!fIsSelected) {
    if (CModifierKeyStatus::GetCurrentStatus().IsShiftKeyDown()) {
      area->AddToSelection(this);
      CApplication::ForceSetup();
      gPanelWasJustAddedToSelection = true;
    } else {
      SelectOnly();
    }
  }
  const CLocalRect r = GetRect();
  area->TriggCopyDragSelection(this, static_cast<short>(x - r.fLeft + GetAbsXCoord()),
                               static_cast<short>(y - r.fTop + GetAbsYCoord()));
}

void CPanel::PanelSecondClick(short, short) {}

void CPanel::PanelNameClick(short, short) { ChangePanelNameDialog(); }

void CPanel::Release() {
  CPanelAreaInterface* area = GetArea();
  if (area == nullptr || !IsMouseInsideView() || !fIsSelected) return;
  // Shift-clicking an unselected panel adds it on the press, and the flag keeps it selected here.
  // A second shift-click finds the panel selected, leaves the flag false, and so removes it on
  // release.
  if (CModifierKeyStatus::GetCurrentStatus().IsShiftKeyDown() && !gPanelWasJustAddedToSelection)
    area->RemoveFromSelection(this);
  CApplication::ForceSetup();
}

void CPanel::DoContextMenu(const CLocalPoint& point) {
  if (CView::GetMouseView() != this) {
    CGroupView::DoContextMenu(point);
    return;
  }
  // Deleting acts on the area's whole selection, so an unselected panel must become the sole
  // selection first; otherwise the command would delete other panels.
  if (!fIsSelected) SelectOnly();
  CPanelMenu menu;
  menu.SetMenuItemEnable(kCmdRename, true);
  menu.SetMenuItemEnable(kCmdDelete, true);
  menu.SetMenuItemEnable(kCmdColorMenu, false);
  menu.SetMenuItemEnable(kCmdUnused, false);
  for (uint32_t command = 1200; command <= 1204; ++command) menu.SetMenuItemEnable(command, true);
  uint16_t chosen = 666;
  CMenu* chosenMenu = nullptr;
  if (!DoContextMenuUtil(point, &menu, &chosen, &chosenMenu) || chosenMenu == nullptr) return;
  // The index counts within the menu it was chosen from, which may be a submenu, so the command is
  // looked up there and not in the top menu.
  const uint32_t command = chosenMenu->GetCommandID(chosen);
  if (command == kCmdRename) ChangePanelNameDialog();
  else if (command == kCmdDelete && GetArea() != nullptr) GetArea()->InternalDeleteSelection();
}

void CPanel::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  const int16_t dx = static_cast<int16_t>(newRect->fLeft - oldRect->fLeft);
  const int16_t dy = static_cast<int16_t>(newRect->fTop - oldRect->fTop);
  if (dx == 0 && dy == 0) return;
  // Items are placed in the same coordinates as the panel, not relative to it, so they must be
  // shifted by the same distance. A change of size alone moves nothing.
  for (CView* view : GetSubViewList()) {
    CLocalRect r = view->GetRect();
    r.Offset(dx, dy);
    view->Position(&r);
  }
}

// ---------------------------------------------------------------- model

void CPanel::SetName(const std::string& name) {
  if (name == fName) return;
  // Cut first, then replace characters, so only the kept part is examined. Name and flag are set
  // before the throw: a caller that catches it still has a valid name that will be redrawn.
  fName = name.substr(0, kMaxNameLength);
  const bool replaced = Utils::RemoveNonQuorvexChars(fName);
  fUpdateDrawnName = true;
  if (name.size() > kMaxNameLength || replaced) throw XPOutOfRange(XPOutOfRange::kName);
}

void CPanel::SetColor(EModuleColor color) {
  _Trace("SetColor %d", int(color));
  if (color == fColor) return;
  fColor = color;
  // The fill covers the whole inside, so the strip alone would not do; the repaint waits for
  // UpdateGraphics.
  fRedraw = true;
}

void CPanel::SetABCode(EModuleABCode code) {
  _Trace("SetABCode %d", int(code));
  if (code == fCodeState) return;
  fCodeState = code;
  fRedraw = true;
}

void CPanel::SetSelectedAndInvalidate(bool selected) {
  if (selected == fIsSelected) return;
  CPanelAreaInterface* area = GetArea();
  if (area == nullptr || !area->HasPatchView()) _Assert(kFile, __LINE__);
  fIsSelected = selected;
  // Updating the drawn state together with the model keeps UpdateGraphics from seeing a difference
  // and invalidating the strip a second time.
  fIsSelectedDrawn = selected;
  const CLocalRect strip = NameStrip();
  Invalidate(&strip, true);
}

void CPanel::SendABCodeMolecule(EModuleABCode code) {
  CPanelAreaInterface* area = GetArea();
  if (area == nullptr) return;
  CBubble bubble;
  bubble.push_back(new CMModuleABCode(fContext, fID, code));
  area->UserBubbleOutput(bubble);
}

void CPanel::ChangePanelNameDialog() {
  CPanelAreaInterface* area = GetArea();
  if (area == nullptr) return;
  const CLocalRect r = GetRect();
  TPixel where{r.fLeft, r.fTop};
  if (GetMotherWindow() != nullptr) {
    CCanvas canvas(GetCanvasSpec());
    canvas.LocalToGlobal(r.fLeft, r.fTop, &where.x, &where.y);
  }
  // The dialog edits a copy, so cancelling leaves fName untouched. A confirmed name goes out as a
  // molecule addressed by context and module ID.
  std::string name = fName;
  if (!area->OpenPanelNameDlg(name, where)) return;
  CBubble bubble;
  bubble.push_back(new CMModuleName(fContext, fID, name));
  area->UserBubbleOutput(bubble);
}

// ---------------------------------------------------------------- drawing

void CPanel::Draw() {
  DrawExceptSubViews();
  DrawSubViewsOnly();
}

void CPanel::DrawExceptSubViews() {
  const CLocalRect r = GetRect();
  const int16_t w = r.GetWidth(), h = r.GetHeight();
  if (h >= kMaxHeight) _Assert(kFile, __LINE__);
  CCanvasEx canvas(GetCanvasSpec());
  canvas.DrawBitmap(r.fLeft, r.fTop, TBitmapID(kFrameTop));
  canvas.DrawBitmap(r.fLeft, static_cast<int16_t>(r.fTop + h - kEdge), TBitmapID(kFrameBottom));
  // The side pieces fill the gap between top and bottom edges: a panel 30 pixels high gets sides
  // of 24, starting at 3.
  canvas.DrawBitmap(r.fLeft, static_cast<int16_t>(r.fTop + kEdge), TBitmapID(kFrameLeft), 0, 0, kEdge,
                    static_cast<int16_t>(h - 2 * kEdge));
  canvas.DrawBitmap(static_cast<int16_t>(r.fLeft + w - kEdge), static_cast<int16_t>(r.fTop + kEdge),
                    TBitmapID(kFrameRight), 0, 0, kEdge, static_cast<int16_t>(h - 2 * kEdge));
  CLocalRect inside = r;
  inside.Grow(static_cast<int16_t>(-kEdge));
  // The face shows only on an uncoloured panel; a colour replaces it, and a panel with neither
  // gets the plain background.
  if (fBitmapID != 0 && fColor == kModuleColorNone) {
    canvas.DrawBitmap(inside.fLeft, inside.fTop, TBitmapID(fBitmapID));
  } else {
    const CRGBColor* fill = &Color::kModuleBack;
    switch (fColor) {
      case kModuleColorNone:
        break;
      case kModuleColorRed:
        fill = &CRGBColor::kRed;
        break;
      case kModuleColorGreen:
        fill = &CRGBColor::kGreen;
        break;
      case kModuleColorBlue:
        fill = &CRGBColor::kBlue;
        break;
      case kModuleColorYellow:
        fill = &CRGBColor::kLightGreen;
        break;
      default:
        _Assert(kFile, __LINE__);
        break;
    }
    canvas.DrawRect(&inside, *fill);
  }
  const CLocalRect strip(static_cast<int16_t>(r.fLeft + 1), static_cast<int16_t>(r.fTop + 1),
                         static_cast<int16_t>(r.fLeft + 84), static_cast<int16_t>(r.fTop + 13));
  // Painted after the fill and before the text, so the highlight covers the face but not the name.
  if (fIsSelectedDrawn) canvas.DrawRect(&strip, CRGBColor::kLightGray);
  const CLocalRect text(r.fLeft, r.fTop, static_cast<int16_t>(r.fLeft + 83), static_cast<int16_t>(r.fTop + 12));
  canvas.DrawLeftAbbreviatedText(text, fName, Font::kPanelName, CRGBColor::kBlack);
}

void CPanel::UpdateGraphics() {
  if (fRedraw) {
    // Invalidating the whole panel includes the name strip, so the strip's pending changes are
    // settled here too and cause no second update.
    fRedraw = false;
    fUpdateDrawnName = false;
    fIsSelectedDrawn = fIsSelected;
    Invalidate(true);
  } else if (fIsSelectedDrawn != fIsSelected || fUpdateDrawnName) {
    fIsSelectedDrawn = fIsSelected;
    fUpdateDrawnName = false;
    const CLocalRect strip = NameStrip();
    Invalidate(&strip, true);
  }
  CGroupView::UpdateGraphics();
}
