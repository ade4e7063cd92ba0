#include "portable/Port/SynthPort.h"

#include <algorithm>
#include <cstdio>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Timer.h"
#include "MoreAPI/MIDIBackend.h"
#include "MoreAPI/MIDIService.h"
#include "portable/Exceptions/XBrelinBase.h"
#include "portable/Exceptions/XMHostMidi.h"
#include "portable/Exceptions/XNoMidiPorts.h"
#include "portable/Port/LinkApplication.h"
#include "portable/Port/PortManager.h"
#include "portable/Port/PortMessage.h"
#include "portable/Port/RawSysex.h"
#include "portable/Port/RunningClock.h"
#include "portable/Port/SynthModelABC.h"
#include "portable/Utility/AssortedUtils.h"

unsigned char CSynthPort::kAcceptedVersionMajor = 0;
unsigned char CSynthPort::kAcceptedVersionMinor = 0;
unsigned char CSynthPort::kResVersionRequest[kResLenVersionRequest] = {
    kMidiSysex, kMidiBrelin, 0x00, kMidiQuorvexId, kMesVersionRequest, 0, 0, kMidiEofSysex};
std::string CSynthPort::kQuorvexModelString;
std::string CSynthPort::kRackModelString;
std::string CSynthPort::kPinnetModelString;
std::string CSynthPort::kUnknownModelString;

namespace {

CSynthPort::TSynthModelCreator& Creator() {
  static CSynthPort::TSynthModelCreator creator;
  return creator;
}

// A version answer from our maker and product; any other is not ours.
bool IsOurVersionAnswer(const CSysexReference& message) {
  return CSysexFrame::IsVersionMessage(message) &&
         message.fData[CSysexFrame::kPosManufactor] == CSysexFrame::kMidiBrelin &&
         message.fData[CSysexFrame::kPosModel] == CSysexFrame::kMidiQuorvexId;
}

// "1.05": the minor part always in two digits.
std::string VersionText(unsigned char high, unsigned char low) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", high, low);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- parts

bool CSynthPort::CSynthInfo::Same(const CSynthInfo& other) const {
  return fVerHigh == other.fVerHigh && fVerLow == other.fVerLow && fSNGroup == other.fSNGroup &&
         fSNHigh == other.fSNHigh && fSNLow == other.fSNLow;
}

void CSynthPort::CTimeoutManager::RequestSent() {
  fLastSentRequest = CRunningClock::NowMS();
  fStopsAtRequest = CRunningClock::StopCount();
}

bool CSynthPort::CTimeoutManager::StoppedSinceRequestSent() const {
  return CRunningClock::StopCount() != fStopsAtRequest;
}

void CSynthPort::CTimeoutManager::StopsSeen() { fStopsAtRequest = CRunningClock::StopCount(); }

int32_t CSynthPort::CTimeoutManager::SinceRequestSent() const {
  return static_cast<int32_t>(static_cast<uint32_t>(CRunningClock::NowMS()) - static_cast<uint32_t>(fLastSentRequest));
}

void CSynthPort::CTimeoutManager::ResponseReceived() {
  fLastRecievedResponse = CRunningClock::NowMS();
  fNoResponseYet = false;
}

CSynthPort::CTimeoutManager::ESuggestedAction CSynthPort::CTimeoutManager::GetSuggestion(bool waitingForData) {
  const int32_t now = CRunningClock::NowMS();
  // Differences wrap with the clock: compared as signed 32-bit numbers.
  auto since = [now](int32_t then) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
  };
  if (waitingForData) return since(fLastSentRequest) > kRequestResponseTimeout ? kResponseTimedOut : kNone;
  if (fNoResponseYet || since(fLastRecievedResponse) > kSafeConnectionTimeout) return kHandShake;
  if (since(fLastRecievedResponse) > kCleanUpTimeout) return kDoCleanUp;
  return kNone;
}

