#pragma once
// A one-line field for a signed decimal number: it refuses (with a beep)
// every printing character but "-" and the digits, and reads and writes
// its text as a 32-bit number.

#include <cstdint>

#include "Core/Interface/SingleLineTextEditView.h"

class CSingleLineNumberEditView : public NSRavlin::CSingleLineTextEditView {
 public:
  CSingleLineNumberEditView(NSRavlin::CGroupView* parent, int32_t maxLength, ELoseFocusStyle style);
  CSingleLineNumberEditView(NSRavlin::CGroupView* parent, int32_t maxLength, const NSRavlin::CDialogItemInfo* item,
                            ELoseFocusStyle style);
  ~CSingleLineNumberEditView() override;

  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override;

  // The number at the start of the text (an optional sign, then digits),
  // held at the 32-bit limits; 0 when there is none.
  int32_t GetValue() const;
  // Shows the number, unless the user is editing the field.
  void SetValue(int32_t value);

  // The same reading of any text.
  static int32_t ReadValue(const char* text);
};
