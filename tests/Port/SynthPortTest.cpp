// The synth port on the loopback MIDI service with a scripted peer and the
// test clock: the version handshake per model, one request at a time,
// answer time-outs, keep-alive, re-sends and their limit, checksum errors,
// the synthesizer's error answers, status texts and LED blink data.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Core/Foundation/Timer.h"
#include "MoreAPI/MIDIBackend.h"
#include "Port/LinkTestSupport.h"
#include "portable/Exceptions/XNoMidiPorts.h"
#include "portable/Port/RunningClock.h"
#include "portable/Utility/AssortedUtils.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"
#include "support/TestResources.h"
#include "support/TraceRecorder.h"

namespace {

using namespace NSRavlin;
using namespace linktest;
using Check = ScriptedPeer::ECheckSum;

constexpr uint32_t kAnswerTimeOut = CSynthPort::CTimeoutManager::kRequestResponseTimeout;
constexpr uint32_t kKeepAlive = CSynthPort::CTimeoutManager::kSafeConnectionTimeout;

class SynthPortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseApplicationResourceFile());
    fPeer = linktest::StartLoopbackSynth(fLoopback);
    CSynthPort::SetSynthModelCreator([this](CSynthPort& port, CSynthPort::ESynthModel model) -> CSynthModelABC* {
      const uint8_t slots = model == CSynthPort::kPinnet ? 1 : 4;
      fModel = new StandInModel(port, model, slots, [this] {
        fModel = nullptr;
        ++fDeletedModels;
      });
      return fModel;
    });
    fPort = std::make_unique<CSynthPort>(TPortNumber(0), 0, 0);
  }
  void TearDown() override {
    fLoopback->RunCompletions();
    fPort.reset();
    CSynthPort::SetSynthModelCreator(nullptr);
    DeinitCoreMIDI();
  }

  // A fresh port on the same devices, after everything sent has gone out.
  void Reopen() {
    fPeer->TakeMessages();
    fPort.reset();
    fPort = std::make_unique<CSynthPort>(TPortNumber(0), 0, 0);
  }
  // The first idle asks; the peer answers; the next idle takes the answer.
  void Connect(const Bytes& answer = ScriptedPeer::VersionAnswer(2, 30, 0)) {
    fPort->Idle();
    EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
    fPeer->Send(answer);
    fPort->Idle();
  }
  // Lets the time pass with the editor running: an idle pass at least every
  // second (a longer gap is a pause of the editor, not the synthesizer's
  // silence), the last one at the end.
  void IdleAfter(uint32_t ms) {
    constexpr uint32_t kStep = CRunningClock::kLongestGap;
    for (; ms > kStep; ms -= kStep) {
      fClock.AdvanceMS(kStep);
      fPort->Idle();
    }
    fClock.AdvanceMS(ms);
    fPort->Idle();
  }
  // The editor stood still (stopped, suspended, starved) for `ms`, then
  // runs one idle pass.
  void IdleAfterPause(uint32_t ms) {
    fClock.AdvanceMS(ms);
    fPort->Idle();
  }
  // Connected, with one cleaner message out and awaited.
  void SendCleaner(const Bytes& payload = {0x11, 0x22}) {
    fModel->fCleanerPayload = payload;
    IdleAfter(1);
    ASSERT_EQ(fPeer->TakeMessages().size(), 1u);
    ASSERT_TRUE(fPort->fOutData.fWaitingForData);
  }

  testsupport::TestClock fClock;
  StandInApplication fApplication;
  CMIDIInputRegistry fInputs;
  CMIDIOutputRegistry fOutputs;
  CLoopbackBackend* fLoopback = nullptr;
  std::unique_ptr<ScriptedPeer> fPeer;
  std::unique_ptr<CSynthPort> fPort;
  StandInModel* fModel = nullptr;
  int fDeletedModels = 0;
};

// ------------------------------------------------------------ handshake

TEST_F(SynthPortTest, FirstIdleAsksAtOnceWhateverTheClockReads) {
  // The clock may read anything when the port opens, also a value whose
  // difference to 0 is negative as a 32-bit number.
  for (uint32_t start : {1000u, 0x80000100u, 0xFFFFFF00u}) {
    fPort.reset();
    fPeer->TakeMessages();
    fClock.SetMS(start);
    fPort = std::make_unique<CSynthPort>(TPortNumber(0), 0, 0);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kLooking);
    EXPECT_EQ(fPort->GetInfoString(), "Looking for synth");
    fPort->Idle();
    EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()}) << start;
    EXPECT_TRUE(fPort->fOutData.fWaitingForData);
  }
}

TEST_F(SynthPortTest, AnInactiveApplicationDoesNotAsk) {
  fApplication.fActive = false;
  fPort->Idle();
  EXPECT_TRUE(fPeer->TakeMessages().empty());
  fApplication.fActive = true;
  fPort->Idle();
  EXPECT_EQ(fPeer->TakeMessages().size(), 1u);
}

TEST_F(SynthPortTest, UnansweredRequestLooksAgainAndAsksAgain) {
  fPort->Idle();
  fPeer->TakeMessages();
  IdleAfter(kAnswerTimeOut);  // not yet more than 5000 ms
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kLooking);
  IdleAfter(1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kLookingAgain);
  EXPECT_FALSE(fPort->IsInErrorMode());
  EXPECT_EQ(fPort->GetInfoString(), "Looking for synth again");
  IdleAfter(1);
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  // Across the wrap of the 32-bit clock as well.
  fClock.SetMS(0xFFFFF000u);
  Reopen();
  fPort->Idle();
  IdleAfter(0x2000);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kLookingAgain);
}

