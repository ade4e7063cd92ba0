#pragma once
// A set of raster pixels (a port's clip and visible regions, what a scroll
// uncovered): rectangles joined by set operations. The platform half keeps
// the set in one platform region (a QRegion), whose copies share their
// data until one of them changes, so a region is passed and kept by value.
//
// Main thread only: regions are drawing objects.

#include "Core/Graphics/PixelGeometry.h"

class QRegion;

namespace NSRavlin {

class CPixelRegion {
 public:
  CPixelRegion();  // no pixels
  explicit CPixelRegion(const CPixelRect& rect);
  CPixelRegion(const CPixelRegion& other);
  CPixelRegion& operator=(const CPixelRegion& other);
  ~CPixelRegion();

  bool IsEmpty() const;
  // The smallest rectangle holding every pixel; no pixels at 0,0 when empty.
  CPixelRect BoundingRect() const;
  bool Intersects(const CPixelRect& rect) const;
  CPixelRegion Intersected(const CPixelRect& rect) const;
  CPixelRegion Intersected(const CPixelRegion& other) const;
  bool operator==(const CPixelRegion& other) const;

  // Platform half: the platform region holding the set.
  explicit CPixelRegion(const QRegion& native);
  const QRegion& MacGetRegion() const;
  QRegion& MacGetRegion();

 private:
  // The platform region lives in place (it is one pointer to shared data):
  // copying a region then costs no allocation.
  alignas(void*) unsigned char fNative[sizeof(void*)];
};

}  // namespace NSRavlin
