// The standalone simulated synthesizer on a JACK server of the test's own
// (dummy driver, no sound hardware): its ports are listed by the editor's
// RtMidi service under their names, and it answers a version request sent
// through them. jackd2 is installed by scripts/install-deps.

#include <RtMidi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MoreAPI/RtMidiBackend.h"
#include "support/JackServer.h"
#include "support/SimSynthCodec.h"
#include "support/SimSynthProgram.h"
#include "support/TempHome.h"

extern "C" const char* __tsan_default_suppressions() { return "race:libjack.so\n"; }

namespace {

using Clock = std::chrono::steady_clock;
using simsynth::Bytes;

class Received {
 public:
  static void Callback(double, std::vector<unsigned char>* message, void* user) {
    auto* self = static_cast<Received*>(user);
    std::lock_guard<std::mutex> lock(self->fLock);
    self->fBytes.insert(self->fBytes.end(), message->begin(), message->end());
    self->fChanged.notify_all();
  }
  Bytes WaitForAny(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(fLock);
    fChanged.wait_for(lock, limit, [&] { return !fBytes.empty(); });
    return fBytes;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  Bytes fBytes;
};

template <typename TRtMidi>
int FindPort(TRtMidi& midi, const std::string& device) {
  for (unsigned i = 0; i < midi.getPortCount(); ++i)
    if (NSRavlin::CRtMidiBackend::DeviceName(midi.getPortName(i)) == device) return static_cast<int>(i);
  return -1;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SimSynthJack, TheProgramsPortsAreFoundByNameAndAnswer) {
  testsupport::TempDir dir;
  testsupport::JackServer server("quorvex-simsynth");
  // A late client waited for, not handed a period's events twice.
  const std::string why = server.Start(dir / "jackd.log", testsupport::JackServer::kQuickPeriod,
                                       testsupport::JackServer::ELateClient::kWaitedFor);
  ASSERT_EQ(why, "") << "JACK must run here (jackd2, scripts/install-deps)";

  const std::string name = "SimJack" + std::to_string(::getpid());
  testsupport::SimSynthProgram program(QUORVEX_SIMSYNTH_PROGRAM);
  const std::string started = program.Start({"--api", "jack", "--model", "small", "--name", name});
  ASSERT_TRUE(started.empty()) << started;

  // The editor's service lists the two ports by their names.
  const std::string fromSynth = name + " Out:midi", toSynth = name + " In:midi";
  NSRavlin::CRtMidiBackend lister(NSRavlin::CRtMidiBackend::EApi::kJack, "QvxSimProbe");
  const auto listLimit = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < listLimit &&
         !(Contains(lister.GetSourceNames(), fromSynth) && Contains(lister.GetDestinationNames(), toSynth)))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(Contains(lister.GetSourceNames(), fromSynth));
  ASSERT_TRUE(Contains(lister.GetDestinationNames(), toSynth));

  // A version request through them is answered with the small model's
  // 12-byte answer. The server may drop events while clients start, so the
  // request is repeated until an answer comes.
  Received received;
  RtMidiIn in(RtMidi::UNIX_JACK, "QvxSimEditorIn");
  in.ignoreTypes(false, true, true);
  in.setCallback(&Received::Callback, &received);
  const int source = FindPort(in, fromSynth);
  ASSERT_GE(source, 0);
  in.openPort(static_cast<unsigned>(source));
  RtMidiOut out(RtMidi::UNIX_JACK, "QvxSimEditorOut");
  const int destination = FindPort(out, toSynth);
  ASSERT_GE(destination, 0);
  out.openPort(static_cast<unsigned>(destination));

  const Bytes request = simsynth::MakeVersionRequest(1, 0);
  Bytes answer;
  const auto limit = Clock::now() + std::chrono::seconds(20);
  while (answer.empty() && Clock::now() < limit) {
    out.sendMessage(request.data(), request.size());
    answer = received.WaitForAny(std::chrono::milliseconds(300));
  }
  ASSERT_FALSE(answer.empty()) << "no answer through the server";
  answer.resize(std::min<size_t>(answer.size(), 12));
  simsynth::VersionAnswer read;
  ASSERT_TRUE(simsynth::IsVersionAnswer(answer, &read));
  EXPECT_EQ(read.model, 2);
  program.Stop();
}

}  // namespace
