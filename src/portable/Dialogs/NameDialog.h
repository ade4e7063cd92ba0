#pragma once
// A small window, built in code, in which the user types a name: one
// field and no buttons. Return or keypad Enter accepts the name, Escape
// cancels. Only the characters synthesizer names allow can be typed.
//
// Made with new, primed and run with DoModalDialog; afterwards the
// caller's flag tells whether its text holds a new name.

#include <cstdint>
#include <string>

#include "Core/Interface/SingleLineTextEditView.h"
#include "Core/Interface/WindowKinds.h"

class CNameDialog : public NSRavlin::CModalDialog {
 public:
  struct TPixel {
    int16_t x = 0;
    int16_t y = 0;
  };
  static constexpr unsigned char kMaxMaxLength = 40;
  static constexpr int16_t kWidth = 150;
  static constexpr int16_t kHeight = 26;

  // `position` is the screen point of the field's top-left corner.
  CNameDialog(NSRavlin::CABCWindow* parent, const std::string& title, std::string& name, unsigned char maxLength,
              TPixel position, bool& nameSet);
  ~CNameDialog() override;

  void HandleChangeRequests() override;
  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override;
  void PositionSubViews() override;

  NSRavlin::CSingleLineTextEditView& GetEdit() { return *fEdit; }

 private:
  std::string* fName;
  NSRavlin::CSingleLineTextEditView* fEdit;
  unsigned char fMaxLength;
  bool* fNameSet;
};
