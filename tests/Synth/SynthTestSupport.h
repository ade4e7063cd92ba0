#pragma once
// Test equipment of the synth model tests: stand-ins for the patch
// document and the patch manager (until those exist), and a fixture that
// joins the port manager, the synth port and the synth model to the
// simulated synthesizer on the loopback MIDI service under the test clock.
//
// A stand-in patch holds a name and a header; a new one asks the slot for
// both (header, then name), one cleaner bubble per clean-up pass, as a
// patch asks for its missing data.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MoreAPI/LoopbackBackend.h"
#include "MoreAPI/MIDIBackend.h"
#include "Port/LinkTestSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/FlashData.h"
#include "portable/Synth/Synth.h"
#include "portable/Synth/SynthPatchLinkABC.h"
#include "support/SimSynth.h"
#include "support/TestClock.h"
#include "support/TestResources.h"

namespace synthtest {

using simsynth::Bytes;

struct StandInPatch {
  std::string fName;
  CPatchHeader fHeader;
  CSynth* fSynth = nullptr;
  int fSlot = -1;
  std::vector<unsigned char> fAsks;        // requests still to send
  std::vector<unsigned char> fAppliedIds;  // molecules applied, in order
  int fViewSelects = 0;
  std::function<void(CBubble&)> fSwell;  // adds to the complete dump
};

// Patches are opaque to the synth model: the stand-in passes its own.
inline CPatch* AsPatch(StandInPatch* patch) { return reinterpret_cast<CPatch*>(patch); }
inline StandInPatch& FromPatch(const CPatch& patch) {
  return *reinterpret_cast<StandInPatch*>(const_cast<CPatch*>(&patch));
}

class StandInPatchLink : public CSynthPatchLinkABC {
 public:
  struct Upload {
    int port;
    int slot;
    bool window;
  };

  std::string GetFlashName(const CPatch& patch) const override { return FromPatch(patch).fName; }
  void DisconnectSynth(CPatch& patch) override {
    StandInPatch& p = FromPatch(patch);
    if (CSynth* synth = p.fSynth) {
      p.fSynth = nullptr;
      synth->DisconnectPatch(static_cast<unsigned char>(p.fSlot));
    }
    ++fDisconnects;
  }
  void PatchViewSelect(CPatch& patch) override { ++FromPatch(patch).fViewSelects; }
  void BubbleInput(CPatch& patch, const CBubble& bubble) override {
    StandInPatch& p = FromPatch(patch);
    for (const CMolecule* molecule : bubble) {
      if (auto* header = dynamic_cast<const CMPatchHeaderDump*>(molecule)) {
        p.fHeader = header->fHeader;
        Answered(p, simsynth::id::kPatchHeaderDump);
      } else if (auto* name = dynamic_cast<const CMPatchNameDump*>(molecule)) {
        p.fName = name->fPatchName;
        Answered(p, simsynth::id::kPatchNameDump);
      } else {
        p.fAppliedIds.push_back(0);
      }
    }
  }
  bool CleanDirtyData(CPatch& patch) override {
    StandInPatch& p = FromPatch(patch);
    if (p.fAsks.empty() || p.fSynth == nullptr) return false;
    CBubble bubble;
    if (p.fAsks.front() == simsynth::id::kPatchHeaderRequest) {
      bubble.push_back(new CMPatchHeaderRequest);
    } else {
      bubble.push_back(new CMPatchNameRequest);
    }
    bubble.fSlot = static_cast<unsigned char>(p.fSlot);
    p.fSynth->SendPatchCleanerBubble(bubble);
    return true;
  }
  void GetCompletePatchDump(const CPatch& patch, CBubble& bubble) const override {
    bubble.push_back(new CMPatchHeaderDump(FromPatch(patch).fHeader));
    bubble.push_back(new CMPatchNameDump(FromPatch(patch).fName));
    if (FromPatch(patch).fSwell) FromPatch(patch).fSwell(bubble);
  }
  void CreateInitialPatchForSynth(CSynth& synth, TSlotNumber slot) override {
    Connect(synth, slot, NewPatch(true), false);
  }
  void CreateEmptyUploadPatch(TPortNumber port, TSlotNumber slot, bool withWindow) override {
    fUploads.push_back({int(port), int(slot), withWindow});
    CSynth* synth = CPortManager::gManager->GetSynth(port);
    if (synth->IsPatchConnected(slot)) DisconnectSynth(*synth->GetPatch(slot));
    Connect(*synth, slot, NewPatch(true), false);
  }
  bool IsAutoUpload() const override { return fAutoUpload; }

  // As the patch manager downloads a patch: the old one leaves the slot.
  StandInPatch* Download(CSynth& synth, int slot, const std::string& name, unsigned char bendRange) {
    if (synth.IsPatchConnected(slot)) DisconnectSynth(*synth.GetPatch(slot));
    StandInPatch* patch = NewPatch(false);
    patch->fName = name;
    patch->fHeader.SetBendRange(bendRange);
    Connect(synth, slot, patch, true);
    return patch;
  }
  // The patch connected to a slot, or null.
  StandInPatch* InSlot(CSynth& synth, int slot) {
    return synth.IsPatchConnected(slot) ? &FromPatch(*synth.GetPatch(slot)) : nullptr;
  }
  // Every patch connected to the synthesizer has all it asked for.
  static bool Clean(CSynth& synth) {
    for (unsigned char slot = 0; slot < synth.GetNumberOfSlots(); ++slot) {
      if (!synth.IsPatchConnected(slot) || !FromPatch(*synth.GetPatch(slot)).fAsks.empty()) return false;
    }
    return true;
  }

  std::vector<std::unique_ptr<StandInPatch>> fPatches;  // the patch manager owns them
  std::vector<Upload> fUploads;
  int fDisconnects = 0;
  bool fAutoUpload = true;

