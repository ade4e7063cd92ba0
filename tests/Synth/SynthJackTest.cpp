// The whole link through a real MIDI server: a JACK server of the test's
// own (dummy driver, no sound hardware) and the standalone simulated
// synthesizer. The port manager opens the synthesizer by its port names
// from the preferences, shakes hands, downloads a patch into a slot and
// uploads it back unchanged. The test starts and stops the server and the
// program itself; where JACK cannot run, it skips and says why.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "MoreAPI/RtMidiBackend.h"
#include "Synth/SynthTestSupport.h"
#include "support/JackServer.h"
#include "support/SimSynthProgram.h"
#include "support/TempHome.h"

// libjack orders its own ring with barriers ThreadSanitizer does not see.
extern "C" const char* __tsan_default_suppressions() { return "race:libjack.so\n"; }

namespace {

using namespace synthtest;
using Clock = std::chrono::steady_clock;

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::unique_ptr<NSRavlin::CMIDIService> JackService() {
  return std::make_unique<NSRavlin::CRtMidiBackend>(NSRavlin::CRtMidiBackend::EApi::kJack);
}

TEST(SynthJack, OpensTheSynthesizerByNameDownloadsAPatchAndUploadsItBackEqual) {
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  testsupport::TempDir dir;
  testsupport::JackServer server("quorvex-synthlink");
  // A late client waited for, not handed a period's events twice.
  const std::string why = server.Start(dir / "jackd.log", testsupport::JackServer::kQuickPeriod,
                                       testsupport::JackServer::ELateClient::kWaitedFor);
  ASSERT_EQ(why, "") << "JACK must run here (jackd2, scripts/install-deps)";

  const std::string name = "SynthLink" + std::to_string(::getpid());
  testsupport::SimSynthProgram program(QUORVEX_SIMSYNTH_PROGRAM);
  const std::string started = program.Start({"--api", "jack", "--model", "rack", "--name", name, "--version", "2.30"});
  ASSERT_TRUE(started.empty()) << started;
  const std::string fromSynth = name + " Out:midi", toSynth = name + " In:midi";
  {
    NSRavlin::CRtMidiBackend lister(NSRavlin::CRtMidiBackend::EApi::kJack, "QvxLinkProbe");
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < limit &&
           !(Listed(lister.GetSourceNames(), fromSynth) && Listed(lister.GetDestinationNames(), toSynth)))
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  testsupport::TestClock clock;
  linktest::StandInApplication application;
  linktest::StandInPreferences preferences;
  preferences.Set(0, true, fromSynth, toSynth);
  CMoleculeFactory factory;
  CMoleculeFactory::gFactory = &factory;
  StandInPatchLink patches;
  CSynth::InstallSynthModels(patches);
  NSRavlin::SetMIDIServiceFactory(&JackService);
  auto manager = std::make_unique<CPortManager>();
  NSRavlin::SetMIDIServiceFactory(nullptr);
  manager->InitFromPreferences();
  ASSERT_TRUE(manager->fPort[0].IsOpen()) << "the saved port names were not found";

  // The framework clock follows the real one: the link's time-outs then
  // mean what they say however slowly the machine runs the test.
  auto runUntil = [&](const std::function<bool()>& done) {
    const auto limit = Clock::now() + std::chrono::seconds(30);
    auto last = Clock::now();
    while (!done() && Clock::now() < limit && application.fAlerts.empty()) {
      manager->Idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const auto now = Clock::now();
      clock.AdvanceUS(std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
      last = now;
    }
    return done();
  };
  // What the editor told the user, where a step did not settle.
  auto alerts = [&] {
    std::string all;
    for (const std::string& alert : application.fAlerts) all += alert + "\n";
    return all;
  };
  auto settled = [&] {
    CSynth* synth = manager->IsPortActive(0) ? manager->GetSynth(0) : nullptr;
    if (synth == nullptr || synth->IsSynthLocked() || !synth->IsSynthNameAvailable()) return false;
    for (unsigned char slot = 0; slot < synth->GetNumberOfSlots(); ++slot) {
      if (synth->IsSlotLocked(slot)) return false;
    }
    return StandInPatchLink::Clean(*synth) && !synth->GetFlashData()->fDirty;
  };
  ASSERT_TRUE(runUntil(settled)) << alerts();
  CSynth& synth = *manager->GetSynth(0);
  EXPECT_EQ(synth.GetNumberOfSlots(), 4);

  StandInPatch* down = patches.Download(synth, 1, "Round trip", 11);
  down->fHeader.SetKBRangeMin(12);
  down->fHeader.SetPortamentoTime(33);
  ASSERT_TRUE(runUntil(settled)) << alerts();
  patches.CreateEmptyUploadPatch(0, 1, false);
  ASSERT_TRUE(runUntil(settled)) << alerts();
  const StandInPatch* up = patches.InSlot(synth, 1);
  ASSERT_NE(up, down);
  EXPECT_EQ(up->fName, "Round trip");
  EXPECT_EQ(up->fHeader.GetBendRange(), 11);
  EXPECT_EQ(up->fHeader.GetKBRangeMin(), 12);
  EXPECT_EQ(up->fHeader.GetPortamentoTime(), 33);
  EXPECT_TRUE(application.fAlerts.empty());

  manager.reset();
  CSynthPort::SetSynthModelCreator(nullptr);
  CSynthMoleculeHandlerABC::Install(nullptr);
  CMoleculeFactory::gFactory = nullptr;
  if (HasFailure()) {
    std::ifstream in(dir / "jackd.log");
    std::cerr << "jackd said:\n" << in.rdbuf() << "\n";
  }
}

}  // namespace
