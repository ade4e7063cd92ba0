// Device names over RtMidi: stable across replugging, and the editor's
// own ports kept out of the lists.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <fstream>

#include "Core/Foundation/Exceptions.h"
#include "MoreAPI/RtMidiBackend.h"
#include "support/TempHome.h"

namespace {

using NSRavlin::CRtMidiBackend;

TEST(RtMidiNames, TheAlsaAddressIsDroppedFromDeviceNames) {
  struct Case {
    const char* port;
    const char* device;
  } cases[] = {
      {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
      {"Synth:Synth MIDI 1 20:0", "Synth:Synth MIDI 1"},
      {"system:midi_capture_1", "system:midi_capture_1"},  // JACK
      {"Port 1:2a", "Port 1:2a"},
      {"Name 12:", "Name 12:"},
      {"Name :3", "Name :3"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CRtMidiBackend::DeviceName(c.port), c.device) << c.port;
}

TEST(RtMidiNames, OwnClientsAreRecognisedAlsoWhenJackNumbersThem) {
  struct Case {
    const char* device;
    bool own;
  } cases[] = {{"quorvex-editor:from Synth:midi", true},
               {"quorvex-editor-01:to Synth:midi", true},
               {"Synth:quorvex-editor", false},
               {"quorvex:from Synth", false},
               {"quorvex-simsynth:midi", false},
               {"quorvex-editor", true}};
  for (const Case& c : cases)
    EXPECT_EQ(CRtMidiBackend::IsOwnPort(c.device, CRtMidiBackend::kClientName), c.own) << c.device;
}

// The editor's ports are named for the device each reads from or writes
// to, within the 63 bytes an ALSA port name holds, never splitting a
// character.
TEST(RtMidiNames, OwnPortsAreNamedForTheirDeviceWithinWhatAPortNameHolds) {
  EXPECT_EQ(CRtMidiBackend::InputPortName("Quorvex Rack Out:midi"), "from Quorvex Rack Out:midi");
  EXPECT_EQ(CRtMidiBackend::OutputPortName("Quorvex Rack In:midi"), "to Quorvex Rack In:midi");
  const std::string fits(63 - 5, 'x');  // "from " and the name: 63 bytes
  EXPECT_EQ(CRtMidiBackend::InputPortName(fits), "from " + fits);
  EXPECT_EQ(CRtMidiBackend::InputPortName(fits + "y"), "from " + fits);
  // A two-byte character across the 63rd byte is left out whole.
  const std::string umlaut = std::string(63 - 3 - 1, 'x') + "\xC3\xBC" + "tail";
  EXPECT_EQ(CRtMidiBackend::OutputPortName(umlaut), "to " + std::string(63 - 3 - 1, 'x'));
}

// What `body` writes on standard error, the file descriptor itself, so that
// the C libraries under RtMidi are caught as well.
std::string StandardErrorOf(const std::function<void()>& body) {
  std::fflush(stderr);
  const testsupport::TempDir folder;
  const std::string path = (folder / "stderr.txt").string();
  const int file = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  if (file < 0) {
    ADD_FAILURE() << "cannot make " << path;
    return {};
  }
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  body();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(RtMidiQuiet, StartingWithoutAnyMIDIDeviceSaysNothingOnStandardError) {
  // Trace lines would go to standard error with this set.
  ::unsetenv("QUORVEX_TRACE");
  for (CRtMidiBackend::EApi api : {CRtMidiBackend::EApi::kAny, CRtMidiBackend::EApi::kAlsa,
                                   CRtMidiBackend::EApi::kJack}) {
    const std::string said = StandardErrorOf([api] {
      CRtMidiBackend backend(api);
      backend.GetSourceNames();
      backend.GetDestinationNames();
      // A device that is not there: refused, quietly.
      EXPECT_THROW(backend.OpenDestination("No such device"), NSRavlin::XCoreMIDI);
    });
    EXPECT_EQ(said, "") << "api " << static_cast<int>(api);
  }
}

}  // namespace
