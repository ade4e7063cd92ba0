#pragma once
// A free-text field over the control manager's edit-text control, for a
// patch's notes: keys pass through the framework to the control, Return
// starts a new line (the text is CR-separated Mac Roman), and every key
// the user types is reported as a change. Ctrl+A, C, X, V, Z, Shift+Z and
// Y select all, copy, cut, paste, undo and redo, and Ctrl+Home and End go
// to the ends of the text, as in a Qt text field; any other chord goes on
// to the menus and never types its letter. The text shows one line per
// line from the top left, wraps at the right edge and scrolls (with the
// caret and the wheel) when it is longer than the field.

#include <cstdint>
#include <string>

#include "Core/Interface/NativeControlView.h"

class CEditTextView : public NSRavlin::CNativeControlView {
 public:
  // Needs a window: the control is made in the parent's window, out of
  // view until its owner places it.
  explicit CEditTextView(NSRavlin::CGroupView* parent);
  ~CEditTextView() override;

  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override;
  void Draw() override;
  void UpdateGraphics() override;
  void PositionChanged(const NSRavlin::CLocalRect* oldRect, const NSRavlin::CLocalRect* newRect) override;
  bool Wheel(const NSRavlin::CWheelSpec& wheel) override;

  // True once after the user typed.
  bool HasStringChanged();
  // The whole text, however long: the patch file keeps notes of any
  // length, so nothing shown is lost when it goes into the patch.
  std::string GetString() const;
  void SetString(const std::string& text);
  // The text's size in bytes.
  int32_t GetStringLength() const;
  void Dispose() {}

 private:
  bool HandleEditChord(const NSRavlin::CKeySpec& key);
  static void PutOnClipboard(const std::string& text);
  static std::string TextFromClipboard();

  bool fChangeRequested = false;
};
