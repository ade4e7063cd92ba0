/*
 * Stands in for the module and the patch area around a panel item, so that items can be driven and
 * watched alone. Items add themselves to the container when constructed, and their place in
 * fControls or fHoles becomes their number, the key of the maps for morphs, nets and plugs. A test
 * fills the maps and flags, acts on the item, lets it fetch its state with UpdateGraphics and
 * compares the logged calls. The lists hold bare pointers and nothing here takes them out, so
 * numbers stay the same for the container's life.
 */
#pragma once
// Panel items under test: a recording container that implements every
// container interface as a module would (values set back as the module
// does, morphs, focus), and a small panel subclass on a recording area.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Core/Interface/InputSource.h"
#include "Panel/PanelTestSupport.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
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
  // The extra text is added only when present, so a click is logged without a trailing blank. That
  // matters because tests compare whole strings.
  void Log(const std::string& what, const CPnlControl* c, const std::string& more = "") {
    fCalls.push_back(what + " " + std::to_string(No(c)) + (more.empty() ? "" : " " + more));
  }
  void CtrlRequestParamChange(const CPnlControl* c, TParamValue value) override {
    Log("value", c, std::to_string(int(value)));
    // The interface passes the control as const, but a module would write the value back, so the
    // const is cast away. With fApply off the request is just logged and the control keeps its
    // value.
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
  // Logged even when refused. A control that already has a group gives true and keeps its group
  // and delta; with fFreeMorph off the answer is false; otherwise it gets group 0 and the delta,
  // whatever fApply says.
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
    // Looked up with find because [] would insert group 0 for an unassigned control, and
    // CtrlAutoAssignMorph takes any entry as assigned. Without an entry the answer is 4, one past
    // the groups 0 to 3.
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
  // The number indexes fControls; one past the end gives 0 instead of reading outside the list.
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
  // The h before the number keeps connectors apart from controls, which are counted separately: h0
  // and 0 are different items.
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
  // Without an entry in fChain the connector forms a net of its own and its own spec is the
  // answer; a test sets an entry to pretend that a cable leads to another connector.
  CConnectorSpec HoleGetCableChainID(const CPnlHole* h) override {
    auto it = fChain.find(HoleNo(h));
    return it == fChain.end() ? HoleGetConnectorSpec(h) : it->second;
  }
  // The presence of a key counts, not its value, so an entry holding false is still plugged.
  bool HoleIsInTree(const CPnlHole* h) override { return fPlugged.count(HoleNo(h)) != 0; }
  bool HoleIsLeafNode(const CPnlHole*) override { return true; }
  bool HoleIsForced2ACode() override { return fForced; }

  // --- blink
  void AddBlinkCount(unsigned char count) override { fBlinkCount += count; }

  // Swapping leaves fCalls empty, so each check sees just the calls since the last one.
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
  // -1 means that no control has the focus, as the numbers of registered controls start at 0.
  int fFocus = -1;
  int fBlinkCount = 0;
};

using Calls = std::vector<std::string>;

// The patch area: records what the panel asks and keeps the selection.
class CRecordingArea : public CSolidColorGroupView, public CPanelAreaInterface {
 public:
  explicit CRecordingArea(CGroupView* parent) : CSolidColorGroupView(parent) {
    const CLocalRect all(0, 0, 320, 200);
    Position(&all);
  }
  // The area keeps no set of its own: the selected state lives in the panel, and the area answers
  // by setting it there.
  void AddToSelection(CPanel* panel) override {
    fCalls.push_back("add");
    panel->SetSelectedAndInvalidate(true);
  }
  void RemoveFromSelection(CPanel* panel) override {
    fCalls.push_back("remove");
    panel->SetSelectedAndInvalidate(false);
  }
  void ClearSelection() override {
    fCalls.push_back("clear");
    // Every listed panel is walked, selected or not, through the bare pointers left by the
    // CTestPanel constructor, so they must all still exist.
    for (CPanel* p : fPanels) p->SetSelectedAndInvalidate(false);
  }
  void TriggCopyDragSelection(CPanel*, short x, short y) override {
    fCalls.push_back("drag " + std::to_string(x) + " " + std::to_string(y));
  }
  void InternalDeleteSelection() override { fCalls.push_back("delete"); }
  void UserBubbleOutput(CBubble& bubble) override {
    for (CMolecule* m : bubble) {
      // A name molecule is recorded with the name it carries; any other leaves just the word
      // molecule, one entry each.
      if (auto* name = dynamic_cast<CMModuleName*>(m)) fCalls.push_back("name " + name->fName);
      else fCalls.push_back("molecule");
    }
  }
  bool HasPatchView() override { return true; }
  // An empty fAnswer plays the cancelled dialog: the result is false and name is left alone.
  // Otherwise the answer replaces it. The name offered is logged before either.
  bool OpenPanelNameDlg(std::string& name, TPixel) override {
    fCalls.push_back("dialog " + name);
    if (fAnswer.empty()) return false;
    name = fAnswer;
    return true;
  }
  std::vector<CPanel*> fPanels;
  Calls fCalls;
  std::string fAnswer;
};

// Never looked at: the panel keeps the descriptor for the module.
alignas(16) inline const unsigned char gNoBuilder[64] = {};
// Only the reference has a use: the bytes hold no CBuildModule, so no member of it may be called
// or read.
inline const CBuildModule& NoBuilder() { return *reinterpret_cast<const CBuildModule*>(gNoBuilder); }

