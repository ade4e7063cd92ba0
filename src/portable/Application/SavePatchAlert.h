#pragma once
// The alert of a patch that is not saved, as its window closes or the
// program quits: save it, do not save it, save none of the others, or
// cancel. Made with new, primed at the centre and run modally; the answer
// stays in the caller's variable.

#include <string>

#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Interface/WindowKinds.h"
#include "portable/Cables/PatchCanvasServices.h"

class CSavePatchAlert : public NSRavlin::CModalDialog {
 public:
  using EAnswer = CPatchWindowDialogsABC::ESaveAnswer;
  static constexpr int16_t kResourceID = 135;

  // `answer` starts as "save this" and holds the pressed button's answer.
  CSavePatchAlert(const std::string& name, bool allowSaveNone, EAnswer& answer);
  ~CSavePatchAlert() override;

  void HandleChangeRequests() override;

  static std::string MakeText(const std::string& name) { return "Patch    " + name + "    not Saved!"; }

  NSRavlin::CPushButtonView& GetButton(EAnswer answer);

 private:
  NSRavlin::CPushButtonView fOK;
  NSRavlin::CPushButtonView fCancel;
  NSRavlin::CPushButtonView fNoAll;
  NSRavlin::CPushButtonView fNo;
  NSRavlin::CStaticTextView fText;
  NSRavlin::CIconView fIcon;
  EAnswer* fAnswer;
};
