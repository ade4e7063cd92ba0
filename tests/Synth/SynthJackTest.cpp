// The whole link through a real MIDI server: a JACK server of the test's
// own (dummy driver, no sound hardware) and the standalone simulated
// synthesizer. The port manager opens the synthesizer by its port names
// from the preferences, shakes hands, downloads a patch into a slot and
// uploads it back unchanged. The test starts and stops the server and the
// program itself; where JACK cannot run, it skips and says why.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "MoreAPI/RtMidiBackend.h"
#include "Synth/SynthTestSupport.h"
#include "support/JackServer.h"
#include "support/TempHome.h"

// libjack orders its own ring with barriers ThreadSanitizer does not see.
extern "C" const char* __tsan_default_suppressions() { return "race:libjack.so\n"; }

namespace {

using namespace synthtest;
using Clock = std::chrono::steady_clock;

// The standalone program, stopped when this object goes.
class SimSynthProgram {
 public:
  ~SimSynthProgram() { testsupport::StopProcess(fPid); }

  // Starts it and waits for its ready line; empty on success.
  std::string Start(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return "cannot make a pipe";
    fPid = ::fork();
    if (fPid < 0) return "cannot fork";
    if (fPid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      std::vector<char*> argv{const_cast<char*>(QUORVEX_SIMSYNTH_PROGRAM)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    const auto limit = Clock::now() + std::chrono::seconds(15);
    while (line.find('\n') == std::string::npos && Clock::now() < limit) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    return line.rfind("ready", 0) == 0 ? std::string() : "the program did not get ready: " + line;
  }

 private:
  pid_t fPid = -1;
};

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
  const std::string why = server.Start(dir / "jackd.log");
  if (!why.empty()) GTEST_SKIP() << "JACK cannot run here: " << why;

  const std::string name = "SynthLink" + std::to_string(::getpid());
  SimSynthProgram program;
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
  CSynth::InstallSynthModels();
  NSRavlin::SetMIDIServiceFactory(&JackService);
  auto manager = std::make_unique<CPortManager>();
  NSRavlin::SetMIDIServiceFactory(nullptr);
  manager->InitFromPreferences();
  ASSERT_TRUE(manager->fPort[0].IsOpen()) << "the saved port names were not found";

  // The framework clock runs 50 ms per pass, so that a request the server
  // drops while clients start is asked again within a second.
  auto runUntil = [&](const std::function<bool()>& done) {
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (!done() && Clock::now() < limit && application.fAlerts.empty()) {
      manager->Idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      clock.AdvanceMS(50);
    }
    return done();
  };
  auto settled = [&] {
    CSynth* synth = manager->IsPortActive(0) ? manager->GetSynth(0) : nullptr;
    if (synth == nullptr || synth->IsSynthLocked() || !synth->IsSynthNameAvailable()) return false;
    for (unsigned char slot = 0; slot < synth->GetNumberOfSlots(); ++slot) {
      if (synth->IsSlotLocked(slot)) return false;
    }
    return StandInPatchLink::Clean(*synth) && !synth->GetFlashData()->fDirty;
  };
  ASSERT_TRUE(runUntil(settled)) << (application.fAlerts.empty() ? "" : application.fAlerts[0]);
  CSynth& synth = *manager->GetSynth(0);
  EXPECT_EQ(synth.GetNumberOfSlots(), 4);

  StandInPatch* down = patches.Download(synth, 1, "Round trip", 11);
  down->fHeader.SetKBRangeMin(12);
  down->fHeader.SetPortamentoTime(33);
  ASSERT_TRUE(runUntil(settled));
  patches.CreateEmptyUploadPatch(0, 1, false);
  ASSERT_TRUE(runUntil(settled));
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
