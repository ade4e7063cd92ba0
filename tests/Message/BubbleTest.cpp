// Molecules and bubbles: ownership, defaults and the unhandled directions.

#include "portable/BubbleAndMolecules/Bubble.h"

#include <gtest/gtest.h>

#include <vector>

#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/Molecule.h"
#include "portable/BubbleAndMolecules/MoleculeCableABC.h"
#include "portable/BubbleAndMolecules/MoleculeModuleABC.h"
#include "support/AssertionRecorder.h"

namespace {

// A molecule that records its deletion.
class CountedMolecule : public CMolecule {
 public:
  // The list is held by reference and written to on deletion, so it must outlive the molecule. The
  // tests declare it before the bubbles for that reason.
  CountedMolecule(int tag, std::vector<int>& deleted) : fTag(tag), fDeleted(deleted) {}
  // Marked override, this compiles only while the base destructor is virtual, which deletion
  // through a CMolecule pointer depends on.
  ~CountedMolecule() override { fDeleted.push_back(fTag); }
  int fTag;
  std::vector<int>& fDeleted;
};

// A kind that overrides nothing: every direction is the base's.
class BareMolecule : public CMolecule {};

// A new bubble has session number 0 and is marked void at once, so the number alone does not tell
// whether a session was set; fVoidSession does.
TEST(BubbleTest, NewBubbleDefaults) {
  CBubble bubble;
  EXPECT_TRUE(bubble.empty());
  EXPECT_EQ(4, bubble.fSlot);  // no slot
  EXPECT_TRUE(bubble.fAutoDeleteMolecules);
  EXPECT_EQ(CMoleculeBuilder::kUninitialized, bubble.fDestination);
  EXPECT_EQ(0, bubble.fSessionNumber);
  EXPECT_TRUE(bubble.fVoidSession);
}

TEST(BubbleTest, SessionNumber) {
  CBubble bubble;
  bubble.SetSessionNumber(5);
  EXPECT_EQ(5, bubble.fSessionNumber);
  EXPECT_FALSE(bubble.fVoidSession);
  bubble.SetSessionNumber(63);
  EXPECT_EQ(63, bubble.fSessionNumber);

  // 63 is the largest number that fits in six bits, and 64 is the first to be reported. The
  // recorder starts just before that call, so the single report belongs to it.
  testsupport::AssertionRecorder rec;
  bubble.SetSessionNumber(64);  // reported, stored anyway
  EXPECT_EQ(1, rec.Count());
  EXPECT_EQ(64, bubble.fSessionNumber);
}

// The inner scope destroys the bubble before the check. Comparing the whole list of tags catches a
// molecule that was missed, deleted twice or deleted out of order.
TEST(BubbleTest, OwningBubbleDeletesEachMoleculeOnceInListOrder) {
  std::vector<int> deleted;
  {
    CBubble bubble;
    for (int tag = 1; tag <= 3; ++tag) bubble.push_back(new CountedMolecule(tag, deleted));
    EXPECT_EQ(3u, bubble.size());
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3}), deleted);
}

TEST(BubbleTest, NonOwningBubbleLeavesMoleculesToTheirOwner) {
  std::vector<int> deleted;
  CBubble owner;
  owner.push_back(new CountedMolecule(1, deleted));
  owner.push_back(new CountedMolecule(2, deleted));
  {
    CBubble view;
    // The flag has to be cleared before the view is destroyed; otherwise both bubbles would delete
    // the same molecules.
    view.fAutoDeleteMolecules = false;
    for (CMolecule* molecule : owner) view.push_back(molecule);
  }
  EXPECT_TRUE(deleted.empty());
  // Still usable by the owner.
  EXPECT_EQ(2, static_cast<CountedMolecule*>(owner.back())->fTag);
}

