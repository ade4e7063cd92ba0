#pragma once
// What both browser pages (lists and trees) read of the synthesizers: the
// editing focus, whether the focused synthesizer is busy, the row and menu
// texts of flash places, the bank program menus of the context menus and
// the alert of a failed flash command. Main thread only.

#include <cstdint>
#include <string>

#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CMenu;
class CView;
class CLocalPoint;
}
class CFlashData;
class CSynth;

namespace BrowserSynth {

// A slot holds the editing focus (its port is active).
bool HasSlotFocus();
TPortNumber FocusedPort();
TSlotNumber FocusedSlot();
// The focused synthesizer, null without a focus.
CSynth* FocusedSynth();
CFlashData* FocusedFlashData();
// A focus exists and its synthesizer awaits the answer to a user request.
bool IsFocusedSynthLocked();
// The port is active (false without a port manager).
bool IsPortActive(TPortNumber port);

// "Bank 3" for bank 2.
std::string MakeBankName(int32_t bank);
// "3-12 : Strings" for bank 2, place 11.
std::string MakePatchName(TFlashBank bank, uint16_t program, const std::string& name);
// "A" for slot 0, then "B", "C", "D".
std::string SlotLetter(TSlotNumber slot);

// Appends the 99 program items of the bank (place + 1, two spaces, the
// name or "Unused Patch"), each carrying `userValue`.
void AppendBankProgramMenu(const CFlashData& flash, NSRavlin::CMenu& menu, TFlashBank bank,
                           uint32_t userValue);

// The user value of the chosen item as a signed 16-bit number.
int16_t ChosenUserValue(NSRavlin::CMenu& menu, uint16_t index);

// The "Flash Problem" caution alert with the description, at once.
void ShowFlashProblem(const std::string& description);
// An alert script, at once.
void ShowAlert(const std::string& script);

// Deletes the menu, then every sub-menu hanging under it.
void DeleteMenuTree(NSRavlin::CMenu* menu);

// Pops the context menu tree up one pixel below `at` in the view, then
// deletes it; true with the chosen item's place in its menu and its user
// value when one was chosen.
bool PopUpMenuTree(NSRavlin::CView& view, const NSRavlin::CLocalPoint& at, NSRavlin::CMenu* root,
                   uint16_t& index, int16_t& value);

}  // namespace BrowserSynth
