/*
 * Edits the header of one patch while the patch stays in use. SetValues unpacks a header into
 * members, SetControlValues shows the members, HandleChangeRequests alters them from the controls,
 * and SendData packs them with GetValues and requests the change from the patch. Edits are sent as
 * they are made, so Cancel has to send the header saved at opening. SetupState loads the members
 * again when the patch's header has a newer time stamp than the dialog's last change.
 */
#include "portable/Dialogs/DialogPatchSettings.h"

#include <string>

#include "Core/Foundation/Convert.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Timer.h"
#include "portable/Dialogs/DialogNumberFields.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchLoad.h"

using namespace NSRavlin;

namespace {

constexpr auto kEnterToDialog = CSingleLineTextEditView::kPassEnterToSuperView;
constexpr int32_t kNumberLength = 28;

// Clips in 32 bits and narrows afterwards, so both limits must themselves fit in 16 bits.
int16_t Clip(int32_t value, int32_t low, int32_t high) {
  return static_cast<int16_t>(ClipValue(value, low, high));
}

// Joins both loads into one text: the label "Cycles: " with 12 and 3 gives "Cycles: 12/3", poly
// first.
std::string LoadText(const char* label, int32_t poly, int32_t mono) {
  return label + std::to_string(poly) + "/" + std::to_string(mono);
}

}  // namespace

