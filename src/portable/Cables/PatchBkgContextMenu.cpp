/*
 * Builds the popup menu of the canvas background and packs the meaning of each item into a 32-bit
 * id, which the static getters take apart again. The constructor adds the category submenus, then
 * the slots of the active ports, then the Local item, and last sets a divider between modules and
 * slots. The main menu gets bare pointers to submenus that fSubMenuList owns, so this object must
 * live as long as the menu is in use.
 */
#include "portable/Cables/PatchBkgContextMenu.h"

#include <string>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortMenu.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Port/PortManager.h"

using namespace NSRavlin;

namespace {
constexpr const char* kSource = "PatchBkgContextMenu";

void AppendItem(CMenu& menu, const std::string& name, uint32_t id, bool checked) {
  CMenuItemInfo info;
  info.SetName(name.c_str());
  info.fUserData = id;
  info.fCheckedFlag = checked;
  menu.AppendItem(&info);
}

void AppendSubMenu(CMenu& menu, const std::string& name, CMenu* subMenu) {
  CMenuItemInfo info;
  info.fItemType = CMenuItemInfo::kTypeSubMenu;
  info.SetName(name.c_str());
  info.fSubMenu = subMenu;
  menu.AppendItem(&info);
}

void InsertDivider(CMenu& menu, uint16_t index) {
  CMenuItemInfo info;
  info.fItemType = CMenuItemInfo::kTypeDivider;
  menu.InsertItem(index, &info);
}
}  // namespace

CPatchBkgContextMenu::CPatchBkgContextMenu(bool connected, unsigned char currentPort,
                                           unsigned char currentSlot)
    : fMainMenu(std::make_unique<CMenu>()) {
  if (const CModuleFactory* factory = CModuleFactory::gFactory) {
    for (unsigned char c = 0; c < factory->GetNumberOfCategorys(); ++c) {
      auto sub = std::make_unique<CMenu>();
      for (unsigned char i = 0; i < factory->GetCategoryItemCount(c); ++i) {
        uint16_t type = 0;
        uint32_t icon = 0;
        std::string hint;
        // An index that yields no module becomes a divider inside the category.
        if (factory->GetModuleByIndex(c, i, type, icon, hint)) {
          AppendItem(*sub, hint, kModuleIndex | (type & kModuleMask), false);
        } else {
          InsertDivider(*sub, sub->CountItems());
        }
      }
      // The bare pointer stays good after the move below: the list takes over ownership, and the
      // CMenu itself stays in place.
      AppendSubMenu(*fMainMenu, factory->GetCategoryName(c), sub.get());
      fSubMenuList.push_back(std::move(sub));
    }
  }
  // Remembers where the slot items will begin. The divider goes in at this index only if something
  // was added after it.
  const uint16_t k = fMainMenu->CountItems();
  if (CPortManager* ports = CPortManager::gManager) {
    const uint8_t active = ports->GetActivePortCount();
    if (active == 1) {
      for (unsigned char p = 0; p < CPortManager::kPortCount; ++p) {
        if (!ports->IsPortActive(p)) continue;
        AddSendToSlotMenus(*fMainMenu, p, currentPort, currentSlot);
        break;
      }
    } else if (active >= 2) {
      for (unsigned char p = 0; p < CPortManager::kPortCount; ++p) {
        if (!ports->IsPortActive(p)) continue;
        // A port with one slot adds a single item named after the port, so it needs no submenu.
        if (ports->GetNumberOfSlots(p) == 1) {
          AddSendToSlotMenus(*fMainMenu, p, currentPort, currentSlot);
          continue;
        }
        auto sub = std::make_unique<CMenu>();
        AddSendToSlotMenus(*sub, p, currentPort, currentSlot);
        AppendSubMenu(*fMainMenu, ports->fPort[p].GetInfo(), sub.get());
        fSubMenuList.push_back(std::move(sub));
      }
    }
  }
  // Port bits 0xFF mark the local choice, which makes the id 0x0002FF00.
  if (connected) AppendItem(*fMainMenu, "Local", kSlotIndex | kLocalPort, false);
  if (fMainMenu->CountItems() > k) InsertDivider(*fMainMenu, k);
}

CPatchBkgContextMenu::~CPatchBkgContextMenu() { DisposeMenues(); }

void CPatchBkgContextMenu::DisposeMenues() {
  // The main menu refers to the submenus: it goes first.
  fMainMenu.reset();
  fSubMenuList.clear();
}

void CPatchBkgContextMenu::AddSendToSlotMenus(CMenu& menu, unsigned char port,
                                              unsigned char currentPort, unsigned char currentSlot) {
  CPortManager* ports = CPortManager::gManager;
  if (ports == nullptr || port >= CPortManager::kPortCount || !ports->IsPortActive(port)) {
    _Assert(kSource, __LINE__);
    return;
  }
  const uint8_t slots = ports->GetNumberOfSlots(port);
  if (slots == 0) {
    _Assert(kSource, __LINE__);
    return;
  }
  // The port sits in bits 8 to 15 and the slot in bits 0 to 7: port 2, slot 1 gives 0x00020201.
  const uint32_t portBits = static_cast<uint32_t>(port) << 8;
  if (slots == 1) {
    AppendItem(menu, ports->fPort[port].GetInfo(), kSlotIndex | portBits,
               port == currentPort && currentSlot == 0);
    return;
  }
  for (unsigned char s = 0; s < slots; ++s) {
    std::string title = "Slot X";
    // Replaces the X by a letter counted from A, so slot 2 reads "Slot C".
    title.back() = static_cast<char>('A' + s);
    AppendItem(menu, title, kSlotIndex | portBits | s, port == currentPort && s == currentSlot);
  }
}

unsigned char CPatchBkgContextMenu::GetItemPortNumber(uint32_t id) {
  if (!IsItemSlot(id)) _Assert(kSource, __LINE__);
  return static_cast<unsigned char>((id & kPortMask) >> 8);
}

unsigned char CPatchBkgContextMenu::GetItemSlotNumber(uint32_t id) {
  if (!IsItemSlot(id)) _Assert(kSource, __LINE__);
  return static_cast<unsigned char>(id & kSlotMask);
}

unsigned char CPatchBkgContextMenu::GetModuleType(uint32_t id) {
  if (!IsItemModule(id)) _Assert(kSource, __LINE__);
  return static_cast<unsigned char>(id & kModuleMask);
}
