/*
 * Keeps the hint boxes of a patch canvas in a map from parameter to box, plus at most one pending
 * hint outside the map. A pending hint becomes a static box when Idle finds it due, a static box
 * becomes timed through MakeTimed, and Idle erases the timed boxes that have run out. The tick of
 * a box tells static (0) from timed, and fNoTimeoutHints counts the timed ones, since Idle skips
 * its sweep when it is zero. Apart from Idle, the methods that change the list leave repainting to
 * the caller.
 */
#include "portable/Cables/ParameterHintList.h"

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Foundation/Timer.h"
#include "Core/Interface/View.h"

using NSRavlin::CABCCanvas;
using NSRavlin::CLocalRect;
using NSRavlin::CRGBColor;

namespace {

constexpr const char* kFile = "ParameterHintList";

// Tick 0 marks a static hint, so a timed hint never takes it.
uint32_t NowTick() {
  const uint32_t now = NSRavlin::CTimer::GetSystemTick();
  return now == 0 ? 1 : now;
}

// Ticks run round: compare by difference.
bool IsEarlier(uint32_t tick, uint32_t now) { return static_cast<int32_t>(now - tick) > 0; }

// Text is measured alike on every target; a small bitmap serves while the
// canvas has no window.
CABCCanvas& MeasuringCanvas() {
  // Built once, on the first call, and shared from then on.
  static NSRavlin::CBitmap32 bitmap(1, 1);
  return bitmap;
}

}  // namespace

// ---------------------------------------------------------------- CHintView

CHintView::CHintView(NSRavlin::CGroupView*, const std::string& text, int16_t x, int16_t y)
    : fText(text) {
  fRect = GetTextRect(MeasuringCanvas(), text, x, y);
}

// Adds 10 to the text's width and 5 to its height. A text 30 wide and 10 high at (100, 50) gives a
// 40 by 15 box from (80, 43) to (120, 58).
CLocalRect CHintView::GetTextRect(CABCCanvas& canvas, const std::string& text, int16_t x,
                                  int16_t y) const {
  const NSRavlin::CFontSpec font = CABCCanvas::GetDefaultFontSpec();
  const int16_t width = static_cast<int16_t>(canvas.GetTextWidth(text.c_str(), font) + 10);
  const int16_t height = static_cast<int16_t>(canvas.GetTextHeight(font) + 5);
  const int16_t left = static_cast<int16_t>(x - width / 2);
  const int16_t top = static_cast<int16_t>(y - height / 2);
  return CLocalRect(left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height));
}

// Works on a copy of the box. Each Shrink(1) steps inside the frame just drawn, which leaves a
// black rim, a white one and then the fill.
void CHintView::DrawHint(CABCCanvas& canvas) const {
  CLocalRect r = fRect;
  canvas.DrawFrame(&r, CRGBColor::kBlack);
  r.Shrink(1);
  canvas.DrawFrame(&r, CRGBColor::kWhite);
  r.Shrink(1);
  canvas.DrawRect(&r, CRGBColor::GetMetallicBackground());
  canvas.DrawCentredText(&r, fText.c_str(), CABCCanvas::GetDefaultFontSpec(), CRGBColor::kBlack);
}

void CHintView::Transpose(const TPixel& shift) { fRect.Offset(shift.x, shift.y); }

// Measures the new text around the centre of the present box, so it stays where it was: a box from
// 80 to 120 gives back x = 100.
void CHintView::SetHintText(CABCCanvas& canvas, const std::string& text) {
  fText = text;
  const int16_t x = static_cast<int16_t>(fRect.fLeft + fRect.GetWidth() / 2);
  const int16_t y = static_cast<int16_t>(fRect.fTop + fRect.GetHeight() / 2);
  fRect.Add(GetTextRect(canvas, text, x, y));
}

void CHintView::MakeTimeout() { fTick = NowTick(); }

void CHintView::Invalidate(NSRavlin::CGroupView* superView) const {
  if (!superView) {
    _Assert(kFile, __LINE__);
    return;
  }
  CLocalRect r = fRect;
  superView->Invalidate(&r, false);
}