void CSynthPort::SetSynthModelCreator(TSynthModelCreator creator) { Creator() = std::move(creator); }

// ---------------------------------------------------------------- life

CSynthPort::CSynthPort(TPortNumber portNumber, uint16_t inputIndex, uint16_t outputIndex) : kPortNumber(portNumber) {
  NSRavlin::CMIDIInputRegistry* inputs = NSRavlin::CMIDIInputRegistry::gRegistry;
  NSRavlin::CMIDIOutputRegistry* outputs = NSRavlin::CMIDIOutputRegistry::gRegistry;
  if (inputs == nullptr || outputs == nullptr || inputs->Count() == 0 || outputs->Count() == 0) {
    throw XNoMidiPorts();
  }
  if (inputIndex >= inputs->Count() || outputIndex >= outputs->Count()) {
    _Assert(__FILE__, __LINE__);
    throw XBrelinBase("MIDI device not found");
  }
  InitializeStaticData();
  try {
    fMIDIIn = inputs->GetRegistered(inputIndex)->Create(this);
    fMIDIOut = outputs->GetRegistered(outputIndex)->Create();
  } catch (...) {
    Close();
    throw;
  }
  if (const NSRavlin::CMIDIService* service = NSRavlin::GetMIDIService())
    fOwed.SetShortestRoundTripUS(service->GetShortestRoundTripUS());
  SetInfoString();
  EnableInterruptHandleSysex(true);
}

CSynthPort::~CSynthPort() {
  EnableInterruptHandleSysex(false);
  DisposeSynth();
  Close();
}

void CSynthPort::Close() {
  // Once the input is gone the MIDI thread calls this port no more.
  delete fMIDIIn;
  fMIDIIn = nullptr;
  delete fMIDIOut;
  fMIDIOut = nullptr;
}

void CSynthPort::InitializeStaticData() {
  // Read at every construction: the program's version and texts do not
  // change, and a fresh read costs nothing beside opening a port.
  const NSRavlin::CRavlinFileVersion version = CLinkApplicationABC::Get().GetVersion();
  kAcceptedVersionMajor = static_cast<unsigned char>(version.GetMajor() & 0x7F);
  kAcceptedVersionMinor = static_cast<unsigned char>(version.GetMinor() & 0x7F);
  kResVersionRequest[kPosVersionRequestHigh] = kAcceptedVersionMajor;
  kResVersionRequest[kPosVersionRequestLow] =
      static_cast<unsigned char>((version.GetMinor() * 10 + version.GetRevision()) & 0x7F);
  kQuorvexModelString = Utils::GetResourceString(kModelTextQuorvex);
  kRackModelString = Utils::GetResourceString(kModelTextRack);
  kPinnetModelString = Utils::GetResourceString(kModelTextPinnet);
  kUnknownModelString = Utils::GetResourceString(kModelTextUnknown);
}

// ---------------------------------------------------------------- status

bool CSynthPort::IsErrorStatus(EStatus status) {
  switch (status) {
    case kLooking:
    case kLookingAgain:
    case kModelError:
    case kVersionError:
    case kUpdateMode:
    case kFoundOK: return false;
    default: return true;
  }
}

bool CSynthPort::IsInErrorMode() const { return IsErrorStatus(fStatus); }

std::string CSynthPort::GetModelString() const {
  if (fSynthInfo.fIsDirty) _Assert(__FILE__, __LINE__);
  switch (fSynthInfo.fModel) {
    case kQuorvex: return kQuorvexModelString;
    case kRack: return kRackModelString;
    case kPinnet: return kPinnetModelString;
    default: return kUnknownModelString;
  }
}

