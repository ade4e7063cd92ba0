/*
 * Test doubles for a module's surroundings turn the calls they receive into short texts, so that a
 * test can compare what a module sent with an expected list. The area hands out the patch, and the
 * patch applies the bubbles it is sent straight back to the module under test, so control values
 * really change and undo steps pile up as a test goes on. The fixture ties these together: the
 * window comes first, then the area, the descriptor and the module, and the patch learns of the
 * module last. Teardown takes the module and the area apart before the window.
 */
#pragma once
// Modules under test: a small oscillator-like type (six controls, a linked
// pair, two read-outs, two connectors, an LED), a type without parameters,
// and recording doubles of the patch, the patch area and the editor.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Core/Interface/QtMenu.h"
#include "Modules/TestModuleTypes.h"
#include "Panel/PanelTestSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Modules/Infos.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleOwnerInterfaces.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Panel/PanelLed.h"

namespace moduletest {

using namespace NSRavlin;
using Calls = std::vector<std::string>;

// Tries the known molecule types in turn and falls back to "other", which is also the answer for a
// null pointer, since a dynamic_cast of null yields null. Values go through int so that they print
// as numbers: parameter 3 set to 100 reads "param 3 100".
inline std::string Describe(const CMolecule* m) {
  if (auto* p = dynamic_cast<const CMParamChange*>(m))
    return "param " + std::to_string(p->fParam) + " " + std::to_string(int(p->fValue));
  if (auto* p = dynamic_cast<const CMMorphChange*>(m))
    return "morph " + std::to_string(p->fParam) + " " + std::to_string(int(p->fDelta));
  if (auto* p = dynamic_cast<const CMCustomData*>(m)) {
    std::string text = "custom";
    for (unsigned char b : p->fData.GetBytes()) text += " " + std::to_string(b);
    return text;
  }
  return "other";
}
// Joins the molecules in bubble order with ", ", so two changes read "param 0 64, param 1 20". An
// empty bubble gives an empty text.
inline std::string Describe(const CBubble& bubble) {
  std::string text;
  for (const CMolecule* m : bubble) text += (text.empty() ? "" : ", ") + Describe(m);
  return text;
}

class CRecordingPatch : public CModulePatchInterface {
 public:
  // Plays a bubble into the module the way a patch would. Parameter and custom data changes go to
  // the module, while morph changes end up in the patch's own fMorphs. Without a module everything
  // is skipped, morph changes included.
  void Apply(const CBubble& bubble) {
    for (const CMolecule* m : bubble) {
      if (fModule == nullptr) continue;
      if (auto* p = dynamic_cast<const CMParamChange*>(m)) fModule->SetParam(p->fParam, p->fValue);
      else if (auto* d = dynamic_cast<const CMMorphChange*>(m))
        fMorphs.ChangeMorph(CParamSpec(d->fContext, d->fID, d->fParam), d->fDelta);
      else if (auto* c = dynamic_cast<const CMCustomData*>(m)) fModule->SetCustomData(c->fData);
    }
  }
  // Unlike Store, this records an empty bubble too, as "rt " with nothing after it, and counts it.
  void RealTimeBubbleOutput(CBubble& bubble) override {
    if (!fQuiet) fSent.push_back("rt " + Describe(bubble));
    Apply(bubble);
    ++fSentCount;
  }
  // An edit with an empty redo bubble changes nothing, so it is neither logged nor counted, and
  // the pair stays with the caller. Otherwise the patch takes the pair over and leaves the
  // caller's pointer null. That is why the move comes last: the lines before it still read the
  // redo bubble.
  void Store(std::unique_ptr<CUndoRedoPair>& pair, const char* how) {
    if (pair->fRedo->empty()) return;
    if (!fQuiet) fSent.push_back(std::string(how) + " " + Describe(*pair->fRedo));
    Apply(*pair->fRedo);
    ++fSentCount;
    fUndo.push_back(std::move(pair));
  }
  void UndoRealTimeBubbleOutput(std::unique_ptr<CUndoRedoPair>& pair) override {
    // The flag in the pair has to agree with the entry point used; a mismatch fails the running
    // test but the step is still stored.
    EXPECT_TRUE(pair->fIsRealTime);
    Store(pair, "rt-undo");
  }
  void UndoUserBubbleOutput(std::unique_ptr<CUndoRedoPair>& pair) override {
    EXPECT_FALSE(pair->fIsRealTime);
    Store(pair, "user-undo");
  }
  // Keeps the pair without applying, logging or counting it, so it shows up in Steps() but not in
  // fSent or fSentCount.
  void AddUndoRedoBubblePair(std::unique_ptr<CUndoRedoPair>& pair) override { fUndo.push_back(std::move(pair)); }
  void InternalSetFocus(const CParamSpec& param) override { fFocus = param; }
  const CParamSpec& GetFocus() const override { return fFocus; }
  bool HasPatchView() const override { return fHasView; }
  const CKnobMap& GetKnobMap() const override { return fKnobs; }
  const CCtrlMap& GetCtrlMap() const override { return fCtrls; }
  const CMorphMap& GetMorphMap() const override { return fMorphs; }
  CPnlControl* GetControllerFromParamSpec(const CParamSpec& param) const override {
    // The range check comes before GetControl, so a parameter number equal to the count already
    // gives null instead of reaching the module.
    if (fModule == nullptr || param.fModuleID != fModule->fID || param.fParamNo >= fModule->GetParamCount())
      return nullptr;
    return fModule->GetControl(param.fParamNo);
  }
  CModule* GetModuleFromParamSpec(const CParamSpec& param) const override {
    return fModule != nullptr && param.fModuleID == fModule->fID ? fModule : nullptr;
  }
  void InternalCableDisconnect(EContext, const CConnector& c) override { Cable("disconnect", c); }
  void InternalCableBreak(EContext, const CConnector& c) override { Cable("break", c); }
  void InternalCableDelete(EContext, const CConnector& c) override { Cable("delete", c); }
  void InternalRecolorCable(EContext, const CConnector& c, ECableColor color) override {
    Cable("colour " + std::to_string(int(color)), c);
  }
  // Gives texts such as "delete out0" or "colour 2 in1". Cable calls are logged even when fQuiet
  // is set and do not raise fSentCount.
  void Cable(const std::string& what, const CConnector& c) {
    fSent.push_back(what + (c.fIsOutput ? " out" : " in") + std::to_string(c.fConnectorNo));
  }
  // The redo bubbles of the stored steps.
  Calls Steps() const {
    // Each entry has the redo text first and the undo text after " / ", so changing parameter 0
    // from 64 to 70 reads "param 0 70 / param 0 64".
    Calls steps;
    for (const auto& pair : fUndo) steps.push_back(Describe(*pair->fRedo) + " / " + Describe(*pair->fUndo));
    return steps;
  }

