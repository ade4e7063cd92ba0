/*
 * Owns bitmaps through a list of entries, each deleting its bitmap when destroyed, so flushing
 * leaves pointers obtained earlier from Find or the loader dangling. Loading does not search
 * first, so callers must try Find before it to avoid a duplicate.
 */
#include "Core/Graphics/BitmapCache.h"

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapUtils.h"
#include "Core/Graphics/GraphicDebug.h"

namespace NSRavlin {

CBitmapCache::CRegisteredBitmap::CRegisteredBitmap(CABCBitmap* bitmap, TBitmapID bitmapID)
    : fBitmapID(bitmapID), fBitmap(bitmap) {}

CBitmapCache::CRegisteredBitmap::~CRegisteredBitmap() { delete fBitmap; }

CBitmapCache::~CBitmapCache() { FlushAll(); }

void CBitmapCache::Register(CABCBitmap* bitmap, TBitmapID bitmapID) {
  GRAPHIC_REQUIRE(Find(bitmapID) == nullptr);
  fBitmapList.push_back(std::make_unique<CRegisteredBitmap>(bitmap, bitmapID));
}

CABCBitmap* CBitmapCache::Find(TBitmapID bitmapID) const {
  for (const auto& entry : fBitmapList)
    if (entry->fBitmapID == bitmapID) return entry->fBitmap;
  return nullptr;
}

void CBitmapCache::Flush(TBitmapID bitmapID) {
  for (auto it = fBitmapList.begin(); it != fBitmapList.end(); ++it) {
    if ((*it)->fBitmapID == bitmapID) {
      // Erasing destroys the bitmap and invalidates the iterator, hence the immediate return; a
      // later duplicate of the id stays in the list.
      fBitmapList.erase(it);
      return;
    }
  }
}

void CBitmapCache::FlushAll() {
  _Trace("Flushing Bitmap Cache");
  fBitmapList.clear();  // from the head on
}

CABCBitmap* CBitmapCache::LoadAndRegisterFromJPEGResource(const CBitmapDest* bitmapDest,
                                                          TBitmapID bitmapID) {
  // Decoding comes first, so a throw leaves the list unchanged.
  CABCBitmap* bitmap = CBitmapUtils::LoadBitmapFromJPEGResource(bitmapDest, bitmapID);
  Register(bitmap, bitmapID);
  return bitmap;
}

}  // namespace NSRavlin