// A panel that answers the container interfaces with nothing.
class CTestPanel : public CPanel, public CBlinkContainerInterface {
 public:
  CTestPanel(CRecordingArea* area, uint32_t face = 0, int column = 0, int row = 0)
      : CPanel(area, NoBuilder(), face, column, row) {
    // Puts the panel in the area's list so that ClearSelection reaches it; the area has to exist
    // first.
    area->fPanels.push_back(this);
  }
  // --- the module's part
  unsigned char GetType() const override { return 1; }
  CPatchModuleABC* Clone() const override { return nullptr; }
  const SModuleResourceSpec* GetModuleResourceSpec() const override { return nullptr; }
  // Connector and parameter counts are 0 even when items have been added, so code that loops over
  // them by count finds none; tests reach the items through fControls and fHoles.
  unsigned char GetInputCount() const override { return 0; }
  unsigned char GetOutputCount() const override { return 0; }
  EConnectorColor GetConnectorColor(const CConnector&) const override { return kAudio; }
  CPnlHole* GetHole(const CConnectorSpec&) const override { return nullptr; }
  void GetConnectorAbsCenter(const CConnectorSpec&, TPixel&) const override {}
  void UnRegisterConnectors(CCableDragDropManager&) override {}
  unsigned char GetParamCount() const override { return 0; }
  CPnlControl* GetParamControl(unsigned char) const override { return nullptr; }
  void SetParam(unsigned char, TParamValue) override {}
  TParamValue GetParam(unsigned char) const override { return 0; }
  void SetCustomData(const CCustomData&) override {}
  CCustomData GetCustomData() const override { return CCustomData(); }
  // --- containers
  int No(const CPnlControl* c) const {
    for (size_t i = 0; i < fControls.size(); ++i)
      if (fControls[i] == c) return int(i);
    return -1;
  }
  void AddControl(CPnlControl* c) override { fControls.push_back(c); }
  // Requests are dropped, unlike in CRecordingContainer, so a request from a control on this panel
  // does not change its value.
  void CtrlRequestParamChange(const CPnlControl*, TParamValue) override {}
  void CtrlRequestMorphChange(const CPnlControl*, signed char) override {}
  // The kind of call is kept without a number; that is enough to tell a click on a control from
  // one on the panel.
  void CtrlClick(const CPnlControl*) override { fItemCalls.push_back("ctrl click"); }
  void CtrlSecondClick(const CPnlControl*) override { fItemCalls.push_back("ctrl second"); }
  void CtrlRelease(const CPnlControl*) override {}
  void CtrlDoContextMenu(const CPnlControl*, short, short) override { fItemCalls.push_back("ctrl menu"); }
  bool CtrlAutoAssignMorph(const CPnlControl*, signed char) override { return false; }
  signed char CtrlGetMorphDelta(const CPnlControl* c) override {
    auto it = fDelta.find(No(c));
    return it == fDelta.end() ? 0 : it->second;
  }
  TMorphGroup CtrlGetMorphGroup(const CPnlControl* c) override {
    auto it = fGroup.find(No(c));
    return it == fGroup.end() ? TMorphGroup(4) : TMorphGroup(static_cast<unsigned char>(it->second));
  }
  bool CtrlGetFocus(const CPnlControl* c) override { return No(c) == fFocus; }
  CParamSpec CtrlGetParamSpec(const CPnlControl*) override { return CParamSpec(); }
  void CtrlGetModuleName(std::string& name) override { name = fName; }
  void CtrlGetParamName(const CPnlControl*, std::string& name) override { name.clear(); }
  TParamValue CtrlGetDefaultValue(const CPnlControl*) override { return 0; }
  void AddCustom(CPnlCustom*) override {}
  void CustomRequestChange() override {}
  void CustomDependencyRequestChange() override {}
  TParamValue CustomGetParamValue(unsigned char) override { return 0; }
  unsigned char CustomGetParamNo(const CPnlControl*) override { return 0; }
  void CustomGetHintText(unsigned char, std::string&) override {}
  int HoleNo(const CPnlHole* h) const {
    for (size_t i = 0; i < fHoles.size(); ++i)
      if (fHoles[i] == h) return int(i);
    return -1;
  }
  void AddInHole(CPnlInHole* h) override { fHoles.push_back(h); }
  void AddOutHole(CPnlOutHole* h) override { fHoles.push_back(h); }
  void HoleBeginCableMove(CPnlHole*) override {}
  void HoleBeginCableDrag(CPnlHole*) override {}
  void HoleDoContextMenu(const CPnlHole*, short, short) override {}
  void HoleClick(const CPnlHole*, short, short) override {}
  void HoleRelease(const CPnlHole*) override {}
  CConnectorSpec HoleGetConnectorSpec(const CPnlHole*) override { return CConnectorSpec(); }
  CConnectorSpec HoleGetCableChainID(const CPnlHole*) override { return CConnectorSpec(); }
  bool HoleIsInTree(const CPnlHole* h) override { return fPlugged.count(HoleNo(h)) != 0; }
  bool HoleIsLeafNode(const CPnlHole*) override { return false; }
  bool HoleIsForced2ACode() override { return fForced; }
  void AddBlinkCount(unsigned char count) override { fBlinkCount += count; }

  // Overrides the panel's own second click, so a test sees whether the click reached the panel or
  // went to a control.
  void PanelSecondClick(short, short) override { fItemCalls.push_back("panel second"); }

  Calls fItemCalls;
  std::vector<CPnlControl*> fControls;
  std::vector<CPnlHole*> fHoles;
  // The maps are keyed by the place in fControls or fHoles and may stay empty: the answers are
  // then group 4, delta 0 and unplugged.
  std::map<int, int> fGroup;
  std::map<int, signed char> fDelta;
  std::map<int, bool> fPlugged;
  int fFocus = -1;
  bool fForced = false;
  int fBlinkCount = 0;
};


}  // namespace paneltest
