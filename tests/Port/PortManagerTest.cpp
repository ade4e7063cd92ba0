// The port manager over the loopback MIDI service: four ports opened and
// closed by saved device names, the duplicate device check, a saved device
// that is gone, the turn in which open ports are served, a failed port
// closed with its alert, and the editing focus across synthesizers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "Core/Interface/PortMenu.h"
#include "MoreAPI/MIDIBackend.h"
#include "Port/LinkTestSupport.h"
#include "portable/Port/PortManager.h"
#include "portable/Port/RunningClock.h"
#include "support/AssertionRecorder.h"
#include "support/TestClock.h"
#include "support/TestResources.h"

namespace {

using namespace NSRavlin;
using namespace linktest;
using EAction = CPortManager::ESlotFocusUpdateAction;

// The factory handed to the MIDI layer is a plain function, which can't capture the fixture, so
// the prepared service travels through this global. Taking it moves it out: a second call would
// return null until SetUp fills the global again.
std::unique_ptr<CLoopbackBackend> gNextService;
std::unique_ptr<CMIDIService> TakeNextService() { return std::move(gNextService); }

const char* const kSources[] = {"Synth A out", "Synth B out", "Synth C out", "Synth D out"};
const char* const kDestinations[] = {"Synth A in", "Synth B in", "Synth C in", "Synth D in"};

// The fixture puts one port manager over a loopback service with four scripted synthesizers, each
// with its own source and destination. Synth models are created through a hook that records them
// by port, so a test can drive a port from both ends: the model on the editor's side and the peer
// on the synthesizer's side.
class PortManagerTest : public testing::Test {
 protected:
  // The order matters: the peers must be on the service before the manager is built, because the
  // manager's device menus and counts reflect what it finds at that moment.
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseApplicationResourceFile());
    gNextService = std::make_unique<CLoopbackBackend>(CLoopbackBackend::ECompletion::kManual);
    // This raw pointer is taken while the global still owns the service. Once the manager is
    // built, ownership has moved on, and the pointer is good only as long as the manager lives.
    fLoopback = gNextService.get();
    for (int i = 0; i < 4; ++i) {
      fPeers.push_back(std::make_unique<ScriptedPeer>(fLoopback, &fLoopback->AddPeer(kSources[i], kDestinations[i])));
    }
    // Every synthesizer gets four slots except the kPinnet model, which gets one. The hook must
    // stay installed for the whole test, because models are created later, when a port's
    // synthesizer has answered.
    CSynthPort::SetSynthModelCreator([this](CSynthPort& port, CSynthPort::ESynthModel model) -> CSynthModelABC* {
      const int number = port.GetPortNumber();
      auto* created = new StandInModel(port, model, model == CSynthPort::kPinnet ? 1 : 4,
                                       [this, number] {
                                         // The entry goes first, so fModels holds living models
                                         // only, even while fOnModelDelete runs and calls back
                                         // into the manager.
                                         fModels.erase(number);
                                         if (fOnModelDelete) fOnModelDelete();
                                       });
      // The slot bits are copied when the model is created, so a test has to set fEnabledSlots
      // before it activates the port.
      created->fEnabledSlots = fEnabledSlots[number];
      fModels[number] = created;
      return created;
    });
    // The factory is needed only while the manager is being built. It is taken out again directly
    // afterwards, as gNextService is empty by then.
    SetMIDIServiceFactory(&TakeNextService);
    fManager = std::make_unique<CPortManager>();
    SetMIDIServiceFactory(nullptr);
  }
  void TearDown() override {
    // A test that has already reset the manager leaves fLoopback dangling, hence the check. The
    // completions run by hand because the service was made with kManual.
    if (fManager) fLoopback->RunCompletions();  // the service goes with the manager
    // The manager goes while the fixture's members still exist: deleting its models calls back
    // into fModels and fOnModelDelete.
    fManager.reset();
    CSynthPort::SetSynthModelCreator(nullptr);
  }

  // Opens the port on device `device` both ways and lets its synthesizer
  // answer; idles until the port is active.
  void Activate(int port, int device, unsigned char model = 0) {
    // Both arguments are indexes into the input and output device lists, which have the same order
    // here, so device 1 means "Synth B out" and "Synth B in".
    fManager->CreateMidiPort(port, device, device);
    fPeers[device]->Send(ScriptedPeer::VersionAnswer(2, 30, model, 1, 2, static_cast<unsigned char>(port)));
    // One idle call serves at most one port, and with some sets of open ports it serves none, so
    // several calls may pass before this port has its turn. Eight is the limit.
    for (int i = 0; i < 8 && !fManager->IsPortActive(port); ++i) fManager->Idle();
    // A failure here leaves Activate but not the test that called it, so the later checks of that
    // test still run.
    ASSERT_TRUE(fManager->IsPortActive(port));
  }

  testsupport::TestClock fClock;
  StandInApplication fApplication;
  StandInPreferences fPreferences;
  CLoopbackBackend* fLoopback = nullptr;
  std::vector<std::unique_ptr<ScriptedPeer>> fPeers;
  std::map<int, StandInModel*> fModels;
  // One bit per slot, bit 0 for slot 0, indexed by port number.
  unsigned fEnabledSlots[4] = {0, 0, 0, 0};
  // Runs while a synth model is deleted, as the patch windows' updates do.
  std::function<void()> fOnModelDelete;
  // Declared last, so that it is destroyed before the members it uses if TearDown has not already
  // reset it.
  std::unique_ptr<CPortManager> fManager;
};

