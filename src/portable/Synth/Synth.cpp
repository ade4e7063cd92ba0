/*
 * Models one connected synthesizer: its slots with their patches and session numbers, cached
 * system data, flash memory and a virtual keyboard. Outgoing bubbles pass through the bubble port
 * as user, real-time or cleaner traffic. Incoming messages become bubbles that RouteBubble hands
 * to a slot's patch or applies to the model itself. What is unknown is marked dirty, and
 * CleanDirtyData works it off one step per pass while the port is unlocked. A slot's session
 * number decides whether arriving patch data still belongs to the patch the editor holds.
 */
#include "portable/Synth/Synth.h"

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Foundation/Timer.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/FlashMolecules.h"
#include "portable/BubbleAndMolecules/SessionMolecules.h"
#include "portable/BubbleAndMolecules/SynthDataMolecules.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "portable/Port/BubblePort.h"
#include "portable/Port/LinkApplication.h"
#include "portable/Port/PortManager.h"
#include "portable/Port/SynthPort.h"
#include "portable/Synth/BankTransferABC.h"
#include "portable/BubbleAndMolecules/CurrentVoiceInfo.h"
#include "portable/Synth/FlashData.h"
#include "portable/Synth/Pinnet.h"
#include "portable/Synth/Quorvex.h"
#include "portable/Synth/QuorvexRack.h"
#include "portable/BubbleAndMolecules/SlotSelectionInfo.h"
#include "portable/BubbleAndMolecules/SynthDataSystemInfo.h"
#include "portable/Synth/SynthMoleculeHandler.h"
#include "portable/Synth/SynthPatchLinkABC.h"

namespace {

// The four-slot models use slots 0 to 3, so this value never names a real slot. It must not be
// used as an index into fSlot.
constexpr unsigned char kNoSlot = 4;  // no slot focused

}  // namespace

// ---------------------------------------------------------------- models

void CSynth::InstallSynthModels(CSynthPatchLinkABC& patches) {
  // Static because its address is installed and has to stay valid after this function returns.
  static CSynthMoleculeHandler handler;
  CSynthMoleculeHandlerABC::Install(&handler);
  // The creator keeps patches by reference, so that object must outlive any use of the creator.
  CSynthPort::SetSynthModelCreator(
      [&patches](CSynthPort& port, CSynthPort::ESynthModel model) -> CSynthModelABC* {
        return CreateSynthModel(port, model, patches);
      });
}

// Returns a newly allocated model that the caller has to take over, or null after a report when
// the model number is unknown.
CSynth* CSynth::CreateSynthModel(CSynthPort& port, uint8_t model, CSynthPatchLinkABC& patches) {
  switch (model) {
    case CSynthPort::kQuorvex:
      return new CQuorvex(port, patches);
    case CSynthPort::kRack:
      return new CQuorvexRack(port, patches);
    case CSynthPort::kPinnet:
      return new CPinnet(port, patches);
    default: _Assert(__FILE__, __LINE__); return nullptr;
  }
}

// ---------------------------------------------------------------- life

CSynth::CSynth(CSynthPort& port, CSynthPatchLinkABC& patches, uint8_t slotCount,
               unsigned char flashBankCount, EPhysicalPanelType panel)
    : kPhysicalPaneltype(panel),
      fPendingSlotInfoDump(std::make_unique<CSlotSelectionInfo>(slotCount)),
      fSlot(std::make_unique<CSlotData[]>(slotCount)),
      fFlashData(std::make_unique<CFlashData>(*this, flashBankCount)),
      fFlashDumper(CBankTransferABC::Create(*this)),
      kSlotCount(slotCount),
      fSystemInfo(std::make_unique<CSynthDataSystemInfo>()),
      fSlotSelectionInfo(std::make_unique<CSlotSelectionInfo>(slotCount)),
      fCurrentVoiceInfo(std::make_unique<CCurrentVoiceInfo>(slotCount)),
      kPortNumber(port.GetPortNumber()),
      fPort(&port),
      fBubblePort(std::make_unique<CBubblePort>(port)),
      fPatches(patches) {
  // Each patch receives a reference to this model, so they are made only here, once the members
  // have been built.
  try {
    for (unsigned char slot = 0; slot < kSlotCount; ++slot)
      fPatches.CreateInitialPatchForSynth(*this, slot);
  } catch (...) {
    // No patch may keep pointing to a model that is never made.
    DisconnectAllPatches();
    // The destructor does not run for an object whose constructor throws, which is why the patches
    // are disconnected by hand above. The members free themselves.
    throw;
  }
}

