#pragma once
// The application toolbar: the module palette, the top patch's morph knobs,
// cable toggles and settings, the load meters, and per MIDI port the slot
// buttons, the synthesizer's name and its flash usage.

#include <string>

#include "Core/Interface/ApplicationToolbar.h"
#include "Core/Interface/View.h"
#include "portable/Panel/ButtonUI.h"
#include "portable/Panel/ContainerInterfaces.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Panel/TextViewUI.h"
#include "portable/Toolbar/TBTabsView.h"
#include "portable/clipboard/ToolbarDragStarter.h"

class CPatch;

// The four morph-group knobs with their assignment labels.
class CMorphContainer : public NSRavlin::CGroupView, public CControlContainerInterface {
 public:
  explicit CMorphContainer(NSRavlin::CGroupView* parent);
  ~CMorphContainer() override;

  bool GetRequestedChange(unsigned char& group) const;
  void SetActiveGroup(unsigned char group);
  CPnlControl* GetMorphController(unsigned char group) const;
  const std::string& GetLabel(unsigned char group) const { return fLabels[group]; }
  unsigned char GetActiveGroup() const { return fActiveGroup; }

  void Click(const NSRavlin::CClickSpec& click) override;
  void Draw() override;
  void SetupState() override;
  void PositionSubViews() override;

  void AddControl(CPnlControl*) override {}
  void CtrlRequestParamChange(const CPnlControl* control, TParamValue value) override;
  void CtrlRequestMorphChange(const CPnlControl*, signed char) override {}
  void CtrlClick(const CPnlControl* control) override;
  void CtrlSecondClick(const CPnlControl*) override {}
  void CtrlRelease(const CPnlControl*) override {}
  void CtrlDoContextMenu(const CPnlControl* control, short x, short y) override;
  bool CtrlAutoAssignMorph(const CPnlControl*, signed char) override { return false; }
  void CtrlForceUpdateGraphics(CPnlControl*) override;
  signed char CtrlGetMorphDelta(const CPnlControl*) override { return 0; }
  TMorphGroup CtrlGetMorphGroup(const CPnlControl* control) override;
  bool CtrlGetFocus(const CPnlControl* control) override;
  CParamSpec CtrlGetParamSpec(const CPnlControl* control) override;
  void CtrlGetModuleName(std::string& name) override { name = "Morph"; }
  void CtrlGetParamName(const CPnlControl* control, std::string& name) override;
  TParamValue CtrlGetDefaultValue(const CPnlControl*) override { return 0; }

  // The label text of one group from the patch's maps.
  static std::string MakeLabel(CPatch& patch, unsigned char group);

 private:
  int IndexOf(const CPnlControl* control) const;

  CPnlSmallKnob* fKnobs[4] = {};
  CTextView* fViews[4] = {};
  std::string fLabels[4];
  bool fRequestChangeFlag = false;
  unsigned char fRequestedGroup = 0;
  unsigned char fActiveGroup = 0;
};

class CTBWindow : public NSRavlin::CApplicationToolbar {
 public:
  static constexpr int16_t kHeight = 66;

  // The background of the whole toolbar; its right edge carries the bevel.
  class CTBBackView : public NSRavlin::CSolidColorGroupView {
   public:
    using NSRavlin::CSolidColorGroupView::CSolidColorGroupView;
    void PositionChanged(const NSRavlin::CLocalRect* oldRect, const NSRavlin::CLocalRect* newRect) override;
  };

  // A caption the toolbar draws on its background: text, baseline x and y.
  struct SLabel {
    const char* fText;
    int16_t fX;
    int16_t fY;
  };
  static const SLabel kLabels[8];
  static constexpr uint32_t kLoadMarkBitmap = 314;

  // The flash usage of one port: 0..1000 tenths of a percent.
  class CFlashMeter : public NSRavlin::CView {
   public:
    explicit CFlashMeter(NSRavlin::CGroupView* parent);
    void SetLoad(int32_t load);
    void Hide();
    void Show();
    int32_t GetLoad() const { return fLoad; }
    bool IsHidden() const { return fHidden; }
    void Draw() override;
    void UpdateGraphics() override;

   private:
    int32_t fLoad = 0;
    NSRavlin::CLocalRect fShownRect;
    bool fDrawFlag = false;
    bool fHidden = false;
  };

  CTBWindow();
  ~CTBWindow() override;
  void Dispose();

  unsigned char GetFocusedMorphGroup() const { return fFocusedMorphGroup; }
  CPnlControl* GetMorphController(unsigned char group) const;
  void SetupLoadMeter(CPatch* patch, EContext context);

  void Draw() override;
  void HandleChangeRequests() override;
  void SetupState() override;
  void Activate() override;
  void Idle() override;
  void PositionSubViews() override;

  // The load meter's text and value for a critical load (a percentage) of
  // a resource type (0: cycles, else memory).
  static std::string LoadText(float value, int type);

  static CTBWindow* gToolbar;

  CTBBackView* fBKView = nullptr;
  CTBTabsView* fTabs = nullptr;
  CMorphContainer* fMorphContainer = nullptr;
  CBitmapCheckButton* fCables[7] = {};
  CTextPushButton* fShake = nullptr;
  CLeftRightButton* fVoiceUpDn = nullptr;
  CLoadMeter* fSumLoad = nullptr;
  CLoadMeter* fPolyLoad = nullptr;
  CUpDownButton* fPortamentoUpDn = nullptr;
  CTextCheckButton* fPortamentoBtn = nullptr;
  CTextView* fPortamentoView = nullptr;
  CUpDownButton* fBendUpDn = nullptr;
  CTextView* fBendView = nullptr;
  CTextView* fReq = nullptr;
  CTextView* fCur = nullptr;
  CTextView* fPatch = nullptr;
  CTextView* fSynths[4] = {};
  CFlashMeter* fFlashMeters[4] = {};
  CSlotButton* fSlots[4][4] = {};
  unsigned char fFocusedMorphGroup = 0;

 private:
  void HandleSlotButtons();
  void HandlePatchControls(CPatch& patch);
  void OpenPatchNameDialog(CPatch& patch);
  CToolbarDragStarter fDragStarter;
  // The patch name was clicked; the rename dialog waits for the button to
  // come up, so that the click ends before the dialog's own loop starts.
  bool fPatchNameRequested = false;
};
