/*
 * Runs the settings dialog as a loop around one set of plain value fields that sit between the
 * controls and the synthesizer's record. HandleChangeRequests moves user input into the fields,
 * SetupState copies the fields back into the controls, and Idle alone sends, reloads or finishes
 * an OK or Cancel. SetValues and GetValues translate between the fields and a record, and
 * fLastSentData is the baseline that decides whether there is anything to send. Buttons therefore
 * only raise flags; the work waits for the next idle pass and is retried there while the port
 * cannot take it.
 */
#include "portable/Dialogs/DialogSynthSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Foundation/Timer.h"
#include "portable/Dialogs/DialogNumberFields.h"
#include "portable/Dialogs/DialogsApplicationABC.h"
#include "portable/Port/PortManager.h"
#include "portable/Utility/AssortedUtils.h"
#include "portable/Utility/EditorConstants.h"

using namespace NSRavlin;

namespace {

// Shared by all the edit fields here, so that Enter is passed up from the field to the view around
// it.
constexpr auto kEnterToDialog = CSingleLineTextEditView::kPassEnterToSuperView;
// Used twice: as the limit given to the name field, and again as the cap when its text is read
// back into fName.
constexpr int32_t kNameLength = 16;
constexpr int32_t kRateLength = 5;
constexpr int32_t kNumberLength = 28;

// Takes 32 bits so that callers may pass any integer type used here; the result lies between two
// int16_t bounds, so the narrowing cast loses nothing. Out-of-range input moves to the nearer
// bound: Clip(300, 31, 239) gives 239.
int16_t Clip(int32_t value, int16_t low, int16_t high) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, low, high));
}

// The one of two positions a stored two-valued setting stands for; any
// other stored value is reported and reads as position 0.
int16_t TwoWay(unsigned value, unsigned atOne) {
  // Only 0 and 1 are legal stored values. A stored 2 is reported and reads as position 0, so a
  // radio group is never handed a position it lacks.
  if (value > 1) {
    _Assert(__FILE__, __LINE__);
    return 0;
  }
  // Compares with atOne instead of returning the value itself, so the button order need not follow
  // the stored numbering: were atOne 0, a stored 0 would give position 1.
  return value == atOne ? 1 : 0;
}

}  // namespace

// Takes four consecutive dialog items in the order label, edit, arrows, check box. With firstItem
// 42 the label is item 42, the edit 43, the arrows 44 and the box 45, which is why the next slot
// starts at 46. The members are built in their declared order, not in item order.
CDialogSynthSettings::CChannelControls::CChannelControls(CModalDialog& dialog, CGroupView* parent,
                                                         int16_t firstItem)
    : fEdit(parent, kNumberLength, dialog.GetDialogItemInfo(static_cast<int16_t>(firstItem + 1)), kEnterToDialog),
      fUpDown(parent, dialog.GetDialogItemInfo(static_cast<int16_t>(firstItem + 2))),
      fText(parent, dialog.GetDialogItemInfo(firstItem)),
      fCheck(parent, dialog.GetDialogItemInfo(static_cast<int16_t>(firstItem + 3))) {}

