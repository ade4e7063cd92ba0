#pragma once
// The one offscreen tile through which every patch canvas paints: four
// columns by thirty rows of the module grid. The application creates the
// one instance at start-up and deletes it at shutdown.

#include <cstdint>

namespace NSRavlin {
class CBitmap32;
}

class CPatchBkgBitmap {
 public:
  static const int16_t kWidth;
  static const int16_t kHeight;

  // A second instance is refused (asserted).
  CPatchBkgBitmap();
  ~CPatchBkgBitmap();
  CPatchBkgBitmap(const CPatchBkgBitmap&) = delete;
  CPatchBkgBitmap& operator=(const CPatchBkgBitmap&) = delete;

  void Dispose();

  static NSRavlin::CBitmap32* gBitmap;
  static CPatchBkgBitmap* gPatchBkgBitmap;
};
