#pragma once
// Packages the steps of flicker-free drawing into a window: a bitmap of the
// area, filled with the window's background, is attached as the window's
// offscreen; Blast() detaches it and copies it into the window. At most
// one stacker exists at a time.

#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CABCWindow;
class CABCBitmap;

class CDrawInOffscreenStacker {
 public:
  CDrawInOffscreenStacker(CABCWindow* window, CLocalRect rect);
  ~CDrawInOffscreenStacker();
  CDrawInOffscreenStacker(const CDrawInOffscreenStacker&) = delete;
  CDrawInOffscreenStacker& operator=(const CDrawInOffscreenStacker&) = delete;

  void Blast();
  CABCBitmap* GetBitmap() const { return fOffscreenCanvas; }

 private:
  CLocalRect fRect;
  CABCWindow* fDestWindow = nullptr;
  CABCBitmap* fOffscreenCanvas = nullptr;

  static bool gDebugExistsFlag;
};

}  // namespace NSRavlin