// ------------------------------------------------------------ building

TEST_F(PortManagerTest, ListsTheDevicesAndStartsWithEveryPortClosed) {
  EXPECT_EQ(CPortManager::gManager, fManager.get());
  EXPECT_EQ(fManager->fInDevCount, 4);
  EXPECT_EQ(fManager->fOutDevCount, 4);
  ASSERT_EQ(fManager->fMenuInDev->CountItems(), 4);
  CMenuItemInfo item;
  // Menu items count from 0, like the device indexes: item 2 is the third source.
  fManager->fMenuInDev->GetItemInfo(2, &item);
  EXPECT_STREQ(item.fName, "Synth C out");
  fManager->fMenuOutDev->GetItemInfo(3, &item);
  EXPECT_STREQ(item.fName, "Synth D in");
  for (int port = 0; port < 4; ++port) {
    EXPECT_FALSE(fManager->fPort[port].IsOpen());
    EXPECT_EQ(fManager->fPort[port].GetInfo(), CPortManager::CPortData::kNoInfo);
  }
  EXPECT_FALSE(fManager->DoesSlotFocusExist());
  EXPECT_EQ(fManager->GetActivePortCount(), 0);
}

TEST_F(PortManagerTest, TheManagerGoesWithItsRegistriesAndMIDILayer) {
  // This has to come before the reset, after which fLoopback points to a service that is gone.
  // TearDown then finds no manager and skips its own call.
  fLoopback->RunCompletions();
  fManager.reset();
  EXPECT_EQ(CPortManager::gManager, nullptr);
  EXPECT_EQ(CMIDIInputRegistry::gRegistry, nullptr);
  EXPECT_EQ(CMIDIOutputRegistry::gRegistry, nullptr);
  EXPECT_EQ(GetMIDIService(), nullptr);
}

// ------------------------------------------------------------ idle

TEST_F(PortManagerTest, WithNoPortOpenIdleServesNothing) {
  fManager->Idle();
  fManager->Idle();
  for (auto& peer : fPeers) EXPECT_TRUE(peer->TakeMessages().empty());
  EXPECT_TRUE(fApplication.fAlerts.empty());
}