TEST_F(SynthPortTest, HandshakePerModelAndVersion) {
  struct {
    Bytes fAnswer;
    CSynthPort::EStatus fStatus;
    CSynthPort::ESynthModel fModel;  // of a created model
    const char* fText;
  } cases[] = {
      {ScriptedPeer::VersionAnswer(2, 30), CSynthPort::kFoundOK, CSynthPort::kQuorvex, "Quorvex V2.30"},
      {ScriptedPeer::VersionAnswer(2, 35, 0), CSynthPort::kFoundOK, CSynthPort::kQuorvex, "Quorvex V2.35"},
      {ScriptedPeer::VersionAnswer(2, 39, 1), CSynthPort::kFoundOK, CSynthPort::kRack, "Quorvex Rack V2.39"},
      {ScriptedPeer::VersionAnswer(2, 31, 2), CSynthPort::kFoundOK, CSynthPort::kPinnet, "Pinnet V2.31"},
      {ScriptedPeer::VersionAnswer(2, 30, 5), CSynthPort::kModelError, CSynthPort::kUnknown, "Unknown synth model"},
      {ScriptedPeer::VersionAnswer(2, 40, 0), CSynthPort::kVersionError, CSynthPort::kUnknown, "Ver err V2.40"},
      {ScriptedPeer::VersionAnswer(2, 29, 0), CSynthPort::kVersionError, CSynthPort::kUnknown, "Ver err V2.29"},
      {ScriptedPeer::VersionAnswer(3, 5, 0), CSynthPort::kVersionError, CSynthPort::kUnknown, "Ver err V3.05"},
      {ScriptedPeer::VersionAnswer(2, 30, 0, 127), CSynthPort::kUpdateMode, CSynthPort::kUnknown,
       "Synth is in update mode"},
      {ScriptedPeer::VersionAnswer(9, 99, 0, 127), CSynthPort::kUpdateMode, CSynthPort::kUnknown,
       "Synth is in update mode"},
      {{0xF0, 0x33, 0x00, 0x06, 0x01, 2, 30, 1, 2, 0xF7},
       CSynthPort::kMessageError,
       CSynthPort::kUnknown,
       "Bad version message"},
      {{0xF0, 0x33, 0x00, 0x06, 0x01, 2, 30, 1, 2, 3, 0, 0, 0xF7},
       CSynthPort::kMessageError,
       CSynthPort::kUnknown,
       "Bad version message"},
  };
  for (const auto& c : cases) {
    Reopen();
    Connect(c.fAnswer);
    const bool found = c.fStatus == CSynthPort::kFoundOK;
    EXPECT_EQ(fPort->GetStatus(), c.fStatus) << c.fText;
    EXPECT_EQ(fPort->GetInfoString(), c.fText);
    EXPECT_EQ(fPort->HasSynth(), found) << c.fText;
    EXPECT_FALSE(fPort->fOutData.fWaitingForData);
    EXPECT_EQ(fPort->IsInErrorMode(), c.fStatus == CSynthPort::kMessageError) << c.fText;
    if (found) {
      ASSERT_NE(fModel, nullptr);
      EXPECT_EQ(fModel->fModel, c.fModel);
      EXPECT_EQ(fModel->fSendPendingCount, 1);
      EXPECT_EQ(fModel->GetNumberOfSlots(), c.fModel == CSynthPort::kPinnet ? 1 : 4);
    }
  }
}

TEST_F(SynthPortTest, VersionAnswerOfAnotherMakerOrProductIsDropped) {
  for (const Bytes& answer : {Bytes{0xF0, 0x34, 0x00, 0x06, 0x01, 2, 30, 1, 2, 3, 0xF7},
                              Bytes{0xF0, 0x33, 0x00, 0x07, 0x01, 2, 30, 1, 2, 3, 0, 0xF7}}) {
    Reopen();
    Connect(answer);
    EXPECT_FALSE(fPort->HasSynth());
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kLooking);
    EXPECT_TRUE(fPort->fOutData.fWaitingForData);  // still waiting for our synthesizer
    IdleAfter(kAnswerTimeOut + 1);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kLookingAgain);
  }
}

TEST_F(SynthPortTest, NotFoundStatesKeepAskingAndFindAnUpdatedSynth) {
  Connect(ScriptedPeer::VersionAnswer(2, 30, 0, 127));
  ASSERT_EQ(fPort->GetStatus(), CSynthPort::kUpdateMode);
  IdleAfter(kKeepAlive);
  EXPECT_TRUE(fPeer->TakeMessages().empty());
  IdleAfter(1);
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30, 0));
  fPort->Idle();
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);

  // An unanswered request in such a state stops the port.
  Reopen();
  Connect(ScriptedPeer::VersionAnswer(2, 30, 9));
  IdleAfter(kKeepAlive + 1);
  IdleAfter(kAnswerTimeOut + 1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
  EXPECT_TRUE(fPort->IsInErrorMode());
}

// ------------------------------------------------------------ keep-alive

TEST_F(SynthPortTest, KeepAliveAfterTwoSecondsWithoutAnAnswer) {
  Connect();
  StandInModel* model = fModel;
  IdleAfter(1);
  EXPECT_EQ(model->fCleanCount, 1);
  IdleAfter(kKeepAlive - 1);  // 2000 ms since the answer: still clean-up, a pass each
  const int cleans = model->fCleanCount;
  EXPECT_GT(cleans, 1);
  EXPECT_TRUE(fPeer->TakeMessages().empty());
  IdleAfter(1);
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  EXPECT_EQ(model->fCleanCount, cleans);

  // The same synthesizer answers: nothing changes.
  const int setups = fApplication.fForceSetupCount;
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30, 0));
  fPort->Idle();
  EXPECT_EQ(fModel, model);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  EXPECT_EQ(fApplication.fForceSetupCount, setups);
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
}

TEST_F(SynthPortTest, AnotherSynthAnsweringTheKeepAliveStopsThePort) {
  Connect();
  IdleAfter(kKeepAlive + 1);
  fPeer->TakeMessages();
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30, 0, 1, 2, 4));  // another serial number
  fPort->Idle();
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kNewSynth);
  EXPECT_TRUE(fPort->IsInErrorMode());
  EXPECT_EQ(fPort->GetInfoString(), "Another synth was connected");
  EXPECT_FALSE(fPort->HasSynth());
  EXPECT_EQ(fDeletedModels, 1);
}

// Another synthesizer answers a keep-alive that was asked twice. The port
// stops using the one before and forgets its answers: the answer to the
// second asking, equal to the first with nothing sent between, is the
// handshake's, and the new synthesizer is used at once.
TEST_F(SynthPortTest, AfterAnotherSynthAnsweredTheNextVersionAnswerFindsIt) {
  Connect();
  IdleAfter(kKeepAlive + 1);
  IdleAfter(kAnswerTimeOut / 2 + 1);  // asked again halfway
  EXPECT_EQ(fPeer->TakeMessages().size(), 2u);
  const Bytes other = ScriptedPeer::VersionAnswer(2, 30, 0, 1, 2, 4);
  fPeer->Send(other);
  IdleAfter(1);
  ASSERT_EQ(fPort->GetStatus(), CSynthPort::kNewSynth);
  ASSERT_TRUE(fPeer->TakeMessages().empty());
  fPeer->Send(other);
  IdleAfter(1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  EXPECT_TRUE(fPort->HasSynth());
  EXPECT_EQ(fPort->GetSynthInfo().fSNLow, 4);
}

TEST_F(SynthPortTest, LostKeepAliveAnswerStopsThePortWithoutReSending) {
  Connect();
  SendCleaner();
  fPeer->Send(ScriptedPeer::Reply({0x7F}, true));
  IdleAfter(1);
  IdleAfter(kKeepAlive + 1);
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  // Asked once more halfway, in case the answer was lost on the way; the
  // answer time still runs from the first asking.
  IdleAfter(kAnswerTimeOut / 2);
  EXPECT_TRUE(fPeer->TakeMessages().empty());
  IdleAfter(1);
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  IdleAfter(kAnswerTimeOut / 2 - 1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  IdleAfter(1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
  EXPECT_EQ(fPort->GetInfoString(), "Synth does not answer");
  EXPECT_EQ(fDeletedModels, 1);
  EXPECT_TRUE(fPeer->TakeMessages().empty());  // neither the request nor the cleaner again
}

// ------------------------------------------------------------ requests

TEST_F(SynthPortTest, OneRequestOutstandingUntilItsAnswerIsComplete) {
  Connect();
  SendCleaner({0x11, 0x22});
  // While the answer is awaited the model is not asked for more.
  const int cleans = fModel->fCleanCount;
  IdleAfter(100);
  IdleAfter(100);
  EXPECT_EQ(fModel->fCleanCount, cleans);

  // Data the synthesizer sends on its own does not end the wait.
  const Bytes own = ScriptedPeer::Reply({0x05, 0x01}, false);
  fPeer->Send(own);
  IdleAfter(1);
  EXPECT_EQ(fModel->fInitiated, std::vector<Bytes>{own});
  EXPECT_TRUE(fPort->fOutData.fWaitingForData);
  EXPECT_EQ(fModel->fCleanCount, cleans);

  const Bytes answer = ScriptedPeer::Reply({0x06, 0x02}, true);
  fPeer->Send(answer);
  IdleAfter(1);
  EXPECT_EQ(fModel->fRequested, std::vector<Bytes>{answer});
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
  IdleAfter(1);
  EXPECT_EQ(fModel->fCleanCount, cleans + 1);
}

TEST_F(SynthPortTest, RealTimeMessagesLeaveAtOnceAndAwaitNothing) {
  Connect();
  SendCleaner();
  fModel->SendRealTime({0x40, 0x01, 0x02});
  const std::vector<Bytes> sent = fPeer->TakeMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][2] & 0x1C, 0x0C);  // begin and end, no checksum
  EXPECT_TRUE(fPort->fOutData.fWaitingForData);
}

TEST_F(SynthPortTest, MessagesBeforeASynthIsFoundAreDropped) {
  fPort->Idle();
  fPeer->TakeMessages();
  fPeer->Send(ScriptedPeer::Reply({0x06}, true));
  fPort->Idle();
  EXPECT_TRUE(fPort->fOutData.fWaitingForData);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kLooking);
}

