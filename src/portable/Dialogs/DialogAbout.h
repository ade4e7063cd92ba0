#pragma once
// The about box: a picture, a notice, a model line, the editor's version
// and one button that closes it. Made with new, centred and run with
// DoModalDialog; the framework deletes it when it closes.

#include <string>

#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticBitmapView.h"
#include "Core/Interface/StaticTextView.h"
#include "Core/Foundation/Version.h"
#include "Core/Interface/WindowKinds.h"

class CDialogAbout : public NSRavlin::CModalDialog {
 public:
  static constexpr int16_t kResourceID = 130;
  static constexpr int16_t kPictureWidth = 312;
  static constexpr int16_t kPictureHeight = 227;

  CDialogAbout();
  ~CDialogAbout() override;

  void HandleChangeRequests() override;
  void PositionSubViews() override;

  // "V", major, ".", then minor and revision with nothing between them.
  static std::string VersionText(const NSRavlin::CRavlinFileVersion& version);

  NSRavlin::CStaticBitmapView& GetBitmapView() { return fBitMap; }
  NSRavlin::CStaticTextView& GetVersionText() { return fVersion; }
  NSRavlin::CStaticTextView& GetModelText() { return fModel; }
  NSRavlin::CPushButtonView& GetOKButton() { return fButtonOK; }

 private:
  NSRavlin::CStaticBitmapView fBitMap;
  NSRavlin::CStaticTextView fCopyRight;
  NSRavlin::CStaticTextView fModel;
  NSRavlin::CStaticTextView fVersion;
  NSRavlin::CPushButtonView fButtonOK;
};