// Each number is an item of the dialog resource, so renumbering the resource means changing it
// here too. A group is built before the views that take its address as parent; the member order in
// the class keeps it so, and moving a child above its group would hand it a parent not yet
// constructed.
CDialogSynthSettings::CDialogSynthSettings(unsigned char port)
    : CModalDialog(CApplication::Get(), kNoContextHelp, kResourceID),
      fGroupClock(GetRootView(), GetDialogItemInfo(5)),
      fRadioGroupClockSource(&fGroupClock),
      fClockSourceInternal(&fRadioGroupClockSource, GetDialogItemInfo(6)),
      fClockSourceExternal(&fRadioGroupClockSource, GetDialogItemInfo(7)),
      fNameEdit(GetRootView(), kNameLength, GetDialogItemInfo(4), kEnterToDialog),
      fNameText(GetRootView(), GetDialogItemInfo(3)),
      fClockRateEdit(&fGroupClock, kRateLength, GetDialogItemInfo(9), kEnterToDialog),
      fClockRateUpDown(&fGroupClock, GetDialogItemInfo(10)),
      fClockRateText(&fGroupClock, GetDialogItemInfo(8)),
      fClockSyncEdit(&fGroupClock, kNumberLength, GetDialogItemInfo(12), kEnterToDialog),
      fClockSyncUpDown(&fGroupClock, GetDialogItemInfo(13)),
      fClockSyncText(&fGroupClock, GetDialogItemInfo(11)),
      fClockSyncText2(&fGroupClock, GetDialogItemInfo(14)),
      fGroupKeybMode(GetRootView(), GetDialogItemInfo(20)),
      fRadioGroupKeybMode(&fGroupKeybMode),
      fKeybModeActSlot(&fRadioGroupKeybMode, GetDialogItemInfo(21)),
      fKeybModeSelSlots(&fRadioGroupKeybMode, GetDialogItemInfo(22)),
      fGroupKnobMode(GetRootView(), GetDialogItemInfo(25)),
      fRadioGroupKnobMode(&fGroupKnobMode),
      fKnobModeImmediate(&fRadioGroupKnobMode, GetDialogItemInfo(26)),
      fKnobModeHook(&fRadioGroupKnobMode, GetDialogItemInfo(27)),
      fGroupPedalPolarity(GetRootView(), GetDialogItemInfo(28)),
      fRadioGroupPedalPolarity(&fGroupPedalPolarity),
      fPedalPolarityNormal(&fRadioGroupPedalPolarity, GetDialogItemInfo(29)),
      fPedalPolarityInverted(&fRadioGroupPedalPolarity, GetDialogItemInfo(30)),
      fGroupMidiInVel(GetRootView(), GetDialogItemInfo(34)),
      fMidiInVelMaxEdit(&fGroupMidiInVel, kNumberLength, GetDialogItemInfo(36), kEnterToDialog),
      fMidiInVelMaxUpDown(&fGroupMidiInVel, GetDialogItemInfo(37)),
      fMidiInVelMaxText(&fGroupMidiInVel, GetDialogItemInfo(35)),
      fMidiInVelMinEdit(&fGroupMidiInVel, kNumberLength, GetDialogItemInfo(39), kEnterToDialog),
      fMidiInVelMinUpDown(&fGroupMidiInVel, GetDialogItemInfo(40)),
      fMidiInVelMinText(&fGroupMidiInVel, GetDialogItemInfo(38)),
      fGroupMasterTune(GetRootView(), GetDialogItemInfo(15)),
      fMasterTuneEdit(&fGroupMasterTune, kNumberLength, GetDialogItemInfo(16), kEnterToDialog),
      fMasterTuneUpDown(&fGroupMasterTune, GetDialogItemInfo(17)),
      fMasterTuneText(&fGroupMasterTune, GetDialogItemInfo(18)),
      fMasterTuneHertz(&fGroupMasterTune, GetDialogItemInfo(19)),
      fGroupProgChange(GetRootView(), GetDialogItemInfo(31)),
      fProgChangeRecvCheck(&fGroupProgChange, GetDialogItemInfo(32)),
      fProgChangeSendCheck(&fGroupProgChange, GetDialogItemInfo(33)),
      fLocalOffCheck(GetRootView(), GetDialogItemInfo(23)),
      fLEDsActiveCheck(GetRootView(), GetDialogItemInfo(24)),
      fChannelGroup(GetRootView(), GetDialogItemInfo(41)),
      fMidiChannelA(*this, &fChannelGroup, 42),
      fMidiChannelB(*this, &fChannelGroup, 46),
      fMidiChannelC(*this, &fChannelGroup, 50),
      fMidiChannelD(*this, &fChannelGroup, 54),
      fButtonOK(GetRootView(), GetDialogItemInfo(1)),
      fButtonCancel(GetRootView(), GetDialogItemInfo(2)),
      kPortNumber(port < kSlots ? port : 0) {
  // The initializer has already replaced a bad port with 0, because kPortNumber is const and
  // indexes the manager's data from here on. A port of 7 is reported and the dialog goes on with
  // port 0.
  if (port >= kSlots) _Assert(__FILE__, __LINE__);
  CPortManager* manager = CPortManager::gManager;
  // With an inactive port the record stays default-constructed and the slot count 4. Construction
  // still completes, and SetupState then asks the dialog to close.
  if (IsPortActive()) {
    // A copy, not a pointer, so that Cancel can still restore the opening settings after the
    // manager's record has changed.
    fOriginalData = *manager->GetSynthDataSystemInfo(kPortNumber);
    fSynthLastChangedTimeStamp = static_cast<int32_t>(manager->GetSynthDataSystemInfoTimeStamp(kPortNumber));
    kSlotCount = manager->GetNumberOfSlots(kPortNumber);
  }
  fLastSentData = CSynthDataSystemInfo();

  // Ports count from 0 inside and from 1 in the title, so port 0 is shown as 1.
  SetTitle((Utils::GetResourceString(kTitleString) + std::to_string(kPortNumber + 1)).c_str());

  fRadioGroupClockSource.AutoPositionToSubViews();
  fRadioGroupKeybMode.AutoPositionToSubViews();
  fRadioGroupKnobMode.AutoPositionToSubViews();
  fRadioGroupPedalPolarity.AutoPositionToSubViews();

  // With a single slot only slot 0 keeps its channel controls. The disabled controls still have
  // values behind them, which SetValues loads and GetValues writes back like the others.
  if (kSlotCount == 1) {
    for (int slot = 1; slot < kSlots; ++slot) {
      CChannelControls& channel = Channel(slot);
      channel.fEdit.SetEnabled(false);
      channel.fUpDown.SetEnabled(false);
      channel.fText.SetEnabled(false);
      channel.fCheck.SetEnabled(false);
    }
    fLocalOffCheck.SetEnabled(false);
    fRadioGroupKeybMode.SetEnabled(false);
    fRadioGroupPedalPolarity.SetEnabled(false);
  } else if (kSlotCount != 4) {
    // Any count other than 1 or 4 is reported, then treated like 4 with everything left enabled.
    _Assert(__FILE__, __LINE__);
  }

  // What shows until the synthesizer's values are set.
  fPedalPolarity = fKnobMode = fKeybMode = 0;
  SetMidiInVelMax(127);
  SetMidiInVelMin(0);
  SetMasterTune(0);
  fClockSource = 0;
  SetClockRate(120);
  SetClockSync(4);
  fProgChangeRecv = fProgChangeSend = true;
  fLocalOff = false;
  fLEDsActive = true;
  for (int slot = 0; slot < kSlots; ++slot) {
    // These channels can outlive the SetValues call below, which skips the channel of a slot whose
    // MIDI is off. If slot 2 is off when the dialog opens, it shows channel 3 from here.
    fMidiChannel[slot] = static_cast<int16_t>(slot + 1);
    fMidiEnabled[slot] = true;
  }

  // The order of these calls is the tab order, from OK to Cancel. A radio group enters as one
  // stop, not button by button.
  AddToEndOfTabOrder(&fButtonOK);
  AddToEndOfTabOrder(&fNameEdit);
  AddToEndOfTabOrder(&fRadioGroupClockSource);
  AddToEndOfTabOrder(&fClockRateEdit);
  AddToEndOfTabOrder(&fClockRateUpDown);
  AddToEndOfTabOrder(&fClockSyncEdit);
  AddToEndOfTabOrder(&fClockSyncUpDown);
  AddToEndOfTabOrder(&fMasterTuneEdit);
  AddToEndOfTabOrder(&fMasterTuneUpDown);
  AddToEndOfTabOrder(&fRadioGroupKeybMode);
  AddToEndOfTabOrder(&fLocalOffCheck);
  AddToEndOfTabOrder(&fLEDsActiveCheck);
  AddToEndOfTabOrder(&fRadioGroupKnobMode);
  AddToEndOfTabOrder(&fRadioGroupPedalPolarity);
  AddToEndOfTabOrder(&fProgChangeRecvCheck);
  AddToEndOfTabOrder(&fProgChangeSendCheck);
  AddToEndOfTabOrder(&fMidiInVelMaxEdit);
  AddToEndOfTabOrder(&fMidiInVelMaxUpDown);
  AddToEndOfTabOrder(&fMidiInVelMinEdit);
  AddToEndOfTabOrder(&fMidiInVelMinUpDown);
  for (int slot = 0; slot < kSlots; ++slot) {
    AddToEndOfTabOrder(&Channel(slot).fEdit);
    AddToEndOfTabOrder(&Channel(slot).fUpDown);
  }
  AddToEndOfTabOrder(&fButtonCancel);

  SetDefaultItem(&fButtonOK);
  SetCancelItem(&fButtonCancel);

  SetValues(fOriginalData);
  // The baseline starts as the opening record. Values within the setters' ranges come back from
  // GetValues unchanged, so closing without an edit finds no difference and sends nothing.
  fLastSentData = fOriginalData;

  SetFocusView(&fButtonOK);
  SetCenterPositionRecommendedByClass();
}