  // Not owned. While it is null the patch finds no control or module and applies nothing.
  CModule* fModule = nullptr;
  CKnobMap fKnobs;
  CCtrlMap fCtrls;
  CMorphMap fMorphs;
  CParamSpec fFocus;
  bool fHasView = true;
  // Quiet: counts what it sends without describing it (no allocations).
  bool fQuiet = false;
  int fSentCount = 0;
  Calls fSent;
  std::vector<std::unique_ptr<CUndoRedoPair>> fUndo;
};

class CRecordingModuleArea : public CSolidColorGroupView, public CModuleAreaInterface {
 public:
  // Keeps a plain pointer to the patch, which therefore has to outlive the area.
  CRecordingModuleArea(CGroupView* parent, CRecordingPatch* patch) : CSolidColorGroupView(parent), fPatch(patch) {
    const CLocalRect all(0, 0, 320, 200);
    Position(&all);
  }
  CModulePatchInterface* GetModulePatch() override { return fPatch; }
  SAreaRect GetAbsOuterRect() override { return fOuter; }
  void InsertStaticParamHint(unsigned char id, unsigned char no) override { Log("static", id, no); }
  void InsertDelayedParamHint(unsigned char id, unsigned char no) override { Log("delayed", id, no); }
  void ConvertToTimeoutParamHint(unsigned char id, unsigned char no) override { Log("timeout", id, no); }
  void RemoveParamHint(unsigned char id, unsigned char no) override { Log("remove", id, no); }
  // The parameter spec is left out of the text, so a test cannot tell from the log which parameter
  // the hint was for.
  void InsertTimeoutHint(const std::string& text, short x, short y, const CParamSpec&) override {
    fCalls.push_back("hint " + text + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void CableHighLight(const CConnectorSpec& c) override { fCalls.push_back("highlight " + std::to_string(c.fConnectorNo)); }
  void CableRemoveHighLight() override { fCalls.push_back("unhighlight"); }
  void BeginCableDrag(CPnlHole*) override { fCalls.push_back("drag"); }
  void BeginCableMove(CPnlHole*) override { fCalls.push_back("move"); }
  void RegisterDropListner(CPnlHole*) override { fCalls.push_back("register"); }
  void RemoveDropListner(CPnlHole*) override { fCalls.push_back("unregister"); }
  // Returns the connector unchanged, so every connector counts as a chain of its own.
  CConnectorSpec GetCableChainID(const CConnectorSpec& c) override { return c; }
  // fInTree switches the answer for all connectors. With fOnlyOutputs set as well, outputs still
  // answer true and inputs false, which lets a test have the two ends of a cable differ.
  bool IsInTree(const CConnectorSpec& c) override { return fInTree && (c.fIsOutput || !fOnlyOutputs); }
  bool IsLeafNode(const CConnectorSpec&) override { return fLeaf; }
  void Log(const char* what, unsigned char id, unsigned char no) {
    fCalls.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(no));
  }

  CRecordingPatch* fPatch;
  SAreaRect fOuter{0, 0, 127 * 256, 1000};
  Calls fCalls;
  bool fInTree = false;
  bool fOnlyOutputs = false;
  bool fLeaf = false;
};

// Installs itself as the global gEditor for as long as it lives. Only one should exist at a time,
// since the destructor clears the pointer whoever set it last.
class CRecordingEditor : public CModuleEditorInterface {
 public:
  CRecordingEditor() { gEditor = this; }
  ~CRecordingEditor() { gEditor = nullptr; }
  bool GetFocusedMorphGroup(TMorphGroup& group) override {
    // Without a toolbar the caller's group is left as it was.
    if (!fHasToolbar) return false;
    group = fGroup;
    return true;
  }
  void ActivateAlertBox(int32_t alertID) override { fAlerts.push_back(alertID); }
  void RunMIDIControlDialog(const CCtrlMap&, TMIDICtrlNumber& current, EMIDIControlAction& action) override {
    // The incoming number has to be saved before the next line overwrites it with the scripted
    // answer. With the defaults the caller gets 11 back together with kCancel, so a test can check
    // that a cancelled dialog changes nothing.
    fDialogShown = int(current);
    current = fDialogCtrl;
    action = fDialogAction;
  }
  bool fHasToolbar = true;
  TMorphGroup fGroup{2};
  std::vector<int32_t> fAlerts;
  // Stays at -1 until a dialog has been run.
  int fDialogShown = -1;
  TMIDICtrlNumber fDialogCtrl{11};
  EMIDIControlAction fDialogAction = kCancel;
};

// The oscillator-like test type: testtypes::kOsc's six parameters, in and
// out, a master and a slave read-out (one byte of custom data each), an LED.
class CModuleTestOsc : public CModule {
 public:
  CModuleTestOsc(const CBuildModule& builder, CGroupView* area)
      : CModule(builder, area, 0, 0),
        fCCoarse(this, 10, 20),
        fCFine(this, 50, 20),
        fCWaveform(this, 90, 20),
        fCLevel(this, 130, 20),
        fCPolarity(this, 170, 20),
        fCAmount(this, 210, 20),
        fIInp1(this, 4, 40),
        fOOut1(this, 240, 40),
        fDInfo1(this, 10, 60, 60),
        fDInfo2(this, 80, 60, 60),
        fDInfo3(this, 150, 60, 60),
        fDInfo4(this, 240, 70) {
    // The read-outs hang on the controls their texts are made of: the first two on coarse and
    // fine, the third on level and polarity. The same pairs feed the two-value texts of kFine and
    // kLevel in the descriptor tests.
    fDInfo1.AddDependency(&fCCoarse);
    fDInfo1.AddDependency(&fCFine);
    fDInfo2.AddDependency(&fCCoarse);
    fDInfo2.AddDependency(&fCFine);
    fDInfo3.AddDependency(&fCLevel);
    fDInfo3.AddDependency(&fCPolarity);
    ConnectLed(fDInfo4);
  }
  ~CModuleTestOsc() override = default;
  CPnlSmallKnob fCCoarse, fCFine, fCWaveform, fCLevel, fCPolarity, fCAmount;
  CPnlAudioInHole fIInp1;
  CPnlAudioOutHole fOOut1;
  Infos::CMasterOscText fDInfo1;
  Infos::CSlaveOscText fDInfo2;
  Infos::CDefaultText fDInfo3;
  CPnlGreenLed fDInfo4;
};

// Adds no controls, connectors or read-outs, so what a test sees comes from the base class alone.
class CModuleTestSh : public CModule {
 public:
  CModuleTestSh(const CBuildModule& builder, CGroupView* area) : CModule(builder, area, 0, 0) {}
  ~CModuleTestSh() override = default;
};

// The patch and the editor are plain members, so they exist before SetUp builds the area and the
// module, and they are still there when TearDown destroys both.
class ModuleTest : public paneltest::PainterTest {
 public:
  void SetUp() override {
    PainterTest::SetUp();
    // Needs the window made by the base SetUp, whose root view becomes the parent.
    area = std::make_unique<CRecordingModuleArea>(window->GetRootView(), &patch);
    descriptor = std::make_unique<CModuleTypeDescriptor>(testtypes::kOsc);
    module = std::make_unique<CModuleTestOsc>(*descriptor, area.get());
    // Init runs before the patch knows the module, so anything looked up or sent through the patch
    // during it finds no module. From here on, specs with module ID 3 resolve to this one.
    module->Init();
    module->fID = 3;
    patch.fModule = module.get();
  }
  void TearDown() override {
    // The chooser and gUndoControl are global, so they are reset here to keep one test from
    // leaking into the next.
    if (fPicked) CNativeMenuManager::SetMenuChooser(nullptr);
    fPicked = false;
    CModule::gUndoControl = nullptr;
    // The module goes before the area it was built in, and the area before the window. The
    // descriptor is left to the fixture's own destruction and so outlives the module built from
    // it.
    module.reset();
    area.reset();
    PainterTest::TearDown();
  }

  CRecordingPatch patch;
  CRecordingEditor editor;
  std::unique_ptr<CRecordingModuleArea> area;
  std::unique_ptr<CModuleTypeDescriptor> descriptor;
  std::unique_ptr<CModuleTestOsc> module;
  bool fPicked = false;  // a test installed a menu chooser
};

}  // namespace moduletest