// The patch is kept by pointer and used until the dialog closes, so it must outlive the dialog.
// C++ builds members in the order the class declares them, whatever the order of this list, so a
// group box has to be declared ahead of the controls that take it as their parent.
CDialogPatchSettings::CDialogPatchSettings(CABCWindow* view, CPatch& patch)
    : CModalDialog(view, kNoContextHelp, kResourceID),
      fGroupVoices(GetRootView(), GetDialogItemInfo(3)),
      fVoicesCurrentText(&fGroupVoices, GetDialogItemInfo(7)),
      fVoicesRequestedEdit(&fGroupVoices, kNumberLength, GetDialogItemInfo(5), kEnterToDialog),
      fVoicesRequestedUpDown(&fGroupVoices, GetDialogItemInfo(6)),
      fVoicesRequestedText(&fGroupVoices, GetDialogItemInfo(4)),
      fCurrentNotes(GetRootView(), GetDialogItemInfo(51)),
      fGroupVelRange(GetRootView(), GetDialogItemInfo(8)),
      fVelRangeMaxEdit(&fGroupVelRange, kNumberLength, GetDialogItemInfo(10), kEnterToDialog),
      fVelRangeMaxUpDown(&fGroupVelRange, GetDialogItemInfo(11)),
      fVelRangeMaxText(&fGroupVelRange, GetDialogItemInfo(9)),
      fVelRangeMinEdit(&fGroupVelRange, kNumberLength, GetDialogItemInfo(13), kEnterToDialog),
      fVelRangeMinUpDown(&fGroupVelRange, GetDialogItemInfo(14)),
      fVelRangeMinText(&fGroupVelRange, GetDialogItemInfo(12)),
      fGroupKeyRange(GetRootView(), GetDialogItemInfo(15)),
      fKeyRangeMaxEdit(&fGroupKeyRange, kNumberLength, GetDialogItemInfo(17), kEnterToDialog),
      fKeyRangeMaxUpDown(&fGroupKeyRange, GetDialogItemInfo(18)),
      fKeyRangeMaxText(&fGroupKeyRange, GetDialogItemInfo(16)),
      fKeyRangeMinEdit(&fGroupKeyRange, kNumberLength, GetDialogItemInfo(20), kEnterToDialog),
      fKeyRangeMinUpDown(&fGroupKeyRange, GetDialogItemInfo(21)),
      fKeyRangeMinText(&fGroupKeyRange, GetDialogItemInfo(19)),
      fGroupPedalMode(GetRootView(), GetDialogItemInfo(22)),
      fRadioGroupPedalMode(&fGroupPedalMode),
      fPedalModeOnOff(&fRadioGroupPedalMode, GetDialogItemInfo(24)),
      fPedalModeSustain(&fRadioGroupPedalMode, GetDialogItemInfo(23)),
      fGroupBendRange(GetRootView(), GetDialogItemInfo(25)),
      fBendRangeEdit(&fGroupBendRange, kNumberLength, GetDialogItemInfo(26), kEnterToDialog),
      fBendRangeUpDown(&fGroupBendRange, GetDialogItemInfo(27)),
      fBendRangeText(&fGroupBendRange, GetDialogItemInfo(28)),
      fGroupPortamento(GetRootView(), GetDialogItemInfo(29)),
      fRadioGroupPortamento(&fGroupPortamento),
      fPortamentoNormal(&fRadioGroupPortamento, GetDialogItemInfo(30)),
      fPortamentoAuto(&fRadioGroupPortamento, GetDialogItemInfo(31)),
      fPortamentoTimeEdit(&fGroupPortamento, kNumberLength, GetDialogItemInfo(33), kEnterToDialog),
      fPortamentoTimeUpDown(&fGroupPortamento, GetDialogItemInfo(34)),
      fPortamentoTimeText(&fGroupPortamento, GetDialogItemInfo(32)),
      fGroupOctShift(GetRootView(), GetDialogItemInfo(35)),
      fRadioGroupOctShift(&fGroupOctShift),
      fOctShiftM2(&fRadioGroupOctShift, GetDialogItemInfo(36)),
      fOctShiftM1(&fRadioGroupOctShift, GetDialogItemInfo(37)),
      fOctShift0(&fRadioGroupOctShift, GetDialogItemInfo(38)),
      fOctShiftP1(&fRadioGroupOctShift, GetDialogItemInfo(39)),
      fOctShiftP2(&fRadioGroupOctShift, GetDialogItemInfo(40)),
      fGroupRetrig(GetRootView(), GetDialogItemInfo(48)),
      fMonoVoiceRetrig(&fGroupRetrig, GetDialogItemInfo(50)),
      fPolyVoiceRetrig(&fGroupRetrig, GetDialogItemInfo(49)),
      fGroupResourcesUsed(GetRootView(), GetDialogItemInfo(41)),
      fResourcesUsedCycles(&fGroupResourcesUsed, GetDialogItemInfo(42)),
      fResourcesUsedPMemory(&fGroupResourcesUsed, GetDialogItemInfo(43)),
      fResourcesUsedXMemory(&fGroupResourcesUsed, GetDialogItemInfo(44)),
      fResourcesUsedYMemory(&fGroupResourcesUsed, GetDialogItemInfo(45)),
      fResourcesUsedZeroPage(&fGroupResourcesUsed, GetDialogItemInfo(46)),
      fResourcesUsedDynMem(&fGroupResourcesUsed, GetDialogItemInfo(47)),
      fButtonOK(GetRootView(), GetDialogItemInfo(1)),
      fButtonCancel(GetRootView(), GetDialogItemInfo(2)),
      fPatchView(view),
      fPatch(&patch) {
  // A copy of the header as it was at opening; Cancel goes back to it.
  fOriginalData = fPatch->GetRequestedPatchHeader();
  // Starting from the patch's own stamp keeps the first set-up pass from loading the same header
  // again.
  fPatchLastChangedTimeStamp = static_cast<int32_t>(fPatch->GetRequestPatchHeaderTimeStamp());

  // The radio groups take their extent from their buttons, which exist by now.
  fRadioGroupOctShift.AutoPositionToSubViews();
  fRadioGroupPedalMode.AutoPositionToSubViews();
  fRadioGroupPortamento.AutoPositionToSubViews();

  AddToEndOfTabOrder(&fButtonOK);
  AddToEndOfTabOrder(&fVoicesRequestedEdit);
  AddToEndOfTabOrder(&fVoicesRequestedUpDown);
  AddToEndOfTabOrder(&fCurrentNotes);
  AddToEndOfTabOrder(&fVelRangeMaxEdit);
  AddToEndOfTabOrder(&fVelRangeMaxUpDown);
  AddToEndOfTabOrder(&fVelRangeMinEdit);
  AddToEndOfTabOrder(&fVelRangeMinUpDown);
  AddToEndOfTabOrder(&fKeyRangeMaxEdit);
  AddToEndOfTabOrder(&fKeyRangeMaxUpDown);
  AddToEndOfTabOrder(&fKeyRangeMinEdit);
  AddToEndOfTabOrder(&fKeyRangeMinUpDown);
  AddToEndOfTabOrder(&fRadioGroupPedalMode);
  AddToEndOfTabOrder(&fBendRangeEdit);
  AddToEndOfTabOrder(&fBendRangeUpDown);
  AddToEndOfTabOrder(&fRadioGroupPortamento);
  AddToEndOfTabOrder(&fPortamentoTimeEdit);
  AddToEndOfTabOrder(&fPortamentoTimeUpDown);
  AddToEndOfTabOrder(&fRadioGroupOctShift);
  AddToEndOfTabOrder(&fButtonCancel);

  // The load figures are filled in here and SetupState does not renew them, unlike the voice
  // count.
  SetUpPatchLoad();
  SetDefaultItem(&fButtonOK);
  SetCancelItem(&fButtonCancel);
  SetFocusView(&fButtonOK);

  // Fills the members alone; the controls receive the values at the next set-up pass.
  SetValues(fOriginalData);
  SetCenterPositionRecommendedByClass();
}

