/*
 * Shows one patch area and keeps its parts in step: module panels as sub views, cables in
 * fCableRenderer, hints in fHintView and cable drags in fCDDManager. The Prf methods change the
 * data through CPatchBackground and then bring the affected parts up to date. PositionSubViews
 * turns area coordinates into view coordinates and shifts cables and hints along with a scroll.
 * Draw paints the clipped area tile by tile through the shared bitmap. The rubber band is drawn in
 * XOR, so a second drawing at the same place removes it.
 */
#include "portable/Cables/PatchCanvas.h"

#include <algorithm>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Graphics/RGBColor.h"
#include "portable/Cables/PatchBkgBitmap.h"
#include "portable/Cables/PatchBkgContextMenu.h"
#include "portable/Cables/PatchView.h"
#include "portable/Exceptions/XPatchError.h"
#include "portable/Modules/BuildModule.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Port/LedBlinkData.h"

using namespace NSRavlin;

namespace {
constexpr const char* kSource = "PatchCanvas";

// Reduces a 32-bit sum modulo 65536 to a 16-bit coordinate: 40000 becomes -25536.
int16_t Wrap(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// The band's moving corner may lie left of or above its start, so the sides are put in order
// before any comparison or drawing.
CLocalRect Normalised(const CLocalRect& r) {
  return CLocalRect(std::min(r.fLeft, r.fRight), std::min(r.fTop, r.fBottom),
                    std::max(r.fLeft, r.fRight), std::max(r.fTop, r.fBottom));
}

bool LessModuleID(const CModule* a, const CModule* b) { return a->fID < b->fID; }
}  // namespace

// ------------------------------------------------------------- construction

CPatchCanvas::CPatchCanvas(CPatch* patch, EContext context, CGroupView* parent)
    : CScrollViewEx(parent),
      CPatchBackground(patch, context),
      fHintView(*this),
      fCDDManager(this) {
  // Reserves room up to the cap that UpdateBlink also applies.
  fMultiBitBlinkModuleVector.reserve(kMaxBlinkModules);
  fDualBitBlinkModuleVector.reserve(kMaxBlinkModules);
  SetTransparentMode(kViewRectAllTransparent);
  SetInvalidateMode(kInvalidateNothing);
  // Without a preference manager the renderer keeps the style it was built with.
  if (CPrefManager::gPrefManager) {
    fCableRenderer.SetRenderStyle(CPrefManager::gPrefManager->fPrefData.fCableStyle);
  }
}

CPatchCanvas::~CPatchCanvas() {
  // A drag still running sits in a window's view tree: take it out first.
  fCDDManager.Abort();
  // The area's data belongs to a base class and outlasts the members of this class, so the modules
  // must let go of fCDDManager before it is destroyed.
  GetModuleList().ClearOutCDDReferences(fCDDManager);
  // The panels are sub views of this canvas: take them out before the
  // area's data deletes them.
  for (CPatchModuleABC* module : GetModuleList()) {
    // The loop walks the module list, not the sub view list, so taking views out does not disturb
    // it.
    if (auto* view = dynamic_cast<CView*>(module); view && IsSubView(view)) RemoveSubView(view);
  }
}

void CPatchCanvas::RemoveSubView(CView* view) {
  // A panel forgets its module area whenever it leaves the canvas; other views are simply passed
  // on.
  if (auto* module = dynamic_cast<CModule*>(view)) module->ForgetModuleArea();
  CScrollViewEx::RemoveSubView(view);
}

bool CPatchCanvas::HasView() const { return GetPatch() != nullptr && GetPatch()->HasPatchView(); }

void CPatchCanvas::UpdateQuorvexGraphics() {
  for (CView* view : GetSubViewList()) view->UpdateGraphics();
}

// Null both for an unknown id and for a module that is not a CModule, so callers must test the
// result.
CModule* CPatchCanvas::ModuleOf(unsigned char id) const {
  return dynamic_cast<CModule*>(GetModuleList().GetModule(id));
}

// ------------------------------------------------------------------ modules

CPatchModuleABC* CPatchCanvas::CreateModule(unsigned char type) {
  if (CModuleFactory::gFactory == nullptr) return nullptr;
  return CModuleFactory::gFactory->CreateModuleFromType(type);
}

CPatchModuleABC* CPatchCanvas::PrfNewModule(unsigned char type, unsigned char id, unsigned char x,
                                            unsigned char y, EModuleColor color,
                                            EModuleABCode code) {
  // The base class makes the module and enters it in the data. If it is no CModule, there is no
  // panel to place and it is returned as it is.
  CPatchModuleABC* created = CPatchBackground::PrfNewModule(type, id, x, y, color, code);
  auto* module = dynamic_cast<CModule*>(created);
  if (module == nullptr) return created;
  // The order below matters: the panel must be a sub view with its id set, PositionSubViews then
  // gives it its rectangle, and only after that can Invalidate mark the right place.
  AddSubView(module);
  if (module->fBlink != 0) AddBlinkModule(module);
  PositionSubViews();
  if (HasView()) {
    if (dynamic_cast<CScrollViewContainer*>(GetSuperView())) RePositionContainer();
    module->Invalidate(true);
  }
  module->RegisterConnectors(fCDDManager);
  return module;
}

void CPatchCanvas::DisposeModule(CPatchModuleABC* gone) {
  auto* module = dynamic_cast<CModule*>(gone);
  if (module == nullptr) {
    delete gone;
    return;
  }
  // Marks the panel's place while its rectangle still exists. The list must no longer hold the
  // module, since PositionSubViews walks the list after the delete.
  if (HasView()) module->Invalidate(true);
  fHintView.BringDownHintViews();
  // The connectors and the LED arrays keep pointers to the module, so both are cleared before the
  // delete. fBlink must be the same as when the module was added, because it selects the array to
  // search.
  module->UnRegisterConnectors(fCDDManager);
  if (module->fBlink != 0) RemoveBlinkModule(module);
  if (IsSubView(module)) RemoveSubView(module);
  delete module;
  PositionSubViews();
  if (HasView() && dynamic_cast<CScrollViewContainer*>(GetSuperView())) RePositionContainer();
}

void CPatchCanvas::PrfMoveModule(unsigned char id, unsigned char x, unsigned char y) {
  CModule* module = ModuleOf(id);
  // Both checks throw before anything has changed, so a refused move leaves the data and the
  // screen as they were.
  if (module == nullptr) throw XPDontExist(XPDontExist::kModule);
  if (x > CPatchData::kMaxQuantPos || y > CPatchData::kMaxQuantPos) {
    throw XPOutOfRange(XPOutOfRange::kModulePosition);
  }
  const CLocalRect old = module->GetRect();
  const bool view = HasView();
  // Marks the old place; the same call further down marks the new one.
  if (view) module->Invalidate(true);
  CPatchBackground::PrfMoveModule(id, x, y);
  PositionSubViews();
  if (view && dynamic_cast<CScrollViewContainer*>(GetSuperView())) RePositionContainer();
  if (view) module->Invalidate(true);
  const CLocalRect now = module->GetRect();
  // The hints follow by the distance the panel really moved: from left 110 to left 365 the shift
  // is 255.
  const TPixel shift{static_cast<int16_t>(now.fLeft - old.fLeft),
                     static_cast<int16_t>(now.fTop - old.fTop)};
  CHintViewList& hints = fHintView.GetList();
  // Invalidated before and after the shift, so that the old boxes are wiped and the new ones
  // painted.
  hints.InvalidateHintsInModule(GetContext(), id);
  hints.TransposeHintsInModule(shift, GetContext(), id);
  hints.InvalidateHintsInModule(GetContext(), id);
  // Only the cables that touch the module get new drawers.
  for (CPatchData::CConnectedCablesIterator it(GetModuleList(), id); !it.IsAtEnd(); ++it) {
    CConnector a, b;
    it.Get(a, b);
    InvalidateCable(a, b);
    // Read before Remove, which drops the drawer and its highlight with it; the new drawer gets
    // the highlight back.
    const bool highlighted = fCableRenderer.IsHighlighted(a, b);
    fCableRenderer.Remove(a, b);
    AddCableDrawer(a, b, it.GetColor());
    if (highlighted) fCableRenderer.Highlight(a, b);
    InvalidateCable(a, b);
  }
}

void CPatchCanvas::PrfSetSelected(unsigned char id) { PrfGraphicalUpdate(id); }

// Redraws one panel from its current state. The id must belong to a CModule, so callers that
// cannot be sure test ModuleOf first, as PrfCableDelete does.
void CPatchCanvas::PrfGraphicalUpdate(unsigned char id) {
  CModule* module = ModuleOf(id);
  if (module == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  if (HasView()) module->UpdateGraphics();
}

void CPatchCanvas::InvalidateModule(CPatchModuleABC& module) { PrfGraphicalUpdate(module.fID); }

void CPatchCanvas::UpdateParamHint(unsigned char id, unsigned char paramNo) {
  fHintView.UpdateParamHint(id, paramNo);
}

bool CPatchCanvas::IsParamMorphable(const CParamSpec& param) const {
  const CModule* module = ModuleOf(param.fModuleID);
  // A module without a builder has nothing to ask and counts as not morphable.
  if (module == nullptr || module->fBuilder == nullptr) return false;
  return module->fBuilder->IsParamMorphable(param.fParamNo);
}

// ------------------------------------------------------------------- cables

void CPatchCanvas::AdjustPixelToScroll(TPixel& point) const {
  // The inner rectangle's corner carries the scroll: with fLeft at -120, area x 300 lies at view x
  // 180.
  const CLocalRect inner = GetInnerRect();
  point.x = static_cast<int16_t>(point.x + inner.fLeft);
  point.y = static_cast<int16_t>(point.y + inner.fTop);
}

// The end points are fixed for the scroll position of this moment; later scrolls reach the drawer
// through the Transpose call in PositionSubViews.
void CPatchCanvas::AddCableDrawer(const CConnector& a, const CConnector& b, ECableColor color) {
  TPixel pa{0, 0}, pb{0, 0};
  GetModuleList().GetConnectorAbsCenter(a, pa);
  GetModuleList().GetConnectorAbsCenter(b, pb);
  AdjustPixelToScroll(pa);
  AdjustPixelToScroll(pb);
  fCableRenderer.Add(a, pa, b, pb, color);
}

// Works by looking up the cable's drawer, so it must follow the Add and precede the Remove.
void CPatchCanvas::InvalidateCable(const CConnector& a, const CConnector& b) {
  if (HasView() && GetMotherWindow()) fCableRenderer.Invalidate(a, b, *GetMotherWindow());
}

void CPatchCanvas::PrfCableConnect(const CCableSegmentSpec& cable) {
  CPatchBackground::PrfCableConnect(cable);
  // The drawer comes first, so that the call after it has something to invalidate. The modules at
  // both ends are then refreshed to match the new connection.
  AddCableDrawer(cable.fA, cable.fB, cable.fColor);
  InvalidateCable(cable.fA, cable.fB);
  PrfGraphicalUpdate(cable.fA.fModuleID);
  PrfGraphicalUpdate(cable.fB.fModuleID);
}

void CPatchCanvas::PrfCableDelete(const CCableSegmentSpec& cable) {
  CPatchBackground::PrfCableDelete(cable);
  // The data has lost the cable by now, but its drawer still knows which area to repaint, so it is
  // removed only afterwards.
  InvalidateCable(cable.fA, cable.fB);
  fCableRenderer.Remove(cable.fA, cable.fB);
  // The modules may already be gone when a dump replaces the area.
  if (ModuleOf(cable.fA.fModuleID)) PrfGraphicalUpdate(cable.fA.fModuleID);
  if (ModuleOf(cable.fB.fModuleID)) PrfGraphicalUpdate(cable.fB.fModuleID);
}

void CPatchCanvas::PrfCableRecolor(const CCableSegmentSpec& cable) {
  CPatchBackground::PrfCableRecolor(cable);
  fCableRenderer.SetColor(cable.fA, cable.fB, cable.fColor);
  InvalidateCable(cable.fA, cable.fB);
}

void CPatchCanvas::SetCableStyle(unsigned char style) {
  const auto renderStyle = static_cast<CCableRenderer::ERenderStyle>(style);
  if (renderStyle == fCableRenderer.GetRenderStyle()) return;
  // A new style changes the look of the cables everywhere, so the whole view is marked, and only
  // when there is a real change.
  if (HasView()) Invalidate(false);
  fCableRenderer.SetRenderStyle(renderStyle);
}

void CPatchCanvas::ShakeCables() {
  if (!HasView() || !fCableRenderer.IsCurrentStyleShakeable()) return;
  Invalidate(false);
  fCableRenderer.Shake();
}

void CPatchCanvas::SetCableColorVisibility(ECableColor color, bool visible) {
  // Casting to unsigned turns a negative value into a large one, so this single test bounds the
  // colour to 0 to 6.
  if (static_cast<unsigned>(color) >= 7) {
    _Assert(kSource, __LINE__);
    return;
  }
  if (visible == fCableRenderer.IsColorVisible(color)) return;
  if (HasView()) Invalidate(false);
  if (visible)
    fCableRenderer.ShowColor(color);
  else
    fCableRenderer.HideColor(color);
}

void CPatchCanvas::CableHighLight(const CConnectorSpec& connector) {
  if (!HasView() || GetMotherWindow() == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  // Marks the cables that are losing their highlight while the renderer still knows them; the same
  // call at the end marks the newly lit ones.
  fCableRenderer.InvalidateAllHighlighted(*GetMotherWindow());
  fCableRenderer.DeHighlightAll();
  GetModuleList().HighLightCable(fCableRenderer, connector);
  fCableRenderer.InvalidateAllHighlighted(*GetMotherWindow());
}

void CPatchCanvas::CableRemoveHighLight() {
  if (!HasView() || GetMotherWindow() == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  fCableRenderer.InvalidateAllHighlighted(*GetMotherWindow());
  fCableRenderer.DeHighlightAll();
}

// --------------------------------------------------------------------- LEDs

std::vector<CModule*>& CPatchCanvas::BlinkArrayFor(const CModule& module) {
  // Expects a module whose fBlink is not 0, which the callers test: 1 selects the dual array, more
  // than 1 the multi array.
  return module.fBlink > 1 ? fMultiBitBlinkModuleVector : fDualBitBlinkModuleVector;
}

void CPatchCanvas::AddBlinkModule(CModule* module) {
  std::vector<CModule*>& array = BlinkArrayFor(*module);
  // A module is entered once, and the array is kept sorted by module id, because UpdateBlink
  // matches LED values to modules by their position in it.
  if (std::find(array.begin(), array.end(), module) == array.end()) {
    array.push_back(module);
    std::sort(array.begin(), array.end(), LessModuleID);
  }
  _Trace("MultModules:%d  DualModules:%d", static_cast<int>(fMultiBitBlinkModuleVector.size()),
         static_cast<int>(fDualBitBlinkModuleVector.size()));
}

void CPatchCanvas::RemoveBlinkModule(CModule* module) {
  std::vector<CModule*>& array = BlinkArrayFor(*module);
  auto it = std::find(array.begin(), array.end(), module);
  if (it == array.end()) return;
  array.erase(it);
  std::sort(array.begin(), array.end(), LessModuleID);
}

// Both indexes are read and then advanced, so that several canvases can share one set of data.
// With dualIndex 3 and two dual modules, values 3 and 4 are used and 5 is left for the next
// caller.
void CPatchCanvas::UpdateBlink(const CLedBlinkData& constData, unsigned char& dualIndex,
                               unsigned char& multiIndex) {
  // Reading marks a value as read; the patch marks them all read afterwards.
  auto& data = const_cast<CLedBlinkData&>(constData);
  const auto dualCount = static_cast<unsigned char>(
      std::min(fDualBitBlinkModuleVector.size(), kMaxBlinkModules));
  for (unsigned char i = 0; i < dualCount; ++i) {
    const auto number = static_cast<unsigned char>(dualIndex + i);
    // Only a changed value reaches the module, but the index counts unchanged ones too, so the
    // numbering stays aligned.
    if (data.IsDualLedChanged(number)) {
      fDualBitBlinkModuleVector[i]->Blink(static_cast<uint16_t>(data.GetDualLed(number)));
    }
  }
  dualIndex = static_cast<unsigned char>(dualIndex + dualCount);
  const auto multiCount = static_cast<unsigned char>(
      std::min(fMultiBitBlinkModuleVector.size(), kMaxBlinkModules));
  for (unsigned char i = 0; i < multiCount; ++i) {
    const auto number = static_cast<unsigned char>(multiIndex + i);
    if (data.IsMultiLedChanged(number)) {
      fMultiBitBlinkModuleVector[i]->Blink(static_cast<uint16_t>(data.GetMultiLed(number)));
    }
  }
  multiIndex = static_cast<unsigned char>(multiIndex + multiCount);
}

// ------------------------------------------------------- the drag engines

void CPatchCanvas::RegisterDropListner(CPnlHole* hole) { fCDDManager.RegisterDropListner(hole); }
void CPatchCanvas::RemoveDropListner(CPnlHole* hole) { fCDDManager.RemoveDropListner(hole); }
void CPatchCanvas::BeginCableDrag(CPnlHole* hole) { fCDDManager.BeginCableDrag(hole); }
void CPatchCanvas::BeginCableMove(CPnlHole* hole) { fCDDManager.BeginCableMove(hole); }

void CPatchCanvas::ReleaseAllDragOperations() {
  if (fMouseMode == kBoundingBox) {
    if (DoesViewHaveMouseCapture()) EndMouseCapture();
    // Drawn a second time, the XOR band vanishes. This must happen before fMouseMode is reset,
    // because DrawBoundingBox does nothing in any other mode.
    DrawBoundingBox();
  }
  fMouseMode = kNormal;
  fCDDManager.Abort();
  for (CPatchModuleABC* module : GetModuleList()) {
    if (auto* m = dynamic_cast<CModule*>(module)) m->ReleaseAllDragOperations();
  }
}

// -------------------------------------------------- what panels ask of us

CModulePatchInterface* CPatchCanvas::GetModulePatch() { return GetPatch(); }

SAreaRect CPatchCanvas::GetAbsOuterRect() {
  const CLocalRect outer = GetOuterRect();
  SAreaRect rect;
  // Only the corner is converted to content coordinates; width and height are carried over from
  // the outer rectangle.
  rect.fLeft = ContentX(outer.fLeft);
  rect.fTop = ContentY(outer.fTop);
  rect.fRight = rect.fLeft + (outer.fRight - outer.fLeft);
  rect.fBottom = rect.fTop + (outer.fBottom - outer.fTop);
  return rect;
}

void CPatchCanvas::InsertStaticParamHint(unsigned char moduleID, unsigned char paramNo) {
  fHintView.InsertStaticParamHint(moduleID, paramNo);
}
void CPatchCanvas::InsertDelayedParamHint(unsigned char moduleID, unsigned char paramNo) {
  fHintView.InsertDelayedParamHint(moduleID, paramNo);
}
void CPatchCanvas::ConvertToTimeoutParamHint(unsigned char moduleID, unsigned char paramNo) {
  fHintView.ConvertToTimeoutParamHint(moduleID, paramNo);
}
void CPatchCanvas::RemoveParamHint(unsigned char moduleID, unsigned char paramNo) {
  fHintView.RemoveParamHint(moduleID, paramNo);
}
void CPatchCanvas::InsertTimeoutHint(const std::string& text, short x, short y,
                                     const CParamSpec& key) {
  fHintView.InsertTimeoutHint(text, x, y, key);
}

CConnectorSpec CPatchCanvas::GetCableChainID(const CConnectorSpec& connector) {
  return GetModuleList().GetCableChainID(connector);
}
bool CPatchCanvas::IsInTree(const CConnectorSpec& connector) {
  return GetModuleList().IsInTree(connector);
}
bool CPatchCanvas::IsLeafNode(const CConnectorSpec& connector) {
  return GetModuleList().IsLeafNode(connector);
}

// This group of calls passes straight through to the patch, which must exist.
void CPatchCanvas::AddToSelection(CPanel* panel) { GetPatch()->AddToSelection(panel); }
void CPatchCanvas::RemoveFromSelection(CPanel* panel) { GetPatch()->RemoveFromSelection(panel); }
void CPatchCanvas::ClearSelection() { GetPatch()->ClearSelection(); }
void CPatchCanvas::TriggCopyDragSelection(CPanel* panel, short x, short y) {
  GetPatch()->TriggCopyDragSelection(panel, x, y);
}
void CPatchCanvas::InternalDeleteSelection() { GetPatch()->InternalDeleteSelection(); }
void CPatchCanvas::UserBubbleOutput(CBubble& bubble) { GetPatch()->UserBubbleOutput(bubble); }
bool CPatchCanvas::HasPatchView() { return HasView(); }

bool CPatchCanvas::OpenPanelNameDlg(std::string& name, TPixel position) {
  CPatchWindowDialogsABC* dialogs = CPatchCanvasServices::gDialogs;
  auto* window = GetPatch()->HasPatchView()
                     ? dynamic_cast<CPatchView*>(GetPatch()->GetPatchView())
                     : nullptr;
  // Returning false tells the caller that no dialog was opened, for want of the dialog service or
  // of a patch window.
  if (dialogs == nullptr || window == nullptr) return false;
  return window->OpenPanelNameDlg(name, position);
}

// ------------------------------------------------------------ the mouse

void CPatchCanvas::Click(const CClickSpec& click) {
  const bool overCanvas = CView::GetMouseView() == this;
  if (click.IsDoubleClick()) {
    // Shift does not count for a double click: over a panel it goes to the panel, while a single
    // click with shift starts a band even there.
    if (overCanvas)
      ClickHandler(click);
    else
      CGroupView::Click(click);
    return;
  }
  if (overCanvas || click.fModifiers.IsShiftKeyDown())
    ClickHandler(click);
  else
    CGroupView::Click(click);
}

void CPatchCanvas::ClickHandler(const CClickSpec& click) {
  if (fMouseMode != kNormal) {
    _Assert(kSource, __LINE__);
    return;
  }
  // Capture comes first: if it is refused, the mode stays kNormal and the selection is untouched.
  if (!BeginMouseCapture()) return;
  fMouseMode = kBoundingBox;
  // The left and top keep the starting point while right and bottom follow the mouse. It starts
  // with zero size, so a plain click is a band too.
  fBRect = CLocalRect(click.GetX(), click.GetY(), click.GetX(), click.GetY());
  DrawBoundingBox();
  GetPatch()->ClearSelection();
}

void CPatchCanvas::InvalidateAndSetNewPosBoundingBox() {
  const CMouse::CLocalState mouse = GetMouseState();
  // Idle calls this again and again, so a mouse at rest must cost no redraw.
  if (mouse.fX == fBRect.fRight && mouse.fY == fBRect.fBottom) return;
  // Uses the old corners, so it has to come before they are overwritten.
  InvalidateBoundingBox();
  fBRect.fRight = mouse.fX;
  fBRect.fBottom = mouse.fY;
  DrawBoundingBox();
}

// Idle drives everything that runs on time here: the band follows the mouse, and pending and timed
// hints appear and expire.
void CPatchCanvas::Idle() {
  if (fMouseMode == kBoundingBox) InvalidateAndSetNewPosBoundingBox();
  fHintView.GetList().Idle();
  CScrollViewEx::Idle();
}

void CPatchCanvas::Release() {
  if (fMouseMode == kBoundingBox) {
    EndMouseCapture();
    InvalidateBoundingBox();
    // Both the band and the panel rectangles are in view coordinates, so they can be compared
    // directly.
    const CLocalRect band = Normalised(fBRect);
    for (CPatchModuleABC* module : GetModuleList()) {
      auto* panel = dynamic_cast<CPanel*>(module);
      if (panel == nullptr) continue;
      const CLocalRect r = panel->GetRect();
      // Touching counts: a zero-size band on a panel selects it.
      if (band.fLeft <= r.fRight && r.fLeft <= band.fRight && band.fTop <= r.fBottom &&
          r.fTop <= band.fBottom) {
        GetPatch()->AddToSelection(panel);
      }
    }
  }
  fMouseMode = kNormal;
}

void CPatchCanvas::SetMouseCursor() {
  // While the patch is locked the busy shape replaces the cursor.
  if (GetPatch() && GetPatch()->IsLocked())
    CMouse::SetBusyShape();
  else
    CScrollViewEx::SetMouseCursor();
}

void CPatchCanvas::DrawBoundingBox() {
  if (fMouseMode != kBoundingBox || GetMotherWindow() == nullptr) return;
  CLocalRect band = Normalised(fBRect);
  const CLocalRect outer = GetOuterRect();
  // Cuts the band to the visible part of the canvas, so its frame runs along the edge when the
  // mouse is outside.
  band = CLocalRect(std::max(band.fLeft, outer.fLeft), std::max(band.fTop, outer.fTop),
                    std::min(band.fRight, outer.fRight), std::min(band.fBottom, outer.fBottom));
  // Only a band wholly outside is dropped; one of zero width or height still passes.
  if (band.fLeft > band.fRight || band.fTop > band.fBottom) return;
  CCanvas canvas(GetCanvasSpec());
  canvas.DrawFrameXOR(&band, CRGBColor(0, 0, 0));
  band.Shrink(1);
  // After the shrink a thin band can have no inside left: one 2 wide, from 10 to 12, becomes 11 to
  // 11, and the second frame is left out.
  if (band.fLeft < band.fRight && band.fTop < band.fBottom) {
    canvas.DrawFrameXOR(&band, CRGBColor(kBandGrey, kBandGrey, kBandGrey));
  }
}

void CPatchCanvas::DrawXOROverlays() {
  DrawBoundingBox();
  fCDDManager.DrawCableConnectionLine(true);
  if (CPatchCanvasServices::gClipboard) CPatchCanvasServices::gClipboard->DrawSelectionBoxes(this, true);
}

// The drawing before the scroll takes the overlays off the screen and the one after it puts them
// back, so both calls must draw the same set.
void CPatchCanvas::PreScroll() { DrawXOROverlays(); }
void CPatchCanvas::PostScroll() { DrawXOROverlays(); }

void CPatchCanvas::DrawHints() { fHintView.DrawHints(); }

// ----------------------------------------------------------- context menu

void CPatchCanvas::DoContextMenu(const CLocalPoint& point) {
  // A click over a panel is handed on, so that the panel can show its own menu.
  if (CView::GetMouseView() != this) {
    CGroupView::DoContextMenu(point);
    return;
  }
  CPatch* patch = GetPatch();
  const bool connected = patch->IsConnected();
  // The value 4 means no port or slot, so an unconnected patch has no current slot to pass on.
  const unsigned char port = connected ? static_cast<unsigned char>(patch->GetPortNumber()) : 4;
  const unsigned char slot = connected ? static_cast<unsigned char>(patch->GetSlotNumber()) : 4;
  // Has to live until the id has been read, because chosenMenu may point to a submenu that this
  // object owns.
  CPatchBkgContextMenu menu(connected, port, slot);
  uint16_t chosen = 0;
  CMenu* chosenMenu = nullptr;
  if (!DoContextMenuUtil(point, menu.fMainMenu.get(), &chosen, &chosenMenu) || chosenMenu == nullptr) {
    return;
  }
  CMenuItemInfo info;
  chosenMenu->GetItemInfo(chosen, &info);
  PerformContextMenuItem(info.fUserData);
}

bool CPatchCanvas::PerformContextMenuItem(uint32_t id) {
  if (CPatchBkgContextMenu::IsItemModule(id)) {
    if (CPatchCanvasServices::gClipboard) {
      CPatchCanvasServices::gClipboard->BeginContextMenuPasteOperation(
          this, CPatchBkgContextMenu::GetModuleType(id));
    }
    return true;
  }
  // Must be tested before the general slot case: the local id 0x0002FF00 is a slot id too and
  // would otherwise start a download to port 255.
  if (CPatchBkgContextMenu::IsItemLocalSlot(id)) {
    if (CPatchManager::gManager) CPatchManager::gManager->DisconnectPatch(GetPatch());
    return true;
  }
  if (CPatchBkgContextMenu::IsItemSlot(id)) {
    if (CPatchManager::gManager) {
      CPatchManager::gManager->DownLoadPatch(CPatchBkgContextMenu::GetItemPortNumber(id),
                                             CPatchBkgContextMenu::GetItemSlotNumber(id),
                                             GetPatch());
    }
    return true;
  }
  _Assert(kSource, __LINE__);
  return false;
}

// -------------------------------------------------------- layout, drawing

void CPatchCanvas::PositionSubViews() {
  // Each panel stands at the inner corner plus its own area position, is one kWidthQuant wide and
  // fHeight rows high.
  const CLocalRect inner = GetInnerRect();
  for (CPatchModuleABC* module : GetModuleList()) {
    auto* panel = dynamic_cast<CPanel*>(module);
    if (panel == nullptr) continue;
    const int16_t left = Wrap(inner.fLeft + panel->GetAbsXCoord());
    const int16_t top = Wrap(inner.fTop + panel->GetAbsYCoord());
    const CLocalRect rect(left, top, Wrap(left + CPanel::kWidthQuant),
                          Wrap(top + int32_t{panel->fHeight} * CPanel::kHeightQuant));
    const CLocalRect now = panel->GetRect();
    // Only a panel whose rectangle really changes is positioned, so calling this after each edit
    // is cheap when nothing moved.
    if (rect.fLeft != now.fLeft || rect.fTop != now.fTop || rect.fRight != now.fRight ||
        rect.fBottom != now.fBottom) {
      panel->Position(&rect);
    }
  }
  // Cables and hints keep view coordinates and are moved by the change since the last call: an
  // inner left going from -60 to -100 shifts them by -40.
  const TPixel shift{static_cast<int16_t>(inner.fLeft - fOldCableTransposeOrigo.x),
                     static_cast<int16_t>(inner.fTop - fOldCableTransposeOrigo.y)};
  if (shift.x != 0 || shift.y != 0) {
    fCableRenderer.Transpose(shift);
    fHintView.GetList().Transpose(shift);
  }
  // Stored on each pass, or the next call would apply the same shift again.
  fOldCableTransposeOrigo = TPixel{inner.fLeft, inner.fTop};
  CGroupView::PositionSubViews();
}

void CPatchCanvas::DrawExceptSubViews() {
  const CLocalRect inner = GetInnerRect();
  const CLocalRect outer = GetOuterRect();
  CCanvas canvas(GetCanvasSpec());
  // The grid starts at the inner corner; skip the tiles left of or above
  // the outer rectangle without walking them.
  const int32_t firstCol = std::max<int32_t>(0, (outer.fLeft - inner.fLeft) / kTileWidth);
  // If tiles were 100 high, an inner top of -500 and an outer top of 0 would skip 5 rows and start
  // at y = 0. The maximum with 0 covers an outer edge above the grid's start.
  const int32_t firstRow = std::max<int32_t>(0, (outer.fTop - inner.fTop) / kTileHeight);
  for (int32_t x = inner.fLeft + firstCol * kTileWidth; x < outer.fRight; x += kTileWidth) {
    for (int32_t y = inner.fTop + firstRow * kTileHeight; y < outer.fBottom; y += kTileHeight) {
      if (x + kTileWidth <= outer.fLeft || y + kTileHeight <= outer.fTop) continue;
      canvas.DrawBitmap(static_cast<int16_t>(x), static_cast<int16_t>(y),
                        static_cast<TBitmapID>(kBackgroundTileID));
    }
  }
}

void CPatchCanvas::Draw() {
  CABCWindow* window = GetMotherWindow();
  CBitmap32* bitmap = CPatchBkgBitmap::gBitmap;
  if (window == nullptr) return;
  if (bitmap == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  CLocalRect area = window->GetClipRect();
  const CLocalRect outer = GetOuterRect();
  // Paints only where the window's clip rectangle and the visible canvas overlap, and stops if
  // nothing is left.
  area = CLocalRect(std::max(area.fLeft, outer.fLeft), std::max(area.fTop, outer.fTop),
                    std::min(area.fRight, outer.fRight), std::min(area.fBottom, outer.fBottom));
  if (area.fLeft >= area.fRight || area.fTop >= area.fBottom) return;
  for (int32_t left = area.fLeft; left < area.fRight; left += CPatchBkgBitmap::kWidth) {
    for (int32_t top = area.fTop; top < area.fBottom; top += CPatchBkgBitmap::kHeight) {
      // The last column and row are cut to the area, so a tile there may be smaller than the
      // bitmap.
      const CLocalRect tile(static_cast<int16_t>(left), static_cast<int16_t>(top),
                            static_cast<int16_t>(std::min<int32_t>(left + CPatchBkgBitmap::kWidth, area.fRight)),
                            static_cast<int16_t>(std::min<int32_t>(top + CPatchBkgBitmap::kHeight, area.fBottom)));
      // Moves the bitmap's origin to the tile's corner, so that the drawing code can go on using
      // view coordinates. While the bitmap is attached, drawing meant for the window lands in it.
      bitmap->SetOriginPos(tile.fLeft, tile.fTop);
      window->AttachOffscreen(bitmap);
      {
        CABCWindow::CClipRect clip(window, tile);
        // The order sets what covers what: background, panels, cables, hints, then the drag
        // overlays on top. The tile is built anew, so one drawing of the XOR overlays leaves them
        // visible.
        DrawExceptSubViews();
        DrawSubViewsOnly();
        fCableRenderer.Render(tile, bitmap);
        {
          CCanvas canvas(GetCanvasSpec());
          fHintView.GetList().Draw(canvas);
        }
        if (CPatchCanvasServices::gClipboard) {
          CPatchCanvasServices::gClipboard->DrawSelectionBoxes(this, true);
        }
        fCDDManager.DrawCableConnectionLine(true);
        DrawBoundingBox();
      }
      // The clip's scope has ended, the origin returns to zero so that the copy can read from (0,
      // 0), and detaching sends drawing to the window again before the finished tile is copied.
      bitmap->SetOriginPos(0, 0);
      window->DetachOffscreen();
      CCanvas canvas(window->GetCanvasSpec());
      canvas.DrawBitmap(tile.fLeft, tile.fTop, bitmap, 0, 0, tile.GetWidth(), tile.GetHeight());
      ++fTilesPainted;
    }
  }
}
