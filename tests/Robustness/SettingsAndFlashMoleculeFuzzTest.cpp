// Every incoming kind of the maps, patch settings, sessions, synth settings
// and flash fed random, truncated and mutated bodies: each read succeeds or
// throws XMStreamOverflow, never reads past the body, and a molecule that
// was read can be applied to its receivers.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Message/KindRowsSettingsAndFlash.h"
#include "Message/MoleculeCodecSupport.h"
#include "Robustness/FuzzSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/Exceptions/XMStreamOverflow.h"

using fuzz::Bytes;

namespace {

// Valid bodies of each incoming kind at the large end of its ranges.
std::map<unsigned char, std::vector<Bytes>> RichBodies() {
  std::map<unsigned char, std::vector<Bytes>> bodies;
  CKnobMap knobs;
  for (int knob = 0; knob < 23; ++knob)
    knobs.AddKnob(CParamSpec(static_cast<EContext>(knob % 3), static_cast<unsigned char>(knob + 100), 127), knob);
  bodies[98].push_back(codec::Write(CMKnobMapDump(knobs)).body);
  CCtrlMap ctrls;
  for (int ctrl = 0; ctrl < 121; ++ctrl) ctrls.AddCtrl(CParamSpec(kPoly, static_cast<unsigned char>(ctrl), 1), ctrl);
  bodies[96].push_back(codec::Write(CMCtrlMapDump(ctrls)).body);
  CMorphMap morphs;
  for (int i = 0; i < 25; ++i)
    morphs.AddMorph(CParamSpec(kMono, static_cast<unsigned char>(i + 1), 2), CMorphSpec(i % 4, static_cast<int8_t>(-i)));
  morphs.SetKeyboardMorphAssign(1, kNote);
  bodies[101].push_back(codec::Write(CMMorphMapDump(morphs)).body);
  CPatchHeader header;
  header.SetVoiceCount(32);
  header.SetSplitterPos(16383);
  bodies[33].push_back(codec::Write(CMPatchHeaderDump(header)).body);
  bodies[39].push_back(codec::Write(CMPatchNameDump("ABCDEFGHIJKLMNOP")).body);
  CVoiceList voices;
  voices.SetCount(32);
  bodies[105].push_back(codec::Write(CMCurrentNotesDump(voices)).body);
  CSynthDataSystemInfo settings;
  settings.SetName("ABCDEFGHIJKLMNOP");
  settings.SetMidiEnabled(1, true);
  bodies[3].push_back(codec::Write(CMSynthDataDump(settings)).body);
  bodies[9].push_back({9, 0x04});
  bodies[22].push_back({22, 1, 0x03, 8, 97, 'A', 'B', 0, 0x02, 0x01, 3, 'C', 0, 0x03, 1, 1, 'D', 0, 0x05});
  bodies[24].push_back({24, 2, 8, 98, 'N', 'a', 'm', 'e', 0});
  return bodies;
}

// Reads `body` from a heap block of exactly its size into a new molecule of
// the row's kind; on success applies it to its receivers.
void ReadAndApply(const kinds::KindRow& row, const Bytes& body, const std::string& what) {
  std::unique_ptr<CMoleculeBuilder> builder(row.builder());
  std::unique_ptr<CMolecule> molecule(builder->BuildMolecule());
  std::unique_ptr<unsigned char[]> exact(new unsigned char[body.size()]);
  std::copy(body.begin(), body.end(), exact.get());
  CMIDIInStream stream(static_cast<uint32_t>(body.size()), exact.get());
  const bool read = fuzz::SucceedsOrThrows<XMStreamOverflow>(what, [&] { molecule->ReadStream(stream); });
  if (!read) return;
  EXPECT_LE(stream.GetUsedBytes(), body.size()) << what;
  fuzz::NeverThrows(what + " applied", [&] {
    CBubble bubble;
    if (row.patch) molecule->UseOnPatch(codec::StandIn<CPatch>());
    if (row.synth) molecule->UseOnSynth(codec::StandIn<CSynth>(), bubble);
    if (row.file) molecule->UseOnFile(codec::StandIn<CPatchFilePort>());
  });
}

class SettingsAndFlashMoleculeFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& row : kinds::SettingsAndFlashRows()) {
      if (row.direction != kinds::kOut) fRows.push_back(row);
    }
    fRich = RichBodies();
  }
  std::vector<Bytes> Seeds(const kinds::KindRow& row) {
    std::vector<Bytes> seeds{row.body};
    for (const Bytes& body : fRich[row.id]) seeds.push_back(body);
    return seeds;
  }

  std::vector<kinds::KindRow> fRows;
  std::map<unsigned char, std::vector<Bytes>> fRich;
  codec::RecordingHandlers fHandlers;
};

TEST_F(SettingsAndFlashMoleculeFuzz, RandomBodiesAfterTheId) {
  fuzz::CRandom random(0x5EED4110);
  for (const auto& row : fRows) {
    for (int i = 0; i < 400; ++i) {
      Bytes body = random.RandomBytes(random.Below(64));
      body.insert(body.begin(), row.id);
      ReadAndApply(row, body, std::string(row.name) + " random " + std::to_string(i));
    }
  }
}

TEST_F(SettingsAndFlashMoleculeFuzz, EveryTruncationOfValidBodies) {
  for (const auto& row : fRows) {
    for (const Bytes& seed : Seeds(row)) {
      for (size_t size = 0; size <= seed.size() + 1; ++size) {
        Bytes body(seed.begin(), seed.begin() + long(std::min(size, seed.size())));
        if (size > seed.size()) body.push_back(0);  // with the frame's trailing byte
        ReadAndApply(row, body, std::string(row.name) + " cut to " + std::to_string(size));
      }
    }
  }
}

TEST_F(SettingsAndFlashMoleculeFuzz, MutatedValidBodies) {
  fuzz::CRandom random(0x5EED4114);
  for (const auto& row : fRows) {
    const std::vector<Bytes> seeds = Seeds(row);
    for (int i = 0; i < 600; ++i) {
      Bytes body = fuzz::Mutated(random.Pick(seeds), random);
      // The bubble port chose the kind by the first byte; a changed first
      // byte is still read (and reported) to test the reader's check.
      if (!body.empty() && random.Below(8) != 0) body[0] = row.id;
      ReadAndApply(row, body, std::string(row.name) + " mutated " + std::to_string(i));
    }
  }
}

}  // namespace