TEST_F(PortManagerTest, OpenPortsAreServedOnePerCallInTurn) {
  // Ports 0 and 2: 0, 2, 0, 2 ...
  fManager->CreateMidiPort(0, 0, 0);
  fManager->CreateMidiPort(2, 2, 2);
  fPeers[0]->Send(ScriptedPeer::VersionAnswer(2, 30));
  fPeers[2]->Send(ScriptedPeer::VersionAnswer(2, 30));
  // Both answers are already waiting, yet only port 0 becomes active. That shows a single call
  // handles one port and leaves the other's answer for the next.
  fManager->Idle();
  EXPECT_TRUE(fManager->IsPortActive(0));
  EXPECT_FALSE(fManager->IsPortActive(2));
  fManager->Idle();
  EXPECT_TRUE(fManager->IsPortActive(2));
  fManager->DestroyPort(0);
  fManager->DestroyPort(2);

  // Only port 1: served on every other call.
  fManager->fPortIndex = 0;
  fManager->CreateMidiPort(1, 1, 1);
  fManager->Idle();  // serves port 1: it asks
  EXPECT_EQ(fPeers[1]->TakeMessages().size(), 1u);
  fPeers[1]->Send(ScriptedPeer::VersionAnswer(2, 30));
  // The answer is already there, so port 1 staying inactive shows that this call passed it over;
  // the next one picks the answer up.
  fManager->Idle();  // serves nothing
  EXPECT_FALSE(fManager->IsPortActive(1));
  fManager->Idle();
  EXPECT_TRUE(fManager->IsPortActive(1));
  fManager->DestroyPort(1);

  // Only port 3: served on every call.
  fManager->CreateMidiPort(3, 3, 3);
  fManager->Idle();
  EXPECT_EQ(fPeers[3]->TakeMessages().size(), 1u);
  fPeers[3]->Send(ScriptedPeer::VersionAnswer(2, 30));
  // In contrast to port 1, no empty call comes between the question and the reading of the answer.
  fManager->Idle();
  EXPECT_TRUE(fManager->IsPortActive(3));
}

TEST_F(PortManagerTest, ASilentSynthIsFoundAtAnyIdleCadenceWithAnyNumberOfPorts) {
  // Port 0's synthesizer falls silent; the others answer every question.
  // However slowly the idle passes come and however many ports take turns,
  // the editor's running time moves on, each pass counting at most the
  // longest gap: the silent port is closed once the keep-alive's 2 s and
  // the answer time have run, and the turns of the ports have come round.
  using CTimeouts = CSynthPort::CTimeoutManager;
  struct {
    int fPorts;
    uint32_t fCadenceMS;
  } cases[] = {{1, 50}, {1, 260}, {1, 1001}, {1, 1500}, {4, 50}, {4, 260}, {4, 1001}, {4, 1500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fPorts) + " ports, a pass every " + std::to_string(c.fCadenceMS) + " ms");
    fApplication.fAlerts.clear();
    for (int port = 0; port < c.fPorts; ++port) Activate(port, port);
    // The questions asked during activation are thrown away, so that keepAlives counts only those
    // asked in the loop below.
    for (auto& peer : fPeers) peer->TakeMessages();
    // The clock moves by the full cadence, but the editor's running time grows by no more than
    // kLongestGap a pass. The test keeps the same count, as the timeouts run on that time.
    const int32_t counted = std::min<int32_t>(static_cast<int32_t>(c.fCadenceMS), CRunningClock::kLongestGap);
    // The margin beyond the two timeouts grows with the number of ports, because each waits for
    // its turn: three counted passes for one port, nine for four.
    const int32_t bound = CTimeouts::kSafeConnectionTimeout + CTimeouts::kRequestResponseTimeout +
                          (2 * c.fPorts + 1) * counted;
    int32_t running = 0;
    int keepAlives[4] = {0, 0, 0, 0};
    // The loop ends when the port closes or the bound is passed, so a port that never closes fails
    // the check below and does not hang the test.
    while (fManager->fPort[0].IsOpen() && running <= bound) {
      fClock.AdvanceMS(c.fCadenceMS);
      fManager->Idle();
      running += counted;
      fPeers[0]->TakeMessages();  // heard, never answered
      for (int port = 1; port < c.fPorts; ++port) {
        for (const Bytes& asked : fPeers[port]->TakeMessages()) {
          // The keep-alive is the same message as the first version request, so comparing whole
          // messages picks it out from anything else the port sends.
          if (asked != ScriptedPeer::VersionRequest()) continue;
          ++keepAlives[port];
          fPeers[port]->Send(ScriptedPeer::VersionAnswer(2, 30, 0, 1, 2, static_cast<unsigned char>(port)));
        }
      }
    }
    EXPECT_FALSE(fManager->fPort[0].IsOpen()) << "still open after " << running << " ms of running time";
    // Fatal, because the next line reads the first alert.
    ASSERT_EQ(fApplication.fAlerts.size(), 1u);
    EXPECT_NE(fApplication.fAlerts[0].find("Synth does not answer"), std::string::npos) << fApplication.fAlerts[0];
    for (int port = 1; port < c.fPorts; ++port) {
      EXPECT_TRUE(fManager->IsPortActive(port)) << port;
      // Staying active is not enough: without a question asked, the other ports would not have
      // shown that they still get their turns.
      EXPECT_GT(keepAlives[port], 0) << port;
    }
    // All four are destroyed, including port 0, which is already closed, and ports this case never
    // opened, so the next case starts from the same state.
    for (int port = 0; port < CPortManager::kPortCount; ++port) fManager->DestroyPort(port);
  }
}

