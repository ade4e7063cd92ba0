/*
 * Keeps the drawers of a canvas's cables in one vector and passes drawing, moving, recolouring and
 * invalidating on to them. Single cables are looked up by their two connectors with a linear
 * search, and a lookup that finds nothing is ignored. Style and shake number are fixed when a
 * drawer is made, so changing either replaces the drawers through RebuildAll.
 */
#include "portable/Cables/CableRenderer.h"

#include <cstdlib>

#include "Core/Foundation/Debug.h"
#include "portable/Cables/RenderSnake.h"

using namespace NSRavlin;

CCableRenderer::CCableRenderer() : fShakeNr(static_cast<unsigned char>(std::rand() & 0xFF)) {
  fCableVisible.fill(true);
}

CCableRenderer::~CCableRenderer() = default;

void CCableRenderer::Render(const CLocalRect& rect, CBitmap32* bitmap) const {
  for (const auto& cable : fCables) {
    const ECableColor color = cable->GetColor();
    // The size test comes first to keep an out-of-range colour from indexing the array. A
    // highlighted cable is drawn even when its colour is hidden.
    if ((color < fCableVisible.size() && fCableVisible[color]) || cable->IsHighlighted())
      cable->Render(rect, bitmap);
  }
}

void CCableRenderer::ClearCableList() { fCables.clear(); }

// No check for an existing cable is made: adding the same pair twice stores two drawers, and
// Remove takes out only the first match.
void CCableRenderer::Add(const CConnector& a, const TPixel& pa, const CConnector& b,
                         const TPixel& pb, ECableColor color) {
  std::unique_ptr<CRenderLineABC> cable(MakeNewCable(CCableSpec(a, b, pa.x, pa.y, pb.x, pb.y), color));
  if (cable) fCables.push_back(std::move(cable));
}

CRenderLineABC* CCableRenderer::MakeNewCable(const CCableSpec& spec, ECableColor color) const {
  // Tested before the style, so a cable without length gets a CRenderEmpty in any style and still
  // has an entry that can be found and removed.
  if (spec.fXFrom == spec.fXTo && spec.fYFrom == spec.fYTo) return new CRenderEmpty(spec, color);
  switch (fRenderStyle) {
    case kStraight3DLine: return new CRenderStraight3DLine(spec, color);
    case k3DSnake: return new CRender3DSnake(spec, color, fShakeNr);
    case kStraightSlimLine: return new CRenderStraightSlimLine(spec, color);
    case kSlimSnake: return new CRenderSlimSnake(spec, color, fShakeNr);
  }
  _Assert("CableRenderer", 81);
  return nullptr;
}

// Gives the position that erase needs; when the result is false, position is the end and must not
// be dereferenced.
bool CCableRenderer::FindCable(const CCableSpec& spec, CCableList::iterator& position) {
  for (position = fCables.begin(); position != fCables.end(); ++position)
    if ((*position)->IsSameCable(spec)) return true;
  return false;
}

// SpecOf fills the end points with zeros, so lookups by connector rely on IsSameCable not needing
// real coordinates.
CRenderLineABC* CCableRenderer::FindCable(const CCableSpec& spec) const {
  for (const auto& cable : fCables)
    if (cable->IsSameCable(spec)) return cable.get();
  return nullptr;
}

// Deletes the drawer without invalidating its area. Call Invalidate beforehand, while the drawer
// can still be found.
void CCableRenderer::Remove(const CConnector& a, const CConnector& b) {
  CCableList::iterator position;
  if (FindCable(SpecOf(a, b), position)) fCables.erase(position);
}

void CCableRenderer::Transpose(const TPixel& delta) {
  if (delta.x == 0 && delta.y == 0) return;
  for (const auto& cable : fCables) cable->Transpose(delta);
}

void CCableRenderer::Invalidate(const CConnector& a, const CConnector& b, CABCWindow& window) const {
  if (const CRenderLineABC* cable = FindCable(SpecOf(a, b))) cable->Invalidate(window);
}

void CCableRenderer::InvalidateAll(CABCWindow& window) const {
  for (const auto& cable : fCables) cable->Invalidate(window);
}

void CCableRenderer::InvalidateAllQuick(CABCWindow& window) const {
  for (const auto& cable : fCables) cable->InvalidateQuick(window);
}

void CCableRenderer::InvalidateAllHighlighted(CABCWindow& window) const {
  for (const auto& cable : fCables)
    if (cable->IsHighlighted()) cable->Invalidate(window);
}

void CCableRenderer::InvalidateColor(CABCWindow& window, ECableColor color) const {
  for (const auto& cable : fCables)
    if (cable->GetColor() == color) cable->Invalidate(window);
}

void CCableRenderer::SetColor(const CConnector& a, const CConnector& b, ECableColor color) {
  if (CRenderLineABC* cable = FindCable(SpecOf(a, b))) cable->Recolor(color);
}

void CCableRenderer::Highlight(const CConnector& a, const CConnector& b) {
  if (CRenderLineABC* cable = FindCable(SpecOf(a, b))) cable->SetHighlight(true);
}

bool CCableRenderer::IsHighlighted(const CConnector& a, const CConnector& b) const {
  const CRenderLineABC* cable = FindCable(SpecOf(a, b));
  return cable != nullptr && cable->IsHighlighted();
}

void CCableRenderer::DeHighlightAll() {
  for (const auto& cable : fCables) cable->SetHighlight(false);
}

void CCableRenderer::SetRenderStyle(ERenderStyle style) {
  if (style == fRenderStyle) return;
  fRenderStyle = style;
  RebuildAll();
}

// The number is handed over only when a snake drawer is constructed, so a new one takes effect
// through the rebuild.
void CCableRenderer::Shake() {
  fShakeNr = static_cast<unsigned char>(std::rand() & 0xFF);
  RebuildAll();
}

void CCableRenderer::RebuildAll() {
  for (auto& cable : fCables) {
    // The replacement reads its spec and colour from the old drawer, so it is built before that
    // one is freed. It takes the same slot, which keeps the drawing order; if none could be made,
    // the old drawer stays.
    std::unique_ptr<CRenderLineABC> rebuilt(MakeNewCable(*cable));
    if (rebuilt) cable = std::move(rebuilt);
  }
}

// Valid colours are 0 to 6. Only the switch changes here, so the caller has to invalidate, for
// instance with InvalidateColor.
void CCableRenderer::ShowColor(ECableColor color) {
  if (color >= fCableVisible.size()) {
    _Assert("CableRenderer", 241);
    return;
  }
  fCableVisible[color] = true;
}

void CCableRenderer::HideColor(ECableColor color) {
  if (color >= fCableVisible.size()) {
    _Assert("CableRenderer", 246);
    return;
  }
  fCableVisible[color] = false;
}

// Reports the switch alone; a highlighted cable of a hidden colour is still drawn.
bool CCableRenderer::IsColorVisible(ECableColor color) const {
  if (color >= fCableVisible.size()) {
    _Assert("CableRenderer", 251);
    return false;
  }
  return fCableVisible[color];
}
