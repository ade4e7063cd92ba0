/*
 * Adapts a patch window to the interface the shortcut commands work on. Each key press gets its
 * own adapter on the stack, which holds a bare reference to the window and so must not outlive the
 * call. The shared key object keeps no window state and becomes reachable for the canvases through
 * the pointer that Install sets.
 */
#include "portable/ShortcutKeys/PatchWindowKeys.h"

#include "Core/Interface/PortApplication.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Cables/PatchView.h"
#include "portable/ShortcutKeys/PatchViewKeys.h"

namespace {

// The commands' view of one patch window, for the length of one key.
class CWindowCommands : public CPatchViewKeysABC {
 public:
  explicit CWindowCommands(CPatchView& window) : fWindow(window) {}

  CPatch* GetPatch() const override { return fWindow.GetPatch(); }
  CPatchBackgroundHints* GetHints(EContext context) override {
    CPatchCanvas* canvas = fWindow.GetCanvas(context);
    // A window may lack the canvas for this context, so a caller can get null.
    return canvas ? &canvas->GetHints() : nullptr;
  }
  void VirtualPushShowMono() override { fWindow.GetSplitter().VirtualPushShowMono(); }
  void VirtualPushShowPoly() override { fWindow.GetSplitter().VirtualPushShowPoly(); }
  void ForceSetup() override { NSRavlin::CApplication::ForceSetup(); }

 private:
  CPatchView& fWindow;
};

}  // namespace

bool CPatchWindowKeys::HandleShortcutKey(CPatchView& window, const NSRavlin::CKeySpec& key) {
  CWindowCommands commands(window);
  return commands.HandleShortcutKey(&key);
}

CPatchWindowKeys& CPatchWindowKeys::Get() {
  static CPatchWindowKeys keys;
  return keys;
}

void CPatchWindowKeys::Install(CPatchWindowKeys* keys) { CPatchCanvasServices::gKeys = keys; }
