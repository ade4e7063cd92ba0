/*
 * Ties a window to the attribute proxy through which canvases draw on it, either on the window's
 * own port or on an offscreen bitmap. Links on one window form a stack through fPrevious, with the
 * window pointing at the top one. Links are reference counted, and the last Detach unlinks and
 * deletes the object, so a link must be created with new.
 */
#include "Core/Graphics/CanvasToWindowLink.h"

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/CanvasAttributeProxy.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/PortWindow.h"

namespace NSRavlin {

CCanvasToWindowLink::CCanvasToWindowLink(CABCWindow* window) : fWindow(window) {
  if (window == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  Install();
  CGrafPort* port = window->MacGetGrafPort();
  GRAPHIC_REQUIRE(port != nullptr);
  fProxy = new CCanvasAttributeProxy(CMacSuperPort(port));
  // Marks the proxy as this link's own, so that the last Detach deletes it.
  fAllocatedProxyFlag = true;
  if (port == nullptr) return;
  fProxy->Reset();
  MacMakeCurrent(fProxy->MacGetSuperPort());
  port->SetBackColor(kMacWhite);
  GRAPHIC_ASSERT(port->GetBackColor().red == 65535 && port->GetBackColor().green == 65535 &&
                 port->GetBackColor().blue == 65535);
  GRAPHIC_ASSERT(fProxy->DebugIsInSync());
}

CCanvasToWindowLink::CCanvasToWindowLink(CABCWindow* window, CABCBitmap* bitmap)
    : fWindow(window), fOffscreenBitmap(bitmap) {
  GRAPHIC_REQUIRE(window != nullptr);
  GRAPHIC_REQUIRE(bitmap != nullptr);
  GRAPHIC_ASSERT(bitmap == nullptr || bitmap->GetProxy()->DebugIsInSync());
  // The proxy stays the bitmap's property, so fAllocatedProxyFlag is not set here. The bitmap must
  // outlive the link.
  if (bitmap != nullptr) fProxy = bitmap->GetProxy();
  if (window != nullptr) Install();
}

void CCanvasToWindowLink::Install() {
  // The former top is remembered before it is replaced; Detach puts it back.
  fPrevious = fWindow->fCanvasToWindowLink;
  fWindow->fCanvasToWindowLink = this;
}

CCanvasToWindowLink::~CCanvasToWindowLink() = default;

void CCanvasToWindowLink::Attach() {
  GRAPHIC_REQUIRE(fRefCount >= 1);
  ++fRefCount;
}

void CCanvasToWindowLink::Detach() {
  GRAPHIC_REQUIRE(fRefCount >= 1);
  if (--fRefCount > 0) return;
  if (fAllocatedProxyFlag) delete fProxy;
  fProxy = nullptr;
  if (fWindow != nullptr) {
    if (fWindow->fCanvasToWindowLink == this) {
      fWindow->fCanvasToWindowLink = fPrevious;
    } else {
      // A link below the top goes first (its canvas outlived the
      // offscreen over it): take it out of the stack, keep the top.
      for (CCanvasToWindowLink* l = fWindow->fCanvasToWindowLink; l != nullptr; l = l->fPrevious)
        if (l->fPrevious == this) {
          l->fPrevious = fPrevious;
          break;
        }
    }
  }
  // No member may be touched after this, nor may the caller use the link again after its last
  // Detach.
  delete this;
}

int16_t CCanvasToWindowLink::GetRefCount() const {
  GRAPHIC_REQUIRE(fRefCount > 0);
  return fRefCount;
}

}  // namespace NSRavlin
