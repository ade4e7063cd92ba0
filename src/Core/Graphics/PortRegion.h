#pragma once
// An arbitrary set of pixels in one coordinate space, built from rectangles
// by set operations. It owns one platform region (a QRegion); a rectangle
// stands for the pixels fLeft <= x < fRight, fTop <= y < fBottom, so an
// empty or inverted rectangle adds no pixel.
//
// Main thread only: regions are drawing objects.

#include <cstdint>
#include <vector>

#include "Core/Foundation/Rect.h"
#include "Core/Graphics/PixelRegion.h"

class QRect;
class QRegion;

namespace NSRavlin {

class CRegion {
 public:
  // Empty. Throws std::bad_alloc when no platform region can be made.
  CRegion();
  explicit CRegion(const CRect* rect);
  CRegion(const CRegion& other);  // an independent copy of the set
  // Adopts the platform region: it is disposed of with this object.
  explicit CRegion(QRegion* native);
  // The pixels of a raster region.
  explicit CRegion(const CPixelRegion& pixels);
  ~CRegion();
  CRegion& operator=(const CRegion&) = delete;

  // Forgets the platform region without disposing of it and hands it to
  // the caller; afterwards only destruction is allowed.
  QRegion* DetachNative();
  QRegion* GetNative() const {
    ApplyCuts();
    return fNative;
  }
  // The set as raster pixels (empty once detached).
  CPixelRegion GetPixels() const;

  void OrRegion(const CRegion* other);      // union
  void AndRegion(const CRegion* other);     // intersection
  void SubRegion(const CRegion* other);     // difference
  void InvertRegion(const CRegion* other);  // exclusive-or
  void OrRectangle(const CRect* rect);
  void AndRectangle(const CRect* rect);
  void SubRectangle(const CRect* rect);
  void InvertRectangle(const CRect* rect);
  void SetRectangle(const CRect* rect);
  void Empty();
  void Offset(int16_t dx, int16_t dy);

  bool DoesRegionsOverlap(const CRegion* other) const;
  bool DoesRectangleIntersect(const CRect* rect) const;
  bool IsPointIn(int16_t x, int16_t y) const;
  bool IsEmpty() const;

  // A new platform region equal to the rectangle, owned by the caller.
  static QRegion* CreateNativeRegion(const CRect* rect);
  static void DeleteNativeRegion(QRegion* native);

  // While a batch is open on a region, the differences taken from it are
  // gathered and taken out together when the batch closes or the set is
  // next used: many small cuts out of one region then cost one pass over
  // it instead of one pass each. A region has one batch at a time; a
  // second one on it changes nothing. The batch ends before its region.
  class CCutBatch {
   public:
    explicit CCutBatch(CRegion* region);
    ~CCutBatch();
    CCutBatch(const CCutBatch&) = delete;
    CCutBatch& operator=(const CCutBatch&) = delete;

   private:
    CRegion* fRegion = nullptr;
    std::vector<QRect> fCuts;
  };

 private:
  // Platform half: one platform call per operation.
  void MacUnion(const QRegion* other);
  void MacSect(const QRegion* other);
  void MacDiff(const QRegion* other);
  void MacXor(const QRegion* other);
  void MacSetRect(const CRect* rect);
  void MacSetEmpty();
  // Batched differences: the rectangles of `other` are kept for later;
  // the kept ones are taken out of the set in one difference.
  void MacGatherCuts(const QRegion* other);
  void MacGatherCut(const CRect* rect);
  void MacApplyCuts() const;
  void ApplyCuts() const {
    if (fCuts != nullptr && fNative != nullptr) MacApplyCuts();
  }
  // Asserts, and answers false, when the region was detached; takes out
  // the gathered cuts otherwise.
  bool IsUsable() const;

  QRegion* fNative = nullptr;
  std::vector<QRect>* fCuts = nullptr;  // the open batch's, or null
};

}  // namespace NSRavlin
