#pragma once
// What a patch canvas and the patch window call in the parameter hints, the
// cable drag engine, the module clipboard, the dialogs and the shortcut
// keys. Those are built beside or above this library and fill these in; a
// canvas or window works without them (it then shows no hints, starts no
// drags and opens no dialogs).

#include <cstdint>
#include <memory>
#include <string>

#include "portable/Patch/ParamSpec.h"
#include "portable/Utility/Pixel.h"

namespace NSRavlin {
class CABCWindow;
class CKeySpec;
class CView;
}  // namespace NSRavlin
class CCableDragDropManager;
class CPatch;
class CPatchBackground;
class CPatchCanvas;
class CPatchView;
class CPnlHole;

// The parameter hints of one canvas, in absolute area coordinates.
class CHintViewListABC {
 public:
  virtual ~CHintViewListABC() = default;
  virtual void Idle() = 0;
  // Draws the hints into the window's current port (or offscreen).
  virtual void Draw(NSRavlin::CABCWindow& window) = 0;
  virtual void InvalidateAll() = 0;
  virtual void RemoveAll() = 0;
  virtual void InvalidateHintsInModule(unsigned char moduleID) = 0;
  virtual void TransposeHintsInModule(unsigned char moduleID, TPixel shift) = 0;
  // The canvas's inner corner moved by `shift`.
  virtual void Transpose(TPixel shift) = 0;
  virtual void UpdateParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void InsertStaticParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void InsertDelayedParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void ConvertToTimeoutParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void RemoveParamHint(unsigned char moduleID, unsigned char paramNo) = 0;
  virtual void InsertTimeoutHint(const std::string& text, short x, short y,
                                 const CParamSpec& key) = 0;
};

// The cable drag-and-drop engine of one canvas.
class CCableDragDropManagerABC {
 public:
  virtual ~CCableDragDropManagerABC() = default;
  // The engine itself, as the modules' connector registration names it.
  virtual CCableDragDropManager& GetManager() = 0;
  virtual void Abort() = 0;
  virtual void RegisterDropListner(CPnlHole* hole) = 0;
  virtual void RemoveDropListner(CPnlHole* hole) = 0;
  virtual void BeginCableDrag(CPnlHole* hole) = 0;
  virtual void BeginCableMove(CPnlHole* hole) = 0;
  // The XOR rubber line of a drag in progress (a second call erases it).
  virtual void DrawRubberLine() = 0;
};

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
  // The shortcut table: true when the key was a patch-window command and
  // was carried out on the window.
  virtual bool HandleShortcutKey(CPatchView& window, const NSRavlin::CKeySpec& key) = 0;
};

// Where the layers above install their halves; each may stay empty.
struct CPatchCanvasServices {
  using THintsMaker = std::unique_ptr<CHintViewListABC> (*)(CPatchCanvas& canvas);
  using TCableDragMaker = std::unique_ptr<CCableDragDropManagerABC> (*)(CPatchCanvas& canvas);

  static inline THintsMaker gMakeHints = nullptr;
  static inline TCableDragMaker gMakeCableDragManager = nullptr;
  static inline CPatchClipboardABC* gClipboard = nullptr;
  static inline CPatchWindowDialogsABC* gDialogs = nullptr;
};
