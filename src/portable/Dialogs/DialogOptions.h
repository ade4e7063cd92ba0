#pragma once
// The editor's own options: cable style, how knobs follow the mouse,
// automatic upload and the two window-handling switches. Nothing changes
// until OK, which stores them, applies the cable style and the knob mode
// at once and saves the preferences file.
//
// Made with new and shown with Prime, without a modal loop of its own (the
// menus stay usable); the framework deletes it when it closes.

#include <cstdint>

#include "Core/Interface/BorderView.h"
#include "Core/Interface/CheckBoxView.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/RadioButtonView.h"
#include "Core/Interface/WindowKinds.h"

class CDialogOptions : public NSRavlin::CModalDialog {
 public:
  static constexpr int16_t kResourceID = 133;
  static constexpr int32_t kSaveFailedAlert = 500128006;

  CDialogOptions();
  ~CDialogOptions() override;

  uint32_t GetContextHelpID() override { return 40; }
  void HandleChangeRequests() override;

  void SetControls();
  void Save();

  NSRavlin::CPushButtonView fOK;
  NSRavlin::CPushButtonView fCancel;
  NSRavlin::CGroupBoxView fGroupCableStyle;
  NSRavlin::CRadioButtonGroupView fRadioGroupCableStyle;
  NSRavlin::CRadioButtonView fRadioStyleStraight3D;
  NSRavlin::CRadioButtonView fRadioStyleCurved3D;
  NSRavlin::CRadioButtonView fRadioStyleStraight;
  NSRavlin::CRadioButtonView fRadioStyleCurved;
  NSRavlin::CGroupBoxView fGroupKnobMode;
  NSRavlin::CRadioButtonGroupView fRadioGroupKnobControl;
  NSRavlin::CRadioButtonView fRadioKnobCtrCircular;
  NSRavlin::CRadioButtonView fRadioKnobCtrHorizontal;
  NSRavlin::CRadioButtonView fRadioKnobCtrVertical;
  NSRavlin::CCheckBoxView fCheckAutoUpload;
  NSRavlin::CCheckBoxView fCheckMaximize;
  NSRavlin::CCheckBoxView fCheckRecycle;

  int16_t fCableStyle = 0;
  int16_t fKnobControl = 0;
  bool fAutoUpload = false;
  bool fMaximize = false;
  bool fRecycle = false;
};
