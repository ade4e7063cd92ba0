#pragma once
// The application's bitmaps by id: decoded on first request, registered,
// and handed out borrowed until flushed. Find is a linear search in
// registration order.

#include <memory>
#include <vector>

#include "Core/Graphics/BitmapID.h"

namespace NSRavlin {

class CABCBitmap;
class CBitmapDest;

class CBitmapCache {
 public:
  class CRegisteredBitmap {
   public:
    CRegisteredBitmap(CABCBitmap* bitmap, TBitmapID bitmapID);
    ~CRegisteredBitmap();  // deletes the bitmap
    CRegisteredBitmap(const CRegisteredBitmap&) = delete;
    CRegisteredBitmap& operator=(const CRegisteredBitmap&) = delete;

    TBitmapID fBitmapID;
    CABCBitmap* fBitmap;
  };

  CBitmapCache() = default;
  ~CBitmapCache();
  CBitmapCache(const CBitmapCache&) = delete;
  CBitmapCache& operator=(const CBitmapCache&) = delete;

  // The cache owns `bitmap` from now on. An id registered twice raises an
  // assertion; the entry is appended anyway and Find keeps the first.
  void Register(CABCBitmap* bitmap, TBitmapID bitmapID);
  CABCBitmap* Find(TBitmapID bitmapID) const;
  void Flush(TBitmapID bitmapID);
  void FlushAll();
  // Decodes the "JPEG" resource of the id for the destination and
  // registers it. A damaged image throws XBadFormat and a missing resource
  // what the resource file throws; nothing is registered then.
  CABCBitmap* LoadAndRegisterFromJPEGResource(const CBitmapDest* bitmapDest, TBitmapID bitmapID);

  int Count() const { return static_cast<int>(fBitmapList.size()); }

 private:
  std::vector<std::unique_ptr<CRegisteredBitmap>> fBitmapList;
};

}  // namespace NSRavlin
