// Molecule bodies of any content, for every id 0..255: each kind the
// factory builds reads them or stops with a documented error (the stream
// bound, a malformed dump), never reading a byte past the body, and what it
// read can be written again or applied to its receivers. Whole payloads of
// several molecules are read the way the bubble port reads them, into a
// bubble that owns what was read.
//
// Every body is a heap block of exactly its size, so the address sanitizer
// catches a single byte read past it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Message/MessageKindSamples.h"
#include "Robustness/FuzzSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "support/AssertionRecorder.h"

using fuzz::Bytes;

namespace {

// Runs `call`; success, the stream bound and a malformed molecule pass, any
// other exception fails the test. Returns true on success.
template <typename Call>
bool ReadsOrStops(const std::string& what, Call&& call) {
  testsupport::AssertionRecorder recorder;  // damaged values are reported
  try {
    call();
    return true;
  } catch (const XMStreamOverflow&) {
  } catch (const XMMalformedMolecule&) {
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": unexpected exception " << typeid(e).name();
  } catch (...) {
    ADD_FAILURE() << what << ": unexpected exception of unknown type";
  }
  return false;
}

std::unique_ptr<CMolecule> Build(const CMoleculeFactory& factory, unsigned id) {
  testsupport::AssertionRecorder recorder;  // unknown ids are reported
  return std::unique_ptr<CMolecule>(factory.CreateMoleculeFromID(static_cast<unsigned char>(id)));
}

// Valid bodies of kinds the synthesizer sends, at the large end of their
// ranges.
std::map<unsigned char, std::vector<Bytes>> RichBodies() {
  std::map<unsigned char, std::vector<Bytes>> bodies;
  CKnobMap knobs;
  for (int knob = 0; knob < 23; ++knob)
    knobs.AddKnob(CParamSpec(static_cast<EContext>(knob % 3), static_cast<unsigned char>(knob + 100), 127), knob);
  bodies[98].push_back(moltest::Body(CMKnobMapDump(knobs)));
  CCtrlMap ctrls;
  for (int ctrl = 0; ctrl < 121; ++ctrl) ctrls.AddCtrl(CParamSpec(kPoly, static_cast<unsigned char>(ctrl), 1), ctrl);
  bodies[96].push_back(moltest::Body(CMCtrlMapDump(ctrls)));
  CMorphMap morphs;
  for (int i = 0; i < 25; ++i)
    morphs.AddMorph(CParamSpec(kMono, static_cast<unsigned char>(i + 1), 2), CMorphSpec(i % 4, static_cast<int8_t>(-i)));
  morphs.SetKeyboardMorphAssign(1, kNote);
  bodies[101].push_back(moltest::Body(CMMorphMapDump(morphs)));
  CPatchHeader header;
  header.SetVoiceCount(32);
  header.SetSplitterPos(16383);
  bodies[33].push_back(moltest::Body(CMPatchHeaderDump(header)));
  bodies[39].push_back(moltest::Body(CMPatchNameDump("ABCDEFGHIJKLMNOP")));
  CVoiceList voices;
  voices.SetCount(32);
  bodies[105].push_back(moltest::Body(CMCurrentNotesDump(voices)));
  CSynthDataSystemInfo settings;
  settings.SetName("ABCDEFGHIJKLMNOP");
  settings.SetMidiEnabled(1, true);
  bodies[3].push_back(moltest::Body(CMSynthDataDump(settings)));
  bodies[9].push_back({9, 0x04});
  bodies[22].push_back({22, 1, 0x03, 8, 97, 'A', 'B', 0, 0x02, 0x01, 3, 'C', 0, 0x03, 1, 1, 'D', 0, 0x05});
  bodies[24].push_back({24, 2, 8, 98, 'N', 'a', 'm', 'e', 0});
  return bodies;
}

// Valid bodies of the kind: its sample's, the rich ones, and the id alone.
std::vector<Bytes> Seeds(unsigned id) {
  static const std::map<unsigned char, std::vector<Bytes>> rich = RichBodies();
  std::vector<Bytes> seeds;
  const moltest::SKindSample* sample = moltest::FindSample(id);
  if (sample != nullptr && sample->IsRead()) seeds.push_back(moltest::SentBody(*sample));
  if (const auto found = rich.find(static_cast<unsigned char>(id)); found != rich.end()) {
    seeds.insert(seeds.end(), found->second.begin(), found->second.end());
  }
  seeds.push_back(Bytes{static_cast<unsigned char>(id)});
  return seeds;
}

// The kinds the synthesizer sends.
std::vector<moltest::SKindSample> IncomingKinds() {
  std::vector<moltest::SKindSample> kinds;
  for (const moltest::SKindSample& sample : moltest::KindSamples()) {
    if (sample.IsRead()) kinds.push_back(sample);
  }
  return kinds;
}

class MoleculeFuzz : public ::testing::Test {
 protected:
  // Reads `body` from a heap block of exactly its size into a new molecule
  // of the kind; on success applies it to its receivers. Only the
  // parameter dump, whose body names module types, may also refuse a
  // malformed molecule.
  void ReadAndApply(const moltest::SKindSample& kind, const Bytes& body, const std::string& what) {
    std::unique_ptr<CMolecule> molecule = Build(fFactory, kind.fId);
    ASSERT_NE(nullptr, molecule) << what;
    std::unique_ptr<unsigned char[]> exact(new unsigned char[body.empty() ? 1 : body.size()]);
    std::copy(body.begin(), body.end(), exact.get());
    CMIDIInStream stream(static_cast<uint32_t>(body.size()), exact.get());
    const auto read = [&] { molecule->ReadStream(stream); };
    const bool ok = kind.fId == CMModuleParamDump::kId ? ReadsOrStops(what, read)
                                                       : fuzz::SucceedsOrThrows<XMStreamOverflow>(what, read);
    if (!ok) return;
    EXPECT_LE(stream.GetUsedBytes(), body.size()) << what;
    fuzz::NeverThrows(what + " applied", [&] {
      CBubble bubble;
      if (kind.fAppliedTo & SMessageKind::kToPatch) molecule->UseOnPatch(fHandlers);
      if (kind.fAppliedTo & SMessageKind::kToSynth) molecule->UseOnSynth(moltest::StandIn<CSynth>(), bubble);
      if (kind.fAppliedTo & SMessageKind::kToFile) molecule->UseOnFile(moltest::StandIn<CPatchFilePort>());
    });
  }

