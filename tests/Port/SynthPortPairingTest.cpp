// The pairing of the synth port's answers with what it sent, proven on link
// histories run on the test clock against a peer that knows which sending
// each of its answers answers: seeded random histories (reads, user edits,
// some refused, keep-alives, stops of the editor, answers lost, late in
// order or spoilt, answers handed on twice as a late client of a MIDI
// server gets them, messages of the synthesizer's own, a synthesizer
// falling silent or ignoring every request while it answers version
// questions and sends its own messages; running clocks across both 32-bit
// wraps; the model sending its next request from an answer's handling or
// from a later idle pass; copies received just after the next sending
// left, sooner than the link's round trip allows), and fixed rows for the
// cases that broke it before. After every step:
// - an answer is delivered only to the request it was sent for, never twice;
// - the port closes only when one request or question went unanswered
//   through all its sendings, when the synthesizer refused an edit, or
//   when four spoilt answers came in a row (a copy is not one more) or an
//   edit's came spoilt (an edit never goes again);
// - a refusal that reaches the editor closes the port with the
//   synthesizer's error;
// - a wait whose last sending was answered is over in the pass that took
//   the answer, whatever was lost or late before; but a request none of
//   whose answers came, which goes again at its answer time;
// - a wait that starts with nothing on its way and whose sendings are
//   answered promptly ends at the next pass;
// - a silent synthesizer is reported within the bound the fault scenario
//   derives, in running time, and one that ignores requests within four
//   answer times of the first request it ignored;
// - the port's record of owed sendings stays within its capacity;
// - no assertion fires, and the waiting flag is the record's.
// A failure prints the seed and the timeline of the history.
//
// QUORVEX_PAIRING_HISTORIES and QUORVEX_PAIRING_FIRST_SEED set how many
// random histories run and from which seed (`make pairing-model` runs a
// million).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MoreAPI/MIDIBackend.h"
#include "Port/LinkTestSupport.h"
#include "portable/Port/RunningClock.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"
#include "support/TestResources.h"

namespace {

using namespace NSRavlin;
using linktest::Bytes;
using linktest::ScriptedPeer;

constexpr int32_t kAnswerTime = CSynthPort::CTimeoutManager::kRequestResponseTimeout;
constexpr int32_t kKeepAliveTime = CSynthPort::CTimeoutManager::kSafeConnectionTimeout;
// A silent synthesizer is found when the outstanding request has gone out
// every time allowed and the last answer time is over, or, with nothing
// out, after the keep-alive's wait and one answer time (the fault
// scenario's bound without its stall); one pass more to see it.
constexpr int32_t kSilenceFoundMS =
    (CSynthPort::kErrorRetry + 1) * kAnswerTime + kKeepAliveTime + CRunningClock::kLongestGap;
// A synthesizer that ignores requests is found once the request went
// every time allowed, each sending's answer time seen at most a pass
// (or a stop, counted as kLongestGap) late.
constexpr int32_t kIgnoredFoundMS = (CSynthPort::kErrorRetry + 1) * (kAnswerTime + CRunningClock::kLongestGap);
// The version questions of one wait: a fence behind each re-send and each
// of its time-outs, and one more asking for each question owed before,
// of which the record keeps at most its capacity.
constexpr int kMostQuestionsOfAWait = 2 * static_cast<int>(COwedSendings::kCapacity) + 4 * (CSynthPort::kErrorRetry + 1);
// A prompt answer leaves 1 ms after its question: before the next pass.
constexpr int32_t kPromptMS = 1;
// The link's shortest round trip: every answer of the peer takes at least
// this long, as it does on a MIDI cable.
constexpr uint32_t kRoundTripUS = kPromptMS * 1000;
// How often a synthesizer that ignores requests sends a message of its own
// (a knob turned on it).
constexpr int32_t kOwnMessageEveryMS = 3000;

// Clock readings wrap: compared and moved as 32-bit unsigned numbers.
int32_t Since(int32_t now, int32_t then) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}
int32_t Plus(int32_t time, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}

enum class EFate : uint8_t { kPrompt, kLate, kLost, kSpoilt, kRefused };
// How an answer is handed on twice: right behind itself, after the other
// answers that arrive with it (a MIDI server's period read twice), just
// before the model's next request leaves (from an answer's handling or a
// later idle pass), the copy dropped when the port sends anything else
// first, or just after the editor's next sending left (the receiving
// thread wrote it after the editor took the original, handled it and
// sent), with every other copy held for then, before any answer could
// come back.
enum class ECopy : uint8_t { kNone, kRightBehind, kAfterTheOthers, kBeforeTheNextSending, kAfterTheNextSending };

// One message the editor sent, as the peer heard it.
struct SSending {
  int fRequest = 0;  // the request's number; 0: a version question
  int fWait = 0;     // the wait it was sent for, as the peer infers it
  bool fEdit = false;
  EFate fFate = EFate::kPrompt;
  int32_t fDelayMS = 0;     // of a late answer
  ECopy fCopy = ECopy::kNone;
  bool fAnswered = false;   // a good answer reached the editor's input
  int32_t fAnsweredMS = 0;  // when
  bool fLostInStop = false;
};

struct SChoice {
  EFate fFate = EFate::kPrompt;
  int32_t fDelayMS = 0;
  ECopy fCopy = ECopy::kNone;
};

Bytes RequestPayload(unsigned char kind, int request) {
  return {kind, static_cast<unsigned char>(request & 0x7F), static_cast<unsigned char>((request >> 7) & 0x7F)};
}
// The synthesizer's refusal of an edit: its error 5, then the request.
Bytes RefusalPayload(int request) {
  Bytes payload = RequestPayload(CSynthPort::kMesException, request);
  payload.insert(payload.begin() + 1, 0x05);
  return payload;
}
// The request an answer's payload names; -1 for none.
int RequestOfPayload(const Bytes& payload) {
  if (payload.size() == 3) return payload[1] | payload[2] << 7;
  if (payload.size() == 4 && payload[0] == CSynthPort::kMesException) return payload[2] | payload[3] << 7;
  return -1;
}

// Reads when told, edits when told; records every answer it is given with
// the request outstanding at that moment. As the bubble port does, it may
// send its next request from inside an answer's handling: an edit queued
// behind a read first, else the next read.
class PairingModel : public linktest::StandInModel {
 public:
  using StandInModel::StandInModel;

  bool CleanDirtyData() override {
    ++fCleanCount;
    if (fReadsWanted == 0) return false;
    --fReadsWanted;
    fOutstanding = (*fNextRequest)++;
    fBeforeSending();
    SendCleaner(RequestPayload(0x11, fOutstanding));
    fAfterSending();
    return true;
  }
  void SendEdit() {
    --fEditsWanted;
    fOutstanding = (*fNextRequest)++;
    fBeforeSending();
    SendUser(RequestPayload(0x21, fOutstanding));
    fAfterSending();
  }
  void HandleRequestedData(CRawSysex* message) override {
    fDeliveries->push_back({linktest::Copy(message), fOutstanding});
    StandInModel::HandleRequestedData(message);  // a refusal throws
    SendPendingMessages();
  }
  void SendPendingMessages() override {
    ++fSendPendingCount;
    if (!fSendsFromAnswer || fPort.fOutData.fWaitingForData) return;
    if (fEditsWanted > 0) {
      SendEdit();
    } else if (fReadsWanted > 0) {
      CleanDirtyData();
    }
  }
  bool ReSendBubble() override {
    fBeforeSending();
    const bool sent = StandInModel::ReSendBubble();
    if (sent) fAfterSending();
    return sent;
  }