// The members are destroyed after this body but before the base class, so the default item is
// cleared while fButtonOK still exists; otherwise the base would be left with a pointer to a
// destroyed button.
CDialogSynthSettings::~CDialogSynthSettings() {
  if (GetDefaultItem() != nullptr) SetDefaultItem(nullptr);
}

// Lets the loops treat the four separate members as an array. Slot 0 and any index outside 1 to 3
// give the first set.
CDialogSynthSettings::CChannelControls& CDialogSynthSettings::Channel(int slot) {
  switch (slot) {
    case 1:
      return fMidiChannelB;
    case 2:
      return fMidiChannelC;
    case 3:
      return fMidiChannelD;
    default:
      return fMidiChannelA;
  }
}

// A missing manager counts as an inactive port, so a true result also means that gManager may be
// dereferenced.
bool CDialogSynthSettings::IsPortActive() const {
  return CPortManager::gManager != nullptr && CPortManager::gManager->IsPortActive(kPortNumber);
}

// ---------------------------------------------------------------- values

void CDialogSynthSettings::SetMasterTune(int16_t cents) {
  // The value and its text in hertz are set together; writing fMasterTune directly would leave the
  // old frequency on screen. The range is one semitone either way.
  fMasterTune = Clip(cents, -100, 100);
  fMasterTuneStr = MasterTuneText(fMasterTune);
}

