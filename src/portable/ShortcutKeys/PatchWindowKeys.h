#pragma once
// The shortcut table as every patch window asks it: the window hands each
// key that its own escape check left over, and the table's command runs on
// that window.

#include "portable/Cables/PatchCanvasServices.h"

class CPatchWindowKeys : public CPatchWindowKeysABC {
 public:
  bool HandleShortcutKey(CPatchView& window, const NSRavlin::CKeySpec& key) override;

  // The one instance the patch windows use; Install(nullptr) takes it away.
  static CPatchWindowKeys& Get();
  static void Install(CPatchWindowKeys* keys);
};