CSynth::~CSynth() {
  // Has to come before Dispose, because it walks the slots and tells each connected patch that the
  // model is going away.
  DisconnectAllPatches();
  Dispose();
  fBubblePort.reset();
  fCurrentVoiceInfo.reset();
  fSlotSelectionInfo.reset();
  fSystemInfo.reset();
  fFlashDumper.reset();
  fFlashData.reset();
  fPendingSlotInfoDump.reset();
}

// Once the slot array is gone, DisconnectPatch still returns quietly because it tests fSlot first.
// Other methods that read a slot must not run after this.
void CSynth::Dispose() { fSlot.reset(); }

// For slot numbers from the editor's own code, where a bad one is a programming error and is
// reported. Handlers for data from the synthesizer compare with kSlotCount themselves and only
// trace.
bool CSynth::CheckSlot(unsigned char slot) const {
  if (slot < kSlotCount) return true;
  _Assert(__FILE__, __LINE__);
  return false;
}

// ---------------------------------------------------------------- slots

bool CSynth::IsPatchConnected(TSlotNumber slot) const { return CheckSlot(slot) && fSlot[slot].fPatch != nullptr; }

// An empty slot is reported as an error, so ask IsPatchConnected first where a slot may be free.
// GetSlotPatchName follows the same rule.
CPatch* CSynth::GetPatch(TSlotNumber slot) const {
  if (!IsPatchConnected(slot)) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return fSlot[slot].fPatch;
}

std::string CSynth::GetSlotPatchName(TSlotNumber slot) const {
  CPatch* patch = GetPatch(slot);
  return patch != nullptr ? fPatches.GetFlashName(*patch) : std::string();
}