  int fReadsWanted = 0;
  int fEditsWanted = 0;
  bool fSendsFromAnswer = false;
  int fOutstanding = 0;
  int* fNextRequest = nullptr;
  std::function<void()> fBeforeSending;
  std::function<void()> fAfterSending;
  // Every answer delivered and the request outstanding then; kept by the
  // history, as a refusal deletes the model.
  std::vector<std::pair<Bytes, int>>* fDeliveries = nullptr;
};

// One link history: the editor's port with its model, the knowing peer,
// the invariants.
class History {
 public:
  using TFates = std::function<SChoice(const SSending& sending, size_t index)>;

  History(ScriptedPeer& peer, testsupport::TestClock& clock) : fPeer(peer), fClock(clock) {
    CSynthPort::SetSynthModelCreator([this](CSynthPort& port, CSynthPort::ESynthModel model) -> CSynthModelABC* {
      fModel = new PairingModel(port, model, 4, [this] { fModel = nullptr; });
      fModel->fNextRequest = &fNextRequest;
      fModel->fDeliveries = &fDeliveries;
      fModel->fReadsWanted = fReadsBeforeModel;
      fModel->fEditsWanted = fEditsBeforeModel;
      fModel->fSendsFromAnswer = fSendsFromAnswer;
      fModel->fBeforeSending = [this] { DeliverHeldCopies(); };
      fModel->fAfterSending = [this] { DeliverCopiesAfterSending(); };
      fReadsBeforeModel = 0;
      fEditsBeforeModel = 0;
      return fModel;
    });
    fFates = [](const SSending&, size_t) { return SChoice{}; };
  }
  ~History() {
    fPeer.TakeMessages();
    fPort.reset();
    CSynthPort::SetSynthModelCreator(nullptr);
  }

  void SetFates(TFates fates) { fFates = std::move(fates); }
  // The model sends its next request from an answer's handling too.
  void SendFromAnswers() {
    fSendsFromAnswer = true;
    if (fModel != nullptr) fModel->fSendsFromAnswer = true;
  }
  // Opens the port; `connect`: passes until the handshake is answered.
  void Open(bool connect) {
    fPort = std::make_unique<CSynthPort>(TPortNumber(0), 0, 0);
    Pass(1);
    while (connect && !Done() && fModel == nullptr) Pass(10);
  }
  // The editor runs `ms`, then runs one idle pass.
  void Pass(uint32_t ms) {
    fClock.AdvanceMS(ms);
    if (fIgnoring && !fSilent && Since(fClock.NowMS(), fLastOwnMS) >= kOwnMessageEveryMS) {
      fLastOwnMS = fClock.NowMS();
      Unsolicited();
    }
    DeliverDue(false);
    IdlePass();
  }
  // The editor stands still `ms`: answers that come meanwhile are lost, or
  // wait in its input. Then one pass.
  void Stop(uint32_t ms, bool answersLost) {
    Note("stop " + std::to_string(ms) + " ms" + (answersLost ? ", answers lost" : ""));
    fStopped = true;
    fClock.AdvanceMS(ms);
    DeliverDue(answersLost);
    IdlePass();
  }
  void RunFor(uint32_t ms, uint32_t gapMS = 50) {
    for (uint32_t t = 0; t < ms && !Done(); t += gapMS) Pass(gapMS);
  }
  // Read by the model once there is one.
  void QueueReads(int count) { (fModel != nullptr ? fModel->fReadsWanted : fReadsBeforeModel) += count; }
  void Edit() { ++(fModel != nullptr ? fModel->fEditsWanted : fEditsBeforeModel); }
  void Unsolicited() {
    if (fSilent) return;
    Note("the synthesizer sends on its own");
    if (fModel != nullptr) {
      fSpoiltInARow = 0;
      fSpoiltEdit = false;
    }
    fPeer.Send(ScriptedPeer::Reply({0x05, 0x01}, false));
  }
  // From now on the synthesizer answers version questions and keeps sending
  // messages of its own, but no request.
  void IgnoreRequests() {
    if (fIgnoring) return;
    Note("the synthesizer ignores requests");
    fIgnoring = true;
    fLastOwnMS = fClock.NowMS();
  }
  void FallSilent() {
    if (fSilent) return;
    Note("the synthesizer falls silent");
    fSilent = true;
    fQueue.clear();
  }

  bool Silent() const { return fSilent; }
  bool Ignoring() const { return fIgnoring; }
  // Whether the running clock crossed 0x7FFFFFFF, and 0xFFFFFFFF.
  bool CrossedSignedWrap() const { return fCrossedSignedWrap; }
  bool CrossedUnsignedWrap() const { return fCrossedUnsignedWrap; }
  // From the answer to the wait's last sending to the end of the wait; -1
  // while it is on or when that answer never came.
  int32_t LagOfWait(int wait) const {
    const auto found = fWaits.find(wait);
    if (found == fWaits.end() || !found->second.fEnded || !found->second.fHasSending) return -1;
    const SSending& last = fSendings[found->second.fLastSending];
    return last.fAnswered ? Since(found->second.fEndMS, last.fAnsweredMS) : -1;
  }
  // The wait of the request.
  int WaitOfRequest(int request) const {
    for (const auto& [number, wait] : fWaits)
      if (wait.fRequest == request) return number;
    return 0;
  }
  bool Done() const { return fClosed || !fFailure.empty(); }
  CSynthPort& Port() { return *fPort; }
  PairingModel* Model() { return fModel; }
  const std::vector<std::pair<Bytes, int>>& Deliveries() const { return fDeliveries; }
  const std::vector<SSending>& Sendings() const { return fSendings; }
  int Wait() const { return fWait; }
  const std::string& Failure() const { return fFailure; }
  std::string Report(uint32_t seed) const {
    std::string text = "seed " + std::to_string(seed) + ": " + fFailure + "\ntimeline (ms from the start):\n";
    for (const std::string& line : fTimeline) text += "  " + line + "\n";
    return text;
  }
  // Version questions sent for the wait.
  int VersionSendings(int wait) const {
    return static_cast<int>(std::count_if(fSendings.begin(), fSendings.end(),
                                          [wait](const SSending& s) { return s.fWait == wait && s.fRequest == 0; }));
  }
  // The waits of version questions, in order.
  std::vector<int> VersionWaits() const {
    std::vector<int> waits;
    for (const auto& [number, wait] : fWaits)
      if (wait.fVersion) waits.push_back(number);
    return waits;
  }

 private:
  struct SAnswer {
    int32_t fDueMS;
    size_t fSending;
    Bytes fBytes;
  };
  struct SWait {
    bool fVersion = false;
    int fStartPass = 0;
    bool fPromptStart = false;  // nothing was on its way when it started
    int fRequest = 0;
    bool fHasSending = false;
    size_t fLastSending = 0;
    int fVersionSendings = 0;
    bool fRequestAnswered = false;  // a good answer to one of its request's sendings came
    bool fEnded = false;
    int32_t fEndMS = 0;
  };

