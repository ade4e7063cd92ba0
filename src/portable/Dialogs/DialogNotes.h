#pragma once
// The notes floater: shows and edits the free notes text of the top patch
// (the patch whose window is in front). It follows the top patch; with no
// patch it is empty and disabled. Every edit goes straight into the
// patch's notes, which the patch file keeps.
//
// One at a time, opened, closed and remembered by
// NSRavlin::CWindowToggler<CDialogNotes> through the static hooks below.

#include <cstdint>

#include "Core/Interface/FloaterWindow.h"
#include "Core/Foundation/Rect.h"
#include "Core/Interface/WindowToggler.h"
#include "portable/Tools/EditText.h"

class CPatch;

class CDialogNotes : public NSRavlin::CFloaterWindow {
 public:
  static constexpr int16_t kDefaultWidth = 300;
  static constexpr int16_t kDefaultHeight = 350;
  static constexpr int16_t kDefaultTop = 200;

  CDialogNotes();
  ~CDialogNotes() override;

  uint32_t GetContextHelpID() override { return 20; }
  void HandleChangeRequests() override;
  void SetupState() override;
  void PositionSubViews() override;
  void GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth, int16_t* maxHeight) override;

  // The toggler's hooks.
  static NSRavlin::CGlobalRect GetDefaultPosition();
  static NSRavlin::CGlobalRect DefaultPositionOn(const NSRavlin::CGlobalRect& screen);
  static bool ReadOpenOnStart();
  static void WriteOpenOnStart(bool open);
  static NSRavlin::CGlobalRect ReadOpenPosition();
  static void WriteClosePosition(const NSRavlin::CGlobalRect& frame);

  CEditTextView& GetEditText() { return fEditText; }

 private:
  CEditTextView fEditText;
  CPatch* fLastPatch = nullptr;
};

// The one notes floater: Toggle, Open, Close, IsOpen, InitFromPreferences,
// WriteStateToPreferences.
using CNotesFloaterToggler = NSRavlin::CWindowToggler<CDialogNotes>;