void CSynthPort::SetInfoString() {
  int32_t textID = kStatusTextInitializing;
  switch (fStatus) {
    case kVersionError: fInfoString = "Ver err V" + VersionText(fSynthInfo.fVerHigh, fSynthInfo.fVerLow); return;
    case kFoundOK: fInfoString = GetModelString() + " V" + VersionText(fSynthInfo.fVerHigh, fSynthInfo.fVerLow); return;
    case kLooking: textID = kStatusTextLooking; break;
    case kLookingAgain: textID = kStatusTextLookingAgain; break;
    case kModelError: textID = kStatusTextModelError; break;
    case kNewSynth: textID = kStatusTextNewSynth; break;
    case kMessageError: textID = kStatusTextMessageError; break;
    case kTimeOut: textID = kStatusTextTimeOut; break;
    case kUpdateMode: textID = kStatusTextUpdateMode; break;
    case kOutOfMemory: textID = kStatusTextOutOfMemory; break;
    case kCheckSumError: textID = kStatusTextCheckSumError; break;
    case kSynthException: textID = kStatusTextSynthException; break;
    default: break;
  }
  fInfoString = Utils::GetResourceString(textID);
}

void CSynthPort::SetStatus(EStatus status) {
  if (status == fStatus) return;
  fStatus = status;
  SetInfoString();
  CLinkApplicationABC::Get().ForceSetup();
}

std::string CSynthPort::GetInfoString() const {
  if (fSynth != nullptr && fSynth->IsSynthNameAvailable()) return fSynth->GetSynthName();
  return fInfoString;
}

CSynthModelABC* CSynthPort::GetSynth() const {
  if (fSynth == nullptr) _Assert(__FILE__, __LINE__);
  return fSynth;
}

CFlashData* CSynthPort::GetFlashData() const {
  CSynthModelABC* synth = GetSynth();
  return synth != nullptr ? synth->GetFlashData() : nullptr;
}

CFlashDumper* CSynthPort::GetFlashDumper() const {
  CSynthModelABC* synth = GetSynth();
  return synth != nullptr ? synth->GetFlashDumper() : nullptr;
}

// ---------------------------------------------------------------- MIDI thread

void CSynthPort::InterruptHandleSysex(NSRavlin::CMIDIInput*, int32_t, const unsigned char* sysex, int32_t size) {
  InterruptAddSysexFragment(sysex, size);
  // A slot is read one request at a time, each sent once the last answer
  // has been handled: an answer left waiting for the next idle period would
  // double the time of every read.
  if (fKeptMessage) {
    fKeptMessage = false;
    CLinkApplicationABC::Get().IdleNow();
  }
}

bool CSynthPort::InterruptKeepSysex(const CSysexReference& message) {
  if (IsVersionMessage(message)) {
    if (!IsOurVersionAnswer(message)) return false;
    fKeptMessage = true;
    return true;
  }
  if (!IsQuorvexSysex(message)) return false;
  if (!IsBlinkData(message)) {
    fKeptMessage = true;
    return true;
  }
  const int slotCount = fSynthSlotCount.load(std::memory_order_acquire);
  if (slotCount > 0 && InterruptIsCheckSumOK(message)) {
    CLedBlinkData::InterruptDecode(message, fLedBlinkData, slotCount);
  }
  return false;
}

void CSynthPort::SafeHandleReceiveError(NSRavlin::CMIDIInput*) { FatalExceptionHandler(); }

