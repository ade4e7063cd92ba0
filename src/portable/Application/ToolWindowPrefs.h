#pragma once
// The open state and place of a tool window in the preferences, as its
// window toggler reads and writes them. A window class derives from it
// with the two fields of its own.

#include "Core/Foundation/Rect.h"
#include "portable/File/PrefManager.h"

template <bool CPrefManager::SPreferenceData::*kOpen, NSRavlin::CGlobalRect CPrefManager::SPreferenceData::*kPlace>
class TToolWindowPrefs {
 public:
  static bool ReadOpenOnStart() { return CPrefManager::gPrefManager != nullptr && Data().*kOpen; }
  static void WriteOpenOnStart(bool open) {
    if (CPrefManager::gPrefManager != nullptr) Data().*kOpen = open;
  }
  static NSRavlin::CGlobalRect ReadOpenPosition() {
    return CPrefManager::gPrefManager != nullptr ? Data().*kPlace : NSRavlin::CGlobalRect();
  }
  static void WriteClosePosition(const NSRavlin::CGlobalRect& frame) {
    if (CPrefManager::gPrefManager != nullptr) Data().*kPlace = frame;
  }

 private:
  static CPrefManager::SPreferenceData& Data() { return CPrefManager::gPrefManager->fPrefData; }
};