TEST_F(PortManagerTest, AFailedPortIsClosedAndTheUserToldWhy) {
  struct {
    std::function<void(CPortManager&, StandInModel&, ScriptedPeer&)> fFail;
    const char* fAlert;
  } cases[] = {
      {[](CPortManager& manager, StandInModel&, ScriptedPeer&) { manager.PortFatalExceptionHandler(0); },
       "[STOP]Internal error.\rOpen the MIDI dialog and enable the port again.[OK]"},
      {[](CPortManager&, StandInModel& model, ScriptedPeer& peer) {
         model.SendUser({0x21});
         peer.Send(ScriptedPeer::Reply({0x7E, 4}, true));
       },
       "[STOP]Synth reported an error.\rDown link check sum error.\r"
       "Open the MIDI dialog and enable the port again.[OK]"},
  };
  for (const auto& c : cases) {
    fApplication.fAlerts.clear();
    // Port 0 uses device 1, so the selection checked further down differs from both the port
    // number and index 0.
    Activate(0, 1);
    c.fFail(*fManager, *fModels.at(0), *fPeers[1]);
    fPeers[1]->TakeMessages();  // sent before the port closes
    // The counter runs on over the cases, so each one compares with its value just before the idle
    // call that closes the port.
    const int setups = fApplication.fForceSetupCount;
    fManager->Idle();
    EXPECT_FALSE(fManager->fPort[0].IsOpen());
    EXPECT_GT(fApplication.fForceSetupCount, setups);
    EXPECT_EQ(fApplication.fAlerts, std::vector<std::string>{c.fAlert});
    // The selection stays for the MIDI dialog.
    EXPECT_EQ(fManager->fPort[0].fInDevSel, 1);
    EXPECT_EQ(fManager->fPort[0].fOutDevSel, 1);
    fPeers[1]->TakeMessages();
  }
}

TEST_F(PortManagerTest, WhileNoAlertMayComeFailedPortsCloseAndTellLater) {
  // The quit asks the user: the failed ports close at once, their alerts
  // wait; they come one a pass once one may, or never if the program ends.
  const std::string internal = "[STOP]Internal error.\rOpen the MIDI dialog and enable the port again.[OK]";
  // The case in which the program ends must come last: it destroys the manager and leaves the
  // test.
  for (const bool programEnds : {false, true}) {
    SCOPED_TRACE(programEnds ? "the program ends" : "the program goes on");
    Activate(0, 0);
    Activate(1, 1);
    fApplication.fMayShowAlert = false;
    fManager->PortFatalExceptionHandler(0);
    fManager->PortFatalExceptionHandler(1);
    // Four passes give both failed ports a turn with calls to spare, so a port left open or an
    // alert shown too early would be noticed.
    for (int pass = 0; pass < 4; ++pass) fManager->Idle();
    EXPECT_FALSE(fManager->fPort[0].IsOpen());
    EXPECT_FALSE(fManager->fPort[1].IsOpen());
    EXPECT_TRUE(fApplication.fAlerts.empty()) << "an alert came over the quit's question";
    fApplication.fMayShowAlert = true;
    if (programEnds) {
      fLoopback->RunCompletions();
      fManager.reset();
      EXPECT_TRUE(fApplication.fAlerts.empty());
      return;
    }
    fManager->Idle();
    EXPECT_EQ(fApplication.fAlerts, std::vector<std::string>{internal});
    fManager->Idle();
    EXPECT_EQ(fApplication.fAlerts, (std::vector<std::string>{internal, internal}));
    // Two ports failed, so a third pass has nothing left to tell.
    fManager->Idle();
    EXPECT_EQ(fApplication.fAlerts.size(), 2u);
    fApplication.fAlerts.clear();
  }
}