  void Note(const std::string& text) {
    fTimeline.push_back(std::to_string(Since(fClock.NowMS(), fStartMS)) + ": " + text);
  }
  void DeliverDue(bool lost) {
    if (lost) {
      fHeldCopies.clear();
      fCopiesAfterSending.clear();
    }
    std::vector<SAnswer> copiesAfter;
    while (!fQueue.empty() && Since(fClock.NowMS(), fQueue.front().fDueMS) >= 0) {
      const SAnswer answer = fQueue.front();
      fQueue.pop_front();
      SSending& sending = fSendings[answer.fSending];
      if (lost) {
        sending.fLostInStop = true;
        Note("answer to #" + std::to_string(answer.fSending) + " lost in the stop");
        continue;
      }
      if (sending.fFate != EFate::kSpoilt) {
        sending.fAnswered = true;
        sending.fAnsweredMS = fClock.NowMS();
        if (sending.fRequest != 0) fWaits[sending.fWait].fRequestAnswered = true;
      }
      Note("answer to #" + std::to_string(answer.fSending) + (sending.fFate == EFate::kSpoilt ? " (spoilt)" : ""));
      Hand(answer, false);
      switch (sending.fCopy) {
        case ECopy::kNone: break;
        case ECopy::kRightBehind: Hand(answer, true); break;
        case ECopy::kAfterTheOthers: copiesAfter.push_back(answer); break;
        case ECopy::kBeforeTheNextSending: fHeldCopies.push_back(answer); break;
        case ECopy::kAfterTheNextSending: fCopiesAfterSending.push_back(answer); break;
      }
    }
    for (const SAnswer& copy : copiesAfter) Hand(copy, true);
  }
  // An answer, or its copy, reaches the editor's input.
  void Hand(const SAnswer& answer, bool copy) {
    const SSending& sending = fSendings[answer.fSending];
    if (copy) Note("copy of the answer to #" + std::to_string(answer.fSending));
    if (sending.fFate == EFate::kSpoilt) {
      if (!copy) ++fSpoiltInARow;
      if (!copy && sending.fEdit) fSpoiltEdit = true;
    } else if (sending.fRequest != 0) {
      fSpoiltInARow = 0;
      fSpoiltEdit = false;
    }
    if (sending.fFate == EFate::kRefused && !copy) fRefusalHanded = true;
    fPeer.Send(answer.fBytes);
  }
  // Copies held back for the model's next request are handed on just
  // before it leaves.
  void DeliverHeldCopies() {
    for (const SAnswer& copy : fHeldCopies) Hand(copy, true);
    fHeldCopies.clear();
  }
  // Copies held for the editor's next sending are handed on as it has
  // left, on the clock's same reading.
  void DeliverCopiesAfterSending() {
    for (const SAnswer& copy : fCopiesAfterSending) Hand(copy, true);
    fCopiesAfterSending.clear();
  }
  void IdlePass() {
    if (Done()) return;
    if (fModel != nullptr && fModel->fEditsWanted > 0 && !fPort->fOutData.fWaitingForData) {
      fModel->SendEdit();
      Hear(false, true);
    }
    const bool waitingBefore = fPort->fOutData.fWaitingForData;
    const int waitBefore = fWait;
    const size_t delivered = fDeliveries.size();
    fPort->Idle();
    ++fPass;
    if (waitingBefore && !fPort->fOutData.fWaitingForData && fWaits.count(waitBefore) != 0) {
      fWaits[waitBefore].fEnded = true;
      fWaits[waitBefore].fEndMS = fClock.NowMS();
    }
    CheckDeliveries(delivered);
    // A copy still held would come after what the port sent now: it is
    // received before the next sending or not at all; one held for after
    // the next sending comes now.
    if (Hear(waitingBefore, false) > 0) {
      fHeldCopies.clear();
      DeliverCopiesAfterSending();
    }
    if (fRefusalHanded && !fPort->IsInErrorMode()) Fail("a refusal that reached the editor did not close the port");
    fRefusalHanded = false;
    if (fStopped) fStopWaits.insert(fStopWaits.end(), {waitBefore, fWait});
    fStopped = false;
    Check();
  }
  // Takes what the editor sent; returns how many messages. A sending of a
  // request the peer knows belongs to that request's wait; a version
  // question belongs to the wait that was on before the pass (a fence, or
  // the question asked again), else it starts one (the handshake or a
  // keep-alive). A pass that ends a wait starts another only by a request
  // sent from an answer's handling.
  size_t Hear(bool waitingBefore, bool outsidePass) {
    const std::vector<Bytes> messages = fPeer.TakeMessages();
    for (const Bytes& message : messages) {
      SSending sending;
      if (message == ScriptedPeer::VersionRequest()) {
        if (!waitingBefore || outsidePass) StartWait(true, outsidePass);
      } else {
        sending.fRequest = RequestOfPayload(Bytes(message.begin() + 5, message.end() - 2));
        sending.fEdit = message.size() > 5 && message[5] == 0x21;
        if (sending.fRequest != fWaitRequest) {
          StartWait(false, outsidePass);
          fWaitRequest = sending.fRequest;
          fWaits[fWait].fRequest = sending.fRequest;
        }
      }
      sending.fWait = fWait;
      const size_t index = fSendings.size();
      const SChoice choice = fFates(sending, index);
      sending.fFate = choice.fFate;
      sending.fDelayMS = choice.fDelayMS;
      sending.fCopy = choice.fCopy;
      // Only an edit is refused.
      if (sending.fFate == EFate::kRefused && !sending.fEdit) sending.fFate = EFate::kPrompt;
      const bool ignored = fIgnoring && sending.fRequest != 0;
      if (ignored) {
        sending.fFate = EFate::kLost;
        if (!fIgnoredRequestSent) {
          fIgnoredRequestSent = true;
          fIgnoredSinceRunning = CRunningClock::NowMS();
        }
      }
      fSendings.push_back(sending);
      fWaits[fWait].fHasSending = true;
      fWaits[fWait].fLastSending = index;
      if (sending.fRequest == 0) ++fWaits[fWait].fVersionSendings;
      Note("sent #" + std::to_string(index) +
           (sending.fRequest == 0 ? std::string(" version question") : " request " + std::to_string(sending.fRequest)) +
           " (wait " + std::to_string(fWait) + "): " + (ignored ? std::string("ignored") : FateText(sending)) +
           CopyText(sending.fCopy));
      if (fSilent || sending.fFate == EFate::kLost) continue;
      Bytes answer;
      if (sending.fRequest == 0) {
        answer = ScriptedPeer::VersionAnswer(2, 30);
      } else if (sending.fFate == EFate::kRefused) {
        answer = ScriptedPeer::Reply(RefusalPayload(sending.fRequest), true);
      } else {
        answer = ScriptedPeer::Reply(RequestPayload(0x06, sending.fRequest), true,
                                     sending.fFate == EFate::kSpoilt ? ScriptedPeer::ECheckSum::kWrong
                                                                     : ScriptedPeer::ECheckSum::kGood);
      }
      int32_t due = Plus(fClock.NowMS(), kPromptMS + (sending.fFate == EFate::kLate ? sending.fDelayMS : 0));
      // In the order asked: never before an answer queued earlier.
      if (!fQueue.empty() && Since(due, fQueue.back().fDueMS) < 0) due = fQueue.back().fDueMS;
      fQueue.push_back({due, index, answer});
    }
    return messages.size();
  }
  // A wait started outside a pass is heard in the coming one.
  void StartWait(bool version, bool outsidePass) {
    // A request sent from an answer's handling: the wait before ended in
    // the same pass.
    const auto previous = fWaits.find(fWait);
    if (previous != fWaits.end() && !previous->second.fEnded) {
      previous->second.fEnded = true;
      previous->second.fEndMS = fClock.NowMS();
    }
    ++fWait;
    fWaitRequest = 0;
    SWait wait;
    wait.fVersion = version;
    wait.fStartPass = fPass + (outsidePass ? 1 : 0);
    wait.fPromptStart = fQueue.empty() && !fSilent;
    fWaits[fWait] = wait;
  }
  static std::string CopyText(ECopy copy) {
    switch (copy) {
      case ECopy::kNone: return "";
      case ECopy::kRightBehind: return ", handed on twice";
      case ECopy::kAfterTheOthers: return ", handed on again after the answers with it";
      case ECopy::kBeforeTheNextSending: return ", handed on again before the next request";
      case ECopy::kAfterTheNextSending: return ", handed on again after the next sending";
    }
    return "";
  }
  static std::string FateText(const SSending& s) {
    switch (s.fFate) {
      case EFate::kPrompt: return "answered at once";
      case EFate::kLate: return "answered " + std::to_string(s.fDelayMS) + " ms late";
      case EFate::kLost: return "answer lost";
      case EFate::kSpoilt: return "answer spoilt";
      case EFate::kRefused: return "refused";
    }
    return "";
  }