void CSynth::ConnectPatch(TSlotNumber slot, CPatch* patch, bool pendingDownload) {
  // A slot in use is refused and not replaced; its patch must be disconnected first.
  if (!CheckSlot(slot) || patch == nullptr || fSlot[slot].fPatch != nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CSlotData& data = fSlot[slot];
  data.fPatch = patch;
  if (pendingDownload) {
    data.fState = kPendingDownLoad;
    // The old number belongs to the patch that the download will replace. While this is set,
    // RouteBubble drops patch data for the slot and IsSlotLocked returns true.
    data.fSessionNumberDirty = true;
    if (CPortManager::gManager != nullptr) CPortManager::gManager->SetFocusedSlot(kPortNumber, slot);
  } else {
    data.fState = kNormal;
  }
}

void CSynth::DisconnectPatch(TSlotNumber slot) {
  if (!fSlot || !CheckSlot(slot)) return;
  CSlotData& data = fSlot[slot];
  if (CPatch* patch = data.fPatch) {
    // Forgotten first: the patch calls back here and finds the slot empty.
    data.fPatch = nullptr;
    fPatches.DisconnectSynth(*patch);
  }
  // Also cancels a waiting download, which would otherwise find no patch to send.
  data.fState = kNormal;
}

void CSynth::DisconnectAllPatches() {
  for (unsigned char slot = 0; slot < kSlotCount; ++slot) DisconnectPatch(slot);
}

// A slot outside the model counts as locked, so a caller that tests this first leaves it alone. A
// valid slot is locked while a download waits, while its session number is unknown or while the
// port is locked.
bool CSynth::IsSlotLocked(TSlotNumber slot) const {
  if (!CheckSlot(slot)) return true;
  return fSlot[slot].fState != kNormal || fSlot[slot].fSessionNumberDirty || IsSynthLocked();
}

bool CSynth::IsSynthLocked() const { return fBubblePort->IsLocked(); }

// A dirty number is reported but still returned, so the caller must make sure it is current. A
// slot outside the model gives 0.
unsigned char CSynth::GetSessionNumber(TSlotNumber slot) const {
  if (!CheckSlot(slot)) return 0;
  if (fSlot[slot].fSessionNumberDirty) _Assert(__FILE__, __LINE__);
  return fSlot[slot].fSessionNumber;
}

CLedBlinkData& CSynth::GetLedBlinkData(TSlotNumber slot) const {
  CheckSlot(slot);
  return fPort->fLedBlinkData[slot];
}

void CSynth::ZeroLedBlinkData(TSlotNumber slot) { GetLedBlinkData(slot).ZeroData(); }

// The transfer is requested once, in the constructor. If no creator was installed by then, this
// stays null for the life of the model.
CFlashDumper* CSynth::GetFlashDumper() { return fFlashDumper ? fFlashDumper->GetFlashDumper() : nullptr; }

// ---------------------------------------------------------------- sending

bool CSynth::StampPatchBubble(CBubble& bubble) const {
  // A refused bubble is dropped without an exception, so the caller of a patch send learns nothing
  // of it and should test the lock beforehand.
  if (bubble.empty() || bubble.fSlot >= kSlotCount || IsSynthLocked()) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  bubble.SetSessionNumber(GetSessionNumber(static_cast<unsigned char>(bubble.fSlot)));
  return true;
}

// Marks a bubble that belongs to no patch session. Slots 0 to 3 are kept, since
// SendSessionNumberRequest and SendPendingDownload depend on them; a larger number such as 4
// becomes 0.
void CSynth::MakeVoidSession(CBubble& bubble) {
  if (bubble.fSlot > 3) bubble.fSlot = 0;
  bubble.fVoidSession = true;
  bubble.fSessionNumber = 0;
}

// Sending fails otherwise only on broken bubbles or memory: the port is
// stopped at its next idle pass, outside the caller.
#define CATCH_SEND_FAILURE               \
  catch (...) {                          \
    CSynthPort::TraceCaught("sending");  \
    fPort->FatalExceptionHandler();      \
  }

// A user bubble the protocol cannot carry is refused by the bubble port
// before anything of it is queued: nothing is wrong with the port, so the
// refusal goes back to the caller, who keeps the change and tells the user.
#define CATCH_USER_SEND_FAILURE        \
  catch (const XMStreamOverflow&) {    \
    throw;                             \
  }                                    \
  catch (const XMMalformedMolecule&) { \
    throw;                             \
  }                                    \
  CATCH_SEND_FAILURE

// Turns a refused send into a sentence for the user. An overflow gets fixed wording, while other
// errors use their own message, to which the full stop is added here.
std::string CSynth::DescribeUnsendable(const XBrelinBase& error) {
  if (dynamic_cast<const XMStreamOverflow*>(&error) != nullptr)
    return "It is larger than the synthesizer takes in one piece.";
  return error.fMessage + ".";
}

void CSynth::SendPatchUserBubble(CBubble& bubble) {
  try {
    if (StampPatchBubble(bubble)) fBubblePort->SendUserBubble(bubble);
  }
  CATCH_USER_SEND_FAILURE
}

// Unlike a user bubble, a real-time or cleaner bubble has no caller waiting to hear of a refusal,
// so any exception from the send stops the port.
void CSynth::SendPatchRealTimeBubble(CBubble& bubble) {
  try {
    if (StampPatchBubble(bubble)) fBubblePort->SendRealTimeBubble(bubble);
  }
  CATCH_SEND_FAILURE
}

void CSynth::SendPatchCleanerBubble(CBubble& bubble) {
  try {
    if (StampPatchBubble(bubble)) fBubblePort->SendCleanerBubble(bubble);
  }
  CATCH_SEND_FAILURE
}

// For data addressed to the synthesizer as a whole, or to a slot whose session is not known yet:
// the bubble gets a void session where the patch sends stamp the slot's number. When the port is
// locked nothing is sent and nothing is thrown.
void CSynth::SendUserBubble(CBubble& bubble) {
  if (bubble.empty() || IsSynthLocked()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  MakeVoidSession(bubble);
  try {
    fBubblePort->SendUserBubble(bubble);
  }
  CATCH_USER_SEND_FAILURE
}

void CSynth::SendCleanerBubble(CBubble& bubble) {
  if (bubble.empty() || IsSynthLocked()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  MakeVoidSession(bubble);
  try {
    fBubblePort->SendCleanerBubble(bubble);
  }
  CATCH_SEND_FAILURE
}

#undef CATCH_USER_SEND_FAILURE
#undef CATCH_SEND_FAILURE

// Sends a change and applies the same bubble to the model, so the mirror does not wait for an
// answer. The send comes first: if it throws a refusal, the model stays as it was. Callers must
// test the lock before, because a locked send returns normally and the bubble would then be
// applied without having gone out.
void CSynth::BubbleOutput(CBubble& bubble) {
  SendUserBubble(bubble);
  BubbleInput(bubble);
}

void CSynth::SendPendingMessages() { fBubblePort->SendPendingMessages(); }

bool CSynth::ReSendBubble() { return fBubblePort->ReSendMessages(); }

// ---------------------------------------------------------------- receiving

void CSynth::HandleRequestedData(CRawSysex* message) {
  // On false there is no result to route, so the result bubble is left alone.
  if (!fBubblePort->HandleRequestedData(message)) return;
  try {
    RouteBubble(fBubblePort->GetRequestDataResult());
  } catch (...) {
    // Cleared on both paths, so a bubble that failed halfway is not mixed up with the next answer.
    fBubblePort->ClearRequestResultBubble();
    throw;
  }
  fBubblePort->ClearRequestResultBubble();
}

void CSynth::HandleSynthInitiatedData(CRawSysex* message) {
  try {
    // Building happens inside the try as well, so a bubble that breaks off while being built is
    // also cleared.
    RouteBubble(fBubblePort->BuildBubbleFromSynthInitiatedData(message));
  } catch (...) {
    fBubblePort->ClearSynthInitiatedResultBubble();
    throw;
  }
  fBubblePort->ClearSynthInitiatedResultBubble();
}

void CSynth::RouteBubble(CBubble& bubble) {
  if (bubble.empty()) return;
  switch (bubble.fDestination) {
    case CMoleculeBuilder::kPatch: {
      // The slot and session come from the synthesizer: checked, never
      // trusted.
      if (bubble.fSlot >= kSlotCount) {
        _Trace("CSynth::RouteBubble() slot %d beyond the model, skipping bubble!", int(bubble.fSlot));
        return;
      }
      CSlotData& data = fSlot[bubble.fSlot];
      if (data.fPatch == nullptr) return;
      // Without a current session number the data cannot be matched to a patch. CleanDirtyData
      // requests the number, and bubbles are dropped until it is known.
      if (data.fSessionNumberDirty || bubble.fVoidSession) {
        _Trace("CSynth::RouteBubble() wrong session number, skipping bubble!");
        return;
      }
      // With session 5 stored, a bubble of session 5 goes to the patch. One of session 6 makes 6
      // the slot's number and starts an upload patch, and later bubbles of session 6 then match.
      if (bubble.fSessionNumber == data.fSessionNumber) {
        fPatches.BubbleInput(*data.fPatch, bubble);
        return;
      }
      // The slot holds another patch than ours: it is fetched anew.
      _Trace("CSynth::RouteBubble() session %d instead of %d: new upload patch", int(bubble.fSessionNumber),
             int(data.fSessionNumber));
      // Stored before the new patch is made, so that patch starts out under the session it will be
      // filled from.
      data.SetSessionNumber(bubble.fSessionNumber);
      fPatches.CreateEmptyUploadPatch(kPortNumber, static_cast<unsigned char>(bubble.fSlot), false);
      return;
    }
    case CMoleculeBuilder::kSynth: BubbleInput(bubble); return;
    default:
      _Trace("CSynth::RouteBubble() destination irr!");
      _Assert(__FILE__, __LINE__);
      return;
  }
}

void CSynth::BubbleInput(const CBubble& bubble) {
  if (bubble.fSlot >= kSlotCount) {
    // A slot the model does not have: applying would index past the slots.
    _Trace("CSynth::BubbleInput() slot %d beyond the model, skipping bubble!", int(bubble.fSlot));
    return;
  }
  for (const CMolecule* molecule : bubble) {
    molecule->UseOnSynth(*this, bubble);
    // The terminating molecule itself is still applied; whatever follows it is ignored.
    if (molecule->IsTerminatingMolecule()) break;
  }
  // One set-up pass for the whole bubble, after its molecules have been applied.
  CLinkApplicationABC::Get().ForceSetup();
}

// ---------------------------------------------------------------- handlers

void CSynth::HandleSynthDataDump(const CMSynthDataDump& dump) {
  *fSystemInfo = dump.fSystemInfo;
  // Until this is cleared, each clean-up pass that reaches CleanDirtySynthData requests the system
  // data again.
  fSystemInfoDirty = false;
  fSystemInfoTimeStamp = static_cast<uint32_t>(NSRavlin::CTimer::GetSystemMS());
}

void CSynth::HandleNumberOfVoicesDump(const CMNumberOfVoicesDump& dump) {
  *fCurrentVoiceInfo = dump.fVoices;
  fCurrentVoiceInfoDirty = false;
}

void CSynth::HandleSlotSelectionDump(const CMSlotSelectionDump& dump) {
  *fSlotSelectionInfo = dump.fSlotInfo;
  fSlotSelectionInfoDirty = false;
  // Drops a selection still waiting for the port to unlock, which would otherwise be sent later
  // and overwrite the state just received.
  fPendingSlotInfoDumpFlag = false;
}

void CSynth::HandleSlotFocusDump(const CMSlotFocusDump& dump) {
  TSlotOrNone slot = dump.fSlot;
  // kNoSlot is tested apart, since 4 also fails the range check. On a four-slot model, 4 passes
  // silently as no focus, while 7 is traced and turned into 4.
  if (slot != kNoSlot && slot >= kSlotCount) {
    _Trace("CSynth::HandleSlotFocusDump() slot %d beyond the model: no focus", int(slot));
    slot = kNoSlot;
  }
  if (CPortManager::gManager != nullptr) CPortManager::gManager->FocusedSlotChangedFromSynth(kPortNumber, slot);
  // Must stay ahead of the next line, where kNoSlot would index past the slots.
  if (slot == kNoSlot) return;
  if (CPatch* patch = fSlot[slot].fPatch) fPatches.PatchViewSelect(*patch);
}

void CSynth::HandleFlashCommandResult(const CMFlashCommandResult& result) {
  // The origin in the result tells who gave the command: the user through CFlashData, or the bank
  // transfer. Each side keeps its own record of the running action.
  switch (result.fOrigin) {
    case kFlashData: fFlashData->HandleFlashCommandResult(result); break;
    case kFlashDumper:
      if (fFlashDumper) {
        fFlashDumper->HandleFlashCommandResult(result);
      } else {
        _Trace(
            "CSynth::HandleFlashCommandResult() no bank transfer, result "
            "dropped");
      }
      break;
    default: _Assert(__FILE__, __LINE__); break;
  }
}

void CSynth::HandleFlashUsageDump(uint16_t usage) { fFlashData->HandleFlashUsageDump(usage); }

void CSynth::HandleFlashDeleteDump(const CMFlashDeleteDump& dump) { fFlashData->HandleFlashDeleteDump(dump); }

void CSynth::HandleFlashDataDump(const CMFlashDataDump& dump) { fFlashData->HandleFlashDataDump(dump); }

void CSynth::HandleSessionNumberDump(const CMSessionNumberDump& dump, TSlotOrNone slot) {
  if (slot >= kSlotCount) {
    _Trace("CSynth::HandleSessionNumberDump() slot %d beyond the model, dropped", int(slot));
    return;
  }
  // The mask keeps the number within the range of a bubble's session number, which is what
  // RouteBubble compares it with.
  fSlot[slot].SetSessionNumber(dump.GetSessionNumber() & CBubble::kMaxSessionNumber);
  GetLedBlinkData(static_cast<unsigned char>(slot)).Clear();
}

void CSynth::HandleSessionPatchRelease(const CMSessionPatchRelease& release) {
  const unsigned char slot = release.fSlotNumber;
  if (slot >= kSlotCount) {
    _Trace("CSynth::HandleSessionPatchRelease() slot %d beyond the model, dropped", int(slot));
    return;
  }
  fSlot[slot].SetSessionNumber(release.GetSessionNumber() & CBubble::kMaxSessionNumber);
  GetLedBlinkData(slot).Clear();
  if (fSlot[slot].fPatch == nullptr) _Assert(__FILE__, __LINE__);
  // Whether the upload starts by itself follows IsAutoUpload() here, whereas RouteBubble and
  // RefuseDownload pass false.
  fPatches.CreateEmptyUploadPatch(kPortNumber, slot, fPatches.IsAutoUpload());
}

// ---------------------------------------------------------------- queries

unsigned char CSynth::GetCurrentNumberOfVoices(bool& valid, TSlotNumber slot) const {
  // A return of 0 can be a real count, so callers have to look at valid. The dirty test comes
  // first, so a bad slot is not reported while the data is still unknown.
  valid = !fCurrentVoiceInfoDirty && CheckSlot(slot);
  return valid ? fCurrentVoiceInfo->GetNumber(slot) : 0;
}

std::string CSynth::GetSynthName() const {
  if (fSystemInfoDirty) _Assert(__FILE__, __LINE__);
  return fSystemInfo->GetName();
}

bool CSynth::IsSlotEnabled(TSlotNumber slot) const {
  if (fSystemInfoDirty || slot >= kSlotCount) return false;
  return fSlotSelectionInfo->GetStatus(slot);
}

// ---------------------------------------------------------------- settings

bool CSynth::TrySendingSynthDataSystemInfo(const CSynthDataSystemInfo& info) {
  // False means nothing was sent or changed. Unlike a slot selection, the settings are not kept
  // for later, so the caller has to try again.
  if (IsSynthLocked()) return false;
  CBubble bubble;
  bubble.push_back(new CMSynthDataDump(info));
  BubbleOutput(bubble);
  return true;
}

void CSynth::SendSlotSlectionBubbleWhenPossible(const CSlotSelectionInfo& info) {
  // One selection is remembered. A second one made during the lock replaces the first, and
  // CleanDirtySynthData sends the latest when the port is free.
  if (IsSynthLocked()) {
    *fPendingSlotInfoDump = info;
    fPendingSlotInfoDumpFlag = true;
    return;
  }
  SendSlotSlectionBubble(info);
}

void CSynth::SendSlotSlectionBubble(const CSlotSelectionInfo& info) {
  CBubble bubble;
  bubble.push_back(new CMSlotSelectionDump(info));
  BubbleOutput(bubble);
}

// ---------------------------------------------------------------- keyboard

void CSynth::VirtualKeyboardStartNote(unsigned char note) {
  // One note at a time, except that a new one may already wait while the old one's note-off is
  // still pending. With note 60 sounding, a stop and a start of 64 leave off 60 and on 64 waiting,
  // and they go out in that order.
  if ((fVirtualKeyboardNoteOn || fVirtualKeyboardPendingNoteOn) && !fVirtualKeyboardPendingNoteOff) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fVirtualKeyboardPendingNoteOn = true;
  fVirtualKeyboardNoteOnNr = note;
}

void CSynth::VirtualKeyboardStopNote() {
  // A note-on that has not gone out is simply withdrawn, so the synthesizer hears neither the on
  // nor an off for it.
  if (fVirtualKeyboardPendingNoteOn) {
    fVirtualKeyboardPendingNoteOn = false;
  } else if (fVirtualKeyboardNoteOn) {
    fVirtualKeyboardPendingNoteOff = true;
    // Copied because a new start may overwrite the note-on number before the note-off is sent.
    fVirtualKeyboardNoteOffNr = fVirtualKeyboardNoteOnNr;
  }
}

// ---------------------------------------------------------------- clean-up

bool CSynth::CleanDirtyData() {
  // Everything below is sent as a cleaner bubble, never beside a user one.
  if (IsSynthLocked()) return false;
  // Data for the whole synthesizer comes first, then the slots in order, then the bank transfer,
  // and flash names last. A step that sends something ends the pass, so a later one waits until
  // the earlier ones have nothing left to send.
  if (CleanDirtySynthData()) return true;
  for (unsigned char slot = 0; slot < kSlotCount; ++slot) {
    CSlotData& data = fSlot[slot];
    // Tested before the session number because ConnectPatch marks both. The patch goes out first,
    // and its number is requested in a later pass if it is still unknown.
    if (data.fState == kPendingDownLoad) return SendPendingDownload(slot);
    if (data.fSessionNumberDirty) {
      SendSessionNumberRequest(slot);
      return true;
    }
    if (data.fPatch != nullptr && fPatches.CleanDirtyData(*data.fPatch)) return true;
  }
  if (fFlashDumper && fFlashDumper->CleanDirtyData()) return true;
  return fFlashData->CleanDirtyData();
}

bool CSynth::CleanDirtySynthData() {
  CPortManager* manager = CPortManager::gManager;
  const CPortManager::ESlotFocusUpdateAction focus =
      manager != nullptr ? manager->GetSlotFocusUpdateAction(kPortNumber) : CPortManager::kNoUpdate;
  // These requests share one bubble, so several missing items cost a single exchange.
  if (fSystemInfoDirty || fSlotSelectionInfoDirty || fCurrentVoiceInfoDirty || focus != CPortManager::kNoUpdate) {
    SendSynthDataRequests();
    return true;
  }
  if (fPendingSlotInfoDumpFlag) {
    // Cleared before the send, so a refused selection is not tried again on each pass.
    fPendingSlotInfoDumpFlag = false;
    SendSlotSlectionBubble(*fPendingSlotInfoDump);
    return true;
  }
  if (fVirtualKeyboardPendingNoteOff || fVirtualKeyboardPendingNoteOn) {
    // With both waiting, the note-off goes now and the note-on in a later pass, so the old note
    // ends before the new one begins.
    const bool off = fVirtualKeyboardPendingNoteOff;
    if (off) {
      fVirtualKeyboardPendingNoteOff = false;
      fVirtualKeyboardNoteOn = false;
    } else {
      fVirtualKeyboardPendingNoteOn = false;
      fVirtualKeyboardNoteOn = true;
    }
    CBubble bubble;
    bubble.push_back(off ? new CMPlayNote(CMPlayNote::kNoteOff, fVirtualKeyboardNoteOffNr)
                         : new CMPlayNote(CMPlayNote::kNoteOn, fVirtualKeyboardNoteOnNr));
    SendCleanerBubble(bubble);
    CLinkApplicationABC::Get().ForceSetup();
    return true;
  }
  // A note must not keep sounding once the focus has moved to another port. This only marks the
  // note-off, and since nothing has been sent yet the method returns false; a later pass sends it.
  if (fVirtualKeyboardNoteOn && manager != nullptr && !manager->IsPortFocused(kPortNumber)) {
    VirtualKeyboardStopNote();
  }
  return false;
}

void CSynth::SendSynthDataRequests() {
  CBubble bubble;
  if (fSystemInfoDirty) bubble.push_back(new CMSynthDataRequest);
  if (fSlotSelectionInfoDirty) bubble.push_back(new CMSlotSelectionRequest);
  if (CPortManager* manager = CPortManager::gManager) {
    switch (manager->GetSlotFocusUpdateAction(kPortNumber)) {
      case CPortManager::kDumpNeeded:
        bubble.push_back(new CMSlotFocusDump(manager->GetFocusedSlot(kPortNumber)));
        // Marked done as soon as it is in the bubble, so it is not repeated. The dirty flags work
        // differently and stay set until the answer arrives.
        manager->SlotFocusUpdateActionDone(kPortNumber);
        break;
      case CPortManager::kRequestNeeded:
        bubble.push_back(new CMSlotFocusRequest);
        manager->SlotFocusUpdateActionDone(kPortNumber);
        break;
      case CPortManager::kNoUpdate: break;
    }
  }
  if (fCurrentVoiceInfoDirty) bubble.push_back(new CMNumberOfVoicesRequest);
  // SendCleanerBubble reports an empty bubble as an error, so one with nothing to ask is not
  // passed on.
  if (!bubble.empty()) SendCleanerBubble(bubble);
}

void CSynth::SendSessionNumberRequest(TSlotNumber slot) {
  CBubble bubble;
  bubble.push_back(new CMSessionNumberRequest);
  // The request molecule is built without a slot, so the bubble has to say which slot is meant.
  bubble.fSlot = static_cast<unsigned char>(slot);
  SendCleanerBubble(bubble);
}

bool CSynth::SendPendingDownload(TSlotNumber slot) {
  CSlotData& data = fSlot[slot];
  if (data.fPatch == nullptr) {
    _Assert(__FILE__, __LINE__);
    // Back to normal, or each following pass would stop at this slot again.
    data.fState = kNormal;
    return false;
  }
  CBubble bubble;
  fPatches.GetCompletePatchDump(*data.fPatch, bubble);
  auto* destination = new CMDumpBubbleDestination;
  destination->fDestination = CMDumpBubbleDestination::kSlot;
  destination->fFlashIndex = CFlashEntry(0, 0);
  destination->fPatchName = fPatches.GetFlashName(*data.fPatch);
  // Added once the patch dump is complete, yet placed in front, so the target and name come before
  // the patch data.
  bubble.push_front(destination);
  bubble.fSlot = static_cast<unsigned char>(slot);
  // Reset before the send, so a refused patch is not tried again on the next pass.
  data.fState = kNormal;
  try {
    // Sent with a void session, since ConnectPatch has marked the slot's number as unknown and
    // stamping it would be reported.
    SendUserBubble(bubble);
  } catch (const XBrelinBase& error) {
    RefuseDownload(slot, error);
  }
  // True even after a refusal: the pass has dealt with this download and should not go on to other
  // work.
  return true;
}

void CSynth::RefuseDownload(TSlotNumber slot, const XBrelinBase& error) {
  CSlotData& data = fSlot[slot];
  // Taken before the upload patch is created, because from then on the slot may refer to that new
  // patch.
  const std::string name = data.fPatch != nullptr ? fPatches.GetFlashName(*data.fPatch) : std::string();
  _Trace("CSynth: patch for slot %d not sent: %s", static_cast<int>(slot), error.fMessage.c_str());
  // The slot still holds the synthesizer's own patch: it gets a patch that
  // fills itself from the slot, and the one that could not be sent stays
  // in its window, free of the slot, with nothing of it lost.
  fPatches.CreateEmptyUploadPatch(kPortNumber, slot, false);
  // The alert text uses bracketed markup, so the patch name and the error text are escaped to keep
  // their characters from being read as part of it.
  CLinkApplicationABC::Get().ShowAlert("[STOP][Patch not sent]The patch \"" + NSRavlin::EscapeAlertText(name) +
                                       "\" could not be sent to the synthesizer. " +
                                       NSRavlin::EscapeAlertText(DescribeUnsendable(error)) +
                                       "\rIt stays open in the editor, no longer tied to the slot.[OK]");
}
