// What a patchbay shows of the editor on a JACK server of the test's own:
// its clients carry the program's name, its ports say which device each
// reads from or writes to, and no client is left behind from listing the
// devices (JACK wakes every client each period).

#include <gtest/gtest.h>

#include <RtMidi.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "MoreAPI/RtMidiBackend.h"
#include "support/JackServer.h"
#include "support/TempHome.h"

namespace {

using NSRavlin::CMIDIServiceInput;
using NSRavlin::CMIDIServiceOutput;
using NSRavlin::CMIDIServiceReceiver;
using NSRavlin::CMIDIPacket;
using NSRavlin::CRtMidiBackend;

class NoReceiver : public CMIDIServiceReceiver {
 public:
  void ReceivePackets(const CMIDIPacket*, int32_t) noexcept override {}
};

// Every MIDI port on the server, by full name, with its flags.
struct SJackPort {
  std::string fName;
  int fFlags = 0;
  std::vector<std::string> fConnections;
};

std::vector<SJackPort> ServerPorts() {
  std::vector<SJackPort> ports;
  jack_status_t status{};
  jack_client_t* client = jack_client_open("QvxPatchbay", JackNoStartServer, &status);
  if (client == nullptr) return ports;
  if (const char** names = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, 0)) {
    for (const char** name = names; *name != nullptr; ++name) {
      jack_port_t* port = jack_port_by_name(client, *name);
      SJackPort entry{jack_port_name(port), jack_port_flags(port), {}};
      if (const char** links = jack_port_get_all_connections(client, port)) {
        for (const char** link = links; *link != nullptr; ++link) entry.fConnections.push_back(*link);
        jack_free(links);
      }
      ports.push_back(entry);
    }
    jack_free(names);
  }
  jack_client_close(client);
  return ports;
}

std::string ClientOf(const std::string& portName) { return portName.substr(0, portName.find(':')); }

TEST(RtMidiJackNames, TheEditorsClientsAndPortsSayWhoseTheyAreAndWhatTheyCarry) {
  testsupport::TempDir dir;
  testsupport::JackServer server("quorvex-names");
  // A late client waited for, not handed a period's events twice.
  const std::string why = server.Start(dir / "jackd.log", testsupport::JackServer::kQuickPeriod,
                                       testsupport::JackServer::ELateClient::kWaitedFor);
  ASSERT_EQ(why, "") << "JACK must run here (jackd2, scripts/install-deps)";

  // A synthesizer's two devices as the simulated one names them.
  RtMidiOut synthOut(RtMidi::UNIX_JACK, "Quorvex Rack Out");
  synthOut.openVirtualPort("midi");
  RtMidiIn synthIn(RtMidi::UNIX_JACK, "Quorvex Rack In");
  synthIn.openVirtualPort("midi");

  NoReceiver receiver;
  {
    CRtMidiBackend backend(CRtMidiBackend::EApi::kJack);
    ASSERT_EQ(backend.GetApi(), CRtMidiBackend::EApi::kJack);
    backend.GetSourceNames();
    backend.GetDestinationNames();
    std::unique_ptr<CMIDIServiceInput> input = backend.ConnectSource("Quorvex Rack Out:midi", &receiver);
    std::shared_ptr<CMIDIServiceOutput> output = backend.OpenDestination("Quorvex Rack In:midi");

    std::vector<SJackPort> own;
    for (const SJackPort& port : ServerPorts())
      if (CRtMidiBackend::IsOwnPort(port.fName, CRtMidiBackend::kClientName)) own.push_back(port);
    ASSERT_EQ(own.size(), 2u);
    const SJackPort& in = (own[0].fFlags & JackPortIsInput) ? own[0] : own[1];
    const SJackPort& out = (own[0].fFlags & JackPortIsInput) ? own[1] : own[0];
    // The clients that listed the devices are closed by now: the input's
    // client is the first of the name, not a numbered later one.
    EXPECT_EQ(ClientOf(in.fName), CRtMidiBackend::kClientName);
    EXPECT_EQ(ClientOf(out.fName).rfind(CRtMidiBackend::kClientName, 0), 0u) << out.fName;
    EXPECT_EQ(in.fName.substr(in.fName.find(':') + 1), "from Quorvex Rack Out:midi");
    EXPECT_EQ(out.fName.substr(out.fName.find(':') + 1), "to Quorvex Rack In:midi");
    EXPECT_EQ(in.fConnections, std::vector<std::string>{"Quorvex Rack Out:midi"});
    EXPECT_EQ(out.fConnections, std::vector<std::string>{"Quorvex Rack In:midi"});
  }
  server.Stop();
  if (testing::Test::HasFailure()) {
    std::ifstream log(dir / "jackd.log");
    std::cerr << "jackd said:\n" << log.rdbuf() << "\n";
  }
}

}  // namespace
