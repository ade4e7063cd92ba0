/*
 * Declares a panel that is also the container its own items report to. The item lists give the
 * module its shape: their sizes are the parameter and connector counts, so those counts mean
 * nothing until the items have been added. Items identify themselves by pointer, and lookups such
 * as GetParamNo and SpecOf turn that pointer into a number and then into an address within the
 * patch. Requests that leave the module go through the area the panel lies on, which is looked up
 * on demand and must be forgotten when the module is taken out of it.
 */
#pragma once
// One module of a patch area: the model (type, id, parameter values held by
// its controls, custom data held by its custom items, connectors) and its
// panel. Items call it through the container interfaces; it turns their
// calls into molecules sent through the patch, hints on the area and menus.

#include <string>
#include <vector>

#include "portable/Modules/ModuleOwnerInterfaces.h"
#include "portable/Modules/ModuleParamSource.h"
#include "portable/Panel/Panel.h"
#include "portable/Panel/SuperViewCast.h"

// Forward declarations are enough because this header uses these classes by pointer or reference;
// code that calls into them needs their own headers.
class CBuildModule;
class CPnlLed;
class CPnlInHole;
class CPnlOutHole;

// CModuleParamSourceABC has a protected, non-virtual destructor, so a module cannot be deleted
// through that base; delete it as a CModule.
class CModule : public CPanel, public CBlinkContainerInterface, public CModuleParamSourceABC {
 public:
  CModule(const CBuildModule& builder, NSRavlin::CGroupView* area, int column, int row);
  ~CModule() override;

  // Every control's maximum and default; throws nothing, sends nothing.
  void Init();
  CPatchModuleABC* Clone() const override;
  void Copy(const CModule& source);

  void ConnectLed(CPnlLed& led);
  // Takes the two controls, while the descriptor's method of the same name takes parameter
  // numbers.
  void AddLinkedMorphParams(const CPnlControl& a, const CPnlControl& b);

  // --- parameters
  void SetParam(unsigned char paramNo, TParamValue value) override;
  // Also answers CModuleParamSourceABC: a display text that depends on a second parameter reads
  // that parameter's value here.
  TParamValue GetParam(unsigned char paramNo) const override;
  TParamValue GetMaxParam(unsigned char paramNo) const;
  CPnlControl* GetControl(unsigned char paramNo) const;
  unsigned char GetParamNo(const CPnlControl* control) const;
  // One control counts as one parameter. The size is narrowed to a byte, so 256 controls would
  // read as 0; a table-driven descriptor stops at 254 parameters, because 255 stands for "not
  // set".
  unsigned char GetParamCount() const override { return static_cast<unsigned char>(fControlList.size()); }
  // Forwards to GetControl, so both names treat a number without a control in the same way.
  CPnlControl* GetParamControl(unsigned char paramNo) const override { return GetControl(paramNo); }
  unsigned char GetType() const override;
  const SModuleResourceSpec* GetModuleResourceSpec() const override;
  virtual bool HasBCode() const;
  bool IsControlMorphable(const CPnlControl* control) const;
  CParamSpec GetLinkedParam(const CPnlControl* control) const;
  bool IsParamMorphed(unsigned char paramNo) const;
  TParamValue GetMorphAbsValue(unsigned char paramNo) const;

  // --- custom data
  void GetCustomData(CCustomData& data) const;
  CCustomData GetCustomData() const override;
  void SetCustomData(const CCustomData& data) override;

  // --- connectors
  unsigned char GetInputCount() const override { return static_cast<unsigned char>(fInHoleList.size()); }
  // Counts the holes this panel really has, unlike the factory's GetOutputCount, which gives 15
  // for any registered type. A module with 2 out holes answers 2 here and 15 there.
  unsigned char GetOutputCount() const override { return static_cast<unsigned char>(fOutHoleList.size()); }
  EConnectorColor GetConnectorColor(const CConnector& connector) const override;
  CPnlHole* GetHole(const CConnectorSpec& connector) const override;
  unsigned char GetConnectorNo(const CPnlHole* hole) const;
  void GetConnectorAbsCenter(const CConnectorSpec& connector, TPixel& center) const override;
  void RegisterConnectors(CCableDragDropManager& manager);
  void UnRegisterConnectors(CCableDragDropManager& manager) override;

  // --- hints
  void GetParamHintCenter(unsigned char paramNo, TPixel& center) const;
  // The number is ignored, so true does not prove that the parameter exists.
  bool CanShowParamHint(unsigned char) const { return true; }
  void ShowModuleNameHint();
  void GetHintText(unsigned char paramNo, std::string& text) const;
  void GetHintTextWithMorph(unsigned char paramNo, std::string& text) const;
  void GetHintTextForParamControllerValue(unsigned char paramNo, std::string& text) const;

  void CleanAllDirtyFlags();
  void ReleaseAllDragOperations();
  virtual void Blink(uint16_t value);

  void PanelSecondClick(short x, short y) override;