TEST_F(PortManagerTest, APortWhoseMIDIServerFailsIsClosedOnceWithItsAlert) {
  // While it looks for its synthesizer, and once it has found it (the
  // keep-alive asked again halfway is refused): either way the refused send
  // tells, one alert and a closed port, never version requests for ever.
  const struct {
    bool fFound;
    const char* fAlert;
  } cases[] = {
      {false, "[STOP]Synth does not answer.\rThe MIDI system refused to send.\r"
              "Open the MIDI dialog and enable the port again.[OK]"},
      {true, "[STOP]Synth does not answer.\rThe MIDI system refused to send.\r"
             "Open the MIDI dialog and enable the port again.[OK]"},
  };
  for (const auto& c : cases) {
    const bool found = c.fFound;
    SCOPED_TRACE(found ? "synthesizer found" : "looking");
    fApplication.fAlerts.clear();
    // A found synthesizer has a model and may hold the focus. In the other case one idle call
    // sends the first version request, and no answer follows.
    if (found) {
      Activate(0, 1);
    } else {
      fManager->CreateMidiPort(0, 1, 1);
      fManager->Idle();
    }
    fPeers[1]->TakeMessages();
    if (found) fManager->SetFocusedSlot(0, 0);
    // The patches let go of the model ask where the focus is: never on a
    // port that is no longer active.
    fOnModelDelete = [this] { fManager->DoesSlotFocusExist(); };
    // The recorder starts after the set-up, so what it holds comes from the failing port and its
    // closing, including the focus question asked while the model is deleted.
    testsupport::AssertionRecorder assertions;
    fPeers[1]->SetFailing(true);
    int requests = 0;
    // At most 100 passes of 500 ms, 50 s on the test clock, so a port that keeps asking ends as a
    // failed check.
    for (int i = 0; i < 100 && fManager->fPort[0].IsOpen(); ++i) {
      fClock.AdvanceMS(500);
      fManager->Idle();
      fLoopback->RunCompletions();
      ++requests;
    }
    EXPECT_FALSE(fManager->fPort[0].IsOpen()) << "the port still asks after " << requests << " idle calls";
    EXPECT_EQ(fApplication.fAlerts, std::vector<std::string>{c.fAlert});
    EXPECT_FALSE(fManager->DoesSlotFocusExist());
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(assertions.None()) << assertions.Messages().front();
    fOnModelDelete = nullptr;
    // Closed, it stays so: nothing more is sent and nothing more is said.
    fPeers[1]->SetFailing(false);
    // Ten more seconds on the test clock, with the peer accepting messages again, so anything
    // still sent would show up in TakeMessages.
    for (int i = 0; i < 20; ++i) {
      fClock.AdvanceMS(500);
      fManager->Idle();
    }
    EXPECT_TRUE(fPeers[1]->TakeMessages().empty());
    EXPECT_EQ(fApplication.fAlerts.size(), 1u);
    EXPECT_EQ(fManager->fPort[0].fInDevSel, 1);
  }
}

// ------------------------------------------------------------ preferences

TEST_F(PortManagerTest, SavedPortsOpenByNameAndAreSavedBackAsTheyWere) {
  // The four ports mix on and off, and port 2 pairs the input of one synthesizer with the output
  // of another, so each name must be looked up in its own list: "Synth D out" is input 3, "Synth A
  // in" is output 0.
  fPreferences.Set(0, true, "Synth B out", "Synth B in");
  fPreferences.Set(1, false, "Synth C out", "Synth C in");
  fPreferences.Set(2, true, "Synth D out", "Synth A in");
  fPreferences.Set(3, false, "Synth A out", "Synth A in");
  // SavePreferences writes over fPreferences, so the comparison needs this copy from before.
  const StandInPreferences saved = fPreferences;
  fManager->InitFromPreferences();
  const struct {
    bool fOpen;
    int fIn, fOut;
  } expected[] = {{true, 1, 1}, {false, 2, 2}, {true, 3, 0}, {false, 0, 0}};
  for (int port = 0; port < 4; ++port) {
    EXPECT_EQ(fManager->fPort[port].IsOpen(), expected[port].fOpen) << port;
    // Ports that are off get their selection from the saved names too; otherwise saving would lose
    // their devices.
    EXPECT_EQ(fManager->fPort[port].fInDevSel, expected[port].fIn) << port;
    EXPECT_EQ(fManager->fPort[port].fOutDevSel, expected[port].fOut) << port;
  }
  EXPECT_EQ(fManager->fPort[0].GetInfo(), "Looking for synth");

  fManager->SavePreferences();
  EXPECT_EQ(fPreferences.fSaveCount, 1);
  for (int port = 0; port < 4; ++port) {
    EXPECT_EQ(fPreferences.fOn[port], saved.fOn[port]) << port;
    EXPECT_EQ(fPreferences.fIn[port], saved.fIn[port]) << port;
    EXPECT_EQ(fPreferences.fOut[port], saved.fOut[port]) << port;
  }
}

