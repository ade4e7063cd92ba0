// Seeded fuzz of the synthesizer link: the simulated synthesizer's frames
// are damaged on their way to a live port (bytes flipped, dropped, added,
// cut) while the editor connects, edits, downloads and fetches names. The
// editor may close the port, but never crashes, overruns a buffer or
// leaks (run under the sanitizers), and no patch is lost or left pointing
// to a synth model that is gone.

#include <gtest/gtest.h>

#include "Robustness/FuzzSupport.h"
#include "Synth/SynthTestSupport.h"

namespace {

using namespace synthtest;
using simsynth::Model;

void Rename(CSynth& synth, int slot, const std::string& name) {
  if (synth.IsSlotLocked(slot)) return;
  CBubble bubble;
  bubble.push_back(new CMPatchNameDump(name));
  bubble.fSlot = static_cast<unsigned char>(slot);
  synth.SendPatchUserBubble(bubble);
}

TEST(SynthLinkFuzz, DamagedFramesFromTheSynthesizerNeverBreakTheEditor) {
  const Model models[] = {Model::kKeyboard, Model::kRack, Model::kSmall};
  int closed = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    testsupport::AssertionRecorder assertions;  // expected on damaged input
    fuzz::CRandom random(seed);
    const Model model = models[seed % 3];
    SynthLink link(model, static_cast<uint32_t>(seed));
    link.fSim.SetFlashPatch(0, 2, "Flash", {});
    link.fSim.SetNamesPerDump(1);
    link.Open();
    ASSERT_TRUE(link.RunUntil([&] { return link.Settled(); })) << seed;

    // From now on every third message is damaged.
    NSRavlin::CLoopbackPeer* peer = link.fPeer;
    link.fSim.SetSink(
        [&random, peer](const Bytes& bytes) { peer->Send(random.OneIn(3) ? fuzz::Mutated(bytes, random) : bytes); });
    for (int step = 0; step < 250 && link.fManager->fPort[0].IsOpen(); ++step) {
      if (CSynth* synth = link.Synth(); synth != nullptr && !synth->IsSynthLocked()) {
        const int slot = static_cast<int>(random.Below(synth->GetNumberOfSlots()));
        switch (random.Below(8)) {
          case 0: Rename(*synth, slot, "Fuzz " + std::to_string(step)); break;
          case 1: link.fPatches.Download(*synth, slot, "Down", 3); break;
          case 2: synth->GetFlashData()->fDirty = true; break;
          case 3: synth->GetFlashData()->LoadPatch(CFlashEntry(0, 2), slot); break;
          case 4: link.fSim.FrontPanelParamChange(slot, 0, 1, 0, random.Byte() & 0x7F); break;
          case 5: link.fSim.SendSlotFocus(random.Byte() & 0x07); break;
          default: break;
        }
      }
      link.After(random.OneIn(4) ? 2500 : 10);
    }
    if (!link.fManager->fPort[0].IsOpen()) ++closed;
    // Nothing lost: every patch still exists and points to a live model or
    // none.
    CSynth* live = link.Synth();
    EXPECT_FALSE(link.fPatches.fPatches.empty());
    for (const auto& patch : link.fPatches.fPatches) {
      EXPECT_TRUE(patch->fSynth == nullptr || patch->fSynth == live) << seed;
    }
  }
  // The damage must reach the link's error paths, not only its retries.
  EXPECT_GT(closed, 0);
}

}  // namespace
