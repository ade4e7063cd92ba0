#pragma once
// One connection to a synthesizer over one MIDI input and one MIDI output.
//
// The port finds out by a version handshake, repeated while nothing else
// answers, whether a synthesizer of a known model and of the editor's own
// protocol version is connected, and then creates its synth model. It
// sends framed messages for the model's bubble port: real-time messages at
// once, every other message one at a time, each answered before the next.
// It watches the answer time, retries what may be retried and turns every
// unrecoverable condition into a status with a text; the port manager
// closes a port whose status is an error.
//
// Threads: the MIDI thread enters only through InterruptHandleSysex and
// InterruptKeepSysex (assembly, LED blink decoding, the receive ring);
// everything else runs on the main thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MoreAPI/MIDIPort.h"
#include "portable/Port/LedBlinkData.h"
#include "portable/Port/OwedSendings.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexMIDIInput.h"
#include "portable/Utility/CheckedEnum.h"

class CFlashData;
class CFlashDumper;
class CPortMessage;
class CSynthModelABC;

class CSynthPort : public NSRavlin::CMIDIInputParser, public CSysexMIDIInput, public CSysexFrame {
 public:
  enum ESynthModel : uint8_t { kUnknown = 0, kQuorvex = 1, kRack = 2, kPinnet = 3 };

  enum EStatus : uint8_t {
    kInitializing = 0,
    kLooking = 1,
    kLookingAgain = 2,
    kModelError = 3,
    kVersionError = 4,
    kNewSynth = 5,
    kMessageError = 6,
    kTimeOut = 7,
    kUpdateMode = 8,
    kOutOfMemory = 9,
    kCheckSumError = 10,
    kSynthException = 11,
    kFoundOK = 12
  };

  class COutData {
   public:
    // From the sending of a request until its answer is complete.
    bool fWaitingForData = false;
  };

  // Identity of the synthesizer from its last version answer.
  class CSynthInfo {
   public:
    // Version and serial number; the model takes no part.
    bool Same(const CSynthInfo& other) const;

    unsigned char fVerHigh = 0;
    unsigned char fVerLow = 0;
    unsigned char fSNGroup = 0;
    unsigned char fSNHigh = 0;
    unsigned char fSNLow = 0;
    ESynthModel fModel = kUnknown;
    // The identity must be established again by a version answer.
    bool fIsDirty = true;
  };

  // Answer and silence timing on the editor's running time (CRunningClock;
  // differences taken as signed 32-bit numbers, so the clock may wrap). A
  // stop of the editor counts as at most one second of it.
  class CTimeoutManager {
   public:
    enum ESuggestedAction : uint8_t { kNone = 0, kDoCleanUp = 1, kHandShake = 2, kResponseTimedOut = 3 };

    static constexpr int32_t kRequestResponseTimeout = 5000;
    static constexpr int32_t kSafeConnectionTimeout = 2000;
    static constexpr int32_t kCleanUpTimeout = 0;

    void RequestSent();
    void ResponseReceived();
    ESuggestedAction GetSuggestion(bool waitingForData);
    // The editor stood still at least once since the last request was
    // sent.
    bool StoppedSinceRequestSent() const;
    // The stops so far are dealt with; the request's answer time runs on.
    void StopsSeen();
    // Running time since the last request was sent.
    int32_t SinceRequestSent() const;

    int32_t fLastSentRequest = 0;
    int32_t fLastRecievedResponse = 0;
    // No answer has been completed yet: the first suggestion is a handshake
    // whatever the clock reads.
    bool fNoResponseYet = true;

   private:
    uint32_t fStopsAtRequest = 0;
  };

  // Makes the synth model for a model the handshake found; installed by the
  // synth layer. The port owns the result.
  using TSynthModelCreator = std::function<CSynthModelABC*(CSynthPort& port, ESynthModel model)>;
  static void SetSynthModelCreator(TSynthModelCreator creator);