  moltest::CTestParamLayout fLayout;
  CMoleculeFactory fFactory;
  moltest::CRecordingHandlers fHandlers;
  const std::vector<moltest::SKindSample> fIncoming = IncomingKinds();
};

TEST_F(MoleculeFuzz, EveryKindReadsAnyBodyOrStops) {
  fuzz::CRandom random(0x5EED4106);
  int kinds = 0;
  int read = 0;
  int stopped = 0;
  for (unsigned id = 0; id < 256; ++id) {
    if (!Build(fFactory, id)) continue;
    ++kinds;
    const std::vector<Bytes> seeds = Seeds(id);
    for (uint32_t i = 0; i < 1500; ++i) {
      Bytes body;
      switch (random.Below(3)) {
        case 0:  // random content
          body = random.RandomBytes(1 + random.Below(48));
          break;
        case 1:  // a valid body cut short
          body = random.Pick(seeds);
          body.resize(1 + random.Below(uint32_t(body.size())));
          break;
        default:
          body = fuzz::Mutated(random.Pick(seeds), random);
          if (body.empty()) body.push_back(0);
          break;
      }
      body[0] = static_cast<unsigned char>(id);
      const std::string what = "id " + std::to_string(id) + " body " + std::to_string(i);
      std::unique_ptr<unsigned char[]> exact(new unsigned char[body.size()]);
      std::memcpy(exact.get(), body.data(), body.size());
      std::unique_ptr<CMolecule> molecule = Build(fFactory, id);
      uint32_t used = 0;
      const bool ok = ReadsOrStops(what, [&] {
        CMIDIInStream stream(uint32_t(body.size()), exact.get());
        molecule->ReadStream(stream);
        used = stream.GetUsedBytes();
      });
      if (!ok) {
        ++stopped;
        continue;
      }
      ++read;
      EXPECT_GE(used, 1u) << what;
      EXPECT_LE(used, body.size()) << what;
      // What was read can be written again, or is refused as a whole.
      ReadsOrStops(what + " written again", [&] { moltest::Write(*molecule); });
    }
  }
  EXPECT_EQ(kinds, 29);  // every kind the factory builds
  EXPECT_GT(read, 0);
  EXPECT_GT(stopped, 0);
}

// A payload read as the bubble port reads it: molecule after molecule until
// the payload ends, an unknown id ends the message, or a molecule stops.
// The stream of each molecule reaches to the end of the unpacked data, one
// trailing byte past the payload.
void ReadPayload(const CMoleculeFactory& factory, const Bytes& payload, CBubble& bubble) {
  const Bytes data = moltest::Concat(payload, {0xF7});
  std::unique_ptr<unsigned char[]> exact(new unsigned char[data.size()]);
  std::memcpy(exact.get(), data.data(), data.size());
  uint32_t position = 0;
  while (position < payload.size()) {
    std::unique_ptr<CMolecule> molecule = Build(factory, exact[position]);
    if (!molecule) return;  // the bubble port throws its unregistered-molecule error here
    if (bubble.empty()) bubble.fDestination = factory.GetDestination(exact[position]);
    CMIDIInStream stream(uint32_t(data.size()) - position, exact.get() + position);
    molecule->ReadStream(stream);
    ASSERT_GE(stream.GetUsedBytes(), 1u);
    position += stream.GetUsedBytes();
    bubble.push_back(molecule.release());
  }
}

TEST_F(MoleculeFuzz, PayloadsOfSeveralMolecules) {
  fuzz::CRandom random(0x5EED4103);
  std::vector<Bytes> bodies;
  for (const moltest::SKindSample& sample : fIncoming) {
    if (sample.fDestination == CMoleculeBuilder::kPatch) bodies.push_back(moltest::SentBody(sample));
  }
  ASSERT_FALSE(bodies.empty());
  int complete = 0;
  for (uint32_t i = 0; i < 4000; ++i) {
    Bytes payload;
    const uint32_t count = 1 + random.Below(5);
    for (uint32_t k = 0; k < count; ++k) payload = moltest::Concat(payload, random.Pick(bodies));
    const bool intact = random.OneIn(4);
    if (!intact) payload = fuzz::Mutated(payload, random);
    if (payload.empty()) continue;
    const std::string what = "payload " + std::to_string(i);
    size_t molecules = 0;
    const bool ok = ReadsOrStops(what, [&] {
      CBubble bubble;  // owns every molecule read, also when reading stops
      ReadPayload(fFactory, payload, bubble);
      molecules = bubble.size();
      // A damaged first byte may name a kind the synth model takes.
      if (!bubble.empty()) {
        EXPECT_EQ(moltest::FindSample(payload[0])->fDestination, bubble.fDestination) << what;
      }
    });
    if (intact) {
      EXPECT_TRUE(ok) << what;
      EXPECT_EQ(count, molecules) << what;
    }
    if (ok) ++complete;
  }
  EXPECT_GT(complete, 0);
}

TEST_F(MoleculeFuzz, RandomBodiesAfterTheIdAreReadAndApplied) {
  fuzz::CRandom random(0x5EED4110);
  for (const auto& kind : fIncoming) {
    for (int i = 0; i < 400; ++i) {
      Bytes body = random.RandomBytes(random.Below(64));
      body.insert(body.begin(), kind.fId);
      ReadAndApply(kind, body, std::string(kind.fClassName) + " random " + std::to_string(i));
    }
  }
}

TEST_F(MoleculeFuzz, EveryTruncationOfValidBodies) {
  for (const auto& kind : fIncoming) {
    for (const Bytes& seed : Seeds(kind.fId)) {
      for (size_t size = 0; size <= seed.size() + 1; ++size) {
        Bytes body(seed.begin(), seed.begin() + long(std::min(size, seed.size())));
        if (size > seed.size()) body.push_back(0);  // with the frame's trailing byte
        ReadAndApply(kind, body, std::string(kind.fClassName) + " cut to " + std::to_string(size));
      }
    }
  }
}

TEST_F(MoleculeFuzz, MutatedValidBodiesAreReadAndApplied) {
  fuzz::CRandom random(0x5EED4114);
  for (const auto& kind : fIncoming) {
    const std::vector<Bytes> seeds = Seeds(kind.fId);
    for (int i = 0; i < 600; ++i) {
      Bytes body = fuzz::Mutated(random.Pick(seeds), random);
      // The bubble port chose the kind by the first byte; a changed first
      // byte is still read (and reported) to test the reader's check.
      if (!body.empty() && random.Below(8) != 0) body[0] = kind.fId;
      ReadAndApply(kind, body, std::string(kind.fClassName) + " mutated " + std::to_string(i));
    }
  }
}

}  // namespace