std::string CDialogSynthSettings::MasterTuneText(int16_t cents) {
  char text[32];
  // An octave is 1200 cents and doubles the frequency, starting from 440 Hz at 0. So 100 cents
  // give 466.16Hz and -100 give 415.30Hz.
  std::snprintf(text, sizeof text, "%.2fHz", 440.0 * std::pow(2.0, cents / 1200.0));
  return text;
}

// This setter and those below pull a value into range instead of refusing it, so typed entries,
// arrow steps and records from the synthesizer all end within the same limits: a typed rate of 10
// becomes 31.
void CDialogSynthSettings::SetClockRate(int16_t rate) { fClockRate = Clip(rate, 31, 239); }
void CDialogSynthSettings::SetClockSync(int16_t beats) { fClockSync = Clip(beats, 1, 32); }
void CDialogSynthSettings::SetMidiInVelMin(int16_t velocity) { fMidiInVelMin = Clip(velocity, 0, 127); }
void CDialogSynthSettings::SetMidiInVelMax(int16_t velocity) { fMidiInVelMax = Clip(velocity, 0, 127); }

bool CDialogSynthSettings::IsAllowedInName(char c) { return IsAllowedCharInName(c); }

// Fills only the value fields and leaves the controls alone; SetControlValues must run before the
// new values are seen. Numbers pass through the clipping setters, so a record cannot bring in a
// value outside the dialog's ranges.
void CDialogSynthSettings::SetValues(const CSynthDataSystemInfo& info) {
  fPedalPolarity = TwoWay(info.GetSustainPolarity(), CSynthDataSystemInfo::kInverted);
  fKnobMode = TwoWay(info.GetKnobMode(), CSynthDataSystemInfo::kHook);
  fKeybMode = TwoWay(info.GetKeyboardMode(), CSynthDataSystemInfo::kSelectedSlots);
  SetMidiInVelMax(info.GetMorphVelSenseMax());
  SetMidiInVelMin(info.GetMorphVelSenseMin());
  SetMasterTune(info.GetMasterTune());
  fClockSource = TwoWay(info.GetMidiClockSource(), CSynthDataSystemInfo::kExternal);
  SetClockRate(static_cast<int16_t>(info.GetInternalClockRate()));
  SetClockSync(info.GetGlobalSyncBeatDivider());
  fProgChangeRecv = info.GetRecieveProgramChange();
  fProgChangeSend = info.GetSendProgramChange();
  fLocalOff = !info.IsLocalOn();
  fLEDsActive = info.IsBlinkOn();
  fName = info.GetName();
  for (unsigned char slot = 0; slot < kSlots; ++slot) {
    // Channels are stored from 0 and shown from 1, so a stored 15 appears as 16.
    fMidiEnabled[slot] = info.IsMidiEnabled(slot);
    // A slot whose MIDI is off keeps the channel shown before.
    if (fMidiEnabled[slot]) fMidiChannel[slot] = static_cast<int16_t>(info.GetChannel(slot) + 1);
  }
}

