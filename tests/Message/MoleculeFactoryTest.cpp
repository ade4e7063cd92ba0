// The molecule factory: exactly the ids of the kinds the synthesizer sends
// are registered, with their destinations and empty molecules; every other
// id, 128..255 included, is unknown.

#include "portable/BubbleAndMolecules/MoleculeFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Message/MessageKindSamples.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

namespace {

using moltest::Bytes;

// The ids the factory registers: the kinds the synthesizer sends.
bool IsRegistered(unsigned id) {
  const moltest::SKindSample* sample = moltest::FindSample(id);
  return sample != nullptr && sample->IsRead();
}

TEST(MoleculeFactoryTest, RegisteredIdsGiveTheirDestinationAndAnEmptyMoleculeOfTheirKind) {
  CMoleculeFactory factory;
  int registered = 0;
  for (unsigned id = 0; id < 256; ++id) {
    if (!IsRegistered(id)) continue;
    SCOPED_TRACE(id);
    ++registered;
    // Created anew for each id, so None() below speaks for this id alone.
    testsupport::AssertionRecorder assertions;
    EXPECT_EQ(moltest::FindSample(id)->fDestination, factory.GetDestination(static_cast<unsigned char>(id)));
    std::unique_ptr<CMolecule> molecule(factory.CreateMoleculeFromID(static_cast<unsigned char>(id)));
    ASSERT_NE(nullptr, molecule);
    // typeid applied to a reference to a polymorphic object gives its dynamic type, which is what
    // the sample table records.
    const CMolecule& made = *molecule;
    EXPECT_EQ(moltest::FindSample(id)->fType, std::type_index(typeid(made)));
    EXPECT_TRUE(assertions.None());
  }
  // Fixes the number of ids visited. Without it, a sample missing from the table would just be
  // skipped by the loop and nothing would fail.
  EXPECT_EQ(29, registered);
}

TEST(MoleculeFactoryTest, EveryOtherIdIsUnknownWithTraceAndReport) {
  CMoleculeFactory factory;
  for (unsigned id = 0; id < 256; ++id) {
    if (IsRegistered(id)) continue;
    SCOPED_TRACE(id);
    // Both recorders are made before the two lookups and renewed for each id, so the counts below
    // cover exactly one CreateMoleculeFromID and one GetDestination.
    testsupport::AssertionRecorder assertions;
    testsupport::TraceRecorder trace;
    EXPECT_EQ(nullptr, factory.CreateMoleculeFromID(static_cast<unsigned char>(id)));
    EXPECT_EQ(CMoleculeBuilder::kUninitialized, factory.GetDestination(static_cast<unsigned char>(id)));
    // One report from each of the two lookups.
    EXPECT_EQ(2, assertions.Count());
    char hex[8];
    // Lowercase hex without padding: 10 gives 0xa and 255 gives 0xff, which fits easily in 8
    // characters.
    std::snprintf(hex, sizeof hex, "0x%x", id);
    std::vector<std::string> lines;  // the trace also carries the assertion lines
    for (const std::string& line : trace.Lines()) {
      // rfind with position 0 can match only at the start, so this is a prefix test.
      if (line.rfind("CMoleculeFactory", 0) == 0) lines.push_back(line);
    }
    // Stops the test before lines[0] and lines[1] are read if either is absent.
    ASSERT_EQ(2u, lines.size());
    // The text is compared letter for letter, spelling included, and the order of the lines
    // follows the order of the calls above.
    EXPECT_EQ(std::string("CMoleculeFactory::CreateMoleculeFromID() unregistred ID:") + hex, lines[0]);
    EXPECT_EQ(std::string("CMoleculeFactory::GetDestination() unregistred ID:") + hex, lines[1]);
  }
}

TEST(MoleculeFactoryTest, NamedCases) {
  CMoleculeFactory factory;
  // The cable dump comes empty, in the voice area, and reads a body.
  std::unique_ptr<CMolecule> molecule(factory.CreateMoleculeFromID(82));
  auto* dump = dynamic_cast<CMCableDump*>(molecule.get());
  ASSERT_NE(nullptr, dump);
  EXPECT_EQ(kPoly, dump->fContext);
  EXPECT_TRUE(dump->fList.empty());
  // 0x52 is 82, the cable dump's id. All 3 bytes are used and the extra trailing byte is not. The
  // context then changes from kPoly to kMono, so it comes from the body and not from the default.
  EXPECT_EQ(3u, moltest::ReadInto(*dump, {0x52, 0x00, 0x00}));
  EXPECT_EQ(kMono, dump->fContext);

  EXPECT_EQ(CMoleculeBuilder::kPatch, factory.GetDestination(64));
  testsupport::AssertionRecorder assertions;
  EXPECT_EQ(nullptr, factory.CreateMoleculeFromID(80));  // the synthesizer never sends a connect
  EXPECT_EQ(CMoleculeBuilder::kUninitialized, factory.GetDestination(126));
  EXPECT_EQ(CMoleculeBuilder::kUninitialized, factory.GetDestination(127));
  // 128 + 82 is 210, which would become 82 if the top bit were masked off. The lookup must use the
  // whole byte.
  EXPECT_EQ(nullptr, factory.CreateMoleculeFromID(128 + 82));  // a decoded byte, not the cable dump
  EXPECT_EQ(CMoleculeBuilder::kUninitialized, factory.GetDestination(255));
}

TEST(MoleculeFactoryTest, DefaultMoleculesOfTheIncomingKinds) {
  CMoleculeFactory factory;
  // Wraps each molecule in a unique_ptr, since the factory hands over a raw pointer that the
  // caller must delete.
  auto make = [&](unsigned char id) { return std::unique_ptr<CMolecule>(factory.CreateMoleculeFromID(id)); };

  auto change = make(CMParamChange::kId);
  auto* param = dynamic_cast<CMParamChange*>(change.get());
  ASSERT_NE(nullptr, param);
  EXPECT_EQ(kPoly, param->fContext);
  EXPECT_EQ(0, param->fID);
  EXPECT_EQ(0, param->fParam);
  EXPECT_EQ(0, param->fValue);

  auto morphMolecule = make(CMMorphChange::kId);
  auto* morph = dynamic_cast<CMMorphChange*>(morphMolecule.get());
  ASSERT_NE(nullptr, morph);
  EXPECT_EQ(kPoly, morph->fContext);
  EXPECT_EQ(0, morph->fDelta);

  auto knobMolecule = make(CMKnobAssign::kId);
  // The reference form of dynamic_cast throws std::bad_cast for a wrong type, which fails the test
  // without a separate null check. The default knob is 23, whereas the default controller below is
  // 0.
  EXPECT_EQ(23, dynamic_cast<CMKnobAssign&>(*knobMolecule).fKnob);
  EXPECT_EQ(kPoly, dynamic_cast<CMKnobAssign&>(*knobMolecule).fContext);
  auto knobOff = make(CMKnobDeassign::kId);
  EXPECT_EQ(23, dynamic_cast<CMKnobDeassign&>(*knobOff).fKnob);
  auto ctrlMolecule = make(CMCtrlAssign::kId);
  EXPECT_EQ(0, dynamic_cast<CMCtrlAssign&>(*ctrlMolecule).fCtrl);
  auto ctrlOff = make(CMCtrlDeassign::kId);
  EXPECT_EQ(0, dynamic_cast<CMCtrlDeassign&>(*ctrlOff).fCtrl);

  auto focusMolecule = make(CMParamFocusDump::kId);
  auto& focus = dynamic_cast<CMParamFocusDump&>(*focusMolecule);
  EXPECT_FALSE(focus.fResponseToRequest);
  EXPECT_EQ(kPoly, focus.fContext);
  EXPECT_EQ(0, focus.fID);
  EXPECT_EQ(0, focus.fParam);

  auto modules = make(CMModuleDump::kId);
  EXPECT_EQ(kPoly, dynamic_cast<CMModuleDump&>(*modules).fContext);
  EXPECT_TRUE(dynamic_cast<CMModuleDump&>(*modules).fList.empty());
  auto params = make(CMModuleParamDump::kId);
  EXPECT_TRUE(dynamic_cast<CMModuleParamDump&>(*params).fParamMap.empty());
  EXPECT_EQ(kPoly, dynamic_cast<CMModuleParamDump&>(*params).fContext);
  auto names = make(CMModuleNameDump::kId);
  EXPECT_TRUE(dynamic_cast<CMModuleNameDump&>(*names).fMap.empty());
  auto customs = make(CMModuleCustomDataDump::kId);
  EXPECT_TRUE(dynamic_cast<CMModuleCustomDataDump&>(*customs).fMap.empty());

  auto result = make(CMFlashCommandResult::kId);
  // Before any body is read the result is kUnknown, so an unread molecule cannot pass for a
  // reported outcome.
  EXPECT_EQ(CMFlashCommandResult::kUnknown, dynamic_cast<CMFlashCommandResult&>(*result).fResult);
}

// Dispose empties the factory but leaves it usable: lookups still answer, with null and
// kUninitialized, for all 256 ids.
TEST(MoleculeFactoryTest, AfterDisposeEveryIdIsUnknown) {
  CMoleculeFactory factory;
  factory.Dispose();
  testsupport::AssertionRecorder assertions;
  for (unsigned id = 0; id < 256; ++id) {
    EXPECT_EQ(nullptr, factory.CreateMoleculeFromID(static_cast<unsigned char>(id)));
    EXPECT_EQ(CMoleculeBuilder::kUninitialized, factory.GetDestination(static_cast<unsigned char>(id)));
  }
}

// A builder that counts its deletions.
class CountedBuilder : public CMoleculeBuilder {
 public:
  // The counter is held by reference, so it must outlive each builder, including those the factory
  // deletes in its own destructor.
  CountedBuilder(unsigned char id, EDestination destination, int& deleted)
      : CMoleculeBuilder(destination), fId(id), fDeleted(deleted) {}
  ~CountedBuilder() override { ++fDeleted; }
  unsigned char GetId() const override { return fId; }
  // Returns a cable dump whatever the id is; the registration test looks only at destinations and
  // deletions.
  CMolecule* BuildMolecule() const override { return new CMCableDump; }
  unsigned char fId;
  int& fDeleted;
};

TEST(MoleculeFactoryTest, RefusedRegistrationsAreReportedAndFreed) {
  // Declared outside the inner block so that it still exists when the factory's destructor raises
  // it.
  int deleted = 0;
  {
    CMoleculeFactory factory;
    // Clears the built-in registrations first, so ids 20 and 21 are free and the only builders
    // counted are the ones made here.
    factory.Dispose();
    factory.RegisterMoleculeBuilder(new CountedBuilder(20, CMoleculeBuilder::kSynth, deleted));
    {
      testsupport::AssertionRecorder assertions;
      factory.RegisterMoleculeBuilder(new CountedBuilder(20, CMoleculeBuilder::kPatch, deleted));  // taken
      // Refused because kUninitialized is the answer for an unknown id and cannot serve as a
      // destination. The next one is refused for its id, 128.
      factory.RegisterMoleculeBuilder(new CountedBuilder(21, CMoleculeBuilder::kUninitialized, deleted));
      factory.RegisterMoleculeBuilder(new CountedBuilder(128, CMoleculeBuilder::kPatch, deleted));
      factory.RegisterMoleculeBuilder(nullptr);
      EXPECT_EQ(4, assertions.Count());
    }
    // Four registrations were refused, but the null one had nothing to delete. The factory takes
    // ownership of a builder even when it refuses it, so the caller must not delete it.
    EXPECT_EQ(3, deleted);
    EXPECT_EQ(CMoleculeBuilder::kSynth, factory.GetDestination(20));  // the first one stays
  }
  // The three refused builders plus the accepted one for id 20.
  EXPECT_EQ(4, deleted);  // the factory deletes what it holds
}

TEST(MoleculeFactoryTest, TheProgramsFactoryIsOneGlobal) {
  // The pointer is null until someone creates the factory; nothing does so on first use.
  EXPECT_EQ(nullptr, CMoleculeFactory::gFactory);
  CMoleculeFactory::gFactory = new CMoleculeFactory;
  EXPECT_EQ(CMoleculeBuilder::kPatch, CMoleculeFactory::gFactory->GetDestination(82));
  delete CMoleculeFactory::gFactory;
  // Restores the null the test began with, so no later test sees a deleted factory and a repeated
  // run passes its first check.
  CMoleculeFactory::gFactory = nullptr;
}

}  // namespace