  void CheckDeliveries(size_t from) {
    for (size_t i = from; i < fDeliveries.size(); ++i) {
      const auto& [bytes, outstanding] = fDeliveries[i];
      const Bytes payload(bytes.begin() + 5, bytes.end() - 2);
      const int request = RequestOfPayload(payload);
      fRefusalDelivered = !payload.empty() && payload[0] == CSynthPort::kMesException;
      Note("delivered the answer to request " + std::to_string(request) + " (outstanding: request " +
           std::to_string(outstanding) + ")");
      if (request != outstanding) return Fail("an answer was delivered to another request than its own");
      if (++fDelivered[request] > 1) return Fail("an answer was delivered twice");
      fIgnoredRequestSent = false;  // an answer queued before it ignored requests
    }
  }
  // A good answer reached the editor for a sending of the wait: of the
  // request, or of the version question (the handshake or keep-alive, any
  // asking). A fence is owed after one of its answers went to an earlier
  // fence of the request, which order cannot tell from its own: it went
  // unanswered when its last asking did.
  bool Answered(int wait, bool version) const {
    std::vector<const SSending*> ofWait;
    for (const SSending& s : fSendings)
      if (s.fWait == wait && (s.fRequest == 0) == version) ofWait.push_back(&s);
    if (version && !fWaits.at(wait).fVersion) return ofWait.empty() || ofWait.back()->fAnswered;
    return std::any_of(ofWait.begin(), ofWait.end(), [](const SSending* s) { return s->fAnswered; });
  }
  void Check() {
    CSynthPort& port = *fPort;
    const COwedSendings& owed = port.GetOwedSendings();
    if (owed.Size() > COwedSendings::kCapacity) return Fail("the record of owed sendings outgrew its capacity");
    if (!fAssertions.None()) return Fail("an assertion fired");
    if (port.fOutData.fWaitingForData != owed.IsWaiting()) return Fail("the waiting flag is not the record's");
    if (port.IsInErrorMode()) {
      fClosed = true;
      Note("the port closed: " + port.GetInfoString());
      const auto wait = fWaits.find(fWait);
      const bool legit = wait != fWaits.end() && (wait->second.fVersion ? !Answered(fWait, true)
                                                  : fDelivered.count(wait->second.fRequest) ? !Answered(fWait, true)
                                                                                         : !Answered(fWait, false));
      if (port.GetStatus() == CSynthPort::kSynthException) {
        if (!fRefusalDelivered) return Fail("the port closed for the synthesizer's error with no refusal delivered");
        return;
      }
      if (!legit) return Fail("the port closed though every request and question of its wait was answered");
      // An edit never goes again: its spoilt answer ends the port at once.
      if (port.GetStatus() == CSynthPort::kCheckSumError && fSpoiltInARow <= CSynthPort::kErrorRetry && !fSpoiltEdit)
        return Fail("the port closed for spoilt answers before four came in a row");
      if (port.GetStatus() != CSynthPort::kTimeOut && port.GetStatus() != CSynthPort::kCheckSumError)
        return Fail("the port closed for another reason than silence, spoilt answers or a refusal");
      return;
    }
    const auto wait = fWaits.find(fWait);
    // The answer to the wait's last sending is in: the wait is over, or
    // the port asked once more. Only a request with no answer at all waits
    // for its answer time to go again.
    if (port.fOutData.fWaitingForData && wait != fWaits.end() && wait->second.fHasSending &&
        fSendings[wait->second.fLastSending].fAnswered && (wait->second.fVersion || wait->second.fRequestAnswered)) {
      return Fail("a wait outlasted the answer to its last sending");
    }
    // Asking once more settles one owed question each time: no end of it
    // is lag too.
    if (wait != fWaits.end() && wait->second.fVersionSendings > kMostQuestionsOfAWait)
      return Fail("a wait asked its version question again without end");
    // A wait that started with nothing on its way, answered promptly, with
    // no stop: over by the next pass.
    if (port.fOutData.fWaitingForData && !fSilent && wait != fWaits.end() && wait->second.fPromptStart &&
        fPass - wait->second.fStartPass >= 1 && AllPrompt(fWait) &&
        std::find(fStopWaits.begin(), fStopWaits.end(), fWait) == fStopWaits.end()) {
      return Fail("a wait answered promptly did not end at the next pass");
    }
    // Looking for a synthesizer, the port keeps asking: only a connected
    // one is reported.
    if (fSilent && port.HasSynth()) {
      if (!fSilentSeen) {
        fSilentSeen = true;
        fSilentSinceRunning = CRunningClock::NowMS();
      } else if (Since(CRunningClock::NowMS(), fSilentSinceRunning) > kSilenceFoundMS) {
        return Fail("a silent synthesizer was not reported in time");
      }
    }
    if (fIgnoredRequestSent && port.HasSynth() && Since(CRunningClock::NowMS(), fIgnoredSinceRunning) > kIgnoredFoundMS)
      return Fail("a synthesizer that ignores requests was not reported in time");
    const int32_t running = CRunningClock::NowMS();
    if (fRunningSeen) {
      fCrossedSignedWrap |= fLastRunning >= 0 && running < 0;
      fCrossedUnsignedWrap |= fLastRunning < 0 && running >= 0;
    }
    fRunningSeen = true;
    fLastRunning = running;
  }
  bool AllPrompt(int wait) const {
    return std::all_of(fSendings.begin(), fSendings.end(), [wait](const SSending& s) {
      return s.fWait != wait || (s.fFate == EFate::kPrompt && !s.fLostInStop);
    });
  }
  void Fail(const std::string& what) {
    if (!fFailure.empty()) return;
    fFailure = what;
    Note("broken: " + what);
  }