bool CSynthPort::IsBufferEmptyBitSet(const CRawSysex* message) {
  if (message == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  return message->GetSize() > kPosChannel && (message->GetBinary()[kPosChannel] & kSysexBufferEmptyFlag) != 0;
}

void CSynthPort::TraceCaught(const char* what) {
  try {
    throw;
  } catch (const std::exception& error) {
    _Trace("CSynthPort: %s failed: %s", what, error.what());
  } catch (...) {
    _Trace("CSynthPort: %s failed", what);
  }
}

// ---------------------------------------------------------------- idle

void CSynthPort::Idle() {
  if (fFatalErrorFlag.exchange(false)) {
    _Trace("CSynthPort: a send or the MIDI input failed");
    MajorError(kOutOfMemory, std::string());
  }
  if (fSendRefused) {
    _Trace("CSynthPort: the MIDI system refused a send on port %d", int(kPortNumber));
    fSendRefused = false;
    MajorError(kTimeOut, Utils::GetResourceString(kSendRefusedText));
    return;
  }
  HandleRecievedData();
  switch (fTimeoutManager.GetSuggestion(fOutData.fWaitingForData)) {
    case CTimeoutManager::kNone:
      if (fOwed.Waiting() == COwedSendings::EWait::kVersion && fStatus == kFoundOK) AskVersionAgainIfLost();
      break;
    case CTimeoutManager::kDoCleanUp: CleanDirtyData(); break;
    case CTimeoutManager::kHandShake:
      if (CLinkApplicationABC::Get().IsActive()) {
        SendVersionRequest();
      } else if (fSynth != nullptr) {
        // The keep-alive waits for the user, the model's stale data does
        // not: after a pause of the answers (the editor went to the
        // background while its windows opened) the slots would otherwise
        // stay unread until the editor is brought to the front again.
        CleanDirtyData();
      }
      break;
    case CTimeoutManager::kResponseTimedOut:
      _Trace("CSynthPort: no answer in time on port %d (%s%s)", int(kPortNumber),
             fOwed.Waiting() == COwedSendings::EWait::kVersion ? "version request"
             : fOwed.IsDelivered()                              ? "the fence behind a re-send"
                                                                : "request",
             fTimeoutManager.StoppedSinceRequestSent() ? ", the editor stood still meanwhile" : "");
      if (fStatus == kFoundOK) {
        if (fOwed.Waiting() == COwedSendings::EWait::kVersion) {
          // A lost keep-alive answer is never retried: the synthesizer is gone.
          MajorError(kTimeOut, std::string());
        } else if (fOwed.IsDelivered()) {
          // The answer is in, the fence's is not: lost on the way, or the
          // synthesizer fell silent since. A copy of the answer may still
          // be on its way, so the next request waits; the fence is asked
          // again, a failure like any other, so that a silent synthesizer
          // still stops the port.
          if (CountFailure(fUnansweredCount, kTimeOut)) AskFenceAgain();
        } else if (CountFailure(fUnansweredCount, kTimeOut)) {
          SendAgain(kTimeOut);
        }
      } else if (fStatus == kLooking || fStatus == kLookingAgain) {
        StopUsingPort(kLookingAgain);
      } else {
        StopUsingPort(kTimeOut);
      }
      break;
  }
}

void CSynthPort::HandleRecievedData() {
  while (IsMessageAvailable()) {
    COwedSendings::TArrival arrival;
    std::unique_ptr<CRawSysex> message(PopNextCompleteSysex(&arrival.fBytes, &arrival.fUS));
    if (!message) break;
    try {
      HandleMessage(message.get(), arrival);
    } catch (const XMHostMidi& error) {
      message.reset();
      MajorError(kSynthException, error.GetErrorDescription());
    } catch (...) {
      TraceCaught("handling a message");
      message.reset();
      MajorError(kOutOfMemory, std::string());
    }
  }
}

void CSynthPort::HandleMessage(CRawSysex* message, COwedSendings::TArrival arrival) {
  const CSysexReference reference(message->GetBinary(), message->GetSize());
  if (IsVersionMessage(reference)) {
    if (IsOurVersionAnswer(reference)) HandleVersionAnswer(reference, arrival);
    return;
  }
  if (fSynth == nullptr) return;
  const bool completesAnAnswer = IsBufferEmptyBitSet(message);
  COwedSendings::ERequestAnswer answer = COwedSendings::ERequestAnswer::kNoneOwed;
  if (completesAnAnswer) {
    answer = fOwed.RequestAnswered(arrival, RecentSameAnswer(false, reference));
    if (answer != COwedSendings::ERequestAnswer::kMaybeACopy) RememberAnswer(false, reference, arrival);
  }
  // A message without checksum is as bad as a wrong one: only the version
  // answer travels unprotected.
  if (!InterruptIsCheckSumOK(reference)) {
    _Trace("CSynthPort: check sum error on port %d", int(kPortNumber));
    HandleSpoiltMessage(answer);
    return;
  }
  fChecksumErrorCount = 0;
  if (!completesAnAnswer) {
    fSynth->HandleSynthInitiatedData(message);
    return;
  }
  switch (answer) {
    case COwedSendings::ERequestAnswer::kNoneOwed:
      _Trace("CSynthPort: answer with no request of its kind out on port %d, dropped", int(kPortNumber));
      return;
    case COwedSendings::ERequestAnswer::kEarlier:
      _Trace("CSynthPort: answer to an earlier request on port %d, dropped", int(kPortNumber));
      return;
    case COwedSendings::ERequestAnswer::kCopy:
      _Trace("CSynthPort: second answer to a request sent again on port %d, dropped", int(kPortNumber));
      return;
    case COwedSendings::ERequestAnswer::kArrivedFirst:
      _Trace("CSynthPort: answer received before every request owed left on port %d, a copy: dropped",
             int(kPortNumber));
      return;
    case COwedSendings::ERequestAnswer::kMaybeACopy:
      _Trace("CSynthPort: a recent answer again with nothing sent since that it could answer on port %d, taken "
             "for a copy",
             int(kPortNumber));
      return;
    case COwedSendings::ERequestAnswer::kOwn: break;
  }
  fTimeoutManager.ResponseReceived();
  fUnansweredCount = 0;
  // Sent once: no copy can come. Sent again: the fence's answer ends the
  // wait.
  if (fOwed.Delivered()) fOutData.fWaitingForData = false;
  fSynth->HandleRequestedData(message);
}

void CSynthPort::HandleSpoiltMessage(COwedSendings::ERequestAnswer answer) {
  if (answer == COwedSendings::ERequestAnswer::kOwn && !fOwed.IsSentAgainSince()) {
    // The request's answer was spoilt on the way: the request goes again.
    if (CountFailure(fChecksumErrorCount, kCheckSumError)) SendAgain(kCheckSumError);
  } else if (answer != COwedSendings::ERequestAnswer::kNoneOwed) {
    // A spoilt copy of an answer already in (paired, received before every
    // owed request left, or repeating a recent one), an earlier request's, or the answer to a
    // sending that already went again (its failure was counted when it
    // went): nothing lost.
    _Trace("CSynthPort: spoilt answer to another sending on port %d, dropped", int(kPortNumber));
  } else {
    // Spoilt data the synthesizer sent on its own: sending the request
    // again would only bring its answer twice. Counted all the same, so
    // that a link that spoils everything still stops.
    CountFailure(fChecksumErrorCount, kCheckSumError);
  }
}

void CSynthPort::HandleVersionAnswer(const CSysexReference& answer, COwedSendings::TArrival arrival) {
  const COwedSendings::EVersionAnswer paired = fOwed.VersionAnswered(arrival, RecentSameAnswer(true, answer));
  if (paired != COwedSendings::EVersionAnswer::kMaybeACopy) RememberAnswer(true, answer, arrival);
  if (paired == COwedSendings::EVersionAnswer::kArrivedFirst) {
    // Received before the question it might answer left: a copy of an
    // answer handled before, which tells nothing new.
    _Trace("CSynthPort: version answer received before the question owed left on port %d, dropped",
           int(kPortNumber));
    return;
  }
  if (paired == COwedSendings::EVersionAnswer::kMaybeACopy) {
    // A recent version answer again, nothing sent since it came that this
    // one could answer: it may be that one handed on twice, or the answer
    // to a question still owed, the fence's among them. The answer to an
    // asking made since comes after both and tells.
    _Trace("CSynthPort: a recent version answer again with nothing sent since on port %d, taken for a copy",
           int(kPortNumber));
    if (fOwed.NeedsFenceAskedAfter(arrival)) AskFenceAgain();
    return;
  }
  if (fStatus != kFoundOK || paired == COwedSendings::EVersionAnswer::kEndsWait) {
    // Looking for a synthesizer any answer is the handshake's; connected,
    // the keep-alive's wait ends with any version answer, a fence's only
    // with its own.
    EndWait();
    fTimeoutManager.ResponseReceived();
  } else if (paired == COwedSendings::EVersionAnswer::kFenceBeforeAnswer) {
    // Every sending's answer was lost: the request goes again when its
    // answer time is over.
    _Trace("CSynthPort: the fence came back before any answer on port %d", int(kPortNumber));
  } else if (paired == COwedSendings::EVersionAnswer::kMaybeTheFence) {
    // It may be the fence's own answer or an earlier question's: the
    // answer to a new asking comes after both and tells.
    AskFenceAgain();
  } else {
    _Trace("CSynthPort: version answer to an earlier question on port %d", int(kPortNumber));
  }
  CheckVersionMessage(answer);
  if (fSynth != nullptr) fSynth->SendPendingMessages();
}

const COwedSendings::TArrival* CSynthPort::RecentSameAnswer(bool version, const CSysexReference& answer) const {
  const std::deque<SRecentAnswer>& recent = fRecentAnswers[version];
  for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
    if (it->fBytes.size() == static_cast<size_t>(answer.fSize) &&
        std::equal(it->fBytes.begin(), it->fBytes.end(), answer.fData))
      return &it->fArrival;
  }
  return nullptr;
}