// ------------------------------------------------------------ time-outs and retries

TEST_F(SynthPortTest, CleanerMessageIsReSentThreeTimesAndTheFourthTimeOutIsFatal) {
  Connect();
  SendCleaner({0x11, 0x22});
  for (int retry = 1; retry <= CSynthPort::kErrorRetry; ++retry) {
    IdleAfter(kAnswerTimeOut + 1);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK) << retry;
    const std::vector<Bytes> again = fPeer->TakeMessages();
    ASSERT_EQ(again.size(), 2u) << retry;  // the request, and the fence behind it
    EXPECT_EQ(Bytes(again[0].begin() + 5, again[0].end() - 2), (Bytes{0x11, 0x22}));
    EXPECT_EQ(again[1], ScriptedPeer::VersionRequest());
    EXPECT_TRUE(fPort->fOutData.fWaitingForData);
  }
  IdleAfter(kAnswerTimeOut + 1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
  EXPECT_TRUE(fPort->IsInErrorMode());
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
  EXPECT_TRUE(fPeer->TakeMessages().empty());
  EXPECT_EQ(fDeletedModels, 1);
}

// A good message of the synthesizer's own starts the count of spoilt
// answers again, not that of a request's unanswered sendings: a
// synthesizer that turns knobs but answers no request is still found.
TEST_F(SynthPortTest, AGoodMessageStartsTheChecksumCountAgainNotTheUnansweredOne) {
  Connect();
  SendCleaner();
  for (int i = 0; i < CSynthPort::kErrorRetry; ++i) IdleAfter(kAnswerTimeOut + 1);
  fPeer->Send(ScriptedPeer::Reply({0x05}, false));
  fPort->Idle();
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  IdleAfter(kAnswerTimeOut + 1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
  EXPECT_EQ(fPort->GetInfoString(), "Synth does not answer");

  Reopen();
  Connect();
  SendCleaner();
  for (int i = 0; i < CSynthPort::kErrorRetry; ++i) {
    fPeer->Send(ScriptedPeer::Reply({0x06}, true, Check::kWrong));
    IdleAfter(1);
  }
  fPeer->Send(ScriptedPeer::Reply({0x05}, false));
  fPort->Idle();
  for (int i = 0; i < CSynthPort::kErrorRetry; ++i) {
    fPeer->Send(ScriptedPeer::Reply({0x06}, true, Check::kWrong));
    IdleAfter(1);
  }
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  fPeer->Send(ScriptedPeer::Reply({0x06}, true, Check::kWrong));
  IdleAfter(1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kCheckSumError);
}

TEST_F(SynthPortTest, UserMessageTimeOutStopsThePort) {
  Connect();
  fModel->SendUser({0x21});
  fPeer->TakeMessages();
  IdleAfter(kAnswerTimeOut + 1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
  EXPECT_TRUE(fPeer->TakeMessages().empty());
  EXPECT_FALSE(fPort->HasSynth());
}

TEST_F(SynthPortTest, CheckSumErrorsAreRetriedThenFatal) {
  struct {
    Check fCheck;
    bool fCleaner;
    int fFailuresBeforeStop;  // answers with errors that are retried
  } cases[] = {
      {Check::kWrong, true, CSynthPort::kErrorRetry},
      {Check::kNone, true, CSynthPort::kErrorRetry},  // no checksum is as bad as a wrong one
      {Check::kWrong, false, 0},                      // a user message is never sent again
  };
  for (const auto& c : cases) {
    Reopen();
    Connect();
    if (c.fCleaner) {
      SendCleaner({0x31});
    } else {
      fModel->SendUser({0x31});
      fPeer->TakeMessages();
    }
    testsupport::AssertionRecorder assertions;
    for (int i = 0; i < c.fFailuresBeforeStop; ++i) {
      fPeer->Send(ScriptedPeer::Reply({0x06}, true, c.fCheck));
      IdleAfter(1);
      EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
      EXPECT_EQ(fPeer->TakeMessages().size(), 2u);  // sent again, with a fence
      EXPECT_TRUE(fModel->fRequested.empty());
    }
    fPeer->Send(ScriptedPeer::Reply({0x06}, true, c.fCheck));
    IdleAfter(1);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kCheckSumError);
    EXPECT_EQ(fPort->GetInfoString(), "Too many check sum errors");
    EXPECT_TRUE(assertions.None());
  }
}

// A version answer that stops the connection (another synthesizer, then
// one in update mode, of another version or of an unknown model) leaves
// nothing of its failures to the next connection: after three unanswered
// sendings or three spoilt answers, the next connection again has three
// retries and stops at the fourth failure.
TEST_F(SynthPortTest, EveryConnectionStartsWithBothCountsAtZero) {
  const Bytes another = ScriptedPeer::VersionAnswer(2, 30, 0, 1, 2, 4);
  const struct {
    const char* fStop;
    std::vector<Bytes> fAnswers;  // the stopping answers, in order
  } stops[] = {
      {"another synthesizer", {another}},
      {"update mode", {another, ScriptedPeer::VersionAnswer(2, 30, 0, 127)}},
      {"version error", {another, ScriptedPeer::VersionAnswer(2, 40, 0)}},
      {"model error", {another, ScriptedPeer::VersionAnswer(2, 30, 5)}},
  };
  // One failure of the outstanding cleaner: its answer time runs out, or
  // its answer comes spoilt.
  auto fail = [this](bool spoilt) {
    if (spoilt) {
      fPeer->Send(ScriptedPeer::Reply({0x06}, true, Check::kWrong));
      IdleAfter(1);
    } else {
      IdleAfter(kAnswerTimeOut + 1);
    }
  };
  // The port's next version question gets this answer.
  auto answerNextQuestion = [this](const Bytes& answer) {
    for (int pass = 0; pass < 10; ++pass) {
      const std::vector<Bytes> sent = fPeer->TakeMessages();
      if (std::find(sent.begin(), sent.end(), ScriptedPeer::VersionRequest()) != sent.end()) break;
      IdleAfter(CRunningClock::kLongestGap);
    }
    fPeer->Send(answer);
    fPort->Idle();
  };
  for (const bool spoilt : {false, true}) {
    for (const auto& stop : stops) {
      SCOPED_TRACE(std::string(spoilt ? "spoilt answers" : "unanswered sendings") + ", then " + stop.fStop);
      Reopen();
      Connect();
      SendCleaner();
      for (int i = 0; i < CSynthPort::kErrorRetry; ++i) fail(spoilt);
      ASSERT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
      fPeer->TakeMessages();
      fPeer->Send(stop.fAnswers.front());
      fPort->Idle();
      ASSERT_EQ(fPort->GetStatus(), CSynthPort::kNewSynth);
      for (size_t i = 1; i < stop.fAnswers.size(); ++i) answerNextQuestion(stop.fAnswers[i]);
      ASSERT_FALSE(fPort->HasSynth());

      answerNextQuestion(another);
      ASSERT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
      SendCleaner();
      int failures = 0;
      while (fPort->GetStatus() == CSynthPort::kFoundOK && failures <= CSynthPort::kErrorRetry) {
        fail(spoilt);
        ++failures;
      }
      EXPECT_EQ(failures, CSynthPort::kErrorRetry + 1);
      EXPECT_EQ(fPort->GetStatus(), spoilt ? CSynthPort::kCheckSumError : CSynthPort::kTimeOut);
    }
  }
}

// ------------------------------------------------------------ every answer paired with its request

// The payload of a message the editor sent.
Bytes PayloadOf(const Bytes& sent) { return Bytes(sent.begin() + 5, sent.end() - 2); }

// A synthesizer on the scripted peer that answers in the order it was
// asked, as a busy one does: an answer held back holds back every answer
// after it. Each answer is labelled with the request it answers: "read 1"
// (payload 11), "read 1 again" (its re-send), "read 2" (33), "edit" (21,
// a user request), "fence" (a version request right behind a re-send),
// "version" (any other version request).
class InOrderSynth {
 public:
  InOrderSynth(ScriptedPeer& peer, testsupport::TestClock& clock) : fPeer(peer), fClock(clock) {}

  // When the answer to read 1's first sending leaves; none: it is lost.
  std::optional<int32_t> fFirstAnswerDueMS;

  // Takes what the editor sent and queues the answers, one round trip
  // (10 ms) on, never before an answer queued earlier. Returns the labels.
  std::vector<std::string> Hear() {
    std::vector<std::string> heard;
    for (const Bytes& message : fPeer.TakeMessages()) {
      std::string label;
      Bytes answer;
      if (message == ScriptedPeer::VersionRequest()) {
        label = fLastHeard == "read 1 again" ? "fence" : "version";
        answer = ScriptedPeer::VersionAnswer(2, 30);
      } else {
        const Bytes payload = PayloadOf(message);
        label = payload == Bytes{0x11}   ? (fReadOneHeard++ == 0 ? "read 1" : "read 1 again")
                : payload == Bytes{0x33} ? "read 2"
                : payload == Bytes{0x21} ? "edit"
                                         : "unknown";
        answer = ScriptedPeer::Reply({label == "edit" ? CSynthPort::kMesAck : static_cast<unsigned char>(0x06),
                                      payload.at(0)},
                                     true);
      }
      heard.push_back(label);
      fLastHeard = label;
      int32_t due = fClock.NowMS() + 10;
      if (label == "read 1") {
        if (!fFirstAnswerDueMS) continue;  // lost
        due = *fFirstAnswerDueMS;
      }
      if (!fQueue.empty() && due - fQueue.back().fDueMS < 0) due = fQueue.back().fDueMS;
      fQueue.push_back({due, answer, label});
    }
    return heard;
  }
  // Sends the next answer whose time has come, one at a time, so that the
  // editor's next pass takes exactly it. Returns its label, else "".
  std::string DeliverOne() {
    if (fQueue.empty() || fClock.NowMS() - fQueue.front().fDueMS < 0) return "";
    const SAnswer answer = fQueue.front();
    fQueue.pop_front();
    fPeer.Send(answer.fBytes);
    return answer.fLabel;
  }

 private:
  struct SAnswer {
    int32_t fDueMS;
    Bytes fBytes;
    std::string fLabel;
  };
  ScriptedPeer& fPeer;
  testsupport::TestClock& fClock;
  std::deque<SAnswer> fQueue;
  std::string fLastHeard;
  int fReadOneHeard = 0;
};

TEST_F(SynthPortTest, EveryAnswerEndsTheWaitOfItsOwnRequest) {
  // A read goes out; the editor may stand still 6 s right after. Its
  // answer is lost, late (5.5 s after the stop, or after the sending,
  // so that the read has gone again meanwhile; the synthesizer still
  // answers in order) or kept. Then the next request: another read, a
  // user edit, or the keep-alive. Each wait must end with the answer to
  // its own request: a read sent again with the answer to its fence, once
  // every copy is in; the next request with its own answer, never with a
  // late copy of the read's.
  enum class EFate { kLost, kLate, kKept };
  enum class ENext { kRead, kEdit, kKeepAlive };
  constexpr uint32_t kStopMS = 6000;
  for (const bool stop : {false, true})
    for (const EFate fate : {EFate::kLost, EFate::kLate, EFate::kKept})
      for (const ENext next : {ENext::kRead, ENext::kEdit, ENext::kKeepAlive}) {
        const char* fates[] = {"lost", "late", "kept"};
        const char* nexts[] = {"a read", "a user edit", "the keep-alive"};
        SCOPED_TRACE(std::string(stop ? "a 6 s stop, " : "no stop, ") + "the answer " + fates[int(fate)] +
                     ", next " + nexts[int(next)]);
        Reopen();
        Connect();
        testsupport::AssertionRecorder assertions;
        InOrderSynth synth(*fPeer, fClock);
        fModel->fCleanerPayload = {0x11};
        IdleAfter(1);
        fModel->fCleanerPayload = next == ENext::kRead ? Bytes{0x33} : Bytes{};
        const int32_t sentMS = fClock.NowMS();
        const int32_t sentRunning = CRunningClock::NowMS();
        const int32_t runsAgainMS = sentMS + (stop ? static_cast<int32_t>(kStopMS) : 0);
        if (fate == EFate::kLate) synth.fFirstAnswerDueMS = runsAgainMS + 5500;
        if (fate == EFate::kKept) synth.fFirstAnswerDueMS = sentMS + 100;
        ASSERT_EQ(synth.Hear(), std::vector<std::string>{"read 1"});

        std::vector<std::string> endings;  // the answer taken by each pass that ended a wait
        int32_t firstEndRunning = 0;
        bool edited = false;
        for (int pass = 0; pass < 600 && endings.size() < 2; ++pass) {
          if (next == ENext::kEdit && !edited && !fModel->fRequested.empty() && !fPort->fOutData.fWaitingForData) {
            fModel->SendUser({0x21});  // the user edits as soon as the editor lets him
            edited = true;
          }
          synth.Hear();
          const bool waiting = fPort->fOutData.fWaitingForData;
          // The first pass comes after the stop, if any; an answer that
          // came meanwhile waits in the input.
          fClock.AdvanceMS(stop && pass == 0 ? kStopMS : 50);
          const std::string taken = synth.DeliverOne();
          fPort->Idle();
          const std::vector<std::string> heard = synth.Hear();
          const bool nextRead = std::find(heard.begin(), heard.end(), "read 2") != heard.end();
          if (waiting && (!fPort->fOutData.fWaitingForData || nextRead)) {
            if (endings.empty()) firstEndRunning = CRunningClock::NowMS();
            endings.push_back(taken);
          }
        }
        const std::string ownEnd = fate == EFate::kKept ? "read 1" : "fence";
        const std::string nextEnd = next == ENext::kRead ? "read 2" : next == ENext::kEdit ? "edit" : "version";
        EXPECT_EQ(endings, (std::vector<std::string>{ownEnd, nextEnd}));
        std::vector<Bytes> delivered{ScriptedPeer::Reply({0x06, 0x11}, true)};
        if (next == ENext::kRead) delivered.push_back(ScriptedPeer::Reply({0x06, 0x33}, true));
        if (next == ENext::kEdit) delivered.push_back(ScriptedPeer::Reply({CSynthPort::kMesAck, 0x21}, true));
        EXPECT_EQ(fModel->fRequested, delivered) << "each answer delivered once, to its own request";
        EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
        EXPECT_TRUE(assertions.None());
        if (fate == EFate::kLost) {
          // A lost answer costs one answer time and a round trip of the
          // re-send and its fence (a pass each here).
          EXPECT_LE(firstEndRunning - sentRunning, static_cast<int32_t>(kAnswerTimeOut) + 4 * 50);
        }
      }
}

TEST_F(SynthPortTest, AnExtraVersionAnswerEndsALaterKeepAliveAndASilentSynthIsFoundAtTheNext) {
  // The keep-alive asked twice (its first answer slow), both answered; the
  // second answer comes only after the next keep-alive left, and then the
  // synthesizer falls silent. That answer is the earlier question's, yet it
  // tells that the synthesizer was there after the keep-alive left: its
  // wait ends. The silent synthesizer is found by the keep-alive after,
  // one answer time after it left.
  Connect();
  IdleAfter(kKeepAlive + 1);
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  IdleAfter(kAnswerTimeOut / 2 + 1);
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));
  IdleAfter(1);
  ASSERT_FALSE(fPort->fOutData.fWaitingForData);
  IdleAfter(kKeepAlive + 1);
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));  // the second asking's answer
  IdleAfter(1);
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
  IdleAfter(kKeepAlive + 1);
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  IdleAfter(kAnswerTimeOut);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  IdleAfter(1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
}

