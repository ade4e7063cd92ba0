#pragma once
// Panel items under test: a recording container that implements every
// container interface as a module would (values set back as the module
// does, morphs, focus), and a small panel subclass on a recording area.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Core/InputSource.h"
#include "Panel/PanelTestSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/Panel/Panel.h"
#include "portable/Panel/PanelAreaInterface.h"
#include "portable/Panel/PanelButton.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelInfo.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/PanelMeter.h"

namespace paneltest {

// Every call a container receives, as text: "click 0", "value 0 12",
// "morph 0 -3", "release 0", "assign 0 1" ...
class CRecordingContainer : public CSolidColorGroupView,
                            public CControlContainerInterface,
                            public CCustomContainerInterface,
                            public CHoleContainerInterface,
                            public CBlinkContainerInterface {
 public:
  explicit CRecordingContainer(CGroupView* parent) : CSolidColorGroupView(parent) {
    const CLocalRect all(0, 0, 320, 200);
    Position(&all);
  }

  // --- controls
  void AddControl(CPnlControl* control) override { fControls.push_back(control); }
  int No(const CPnlControl* control) const {
    for (size_t i = 0; i < fControls.size(); ++i)
      if (fControls[i] == control) return int(i);
    return -1;
  }
  void Log(const std::string& what, const CPnlControl* c, const std::string& more = "") {
    fCalls.push_back(what + " " + std::to_string(No(c)) + (more.empty() ? "" : " " + more));
  }
  void CtrlRequestParamChange(const CPnlControl* c, TParamValue value) override {
    Log("value", c, std::to_string(int(value)));
    if (fApply) const_cast<CPnlControl*>(c)->fVal = value;
  }
  void CtrlRequestMorphChange(const CPnlControl* c, signed char delta) override {
    Log("morph", c, std::to_string(int(delta)));
    if (fApply) fDelta[No(c)] = delta;
  }
  void CtrlClick(const CPnlControl* c) override { Log("click", c); }
  void CtrlSecondClick(const CPnlControl* c) override { Log("second", c); }
  void CtrlRelease(const CPnlControl* c) override { Log("release", c); }
  void CtrlDoContextMenu(const CPnlControl* c, short, short) override { Log("menu", c); }
  bool CtrlAutoAssignMorph(const CPnlControl* c, signed char delta) override {
    Log("assign", c, std::to_string(int(delta)));
    if (fGroup.count(No(c))) return true;
    if (!fFreeMorph) return false;
    fGroup[No(c)] = 0;
    fDelta[No(c)] = delta;
    return true;
  }
  void CtrlForceUpdateGraphics(CPnlControl* c) override { c->UpdateGraphics(); }
  signed char CtrlGetMorphDelta(const CPnlControl* c) override {
    auto it = fDelta.find(No(c));
    return it == fDelta.end() ? 0 : it->second;
  }
  TMorphGroup CtrlGetMorphGroup(const CPnlControl* c) override {
    auto it = fGroup.find(No(c));
    return it == fGroup.end() ? TMorphGroup(4) : TMorphGroup(it->second);
  }
  bool CtrlGetFocus(const CPnlControl* c) override { return No(c) == fFocus; }
  CParamSpec CtrlGetParamSpec(const CPnlControl* c) override {
    return CParamSpec(kPoly, 1, static_cast<unsigned char>(No(c)));
  }
  void CtrlGetModuleName(std::string& name) override { name = "Test"; }
  void CtrlGetParamName(const CPnlControl* c, std::string& name) override { name = "P" + std::to_string(No(c)); }
  TParamValue CtrlGetDefaultValue(const CPnlControl*) override { return 0; }

  // --- custom items
  void AddCustom(CPnlCustom* custom) override { fCustoms.push_back(custom); }
  void CustomRequestChange() override { fCalls.push_back("custom"); }
  void CustomDependencyRequestChange() override { fCalls.push_back("dependency"); }
  TParamValue CustomGetParamValue(unsigned char paramNo) override {
    return paramNo < fControls.size() ? fControls[paramNo]->fVal : TParamValue(0);
  }
  unsigned char CustomGetParamNo(const CPnlControl* c) override { return static_cast<unsigned char>(No(c)); }
  void CustomGetHintText(unsigned char paramNo, std::string& text) override { text = "#" + std::to_string(paramNo); }

  // --- connectors
  int HoleNo(const CPnlHole* h) const {
    for (size_t i = 0; i < fHoles.size(); ++i)
      if (fHoles[i] == h) return int(i);
    return -1;
  }
  void LogHole(const std::string& what, const CPnlHole* h) { fCalls.push_back(what + " h" + std::to_string(HoleNo(h))); }
  void AddInHole(CPnlInHole* h) override { fHoles.push_back(h); }
  void AddOutHole(CPnlOutHole* h) override { fHoles.push_back(h); }
  void HoleBeginCableMove(CPnlHole* h) override { LogHole("move", h); }
  void HoleBeginCableDrag(CPnlHole* h) override { LogHole("drag", h); }
  void HoleDoContextMenu(const CPnlHole* h, short, short) override { LogHole("holemenu", h); }
  void HoleClick(const CPnlHole* h, short, short) override { LogHole("holeclick", h); }
  void HoleRelease(const CPnlHole* h) override { LogHole("holerelease", h); }
  CConnectorSpec HoleGetConnectorSpec(const CPnlHole* h) override {
    return CConnectorSpec(1, static_cast<unsigned char>(HoleNo(h)), h->IsOutput(), kCableColorAudio);
  }
  CConnectorSpec HoleGetCableChainID(const CPnlHole* h) override {
    auto it = fChain.find(HoleNo(h));
    return it == fChain.end() ? HoleGetConnectorSpec(h) : it->second;
  }
  bool HoleIsInTree(const CPnlHole* h) override { return fPlugged.count(HoleNo(h)) != 0; }
  bool HoleIsLeafNode(const CPnlHole*) override { return true; }
  bool HoleIsForced2ACode() override { return fForced; }

  // --- blink
  void AddBlinkCount(unsigned char count) override { fBlinkCount += count; }

  std::vector<std::string> Take() {
    std::vector<std::string> calls;
    calls.swap(fCalls);
    return calls;
  }

  std::vector<CPnlControl*> fControls;
  std::vector<CPnlCustom*> fCustoms;
  std::vector<CPnlHole*> fHoles;
  std::vector<std::string> fCalls;
  std::map<int, signed char> fDelta;
  std::map<int, int> fGroup;
  std::map<int, CConnectorSpec> fChain;
  std::map<int, bool> fPlugged;
  bool fApply = true;  // set values back as the module does
  bool fFreeMorph = true;
  bool fForced = false;
  int fFocus = -1;
  int fBlinkCount = 0;
};

using Calls = std::vector<std::string>;

}  // namespace paneltest