// ---------------------------------------------------------------- CDelayedHint

CDelayedHint::CDelayedHint(const std::string& text, int16_t x, int16_t y, const CParamSpec& id)
    : fText(text), fX(x), fY(y), fID(id), fTick(NowTick() + CHintViewList::kHintTimeOut) {}

void CDelayedHint::Transpose(const TPixel& shift) {
  fX = static_cast<int16_t>(fX + shift.x);
  fY = static_cast<int16_t>(fY + shift.y);
}

// ---------------------------------------------------------------- CHintViewList

CHintViewList::CHintViewList(NSRavlin::CGroupView* superView) : fSuperView(superView) {}

CHintViewList::~CHintViewList() { RemoveAllHints(); }

void CHintViewList::InsertDelayedHint(const std::string& text, int16_t x, int16_t y,
                                      const CParamSpec& spec) {
  // A box already on the list wins over a new pending hint. Otherwise the new one replaces
  // whatever was pending, even for another parameter, and the wait starts afresh.
  if (fList.count(spec)) return;
  fDelayedHint = std::make_unique<CDelayedHint>(text, x, y, spec);
}

CHintView* CHintViewList::InsertStaticHint(const std::string& text, int16_t x, int16_t y,
                                           const CParamSpec& spec) {
  // Showing the parameter settles its pending hint. With the check in InsertDelayedHint this keeps
  // a parameter from being pending and shown at once, which RemoveHint relies on.
  if (fDelayedHint && fDelayedHint->fID == spec) fDelayedHint.reset();
  auto hint = std::make_unique<CHintView>(fSuperView, text, x, y);
  auto [it, isNew] = fList.emplace(spec, std::move(hint));
  if (isNew) {
    AdjustHintPosition(spec, it->second.get());
    return it->second.get();
  }
  // An existing hint stays where it is and holds from now on.
  CHintView& existing = *it->second;
  // Must run while fTick still tells that the box was timed; the next line wipes that out.
  if (existing.fTick != 0 && fNoTimeoutHints > 0) --fNoTimeoutHints;
  existing.fTick = 0;
  existing.SetHintText(MeasuringCanvas(), text);
  return &existing;
}

// The hint must be static on entry, or it would be counted twice. Callers test fTick first or have
// just inserted the hint.
void CHintViewList::MakeTimed(CHintView& hint) {
  hint.MakeTimeout();
  ++fNoTimeoutHints;
}

CHintView* CHintViewList::InsertTimeoutHint(const std::string& text, int16_t x, int16_t y,
                                            const CParamSpec& spec, bool force) {
  auto it = fList.find(spec);
  if (it == fList.end()) {
    CHintView* hint = InsertStaticHint(text, x, y, spec);
    MakeTimed(*hint);
    return hint;
  }
  // A timed hint gets a fresh tick and so another full term. A static one turns timed only with
  // force; without it, just the text changes.
  CHintView& hint = *it->second;
  if (hint.fTick != 0)
    hint.MakeTimeout();
  else if (force)
    MakeTimed(hint);
  hint.SetHintText(MeasuringCanvas(), text);
  return &hint;
}

// A hint that is timed already keeps its tick, so converting it twice does not lengthen its life.
void CHintViewList::ConvertToTimeoutHint(const CParamSpec& spec) {
  auto it = fList.find(spec);
  if (it != fList.end() && it->second->fTick == 0) MakeTimed(*it->second);
}

void CHintViewList::RemoveHint(const CParamSpec& spec) {
  // A pending hint has no box yet, and no box can exist under the same key, so dropping it is
  // enough.
  if (fDelayedHint && fDelayedHint->fID == spec) {
    fDelayedHint.reset();
    return;
  }
  auto it = fList.find(spec);
  if (it == fList.end()) return;
  if (it->second->fTick != 0 && fNoTimeoutHints > 0) --fNoTimeoutHints;
  fList.erase(it);
}

void CHintViewList::RemoveAllHints() {
  fList.clear();
  fNoTimeoutHints = 0;
  fDelayedHint.reset();
}