CDialogPatchSettings::~CDialogPatchSettings() {
  // The OK button is destroyed before the base class, which must not keep it as its default item.
  if (GetDefaultItem() != nullptr) SetDefaultItem(nullptr);
}

// The setters bring a request from a field or its arrows into the range of its parameter: a
// velocity of 300 becomes 127 and one of -5 becomes 0. They change the member and send nothing;
// HandleChangeRequests does the sending.
void CDialogPatchSettings::SetVelRangeMax(int16_t value) { fVelRangeMax = Clip(value, 0, 127); }
void CDialogPatchSettings::SetVelRangeMin(int16_t value) { fVelRangeMin = Clip(value, 0, 127); }
void CDialogPatchSettings::SetKeyRangeMax(int16_t value) { fKeyRangeMax = Clip(value, 0, 127); }
void CDialogPatchSettings::SetKeyRangeMin(int16_t value) { fKeyRangeMin = Clip(value, 0, 127); }
// At least one voice is always requested: an entry of 0 becomes 1, and 40 becomes 32.
void CDialogPatchSettings::SetVoicesRequested(int16_t value) { fVoicesRequested = Clip(value, 1, 32); }
void CDialogPatchSettings::SetBendRange(int16_t value) { fBendRange = Clip(value, 0, 24); }
void CDialogPatchSettings::SetPortamentoTime(int16_t value) { fPortamentoTime = Clip(value, 0, 127); }

// Turns a header into the dialog's own form, in which modes and octave shift are radio button
// positions. GetValues is the inverse, so a change to a mapping here needs its counterpart there.
void CDialogPatchSettings::SetValues(const CPatchHeader& header) {
  // Shifts of -2 to +2 become positions 0 to 4: no shift is position 2, and +1 is position 3.
  fOctShift = static_cast<int16_t>(header.GetOctaveShift() + 2);
  switch (header.GetPedalMode()) {
    case CPatchHeader::kOnOff: fPedalMode = 0; break;
    case CPatchHeader::kSustain: fPedalMode = 1; break;
    // A mode the dialog has no button for asserts and then selects the first position, so the
    // member still holds a position GetValues accepts.
    default: _Assert(__FILE__, __LINE__); fPedalMode = 0; break;
  }
  switch (header.GetPortamentoMode()) {
    case CPatchHeader::kNormal: fPortamento = 0; break;
    case CPatchHeader::kAuto: fPortamento = 1; break;
    default: _Assert(__FILE__, __LINE__); fPortamento = 0; break;
  }
  // Taken from the header without the clipping that user entries get from the setters.
  fVelRangeMax = header.GetVelRangeMax();
  fVelRangeMin = header.GetVelRangeMin();
  fKeyRangeMax = header.GetKBRangeMax();
  fKeyRangeMin = header.GetKBRangeMin();
  fPortamentoTime = header.GetPortamentoTime();
  fBendRange = header.GetBendRange();
  fVoicesRequested = header.GetVoiceCount();
  fMonoRetrig = header.GetMonoVoiceRetrig();
  fPolyRetrig = header.GetPolyVoiceRetrig();
}

// Overwrites just the fields the dialog edits, so the caller must pass a header whose other fields
// are already filled in.
void CDialogPatchSettings::GetValues(CPatchHeader& header) const {
  // Values from the setters lie between 0 and 127, so the mask loses nothing of them; it makes the
  // narrowing to a byte explicit.
  auto low8 = [](int16_t value) { return static_cast<unsigned char>(value & 0xFF); };
  header.SetKBRangeMin(low8(fKeyRangeMin));
  header.SetKBRangeMax(low8(fKeyRangeMax));
  header.SetVelRangeMin(low8(fVelRangeMin));
  header.SetVelRangeMax(low8(fVelRangeMax));
  header.SetBendRange(low8(fBendRange));
  header.SetPortamentoTime(low8(fPortamentoTime));
  header.SetVoiceCount(low8(fVoicesRequested));
  // Undoes the offset of SetValues: position 0 gives -2 and position 4 gives +2.
  header.SetOctaveShift(static_cast<signed char>(fOctShift - 2));
  header.SetMonoVoiceRetrig(fMonoRetrig);
  header.SetPolyVoiceRetrig(fPolyRetrig);
  // A bad position in either group resets both modes, even if the other one is valid. The return
  // keeps the normal mapping below from overwriting these fallbacks.
  if ((fPedalMode != 0 && fPedalMode != 1) || (fPortamento != 0 && fPortamento != 1)) {
    _Assert(__FILE__, __LINE__);
    header.SetPedalMode(CPatchHeader::kSustain);
    header.SetPortamentoMode(CPatchHeader::kNormal);
    return;
  }
  // Position 1 means sustain and auto, as in SetValues, and 0 means the other mode of each pair.
  header.SetPedalMode(fPedalMode == 1 ? CPatchHeader::kSustain : CPatchHeader::kOnOff);
  header.SetPortamentoMode(fPortamento == 1 ? CPatchHeader::kAuto : CPatchHeader::kNormal);
}