  ScriptedPeer& fPeer;
  testsupport::TestClock& fClock;
  const int32_t fStartMS = fClock.NowMS();
  testsupport::AssertionRecorder fAssertions;
  std::unique_ptr<CSynthPort> fPort;
  PairingModel* fModel = nullptr;
  TFates fFates;
  std::vector<SSending> fSendings;
  std::deque<SAnswer> fQueue;
  std::vector<SAnswer> fHeldCopies;  // handed on before the next request leaves
  std::vector<SAnswer> fCopiesAfterSending;  // handed on after the next sending left
  int fSpoiltInARow = 0;             // spoilt answers since the last good framed one, copies not counted
  bool fSpoiltEdit = false;          // an edit's answer came spoilt
  bool fRefusalHanded = false;       // in this pass
  bool fRefusalDelivered = false;    // the last delivery was a refusal
  std::map<int, SWait> fWaits;
  std::vector<std::pair<Bytes, int>> fDeliveries;  // the model's, see PairingModel
  std::map<int, int> fDelivered;                   // request: times delivered
  std::vector<int> fStopWaits;    // waits during which the editor stood still
  std::vector<std::string> fTimeline;
  std::string fFailure;
  int fNextRequest = 1;
  int fWait = 0;
  int fWaitRequest = 0;
  int fPass = 0;
  int fEditsBeforeModel = 0;
  int fReadsBeforeModel = 0;
  bool fSendsFromAnswer = false;
  bool fStopped = false;
  bool fClosed = false;
  bool fSilent = false;
  bool fSilentSeen = false;
  int32_t fSilentSinceRunning = 0;
  bool fIgnoring = false;
  int32_t fLastOwnMS = 0;
  bool fIgnoredRequestSent = false;  // since it ignores requests, or since the last delivery
  int32_t fIgnoredSinceRunning = 0;
  bool fRunningSeen = false;
  int32_t fLastRunning = 0;
  bool fCrossedSignedWrap = false;
  bool fCrossedUnsignedWrap = false;
};

class SynthPortPairing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseApplicationResourceFile());
    fPeer = linktest::StartLoopbackSynth(fLoopback);
    fLoopback->SetShortestRoundTripUS(kRoundTripUS);
  }
  void TearDown() override {
    if (fLoopback == nullptr) return;  // the set-up failed
    fLoopback->RunCompletions();
    DeinitCoreMIDI();
  }

  testsupport::TestClock fClock;
  linktest::StandInApplication fApplication;
  CMIDIInputRegistry fInputs;
  CMIDIOutputRegistry fOutputs;
  CLoopbackBackend* fLoopback = nullptr;
  std::unique_ptr<ScriptedPeer> fPeer;
};

// ------------------------------------------------------------ random histories

