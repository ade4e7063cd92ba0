#pragma once
// The request of a number field with its arrows, as the settings dialogs
// take it: a step of the arrows, or an entry finished in the field (other
// keystrokes go back to the field at once).

#include <cstdint>

#include "Core/Interface/UpDownButtonView.h"
#include "portable/Tools/SingleLineNumberEditView.h"

namespace DialogNumberFields {

// True with the new (unclipped) value when the arrows stepped (`stepped`
// true) or an entry was finished.
bool TakeRequest(CSingleLineNumberEditView& edit, NSRavlin::CUpDownButtonView& arrows, int16_t current,
                 int16_t* value, bool* stepped);

}  // namespace DialogNumberFields