void CSynthPort::RememberAnswer(bool version, const CSysexReference& answer, COwedSendings::TArrival arrival) {
  std::deque<SRecentAnswer>& recent = fRecentAnswers[version];
  recent.push_back({std::vector<unsigned char>(answer.fData, answer.fData + answer.fSize), arrival});
  if (recent.size() > kRememberedAnswers) recent.pop_front();
}

void CSynthPort::EndWait() {
  fOutData.fWaitingForData = false;
  fOwed.EndWait();
}

void CSynthPort::SendPendingMessages() {
  if (fSynth == nullptr) return;
  try {
    fSynth->SendPendingMessages();
  } catch (...) {
    TraceCaught("sending the next message");
    MajorError(kOutOfMemory, std::string());
  }
}

bool CSynthPort::CountFailure(uint16_t& count, EStatus fatalStatus) {
  if (++count <= kErrorRetry) return true;
  MajorError(fatalStatus, std::string());
  return false;
}

void CSynthPort::SendAgain(EStatus fatalStatus) {
  // A failed re-send that already stopped the port keeps its own status.
  if (!ReSendBubble() && !IsInErrorMode()) {
    _Trace("CSynthPort: the request on port %d cannot go again", int(kPortNumber));
    MajorError(fatalStatus, std::string());
  }
}