 private:
  StandInPatch* NewPatch(bool upload) {
    fPatches.push_back(std::make_unique<StandInPatch>());
    if (upload) fPatches.back()->fAsks = {simsynth::id::kPatchHeaderRequest, simsynth::id::kPatchNameRequest};
    return fPatches.back().get();
  }
  static void Connect(CSynth& synth, TSlotNumber slot, StandInPatch* patch, bool download) {
    patch->fSynth = &synth;
    patch->fSlot = slot;
    synth.ConnectPatch(slot, AsPatch(patch), download);
  }
  static void Answered(StandInPatch& p, unsigned char dumpId) {
    p.fAppliedIds.push_back(dumpId);
    const unsigned char ask =
        dumpId == simsynth::id::kPatchHeaderDump ? simsynth::id::kPatchHeaderRequest : simsynth::id::kPatchNameRequest;
    p.fAsks.erase(std::remove(p.fAsks.begin(), p.fAsks.end(), ask), p.fAsks.end());
  }
};

inline std::unique_ptr<NSRavlin::CLoopbackBackend>& NextService() {
  static std::unique_ptr<NSRavlin::CLoopbackBackend> service;
  return service;
}
inline std::unique_ptr<NSRavlin::CMIDIService> TakeNextService() { return std::move(NextService()); }

// The editor's link to one simulated synthesizer on port 0, and to a
// second one, when asked for, listed after it (OpenSecond opens port 1 on it).
class SynthLink {
 public:
  explicit SynthLink(simsynth::Model model, uint32_t seed = 1, const simsynth::Model* second = nullptr)
      : fSim(model, seed) {
    EXPECT_TRUE(testsupport::UseApplicationResourceFile());
    fSim.SetVersion(2, 30);  // the stand-in application is 2.3.4
    NextService() = std::make_unique<NSRavlin::CLoopbackBackend>(NSRavlin::CLoopbackBackend::ECompletion::kManual);
    fLoopback = NextService().get();
    fPeer = &fLoopback->AddPeer("Quorvex Out", "Quorvex In");
    fSim.AttachLoopback(*fPeer);
    if (second != nullptr) {
      fSecondSim = std::make_unique<simsynth::SimSynth>(*second, seed + 1);
      fSecondSim->SetVersion(2, 30);
      fSecondSim->AttachLoopback(fLoopback->AddPeer("Second Out", "Second In"));
    }
    CMoleculeFactory::gFactory = &fFactory;
    CSynth::InstallSynthModels(fPatches);
    NSRavlin::SetMIDIServiceFactory(&TakeNextService);
    fManager = std::make_unique<CPortManager>();
    NSRavlin::SetMIDIServiceFactory(nullptr);
  }
  ~SynthLink() {
    fLoopback->RunCompletions();
    fManager.reset();
    CSynthPort::SetSynthModelCreator(nullptr);
    CSynthMoleculeHandlerABC::Install(nullptr);
    CMoleculeFactory::gFactory = nullptr;
  }

  // The synth models made from now on reach their patches through `patches`
  // (the patch manager's link) instead of the stand-in.
  void UsePatchLink(CSynthPatchLinkABC& patches) { CSynth::InstallSynthModels(patches); }
  void Open(TPortNumber port = 0) {
    fPort = port;
    fManager->CreateMidiPort(port, 0, 0);
  }
  void OpenSecond() { fManager->CreateMidiPort(1, 1, 1); }
  // One idle pass of the editor, then the synthesizer answers; 1 ms passes.
  void Step() {
    // Sends complete before the pass, so that a port closed in it has
    // nothing in flight to wait for.
    fLoopback->RunCompletions();
    fManager->Idle();
    fLoopback->RunCompletions();
    fSim.Pump();
    if (fSecondSim) fSecondSim->Pump();
    fClock.AdvanceMS(1);
  }
  // Steps until `done` (true) or `limit` steps have passed (false).
  bool RunUntil(const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  bool Active() const { return fManager->IsPortActive(fPort); }
  CSynth* Synth() const { return Active() ? fManager->GetSynth(fPort) : nullptr; }
  // Found, and everything fetched: settings, selection, voices, sessions,
  // the patches' own data and the flash names.
  bool Settled() const { return Settled(fPort); }
  bool Settled(TPortNumber port) const {
    CSynth* synth = fManager->IsPortActive(port) ? fManager->GetSynth(port) : nullptr;
    if (synth == nullptr || synth->IsSynthLocked() || !synth->IsSynthNameAvailable() ||
        synth->fSlotSelectionInfoDirty || synth->fCurrentVoiceInfoDirty || synth->GetFlashData()->fDirty)
      return false;
    for (unsigned char slot = 0; slot < synth->GetNumberOfSlots(); ++slot) {
      if (synth->IsSlotLocked(slot)) return false;
    }
    return StandInPatchLink::Clean(*synth);
  }
  // Time passes without a step in between, then one step. Up to a second
  // counts towards the answer time; a longer gap is a pause of the editor
  // that does not.
  void After(uint32_t ms) {
    fClock.AdvanceMS(ms);
    Step();
  }

  testsupport::TestClock fClock;
  linktest::StandInApplication fApplication;
  linktest::StandInPreferences fPreferences;
  CMoleculeFactory fFactory;
  StandInPatchLink fPatches;
  simsynth::SimSynth fSim;
  NSRavlin::CLoopbackBackend* fLoopback = nullptr;
  NSRavlin::CLoopbackPeer* fPeer = nullptr;  // the synthesizer's end
  std::unique_ptr<CPortManager> fManager;
  TPortNumber fPort = 0;
  std::unique_ptr<simsynth::SimSynth> fSecondSim;
};

}  // namespace synthtest
