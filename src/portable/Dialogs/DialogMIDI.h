#pragma once
// The MIDI setup: for each of the four synthesizer ports, whether it is in
// use and which MIDI input and output device it uses, with the port's
// status. The choice is a private copy of the port manager's state until
// OK or Apply applies it; applying closes and reopens the changed ports
// and saves the choice in the preferences. Two ports in use never share a
// device.
//
// Made with new, centred and run with DoModalDialog; the framework deletes
// it when it closes.

#include <cstdint>
#include <string>

#include "Core/Interface/CheckBoxView.h"
#include "Core/Interface/PopupButtonView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/WindowKinds.h"

class CDialogMIDI : public NSRavlin::CModalDialog {
 public:
  static constexpr int16_t kResourceID = 136;
  static constexpr int kPortCount = 4;
  static constexpr int32_t kSharedDeviceAlert = 500128001;
  static constexpr int32_t kPortNotOpenedAlert = 500128003;

  CDialogMIDI();
  ~CDialogMIDI() override;

  uint32_t GetContextHelpID() override { return 70; }
  void HandleChangeRequests() override;
  void SetupState() override;

  // Checks and applies the choice; false when it was refused.
  bool Apply();
  // No two ports in use share an input or an output device.
  bool CheckValidity() const;
  // The choice differs from the ports as they are.
  bool CheckChange() const;
  void Dispose();

  NSRavlin::CPopupButtonView& GetInputPopup(int port) { return *fPopupButtonIn[port]; }
  NSRavlin::CPopupButtonView& GetOutputPopup(int port) { return *fPopupButtonOut[port]; }
  NSRavlin::CCheckBoxView& GetEnableBox(int port) { return *fCheckBoxEnable[port]; }
  NSRavlin::CStaticTextView& GetStatusText(int port) { return *fStaticTextStatusInfo[port]; }
  NSRavlin::CPushButtonView& GetOKButton() { return fButtonOK; }
  NSRavlin::CPushButtonView& GetCancelButton() { return fButtonCancel; }
  NSRavlin::CPushButtonView& GetApplyButton() { return fButtonApply; }

  int16_t fInSel[kPortCount];
  int16_t fOutSel[kPortCount];
  bool fEnabled[kPortCount];

 private:
  void Build();
  // Opens the port on the devices whose names the pop-ups show.
  static void OpenPort(int port, int16_t inSel, int16_t outSel);

  NSRavlin::CStaticTextView* fStaticTextPort[kPortCount] = {};
  NSRavlin::CStaticTextView fStaticTextIn;
  NSRavlin::CPopupButtonView* fPopupButtonIn[kPortCount] = {};
  NSRavlin::CStaticTextView fStaticTextOut;
  NSRavlin::CPopupButtonView* fPopupButtonOut[kPortCount] = {};
  NSRavlin::CStaticTextView* fStaticTextStatus[kPortCount] = {};
  NSRavlin::CStaticTextView* fStaticTextStatusInfo[kPortCount] = {};
  NSRavlin::CCheckBoxView* fCheckBoxEnable[kPortCount] = {};
  NSRavlin::CPushButtonView fButtonOK;
  NSRavlin::CPushButtonView fButtonCancel;
  NSRavlin::CPushButtonView fButtonApply;
};
