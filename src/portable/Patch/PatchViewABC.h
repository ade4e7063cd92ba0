#pragma once
// What the patch document needs of its window, which the patch window
// builds above this layer.

#include <cstdint>
#include <string>

class CPatch;

class CPatchViewABC {
 public:
  enum ESaveRequest : unsigned char {
    kSaveThis = 0,
    kDontSave = 1,
    kSaveNone = 2,
    kCancel = 3,
    kAlertBussy = 4
  };

  virtual ~CPatchViewABC() = default;

  // Redraws the whole window after a change from outside.
  virtual void UpdateQuorvexGraphics() = 0;
  // Lays the two areas out again from the header's splitter position.
  virtual void PositionSubViews() = 0;
  virtual void ReleaseAllDragOperations() = 0;
  virtual CPatch* GetPatch() const = 0;
  // Shows the window for the first time.
  virtual void Prime() = 0;
  // Brings the window to the front.
  virtual void Select() = 0;
  // Asks the window to close; it may ask to save or refuse.
  virtual void TryClosing() = 0;
  // False while the window would refuse to close (one of its dialogs is open).
  virtual bool IsCloseable() const { return true; }
  // The title changed.
  virtual void SetTitle(const std::string& title) = 0;
  // The modal "not saved" alert; kAlertBussy while one is open.
  virtual ESaveRequest SaveAlert(const std::string& patchName, bool moreThanOne) = 0;

  // Stacking index, 0 for the top window; only the patch manager uses it.
  uint16_t fZOrderIndex = 0;
};