// Because the fields are filled from the members, an entry that was clipped shows its clipped
// value: after typing 200 for a velocity, the field is set to 127.
void CDialogPatchSettings::SetControlValues() {
  fRadioGroupOctShift.SetPos(fOctShift);
  fRadioGroupPedalMode.SetPos(fPedalMode);
  fRadioGroupPortamento.SetPos(fPortamento);
  fMonoVoiceRetrig.Check(fMonoRetrig);
  fPolyVoiceRetrig.Check(fPolyRetrig);
  fVelRangeMaxEdit.SetValue(fVelRangeMax);
  fVelRangeMinEdit.SetValue(fVelRangeMin);
  fKeyRangeMaxEdit.SetValue(fKeyRangeMax);
  fKeyRangeMinEdit.SetValue(fKeyRangeMin);
  fBendRangeEdit.SetValue(fBendRange);
  fPortamentoTimeEdit.SetValue(fPortamentoTime);
  fVoicesRequestedEdit.SetValue(fVoicesRequested);
}

// Passes on the request of one field and its arrows, not yet clipped. A step of the arrows also
// takes the focus away, while a finished entry leaves it where it is.
bool CDialogPatchSettings::NumberRequest(CSingleLineNumberEditView& edit, CUpDownButtonView& arrows, int16_t current,
                                         int16_t* value) {
  bool stepped = false;
  if (!DialogNumberFields::TakeRequest(edit, arrows, current, value, &stepped)) return false;
  if (stepped) SetNoFocus();
  return true;
}

// Collects the requests of all controls into the members first and sends them together at the end,
// so several changes in one pass make one header request. OK and Cancel send on their own through
// ExitDialog.
void CDialogPatchSettings::HandleChangeRequests() {
  bool changed = false;
  int16_t pos = 0;
  if (fRadioGroupOctShift.GetRequestedChange(&pos)) {
    fOctShift = pos;
    changed = true;
  }
  if (fRadioGroupPedalMode.GetRequestedChange(&pos)) {
    fPedalMode = pos;
    changed = true;
  }
  if (fRadioGroupPortamento.GetRequestedChange(&pos)) {
    fPortamento = pos;
    changed = true;
  }
  int16_t value = 0;
  // The value can lie just outside the range: an up step at 127 asks for 128, and the setter turns
  // it back into 127. It still counts as a change and is sent.
  if (NumberRequest(fVelRangeMaxEdit, fVelRangeMaxUpDown, fVelRangeMax, &value)) {
    SetVelRangeMax(value);
    changed = true;
  }
  if (NumberRequest(fVelRangeMinEdit, fVelRangeMinUpDown, fVelRangeMin, &value)) {
    SetVelRangeMin(value);
    changed = true;
  }
  if (NumberRequest(fKeyRangeMaxEdit, fKeyRangeMaxUpDown, fKeyRangeMax, &value)) {
    SetKeyRangeMax(value);
    changed = true;
  }
  if (NumberRequest(fKeyRangeMinEdit, fKeyRangeMinUpDown, fKeyRangeMin, &value)) {
    SetKeyRangeMin(value);
    changed = true;
  }
  if (NumberRequest(fVoicesRequestedEdit, fVoicesRequestedUpDown, fVoicesRequested, &value)) {
    SetVoicesRequested(value);
    changed = true;
  }
  if (NumberRequest(fPortamentoTimeEdit, fPortamentoTimeUpDown, fPortamentoTime, &value)) {
    SetPortamentoTime(value);
    changed = true;
  }
  if (NumberRequest(fBendRangeEdit, fBendRangeUpDown, fBendRange, &value)) {
    SetBendRange(value);
    changed = true;
  }
  if (fMonoVoiceRetrig.GetRequestedChange()) {
    // The box has not switched yet when it reports the click, so the new setting is the opposite
    // of what it shows.
    fMonoRetrig = !fMonoVoiceRetrig.IsChecked();
    changed = true;
  }
  if (fPolyVoiceRetrig.GetRequestedChange()) {
    fPolyRetrig = !fPolyVoiceRetrig.IsChecked();
    changed = true;
  }
  // Acts on the patch directly and alters no header field, so it does not set the changed flag.
  if (fCurrentNotes.IsActionRequested()) fPatch->MarkCurrentNotesAsDirty();
  if (fButtonOK.IsActionRequested()) ExitDialog();
  if (fButtonCancel.IsActionRequested()) {
    // The members must hold the original values before ExitDialog, which sends whatever they
    // contain. This takes back the edits already sent while the dialog was open.
    SetValues(fOriginalData);
    ExitDialog();
  }
  if (changed) {
    SendData();
    // Stamped after the request, so that SetupState does not take the dialog's own change for one
    // made elsewhere. The patch's header stamps are compared with this value and so have to come
    // from the same clock.
    fPatchLastChangedTimeStamp = CTimer::GetSystemMS();
  }
  CModalDialog::HandleChangeRequests();
}