void CSynthPort::CheckVersionMessage(const CSysexReference& message) {
  if (message.fSize != kLenOldVersionInfo && message.fSize != kLenVersionInfo) {
    MajorError(kMessageError, std::string());
    return;
  }
  const unsigned char* bytes = message.fData;
  CSynthInfo info;
  info.fVerHigh = bytes[kPosVersionInfoHigh];
  info.fVerLow = bytes[kPosVersionInfoLow];
  info.fSNGroup = bytes[kPosVersionInfoSNGroup];
  info.fSNHigh = bytes[kPosVersionInfoSNHigh];
  info.fSNLow = bytes[kPosVersionInfoSNLow];
  info.fModel = kQuorvex;
  if (message.fSize == kLenVersionInfo) {
    switch (bytes[kPosVersionInfoModel]) {
      case kVersionModelQuorvex: info.fModel = kQuorvex; break;
      case kVersionModelRack: info.fModel = kRack; break;
      case kVersionModelPinnet: info.fModel = kPinnet; break;
      default: info.fModel = kUnknown; break;
    }
  }
  info.fIsDirty = false;

  if (fStatus == kFoundOK && !fSynthInfo.fIsDirty) {
    if (info.Same(fSynthInfo)) return;  // the keep-alive found the same synthesizer
    fSynthInfo = info;
    StopUsingPort(kNewSynth);
    return;
  }
  fSynthInfo = info;
  if (info.fModel == kUnknown) {
    StopUsingPort(kModelError);
  } else if (info.fSNGroup == kUpdateModeSNGroup) {
    StopUsingPort(kUpdateMode);
  } else if (info.fVerHigh == kAcceptedVersionMajor && info.fVerLow / 10 == kAcceptedVersionMinor) {
    try {
      StartUsingPort();
    } catch (...) {
      TraceCaught("starting the synth model");
      MajorError(kOutOfMemory, std::string());
    }
  } else {
    StopUsingPort(kVersionError);
  }
}

