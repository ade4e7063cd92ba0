// Seeded fuzz: bubbles of module, cable, parameter and focus molecules
// with random ids, places and values applied to a patch never crash it,
// never pass 127 modules in an area, and keep its DSP load in step.

#include <gtest/gtest.h>

#include <random>

#include "Patch/StandInPatchUI.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/Exceptions/XBrelinBase.h"
#include "portable/Patch/PatchLoad.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

namespace {

// Puts a patch through long runs of random edits and checks it only when a run is over, so the
// checks see what 1000 edits together have left behind. RandomMolecule draws one of six edit kinds
// and returns a new molecule, which the test hands over to a bubble, five to each, and the bubble
// goes to the patch. The generator is passed by reference, so each draw moves the run on.
CMolecule* RandomMolecule(std::mt19937& rng) {
  // Both ends are included: byte(5) gives 0 to 5.
  auto byte = [&](int max) { return static_cast<unsigned char>(rng() % (max + 1)); };
  EContext context = (rng() % 2) ? kPoly : kMono;
  switch (rng() % 6) {
    case 0: {
      auto* m = new CMModuleNew;
      m->fContext = context;
      // Ids here reach 140, above the 127 modules an area may hold; cables, parameters, focus and
      // moves draw from 0 to 20, so they fall on the same few modules more often.
      m->fID = byte(140);
      m->fType = byte(5);
      m->fXPos = byte(140);
      m->fYPos = byte(140);
      return m;
    }
    case 1: {
      auto* m = new CMModuleDelete;
      m->fContext = context;
      m->fID = byte(140);
      return m;
    }
    case 2:
      return new CMCableConnect(context, CConnector(byte(20), byte(5), rng() % 2),
                                CConnector(byte(20), byte(5), rng() % 2), ECableColor(byte(6)),
                                CMCableABC::kAction);
    case 3:
      // Three context values are drawn here, one more than the two module areas, so some changes
      // address neither area.
      return new CMParamChange(static_cast<EContext>(rng() % 3), byte(20), byte(4), byte(127));
    case 4:
      return new CMParamFocusDump(static_cast<EContext>(rng() % 3), byte(20), byte(5));
    default: {
      auto* m = new CMModuleMove;
      m->fContext = context;
      m->fID = byte(20);
      m->fXPos = byte(140);
      m->fYPos = byte(140);
      return m;
    }
  }
}

TEST(PatchBubbleFuzz, RandomEditsNeverBreakThePatch) {
  testsupport::InstallStringResource("RSTR", 128, "40 {Unknown Patch} 41 {No Name}");
  standin::CPatchApp app;
  testsupport::AssertionRecorder asserts;  // rejected edits assert
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    CPatch patch;
    patch.ClearAllDirtyFlags();
    for (int round = 0; round < 200; ++round) {
      CBubble bubble;
      for (int i = 0; i < 5; ++i) bubble.push_back(RandomMolecule(rng));
      // A refused bubble doesn't end the run: the same patch goes on to the next round in whatever
      // state the exception left it.
      try {
        patch.BubbleInput(bubble);
      } catch (XBrelinBase&) {
      }
    }
    size_t modules = 0;
    for (EContext context : {kPoly, kMono}) {
      size_t count = patch.GetBkg(context)->GetModuleList().size();
      EXPECT_LE(count, 127u) << seed;
      modules += count;
    }
    // The load counts both areas together, so it is compared with their sum.
    EXPECT_EQ(patch.GetPatchLoad().GetModuleCount(), modules) << seed;
    EXPECT_TRUE(patch.IsParamValid(patch.GetFocus())) << seed;
  }
}

}  // namespace
