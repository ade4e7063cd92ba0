#pragma once
// The patch canvas's background menu while it is shown: one submenu of new
// modules per category, then the slots the patch can be sent to. Every item
// carries its id in the item's user data.

#include <cstdint>
#include <memory>
#include <vector>

namespace NSRavlin {
class CMenu;
}

class CPatchBkgContextMenu {
 public:
  static constexpr uint32_t kTypeMask = 0x00FF0000;
  static constexpr uint32_t kModuleIndex = 0x00010000;
  static constexpr uint32_t kSlotIndex = 0x00020000;
  static constexpr uint32_t kPortMask = 0x0000FF00;
  static constexpr uint32_t kSlotMask = 0x000000FF;
  static constexpr uint32_t kLocalPort = 0x0000FF00;
  static constexpr uint32_t kModuleMask = 0x000000FF;
  // Port or slot 4: none.
  static constexpr unsigned char kNone = 4;

  CPatchBkgContextMenu(bool connected, unsigned char currentPort, unsigned char currentSlot);
  ~CPatchBkgContextMenu();
  CPatchBkgContextMenu(const CPatchBkgContextMenu&) = delete;
  CPatchBkgContextMenu& operator=(const CPatchBkgContextMenu&) = delete;

  void DisposeMenues();
  void AddSendToSlotMenus(NSRavlin::CMenu& menu, unsigned char port, unsigned char currentPort,
                          unsigned char currentSlot);

  static bool IsItemModule(uint32_t id) { return (id & kTypeMask) == kModuleIndex; }
  static bool IsItemSlot(uint32_t id) { return (id & kTypeMask) == kSlotIndex; }
  static bool IsItemLocalSlot(uint32_t id) { return IsItemSlot(id) && (id & kPortMask) == kLocalPort; }
  static unsigned char GetItemPortNumber(uint32_t id);
  static unsigned char GetItemSlotNumber(uint32_t id);
  static unsigned char GetModuleType(uint32_t id);

  std::vector<std::unique_ptr<NSRavlin::CMenu>> fSubMenuList;
  std::unique_ptr<NSRavlin::CMenu> fMainMenu;
};
