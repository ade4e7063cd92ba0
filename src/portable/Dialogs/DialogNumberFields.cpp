/*
 * Merges the two sources of a number field into one request, with the arrows asked first.
 */
#include "portable/Dialogs/DialogNumberFields.h"

#include <algorithm>

using namespace NSRavlin;

namespace DialogNumberFields {

bool TakeRequest(CSingleLineNumberEditView& edit, CUpDownButtonView& arrows, int16_t current, int16_t* value,
                 bool* stepped) {
  int16_t delta = 0;
  *stepped = false;
  if (arrows.GetRequestedChange(&delta)) {
    *stepped = true;
    *value = static_cast<int16_t>(current + delta);
    return true;
  }
  CSingleLineTextEditView::CChange change;
  if (!edit.GetRequestedChange(&change)) return false;
  if (change.fChange == CSingleLineTextEditView::kUserEntryFinished) {
    *value = static_cast<int16_t>(std::clamp<int32_t>(edit.GetValue(), -32768, 32767));
    // Clamped before narrowing: a typed 65537 becomes 32767, where a bare cast would give 1 and
    // pass the caller's range check.
    return true;
  }
  edit.InsertChange(change);
  return false;
}

}  // namespace DialogNumberFields