TEST_F(SynthPortTest, AFenceAnswerLostIsAskedForAgainAndASilentSynthStillStopsThePort) {
  Connect();
  SendCleaner({0x11});
  fModel->fCleanerPayload = {0x33};
  IdleAfter(kAnswerTimeOut + 1);
  ASSERT_EQ(fPeer->TakeMessages().size(), 2u);
  const Bytes answer = ScriptedPeer::Reply({0x06, 0x11}, true);
  fPeer->Send(answer);
  IdleAfter(1);
  EXPECT_EQ(fModel->fRequested, std::vector<Bytes>{answer});
  // The copy and the fence's answer are lost: a copy might still come, so
  // the next read waits; the fence is asked again at the end of the
  // answer time, and its answer lets the next read go.
  IdleAfter(kAnswerTimeOut - 1);
  EXPECT_TRUE(fPeer->TakeMessages().empty());
  IdleAfter(1);
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));
  IdleAfter(1);
  IdleAfter(1);
  const std::vector<Bytes> sent = fPeer->TakeMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(PayloadOf(sent[0]), Bytes{0x33});

  // A synthesizer silent after the answer: the fence is asked again while
  // failures are allowed, then the port stops.
  Reopen();
  Connect();
  SendCleaner({0x11});
  IdleAfter(kAnswerTimeOut + 1);
  fPeer->Send(answer);
  for (int again = 1; again <= CSynthPort::kErrorRetry; ++again) {
    IdleAfter(kAnswerTimeOut + 1);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK) << again;
  }
  IdleAfter(kAnswerTimeOut + 1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
  EXPECT_EQ(fPort->GetInfoString(), "Synth does not answer");
}