uint32_t EnvNumber(const char* name, uint32_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

// Where a history's running clock starts: a quarter of them up to a
// minute before one of its wraps.
int32_t RunningStart(uint32_t seed) {
  const uint32_t before = 1 + seed % 60000;
  switch (seed % 8) {
    case 2: return static_cast<int32_t>(0x7FFFFFFFu - before);
    case 5: return static_cast<int32_t>(0xFFFFFFFFu - before);
    default: return static_cast<int32_t>(1000 + seed % 1000);
  }
}

// The answers' faults of one stretch of a history.
struct SPhase {
  double fLost = 0, fLate = 0, fSpoilt = 0;
  double fCopied = 0;  // handed on twice
};

void RunRandomHistory(History& history, uint32_t seed) {
  std::mt19937 random(seed);
  auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  SPhase phase;
  auto newPhase = [&] {
    switch (between(0, 5)) {
      case 0: phase = {}; break;                        // healthy
      case 1: phase = {0.3, 0, 0}; break;               // answers lost
      case 2: phase = {0, 0.4, 0}; break;               // a busy synthesizer
      case 3: phase = {0.1, 0.1, 0.1, 0.1}; break;      // a bit of everything
      case 4: phase = {0.1, 0, 0.1, 0.5}; break;        // a MIDI server with the editor late
      default: phase = {0.05, 0.05, 0.02, 0.02}; break;
    }
  };
  newPhase();
  // Now and then a long idle stretch in which the first asking of a
  // keep-alive loses its answer: the record's bound.
  const bool longIdle = chance(0.01);
  history.SetFates([&](const SSending& sending, size_t) {
    SChoice choice;
    if (longIdle && phase.fLost > 0 && sending.fRequest == 0) {
      if (history.VersionSendings(sending.fWait) == 0 && chance(phase.fLost)) choice.fFate = EFate::kLost;
      return choice;
    }
    const double roll = std::uniform_real_distribution<double>(0, 1)(random);
    if (roll < phase.fLost) {
      choice.fFate = EFate::kLost;
    } else if (roll < phase.fLost + phase.fLate) {
      choice.fFate = EFate::kLate;
      choice.fDelayMS = between(0, 8000);
    } else if (roll < phase.fLost + phase.fLate + phase.fSpoilt) {
      choice.fFate = EFate::kSpoilt;
    } else if (chance(0.03)) {
      choice.fFate = EFate::kRefused;  // taken only by an edit
    }
    if (choice.fFate != EFate::kLost && chance(phase.fCopied)) choice.fCopy = static_cast<ECopy>(between(1, 4));
    return choice;
  });
  // A fifth of the histories start with the handshake, half of those on a
  // busy synthesizer.
  const bool connect = !chance(0.2);
  if (!connect && chance(0.5)) phase = {0, 0.6, 0};
  if (chance(0.5)) history.SendFromAnswers();
  history.Open(connect);
  const int steps = longIdle ? 1500 : between(20, 120);
  for (int step = 0; step < steps && !history.Done(); ++step) {
    const int action = between(0, 99);
    if (longIdle) {
      phase = {0.5, 0, 0};
      history.Pass(200);
    } else if (action < 3) {
      newPhase();
    } else if (action < 5) {
      history.Stop(between(1001, 15000), chance(0.5));
    } else if (action < 12) {
      history.QueueReads(between(1, 3));
    } else if (action < 15) {
      history.Edit();
    } else if (action < 17) {
      history.Unsolicited();
    } else if (action < 18 && step > steps / 2) {
      history.FallSilent();
    } else if (action < 19 && step > steps / 2) {
      history.IgnoreRequests();
      history.QueueReads(1);
    } else {
      history.Pass(between(10, 400));
    }
  }
  // The synthesizer answers promptly again, or stays silent or ignores
  // requests until found.
  phase = {};
  if (history.Ignoring()) history.QueueReads(1);
  history.RunFor(history.Silent() ? kSilenceFoundMS + 2000 : history.Ignoring() ? kIgnoredFoundMS + 12000 : 12000, 100);
}

TEST_F(SynthPortPairing, RandomHistoriesKeepEveryInvariant) {
  const uint32_t count = EnvNumber("QUORVEX_PAIRING_HISTORIES", 5000);
  const uint32_t first = EnvNumber("QUORVEX_PAIRING_FIRST_SEED", 1);
  int closed = 0;
  int crossedSigned = 0;
  int crossedUnsigned = 0;
  for (uint32_t seed = first; seed < first + count; ++seed) {
    // Each history on clocks of its own, so that a seed alone repeats it;
    // some start just before the system clock wraps, some before the
    // running clock, which times the port, passes 0x7FFFFFFF or 0xFFFFFFFF.
    fClock.SetMS(seed % 8 == 0 ? 0xFFFFFFFFu - seed % 60000 : 1000 + seed % 1000);
    CRunningClock::ContinueFrom(RunningStart(seed));
    History history(*fPeer, fClock);
    RunRandomHistory(history, seed);
    if (!history.Failure().empty()) {
      ADD_FAILURE() << history.Report(seed);
      return;
    }
    if (history.Done()) ++closed;
    crossedSigned += history.CrossedSignedWrap() ? 1 : 0;
    crossedUnsigned += history.CrossedUnsignedWrap() ? 1 : 0;
  }
  RecordProperty("closed", closed);
  if (count >= 100) {
    EXPECT_GT(crossedSigned, 0) << "no history crossed the running clock's wrap at 0x7FFFFFFF";
    EXPECT_GT(crossedUnsigned, 0) << "no history crossed the running clock's wrap at 0xFFFFFFFF";
  }
}

// ------------------------------------------------------------ fixed rows

SChoice Late(int32_t ms) { return {EFate::kLate, ms}; }
SChoice Lost() { return {EFate::kLost, 0}; }

// Sendings of the request so far.
int SendingsOf(const History& history, int request) {
  return static_cast<int>(std::count_if(history.Sendings().begin(), history.Sendings().end(),
                                        [request](const SSending& s) { return s.fRequest == request; }));
}

// An idle editor asks only keep-alives: one lost answer must not leave
// every later keep-alive asked twice, nor a second lost answer 40 s later
// close the port. The first answer goes missing in three ways: lost on the
// way, lost in a stop of the editor, or the answer to a fence lost before.
TEST_F(SynthPortPairing, LostVersionAnswersLeaveNoLagAndKeepAHealthyPort) {
  enum class ELoss { kOnTheWay, kInAStop, kAFence };
  for (const ELoss loss : {ELoss::kOnTheWay, ELoss::kInAStop, ELoss::kAFence}) {
    SCOPED_TRACE(loss == ELoss::kOnTheWay ? "lost on the way" : loss == ELoss::kInAStop ? "lost in a stop" : "a fence's");
    History history(*fPeer, fClock);
    std::vector<int> lossyWaits;
    bool loseNext = false;
    bool fenceLost = false;
    history.SetFates([&](const SSending& sending, size_t) {
      if (loss == ELoss::kAFence && sending.fRequest == 1) {
        return SendingsOf(history, 1) == 0 ? Lost() : SChoice{};  // the read goes again, with its fence
      }
      if (loss == ELoss::kAFence && !fenceLost && sending.fRequest == 0 && SendingsOf(history, 1) == 2) {
        fenceLost = true;
        lossyWaits.push_back(sending.fWait);
        return Lost();  // the fence's answer
      }
      if (loseNext && sending.fRequest == 0 && history.VersionSendings(sending.fWait) == 0) {
        loseNext = false;
        lossyWaits.push_back(sending.fWait);
        return Lost();
      }
      return SChoice{};
    });
    history.Open(true);
    if (loss == ELoss::kAFence) {
      history.QueueReads(1);
      history.RunFor(12000);
    } else if (loss == ELoss::kInAStop) {
      history.RunFor(2500);  // a keep-alive is out
      lossyWaits.push_back(history.Wait());
      history.Stop(6000, true);
    } else {
      loseNext = true;
    }
    history.RunFor(40000);
    loseNext = true;
    history.RunFor(20000);
    ASSERT_EQ(history.Failure(), "") << history.Report(0);
    EXPECT_FALSE(history.Done());
    EXPECT_NE(history.Model(), nullptr);
    ASSERT_EQ(lossyWaits.size(), 2u);
    // Every keep-alive asked once, but those whose answer was lost.
    const std::vector<int> waits = history.VersionWaits();
    EXPECT_GT(waits.size(), 25u);
    for (const int wait : waits) {
      const bool lossy = std::find(lossyWaits.begin(), lossyWaits.end(), wait) != lossyWaits.end();
      if (!lossy) {
        EXPECT_EQ(history.VersionSendings(wait), 1) << "wait " << wait << "\n" << history.Report(0);
      }
    }
  }
}

// A synthesizer that is only slow, answering in order with nothing lost:
// a read goes again and its re-send's answer comes after the next read
// left. Each answer reaches its own read. The slowness comes from the
// handshake asked twice (its first answer late), or from a keep-alive
// asked twice whose second answer comes more than an answer time later.
TEST_F(SynthPortPairing, ASlowSynthsReSentAnswerIsNeverTakenForTheNextRead) {
  for (const bool handshake : {true, false}) {
    SCOPED_TRACE(handshake ? "the handshake asked twice" : "a keep-alive asked twice");
    History history(*fPeer, fClock);
    history.SetFates([&](const SSending& sending, size_t index) {
      if (handshake && index == 0) return Late(6000);  // after its time-out: asked again
      if (handshake && index == 1) return Late(8000);
      if (!handshake && sending.fRequest == 0 && history.VersionSendings(sending.fWait) == 0 && index > 0)
        return Late(3000);  // the keep-alive, asked again halfway
      if (!handshake && sending.fRequest == 0 && index > 0 && history.VersionSendings(sending.fWait) == 1)
        return Late(8000);
      if (sending.fRequest == 1 && SendingsOf(history, 1) == 1) return Late(3000);  // the re-send's answer
      return SChoice{};
    });
    history.Open(handshake);
    if (handshake) {
      while (!history.Done() && history.Model() == nullptr) history.Pass(50);
    } else {
      history.RunFor(4650);  // the keep-alive is out, asked again, neither answer in
    }
    ASSERT_NE(history.Model(), nullptr);
    history.QueueReads(2);
    history.RunFor(20000);
    ASSERT_EQ(history.Failure(), "") << history.Report(0);
    EXPECT_FALSE(history.Done());
    EXPECT_EQ(SendingsOf(history, 1), 2) << history.Report(0);  // read 1 went again
    const std::vector<std::pair<Bytes, int>> delivered = history.Deliveries();
    ASSERT_EQ(delivered.size(), 2u) << history.Report(0);
    EXPECT_EQ(delivered[0].second, 1);
    EXPECT_EQ(delivered[1].second, 2);
  }
}

// While nothing but keep-alives goes out and every first answer is lost,
// the record keeps at most its capacity; a read's answer then clears it.
TEST_F(SynthPortPairing, TheRecordStaysBoundedAndARequestsAnswerClearsIt) {
  History history(*fPeer, fClock);
  history.SetFates([&](const SSending& sending, size_t index) {
    return index > 0 && sending.fRequest == 0 && history.VersionSendings(sending.fWait) == 0 ? Lost() : SChoice{};
  });
  history.Open(true);
  history.RunFor(200000, 200);
  ASSERT_EQ(history.Failure(), "") << history.Report(0);
  // Full: one stale question per lost answer, the oldest taken as lost.
  EXPECT_LE(history.Port().GetOwedSendings().Size(), COwedSendings::kCapacity);
  EXPECT_GE(history.Port().GetOwedSendings().Size(), COwedSendings::kCapacity - 2);
  history.QueueReads(1);
  history.RunFor(300);
  EXPECT_EQ(history.Deliveries().size(), 1u);
  EXPECT_LE(history.Port().GetOwedSendings().Size(), 1u);  // at most the keep-alive's second asking
  EXPECT_FALSE(history.Done());
}

// Keep-alives whose first asking lost its answer, then a read that loses
// the answers to its first two sendings: the read's wait ends in the pass
// that takes the answer to its last sending, however many keep-alive
// answers were lost before, on a running clock that crosses either wrap
// meanwhile.
TEST_F(SynthPortPairing, AReadsWaitEndsWithTheAnswerToItsLastSendingAfterLostKeepAliveAnswers) {
  constexpr uint32_t kGapMS = 50;  // one pass, the model's round trip
  for (const uint32_t runningStart : {1000u, 0x7FFFFFFFu - 20000, 0xFFFFFFFFu - 20000}) {
    for (const int lostKeepAlives : {0, 1, 3}) {
      SCOPED_TRACE(std::to_string(lostKeepAlives) + " keep-alive answers lost, running clock from " +
                   std::to_string(runningStart));
      CRunningClock::ContinueFrom(static_cast<int32_t>(runningStart));
      History history(*fPeer, fClock);
      int toLose = 0;
      history.SetFates([&](const SSending& sending, size_t) {
        if (sending.fRequest == 1) return SendingsOf(history, 1) < 2 ? Lost() : SChoice{};
        if (sending.fRequest == 0 && toLose > 0 && history.VersionSendings(sending.fWait) == 0) {
          --toLose;
          return Lost();
        }
        return SChoice{};
      });
      history.Open(true);
      history.RunFor(1000, kGapMS);
      toLose = lostKeepAlives;
      history.RunFor(15000, kGapMS);  // each asked again halfway, and answered
      ASSERT_EQ(toLose, 0);
      history.QueueReads(1);
      history.RunFor(25000, kGapMS);
      ASSERT_EQ(history.Failure(), "") << history.Report(0);
      EXPECT_FALSE(history.Done());
      ASSERT_NE(history.Model(), nullptr);
      EXPECT_EQ(history.Deliveries().size(), 1u);
      EXPECT_EQ(SendingsOf(history, 1), 3) << history.Report(0);
      const int32_t lag = history.LagOfWait(history.WaitOfRequest(1));
      EXPECT_GE(lag, 0) << history.Report(0);
      EXPECT_LE(lag, static_cast<int32_t>(kGapMS)) << history.Report(0);
    }
  }
}

// A synthesizer that answers version questions and turns a knob every
// 3 s but ignores a read is reported at the read's fourth unanswered
// sending, as a silent one is.
TEST_F(SynthPortPairing, ASynthThatIgnoresRequestsIsReportedWhateverElseItSends) {
  History history(*fPeer, fClock);
  history.Open(true);
  history.IgnoreRequests();
  history.QueueReads(1);
  history.RunFor(60000);
  ASSERT_EQ(history.Failure(), "") << history.Report(0);
  EXPECT_TRUE(history.Done());
  EXPECT_EQ(history.Port().GetInfoString(), "Synth does not answer");
  EXPECT_EQ(SendingsOf(history, 1), CSynthPort::kErrorRetry + 1) << history.Report(0);
}

// A MIDI server whose client is late hands answers on twice, a copy
// received before the editor's next sending leaves, or just after it left
// (the editor took the original, handled it and sent before the receiving
// thread wrote the copy). A copy is never taken for the answer of a
// request sent after it arrived, nor of one it came back sooner than
// after the link's round trip: each answer reaches
// its own request once, a refusal still reaches the model and closes the
// port with the synthesizer's error, and a spoilt answer handed on twice is
// one failure, not two.
TEST_F(SynthPortPairing, AnAnswerHandedOnTwiceIsNeverTakenForALaterRequestsAnswer) {
  enum class EEnd { kAllDelivered, kRefused };
  struct SRow {
    const char* fName;
    bool fSendFromAnswers;  // the model's next request leaves from the answer's handling
    bool fEditBehindRead;   // an edit queued behind read 1, not a second read
    std::function<SChoice(History&, const SSending&)> fFate;
    EEnd fEnd;
    int fSendings[2];  // of request 1 and 2
  };
  const auto copyReads = [](ECopy copy) {
    return [copy](History&, const SSending& sending) {
      return sending.fRequest != 0 ? SChoice{EFate::kPrompt, 0, copy} : SChoice{};
    };
  };
  const std::vector<SRow> rows = {
      {"a copy right behind each read's answer, the next read sent from its handling", true, false,
       copyReads(ECopy::kRightBehind), EEnd::kAllDelivered, {1, 1}},
      {"a copy of a read's answer received just before the next read leaves from a later idle pass", false, false,
       copyReads(ECopy::kBeforeTheNextSending), EEnd::kAllDelivered, {1, 1}},
      {"a copy of a read's answer received just before an edit leaves", false, true,
       copyReads(ECopy::kBeforeTheNextSending), EEnd::kAllDelivered, {1, 1}},
      {"an edit queued behind a read and refused, a copy right behind the read's answer", true, true,
       [](History&, const SSending& sending) {
         if (sending.fRequest == 1) return SChoice{EFate::kPrompt, 0, ECopy::kRightBehind};
         return sending.fRequest == 2 ? SChoice{EFate::kRefused, 0} : SChoice{};
       },
       EEnd::kRefused, {1, 1}},
      {"a copy of a re-send's answer after its fence's answer, the next read sent from the fence's handling", true,
       false,
       [](History& history, const SSending& sending) {
         if (sending.fRequest == 1 && SendingsOf(history, 1) == 0) return Lost();
         if (sending.fRequest == 1) return SChoice{EFate::kPrompt, 0, ECopy::kAfterTheOthers};
         return SChoice{};
       },
       EEnd::kAllDelivered, {2, 1}},
      {"read 1's copy received just after read 2 left from the answer's handling", true, false,
       copyReads(ECopy::kAfterTheNextSending), EEnd::kAllDelivered, {1, 1}},
      {"read 1's copy received just after read 2 left from a later idle pass", false, false,
       copyReads(ECopy::kAfterTheNextSending), EEnd::kAllDelivered, {1, 1}},
      {"an edit refused, read 1's copy received just after the edit left from the read's answer's handling", true,
       true,
       [](History&, const SSending& sending) {
         if (sending.fRequest == 1) return SChoice{EFate::kPrompt, 0, ECopy::kAfterTheNextSending};
         return sending.fRequest == 2 ? SChoice{EFate::kRefused, 0} : SChoice{};
       },
       EEnd::kRefused, {1, 1}},
      {"an edit refused, read 1's copy received just after the edit left from a later idle pass", false, true,
       [](History&, const SSending& sending) {
         if (sending.fRequest == 1) return SChoice{EFate::kPrompt, 0, ECopy::kAfterTheNextSending};
         return sending.fRequest == 2 ? SChoice{EFate::kRefused, 0} : SChoice{};
       },
       EEnd::kRefused, {1, 1}},
      {"read 1's first two answers spoilt, each handed on twice", false, false,
       [](History& history, const SSending& sending) {
         if (sending.fRequest == 1 && SendingsOf(history, 1) < 2) return SChoice{EFate::kSpoilt, 0, ECopy::kRightBehind};
         return SChoice{};
       },
       EEnd::kAllDelivered, {3, 1}},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.fName);
    History history(*fPeer, fClock);
    history.SetFates([&](const SSending& sending, size_t) { return row.fFate(history, sending); });
    if (row.fSendFromAnswers) history.SendFromAnswers();
    history.Open(true);
    ASSERT_NE(history.Model(), nullptr);
    history.QueueReads(row.fEditBehindRead ? 1 : 2);
    history.Pass(50);  // read 1 leaves
    ASSERT_EQ(SendingsOf(history, 1), 1) << history.Report(0);
    if (row.fEditBehindRead) history.Edit();
    history.RunFor(15000);
    EXPECT_EQ(history.Failure(), "") << history.Report(0);
    const std::vector<std::pair<Bytes, int>> delivered = history.Deliveries();
    EXPECT_EQ(delivered.size(), 2u) << history.Report(0);
    if (!history.Failure().empty() || delivered.size() != 2) continue;
    EXPECT_EQ(delivered[0].second, 1);
    EXPECT_EQ(delivered[1].second, 2);
    EXPECT_EQ(SendingsOf(history, 1), row.fSendings[0]) << history.Report(0);
    EXPECT_EQ(SendingsOf(history, 2), row.fSendings[1]) << history.Report(0);
    if (row.fEnd == EEnd::kRefused) {
      EXPECT_EQ(delivered[1].first, ScriptedPeer::Reply(RefusalPayload(2), true));
      EXPECT_EQ(history.Port().GetStatus(), CSynthPort::kSynthException) << history.Report(0);
      EXPECT_FALSE(history.Port().fErrorExtraInfo.empty());
    } else {
      EXPECT_FALSE(history.Done()) << history.Report(0);
    }
  }
}

