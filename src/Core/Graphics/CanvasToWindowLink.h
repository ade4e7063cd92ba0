#pragma once
// Where a window's drawing lands: in the window itself (its port over its
// backing buffer) or in a bitmap attached to it as an offscreen.
//
// A window holds its current link in CABCWindow::fCanvasToWindowLink. Links
// of one window form a stack through fPrevious: an offscreen link is pushed
// over the window's own link (or over none) and popped when its last holder
// lets it go. Every CCanvas holds one reference.
//
// The window side (CABCWindow) gives this class access to its
// fCanvasToWindowLink (friend) and its port (MacGetGrafPort).

#include <cstdint>

namespace NSRavlin {

class CABCWindow;
class CABCBitmap;
class CCanvasAttributeProxy;

class CCanvasToWindowLink {
 public:
  // The window's own link: a new proxy on the window's port, reset, made
  // current; back colour white.
  explicit CCanvasToWindowLink(CABCWindow* window);
  // An offscreen link: drawing goes to `bitmap`, through its own proxy.
  CCanvasToWindowLink(CABCWindow* window, CABCBitmap* bitmap);
  CCanvasToWindowLink(const CCanvasToWindowLink&) = delete;
  CCanvasToWindowLink& operator=(const CCanvasToWindowLink&) = delete;

  void Attach();
  // At a count of 0 the link deletes itself (and the proxy it made) and
  // reinstates the previous link as the window's link.
  void Detach();

  int16_t GetRefCount() const;
  CABCWindow* GetWindow() const { return fWindow; }
  CABCBitmap* GetOffscreenBitmap() const { return fOffscreenBitmap; }
  CCanvasAttributeProxy* GetProxy() const { return fProxy; }
  CCanvasToWindowLink* GetPrevious() const { return fPrevious; }

 private:
  ~CCanvasToWindowLink();
  void Install();

  CABCWindow* fWindow = nullptr;
  CABCBitmap* fOffscreenBitmap = nullptr;
  bool fAllocatedProxyFlag = false;
  CCanvasAttributeProxy* fProxy = nullptr;
  int16_t fRefCount = 1;
  CCanvasToWindowLink* fPrevious = nullptr;
};

}  // namespace NSRavlin