void CDialogPatchSettings::SendData() {
  // On the patch's header: the fields the dialog does not show keep theirs.
  CPatchHeader header = fPatch->GetRequestedPatchHeader();
  // Works on a local copy, so the patch sees the new values together, in the one request that
  // follows.
  GetValues(header);
  fPatch->RequestPatchHeaderChange(header);
}

// Serves OK and Cancel alike; the difference lies in what the members hold when it is called. It
// sends even if nothing was edited.
void CDialogPatchSettings::ExitDialog() {
  SendData();
  TryClosing();
}

// Picks up what changed in the patch before showing anything, so SetControlValues has to come
// after the reload.
void CDialogPatchSettings::SetupState() {
  bool valid = false;
  const unsigned char voices = fPatch->GetCurrentNumberOfVoices(valid);
  // Without a valid count the text is empty, not a zero. The unsigned char is promoted to an
  // integer by to_string, so 4 voices read "Current: 4".
  const std::string current = valid ? "Current: " + std::to_string(voices) : std::string();
  fVoicesCurrentText.SetString(current.c_str());
  const auto stamp = static_cast<int32_t>(fPatch->GetRequestPatchHeaderTimeStamp());
  // Reloads just for a header changed after the dialog's last edit or reload: a stamp of 5000
  // against 4200 reloads, an equal one does not. Setting the time afterwards keeps the same change
  // from being loaded on each later pass, which would discard newer edits.
  if (stamp - fPatchLastChangedTimeStamp > 0) {
    SetValues(fPatch->GetRequestedPatchHeader());
    fPatchLastChangedTimeStamp = CTimer::GetSystemMS();
  }
  fCurrentNotes.SetEnabled(fPatch->IsConnected());
  SetControlValues();
  CModalDialog::SetupState();
}

// Each table row ties a text view to its label and to the CPatchLoad getter for its figure, so
// another resource needs just another row.
void CDialogPatchSettings::SetUpPatchLoad() {
  const CPatchLoad& load = fPatch->GetPatchLoad();
  const struct {
    CStaticTextView* text;
    const char* label;
    int32_t (CPatchLoad::*value)(EContext) const;
  } rows[] = {
      {&fResourcesUsedCycles, "Cycles: ", &CPatchLoad::GetCyclesCeil},
      {&fResourcesUsedPMemory, "Prog mem: ", &CPatchLoad::GetPmemCeil},
      {&fResourcesUsedXMemory, "X mem: ", &CPatchLoad::GetXmemCeil},
      {&fResourcesUsedYMemory, "Y mem: ", &CPatchLoad::GetYmemCeil},
      {&fResourcesUsedZeroPage, "Zero page: ", &CPatchLoad::GetZPmemCeil},
      {&fResourcesUsedDynMem, "Dyn mem: ", &CPatchLoad::GetRAMCeil},
  };
  for (const auto& row : rows) {
    // The getter is called through its member pointer once per context, poly before mono, in the
    // order LoadText expects.
    row.text->SetString(LoadText(row.label, (load.*row.value)(kPoly), (load.*row.value)(kMono)).c_str());
  }
}
