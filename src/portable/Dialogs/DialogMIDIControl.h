#pragma once
// Choosing the MIDI controller that drives one patch parameter: every
// controller the synthesizer accepts, one row each, with its number, its
// name and the module and parameter the patch's controller map already
// assigns to it. The dialog changes nothing itself: OK, Remove or Cancel
// and the chosen controller go back into the caller's variables.
//
// Protocol: new, InitDialog, PrimeAtCentre, DoModalDialog (Run does all
// four); the framework deletes the dialog when it closes.

#include <cstdint>
#include <map>

#include "Core/Interface/ListBoxView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/WindowKinds.h"
#include "portable/BubbleAndMolecules/CtrlMap.h"
#include "portable/Utility/CheckedEnum.h"

class CDialogMIDIControl : public NSRavlin::CModalDialog {
 public:
  enum EAction : unsigned char { kOK = 1, kCancel = 2, kRemove = 3 };
  static constexpr int16_t kResourceID = 137;
  static constexpr int16_t kColumns = 4;

  CDialogMIDIControl();
  ~CDialogMIDIControl() override;

  uint32_t GetContextHelpID() override { return 60; }
  void HandleChangeRequests() override;
  void Idle() override {}
  void PositionSubViews() override;

  // The assignments of `map` (names from the top patch's panels), the
  // caller's controller (its row is selected) and the caller's action;
  // both variables receive the result and must outlive the modal run.
  void InitDialog(const CCtrlMap& map, TMIDICtrlNumber& ctrl, EAction& action);
  // The controller a row shows; 121 (none) for a row without one.
  TMIDICtrlNumber GetCtrlFromRow(uint16_t row) const;
  void SetMatrixFromEdits() {}

  // The whole protocol: `action` starts kCancel; afterwards `ctrl` holds
  // the chosen controller.
  static void Run(const CCtrlMap& map, TMIDICtrlNumber& ctrl, EAction& action);

  NSRavlin::CStringMatrix fStringMatrix;
  int16_t fCurrentRow = -1;
  TMIDICtrlNumber* fSelectedCtrl = nullptr;
  EAction* fAction = nullptr;
  NSRavlin::CListBoxView fListBoxView;
  NSRavlin::CPushButtonView fOK;
  NSRavlin::CPushButtonView fCancel;
  NSRavlin::CPushButtonView fRemoveCtrl;
  std::map<unsigned char, uint16_t> fCtrlRowMap;

 private:
  void Exit(EAction action);
};