TEST_F(SynthPortTest, APauseOfTheEditorIsNotTheSynthsSilence) {
  // The editor stops for 5.5 s right after sending: when it runs again the
  // answer is still on its way. Nothing is sent again, nothing is closed,
  // and the answer is delivered once.
  enum class EKind { kCleaner, kUser, kKeepAlive };
  for (EKind kind : {EKind::kCleaner, EKind::kUser, EKind::kKeepAlive}) {
    Reopen();
    Connect();
    StandInModel* model = fModel;
    Bytes answer = ScriptedPeer::Reply({0x7F}, true);
    switch (kind) {
      case EKind::kCleaner: SendCleaner(); break;
      case EKind::kUser:
        model->SendUser({0x21});
        ASSERT_EQ(fPeer->TakeMessages().size(), 1u);
        break;
      case EKind::kKeepAlive:
        IdleAfter(kKeepAlive + 1);
        ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
        answer = ScriptedPeer::VersionAnswer(2, 30);
        break;
    }
    // Each stop counts as one second of running time: four of them still
    // leave the answer time open. Only the version question, whose answer
    // may have been lost meanwhile, is asked again.
    for (int stop = 0; stop < 4; ++stop) IdleAfterPause(5500);
    const std::vector<Bytes> again = fPeer->TakeMessages();
    EXPECT_EQ(again, std::vector<Bytes>(kind == EKind::kKeepAlive ? 4 : 0, ScriptedPeer::VersionRequest()))
        << int(kind);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK) << int(kind);
    fPeer->Send(answer);
    IdleAfter(1);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK) << int(kind);
    EXPECT_EQ(fModel, model) << int(kind);
    EXPECT_FALSE(fPort->fOutData.fWaitingForData) << int(kind);
    EXPECT_EQ(model->fRequested.size(), kind == EKind::kKeepAlive ? 0u : 1u) << int(kind);
    EXPECT_EQ(model->fReSendCount, 0) << int(kind);
  }

  // A synthesizer that truly stopped answering is found out within 5 s of
  // the editor's running time, stops or not: a stop counts one second.
  Reopen();
  Connect();
  fModel->SendUser({0x21});
  IdleAfterPause(5500);
  IdleAfter(kAnswerTimeOut - CRunningClock::kLongestGap - 100);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  IdleAfter(200);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
}