void CHintViewList::AdjustHintPosition(const CParamSpec& spec, CHintView* hint) {
  if (!hint) return;
  // The new hint is itself in this range and is skipped by its key. At each other box it meets, it
  // goes down by its own height plus 2, so a box 15 high moves by 17.
  auto [from, to] = ModuleRange(spec.fContext, spec.fModuleID);
  for (auto it = from; it != to; ++it) {
    if (it->first == spec) continue;
    if (it->second->fRect.DoesIntersect(&hint->fRect))
      hint->fRect.MoveDown(static_cast<int16_t>(hint->fRect.GetHeight() + 2));
  }
}

void CHintViewList::Idle() {
  const uint32_t now = NSRavlin::CTimer::GetSystemTick();
  if (fDelayedHint && IsEarlier(fDelayedHint->fTick, now)) {
    // Copied because InsertStaticHint deletes the pending hint, while the text and key handed to
    // it are references.
    const CDelayedHint due = *fDelayedHint;
    if (CHintView* hint = InsertStaticHint(due.fText, due.fX, due.fY, due.fID))
      if (fSuperView) hint->Invalidate(fSuperView);
  }
  if (fNoTimeoutHints == 0) return;
  for (auto it = fList.begin(); it != fList.end();) {
    const CHintView& hint = *it->second;
    // A box refreshed at tick 1000 is still kept at 1050 and goes at the first Idle from 1051 on.
    if (hint.fTick != 0 && IsEarlier(hint.fTick + kHintTimeOut, now)) {
      // Needs the box's rectangle, so it comes before the erase, which destroys the hint.
      if (fSuperView) hint.Invalidate(fSuperView);
      it = fList.erase(it);
      if (fNoTimeoutHints > 0) --fNoTimeoutHints;
    } else {
      ++it;
    }
  }
}

void CHintViewList::Draw(CABCCanvas& canvas) const {
  // Without a window there is nothing to test visibility against, and every hint is drawn.
  NSRavlin::CABCWindow* window = fSuperView ? fSuperView->GetMotherWindow() : nullptr;
  for (const auto& [spec, hint] : fList)
    if (!window || window->IsVisible(hint->fRect)) hint->DrawHint(canvas);
}

void CHintViewList::InvalidateHints() const {
  if (fList.empty() || !fSuperView) return;
  // Gathers the boxes into one region, so the view gets a single call.
  NSRavlin::CRegion region;
  for (const auto& [spec, hint] : fList) region.OrRectangle(&hint->fRect);
  fSuperView->Invalidate(&region, false);
}

void CHintViewList::InvalidateSingleHint(const CParamSpec& spec) const {
  auto it = fList.find(spec);
  if (it != fList.end() && fSuperView) it->second->Invalidate(fSuperView);
}

void CHintViewList::InvalidateHintsInModule(EContext context, unsigned char moduleID) const {
  if (!fSuperView) return;
  auto [from, to] = ModuleRange(context, moduleID);
  for (auto it = from; it != to; ++it) it->second->Invalidate(fSuperView);
}

void CHintViewList::Transpose(const TPixel& shift) {
  for (auto& [spec, hint] : fList) hint->Transpose(shift);
  // The pending hint moves along, so that it opens at its shifted place.
  if (fDelayedHint) fDelayedHint->Transpose(shift);
}

void CHintViewList::TransposeHintsInModule(const TPixel& shift, EContext context,
                                           unsigned char moduleID) {
  for (auto& [spec, hint] : fList)
    if (spec.fContext == context && spec.fModuleID == moduleID) hint->Transpose(shift);
}

const CHintView* CHintViewList::GetHint(const CParamSpec& spec) const {
  auto it = fList.find(spec);
  return it == fList.end() ? nullptr : it->second.get();
}

// Relies on CParamSpec ordering by context, then module, then parameter, so that one module's keys
// lie side by side. The upper bound takes in parameter 64 itself.
std::pair<CHintViewList::TMap::const_iterator, CHintViewList::TMap::const_iterator>
CHintViewList::ModuleRange(EContext context, unsigned char moduleID) const {
  return {fList.lower_bound(CParamSpec(context, moduleID, 0)),
          fList.upper_bound(CParamSpec(context, moduleID, 64))};
}