TEST_F(PortManagerTest, ADeviceInUseByALowerOpenPortIsNotOpenedTwice) {
  fPreferences.Set(0, true, "Synth A out", "Synth A in");
  // Sharing one direction is enough to keep a port closed: port 1 clashes with port 0 on the
  // input, port 2 on the output. Their selections still follow the saved names.
  fPreferences.Set(1, true, "Synth A out", "Synth B in");  // same input
  fPreferences.Set(2, true, "Synth C out", "Synth A in");  // same output
  fPreferences.Set(3, true, "Synth D out", "Synth D in");
  fManager->InitFromPreferences();
  EXPECT_TRUE(fManager->fPort[0].IsOpen());
  EXPECT_FALSE(fManager->fPort[1].IsOpen());
  EXPECT_EQ(fManager->fPort[1].fInDevSel, 0);
  EXPECT_EQ(fManager->fPort[1].fOutDevSel, 1);
  EXPECT_FALSE(fManager->fPort[2].IsOpen());
  EXPECT_EQ(fManager->fPort[2].fInDevSel, 2);
  // The two refused ports do not stop the loading: the last one still opens.
  EXPECT_TRUE(fManager->fPort[3].IsOpen());
}

TEST_F(PortManagerTest, ALowerPortThatIsOffDoesNotBlockItsDevices) {
  fPreferences.Set(0, false, "Synth A out", "Synth A in");
  fPreferences.Set(1, true, "Synth A out", "Synth A in");
  fManager->InitFromPreferences();
  EXPECT_FALSE(fManager->fPort[0].IsOpen());
  EXPECT_TRUE(fManager->fPort[1].IsOpen());
}

TEST_F(PortManagerTest, ASavedDeviceThatIsGoneKeepsItsPortClosedAndItsNames) {
  fPreferences.Set(0, true, "Gone out", "Synth A in");
  fPreferences.Set(1, true, "Synth A out", "Gone in");
  fPreferences.Set(2, true, "Synth A out", "Synth A in");
  fManager->InitFromPreferences();
  EXPECT_FALSE(fManager->fPort[0].IsOpen());
  EXPECT_FALSE(fManager->fPort[1].IsOpen());
  // The device 0 that a gone device used to fall back to opens only for
  // the port that saved it.
  EXPECT_TRUE(fManager->fPort[2].IsOpen());

  fManager->SavePreferences();
  // The port is closed, but its saved state still says on, together with both names, so the
  // setting works again when the device returns.
  EXPECT_TRUE(fPreferences.fOn[0]);
  EXPECT_EQ(fPreferences.fIn[0], "Gone out");
  EXPECT_EQ(fPreferences.fOut[0], "Synth A in");
  EXPECT_TRUE(fPreferences.fOn[1]);
  EXPECT_EQ(fPreferences.fOut[1], "Gone in");

  // Once the user chooses devices for the port, that choice is saved.
  fManager->SetMidiPortSelection(0, 1, 1);
  fManager->SavePreferences();
  // The user's choice has replaced the kept setting. The port itself is still closed, so it is now
  // saved as off.
  EXPECT_FALSE(fPreferences.fOn[0]);
  EXPECT_EQ(fPreferences.fIn[0], "Synth B out");
  EXPECT_EQ(fPreferences.fOut[0], "Synth B in");
}