TEST_F(SynthPortTest, AStopOfTheEditorCostsAtMostOneAnswerTime) {
  // A 6 s stop right after a request left. Over some MIDI systems an answer
  // that comes while nothing reads the editor's input is lost; over others
  // it waits in the input.
  for (const bool lost : {true, false}) {
    SCOPED_TRACE(lost ? "the answer lost during the stop" : "the answer kept");
    Reopen();
    Connect();
    SendCleaner({0x11});
    fModel->fCleanerPayload = {0x33};  // the next request, ready to go
    const Bytes answer = ScriptedPeer::Reply({0x06}, true);
    if (!lost) fPeer->Send(answer);
    IdleAfterPause(6000);
    const int32_t running = CRunningClock::NowMS();
    auto runningSince = [running] { return static_cast<uint32_t>(CRunningClock::NowMS() - running); };
    if (!lost) {
      // Taken in the first pass after the stop, sent nowhere again.
      EXPECT_EQ(fModel->fRequested, std::vector<Bytes>{answer});
      EXPECT_FALSE(fPort->fOutData.fWaitingForData);
    } else {
      // The request goes again once its answer time is over...
      std::vector<Bytes> sent;
      while (sent.empty() && runningSince() <= kAnswerTimeOut) {
        IdleAfter(50);
        sent = fPeer->TakeMessages();
      }
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(PayloadOf(sent[0]), Bytes{0x11});
      EXPECT_EQ(sent[1], ScriptedPeer::VersionRequest());
      // ...and the fence's answer behind the re-send's ends the wait.
      fPeer->Send(answer);
      IdleAfter(1);
      EXPECT_EQ(fModel->fRequested, std::vector<Bytes>{answer});
      fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));
    }
    std::vector<Bytes> next;
    for (int pass = 0; pass < 3 && next.empty(); ++pass) {
      IdleAfter(1);
      next = fPeer->TakeMessages();
    }
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(PayloadOf(next[0]), Bytes{0x33});
    EXPECT_LE(runningSince(), kAnswerTimeOut) << "the next request left one answer time after the stop";
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);

    // No failure was counted: the next request may be sent again three
    // times before the port gives up.
    for (int retry = 1; retry <= CSynthPort::kErrorRetry; ++retry) IdleAfter(kAnswerTimeOut + 1);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
    IdleAfter(kAnswerTimeOut + 1);
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
  }
}

TEST_F(SynthPortTest, AKeepAliveAnswerLostOnTheWayIsAskedForAgainHalfway) {
  Connect();
  StandInModel* model = fModel;
  IdleAfter(kKeepAlive + 1);
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  IdleAfter(kAnswerTimeOut / 2 + 1);  // its answer dropped by a busy MIDI server
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));
  IdleAfter(1);
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  EXPECT_EQ(fModel, model);
}

TEST_F(SynthPortTest, AKeepAliveAnswerLostInAStopIsAskedForAgainAtOnce) {
  Connect();
  StandInModel* model = fModel;
  IdleAfter(kKeepAlive + 1);
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  IdleAfterPause(6000);  // its answer came and went meanwhile
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));
  IdleAfter(1);
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  EXPECT_EQ(fModel, model);

  // The first answer, late after all, changes nothing, even with a
  // request out.
  SendCleaner({0x11});
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));
  IdleAfter(1);
  EXPECT_TRUE(fPort->fOutData.fWaitingForData);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);

  // A silent synthesizer is still found one answer time after the first
  // asking, however often the editor stands still meanwhile.
  fPeer->Send(ScriptedPeer::Reply({0x7F}, true));
  IdleAfter(1);
  IdleAfter(kKeepAlive + 1);
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  for (int stop = 0; stop < 5; ++stop) IdleAfterPause(1500);  // 5,000 ms of running time
  EXPECT_EQ(fPeer->TakeMessages(), std::vector<Bytes>(5, ScriptedPeer::VersionRequest()));
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  IdleAfter(1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kTimeOut);
  EXPECT_EQ(fPort->GetInfoString(), "Synth does not answer");
}

TEST_F(SynthPortTest, AnAnswerOfAnotherKindDoesNotEndTheWait) {
  // A late version answer while a cleaner request is out.
  Connect();
  SendCleaner();
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));
  IdleAfter(1);
  EXPECT_TRUE(fPort->fOutData.fWaitingForData);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  const Bytes answer = ScriptedPeer::Reply({0x06}, true);
  fPeer->Send(answer);
  IdleAfter(1);
  EXPECT_EQ(fModel->fRequested, std::vector<Bytes>{answer});
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);

  // A late answer while the keep-alive is out is no version answer.
  IdleAfter(kKeepAlive + 1);
  ASSERT_EQ(fPeer->TakeMessages(), std::vector<Bytes>{ScriptedPeer::VersionRequest()});
  fPeer->Send(ScriptedPeer::Reply({0x06}, true));
  IdleAfter(1);
  EXPECT_TRUE(fPort->fOutData.fWaitingForData);
  EXPECT_EQ(fModel->fRequested.size(), 1u);
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30));
  IdleAfter(1);
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
}

TEST_F(SynthPortTest, ASpoiltMessageTheSynthSentOnItsOwnDoesNotSendTheRequestAgain) {
  Connect();
  SendCleaner({0x11});
  fPeer->Send(ScriptedPeer::Reply({0x05, 0x01}, false, Check::kWrong));
  IdleAfter(1);
  EXPECT_TRUE(fPeer->TakeMessages().empty());
  EXPECT_EQ(fModel->fReSendCount, 0);
  const Bytes answer = ScriptedPeer::Reply({0x06}, true);
  fPeer->Send(answer);
  IdleAfter(1);
  EXPECT_EQ(fModel->fRequested, std::vector<Bytes>{answer});
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);

  // A link that spoils everything still stops: the fourth spoilt message in
  // a row.
  for (int i = 0; i <= CSynthPort::kErrorRetry; ++i) fPeer->Send(ScriptedPeer::Reply({0x05}, false, Check::kWrong));
  IdleAfter(1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kCheckSumError);
}

TEST_F(SynthPortTest, ASpoiltAnswerAfterAReSendIsOneOfTheCopies) {
  // Sent, sent again after the time-out with a fence behind, then one
  // answer spoilt: the first sending's (the re-send is out already, and
  // its failure was counted at the time-out: nothing goes again), or the
  // re-send's after the first answer was delivered. The good answer is
  // delivered once, and the fence's answer ends the wait.
  const Bytes answer = ScriptedPeer::Reply({0x06}, true);
  const Bytes spoilt = ScriptedPeer::Reply({0x06}, true, Check::kWrong);
  const Bytes fenceAnswer = ScriptedPeer::VersionAnswer(2, 30);
  for (const bool firstSpoilt : {true, false}) {
    SCOPED_TRACE(firstSpoilt ? "the first answer spoilt" : "the re-send's answer spoilt");
    Reopen();
    Connect();
    SendCleaner({0x11});
    IdleAfter(kAnswerTimeOut + 1);
    ASSERT_EQ(fPeer->TakeMessages().size(), 2u);  // with the fence
    for (const Bytes& message : {firstSpoilt ? spoilt : answer, firstSpoilt ? answer : spoilt}) {
      fPeer->Send(message);
      IdleAfter(1);
      EXPECT_TRUE(fPeer->TakeMessages().empty()) << "nothing goes again";
      EXPECT_TRUE(fPort->fOutData.fWaitingForData) << "only the fence ends the wait";
    }
    fPeer->Send(fenceAnswer);
    IdleAfter(1);
    EXPECT_FALSE(fPort->fOutData.fWaitingForData);
    EXPECT_EQ(fModel->fRequested, std::vector<Bytes>{answer});
    EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  }
}

