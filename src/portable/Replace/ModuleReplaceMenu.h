#pragma once
// A pop-up menu of the types that can stand in for a module type, one item
// per candidate, and the decoding of its item ids.

#include <cstdint>
#include <list>

namespace NSRavlin {
class CMenu;
}

class CModuleReplaceMenu {
 public:
  static constexpr uint32_t kTypeMask = 0x00FF0000;
  static constexpr uint32_t kModuleIndex = 0x00010000;
  static constexpr uint32_t kSlotIndex = 0x00020000;
  static constexpr uint32_t kModuleMask = 0x000000FF;
  static constexpr uint32_t kPortMask = 0x0000FF00;
  static constexpr uint32_t kSlotMask = 0x000000FF;
  static constexpr uint32_t kLocalPort = 0x0000FF00;

  explicit CModuleReplaceMenu(unsigned char type);
  ~CModuleReplaceMenu();
  CModuleReplaceMenu(const CModuleReplaceMenu&) = delete;
  CModuleReplaceMenu& operator=(const CModuleReplaceMenu&) = delete;

  NSRavlin::CMenu* GetMenu() const { return fMainMenu; }

  static bool IsItemModule(uint32_t id) { return (id & kTypeMask) == kModuleIndex; }
  static bool IsItemSlot(uint32_t id) { return (id & kTypeMask) == kSlotIndex; }
  // The next four assert an item of the right kind.
  static unsigned char GetModuleType(uint32_t id);
  static bool IsItemLocalSlot(uint32_t id);
  static unsigned char GetItemPortNumber(uint32_t id);
  static unsigned char GetItemSlotNumber(uint32_t id);

 private:
  void DisposeMenues();

  std::list<NSRavlin::CMenu*> fSubMenuList;
  NSRavlin::CMenu* fMainMenu = nullptr;
};
