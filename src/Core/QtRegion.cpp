// The platform half of CRegion over QRegion, one Qt call per operation.
#include <QPoint>
#include <QRect>
#include <QRegion>

#include "Core/PortRegion.h"

namespace NSRavlin {

// new throws std::bad_alloc itself when no region can be made.
CRegion::CRegion() : fNative(new QRegion()) {}

CRegion::CRegion(const CRect* rect) : fNative(CreateNativeRegion(rect)) {}

CRegion::CRegion(const CRegion& other)
    : fNative(other.IsUsable() ? new QRegion(*other.fNative) : new QRegion()) {}

CRegion::CRegion(QRegion* native) : fNative(native) {}

CRegion::~CRegion() { DeleteNativeRegion(fNative); }

QRegion* CRegion::DetachNative() {
  QRegion* native = fNative;
  fNative = nullptr;
  return native;
}

void CRegion::MacUnion(const QRegion* other) { *fNative = fNative->united(*other); }

void CRegion::MacSect(const QRegion* other) { *fNative = fNative->intersected(*other); }

void CRegion::MacDiff(const QRegion* other) { *fNative = fNative->subtracted(*other); }

void CRegion::MacXor(const QRegion* other) { *fNative = fNative->xored(*other); }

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

}  // namespace NSRavlin