// ------------------------------------------------------------ the synthesizer's answers

TEST_F(SynthPortTest, ErrorAnswersAndUnknownMoleculesStopThePort) {
  struct {
    Bytes fPayload;
    CSynthPort::EStatus fStatus;
    const char* fExtra;
  } cases[] = {
      {{0x7E, 3}, CSynthPort::kSynthException, "Error in synth."},
      {{0x7E, 4}, CSynthPort::kSynthException, "Down link check sum error."},
      {{0x7E, 5},
       CSynthPort::kSynthException,
       "Stream execute error. Synth may be corrupted. Please turn it off and on."},
      {{0x7E, 6}, CSynthPort::kSynthException, "Unfinished bubble error."},
      {{0x7E, 9}, CSynthPort::kSynthException, ""},  // a number without a text
      {{0x7D, 1}, CSynthPort::kOutOfMemory, ""},
  };
  for (const auto& c : cases) {
    Reopen();
    Connect();
    testsupport::TraceRecorder trace;
    SendCleaner();
    fPeer->Send(ScriptedPeer::Reply(c.fPayload, true));
    fPeer->Send(ScriptedPeer::Reply({0x05}, false));  // flushed with the ring
    IdleAfter(1);
    EXPECT_EQ(fPort->GetStatus(), c.fStatus);
    EXPECT_EQ(fPort->fErrorExtraInfo, c.fExtra);
    EXPECT_TRUE(fPort->IsInErrorMode());
    EXPECT_FALSE(fPort->HasSynth());
    EXPECT_FALSE(fPort->IsMessageAvailable());
    // "Internal error" says nothing of its cause: the trace does.
    if (c.fStatus == CSynthPort::kOutOfMemory) {
      EXPECT_NE(std::find(trace.Lines().begin(), trace.Lines().end(),
                          "CSynthPort: handling a message failed: Unregistered molecule"),
                trace.Lines().end());
    }
  }
  EXPECT_EQ(fPort->GetInfoString(), "Internal error");
}

TEST_F(SynthPortTest, AnAcknowledgeEndsTheRequestQuietly) {
  Connect();
  SendCleaner();
  fPeer->Send(ScriptedPeer::Reply({0x7F}, true));
  IdleAfter(1);
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kFoundOK);
  EXPECT_EQ(fModel->fRequested.size(), 1u);
  EXPECT_FALSE(fPort->fOutData.fWaitingForData);
}

TEST_F(SynthPortTest, FailuresOutsideIdleStopThePortAtItsNextIdle) {
  Connect();
  fPort->FatalExceptionHandler();
  EXPECT_TRUE(fPort->HasSynth());
  fPort->Idle();
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kOutOfMemory);
  EXPECT_EQ(fPort->fErrorExtraInfo, "");

  Reopen();
  Connect();
  fPort->SafeHandleReceiveError(nullptr);  // the MIDI thread caught an exception
  fPort->Idle();
  EXPECT_EQ(fPort->GetStatus(), CSynthPort::kOutOfMemory);
}

// ------------------------------------------------------------ status

TEST_F(SynthPortTest, StatusTextIsRebuiltOnChangeAndTheSynthNamePrevails) {
  const int setups = fApplication.fForceSetupCount;
  fPort->Idle();
  EXPECT_EQ(fApplication.fForceSetupCount, setups);  // still looking
  fPeer->TakeMessages();
  fPeer->Send(ScriptedPeer::VersionAnswer(2, 30, 1));
  fPort->Idle();
  EXPECT_EQ(fApplication.fForceSetupCount, setups + 1);
  EXPECT_EQ(fPort->GetInfoString(), "Quorvex Rack V2.30");
  fModel->fName = "Stage left";
  EXPECT_EQ(fPort->GetInfoString(), "Stage left");
}

TEST_F(SynthPortTest, EveryStatusHasItsTextAndErrorFlag) {
  EXPECT_TRUE(CSynthPort::IsErrorStatus(CSynthPort::kInitializing));
  EXPECT_TRUE(CSynthPort::IsErrorStatus(static_cast<CSynthPort::EStatus>(13)));
  for (auto status : {CSynthPort::kLooking, CSynthPort::kLookingAgain, CSynthPort::kModelError,
                      CSynthPort::kVersionError, CSynthPort::kUpdateMode, CSynthPort::kFoundOK}) {
    EXPECT_FALSE(CSynthPort::IsErrorStatus(status)) << int(status);
  }
  for (int32_t id = CSynthPort::kStatusTextLooking; id <= CSynthPort::kModelTextUnknown; ++id) {
    EXPECT_FALSE(Utils::GetResourceString(id).empty()) << id;
  }
}

TEST(SynthPortDevices, NoDevicesAtAllThrows) {
  CMIDIInputRegistry inputs;
  CMIDIOutputRegistry outputs;
  InitCoreMIDI("QvxI", "QvxO", std::make_unique<CLoopbackBackend>(CLoopbackBackend::ECompletion::kManual));
  try {
    CSynthPort port(TPortNumber(1), 0, 0);
    ADD_FAILURE() << "no exception";
  } catch (const XNoMidiPorts& error) {
    EXPECT_STREQ(error.what(), "No MIDI ports installed");
    EXPECT_STREQ(error.GetTypeChain(), "!XBrelinBase!!XNoMidiPorts!!");
  }
  DeinitCoreMIDI();
}

// ------------------------------------------------------------ LED blink data

Bytes Blink(unsigned char slot, Bytes values, Check check = Check::kGood) {
  Bytes payload = {CSysexFrame::kMesBlinkMultiBit};
  payload.insert(payload.end(), values.begin(), values.end());
  return ScriptedPeer::Reply(payload, false, check, slot);
}

