#pragma once
// The framework's one-line text field. Typing never changes the text by
// itself: every key and character the user types, and every pasted
// character, becomes a one-shot change request that exists only while the
// update passes run. The owner reads it in HandleChangeRequests and applies
// it (InsertChange), filters it (beep), or acts on the end of the entry.
// Cut and Clear change the text at once.
//
// CIntegerNumberEditView is a group around one field that accepts digits
// only and reports a new number when the entry ends.
//
// Main thread only.

#include <cstdint>

#include "Core/Interface/NativeControlView.h"

namespace NSRavlin {

class CSingleLineTextEditView : public CNativeControlView {
 public:
  enum EChange : uint8_t { kNone = 34, kASCII = 35, kEditKey = 36, kUserEntryFinished = 37 };
  // What Return and keypad Enter do.
  enum ELoseFocusStyle : uint8_t {
    kEnterFocusesNoItem = 50,
    kPassEnterToSuperView = 51,
    kEnterFocusesNextFocusItem = 52
  };

  class CChange {
   public:
    CChange() = default;
    CChange(const CChange&) = default;
    CChange& operator=(const CChange&) = default;
    EChange fChange = kNone;
    char fASCII = 0;
    CKeySpec fKeySpec;
  };

  static constexpr int16_t kHeight = 26;
  static constexpr int16_t kBorder = 5;  // between the view and its control
  static constexpr int32_t kMaxLength = 255;

  // `maxChars` 1 to 255.
  CSingleLineTextEditView(CGroupView* parent, int32_t maxChars, ELoseFocusStyle style);
  // An item 16 high: the view is the item grown by 3 left and right and by
  // 5 at top and bottom; the item's text is the first text.
  CSingleLineTextEditView(CGroupView* parent, int32_t maxChars, const CDialogItemInfo* item,
                          ELoseFocusStyle style);
  ~CSingleLineTextEditView() override;

  // --- CView slots
  void HandleKeyDownUp(const CKeySpec* key) override;
  // Ctrl+A selects all; Ctrl+X, C and V cut, copy and paste. False for
  // any other chord, which goes on to the menus.
  bool HandleEditChord(const CKeySpec& key);
  void SetMouseCursor() override;
  void HandleFocusLost() override;
  void HandleFocusRecieved() override;
  void SetupMenus(CMenuBar* menuBar) override;
  void HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) override;
  void Draw() override;
  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  CLocalRect GetUsedRectangle() override;
  bool IsBusyWithUser() const override;
  // Backspace and the left and right arrows.
  virtual bool IsValidEditKey(const CKeySpec* key);

  // --- text
  // Ignored while the user edits the field; cut to the maximum; shown at
  // the next update pass.
  void SetString(const char* text);
  // The control's current text (256 bytes).
  void GetString(char* buffer) const;
  void GetString(int32_t start, int32_t count, char* buffer) const;
  int32_t GetStringLength() const;
  void GetSelection(int32_t* start, int32_t* end) const;
  void SetSelection(int32_t start, int32_t end);
  void SelectAll() { SetSelection(0, 32767); }
  // Replaces the selection.
  void InsertChars(const char* text);
  void InsertChar(char c);
  void InsertFromKeySpec(const CKeySpec* key);
  int32_t GetMaxChars() const { return fMaxChars; }
  ELoseFocusStyle GetLoseFocusStyle() const { return fLoseFocusStyle; }

  // --- requests
  void RequestChange(const CKeySpec* key);
  void RequestChange(char c);
  void RequestUserEntryFinished();
  // Takes the pending request.
  bool GetRequestedChange(CChange* out);
  // Applies a request: edit keys and characters; the others change nothing.
  void InsertChange(const CChange& change);
  // Takes and applies the pending request; true only for the end of entry.
  bool GetRequestedChange();
  // Takes the pending request; a character comes out NOT inserted (true),
  // anything else is applied (false).
  bool GetRequestedChange(char* c);

 private:
  void Build(const CLocalRect& viewRect);
  void ReadBack();
  // The view's window holds the keyboard focus in this field.
  bool HoldsKeyboardFocus() const;

  ELoseFocusStyle fLoseFocusStyle;
  char fString[kMaxLength + 1] = {};
  int32_t fMaxChars;
  CChange fRequestedChange;
  bool fMacControlStringOldFlag = false;
  CTextEditRecord* fMacTEHandle = nullptr;
};

class CIntegerNumberEditView : public CGroupView {
 public:
  static constexpr const char* kAllowedIntChars = "0123456789";

  CIntegerNumberEditView(CGroupView* parent, int32_t maxChars,
                         CSingleLineTextEditView::ELoseFocusStyle style);
  // The field lies on the item's rectangle, which must be 26 high.
  CIntegerNumberEditView(CGroupView* parent, int32_t maxChars, const CDialogItemInfo* item,
                         CSingleLineTextEditView::ELoseFocusStyle style);
  ~CIntegerNumberEditView() override;

  void SetupState() override;
  void AddToEndOfTabOrder() override;
  void RemoveFromTabOrder() override;
  void PositionSubViews() override;

  void SetNumber(int32_t number);
  int32_t GetNumber() const { return fCurrentNumber; }
  // True once per new number.
  bool GetRequestedChange(int32_t* number);
  CSingleLineTextEditView* GetEditView() { return &fEditView; }

 private:
  CSingleLineTextEditView fEditView;
  bool fChangeRequested = false;
  int32_t fRequestedNumber = 0;
  int32_t fCurrentNumber = 0;
  [[maybe_unused]] int32_t fMaxChars;  // the edit view keeps the limit
};

}  // namespace NSRavlin