TEST_F(PortManagerTest, ASavedDeviceThatRefusesToOpenKeepsItsSetting) {
  // Listed, but gone from the MIDI service before it is opened.
  CMIDIInputRegistry::gRegistry->Register(new CBackendRegisteredInput(gCoreMIDI, "Phantom out"));
  fPreferences.Set(1, true, "Phantom out", "Synth B in");
  fManager->InitFromPreferences();
  EXPECT_FALSE(fManager->fPort[1].IsOpen());
  // The phantom was registered after the four real sources, so its index is 4. The name was found,
  // and the failure came at opening.
  EXPECT_EQ(fManager->fPort[1].fInDevSel, 4);
  EXPECT_EQ(fManager->fPort[1].fOutDevSel, 1);
  fManager->SavePreferences();
  EXPECT_TRUE(fPreferences.fOn[1]);
  EXPECT_EQ(fPreferences.fIn[1], "Phantom out");
  EXPECT_EQ(fPreferences.fOut[1], "Synth B in");
}

TEST_F(PortManagerTest, APortThatCannotOpenStaysClosedAndRecordsNothing) {
  // Selecting 1 and 1 first makes it visible if the failed call below recorded its own 7 and 0.
  fManager->SetMidiPortSelection(2, 1, 1);
  testsupport::AssertionRecorder assertions;
  // Input 7 lies past the four listed devices, while output 0 exists.
  EXPECT_ANY_THROW(fManager->CreateMidiPort(2, 7, 0));
  EXPECT_FALSE(fManager->fPort[2].IsOpen());
  EXPECT_EQ(fManager->fPort[2].fInDevSel, 1);
  EXPECT_EQ(fManager->fPort[2].fOutDevSel, 1);
}

// ------------------------------------------------------------ ports

TEST_F(PortManagerTest, AnActivePortAnswersForItsSynth) {
  // Model byte 2 leads the creator to kPinnet and so to one slot; the version bytes 2 and 30 come
  // back in the port's info as V2.30.
  Activate(1, 1, 2);  // the one-slot model
  EXPECT_EQ(fManager->GetActivePortCount(), 1);
  EXPECT_EQ(fManager->GetNumberOfSlots(1), 1);
  EXPECT_TRUE(fManager->IsSlotConnected(1, 0));
  EXPECT_EQ(fManager->GetSlotPatchName(1, 0), "Patch 0");
  EXPECT_EQ(fManager->fPort[1].GetInfo(), "Pinnet V2.30");
  EXPECT_EQ(fManager->GetSynthModel(1), fModels.at(1));

  testsupport::AssertionRecorder assertions;
  // Port 2 is not active: each of these two questions reports an assertion and returns an empty
  // result, null or 0.
  EXPECT_EQ(fManager->GetSynthModel(2), nullptr);
  EXPECT_EQ(fManager->GetNumberOfSlots(2), 0);
  EXPECT_EQ(assertions.Count(), 2);
}

// ------------------------------------------------------------ focus

TEST_F(PortManagerTest, AtStartOnlyTheLowestActiveSynthIsAskedForTheFocus) {
  Activate(1, 1);
  Activate(3, 3);
  // With the focus unknown, one synthesizer is asked where it is, and the other is told that it
  // does not have it. Slots run from 0 to 3, so 4 stands for no focused slot.
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(1), CPortManager::kRequestNeeded);
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(3), CPortManager::kDumpNeeded);
  EXPECT_EQ(fManager->GetFocusedSlot(TPortNumber(3)), 4);  // what port 3 is told
  fManager->SlotFocusUpdateActionDone(1);
  fManager->SlotFocusUpdateActionDone(3);
  // Asked once: the answer is awaited.
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(3), CPortManager::kNoUpdate);

  fManager->FocusedSlotChangedFromSynth(1, 2);
  ASSERT_TRUE(fManager->DoesSlotFocusExist());
  EXPECT_EQ(fManager->GetFocusedPort(), 1);
  EXPECT_EQ(fManager->GetFocusedSlot(), 2);
  EXPECT_EQ(fManager->GetFocusedSlot(TPortNumber(1)), 2);
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(1), CPortManager::kNoUpdate);
  // Port 3 was already told 4, and that still holds with the focus on port 1, so it needs no
  // second message.
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(3), CPortManager::kNoUpdate);
}

