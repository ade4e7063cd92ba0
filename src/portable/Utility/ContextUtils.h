#pragma once
// Builders of ready-made pop-up menu items: one item per synthesizer slot,
// and the 99 program items of one flash bank.
//
// Every item a builder appends carries the same command id; the caller
// tells the slots or programs apart by the chosen item's position (item i
// is slot i, or program i). Main thread only.

#include <cstdint>

#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CMenu;
}
class CFlashBankNames;

namespace ContextUtils {

// Appends "Slot A", "Slot B" ... for slots 0 to count - 1.
void MakeSlotsMenu(unsigned char count, NSRavlin::CMenu& menu, uint32_t commandID);

// Appends 99 items, one per place p of the bank: p + 1, two spaces, and the
// place's name, or "Unused Patch" when it has none.
void MakeFlashBankMenu(const CFlashBankNames& flashData, NSRavlin::CMenu& menu, TFlashBank bank,
                       uint32_t commandID);

}  // namespace ContextUtils
