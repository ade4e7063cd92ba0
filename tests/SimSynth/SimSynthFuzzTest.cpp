// The standalone simulated synthesizer reads whatever arrives on its MIDI
// port: seeded streams of broken and random messages never make it throw or
// read out of bounds (run under the sanitizers), and it still answers a
// clean request afterwards.

#include <gtest/gtest.h>

#include <random>

#include "support/SimSynth.h"
#include "support/TestClock.h"

namespace {

using namespace simsynth;

// Valid bodies of every shape the synthesizer takes, to mutate.
std::vector<Bytes> Seeds() {
  ModuleTypes types;
  types.Set(7, {1, 127, 3});
  return {{id::kModuleRequest, 1},
          {id::kFlashDataRequest, 0, 0},
          {id::kFlashLoad, 0, 0, 0},
          {id::kFlashStore, 0, 0, 0},
          {id::kFlashDelete, 0, 0, 0},
          {id::kFlashDumpRequest, 0, 0},
          {id::kDumpDestination, 1, 0, 0, 'A', 0, id::kModuleDump, 0x81, 0x0E, 0x04, 0x10, 0x30},
          {id::kDumpDestination, 0, 0, 0, 0},
          {id::kParamChange, 1, 1, 1, 5},
          {id::kModuleNew, 7, 1, 1, 0, 0, 'X', 0},
          {id::kModuleDelete, 1, 1},
          {id::kCableConnect, 0x19, 1, 0x42, 1, 0},
          {id::kCustomData, 1, 1, 2, 9, 9},
          {id::kMorphAssign, 3, 1, 1, 1, 5, 1},
          Encode(ParamDump{1, {{1, ParamEntry{7, {1, 2, 3}}}}}, types),
          Encode(SynthSettings{}),
          Encode(CableDump{1, {Cable{}}})};
}

TEST(SimSynthFuzz, BrokenInputNeverBreaksTheSynthesizer) {
  testsupport::TestClock clock;
  const std::vector<Bytes> seeds = Seeds();
  for (Model model : {Model::kRack, Model::kSmall}) {
    SimSynth synth(model, 3);
    synth.Types().Set(7, {1, 127, 3});
    synth.SetFlashPatch(0, 0, "A", {Encode(ModuleDump{1, {{7, 1, 0, 0}}})});
    std::mt19937 random(model == Model::kRack ? 11 : 12);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    for (int round = 0; round < 3000; ++round) {
      Bytes body = seeds[pick(static_cast<uint32_t>(seeds.size()))];
      for (uint32_t k = pick(4); k > 0; --k) {
        const uint32_t at = pick(static_cast<uint32_t>(body.size()) + 1);
        switch (pick(3)) {
          case 0:
            if (at < body.size()) body[at] = static_cast<unsigned char>(pick(256));
            break;
          case 1:
            body.resize(at);
            break;
          default:
            body.insert(body.begin() + at, static_cast<unsigned char>(pick(256)));
            break;
        }
      }
      if (body.empty()) body.push_back(static_cast<unsigned char>(pick(128)));
      FrameInfo info;
      info.slot = static_cast<unsigned char>(pick(4));
      info.begin = pick(4) != 0;
      info.end = pick(4) != 0;
      info.checksum = pick(8) != 0;
      info.coded = pick(2) != 0;
      info.voidSession = pick(2) != 0;
      info.sessionOrCount = static_cast<unsigned char>(pick(64));
      Bytes message = Pack(body, info);
      if (pick(10) == 0) message[pick(static_cast<uint32_t>(message.size()))] = static_cast<unsigned char>(pick(256));
      if (pick(10) == 0) message.resize(pick(static_cast<uint32_t>(message.size())));
      ASSERT_NO_THROW(synth.Receive(message));
      ASSERT_NO_THROW(synth.Pump());
    }
    // Still itself: a clean request gets its answer.
    synth.Receive(Bytes{0xF7});  // ends any message left open
    synth.ClearSent();
    FrameInfo info;
    synth.Receive(Pack({id::kSessionNumberRequest}, info));
    synth.Pump();
    ASSERT_FALSE(synth.Sent().empty());
    EXPECT_EQ(Unpack(synth.Sent().back()).payload[0], id::kSessionNumberDump);
  }
}

}  // namespace
