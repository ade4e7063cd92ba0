// The portable half of CRegion: the operations built on the platform ones.
#include "Core/Graphics/PortRegion.h"

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

bool CRegion::IsUsable() const {
  if (fNative) {
    ApplyCuts();
    return true;
  }
  // A detached region no longer owns a set; refuse rather than touch it.
  _Assert("PortRegion", __LINE__);
  return false;
}

// If either region is detached, this set stays as it was; the check on both also brings their
// gathered cuts up to date before the union reads them.
void CRegion::OrRegion(const CRegion* other) {
  if (IsUsable() && other->IsUsable()) MacUnion(other->fNative);
}

void CRegion::AndRegion(const CRegion* other) {
  if (IsUsable() && other->IsUsable()) MacSect(other->fNative);
}

void CRegion::SubRegion(const CRegion* other) {
  // Tests fNative directly because IsUsable() would apply the cuts gathered so far, and the batch
  // would again cost one pass per cut.
  if (fCuts != nullptr && fNative != nullptr && other->IsUsable()) {
    MacGatherCuts(other->fNative);
    return;
  }
  if (IsUsable() && other->IsUsable()) MacDiff(other->fNative);
}

void CRegion::InvertRegion(const CRegion* other) {
  if (IsUsable() && other->IsUsable()) MacXor(other->fNative);
}

void CRegion::OrRectangle(const CRect* rect) {
  CRegion temporary(rect);
  OrRegion(&temporary);
}

// An empty or inverted rectangle makes an empty temporary, so the intersection leaves no pixels.
void CRegion::AndRectangle(const CRect* rect) {
  CRegion temporary(rect);
  AndRegion(&temporary);
}

void CRegion::SubRectangle(const CRect* rect) {
  if (fCuts != nullptr && fNative != nullptr) {
    MacGatherCut(rect);
    return;
  }
  CRegion temporary(rect);
  SubRegion(&temporary);
}

void CRegion::InvertRectangle(const CRect* rect) {
  CRegion temporary(rect);
  InvertRegion(&temporary);
}

void CRegion::SetRectangle(const CRect* rect) {
  // The check takes waiting cuts out of the old set first, so they cannot bite into the new
  // rectangle.
  if (IsUsable()) MacSetRect(rect);
}

void CRegion::Empty() {
  if (!IsUsable()) return;
  MacSetEmpty();
  if (!IsEmpty()) _Assert("PortRegion", __LINE__);
}

bool CRegion::DoesRegionsOverlap(const CRegion* other) const {
  if (!IsUsable() || !other->IsUsable()) return false;
  // Intersects a copy, since AndRegion changes its object and this method must keep both sets.
  CRegion intersection(*this);
  intersection.AndRegion(other);
  return !intersection.IsEmpty();
}

}  // namespace NSRavlin
