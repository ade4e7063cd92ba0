// Device names over RtMidi: stable across replugging, and the editor's
// own ports kept out of the lists.

#include <gtest/gtest.h>

#include "MoreAPI/RtMidiBackend.h"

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
  } cases[] = {{"RarOrorir:Input port", true},
               {"RarOrorir-01:Output port", true},
               {"Synth:RarOrorir", false},
               {"Rar:Input port", false},
               {"RarOrorir", true}};
  for (const Case& c : cases)
    EXPECT_EQ(CRtMidiBackend::IsOwnPort(c.device, CRtMidiBackend::kClientName), c.own) << c.device;
}

}  // namespace