// The reverse of SetValues, written over whatever info already holds. Anything the dialog has no
// value for stays as it was, so the caller must pass a filled record and not an empty one.
void CDialogSynthSettings::GetValues(CSynthDataSystemInfo& info) const {
  auto position = [](int16_t pos) {
    if (pos != 0 && pos != 1) _Assert(__FILE__, __LINE__);
    return pos == 1;
  };
  info.SetSustainPolarity(position(fPedalPolarity) ? CSynthDataSystemInfo::kInverted : CSynthDataSystemInfo::kNormal);
  info.SetKnobMode(position(fKnobMode) ? CSynthDataSystemInfo::kHook : CSynthDataSystemInfo::kAbsolute);
  info.SetKeyboardMode(position(fKeybMode) ? CSynthDataSystemInfo::kSelectedSlots : CSynthDataSystemInfo::kActiveSlot);
  info.SetMorphVelSenseMax(static_cast<unsigned char>(fMidiInVelMax & 0xFF));
  info.SetMorphVelSenseMin(static_cast<unsigned char>(fMidiInVelMin & 0xFF));
  // The range of -100 to 100 kept by SetMasterTune fits a signed char, so the cast keeps the
  // value.
  info.SetMasterTune(static_cast<signed char>(fMasterTune));
  if (fClockSource != 0 && fClockSource != 1) _Assert(__FILE__, __LINE__);
  info.SetMidiClockSource(fClockSource == 0 ? CSynthDataSystemInfo::kInternal : CSynthDataSystemInfo::kExternal);
  info.SetInternalClockRate(static_cast<uint16_t>(fClockRate));
  info.SetGlobalSyncBeatDivider(static_cast<unsigned char>(fClockSync & 0xFF));
  info.SetRecieveProgramChange(fProgChangeRecv);
  info.SetSendProgramChange(fProgChangeSend);
  info.SetLocalOn(!fLocalOff);
  info.SetBlinkOn(fLEDsActive);
  info.SetName(fName);
  for (unsigned char slot = 0; slot < kSlots; ++slot) {
    info.SetMidiEnabled(slot, fMidiEnabled[slot]);
    // Channel 16 is stored as 15. For a slot with MIDI off the record keeps its own channel, since
    // the number shown may be only a placeholder.
    if (fMidiEnabled[slot]) info.SetChannel(slot, static_cast<unsigned char>(fMidiChannel[slot] - 1));
  }
}

// The one place where values reach the controls. It overwrites every input control from the
// fields, so a change that was not first stored in a field is lost here.
void CDialogSynthSettings::SetControlValues() {
  fRadioGroupPedalPolarity.SetPos(fPedalPolarity);
  fRadioGroupKnobMode.SetPos(fKnobMode);
  fRadioGroupKeybMode.SetPos(fKeybMode);
  fRadioGroupClockSource.SetPos(fClockSource);
  fMidiInVelMaxEdit.SetValue(fMidiInVelMax);
  fMidiInVelMinEdit.SetValue(fMidiInVelMin);
  fMasterTuneEdit.SetValue(fMasterTune);
  fClockRateEdit.SetValue(fClockRate);
  fClockSyncEdit.SetValue(fClockSync);
  fMasterTuneHertz.SetString(fMasterTuneStr.c_str());
  fProgChangeRecvCheck.Check(fProgChangeRecv);
  fProgChangeSendCheck.Check(fProgChangeSend);
  fLocalOffCheck.Check(fLocalOff);
  fLEDsActiveCheck.Check(fLEDsActive);
  for (int slot = 0; slot < kSlots; ++slot) {
    Channel(slot).fEdit.SetString(GetChannelStr(fMidiChannel[slot]).c_str());
    Channel(slot).fCheck.Check(fMidiEnabled[slot]);
  }
  fNameEdit.SetString(fName.c_str());
}

