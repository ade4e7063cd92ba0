// The menu model: item records, menus built from menu scripts, the menu bar.

#include "Core/Interface/PortMenu.h"

#include <algorithm>
#include <cstring>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/PortString.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Foundation/PosixUtils.h"
#include "Core/Interface/QtMenu.h"
#include "Core/Foundation/StringResource.h"

namespace NSRavlin {

namespace {

// Keeps each menu as a list of item records and mirrors it in a native menu, so an edit normally
// writes both sides and then compares them. Scripts are cut into items, parsed into records and
// appended one by one; window lists and copied menus go in through the same insertion. A choice
// comes back as a native menu id and item number, which are searched for down the sub-menus and
// turned into a menu and index or a command id. Live menus share one list, used to pick free ids
// and to recognise sub-menus already deleted. Records count from 0, native items from 1.
std::vector<CMenu*>& MenuList() {
  static std::vector<CMenu*> list;
  return list;
}

// The placeholder title of menus without a title of their own.
const char* const kDummyMenuName = "Dummy menu name";
const char* const kDummyItemName = "Dummy item name";

// The number after a marker; `value` is left alone without digits.
void ReadMarkerNumber(const char* afterMarker, uint32_t* value) {
  // The text handed in runs to the end of the script item, so further markers may follow the
  // digits.
  int32_t number = 0;
  if (StringToLong(afterMarker, &number)) *value = static_cast<uint32_t>(number);
}

// A ';' ends a script item, so it cannot arrive as a key. A 0, read when the marker is the last
// character of the item, passes and means no key.
bool IsValidNavigationKey(char key) { return key != ';' && key != '}'; }

}  // namespace

// ---------------------------------------------------------------- CMenuItemInfo

CMenuItemInfo::CMenuItemInfo() = default;

// Null gives an empty name and a longer text is cut, so the record's array stays within its limit
// whatever the caller passes.
void CMenuItemInfo::SetName(const char* name) {
  LimitStringSize(fName, name != nullptr ? name : "", kMaxMenuItemNameLength);
}

// Asserts on a bad record and also returns the result, which CMenu::DebugValidate uses to skip
// comparing that record with the platform's item.
bool CMenuItemInfo::DebugValidate() const {
  bool valid = true;
  // Bounded by the array, so a name without a terminator is not read past its end.
  const size_t nameLength = strnlen(fName, sizeof fName);
  switch (fItemType) {
    // A divider carries nothing but its type. The auto-delete and disabled flags are left out of
    // the test, because window-list dividers set the first and ResetAllItems sets the second.
    case kTypeDivider:
      valid = fCommandID == 0 && nameLength == 0 && fUserData == 0 && fShortCutKey == 0 &&
              fNavigationKey == 0 && fHelpID == 0 && !fCheckedFlag && fSubMenu == nullptr;
      break;
    // A string item needs a name, except under the two reserved command ids, where the name must
    // be empty.
    case kTypeString: {
      const bool emptyNameAllowed =
          fCommandID == kPlatformMenuItemCommandID || fCommandID == kReservedEmptyNameCommandID;
      const bool nameOK = emptyNameAllowed
                              ? nameLength == 0
                              : nameLength >= 1 && nameLength <= kMaxMenuItemNameLength;
      valid = nameOK && fSubMenu == nullptr;
      break;
    }
    case kTypeSubMenu:
      // A sub-menu deleted before its parent is not called into.
      valid = nameLength >= 1 && nameLength <= kMaxMenuItemNameLength && fShortCutKey == 0 &&
              !fCheckedFlag &&
              (fSubMenu == nullptr || (std::find(MenuList().begin(), MenuList().end(), fSubMenu) !=
                                           MenuList().end() &&
                                       fSubMenu->DebugValidate()));
      break;
    default:
      valid = false;
      break;
  }
  if (!valid) _Assert(__FILE__, __LINE__);
  return valid;
}

// ---------------------------------------------------------------- CMenu: life

CMenu::CMenu() { MacCreate(nullptr); }

// The order matters: the native menu must exist before items are added, since InsertItem writes to
// it, and it needs the title when it is made. The script is therefore read twice, once for its
// first item and once for the rest.
CMenu::CMenu(int32_t scriptStringID) {
  char title[kMaxMenuItemNameLength + 1];
  ExtractMenuTitleFromScript(scriptStringID, title, &fHelpID, &fNavigationKey);
  MacCreate(title);
  AddItemsFromScript(scriptStringID);
  DebugValidate();
}

CMenu::CMenu(const char* title, uint32_t helpID, char navigationKey)
    : fHelpID(helpID), fNavigationKey(navigationKey) {
  // Null becomes an empty title here, because MacCreate takes null as a request for the
  // placeholder title.
  MacCreate(title != nullptr ? title : "");
  DebugValidate();
}

CMenu::~CMenu() { Dispose(); }

// Leaves the shared list first, so that from then on a parent's check no longer follows its
// pointer to this menu. A second call finds no handle and has nothing left to release.
void CMenu::Dispose() {
  auto& list = MenuList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (fMenuHandle) {
    DebugValidate();
    const uint16_t id = fMenuHandle->GetID();
    // The manager was given a plain pointer to the native menu, so the menu is taken out there
    // before the handle frees it.
    if (CNativeMenuManager::GetMenuHandle(id) != nullptr) CNativeMenuManager::DeleteMenu(id);
    fMenuHandle.reset();
  }
  fItemInfoList.clear();
}

// Makes the native menu under a free id and registers it with the manager. A title over the limit
// asserts and is then cut.
void CMenu::MacCreate(const char* title) {
  const char* shown = title != nullptr ? title : kDummyMenuName;
  if (std::strlen(shown) > kMaxMenuItemNameLength) _Assert(__FILE__, __LINE__);
  char limited[kMaxMenuItemNameLength + 1];
  LimitStringSize(limited, shown, kMaxMenuItemNameLength);
  fMenuHandle = std::make_unique<CNativeMenu>(MacFindUnusedMenuID(), limited);
  CNativeMenuManager::InsertMenu(fMenuHandle.get());
  // Joins the list only now: during the id search above this menu has no handle and would report
  // id 0, which that search asserts on.
  MenuList().push_back(this);
}

const std::vector<CMenu*>& CMenu::GetMenuList() { return MenuList(); }

// ---------------------------------------------------------------- CMenu: checks

bool CMenu::CheckIndex(uint16_t index, bool allowEnd) const {
  const size_t count = fItemInfoList.size();
  // With three items, indexes 0 to 2 are valid, and 3 only with allowEnd, which insertion uses to
  // mean behind the last item.
  if (index < count || (allowEnd && index == count)) return true;
  _Assert(__FILE__, __LINE__);
  return false;
}

// The record stays owned by the menu, so the pointer is good only until that item is deleted.
const CMenuItemInfo* CMenu::GetRecord(uint16_t index) const {
  return CheckIndex(index) ? fItemInfoList[index].get() : nullptr;
}

// The first menu of the bar may hold items that the platform put there, so
// only the others are checked against the platform.
bool CMenu::DebugValidate() const {
  if (!fMenuHandle) return true;
  if (fMenuHandle->GetTitle() == std::string(1, kFirstMenuTitleChar)) return true;
  // With different counts the items cannot be paired by position, so the comparison stops after
  // the assertion. The result is true on every path; differences are reported by asserting.
  if (fMenuHandle->CountItems() != static_cast<int>(fItemInfoList.size())) {
    _Assert(__FILE__, __LINE__);
    return true;
  }
  for (size_t i = 0; i < fItemInfoList.size(); ++i) {
    const CMenuItemInfo& record = *fItemInfoList[i];
    // A record that is bad in itself has asserted already; comparing it too would only report it
    // again.
    if (!record.DebugValidate()) continue;
    if (record.fCommandID == kReservedEmptyNameCommandID) continue;
    const CNativeMenu::SItem& shown = fMenuHandle->GetItem(static_cast<int>(i) + 1);
    // The type is read back from what MacSetItemInfo writes: the text "-" for a divider, the
    // hierarchical command character for a sub-menu. The later test wins, so a sub-menu named "-"
    // still counts as one. A sub-menu record must have its menu set by now, or its item reads back
    // as a plain string.
    CMenuItemInfo::EItemType shownType = CMenuItemInfo::kTypeString;
    if (shown.fText == "-") shownType = CMenuItemInfo::kTypeDivider;
    if (shown.fCommandChar == kHierarchicalMenuChar) shownType = CMenuItemInfo::kTypeSubMenu;
    if (shownType != record.fItemType) {
      _Assert(__FILE__, __LINE__);
      continue;
    }
    if (shownType == CMenuItemInfo::kTypeDivider) continue;
    const bool nameOK = shown.fText == record.fName;
    bool keyOK = true;
    bool checkOK = true;
    // Only string items are compared for key and mark, because a sub-menu item uses these two
    // fields for its arrow and its menu id.
    if (shownType == CMenuItemInfo::kTypeString) {
      keyOK = shown.fCommandChar == record.fShortCutKey;
      if (shown.fMark != kNoMark && shown.fMark != kCheckMark) _Assert(__FILE__, __LINE__);
      checkOK = (shown.fMark == kCheckMark) == record.fCheckedFlag;
    }
    if (!nameOK || !keyOK || !checkOK) _Assert(__FILE__, __LINE__);
  }
  return true;
}

// ---------------------------------------------------------------- CMenu: items

uint16_t CMenu::CountItems() const { return static_cast<uint16_t>(fItemInfoList.size()); }

// Copies the record out; with a bad index the caller's record stays as it was.
void CMenu::GetItemInfo(uint16_t index, CMenuItemInfo* info) const {
  if (info == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (const CMenuItemInfo* record = GetRecord(index)) *info = *record;
}

// Writes the native item only. SetItemInfo and InsertItem look after the record, and the native
// item must already exist.
void CMenu::MacSetItemInfo(uint16_t index, const CMenuItemInfo* info) {
  if (info == nullptr || !fMenuHandle) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  info->DebugValidate();
  const int item = index + 1;
  if (item > fMenuHandle->CountItems()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fMenuHandle->SetItemText(item, info->fItemType == CMenuItemInfo::kTypeDivider ? "-" : info->fName);
  // Key and mark have their ordinary meaning for strings and dividers only.
  if (info->fItemType != CMenuItemInfo::kTypeSubMenu) {
    fMenuHandle->SetItemMark(item, info->fCheckedFlag ? kCheckMark : kNoMark);
    fMenuHandle->SetItemCommandChar(item, info->fShortCutKey);
  } else if (info->fSubMenu != nullptr) {
    fMenuHandle->SetItemCommandChar(item, kHierarchicalMenuChar);
    // Beside the hierarchical command character the mark holds the id of the menu to open, not a
    // check mark.
    fMenuHandle->SetItemMark(item, info->fSubMenu->MacGetMenuID());
  } else {
    // Without a sub-menu both fields are cleared, so an arrow or id from an earlier setting does
    // not stay behind.
    fMenuHandle->SetItemCommandChar(item, 0);
    fMenuHandle->SetItemMark(item, kNoMark);
  }
  fMenuHandle->SetItemEnabled(item, !info->fDisabledFlag);
}

// Replaces the whole record, so a caller that wants to change one field must start from a copy of
// the current one, as SetSubMenu does.
void CMenu::SetItemInfo(uint16_t index, const CMenuItemInfo* info) {
  if (info == nullptr || !CheckIndex(index)) {
    if (info == nullptr) _Assert(__FILE__, __LINE__);
    return;
  }
  MacSetItemInfo(index, info);
  *fItemInfoList[index] = *info;
  DebugValidate();
}

// The record is copied, so the caller's may be a local variable. An index equal to the count
// appends.
void CMenu::InsertItem(uint16_t index, const CMenuItemInfo* info) {
  if (info == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (!CheckIndex(index, true)) return;
  info->DebugValidate();
  MacPreflightMemory(1000);  // std::bad_alloc leaves the menu as it was
  fItemInfoList.insert(fItemInfoList.begin() + index, std::make_unique<CMenuItemInfo>(*info));
  // The second argument is the native item to insert behind: index 2 puts the new item behind
  // native item 2, making it item 3. The placeholder text gives MacSetItemInfo an item to fill in.
  fMenuHandle->InsertItem(kDummyItemName, index);
  MacSetItemInfo(index, info);
  DebugValidate();
}

// Adds a record without touching the native menu, for an item the platform already shows. The menu
// is not compared afterwards, since the two counts may still differ at this point.
void CMenu::InsertRecordOnly(uint16_t index, const CMenuItemInfo* info) {
  if (info == nullptr || !CheckIndex(index, true)) return;
  info->DebugValidate();
  fItemInfoList.insert(fItemInfoList.begin() + index, std::make_unique<CMenuItemInfo>(*info));
}

void CMenu::AppendItem(const CMenuItemInfo* info) { InsertItem(CountItems(), info); }

void CMenu::AppendItem(const char* name, uint32_t commandID) { AppendItem(name, 0, commandID); }

void CMenu::AppendItem(const char* name, uint32_t helpID, uint32_t commandID) {
  const size_t length = name != nullptr ? std::strlen(name) : 0;
  // A name out of range asserts but the item is still appended, with the name cut or empty.
  if (length < 1 || length > kMaxMenuItemNameLength) _Assert(__FILE__, __LINE__);
  CMenuItemInfo info;
  info.SetName(name);
  info.fHelpID = helpID;
  info.fCommandID = commandID;
  AppendItem(&info);
}

// Items behind the deleted one move down by one, so loops that delete as they go must run from the
// end.
void CMenu::DeleteItem(uint16_t index) {
  if (!CheckIndex(index)) return;
  fItemInfoList.erase(fItemInfoList.begin() + index);
  fMenuHandle->DeleteItem(index + 1);
  DebugValidate();
}

// Deletes the last item each time, for three items 2, 1, 0, so no other record has to move.
void CMenu::DeleteAllItems() {
  while (!fItemInfoList.empty()) DeleteItem(static_cast<uint16_t>(fItemInfoList.size() - 1));
}

void CMenu::EnableItem(uint16_t index, bool enable) {
  if (!CheckIndex(index)) return;
  fItemInfoList[index]->fDisabledFlag = !enable;
  // The added 1 matters beyond the counting: native item 0 stands for the whole menu, which is how
  // CMenuBar greys out a menu.
  fMenuHandle->SetItemEnabled(index + 1, enable);
}

void CMenu::CheckItem(uint16_t index, bool check) {
  if (!CheckIndex(index)) return;
  CMenuItemInfo& record = *fItemInfoList[index];
  // Other types are passed over silently. On a sub-menu item a check mark would overwrite the id
  // of its menu.
  if (record.fItemType != CMenuItemInfo::kTypeString) return;
  record.fCheckedFlag = check;
  fMenuHandle->SetItemMark(index + 1, check ? kCheckMark : kNoMark);
}

void CMenu::UncheckAllItems() {
  for (uint16_t i = 0; i < CountItems(); ++i) CheckItem(i, false);
}

// Returns 0, the value for no command, when the index is bad.
uint32_t CMenu::GetCommandID(uint16_t index) const {
  const CMenuItemInfo* record = GetRecord(index);
  if (record == nullptr) return 0;
  if (record->fCommandID == kInvalidCommandID) _Assert(__FILE__, __LINE__);
  return record->fCommandID;
}

void CMenu::SetCommandID(uint16_t index, uint32_t commandID) {
  if (commandID == kInvalidCommandID) _Assert(__FILE__, __LINE__);
  if (CheckIndex(index)) fItemInfoList[index]->fCommandID = commandID;
}

CMenu* CMenu::GetSubMenu(uint16_t index) const {
  const CMenuItemInfo* record = GetRecord(index);
  if (record == nullptr || record->fItemType != CMenuItemInfo::kTypeSubMenu) return nullptr;
  return record->fSubMenu;
}

void CMenu::SetSubMenu(uint16_t index, CMenu* subMenu) {
  if (!CheckIndex(index)) return;
  // Works on a copy and goes through SetItemInfo, so the native item gets its arrow in the same
  // step as the record gets its pointer.
  CMenuItemInfo info = *fItemInfoList[index];
  info.fItemType = CMenuItemInfo::kTypeSubMenu;
  info.fSubMenu = subMenu;
  // A sub-menu item shows the sub-menu's arrow instead of a key or a mark.
  info.fShortCutKey = 0;
  info.fCheckedFlag = false;
  SetItemInfo(index, &info);
}

// Searches depth first and the first match wins. The index belongs to the menu returned, which may
// be a sub-menu at any depth; both outputs are left alone when nothing is found. Sub-menus must
// not form a circle, or the search would not end.
bool CMenu::CommandIDToMenu(uint32_t commandID, CMenu** menu, uint16_t* index) {
  // Id 0 is refused because dividers and items without a command all carry it.
  if (commandID == 0 || menu == nullptr || index == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  for (uint16_t i = 0; i < CountItems(); ++i) {
    const CMenuItemInfo& record = *fItemInfoList[i];
    if (record.fCommandID == commandID) {
      *menu = this;
      *index = i;
      return true;
    }
    if (record.fItemType == CMenuItemInfo::kTypeSubMenu) {
      if (record.fSubMenu == nullptr) {
        _Assert(__FILE__, __LINE__);
        continue;
      }
      if (record.fSubMenu->CommandIDToMenu(commandID, menu, index)) return true;
    }
  }
  return false;
}

void CMenu::SetMenuItemEnable(uint32_t commandID, bool enable) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  // An unknown id is ignored here, whereas the menu bar's method of the same name asserts.
  if (CommandIDToMenu(commandID, &menu, &index)) menu->EnableItem(index, enable);
}

void CMenu::SetMenuItemCheck(uint32_t commandID, bool check) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (CommandIDToMenu(commandID, &menu, &index)) menu->CheckItem(index, check);
}

void CMenu::DeleteItemRange(uint32_t firstID, uint32_t count) {
  // Backwards, because a deletion shifts the items behind it. With firstID 100 and count 5, id 104
  // gives 4 and goes, 105 gives 5 and stays, and 99 wraps to 4294967295 and stays. Sub-menus are
  // not searched.
  for (uint16_t i = CountItems(); i-- > 0;) {
    // Unsigned difference: no overflow near the top of the id range.
    if (fItemInfoList[i]->fCommandID - firstID < count) DeleteItem(i);
  }
}

void CMenu::DeleteAllAutoDeleteItems() {
  for (uint16_t i = CountItems(); i-- > 0;) {
    if (fItemInfoList[i]->fAutoDeleteFlag) DeleteItem(i);
  }
}

// Inserts one checked or unchecked item for each listed window with a title and returns whether
// there was one.
bool CMenu::InsertWindowList(uint16_t index, uint32_t helpID) {
  uint16_t inserted = 0;
  CABCWindow* selected = CABCWindow::GetSelected();
  const uint16_t windowCount = CABCWindow::CountWindows();
  // Only the first windows of the list have ids of their own.
  for (uint16_t w = 0; w < windowCount && w < kWindowListCommandIDCount; ++w) {
    CABCWindow* window = CABCWindow::GetEnumWindow(w);
    if (window == nullptr || !window->IsShown() || !window->WantsToBeOnWindowsMenu()) continue;
    char title[256];
    window->GetTitle(title);
    if (title[0] == 0) continue;
    CMenuItemInfo info;
    LimitItemString(title, info.fName);
    // The id comes from the window's place in the enumeration, not from the number of items
    // inserted. If the second of three windows is hidden, the items get the first id plus 0 and
    // plus 2, and CMenuBar::HandleMenuSelection finds the right windows by subtracting the first
    // id again.
    info.fCommandID = kFirstWindowListCommandID + w;
    // Lets ResetAllItems remove the entry, so that the list can be built afresh without
    // duplicates.
    info.fAutoDeleteFlag = true;
    info.fCheckedFlag = window == selected;
    info.fHelpID = helpID;
    InsertItem(static_cast<uint16_t>(index + inserted), &info);
    ++inserted;
  }
  return inserted > 0;
}

bool CMenu::InsertDividerAndWindowList(uint16_t index, uint32_t helpID) {
  // The list goes in first, so that no divider appears without one. The divider then takes the
  // same index and pushes the list down by one.
  if (!InsertWindowList(index, helpID)) return false;
  CMenuItemInfo divider;
  divider.fItemType = CMenuItemInfo::kTypeDivider;
  divider.fAutoDeleteFlag = true;
  InsertItem(index, &divider);
  return true;
}

void CMenu::InsertMenuContents(uint16_t index, const CMenu* source, bool autoDelete) {
  if (source == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const uint16_t count = source->CountItems();
  for (uint16_t i = 0; i < count; ++i) {
    // A copied sub-menu record points to the same sub-menu as its source, so that menu has to
    // outlive both.
    CMenuItemInfo info = *source->fItemInfoList[i];
    if (autoDelete) info.fAutoDeleteFlag = true;
    InsertItem(static_cast<uint16_t>(index + i), &info);
  }
}

// Takes over help id, navigation key and items, but leaves this menu's title. Copying a menu onto
// itself is refused, because deleting the old items would empty the source.
void CMenu::Copy(const CMenu* source) {
  if (source == nullptr || source == this) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  fHelpID = source->fHelpID;
  fNavigationKey = source->fNavigationKey;
  DeleteAllItems();
  for (const auto& record : source->fItemInfoList) AppendItem(record.get());
}

// Leaves everything disabled and unchecked, sub-menus included; whoever sets up the menus must
// then enable what applies. The auto-delete items go last, after the loop over the indexes is
// done.
void CMenu::ResetAllItems() {
  for (uint16_t i = 0; i < CountItems(); ++i) {
    EnableItem(i, false);
    CheckItem(i, false);
    if (CMenu* subMenu = GetSubMenu(i)) subMenu->ResetAllItems();
  }
  DeleteAllAutoDeleteItems();
}

void CMenu::LimitItemString(const char* text, char* out) {
  if (text == nullptr || out == nullptr) {
    _Assert(__FILE__, __LINE__);
    if (out != nullptr) out[0] = 0;
    return;
  }
  if (std::strlen(text) <= kMaxMenuItemNameLength) {
    LimitStringSize(out, text, kMaxMenuItemNameLength);
    return;
  }
  // Three characters are kept free for the dots, so the result fits the limit exactly. A text one
  // over the limit loses four characters and gains the dots.
  LimitStringSize(out, text, kMaxMenuItemNameLength - 3);
  std::strcat(out, "...");
}

// ---------------------------------------------------------------- menu scripts

const char* CMenu::GetNextScriptItem(const char* text, char* item) {
  if (text == nullptr || item == nullptr) {
    _Assert(__FILE__, __LINE__);
    if (item != nullptr) item[0] = 0;
    return nullptr;
  }
  while (*text == ' ') ++text;
  // With no ';' left, the item runs to the end of the text and null is returned, which tells the
  // caller it was the last one.
  const char* end = std::strchr(text, ';');
  const size_t length = end != nullptr ? static_cast<size_t>(end - text) : std::strlen(text);
  // Nothing checks the size here: the buffer must hold the remaining text and a terminator. The
  // callers allocate the length of the whole script plus one.
  std::memcpy(item, text, length);
  item[length] = 0;
  // After a ';' at the very end this points to an empty string, not null, so "A;B;" yields a
  // third, empty item.
  return end != nullptr ? end + 1 : nullptr;
}

void CMenu::ExtractMenuTitleFromScriptText(const char* script, char* title, uint32_t* helpID,
                                           char* navigationKey) {
  *helpID = 0;
  *navigationKey = 0;
  title[0] = 0;
  if (script == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  std::vector<char> item(std::strlen(script) + 1);
  GetNextScriptItem(script, item.data());
  // The title ends at its first marker: "File?12~F" gives the title "File", help id 12 and
  // navigation key F.
  const size_t titleLength = std::strcspn(item.data(), "?;~");
  LimitStringSize(title, item.data(), static_cast<int16_t>(std::min<size_t>(titleLength, kMaxMenuItemNameLength)));
  if (const char* help = std::strchr(item.data(), '?')) ReadMarkerNumber(help + 1, helpID);
  if (const char* navigation = std::strchr(item.data(), '~')) {
    *navigationKey = navigation[1];
    if (!IsValidNavigationKey(*navigationKey)) _Assert(__FILE__, __LINE__);
  }
}

void CMenu::ExtractMenuTitleFromScript(int32_t scriptStringID, char* title, uint32_t* helpID,
                                       char* navigationKey) {
  if (title == nullptr || helpID == nullptr || navigationKey == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  char script[kMaxMenuScriptLength + 1];
  GetMenuScriptString(scriptStringID, script, kMaxMenuScriptLength);
  ExtractMenuTitleFromScriptText(script, title, helpID, navigationKey);
}

// Reads the markers in whatever order they come: "Open#O=12?300~P" gives the name "Open", shortcut
// O, command id 12, help id 300 and navigation key P. Each search starts at the front of the item,
// so names and keys should not use the marker characters themselves.
CMenuItemInfo CMenu::ParseScriptItem(const char* item) {
  CMenuItemInfo info;
  if (item == nullptr) {
    _Assert(__FILE__, __LINE__);
    return info;
  }
  const size_t nameLength = std::strcspn(item, "#=?~");
  // Only a name of exactly "-" makes a divider. Its markers are skipped, since a divider's record
  // must stay empty.
  if (nameLength == 1 && item[0] == '-') {
    info.fItemType = CMenuItemInfo::kTypeDivider;
    return info;
  }
  LimitStringSize(info.fName, item, static_cast<int16_t>(std::min<size_t>(nameLength, kMaxMenuItemNameLength)));
  if (const char* key = std::strchr(item, '#')) info.fShortCutKey = key[1];
  if (const char* command = std::strchr(item, '=')) ReadMarkerNumber(command + 1, &info.fCommandID);
  if (const char* help = std::strchr(item, '?')) ReadMarkerNumber(help + 1, &info.fHelpID);
  if (const char* navigation = std::strchr(item, '~')) {
    info.fNavigationKey = navigation[1];
    if (!IsValidNavigationKey(info.fNavigationKey)) _Assert(__FILE__, __LINE__);
  }
  return info;
}

void CMenu::AddItemsFromScriptText(const char* script) {
  if (script == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  std::vector<char> item(std::strlen(script) + 1);
  const char* rest = GetNextScriptItem(script, item.data());  // the title item
  // The rest is null after the last item has been cut out, so that item is still appended before
  // the loop ends. A script with a title alone adds nothing.
  while (rest != nullptr) {
    rest = GetNextScriptItem(rest, item.data());
    const CMenuItemInfo info = ParseScriptItem(item.data());
    AppendItem(&info);
  }
}

void CMenu::AddItemsFromScript(int32_t scriptStringID) {
  char script[kMaxMenuScriptLength + 1];
  GetMenuScriptString(scriptStringID, script, kMaxMenuScriptLength);
  AddItemsFromScriptText(script);
}

// ---------------------------------------------------------------- CMenu: platform ids

uint16_t CMenu::MacGetMenuID() const { return fMenuHandle ? fMenuHandle->GetID() : 0; }

// Returns the lowest free id from 128 to 10127, so ids of deleted menus come into use again: with
// 128, 129 and 131 taken it returns 130. A live menu with an id below the range, or one id used
// twice, asserts.
uint16_t CMenu::MacFindUnusedMenuID() {
  constexpr uint16_t kFirstID = 128;
  constexpr int kIDCount = 10000;
  std::vector<bool> used(kIDCount, false);
  for (const CMenu* menu : MenuList()) {
    const uint16_t id = menu->MacGetMenuID();
    if (id >= kFirstID + kIDCount) continue;  // the platform's own
    if (id < kFirstID || used[id - kFirstID]) {
      _Assert(__FILE__, __LINE__);
      continue;
    }
    used[id - kFirstID] = true;
  }
  for (int i = 0; i < kIDCount; ++i) {
    if (!used[static_cast<size_t>(i)]) return static_cast<uint16_t>(kFirstID + i);
  }
  _Assert(__FILE__, __LINE__);
  return kFirstID;
}

// Looks at this menu first, then down its sub-menus, and leaves null in the output when nothing
// matches. Id 0 stands for no menu.
bool CMenu::MacFindMenuFromMenuID(uint16_t menuID, CMenu** menu) {
  if (menu == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  *menu = nullptr;
  if (menuID == 0) return false;
  if (MacGetMenuID() == menuID) {
    *menu = this;
    return true;
  }
  for (const auto& record : fItemInfoList) {
    if (record->fItemType == CMenuItemInfo::kTypeSubMenu && record->fSubMenu != nullptr &&
        record->fSubMenu->MacFindMenuFromMenuID(menuID, menu))
      return true;
  }
  return false;
}

bool CMenu::DoContextMenu(CABCWindow* window, int16_t h, int16_t v, uint16_t* chosenIndex,
                          CMenu** chosenMenu) {
  if (window == nullptr || chosenIndex == nullptr || chosenMenu == nullptr) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  *chosenMenu = nullptr;
  *chosenIndex = 666;
  if (CountItems() == 0) return false;
  // The platform call takes the vertical position first.
  const int32_t result = CNativeMenuManager::PopUpMenuSelect(fMenuHandle.get(), v, h);
  CABCWindow::ReleaseMouseButton();
  // The result packs the menu id in the upper 16 bits and the item, counted from 1, in the lower:
  // 0x00820003 is menu 130, item 3, returned as index 2. A zero in either half means nothing was
  // chosen.
  const uint16_t menuID = static_cast<uint16_t>(static_cast<uint32_t>(result) >> 16);
  const uint16_t item = static_cast<uint16_t>(result & 0xFFFF);
  CMenu* menu = nullptr;
  if (menuID == 0 || item == 0 || !MacFindMenuFromMenuID(menuID, &menu)) return false;
  *chosenIndex = static_cast<uint16_t>(item - 1);
  *chosenMenu = menu;
  return true;
}

// ---------------------------------------------------------------- CMenuBar

CMenuBar::CMenuBar() = default;
// The bar holds plain pointers and does not delete its menus; they must stay alive as long as the
// bar uses them.
CMenuBar::~CMenuBar() = default;

CMenu* CMenuBar::GetMenu(uint16_t index) const {
  if (index >= fMenuList.size()) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  return fMenuList[index];
}

void CMenuBar::AppendMenu(CMenu* menu) {
  if (menu == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  menu->DebugValidate();
  if (!menu->IsOnMenuBar()) {
    // MacCreate has registered the menu outside the bar, so it is taken out of the manager and put
    // in again as a bar menu. The flag set next keeps this from happening twice.
    CNativeMenuManager::DeleteMenu(menu->MacGetMenuID());
    CNativeMenuManager::InsertMenuInBar(menu->MacGetMenuHandle());
    menu->MacSetOnMenuBar();
    // A disabled bar shows its new menu disabled too.
    if (!IsEnabled()) menu->MacGetMenuHandle()->SetItemEnabled(0, false);
  }
  fMenuList.push_back(menu);
}

// Calls nest: only the first Disable and the Enable that matches it change the menus and redraw
// the bar. Item 0 addresses a menu as a whole, so the state of its single items is kept.
void CMenuBar::Disable() {
  if (fDisableCount == 0) {
    for (CMenu* menu : fMenuList) menu->MacGetMenuHandle()->SetItemEnabled(0, false);
    CNativeMenuManager::DrawMenuBar();
  }
  ++fDisableCount;
}

void CMenuBar::Enable() {
  --fDisableCount;
  if (fDisableCount < 0) {
    _Assert(__FILE__, __LINE__);  // more enables than disables
    // Back to 0, so one call too many does not swallow the next Disable.
    fDisableCount = 0;
    return;
  }
  if (fDisableCount == 0) {
    for (CMenu* menu : fMenuList) menu->MacGetMenuHandle()->SetItemEnabled(0, true);
    CNativeMenuManager::DrawMenuBar();
  }
}

// Menus are searched in bar order, so an id used twice is found in the earlier menu.
bool CMenuBar::CommandIDToMenu(uint32_t commandID, CMenu** menu, uint16_t* index) {
  for (CMenu* candidate : fMenuList) {
    if (candidate->CommandIDToMenu(commandID, menu, index)) return true;
  }
  return false;
}

void CMenuBar::SetMenuItemEnable(uint32_t commandID, bool enable) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (!CommandIDToMenu(commandID, &menu, &index)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  menu->EnableItem(index, enable);
}

void CMenuBar::SetMenuItem(uint32_t commandID, bool enable, bool check) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (!CommandIDToMenu(commandID, &menu, &index)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  menu->EnableItem(index, enable);
  // Has an effect on string items only; CheckItem passes over the others.
  menu->CheckItem(index, check);
}

void CMenuBar::SetMenuItemName(uint32_t commandID, const char* name) {
  const size_t length = name != nullptr ? std::strlen(name) : 0;
  if (length < 1 || length > kMaxMenuItemNameLength) _Assert(__FILE__, __LINE__);
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (!CommandIDToMenu(commandID, &menu, &index)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  CMenuItemInfo info;
  // Starts from the present record so that key, command id, check and enabled state survive the
  // new name.
  menu->GetItemInfo(index, &info);
  info.SetName(name);
  menu->SetItemInfo(index, &info);
}

void CMenuBar::SetMenuItemName(uint32_t commandID, int32_t stringID) {
  char name[kMaxMenuItemNameLength + 1];
  GetMaxedResourceString(stringID, name, kMaxMenuItemNameLength);
  SetMenuItemName(commandID, name);
}

void CMenuBar::SetMenuItem(uint32_t commandID, int32_t stringID, bool enable, bool check) {
  SetMenuItemName(commandID, stringID);
  SetMenuItem(commandID, enable, check);
}

bool CMenuBar::InsertMenuContents(uint32_t commandID, const CMenu* source, bool autoDelete) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (!CommandIDToMenu(commandID, &menu, &index)) return false;
  // The found item stays and serves as an anchor: the contents go in directly behind it. An id not
  // on the bar gives false without asserting.
  menu->InsertMenuContents(static_cast<uint16_t>(index + 1), source, autoDelete);
  return true;
}

// Acts on window-list ids only and returns silently for others, which are left to the caller.
void CMenuBar::HandleMenuSelection(uint32_t commandID) {
  if (commandID < kFirstWindowListCommandID ||
      commandID >= kFirstWindowListCommandID + kWindowListCommandIDCount)
    return;
  const uint32_t n = commandID - kFirstWindowListCommandID;
  // The number is a place in the current window enumeration, so it can be out of range if windows
  // have gone since the list was built.
  if (n >= CABCWindow::CountWindows()) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (CABCWindow* window = CABCWindow::GetEnumWindow(static_cast<uint16_t>(n))) window->Select();
}

void CMenuBar::ResetAllMenuItems() {
  for (CMenu* menu : fMenuList) menu->ResetAllItems();
}

bool CMenuBar::DebugValidate() const {
  for (const CMenu* menu : fMenuList) menu->DebugValidate();
  return true;
}

// The menu appended first takes this role, so the order of the AppendMenu calls matters.
CMenu* CMenuBar::MacGetAppleMenu() const { return fMenuList.empty() ? nullptr : fMenuList.front(); }

bool CMenuBar::MacFindMenuFromMenuID(uint16_t menuID, CMenu** menu) const {
  for (CMenu* candidate : fMenuList) {
    if (candidate->MacFindMenuFromMenuID(menuID, menu)) return true;
  }
  if (menu != nullptr) *menu = nullptr;
  return false;
}

// Turns the platform's packed result into a command id: 0x00810002 is menu 129, index 1. It
// returns 0, no command, when nothing was chosen, the menu is not on the bar, the index is beyond
// the records or the item is disabled.
uint32_t CMenuBar::MacMenuToCommandID(int32_t menuResult) const {
  const uint16_t menuID = static_cast<uint16_t>(static_cast<uint32_t>(menuResult) >> 16);
  const int item = static_cast<int>(menuResult & 0xFFFF) - 1;
  if (menuID == 0 || item < 0) return 0;
  CMenu* menu = nullptr;
  if (!MacFindMenuFromMenuID(menuID, &menu) || menu == nullptr) return 0;
  if (item >= menu->CountItems()) return 0;
  CMenuItemInfo info;
  menu->GetItemInfo(static_cast<uint16_t>(item), &info);
  if (info.fDisabledFlag) return 0;
  return info.fCommandID;
}

}  // namespace NSRavlin