void CSynthPort::StartUsingPort() {
  if (fSynth != nullptr) return;
  if (fSynthInfo.fIsDirty) _Assert(__FILE__, __LINE__);
  for (CLedBlinkData& data : fLedBlinkData) data.Clear();
  CSynthModelABC* model = Creator() ? Creator()(*this, fSynthInfo.fModel) : nullptr;
  if (model == nullptr) {
    _Assert(__FILE__, __LINE__);
    throw XBrelinBase("No synth model");
  }
  fSynth = model;
  // A new connection: nothing the one before failed counts against it.
  fChecksumErrorCount = 0;
  fUnansweredCount = 0;
  const int slots = model->GetNumberOfSlots();
  fSynthSlotCount.store(slots < CLedBlinkData::kNumberOfSlots ? slots : CLedBlinkData::kNumberOfSlots,
                        std::memory_order_release);
  SetStatus(kFoundOK);
}

void CSynthPort::DisposeSynth() {
  if (fSynth == nullptr) return;
  // The MIDI thread stops decoding for the model before it goes; the
  // decoding touches only this port's own LED data.
  fSynthSlotCount.store(0, std::memory_order_release);
  CSynthModelABC* model = fSynth;
  fSynth = nullptr;
  // The focus leaves the port before the model goes: deleting it lets go
  // of its patches, whose windows ask where the focus is, and a focus on
  // a port without a model is a broken promise.
  if (CPortManager::gManager != nullptr) CPortManager::gManager->DefocusPort(kPortNumber);
  delete model;
}

void CSynthPort::StopUsingPort(EStatus status) {
  if (status == kFoundOK) _Assert(__FILE__, __LINE__);
  DisposeSynth();
  SetStatus(status);
  Flush();
  EndWait();
  // Looking again, any version answer is the handshake's, as before the
  // first: none is taken for a copy of one that came before the stop.
  for (std::deque<SRecentAnswer>& recent : fRecentAnswers) recent.clear();
}

void CSynthPort::MajorError(EStatus status, const std::string& extraInfo) {
  fSynthInfo.fIsDirty = true;
  fErrorExtraInfo = extraInfo;
  StopUsingPort(status);
  EndWait();
  _Trace("Major error: %s", fInfoString.c_str());
}

void CSynthPort::CleanDirtyData() {
  if (fOutData.fWaitingForData) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  try {
    if (fSynthInfo.fIsDirty) {
      SendVersionRequest();
    } else if (fSynth != nullptr) {
      fSynth->CleanDirtyData();
    }
  } catch (...) {
    TraceCaught("asking for stale data");
    MajorError(kOutOfMemory, std::string());
  }
}

