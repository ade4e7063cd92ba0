#pragma once
// The settings block of one patch: requested voices, velocity and key
// range, pedal mode, bend range, portamento, octave shift and voice
// retriggering, with the voices the synthesizer gives the patch now, the
// patch's DSP load and a button asking for the notes it holds. Every
// change is sent at once as a header change request of the patch; Cancel
// sends back the values shown when the dialog opened. A header change
// from the synthesizer replaces the shown values.
//
// The patch window makes it with new over itself, primes it and runs it
// with DoModalDialog; the framework deletes it when it closes. The
// current-notes button lies below the frames, in the dialog itself.

#include <cstdint>

#include "Core/Interface/BorderView.h"
#include "Core/Interface/CheckBoxView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/RadioButtonView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/UpDownButtonView.h"
#include "Core/Interface/WindowKinds.h"
#include "portable/BubbleAndMolecules/PatchHeader.h"
#include "portable/Tools/SingleLineNumberEditView.h"

class CPatch;

class CDialogPatchSettings : public NSRavlin::CModalDialog {
 public:
  static constexpr int16_t kResourceID = 131;

  // Over the patch window `view`, for the patch it shows.
  CDialogPatchSettings(NSRavlin::CABCWindow* view, CPatch& patch);
  ~CDialogPatchSettings() override;

  uint32_t GetContextHelpID() override { return 10; }
  void HandleChangeRequests() override;
  void SetupState() override;

  void SetValues(const CPatchHeader& header);
  void GetValues(CPatchHeader& header) const;
  void SetControlValues();
  void SetVelRangeMax(int16_t value);
  void SetVelRangeMin(int16_t value);
  void SetKeyRangeMax(int16_t value);
  void SetKeyRangeMin(int16_t value);
  void SetVoicesRequested(int16_t value);
  void SetBendRange(int16_t value);
  void SetPortamentoTime(int16_t value);
  void SendData();
  void ExitDialog();
  void SetUpPatchLoad();

  NSRavlin::CGroupBoxView fGroupVoices;
  NSRavlin::CStaticTextView fVoicesCurrentText;
  CSingleLineNumberEditView fVoicesRequestedEdit;
  NSRavlin::CUpDownButtonView fVoicesRequestedUpDown;
  NSRavlin::CStaticTextView fVoicesRequestedText;
  NSRavlin::CPushButtonView fCurrentNotes;
  NSRavlin::CGroupBoxView fGroupVelRange;
  CSingleLineNumberEditView fVelRangeMaxEdit;
  NSRavlin::CUpDownButtonView fVelRangeMaxUpDown;
  NSRavlin::CStaticTextView fVelRangeMaxText;
  CSingleLineNumberEditView fVelRangeMinEdit;
  NSRavlin::CUpDownButtonView fVelRangeMinUpDown;
  NSRavlin::CStaticTextView fVelRangeMinText;
  NSRavlin::CGroupBoxView fGroupKeyRange;
  CSingleLineNumberEditView fKeyRangeMaxEdit;
  NSRavlin::CUpDownButtonView fKeyRangeMaxUpDown;
  NSRavlin::CStaticTextView fKeyRangeMaxText;
  CSingleLineNumberEditView fKeyRangeMinEdit;
  NSRavlin::CUpDownButtonView fKeyRangeMinUpDown;
  NSRavlin::CStaticTextView fKeyRangeMinText;
  NSRavlin::CGroupBoxView fGroupPedalMode;
  NSRavlin::CRadioButtonGroupView fRadioGroupPedalMode;
  NSRavlin::CRadioButtonView fPedalModeOnOff;
  NSRavlin::CRadioButtonView fPedalModeSustain;
  NSRavlin::CGroupBoxView fGroupBendRange;
  CSingleLineNumberEditView fBendRangeEdit;
  NSRavlin::CUpDownButtonView fBendRangeUpDown;
  NSRavlin::CStaticTextView fBendRangeText;
  NSRavlin::CGroupBoxView fGroupPortamento;
  NSRavlin::CRadioButtonGroupView fRadioGroupPortamento;
  NSRavlin::CRadioButtonView fPortamentoNormal;
  NSRavlin::CRadioButtonView fPortamentoAuto;
  CSingleLineNumberEditView fPortamentoTimeEdit;
  NSRavlin::CUpDownButtonView fPortamentoTimeUpDown;
  NSRavlin::CStaticTextView fPortamentoTimeText;
  NSRavlin::CGroupBoxView fGroupOctShift;
  NSRavlin::CRadioButtonGroupView fRadioGroupOctShift;
  NSRavlin::CRadioButtonView fOctShiftM2;
  NSRavlin::CRadioButtonView fOctShiftM1;
  NSRavlin::CRadioButtonView fOctShift0;
  NSRavlin::CRadioButtonView fOctShiftP1;
  NSRavlin::CRadioButtonView fOctShiftP2;
  NSRavlin::CGroupBoxView fGroupRetrig;
  NSRavlin::CCheckBoxView fMonoVoiceRetrig;
  NSRavlin::CCheckBoxView fPolyVoiceRetrig;
  NSRavlin::CGroupBoxView fGroupResourcesUsed;
  NSRavlin::CStaticTextView fResourcesUsedCycles;
  NSRavlin::CStaticTextView fResourcesUsedPMemory;
  NSRavlin::CStaticTextView fResourcesUsedXMemory;
  NSRavlin::CStaticTextView fResourcesUsedYMemory;
  NSRavlin::CStaticTextView fResourcesUsedZeroPage;
  NSRavlin::CStaticTextView fResourcesUsedDynMem;
  NSRavlin::CPushButtonView fButtonOK;
  NSRavlin::CPushButtonView fButtonCancel;

  NSRavlin::CABCWindow* fPatchView;
  CPatch* fPatch;
  CPatchHeader fOriginalData;
  int32_t fPatchLastChangedTimeStamp = 0;
  int16_t fOctShift = 2;
  int16_t fPedalMode = 0;
  int16_t fPortamento = 0;
  int16_t fVelRangeMax = 127;
  int16_t fVelRangeMin = 0;
  int16_t fKeyRangeMax = 127;
  int16_t fKeyRangeMin = 0;
  int16_t fVoicesRequested = 32;
  int16_t fBendRange = 2;
  int16_t fPortamentoTime = 0;
  bool fMonoRetrig = false;
  bool fPolyRetrig = false;

 private:
  // A step of the arrows or a finished entry in the field: the new value
  // (unclipped) in `value`.
  bool NumberRequest(CSingleLineNumberEditView& edit, NSRavlin::CUpDownButtonView& arrows, int16_t current,
                     int16_t* value);
};
