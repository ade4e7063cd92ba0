#pragma once
// Storing the patch of one synthesizer slot in a place of that
// synthesizer's flash memory (the focused one's when the slot's is gone):
// a bank pop-up and a program pop-up with the names stored there now. Save sends the store command once the
// synthesizer is free, the answer is awaited in the idle call, a failure
// is shown in an alert, and the dialog closes. The last choice is kept in
// the preferences.
//
// Made with new, primed at its resource position and run with
// DoModalDialog; the framework deletes it when it closes.

#include <cstdint>
#include <string>

#include "Core/Interface/PopupButtonView.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/WindowKinds.h"
#include "portable/Utility/CheckedEnum.h"

class CDialogSavePatchInSynth : public NSRavlin::CModalDialog {
 public:
  enum ESavePatchStatus : uint8_t { kNothing = 0, kSave = 1, kWaitForResult = 2 };
  static constexpr int16_t kResourceID = 134;
  static constexpr uint32_t kProgramCount = 99;

  CDialogSavePatchInSynth(const std::string& name, const TPortNumber& port, const TSlotNumber& slot);
  ~CDialogSavePatchInSynth() override;

  void Draw() override;
  void HandleChangeRequests() override;
  void SetupState() override;
  void Idle() override;

  void BuildSynthName();
  void BuildBankPopup();
  void BuildPatchPopup();
  void ApplySave() { fSaveAction = kSave; }
  void Dispose() {}

  NSRavlin::CMenu fMenuBank;
  NSRavlin::CMenu fMenuPatch;
  NSRavlin::CPushButtonView fButtonSave;
  NSRavlin::CPushButtonView fButtonCancel;
  NSRavlin::CStaticTextView fStaticTextPatchName;
  NSRavlin::CStaticTextView fStaticTextSynth;
  NSRavlin::CStaticTextView fStaticTextBank;
  NSRavlin::CStaticTextView fStaticTextPacth;
  NSRavlin::CPopupButtonView fPopupBank;
  NSRavlin::CPopupButtonView fPopupPatch;
  uint32_t fBankIndex = 0;
  uint32_t fPatchIndex = 0;
  std::string fName;
  ESavePatchStatus fSaveAction = kNothing;
  TPortNumber fPort;
  TSlotNumber fSlot;

 private:
  static bool IsActive(TPortNumber port);
  static bool HasFocus();
};
