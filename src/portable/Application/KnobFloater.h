#pragma once
// The knob floater: the synthesizer's 18 assignable front-panel knobs and
// its pedal, aftertouch and foot switch as the top patch's knob map assigns
// them. A floater knob acts on the real panel control of its parameter, as
// if that control had been used; the floater keeps no model of its own and
// re-reads the top patch at every set-up pass.

#include <string>

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/ControlView.h"
#include "Core/Interface/FloaterWindow.h"
#include "Core/Interface/View.h"
#include "Core/Interface/WindowToggler.h"
#include "portable/Application/ToolWindowPrefs.h"
#include "portable/Panel/ContainerInterfaces.h"
#include "portable/Panel/PanelKnob.h"

class CPatch;

// Lit while its knob is assigned.
class CFloaterLED : public NSRavlin::CControlView {
 public:
  static constexpr uint32_t kOnBitmapID = 212;
  static constexpr uint32_t kOffBitmapID = 217;
  static constexpr int16_t kSize = 7;

  explicit CFloaterLED(NSRavlin::CGroupView* parent);
  void Set(bool on);
  bool IsOn() const { return fIsOn; }
  void Draw() override;

 private:
  bool fIsOn = false;
};

// Module name over parameter name, centred and shortened to fit.
class CFloaterNameView : public NSRavlin::CView {
 public:
  static constexpr int16_t kWidth = 43;
  static constexpr int16_t kHeight = 20;

  explicit CFloaterNameView(NSRavlin::CGroupView* parent);
  void Draw() override;
  virtual void SetModuleName(std::string name);
  virtual void SetParamName(std::string name);
  const std::string& GetModuleName() const { return fModuleName; }
  const std::string& GetParamName() const { return fParamName; }

 private:
  std::string fModuleName;
  std::string fParamName;
  std::string fDrawnModuleName;
  std::string fDrawnParamName;
};

// One floater knob with its LED and names; the views live in the container.
class CFloaterKnobGroup {
 public:
  explicit CFloaterKnobGroup(NSRavlin::CGroupView* container);

  void PositionXY(int16_t x, int16_t y);
  void SetValue(int value);
  void SetAssigned();
  void SetDeAssigned();
  bool IsAssigned() const { return fIsAssigned; }
  CPnlMediumKnob& GetKnob() { return fKnob; }
  CPnlControl* GetCtrlPtr() { return &fKnob; }
  CFloaterNameView& GetNameView() { return fNameView; }
  const CFloaterLED& GetLED() const { return fLED; }
  // The strip below the knob that a focus mark leaves behind.
  void Draw(NSRavlin::CCanvas& canvas);

 private:
  CPnlMediumKnob fKnob;
  CFloaterLED fLED;
  CFloaterNameView fNameView;
  bool fIsAssigned = false;
};

class CKnobFloaterContainer : public NSRavlin::CSolidColorGroupView, public CControlContainerInterface {
 public:
  static constexpr int kKnobCount = 18;
  static constexpr int kCtrlCount = 3;
  // The knob numbers of the pedal, aftertouch and foot switch.
  static constexpr unsigned char kCtrlKnobs[kCtrlCount] = {19, 20, 22};
  static constexpr uint32_t kIconBitmapID = 316;

  explicit CKnobFloaterContainer(NSRavlin::CGroupView* parent);
  ~CKnobFloaterContainer() override;

  void Click(const NSRavlin::CClickSpec& click) override;
  void DrawExceptSubViews() override;
  void UpdateGraphics() override;
  void SetupState() override;
  void PositionSubViews() override;

  void AddControl(CPnlControl*) override {}
  void CtrlRequestParamChange(const CPnlControl* control, TParamValue value) override;
  void CtrlRequestMorphChange(const CPnlControl* control, signed char delta) override;
  void CtrlClick(const CPnlControl* control) override;
  void CtrlSecondClick(const CPnlControl* control) override;
  void CtrlRelease(const CPnlControl* control) override;
  void CtrlDoContextMenu(const CPnlControl* control, short x, short y) override;
  bool CtrlAutoAssignMorph(const CPnlControl*, signed char) override { return false; }
  void CtrlForceUpdateGraphics(CPnlControl* control) override;
  signed char CtrlGetMorphDelta(const CPnlControl* control) override;
  TMorphGroup CtrlGetMorphGroup(const CPnlControl* control) override;
  bool CtrlGetFocus(const CPnlControl* control) override;
  CParamSpec CtrlGetParamSpec(const CPnlControl* control) override;
  void CtrlGetModuleName(std::string& name) override;
  void CtrlGetParamName(const CPnlControl* control, std::string& name) override;
  TParamValue CtrlGetDefaultValue(const CPnlControl* control) override;

  CFloaterKnobGroup& GetKnobGroup(int index) { return *fKnobs[index]; }
  CFloaterNameView& GetCtrlView(int index) { return *fCtrls[index]; }
  bool IsPinnetOutlined() const { return fDrawnPinnetState; }

  // Module and parameter line of an assigned parameter.
  static void MakeNames(const CParamSpec& param, CPnlControl& control, std::string& module, std::string& paramName);

 private:
  // The knob's index 0..17, or 127 for a control that is not a floater knob.
  unsigned char IndexOf(const CPnlControl* control) const;
  // The real panel control of the floater knob's parameter, or null.
  CPnlControl* ActualControl(const CPnlControl* control) const;
  // The call on the actual control's container; `none` without one.
  template <class Call, class Result>
  Result Forward(const CPnlControl* control, Result none, Call call) const;

  CFloaterKnobGroup* fKnobs[kKnobCount] = {};
  CFloaterNameView* fCtrls[kCtrlCount] = {};
  bool fPinnetState = false;
  bool fDrawnPinnetState = false;
};

class CKnobFloater : public NSRavlin::CFloaterWindow,
                     public TToolWindowPrefs<&CPrefManager::SPreferenceData::fKnobFloaterOpen,
                                             &CPrefManager::SPreferenceData::fKnobFloaterPosition> {
 public:
  static constexpr int16_t kWidth = 320;
  static constexpr int16_t kHeight = 180;

  CKnobFloater();
  ~CKnobFloater() override;

  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override;
  void GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth, int16_t* maxHeight) override;

  static NSRavlin::CGlobalRect GetDefaultPosition();
  static NSRavlin::CGlobalRect DefaultPositionOn(const NSRavlin::CGlobalRect& screen);

  CKnobFloaterContainer& GetContainer() { return fContainer; }

 private:
  CKnobFloaterContainer fContainer;
};

using CKnobFloaterToggler = NSRavlin::CWindowToggler<CKnobFloater>;
