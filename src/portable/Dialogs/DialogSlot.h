#pragma once
// Choosing where a patch goes: one slot of one connected synthesizer, or
// "Local" (a patch of the editor only). Built in code: one frame per
// active port listing its slots with the name of the patch each holds,
// one radio button per slot, "Local", and OK, Cancel and, on request,
// Upload. The layout follows the ports while the dialog is open.
//
// The caller owns a CDialogSlotInfo, makes the dialog with new over it,
// centres it (PrimeAtCentre), runs it with DoModalDialog and reads the
// record afterwards; the framework deletes the dialog.

#include <cstdint>
#include <string>

#include "Core/Interface/BorderView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/RadioButtonView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/WindowKinds.h"
#include "portable/Utility/CheckedEnum.h"

class CDialogSlot : public NSRavlin::CModalDialog {
 public:
  enum EExitButton : uint8_t { kOK = 0, kCancel = 1, kUpload = 2, kNone = 3 };
  static constexpr int kPortCount = 4;
  static constexpr int kSlotCount = 4;
  static constexpr unsigned char kLocalPort = 4;

  class CDialogSlotInfo {
   public:
    CDialogSlotInfo(std::string patchName, bool uploadable)
        : fPatchName(std::move(patchName)), fUploadable(uploadable) {}

    void SetUploadable(bool uploadable) { fUploadable = uploadable; }
    void SetSelected(TPortNumber port, TSlotNumber slot) {
      fPort = TPortOrNone(static_cast<unsigned char>(port));
      fSlot = slot;
    }
    void SetLocalSelected() {
      fPort = TPortOrNone(kLocalPort);
      fSlot = TSlotNumber(0);
    }
    // For callers that skip the dialog.
    void SetNotCancel() { fExitButton = kOK; }

    EExitButton GetExitButton() const;
    bool IsOK() const { return GetExitButton() == kOK; }
    bool IsUpload() const { return GetExitButton() == kUpload; }
    bool IsCancel() const { return GetExitButton() == kCancel; }
    bool IsLocalSelected() const { return fPort == kLocalPort; }
    TSlotNumber GetSelectedSlot() const { return fSlot; }
    // Only meaningful when a slot is selected.
    TPortNumber GetSelectedPort() const;

    std::string fPatchName;
    EExitButton fExitButton = kNone;
    TSlotNumber fSlot = TSlotNumber(0);
    TPortOrNone fPort = TPortOrNone(kLocalPort);
    bool fUploadable;
  };

  explicit CDialogSlot(CDialogSlotInfo& info);
  ~CDialogSlot() override;

  void HandleChangeRequests() override;
  void SetupState() override;

  void BuildLayout();
  void UpdateLayout();
  void SetNames();
  void CalcSelectedButton();
  void CalcSelectedPortAndSlot();
  void ExitDialog(EExitButton button);
  void Dispose();
  void DisposeButtonsAndGroups();

  CDialogSlotInfo* fInfo;
  NSRavlin::CRadioButtonGroupView* fRadioButtonGroup = nullptr;
  NSRavlin::CGroupBoxView* fGroupBox[kPortCount] = {};
  NSRavlin::CRadioButtonView* fRadioButtons[kPortCount][kSlotCount] = {};
  NSRavlin::CRadioButtonView* fVirtualRadioBut = nullptr;
  NSRavlin::CStaticTextView* fPatchNames[kPortCount][kSlotCount] = {};
  unsigned char fSlotCount[kPortCount] = {};
  int16_t fSelectedButton = 0;
  unsigned char fSelectedPort;
  unsigned char fSelectedSlot;
  NSRavlin::CPushButtonView fButtonOK;
  NSRavlin::CPushButtonView fButtonCancel;
  NSRavlin::CPushButtonView* fButtonUpload = nullptr;
};