// ---------------------------------------------------------------- passes

bool CDialogSynthSettings::NumberRequest(CSingleLineNumberEditView& edit, CUpDownButtonView& arrows, int16_t current,
                                         int16_t* value, bool* stepped) {
  return DialogNumberFields::TakeRequest(edit, arrows, current, value, stepped);
}

void CDialogSynthSettings::HandleNameRequests() {
  CSingleLineTextEditView::CChange change;
  if (!fNameEdit.GetRequestedChange(&change)) return;
  switch (change.fChange) {
    case CSingleLineTextEditView::kASCII:
      // A character that is not allowed is dropped by not handing it back to the field.
      if (IsAllowedInName(change.fASCII)) fNameEdit.InsertChange(change);
      break;
    // The name is taken over only when entry is finished, so half-typed names are not sent. The
    // zeroed buffer has room for the longest text plus its terminator, and anything beyond 16
    // characters is cut.
    case CSingleLineTextEditView::kUserEntryFinished: {
      char text[CSingleLineTextEditView::kMaxLength + 1] = {};
      fNameEdit.GetString(text);
      fName.assign(text, std::min<size_t>(std::char_traits<char>::length(text), kNameLength));
      break;
    }
    default:
      fNameEdit.InsertChange(change);
      break;
  }
}

// Requests go into the value fields, not straight into the controls, which follow on the next
// SetupState. Each test is independent, so one pass can pick up several changes.
void CDialogSynthSettings::HandleChangeRequests() {
  HandleNameRequests();

  int16_t pos = 0;
  if (fRadioGroupPedalPolarity.GetRequestedChange(&pos)) fPedalPolarity = pos;
  if (fRadioGroupKnobMode.GetRequestedChange(&pos)) fKnobMode = pos;
  if (fRadioGroupKeybMode.GetRequestedChange(&pos)) fKeybMode = pos;

  int16_t value = 0;
  bool stepped = false;
  // The velocity maximum's arrows leave the focus where it is.
  if (NumberRequest(fMidiInVelMaxEdit, fMidiInVelMaxUpDown, fMidiInVelMax, &value, &stepped)) SetMidiInVelMax(value);
  // From this field on, stepping with the arrows also takes the focus away, while a typed entry
  // leaves it alone.
  if (NumberRequest(fMidiInVelMinEdit, fMidiInVelMinUpDown, fMidiInVelMin, &value, &stepped)) {
    if (stepped) SetNoFocus();
    SetMidiInVelMin(value);
  }
  if (NumberRequest(fMasterTuneEdit, fMasterTuneUpDown, fMasterTune, &value, &stepped)) {
    if (stepped) SetNoFocus();
    SetMasterTune(value);
  }
  if (fRadioGroupClockSource.GetRequestedChange(&pos)) fClockSource = pos;
  if (NumberRequest(fClockRateEdit, fClockRateUpDown, fClockRate, &value, &stepped)) {
    if (stepped) SetNoFocus();
    SetClockRate(value);
  }
  if (NumberRequest(fClockSyncEdit, fClockSyncUpDown, fClockSync, &value, &stepped)) {
    if (stepped) SetNoFocus();
    SetClockSync(value);
  }

  // The box still shows its old state while the request is pending, so the new value is the
  // opposite of what it shows.
  if (fProgChangeRecvCheck.GetRequestedChange()) fProgChangeRecv = !fProgChangeRecvCheck.IsChecked();
  if (fProgChangeSendCheck.GetRequestedChange()) fProgChangeSend = !fProgChangeSendCheck.IsChecked();
  if (fLocalOffCheck.GetRequestedChange()) fLocalOff = !fLocalOffCheck.IsChecked();
  if (fLEDsActiveCheck.GetRequestedChange()) fLEDsActive = !fLEDsActiveCheck.IsChecked();

  for (int slot = 0; slot < kSlots; ++slot) {
    CChannelControls& channel = Channel(slot);
    if (NumberRequest(channel.fEdit, channel.fUpDown, fMidiChannel[slot], &value, &stepped)) {
      if (stepped) SetNoFocus();
      // Channels have no setter of their own, so the limit of 1 to 16 is applied here; GetValues
      // relies on it when it subtracts 1.
      fMidiChannel[slot] = Clip(value, 1, 16);
    }
    if (channel.fCheck.GetRequestedChange()) fMidiEnabled[slot] = !fMidiEnabled[slot];
  }

  if (fButtonOK.IsActionRequested()) ExitDialog();
  if (fButtonCancel.IsActionRequested()) {
    // Cancel closes by the same route as OK. With the opening values loaded first, Idle sends them
    // back if they differ from the last record sent, and just closes if nothing had been sent.
    SetValues(fOriginalData);
    ExitDialog();
  }

  // Raised on every pass, even when nothing changed; TrySendData compares the records and drops
  // the needless ones.
  fChangedFlag = true;
  CModalDialog::HandleChangeRequests();
}

