/*
 * Fills a caller's menu with numbered or lettered items in ascending order, so that an item's
 * position among those appended gives its slot or program.
 */
#include "portable/Utility/ContextUtils.h"

#include <string>

#include "Core/Interface/PortMenu.h"
#include "portable/Utility/FlashBankNames.h"

namespace ContextUtils {

namespace {

constexpr unsigned kProgramsPerBank = 99;

}  // namespace

void MakeSlotsMenu(unsigned char count, NSRavlin::CMenu& menu, uint32_t commandID) {
  for (unsigned slot = 0; slot < count; ++slot) {
    const std::string title = std::string("Slot ") + static_cast<char>('A' + slot);
    menu.AppendItem(title.c_str(), commandID);
  }
}

void MakeFlashBankMenu(const CFlashBankNames& flashData, NSRavlin::CMenu& menu, TFlashBank bank,
                       uint32_t commandID) {
  const CFlashBankNames::TNameList& names = flashData.GetBank(bank);
  auto entry = names.begin();
  // Names and places advance together in one pass, which needs the entries in ascending place
  // order without duplicates. Entries for places 0 and 2 name items 1 and 3, and item 2 reads
  // "Unused Patch".
  for (unsigned place = 0; place < kProgramsPerBank; ++place) {
    std::string title = std::to_string(place + 1) + "  ";
    if (entry != names.end() && static_cast<unsigned>(entry->first) == place) {
      title += entry->second;
      ++entry;
    } else {
      title += "Unused Patch";
    }
    menu.AppendItem(title.c_str(), commandID);
  }
}

}  // namespace ContextUtils
