// Molecule bodies of any content, for every id 0..255: each kind the
// factory builds reads them or stops with a documented error (the stream
// bound, a malformed dump), never reading a byte past the body, and what it
// read can be written again. Whole payloads of several molecules are read
// the way the bubble port reads them, into a bubble that owns what was
// read.
//
// Every body is a heap block of exactly its size, so the address sanitizer
// catches a single byte read past it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Message/MoleculeTestSupport.h"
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

// Valid bodies of the kind: its sample, and a copy of the sample read back.
std::vector<Bytes> Seeds(unsigned id) {
  std::vector<Bytes> seeds;
  if (const moltest::SKindSample* sample = moltest::FindSample(id)) {
    seeds.push_back(moltest::Body(*sample->fMake()));
  }
  seeds.push_back(Bytes{static_cast<unsigned char>(id)});
  return seeds;
}

class MoleculeFuzz : public ::testing::Test {
 protected:
  moltest::CTestParamLayout fLayout;
  CMoleculeFactory fFactory;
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
  EXPECT_GE(kinds, 12);  // every kind the factory builds, these twelve at least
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
  for (const moltest::SKindSample& sample : moltest::KindSamples()) {
    if (Build(fFactory, sample.fId)) bodies.push_back(moltest::Body(*sample.fMake()));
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
      if (!bubble.empty()) {
        EXPECT_EQ(CMoleculeBuilder::kPatch, bubble.fDestination) << what;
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

}  // namespace