// Five calls must give exactly five reports, one for each direction the bare molecule leaves to
// its base. The streams must not advance either: both used counts stay 0 and the first buffer byte
// keeps its value.
TEST(MoleculeTest, UnhandledDirectionsAreReportedAndDoNothing) {
  BareMolecule molecule;
  CBubble bubble;
  unsigned char buffer[4] = {0x11, 0x22, 0x33, 0x44};
  CMIDIOutStream out(sizeof buffer, buffer);
  CMIDIInStream in(sizeof buffer, buffer);
  testsupport::AssertionRecorder rec;
  molecule.WriteStream(out);
  molecule.ReadStream(in);
  // The receivers are only ever passed by reference here.
  molecule.UseOnPatch(*reinterpret_cast<CPatchMoleculeHandlerABC*>(&bubble));
  molecule.UseOnSynth(*reinterpret_cast<CSynth*>(&bubble), bubble);
  molecule.UseOnFile(*reinterpret_cast<CPatchFilePort*>(&bubble));
  EXPECT_EQ(5, rec.Count());
  EXPECT_TRUE(rec.Contains("Molecule"));
  EXPECT_EQ(0x11, buffer[0]);
  EXPECT_EQ(0u, out.GetUsedBytes());
  EXPECT_EQ(0u, in.GetUsedBytes());
  EXPECT_FALSE(molecule.IsTerminatingMolecule());
}

// The widths are in bits and fix the layout of the messages: 7 bits hold module ids 0 to 127, 6
// bits connectors 0 to 63. Changing one shifts every field written after it.
TEST(MoleculeTest, SharedFieldWidths) {
  EXPECT_EQ(7, CMolecule::kModuleIDDumpSize);
  EXPECT_EQ(6, CMolecule::kConnectorNoDumpSize);
  EXPECT_EQ(7, CMolecule::kParamNumberDumpSize);
  EXPECT_EQ(7, CMolecule::kParamValueDumpSize);
  EXPECT_EQ(3, CMolecule::kCableColorDumpSize);
  EXPECT_EQ(7, CMolecule::kCtrlNumberDumpSize);
  EXPECT_EQ(2, CMolecule::kMorphGroupDumpSize);
  EXPECT_EQ(8, CMolecule::kMorphDeltaDumpSize);
  EXPECT_EQ(8, CMolecule::kCustomDataDumpSize);
  EXPECT_EQ(7, CMolecule::kModuleCountDumpSize);
  EXPECT_EQ(7, CMolecule::kModuleTypeDumpSize);
  EXPECT_EQ(7, CMolecule::kModulePositionDumpSize);
  EXPECT_EQ(3, CMolecule::kModuleColorDumpSize);
  EXPECT_EQ(2, CMolecule::kContextDumpSize);
}

// Adds nothing but the inherited constructors, so whatever the test sees comes from the base
// class.
class TestCableMolecule : public CMCableABC {
 public:
  using CMCableABC::CMCableABC;
};

class TestModuleMolecule : public CMModuleMoleculeABC {
 public:
  using CMModuleMoleculeABC::CMModuleMoleculeABC;
};

TEST(MoleculeTest, CableBaseDefaultsAndFields) {
  TestCableMolecule empty;
  EXPECT_EQ(kPoly, empty.fContext);
  EXPECT_EQ(kCableColorNoSignal, empty.fSegment.fColor);
  EXPECT_EQ(CConnector(), empty.fSegment.fA);

  const CCableSegmentSpec cable(CConnector(3, 0, true), CConnector(7, 2, false),
                                kCableColorControl);
  TestCableMolecule edit(kMono, cable);
  EXPECT_EQ(kMono, edit.fContext);
  EXPECT_EQ(cable, edit.fSegment);
  // The colour is checked on its own, so the test does not depend on whether comparing segments
  // includes it.
  EXPECT_EQ(kCableColorControl, edit.fSegment.fColor);
}

TEST(MoleculeTest, ModuleBaseTakesAreaAndIdFromThePanel) {
  // The area and id differ from the defaults kPoly and 0 that the empty molecule shows below, so a
  // constructor that ignored the panel would fail.
  struct FakePanel {
    EContext fContext;
    unsigned char fID;
  } panel{kMono, 42};
  TestModuleMolecule fromPanel(&panel);
  EXPECT_EQ(kMono, fromPanel.fContext);
  EXPECT_EQ(42, fromPanel.fID);
  TestModuleMolecule empty;
  EXPECT_EQ(kPoly, empty.fContext);
  EXPECT_EQ(0, empty.fID);
}

}  // namespace