  // --- control container
  void AddControl(CPnlControl* control) override;
  void CtrlRequestParamChange(const CPnlControl* control, TParamValue value) override;
  void CtrlRequestMorphChange(const CPnlControl* control, signed char delta) override;
  void CtrlDoContextMenu(const CPnlControl* control, short x, short y) override;
  void CtrlClick(const CPnlControl* control) override;
  void CtrlSecondClick(const CPnlControl* control) override;
  void CtrlRelease(const CPnlControl* control) override;
  bool CtrlAutoAssignMorph(const CPnlControl* control, signed char delta) override;
  void CtrlMouseEntered(const CPnlControl* control) override;
  void CtrlMouseExited(const CPnlControl* control) override;
  void CtrlForceUpdateGraphics(CPnlControl* control) override;
  signed char CtrlGetMorphDelta(const CPnlControl* control) override;
  TMorphGroup CtrlGetMorphGroup(const CPnlControl* control) override;
  bool CtrlGetFocus(const CPnlControl* control) override;
  CParamSpec CtrlGetParamSpec(const CPnlControl* control) override;
  void CtrlGetModuleName(std::string& name) override;
  void CtrlGetParamName(const CPnlControl* control, std::string& name) override;
  TParamValue CtrlGetDefaultValue(const CPnlControl* control) override;

  // --- custom container
  void AddCustom(CPnlCustom* custom) override;
  void CustomRequestChange() override;
  void CustomDependencyRequestChange() override;
  TParamValue CustomGetParamValue(unsigned char paramNo) override;
  unsigned char CustomGetParamNo(const CPnlControl* control) override;
  void CustomGetHintText(unsigned char paramNo, std::string& text) override;

  // --- connector container
  void AddInHole(CPnlInHole* hole) override;
  void AddOutHole(CPnlOutHole* hole) override;
  void HoleBeginCableMove(CPnlHole* hole) override;
  void HoleBeginCableDrag(CPnlHole* hole) override;
  void HoleDoContextMenu(const CPnlHole* hole, short x, short y) override;
  CConnectorSpec HoleGetConnectorSpec(const CPnlHole* hole) override;
  CConnectorSpec HoleGetCableChainID(const CPnlHole* hole) override;
  bool HoleIsInTree(const CPnlHole* hole) override;
  bool HoleIsLeafNode(const CPnlHole* hole) override;
  bool HoleIsForced2ACode() override;
  void HoleClick(const CPnlHole* hole, short x, short y) override;
  void HoleRelease(const CPnlHole* hole) override;

  // The sum is narrowed back to a byte and so runs modulo 256: 250 plus 10 leaves 4.
  void AddBlinkCount(unsigned char count) override { fBlink = static_cast<unsigned char>(fBlink + count); }

  // Resolves the area from this panel's super-view through fArea, so the answer depends on where
  // the panel lies at the time.
  CModuleAreaInterface* GetModuleArea() const { return fArea.Get(*this); }
  // The area takes the module out of its view: the next area the module
  // is placed in is cast afresh.
  void ForgetModuleArea() { fArea.Forget(); }
  // An area may belong to no patch, in which case its GetModulePatch answers null.
  CModulePatchInterface* GetPatch() const;

  // Walks the controls in numbering order; navigates in the type's edit order.
  class CParameterIterator {
   public:
    CParameterIterator(const CModule* module, unsigned char start);
    // Compares with the current list size on each call, so a control added during a walk extends
    // it. With 3 controls the positions 0, 1 and 2 are valid and 3 is the end.
    bool IsAtEnd() const { return fNo >= fModule->fControlList.size(); }
    CParameterIterator& operator++();
    CPnlControl* operator*() const;
    unsigned char GetParamNo() const;
    void NavNextParam();
    void NavPrevParam();

   private:
    // Borrowed: it must not be null and must outlive the iterator, because IsAtEnd reads the
    // control list through it.
    const CModule* fModule;
    unsigned char fNo;
  };

  std::vector<CPnlInHole*> fInHoleList;
  std::vector<CPnlOutHole*> fOutHoleList;
  // The order here is the parameter numbering and the size is the parameter count, so inserting or
  // removing in the middle would renumber the parameters behind it.
  std::vector<CPnlControl*> fControlList;
  std::vector<CPnlCustom*> fCustomList;
  // Null until a light is connected, so code using it must allow for a module without one.
  CPnlLed* fLed = nullptr;
  unsigned char fBlink = 0;

  // Static, as are the two values below: the program keeps one set for all modules, and whichever
  // module writes last replaces what another left.
  static const CPnlControl* gUndoControl;
  static signed char gUndoMorphDelta;
  static TParamValue gUndoParamValue;

 private:
  bool IsParamNo(unsigned char paramNo, unsigned int line) const;
  // Reads fContext and fID at each call, so a new spec follows a change of either. It does not
  // check paramNo.
  CParamSpec SpecOf(unsigned char paramNo) const { return CParamSpec(fContext, fID, paramNo); }
  // The bytes the items need: what they write out now.
  std::size_t CustomDataSizeUsed() const;

  TSuperViewCast<CModuleAreaInterface> fArea;
};
