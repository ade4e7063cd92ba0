/*
 * Owns the shared offscreen bitmap through static pointers: the first instance allocates it and
 * its destructor frees it.
 */
#include "portable/Cables/PatchBkgBitmap.h"

#include "Core/Graphics/Bitmap.h"
#include "Core/Foundation/Debug.h"
#include "portable/Panel/Panel.h"

const int16_t CPatchBkgBitmap::kWidth = static_cast<int16_t>(4 * CPanel::kWidthQuant);
const int16_t CPatchBkgBitmap::kHeight = static_cast<int16_t>(30 * CPanel::kHeightQuant);
NSRavlin::CBitmap32* CPatchBkgBitmap::gBitmap = nullptr;
CPatchBkgBitmap* CPatchBkgBitmap::gPatchBkgBitmap = nullptr;

CPatchBkgBitmap::CPatchBkgBitmap() {
  if (gBitmap != nullptr || gPatchBkgBitmap != nullptr) {
    _Assert("PatchBkgBitmap", __LINE__);
    return;
  }
  gBitmap = new NSRavlin::CBitmap32(kWidth, kHeight);
  gPatchBkgBitmap = this;
}

CPatchBkgBitmap::~CPatchBkgBitmap() {
  // A refused second instance never became gPatchBkgBitmap, so its end leaves the shared tile
  // alone.
  if (gPatchBkgBitmap != this) return;
  Dispose();
  gPatchBkgBitmap = nullptr;
}

void CPatchBkgBitmap::Dispose() {
  delete gBitmap;
  // Cleared so that the destructor may follow an earlier Dispose.
  gBitmap = nullptr;
}