TEST_F(SynthPortTest, BlinkDataIsDecodedOnTheMIDIThreadOnlyForTheSlotsOfTheModel) {
  const Bytes slot0 = Blink(0, {38, 5, 1});  // value 38 = 5 + 128
  fPeer->Send(slot0);
  EXPECT_FALSE(fPort->fLedBlinkData[0].IsChanged());  // no model yet

  Connect(ScriptedPeer::VersionAnswer(2, 30, 2));  // one slot
  fPeer->Send(slot0);
  EXPECT_EQ(fPort->fLedBlinkData[0].GetMultiLed(38), 133u);
  fPeer->Send(Blink(1, {0, 7, 0}));
  EXPECT_FALSE(fPort->fLedBlinkData[1].IsChanged());
  fPeer->Send(Blink(0, {0, 9, 0}, Check::kWrong));
  EXPECT_FALSE(fPort->fLedBlinkData[0].IsChanged());
  EXPECT_FALSE(fPort->IsMessageAvailable());  // never queued for the main thread

  // Once the model is gone, nothing is decoded.
  fPort->FatalExceptionHandler();
  fPort->Idle();
  fPeer->Send(Blink(0, {0, 9, 0}));
  EXPECT_FALSE(fPort->fLedBlinkData[0].IsChanged());
}

TEST_F(SynthPortTest, AMessageForTheMainThreadMakesItsIdlePassDueAtOnce) {
  // The answer of a request is taken at once, not an idle period later;
  // what the receive thread drops or decodes itself wakes nothing.
  Connect(ScriptedPeer::VersionAnswer(2, 30, 2));
  const struct {
    const char* what;
    Bytes message;
    int idlePasses;
  } cases[] = {
      {"our version answer", ScriptedPeer::VersionAnswer(2, 30, 2), 1},
      {"another maker's version answer", {0xF0, 0x34, 0x00, 0x06, 0x01, 2, 30, 1, 2, 3, 0xF7}, 0},
      {"an answer to a request", ScriptedPeer::Reply({0x7F}, true), 1},
      {"a message the synthesizer starts", ScriptedPeer::Reply({0x11, 0x22}, false), 1},
      {"LED blink data", Blink(0, {38, 5, 1}), 0},
      {"another maker's message", {0xF0, 0x34, 0x01, 0x06, 0x11, 0xF7}, 0},
  };
  for (const auto& c : cases) {
    fApplication.fIdleNowCount = 0;
    fPeer->Send(c.message);
    EXPECT_EQ(fApplication.fIdleNowCount, c.idlePasses) << c.what;
  }
}

TEST_F(SynthPortTest, BlinkDataKeepsComingWhileTheModelComesAndGoes) {
  // The peer's thread is the receive thread: it alone writes into the port,
  // one burst per turn of the main thread, which meanwhile takes the
  // answers and makes and deletes the model.
  std::atomic<bool> stop{false};
  std::atomic<int> turn{0};
  std::atomic<int> started{0};
  std::thread receiver([&] {
    const Bytes answer = ScriptedPeer::VersionAnswer(2, 30, 0);
    const Bytes blink = Blink(2, {0, 1, 0, 2, 0});
    int seen = 0;
    while (!stop.load()) {
      const int now = turn.load();
      if (now == seen) {
        std::this_thread::yield();
        continue;
      }
      seen = now;
      started = now;
      fPeer->Send(answer);
      for (int i = 0; i < 4; ++i) fPeer->Send(blink);
    }
  });
  int connects = 0;
  for (int i = 0; i < 100000 && connects < 50; ++i) {
    const int now = ++turn;
    while (started.load() != now) std::this_thread::yield();  // the burst has begun
    fPort->Idle();
    if (fPort->HasSynth()) {
      ++connects;
      fPort->FatalExceptionHandler();  // the model goes at the next turn
    }
    fLoopback->RunCompletions();
  }
  stop = true;
  receiver.join();
  EXPECT_EQ(connects, 50);
}

// ------------------------------------------------------------ on the way

// A loopback service on which an answer comes back while its sending is on
// its way: `fOnTheWay` is told each message as the port hands it over, in
// one request as RtMidi takes it, before the service takes it.
class AnswerOnTheWayService : public CLoopbackBackend {
 public:
  AnswerOnTheWayService() : CLoopbackBackend(ECompletion::kManual) {}
  int32_t GetMaxSysexRequest() const override { return 2048; }
  std::shared_ptr<CMIDIServiceOutput> OpenDestination(const std::string& name) override {
    return std::make_shared<Output>(CLoopbackBackend::OpenDestination(name), *this);
  }

  std::function<void(const Bytes&)> fOnTheWay;

 private:
  class Output : public CMIDIServiceOutput {
   public:
    Output(std::shared_ptr<CMIDIServiceOutput> inner, AnswerOnTheWayService& service)
        : fInner(std::move(inner)), fService(service) {}
    const std::string& GetDestinationName() const override { return fInner->GetDestinationName(); }
    int16_t Send(const CMIDIPacket* packets, int32_t count) override { return fInner->Send(packets, count); }
    int16_t SendSysex(SMIDISysexRequest* request) override {
      if (fService.fOnTheWay) fService.fOnTheWay(Bytes(request->fData, request->fData + request->fBytesToSend));
      return fInner->SendSysex(request);
    }

   private:
    std::shared_ptr<CMIDIServiceOutput> fInner;
    AnswerOnTheWayService& fService;
  };
};

// The handshake, a read and an edit each answered while their sending is
// on its way: every answer is its sending's own, as the count of bytes
// received is taken before the sending leaves.
TEST(SynthPortOnTheWay, AnAnswerBackBeforeTheSendEndedIsItsSendingsOwn) {
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  testsupport::TestClock clock;
  StandInApplication application;
  CMIDIInputRegistry inputs;
  CMIDIOutputRegistry outputs;
  auto owned = std::make_unique<AnswerOnTheWayService>();
  AnswerOnTheWayService* service = owned.get();
  ScriptedPeer peer(service, &service->AddPeer("Synth A out", "Synth A in"));
  InitCoreMIDI("QvxI", "QvxO", std::move(owned));
  service->fOnTheWay = [&peer](const Bytes& sent) {
    peer.Send(sent == ScriptedPeer::VersionRequest() ? ScriptedPeer::VersionAnswer(2, 30, 0)
                                                     : ScriptedPeer::Reply({0x7F}, true));
  };
  StandInModel* model = nullptr;
  CSynthPort::SetSynthModelCreator([&model](CSynthPort& port, CSynthPort::ESynthModel kind) -> CSynthModelABC* {
    model = new StandInModel(port, kind, 4, [&model] { model = nullptr; });
    return model;
  });
  {
    CSynthPort port(TPortNumber(0), 0, 0);
    // One pass; what it sent has gone out after it.
    const auto pass = [&] {
      clock.AdvanceMS(1);
      port.Idle();
      peer.TakeMessages();
    };
    pass();  // asks
    pass();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(port.GetStatus(), CSynthPort::kFoundOK);
    model->fCleanerPayload = {0x11, 0x22};
    pass();  // reads
    pass();
    EXPECT_EQ(model->fRequested.size(), 1u);
    EXPECT_FALSE(port.fOutData.fWaitingForData);
    model->SendUser({0x21, 0x01});
    peer.TakeMessages();
    pass();
    EXPECT_EQ(model->fRequested.size(), 2u);
    EXPECT_FALSE(port.fOutData.fWaitingForData);
    EXPECT_EQ(port.GetStatus(), CSynthPort::kFoundOK);
  }
  CSynthPort::SetSynthModelCreator(nullptr);
  service->RunCompletions();
  DeinitCoreMIDI();
}

}  // namespace
