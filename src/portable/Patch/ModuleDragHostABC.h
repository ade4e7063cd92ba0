#pragma once
// The module drags of the patch windows run in the application's clipboard,
// above this layer; the patch reaches it through this interface, which the
// clipboard installs while it lives.

#include <cstdint>

namespace NSRavlin {
class CView;
}
class CPatchSelection;

class CModuleDragHostABC {
 public:
  virtual ~CModuleDragHostABC() = default;

  // Moves or copies the selection when the mouse is dragged from (x, y),
  // absolute area coordinates.
  virtual void BeginMoveOrDragCopyOperation(NSRavlin::CView* source, CPatchSelection* selection,
                                            int16_t x, int16_t y) = 0;
  // Ends a running drag without dropping.
  virtual void Abort() = 0;

  static CModuleDragHostABC* Get() { return gHost; }
  // Gives the one before.
  static CModuleDragHostABC* Install(CModuleDragHostABC* host) {
    CModuleDragHostABC* old = gHost;
    gHost = host;
    return old;
  }

 private:
  static inline CModuleDragHostABC* gHost = nullptr;
};