  // --- the version handshake
  static constexpr int32_t kResLenVersionRequest = 8;
  static constexpr int32_t kLenOldVersionInfo = 11;  // no model byte: the keyboard model
  static constexpr int32_t kLenVersionInfo = 12;
  static constexpr unsigned char kMesVersionRequest = 0x00;
  static constexpr int32_t kPosVersionRequestHigh = 5;
  static constexpr int32_t kPosVersionRequestLow = 6;
  static constexpr int32_t kPosVersionInfoHigh = 5;
  static constexpr int32_t kPosVersionInfoLow = 6;
  static constexpr int32_t kPosVersionInfoSNGroup = 7;
  static constexpr int32_t kPosVersionInfoSNHigh = 8;
  static constexpr int32_t kPosVersionInfoSNLow = 9;
  static constexpr int32_t kPosVersionInfoModel = 10;
  static constexpr unsigned char kVersionModelQuorvex = 0;
  static constexpr unsigned char kVersionModelRack = 1;
  static constexpr unsigned char kVersionModelPinnet = 2;
  static constexpr unsigned char kUpdateModeSNGroup = 127;

  // --- answer tokens inside a payload
  static constexpr unsigned char kMesAck = 0x7F;
  static constexpr unsigned char kMesException = 0x7E;

  // Consecutive failures retried; the next one is fatal.
  static constexpr int32_t kErrorRetry = 3;

  // --- status and model texts (string list 128)
  static constexpr int32_t kStatusTextLooking = 400128020;
  static constexpr int32_t kStatusTextLookingAgain = 400128021;
  static constexpr int32_t kStatusTextModelError = 400128022;
  static constexpr int32_t kStatusTextMessageError = 400128023;
  static constexpr int32_t kStatusTextNewSynth = 400128024;
  static constexpr int32_t kStatusTextTimeOut = 400128025;
  static constexpr int32_t kStatusTextUpdateMode = 400128026;
  static constexpr int32_t kStatusTextOutOfMemory = 400128027;
  static constexpr int32_t kStatusTextCheckSumError = 400128028;
  static constexpr int32_t kStatusTextSynthException = 400128029;
  static constexpr int32_t kStatusTextInitializing = 400128030;
  static constexpr int32_t kSendRefusedText = 400128035;
  static constexpr int32_t kModelTextQuorvex = 400128031;
  static constexpr int32_t kModelTextRack = 400128032;
  static constexpr int32_t kModelTextPinnet = 400128033;
  static constexpr int32_t kModelTextUnknown = 400128034;

  // The editor's own protocol version, from the program's version.
  static unsigned char kAcceptedVersionMajor;
  static unsigned char kAcceptedVersionMinor;
  static unsigned char kResVersionRequest[kResLenVersionRequest];
  static std::string kQuorvexModelString;
  static std::string kRackModelString;
  static std::string kPinnetModelString;
  static std::string kUnknownModelString;

  // Opens the input and output at these registry indexes. Throws
  // XNoMidiPorts when either registry is empty, and passes on what opening
  // throws (nothing stays open then).
  CSynthPort(TPortNumber portNumber, uint16_t inputIndex, uint16_t outputIndex);
  // Disposes of the synth model, then closes the input and output.
  ~CSynthPort() override;

  // Main thread: received messages, time-outs, retries, handshake and the
  // model's background clean-up.
  void Idle();

  // A non-real-time message; the answer is awaited from now.
  void SendMessage(CPortMessage* message);
  // A real-time message, sent at once; nothing is awaited.
  void SendRealTimeMessage(CPortMessage* message);

  bool HasSynth() const { return fSynth != nullptr; }
  CSynthModelABC* GetSynth() const;
  TPortNumber GetPortNumber() const { return kPortNumber; }
  // The synthesizer's own name once known, else the status text.
  std::string GetInfoString() const;
  CFlashData* GetFlashData() const;
  CFlashDumper* GetFlashDumper() const;
  EStatus GetStatus() const { return fStatus; }
  const CSynthInfo& GetSynthInfo() const { return fSynthInfo; }
  // What the port has sent and not yet seen answered.
  const COwedSendings& GetOwedSendings() const { return fOwed; }
  std::string GetModelString() const;
  bool IsInErrorMode() const;
  static bool IsErrorStatus(EStatus status);

  // Only sets a flag: the port stops at its next Idle, outside the caller.
  void FatalExceptionHandler() { fFatalErrorFlag.store(true); }
  // Called inside a catch-all: an "Internal error" alert says nothing of
  // its cause, the trace does (what failed and the exception's text).
  static void TraceCaught(const char* what);

  // Flag 0x08 of a received message: the answer is complete.
  static bool IsBufferEmptyBitSet(const CRawSysex* message);

  // --- MIDI thread
  void InterruptHandleSysex(NSRavlin::CMIDIInput* input, int32_t time, const unsigned char* sysex,
                            int32_t size) override;
  bool InterruptKeepSysex(const CSysexReference& message) override;
  // Main thread: receiving failed on the MIDI thread.
  void SafeHandleReceiveError(NSRavlin::CMIDIInput* input) override;

