#pragma once
// What a patch canvas and the patch window call in the layers above this
// library: the module clipboard, the dialogs and the shortcut keys. Those
// fill these in; a canvas or window works without them (it then pastes
// nothing, opens no dialogs and leaves every key to the framework).

#include <cstdint>
#include <string>

#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/Pixel.h"

namespace NSRavlin {
class CABCWindow;
class CKeySpec;
class CView;
}  // namespace NSRavlin
class CPatch;
class CPatchBackground;
class CPatchView;

// The module clipboard's drag engine, as the canvases and windows use it.
class CPatchClipboardABC {
 public:
  virtual ~CPatchClipboardABC() = default;
  virtual void RegisterDropListner(CPatchBackground* canvas) = 0;
  virtual void RemoveDropListner(CPatchBackground* canvas) = 0;
  // The XOR outline boxes over the canvas; with `onlyCurrent` only when the
  // canvas is the drag's current target.
  virtual void DrawSelectionBoxes(CPatchBackground* canvas, bool onlyCurrent) = 0;
  virtual void BeginContextMenuPasteOperation(NSRavlin::CView* view, unsigned char type) = 0;
  virtual void BeginKeybPasteOperation(NSRavlin::CView* view) = 0;
  virtual void CopySelection(CPatch& patch) = 0;
  virtual bool IsEmpty() const = 0;
};

// The dialogs and the shortcut keys of a patch window.
class CPatchWindowDialogsABC {
 public:
  // What the slot dialog chose.
  struct SSlotChoice {
    bool fLocal = false;
    unsigned char fPort = 0;
    unsigned char fSlot = 0;
  };
  enum ESaveAnswer : unsigned char { kSaveThis = 0, kDontSave = 1, kSaveNone = 2, kCancel = 3 };

  virtual ~CPatchWindowDialogsABC() = default;
  // Modal; the window keeps it as its open settings dialog meanwhile.
  virtual void RunPatchSettings(CPatchView& window) = 0;
  // False when cancelled.
  virtual bool RunSlotDialog(CPatchView& window, const std::string& flashName,
                             SSlotChoice& choice) = 0;
  virtual void RunSaveInSynth(CPatchView& window, const std::string& flashName, unsigned char port,
                              unsigned char slot) = 0;
  // The name dialog; true when confirmed (`name` changed in place).
  virtual bool RunNameDialog(CPatchView& window, const std::string& title, std::string& name,
                             std::size_t maxLength, TPixel point) = 0;
  // The "not saved" alert (dialog 135).
  virtual ESaveAnswer RunSaveAlert(const std::string& name, bool allowSaveNone) = 0;
};

// The patch window's shortcut table (the keys library lies above this one).
class CPatchWindowKeysABC {
 public:
  virtual ~CPatchWindowKeysABC() = default;
  // True when the key was a patch-window command and was carried out on
  // the window.
  virtual bool HandleShortcutKey(CPatchView& window, const NSRavlin::CKeySpec& key) = 0;
};

// Where the layers above install their halves; each may stay empty.
struct CPatchCanvasServices {
  static inline CPatchClipboardABC* gClipboard = nullptr;
  static inline CPatchWindowDialogsABC* gDialogs = nullptr;
  static inline CPatchWindowKeysABC* gKeys = nullptr;
};