// A message received before a sending left is never that sending's
// answer: a request's answer, nor a version answer ending a version
// question's wait. Received from the moment it left, it is.
TEST(OwedSendingsRecord, AnAnswerReceivedBeforeASendingLeftIsNeverItsAnswer) {
  constexpr uint64_t kLeftAt = 100;
  for (const uint64_t arrival : {kLeftAt - 1, kLeftAt}) {
    const bool before = arrival < kLeftAt;
    SCOPED_TRACE(before ? "received before" : "received as it left");
    COwedSendings request;
    request.SendRequest(kLeftAt);
    EXPECT_EQ(request.RequestAnswered(arrival, nullptr),
              before ? COwedSendings::ERequestAnswer::kArrivedFirst : COwedSendings::ERequestAnswer::kOwn);
    EXPECT_EQ(request.Size(), before ? 1u : 0u);

    COwedSendings keepAlive;
    keepAlive.AskVersion(COwedSendings::EWhose::kHandshake, 10);
    keepAlive.EndWait();  // its answer lost
    keepAlive.AskVersion(COwedSendings::EWhose::kKeepAlive, kLeftAt);
    EXPECT_EQ(keepAlive.VersionAnswered(arrival, nullptr),
              before ? COwedSendings::EVersionAnswer::kArrivedFirst : COwedSendings::EVersionAnswer::kEndsWait);
    EXPECT_EQ(keepAlive.IsWaiting(), before);
  }
}

