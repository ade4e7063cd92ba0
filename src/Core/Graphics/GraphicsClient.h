#pragma once
// What the graphics need of the application object: bitmaps by id (through
// its bitmap cache), word that the screen's pixel format changed, and the
// height of its toolbar window. The application registers itself with
// SetCurrent in its Initialize and takes itself away at clean-up; without
// one, drawing by id raises an assertion and draws nothing.

#include <cstdint>

#include "Core/Graphics/BitmapID.h"

namespace NSRavlin {

class CABCBitmap;
class CBitmapDest;

class CGraphicsClient {
 public:
  virtual ~CGraphicsClient() = default;

  static CGraphicsClient* GetCurrent();
  static void SetCurrent(CGraphicsClient* client);  // null takes it away

  // The cached bitmap, loaded and registered on a miss; null when it cannot
  // be had. The cache keeps it.
  virtual CABCBitmap* GetBitmap(const CBitmapDest* dest, TBitmapID id) = 0;
  virtual void FlushBitmap(TBitmapID id) = 0;
  // The screen's depth or colours changed: every cached bitmap goes.
  virtual void ScreenBitmapDestChanged(const CBitmapDest* dest) = 0;
  // The application toolbar window's frame height, when there is one.
  virtual bool GetToolbarFrameHeight(int16_t* height) const = 0;
};

}  // namespace NSRavlin