bool CSynthPort::ReSendBubble() {
  if (fSynth == nullptr) return false;
  const bool waiting = fOutData.fWaitingForData;
  fOutData.fWaitingForData = false;
  fReSending = true;
  bool sent = false;
  try {
    sent = fSynth->ReSendBubble();
  } catch (...) {
    TraceCaught("sending again");
    fReSending = false;
    fOutData.fWaitingForData = waiting;
    MajorError(kOutOfMemory, std::string());
    return false;
  }
  fReSending = false;
  fOutData.fWaitingForData = waiting;
  if (sent) SendFence();
  return sent;
}

// ---------------------------------------------------------------- sending

void CSynthPort::SendVersionRequest() {
  if (fOutData.fWaitingForData) _Assert(__FILE__, __LINE__);
  const COwedSendings::TArrival leftAt = OutputAnswered(kResVersionRequest, kResLenVersionRequest);
  fTimeoutManager.RequestSent();
  fOutData.fWaitingForData = true;
  fOwed.AskVersion(fStatus == kFoundOK ? COwedSendings::EWhose::kKeepAlive : COwedSendings::EWhose::kHandshake,
                   leftAt);
}

void CSynthPort::SendFence() { fOwed.SendFence(OutputAnswered(kResVersionRequest, kResLenVersionRequest)); }

void CSynthPort::AskFenceAgain() {
  // An answer to this question or the first one tells the same: the
  // sendings before the fence were all answered or lost.
  _Trace("CSynthPort: asking the fence again on port %d", int(kPortNumber));
  fOwed.AskFenceAgain(OutputAnswered(kResVersionRequest, kResLenVersionRequest));
  fTimeoutManager.RequestSent();
}

void CSynthPort::AskVersionAgainIfLost() {
  // The keep-alive's answer may be lost on the way: while the editor stood
  // still nothing read the MIDI input, and a MIDI server under load drops
  // what a late client does not take in time. Any version answer ends the
  // keep-alive's wait and a second one finds the same synthesizer, so the
  // question goes again: at once after a stop, else once halfway through
  // the answer time. The answer time still runs from the first asking, so
  // a silent synthesizer is found as soon as ever.
  if (!fTimeoutManager.StoppedSinceRequestSent() &&
      (fOwed.IsAskedAgain() || fTimeoutManager.SinceRequestSent() <= CTimeoutManager::kRequestResponseTimeout / 2))
    return;
  _Trace("CSynthPort: asking the version again on port %d", int(kPortNumber));
  fOwed.AskVersionAgain(OutputAnswered(kResVersionRequest, kResLenVersionRequest));
  fTimeoutManager.StopsSeen();
}

void CSynthPort::SendMessage(CPortMessage* message) {
  if (message == nullptr || message->IsRealTime()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (fOutData.fWaitingForData) _Assert(__FILE__, __LINE__);
  const COwedSendings::TArrival leftAt = OutputAnswered(message->GetData(), message->GetMessageSize());
  fTimeoutManager.RequestSent();
  fOutData.fWaitingForData = true;
  if (fReSending) {
    fOwed.SendRequestAgain(leftAt);
  } else {
    fOwed.SendRequest(leftAt);
  }
}

void CSynthPort::SendRealTimeMessage(CPortMessage* message) {
  if (message == nullptr || !message->IsRealTime()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  Output(message->GetData(), message->GetMessageSize());
}

COwedSendings::TArrival CSynthPort::OutputAnswered(const unsigned char* bytes, int32_t size) {
  // Counted and timed before the send: an answer may come back while it is
  // on its way.
  const COwedSendings::TArrival leftAt(ReceivedSoFar(), NSRavlin::CTimer::GetSystemUS());
  Output(bytes, size);
  return leftAt;
}

void CSynthPort::Output(const unsigned char* bytes, int32_t size) {
  // A send the MIDI system refuses (its server has failed, or a transfer
  // to this destination never ends) fails the port at the next idle call:
  // waiting for an answer that cannot come would only ask again for ever.
  if (fMIDIOut != nullptr && fMIDIOut->OutputSync(bytes, size) != NSRavlin::kMIDINoErr) fSendRefused = true;
}
