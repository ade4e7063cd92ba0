/*
 * Filters typed keys and converts between the field's text and a number. The filter looks at each
 * character without its position, so "5-3" can be typed; ReadValue stops at the first character
 * that does not fit and returns 5.
 */
#include "portable/Tools/SingleLineNumberEditView.h"

#include <cstring>
#include <limits>
#include <string>

#include "Core/Interface/PortUserio.h"

using NSRavlin::CKeySpec;

namespace {

constexpr const char* kNumberChars = "-0123456789";

}  // namespace

CSingleLineNumberEditView::CSingleLineNumberEditView(NSRavlin::CGroupView* parent, int32_t maxLength,
                                                     ELoseFocusStyle style)
    : CSingleLineTextEditView(parent, maxLength, style) {}

CSingleLineNumberEditView::CSingleLineNumberEditView(NSRavlin::CGroupView* parent, int32_t maxLength,
                                                     const NSRavlin::CDialogItemInfo* item, ELoseFocusStyle style)
    : CSingleLineTextEditView(parent, maxLength, item, style) {}

CSingleLineNumberEditView::~CSingleLineNumberEditView() = default;

void CSingleLineNumberEditView::HandleKeyDownUp(const CKeySpec* key) {
  // Zero is tested apart because strchr also finds the terminator and would let it through. Keys
  // that do not print go on to the base class.
  if (key != nullptr && key->IsPrinting() && (key->fASCII == 0 || std::strchr(kNumberChars, key->fASCII) == nullptr)) {
    NSRavlin::SystemBeep();
    return;
  }
  CSingleLineTextEditView::HandleKeyDownUp(key);
}

int32_t CSingleLineNumberEditView::ReadValue(const char* text) {
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t value = 0;
  // The negative range reaches one further, to 2147483648, a value that fits in 64 bits but not in
  // int32_t.
  const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Holding the value at each digit keeps the product small however long the text is:
    // "99999999999" gives 2147483647.
    if (value > limit) value = limit;  // held at the limit, the rest read over
  }
  return int32_t(negative ? -value : value);
}

int32_t CSingleLineNumberEditView::GetValue() const {
  // Room for the longest text and its terminator.
  char text[kMaxLength + 1];
  GetString(text);
  return ReadValue(text);
}

void CSingleLineNumberEditView::SetValue(int32_t value) { SetString(std::to_string(value).c_str()); }