void CDialogSynthSettings::SetupState() {
  // The port can go inactive while the dialog is open, so it is checked on each setup before the
  // controls are refreshed.
  if (IsPortActive()) {
    SetControlValues();
  } else {
    AbortDialog();
  }
  CModalDialog::SetupState();
}

void CDialogSynthSettings::Idle() {
  CPortManager* manager = CPortManager::gManager;
  // Must come first: it also covers a missing manager, which is dereferenced further down.
  if (!IsPortActive()) {
    AbortDialog();
    return;
  }
  if (fCloseFlag) {
    // While closing, newer data from the synthesizer is not looked at, so it cannot replace the
    // values about to be sent. If the send does not go through, the flag stays up and the next
    // idle pass tries again.
    if (TrySendData()) {
      fCloseFlag = false;
      TryClosing();
    }
  } else if (static_cast<int32_t>(manager->GetSynthDataSystemInfoTimeStamp(kPortNumber)) >
             fSynthLastChangedTimeStamp) {
    // The synthesizer's own change wins over edits not yet sent.
    fSynthLastChangedTimeStamp = CTimer::GetSystemMS();
    SetNoFocus();
    // The synthesizer's record becomes the baseline as well as the values shown. With the old
    // baseline kept, the next comparison would find a difference and send the synthesizer its own
    // settings.
    fLastSentData = *manager->GetSynthDataSystemInfo(kPortNumber);
    SetValues(fLastSentData);
    SetControlValues();
    CApplication::ForceSetup();
    fChangedFlag = false;
  } else if (fChangedFlag) {
    // A false result keeps the flag, so edits made while the synthesizer is busy wait and go out
    // together as one record.
    if (TrySendData()) fChangedFlag = false;
  }
  CModalDialog::Idle();
}

bool CDialogSynthSettings::TrySendData() {
  try {
    // On the last known record: the routes and the channels of slots whose
    // MIDI is off, which the dialog does not show, stay as the synthesizer
    // reported them.
    CSynthDataSystemInfo info = fLastSentData;
    GetValues(info);
    // Tested before the port, so that having nothing to send counts as success and lets a pending
    // close go ahead.
    if (info == fLastSentData) return true;
    if (!IsPortActive()) return false;
    _Trace("Send");
    // The baseline below moves only after a successful send; a refused one leaves the difference
    // in place to be found again.
    if (!SendToSynth(info)) return false;
    // Data stamped no later than this moment no longer counts as newer in Idle, so it does not
    // reload the dialog over what was just sent.
    fSynthLastChangedTimeStamp = CTimer::GetSystemMS();
    fLastSentData = info;
    return true;
  } catch (...) {
    // The edits are not lost silently: the user is told once the dialog
    // has closed.
    CDialogsApplicationABC::Get().ActivateAlertBox(kSendFailedAlert);
    // An exception ends the dialog instead of being retried. Returning false keeps Idle from
    // treating the record as sent and asking to close a second time in that pass.
    AbortDialog();
    return false;
  }
}

// Does not check the manager itself; TrySendData calls IsPortActive just before and catches
// whatever is thrown here. An override must likewise return true only when the record was
// accepted, because the baseline then moves to it.
bool CDialogSynthSettings::SendToSynth(const CSynthDataSystemInfo& info) {
  return CPortManager::gManager->TrySendingSynthDataSystemInfo(kPortNumber, info);
}
