// The platform half of CRegion over QRegion, one Qt call per operation.
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <new>

#include "Core/Foundation/Debug.h"
#include "Core/Graphics/PortRegion.h"

namespace NSRavlin {

// new throws std::bad_alloc itself when no region can be made.
CRegion::CRegion() : fNative(new QRegion()) {}

CRegion::CRegion(const CRect* rect) : fNative(CreateNativeRegion(rect)) {}

CRegion::CRegion(const CRegion& other)
    : fNative(other.IsUsable() ? new QRegion(*other.fNative) : new QRegion()) {}

CRegion::CRegion(QRegion* native) : fNative(native) {}

CRegion::CRegion(const CPixelRegion& pixels) : fNative(new QRegion(pixels.MacGetRegion())) {}

CPixelRegion CRegion::GetPixels() const { return IsUsable() ? CPixelRegion(*fNative) : CPixelRegion(); }

CRegion::~CRegion() { DeleteNativeRegion(fNative); }

QRegion* CRegion::DetachNative() {
  ApplyCuts();
  QRegion* native = fNative;
  fNative = nullptr;
  return native;
}

void CRegion::MacUnion(const QRegion* other) { *fNative = fNative->united(*other); }

void CRegion::MacSect(const QRegion* other) { *fNative = fNative->intersected(*other); }

void CRegion::MacDiff(const QRegion* other) { *fNative = fNative->subtracted(*other); }

void CRegion::MacXor(const QRegion* other) { *fNative = fNative->xored(*other); }

void CRegion::MacGatherCuts(const QRegion* other) {
  for (const QRect& rect : *other) fCuts->push_back(rect);
}

void CRegion::MacGatherCut(const CRect* rect) {
  const QRect cut = rect->MacGetRect();  // empty for an empty or inverted rectangle
  if (!cut.isEmpty()) fCuts->push_back(cut);
}

namespace {
// The union of rects[0, count), by halves: each rectangle takes part in
// a logarithmic number of unions instead of one union per rectangle.
QRegion UnionByHalves(const QRect* rects, size_t count) {
  if (count == 1) return QRegion(rects[0]);
  const size_t half = count / 2;
  return UnionByHalves(rects, half).united(UnionByHalves(rects + half, count - half));
}
}  // namespace

void CRegion::MacApplyCuts() const {
  if (fCuts->empty()) return;
  // Neighbours in top-to-bottom, left-to-right order make small unions.
  std::sort(fCuts->begin(), fCuts->end(), [](const QRect& a, const QRect& b) {
    return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
  });
  *fNative = fNative->subtracted(UnionByHalves(fCuts->data(), fCuts->size()));
  fCuts->clear();
}

// MacGetRect gives an empty QRect for an empty or inverted rectangle, so it
// adds no pixel (Qt would otherwise turn an inverted one around).
void CRegion::MacSetRect(const CRect* rect) { *fNative = QRegion(rect->MacGetRect()); }

void CRegion::MacSetEmpty() { *fNative = QRegion(); }

void CRegion::Offset(int16_t dx, int16_t dy) {
  if (IsUsable()) fNative->translate(dx, dy);
}

bool CRegion::DoesRectangleIntersect(const CRect* rect) const {
  if (!IsUsable() || rect->IsEmpty()) return false;
  return fNative->intersects(rect->MacGetRect());
}

bool CRegion::IsPointIn(int16_t x, int16_t y) const { return IsUsable() && fNative->contains(QPoint(x, y)); }

bool CRegion::IsEmpty() const { return !IsUsable() || fNative->isEmpty(); }

QRegion* CRegion::CreateNativeRegion(const CRect* rect) { return new QRegion(rect->MacGetRect()); }

void CRegion::DeleteNativeRegion(QRegion* native) { delete native; }

// The batch keeps platform rectangles, so it is made and ended here.
CRegion::CCutBatch::CCutBatch(CRegion* region) {
  if (region == nullptr || region->fCuts != nullptr) return;
  fRegion = region;
  fRegion->fCuts = &fCuts;
}

CRegion::CCutBatch::~CCutBatch() {
  if (fRegion == nullptr) return;
  try {
    fRegion->ApplyCuts();
  } catch (const std::bad_alloc&) {
    // The cuts are lost: the set stays larger, which only draws more.
    _Assert("PortRegion", __LINE__);
  }
  fRegion->fCuts = nullptr;
}

}  // namespace NSRavlin