// Version answers that repeat the last with nothing sent since may be
// copies: once the request's answer is in, the first asks the fence again,
// the ones received before that asking left do not ask once more, so a
// burst of copies costs one asking, not one each.
TEST(OwedSendingsRecord, PossibleCopiesOfAVersionAnswerAskTheFenceAgainOnce) {
  COwedSendings owed;
  owed.SendRequest(0);
  owed.SendRequestAgain(10);
  owed.SendFence(10);
  owed.SendRequestAgain(20);
  owed.SendFence(20);
  EXPECT_EQ(owed.RequestAnswered(25, nullptr), COwedSendings::ERequestAnswer::kOwn);
  EXPECT_FALSE(owed.Delivered());
  EXPECT_EQ(owed.VersionAnswered(30, nullptr), COwedSendings::EVersionAnswer::kMaybeTheFence);
  const COwedSendings::TArrival first(30);  // each later one repeats it
  EXPECT_EQ(owed.VersionAnswered(35, &first), COwedSendings::EVersionAnswer::kMaybeACopy);
  EXPECT_TRUE(owed.NeedsFenceAskedAfter(35));
  owed.AskFenceAgain(40);
  EXPECT_EQ(owed.VersionAnswered(38, &first), COwedSendings::EVersionAnswer::kMaybeACopy);
  EXPECT_FALSE(owed.NeedsFenceAskedAfter(38));
  // An answer after the asking left is no copy: the fence's, it ends the wait.
  EXPECT_EQ(owed.VersionAnswered(45, &first), COwedSendings::EVersionAnswer::kEndsWait);
}

// Full, the record gives up its oldest version question, never a request's
// sending: the request's answer still finds its own.
TEST(OwedSendingsRecord, ItsBoundGivesUpTheOldestQuestionNotARequest) {
  COwedSendings owed;
  owed.SendRequest(0);
  owed.SendFence(0);
  for (size_t i = 0; i < COwedSendings::kCapacity; ++i) owed.AskFenceAgain(0);
  EXPECT_EQ(owed.Size(), COwedSendings::kCapacity);
  EXPECT_EQ(owed.RequestAnswered(0, nullptr), COwedSendings::ERequestAnswer::kOwn);
  EXPECT_EQ(owed.Size(), COwedSendings::kCapacity - 1);
}

// A synthesizer may answer two requests with equal bytes. An answer that
// came the round trip after its request left, or later, is that request's
// own, also behind a copy of the first answer received just after the
// second request left; the copy, sooner, answers nothing. The limit: only
// when it came tells them apart, so a copy the receiving thread writes the
// round trip or more after the second request left (held up between the
// original and the copy) passes for the second request's answer.
TEST(OwedSendingsRecord, EqualAnswersToTwoRequestsAreEachTheirOwnAndACopySoonerIsNone) {
  constexpr uint64_t kRoundTrip = 5000;
  for (const bool copyBetween : {false, true}) {
    SCOPED_TRACE(copyBetween ? "a copy of the first answer between" : "no copy");
    COwedSendings owed;
    owed.SetShortestRoundTripUS(kRoundTrip);
    owed.SendRequest({0, 1000});
    const COwedSendings::TArrival first{0, 1000 + kRoundTrip};
    EXPECT_EQ(owed.RequestAnswered(first, nullptr), COwedSendings::ERequestAnswer::kOwn);
    EXPECT_TRUE(owed.Delivered());
    owed.SendRequest({10, 9000});  // from the answer's handling
    COwedSendings::TArrival second{10, 9000 + kRoundTrip};
    if (copyBetween) {
      EXPECT_EQ(owed.RequestAnswered({10, 9000 + kRoundTrip - 1}, &first), COwedSendings::ERequestAnswer::kMaybeACopy);
      second.fBytes = 20;
    }
    EXPECT_EQ(owed.RequestAnswered(second, &first), COwedSendings::ERequestAnswer::kOwn);
  }
}

}  // namespace
