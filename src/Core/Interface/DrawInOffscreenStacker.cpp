/*
 * Collects drawing in a bitmap and copies it to the window in one step. The constructor attaches
 * the bitmap, the caller draws, and Blast() detaches and copies; the destructor only frees the
 * bitmap.
 */
#include "Core/Interface/DrawInOffscreenStacker.h"

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapDest.h"
#include "Core/Graphics/BitmapUtils.h"
#include "Core/Graphics/CanvasToWindowLink.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

bool CDrawInOffscreenStacker::gDebugExistsFlag = false;

CDrawInOffscreenStacker::CDrawInOffscreenStacker(CABCWindow* window, CLocalRect rect)
    : fRect(rect), fDestWindow(window) {
  GRAPHIC_REQUIRE(!gDebugExistsFlag);
  gDebugExistsFlag = true;
  CBitmapDest dest;
  // A throwing constructor gets no destructor call, so the flag set above has to be cleared here.
  try {
    fOffscreenCanvas = CBitmapUtils::CreateBitmap(rect.GetWidth(), rect.GetHeight(), &dest);
  } catch (...) {
    // No stacker came to be: the next one may exist.
    gDebugExistsFlag = false;
    throw;
  }
  // After this return the object still exists, so its destructor runs, clears the flag and frees
  // any bitmap that was made.
  if (fOffscreenCanvas == nullptr || window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Window-local coordinates address the bitmap directly.
  fOffscreenCanvas->SetOriginPos(rect.fLeft, rect.fTop);
  fOffscreenCanvas->DrawRect(&fRect, window->GetBackgroundColor());
  window->AttachOffscreen(fOffscreenCanvas);
}

CDrawInOffscreenStacker::~CDrawInOffscreenStacker() {
  GRAPHIC_REQUIRE(gDebugExistsFlag);
  gDebugExistsFlag = false;
  delete fOffscreenCanvas;
  fOffscreenCanvas = nullptr;
}

void CDrawInOffscreenStacker::Blast() {
  if (fOffscreenCanvas == nullptr || fDestWindow == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Undoes the window-local origin set for drawing; fRect alone now places the copy.
  fOffscreenCanvas->SetOriginPos(0, 0);
  fDestWindow->DetachOffscreen();
  CCanvas canvas(fDestWindow->GetCanvasSpec());
  canvas.DrawBitmap(fRect.fLeft, fRect.fTop, fOffscreenCanvas);
}

}  // namespace NSRavlin