  // --- read by neighbours
  COutData fOutData;
  CLedBlinkData fLedBlinkData[CLedBlinkData::kNumberOfSlots];
  std::string fErrorExtraInfo;

 private:
  static void InitializeStaticData();
  void SetStatus(EStatus status);
  void SetInfoString();
  void HandleRecievedData();
  // `arrival`: the count of bytes received before the message.
  void HandleMessage(CRawSysex* message, COwedSendings::TArrival arrival);
  void CheckVersionMessage(const CSysexReference& message);
  void StartUsingPort();
  void StopUsingPort(EStatus status);
  void DisposeSynth();
  void MajorError(EStatus status, const std::string& extraInfo);
  void CleanDirtyData();
  bool ReSendBubble();
  // A time-out or a checksum error, counted in `count`: true while it may
  // be retried, else the port stops with `fatalStatus`.
  bool CountFailure(uint16_t& count, EStatus fatalStatus);
  // The outstanding request goes again; the port stops with `fatalStatus`
  // when it cannot.
  void SendAgain(EStatus fatalStatus);
  // Nothing is awaited any more, neither an answer nor a fence's answer.
  void EndWait();
  void HandleVersionAnswer(const CSysexReference& answer, COwedSendings::TArrival arrival);
  // A spoilt message, `answer` what it was to the record.
  void HandleSpoiltMessage(COwedSendings::ERequestAnswer answer);
  // The arrival of the latest remembered request answer (version false)
  // or version answer with the same bytes, or null.
  const COwedSendings::TArrival* RecentSameAnswer(bool version, const CSysexReference& answer) const;
  // Remembers an answer not taken for a copy of one remembered.
  void RememberAnswer(bool version, const CSysexReference& answer, COwedSendings::TArrival arrival);
  void SendPendingMessages();
  void SendVersionRequest();
  void AskVersionAgainIfLost();
  // A version request behind a re-send: its answer comes after every
  // answer to the sendings before it.
  void SendFence();
  // The fence's answer did not come in time: asked once more.
  void AskFenceAgain();
  void Output(const unsigned char* bytes, int32_t size);
  // Sends a message that is answered; returns the count of bytes received
  // when it left: only a message received later may be its answer.
  COwedSendings::TArrival OutputAnswered(const unsigned char* bytes, int32_t size);
  void Close();

  std::atomic<bool> fFatalErrorFlag{false};
  bool fSendRefused = false;  // the MIDI system refused a send (main thread)
  bool fKeptMessage = false;  // a message was queued for the main thread (MIDI thread)
  EStatus fStatus = kLooking;
  // Spoilt messages in a row: any good message starts it again, and so
  // does a new connection (StartUsingPort).
  uint16_t fChecksumErrorCount = 0;
  // Sendings of the outstanding request, then of its fence, that went
  // unanswered in a row. The request's own answer starts it again, never
  // a version answer or a message of the synthesizer's own, so a
  // synthesizer that answers version questions and sends messages of its
  // own but no longer answers requests is still found. A new connection
  // (StartUsingPort) starts it again too, whatever stopped the one before.
  uint16_t fUnansweredCount = 0;
  CSynthModelABC* fSynth = nullptr;
  // The model's slot count for the blink decoding on the MIDI thread; 0
  // while there is no model. Cleared before the model is deleted.
  std::atomic<int> fSynthSlotCount{0};
  // What was sent and not yet seen answered, and what the port waits for:
  // every answer is paired with a sending by order, and only with one that
  // left before the answer arrived; time only tells a copy.
  COwedSendings fOwed;
  // The last request answers [0] and version answers [1] received, but
  // those taken for copies: a copy repeats one of them. A late client
  // reads one period twice, and a period holds few answers.
  struct SRecentAnswer {
    std::vector<unsigned char> fBytes;
    COwedSendings::TArrival fArrival;
  };
  static constexpr size_t kRememberedAnswers = 4;
  std::deque<SRecentAnswer> fRecentAnswers[2];
  // A send now is the outstanding request again, not a new one.
  bool fReSending = false;
  const TPortNumber kPortNumber;
  CTimeoutManager fTimeoutManager;
  CSynthInfo fSynthInfo;
  std::string fInfoString;
  NSRavlin::CMIDIInput* fMIDIIn = nullptr;
  NSRavlin::CMIDIOutput* fMIDIOut = nullptr;
};
