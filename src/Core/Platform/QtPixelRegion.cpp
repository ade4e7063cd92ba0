// The platform half of the raster's regions: a QRegion kept in place.
#include <QRegion>
#include <new>

#include "Core/Graphics/PixelRegion.h"
#include "Core/Platform/QtPixelGeometry.h"

namespace NSRavlin {

// Each constructor builds its QRegion inside fNative, so a QRegion larger or more strictly aligned
// than a pointer stops the build here.
static_assert(sizeof(QRegion) <= sizeof(void*) && alignof(QRegion) <= alignof(void*),
              "a region keeps its QRegion in place");

CPixelRegion::CPixelRegion() { new (fNative) QRegion(); }

CPixelRegion::CPixelRegion(const CPixelRect& rect) { new (fNative) QRegion(ToQRect(rect)); }

CPixelRegion::CPixelRegion(const QRegion& native) { new (fNative) QRegion(native); }

// No QRegion lives in the new object's storage yet, so one is constructed there, not assigned. Qt
// shares the data between the copies until one of them changes.
CPixelRegion::CPixelRegion(const CPixelRegion& other) { new (fNative) QRegion(other.MacGetRegion()); }

CPixelRegion& CPixelRegion::operator=(const CPixelRegion& other) {
  MacGetRegion() = other.MacGetRegion();
  return *this;
}

// The QRegion was made by placement new, so its destructor is called by hand; the storage goes
// with the object and must not be deleted.
CPixelRegion::~CPixelRegion() { MacGetRegion().~QRegion(); }

const QRegion& CPixelRegion::MacGetRegion() const {
  // std::launder gives a valid pointer to the QRegion built in the storage, which the cast alone
  // does not.
  return *std::launder(reinterpret_cast<const QRegion*>(fNative));
}

QRegion& CPixelRegion::MacGetRegion() { return *std::launder(reinterpret_cast<QRegion*>(fNative)); }

bool CPixelRegion::IsEmpty() const { return MacGetRegion().isEmpty(); }

CPixelRect CPixelRegion::BoundingRect() const { return ToPixelRect(MacGetRegion().boundingRect()); }

bool CPixelRegion::Intersects(const CPixelRect& rect) const {
  return MacGetRegion().intersects(ToQRect(rect));
}

CPixelRegion CPixelRegion::Intersected(const CPixelRect& rect) const {
  return CPixelRegion(MacGetRegion().intersected(ToQRect(rect)));
}

CPixelRegion CPixelRegion::Intersected(const CPixelRegion& other) const {
  return CPixelRegion(MacGetRegion().intersected(other.MacGetRegion()));
}

bool CPixelRegion::operator==(const CPixelRegion& other) const {
  return MacGetRegion() == other.MacGetRegion();
}

}  // namespace NSRavlin
