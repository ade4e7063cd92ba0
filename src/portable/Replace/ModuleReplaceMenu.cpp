/*
 * Fills a menu from the replace table and packs each candidate's type into its item id, so a
 * chosen id can be decoded later without the menu. Bits 16 to 23 of an id tell its kind, and the
 * static getters check that kind before taking out the lower bytes. Type 19, for example, gets the
 * id 0x00010013, and GetModuleType takes 0x13, or 19, back out.
 */
#include "portable/Replace/ModuleReplaceMenu.h"

#include <string>
#include <vector>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortMenu.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Replace/ReplaceDataBase.h"

using NSRavlin::CMenu;

namespace {

// An unregistered type or a missing factory is reported and gives an empty text, so the builder is
// not asked for in that case.
std::string HintText(unsigned char type) {
  std::string text;
  const CModuleFactory* factory = CModuleFactory::gFactory;
  if (factory == nullptr || !factory->IsTypeRegistered(type)) {
    _Assert("ModuleReplaceMenu", __LINE__);
    return text;
  }
  factory->GetModuleBuilder(type)->GetToolbarHintText(text);
  return text;
}

}  // namespace

CModuleReplaceMenu::CModuleReplaceMenu(unsigned char type) {
  std::vector<unsigned char> candidates;
  if (CReplaceDataBase* table = CReplaceDataBase::Get()) table->GetReplaceCandidates(type, &candidates);
  _Trace("Found %d Candidates", static_cast<int>(candidates.size()));
  // Made even when there is no table or no candidate, so GetMenu then returns an empty menu, not
  // null.
  fMainMenu = new CMenu;
  for (unsigned char candidate : candidates)
    fMainMenu->AppendItem(HintText(candidate).c_str(), kModuleIndex | candidate);
}

CModuleReplaceMenu::~CModuleReplaceMenu() { DisposeMenues(); }

void CModuleReplaceMenu::DisposeMenues() {
  delete fMainMenu;
  // Cleared after the delete so that a repeated call deletes nothing twice.
  fMainMenu = nullptr;
  for (CMenu* menu : fSubMenuList) delete menu;
  fSubMenuList.clear();
}

unsigned char CModuleReplaceMenu::GetModuleType(uint32_t id) {
  if (!IsItemModule(id)) _Assert("ModuleReplaceMenu", __LINE__);
  return static_cast<unsigned char>(id & kModuleMask);
}

bool CModuleReplaceMenu::IsItemLocalSlot(uint32_t id) {
  if (!IsItemSlot(id)) _Assert("ModuleReplaceMenu", __LINE__);
  return (id & kPortMask) == kLocalPort;
}

// The port is the second byte: 0x00020102 gives port 1 and slot 2. A local slot gives 255 here, so
// ask IsItemLocalSlot first.
unsigned char CModuleReplaceMenu::GetItemPortNumber(uint32_t id) {
  if (!IsItemSlot(id)) _Assert("ModuleReplaceMenu", __LINE__);
  return static_cast<unsigned char>((id & kPortMask) >> 8);
}

unsigned char CModuleReplaceMenu::GetItemSlotNumber(uint32_t id) {
  if (!IsItemSlot(id)) _Assert("ModuleReplaceMenu", __LINE__);
  return static_cast<unsigned char>(id & kSlotMask);
}
