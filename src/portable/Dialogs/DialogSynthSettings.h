#pragma once
// The system settings of one connected synthesizer, edited live: every
// change is compared with what was last sent and sent from the idle call;
// a settings dump from the synthesizer replaces the values shown; Cancel
// sends back the settings the dialog opened with. The dialog closes by
// itself when its port stops being active.
//
// Made with new, centred and run with DoModalDialog; the framework deletes
// it when it closes.

#include <cstdint>
#include <string>

#include "Core/Interface/BorderView.h"
#include "Core/Interface/CheckBoxView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/RadioButtonView.h"
#include "Core/Interface/SingleLineTextEditView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/UpDownButtonView.h"
#include "Core/Interface/WindowKinds.h"
#include "portable/BubbleAndMolecules/SynthDataSystemInfo.h"
#include "portable/Tools/SingleLineNumberEditView.h"

class CDialogSynthSettings : public NSRavlin::CModalDialog {
 public:
  static constexpr int16_t kResourceID = 132;
  static constexpr int32_t kTitleString = 400128070;
  static constexpr int32_t kSendFailedAlert = 500128006;
  static constexpr int kSlots = 4;

  explicit CDialogSynthSettings(unsigned char port);
  ~CDialogSynthSettings() override;

  uint32_t GetContextHelpID() override { return 30; }
  void HandleChangeRequests() override;
  void SetupState() override;
  void Idle() override;

  void SetValues(const CSynthDataSystemInfo& info);
  void GetValues(CSynthDataSystemInfo& info) const;
  void SetControlValues();
  // Sends the values when they differ from the last sent; true when
  // nothing is left to send.
  bool TrySendData();

  void SetMasterTune(int16_t cents);
  void SetClockRate(int16_t rate);
  void SetClockSync(int16_t beats);
  void SetMidiInVelMin(int16_t velocity);
  void SetMidiInVelMax(int16_t velocity);
  static std::string GetChannelStr(int16_t channel) { return std::to_string(channel); }
  // "440.00Hz" for 0 cents.
  static std::string MasterTuneText(int16_t cents);
  // Space to '}' without the backslash.
  static bool IsAllowedInName(char c);

  // Controls, as the dialog resource lays them out.
  NSRavlin::CGroupBoxView fGroupClock;
  NSRavlin::CRadioButtonGroupView fRadioGroupClockSource;
  NSRavlin::CRadioButtonView fClockSourceInternal;
  NSRavlin::CRadioButtonView fClockSourceExternal;
  NSRavlin::CSingleLineTextEditView fNameEdit;
  NSRavlin::CStaticTextView fNameText;
  CSingleLineNumberEditView fClockRateEdit;
  NSRavlin::CUpDownButtonView fClockRateUpDown;
  NSRavlin::CStaticTextView fClockRateText;
  CSingleLineNumberEditView fClockSyncEdit;
  NSRavlin::CUpDownButtonView fClockSyncUpDown;
  NSRavlin::CStaticTextView fClockSyncText;
  NSRavlin::CStaticTextView fClockSyncText2;
  NSRavlin::CGroupBoxView fGroupKeybMode;
  NSRavlin::CRadioButtonGroupView fRadioGroupKeybMode;
  NSRavlin::CRadioButtonView fKeybModeActSlot;
  NSRavlin::CRadioButtonView fKeybModeSelSlots;
  NSRavlin::CGroupBoxView fGroupKnobMode;
  NSRavlin::CRadioButtonGroupView fRadioGroupKnobMode;
  NSRavlin::CRadioButtonView fKnobModeImmediate;
  NSRavlin::CRadioButtonView fKnobModeHook;
  NSRavlin::CGroupBoxView fGroupPedalPolarity;
  NSRavlin::CRadioButtonGroupView fRadioGroupPedalPolarity;
  NSRavlin::CRadioButtonView fPedalPolarityNormal;
  NSRavlin::CRadioButtonView fPedalPolarityInverted;
  NSRavlin::CGroupBoxView fGroupMidiInVel;
  CSingleLineNumberEditView fMidiInVelMaxEdit;
  NSRavlin::CUpDownButtonView fMidiInVelMaxUpDown;
  NSRavlin::CStaticTextView fMidiInVelMaxText;
  CSingleLineNumberEditView fMidiInVelMinEdit;
  NSRavlin::CUpDownButtonView fMidiInVelMinUpDown;
  NSRavlin::CStaticTextView fMidiInVelMinText;
  NSRavlin::CGroupBoxView fGroupMasterTune;
  CSingleLineNumberEditView fMasterTuneEdit;
  NSRavlin::CUpDownButtonView fMasterTuneUpDown;
  NSRavlin::CStaticTextView fMasterTuneText;
  NSRavlin::CStaticTextView fMasterTuneHertz;
  NSRavlin::CGroupBoxView fGroupProgChange;
  NSRavlin::CCheckBoxView fProgChangeRecvCheck;
  NSRavlin::CCheckBoxView fProgChangeSendCheck;
  NSRavlin::CCheckBoxView fLocalOffCheck;
  NSRavlin::CCheckBoxView fLEDsActiveCheck;
  NSRavlin::CGroupBoxView fChannelGroup;
  // One slot's channel: edit, arrows, label, MIDI-on box.
  struct CChannelControls {
    CChannelControls(NSRavlin::CModalDialog& dialog, NSRavlin::CGroupView* parent, int16_t firstItem);
    CSingleLineNumberEditView fEdit;
    NSRavlin::CUpDownButtonView fUpDown;
    NSRavlin::CStaticTextView fText;
    NSRavlin::CCheckBoxView fCheck;
  };
  CChannelControls fMidiChannelA;
  CChannelControls fMidiChannelB;
  CChannelControls fMidiChannelC;
  CChannelControls fMidiChannelD;
  NSRavlin::CPushButtonView fButtonOK;
  NSRavlin::CPushButtonView fButtonCancel;

  // Values shown.
  int16_t fPedalPolarity = 0;
  int16_t fKnobMode = 0;
  int16_t fKeybMode = 0;
  int16_t fMidiInVelMax = 127;
  int16_t fMidiInVelMin = 0;
  int16_t fMasterTune = 0;
  std::string fMasterTuneStr;
  int16_t fClockSource = 0;
  int16_t fClockRate = 120;
  int16_t fClockSync = 4;
  bool fProgChangeRecv = true;
  bool fProgChangeSend = true;
  bool fLocalOff = false;
  bool fLEDsActive = true;
  int16_t fMidiChannel[kSlots] = {1, 2, 3, 4};
  bool fMidiEnabled[kSlots] = {true, true, true, true};
  std::string fName;

  const unsigned char kPortNumber;
  CSynthDataSystemInfo fOriginalData;
  CSynthDataSystemInfo fLastSentData;
  bool fCloseFlag = false;
  bool fChangedFlag = false;
  int32_t fSynthLastChangedTimeStamp = 0;
  unsigned char kSlotCount = 4;

 protected:
  // Hands the record to the port manager; false while the synthesizer is
  // busy. May throw.
  virtual bool SendToSynth(const CSynthDataSystemInfo& info);

 private:
  CChannelControls& Channel(int slot);
  bool IsPortActive() const;
  // A number field's finished entry, or its arrows' step; every other
  // keystroke goes back to the field. True with the new value.
  static bool NumberRequest(CSingleLineNumberEditView& edit, NSRavlin::CUpDownButtonView& arrows, int16_t current,
                            int16_t* value, bool* stepped);
  void HandleNameRequests();
  // Closes at once, nothing sent.
  void AbortDialog() { TryClosing(); }
  void ExitDialog() { fCloseFlag = true; }
};