TEST_F(PortManagerTest, ASynthWithoutAFocusedSlotGetsItsFirstSlotAndIsToldSo) {
  Activate(0, 0);
  fManager->SlotFocusUpdateActionDone(0);
  // The synthesizer answers 4, no focused slot. The manager settles on slot 0, which the
  // synthesizer doesn't know yet, hence the dump.
  fManager->FocusedSlotChangedFromSynth(0, 4);
  EXPECT_EQ(fManager->GetFocusedPort(), 0);
  EXPECT_EQ(fManager->GetFocusedSlot(), 0);
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(0), CPortManager::kDumpNeeded);
}

TEST_F(PortManagerTest, MovingTheFocusTellsBothSynths) {
  Activate(0, 0);
  Activate(2, 2);
  fManager->SetFocusedSlot(0, 1);
  fManager->SlotFocusUpdateActionDone(0);
  fManager->SlotFocusUpdateActionDone(2);
  fManager->SetFocusedSlot(0, 1);  // no move: nothing to tell
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(0), CPortManager::kNoUpdate);
  fManager->SetFocusedSlot(2, 3);
  // Port 0 has to hear that it lost the focus, and port 2 that its slot 3 now has it. For port 0
  // the per-port question below therefore gives 4.
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(0), CPortManager::kDumpNeeded);
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(2), CPortManager::kDumpNeeded);
  EXPECT_TRUE(fManager->IsPortFocused(2));
  EXPECT_EQ(fManager->GetFocusedSlot(TPortNumber(0)), 4);
}

TEST_F(PortManagerTest, LosingTheFocusedSynthMovesTheFocusToTheNextOnesFirstSelectedSlot) {
  // Bits 2 and 3 are set, so the lowest selected slot is 2, which tells this choice apart from
  // falling back to slot 0.
  fEnabledSlots[2] = 0b1100;
  Activate(0, 0);
  Activate(2, 2);
  fManager->SetFocusedSlot(0, 1);
  fManager->DestroyPort(0);
  ASSERT_TRUE(fManager->DoesSlotFocusExist());
  EXPECT_EQ(fManager->GetFocusedPort(), 2);
  EXPECT_EQ(fManager->GetFocusedSlot(), 2);
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(2), CPortManager::kDumpNeeded);

  // A synthesizer with no slot selected (or not yet known) gets the focus
  // on its first slot.
  Activate(0, 0);
  // Now port 2 holds the focus, and port 0, with no slot bits set, is the one left to take it.
  fManager->DestroyPort(2);
  EXPECT_EQ(fManager->GetFocusedPort(), 0);
  EXPECT_EQ(fManager->GetFocusedSlot(), 0);

  // The last synthesizer goes: the focus is unknown again.
  fManager->DestroyPort(0);
  EXPECT_FALSE(fManager->DoesSlotFocusExist());
  EXPECT_TRUE(fManager->fFocusedSlotDirty);
}

TEST_F(PortManagerTest, LosingAnotherSynthMakesTheFocusUnknownAndTheLowestAsks) {
  Activate(0, 0);
  Activate(1, 1);
  Activate(2, 2);
  fManager->SetFocusedSlot(2, 1);
  fManager->SlotFocusUpdateActionDone(0);
  fManager->SlotFocusUpdateActionDone(1);
  fManager->SlotFocusUpdateActionDone(2);
  // The port that goes is not the focused one. The focus on port 2 is dropped all the same, and
  // the question starts over as it does after start-up: the lowest active port asks, the other is
  // told.
  fManager->DestroyPort(1);
  EXPECT_FALSE(fManager->DoesSlotFocusExist());
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(0), CPortManager::kRequestNeeded);
  EXPECT_EQ(fManager->GetSlotFocusUpdateAction(2), CPortManager::kDumpNeeded);
}

TEST_F(PortManagerTest, AFailedSynthGivesUpTheFocusThroughItsPort) {
  Activate(0, 0);
  fManager->SetFocusedSlot(0, 3);
  fManager->PortFatalExceptionHandler(0);
  fManager->Idle();
  EXPECT_FALSE(fManager->fPort[0].IsOpen());
  EXPECT_FALSE(fManager->DoesSlotFocusExist());
  // The model's deletion callback has emptied the map, so the failure released the model along
  // with the port.
  EXPECT_TRUE(fModels.empty());
}

}  // namespace
