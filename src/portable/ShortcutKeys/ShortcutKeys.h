/*
 * Maps key presses to commands of an owner class. The table is filled through Add, which refuses
 * bad and duplicate entries, and is then queried with GetMethod, which reduces the pressed key to
 * one modifier before it searches. It hands back the command without running it.
 */
#pragma once
// A table from a key (virtual key, key state, modifier) to a command of an
// owner. The modifier of a pressed key is shift alone, the drag-copy key
// alone, or none (neither or both); kAny in the table matches every one.

#include <map>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortUserio.h"

class CKey {
 public:
  enum EModifier : uint8_t { kNone = 0, kAlt = 1, kCommand = 2, kShift = 3, kAny = 4 };

  CKey() = default;
  CKey(NSRavlin::CKeySpec::EVirtualKey key, NSRavlin::CKeySpec::EState state, EModifier modifier)
      : fVirtualKey(key), fState(state), fModifier(modifier) {}

  // The map sorts by this order, so it must tell apart the same keys as operator== does.
  bool operator<(const CKey& other) const {
    if (fVirtualKey != other.fVirtualKey) return fVirtualKey < other.fVirtualKey;
    if (fState != other.fState) return fState < other.fState;
    return fModifier < other.fModifier;
  }
  bool operator==(const CKey& other) const {
    return fVirtualKey == other.fVirtualKey && fState == other.fState && fModifier == other.fModifier;
  }

  NSRavlin::CKeySpec::EVirtualKey fVirtualKey = NSRavlin::CKeySpec::kUnknownKey;
  NSRavlin::CKeySpec::EState fState = NSRavlin::CKeySpec::kDown;
  EModifier fModifier = kNone;
};

template <class Owner, class Method>
class CShortcutKeys {
 public:
  void Add(NSRavlin::CKeySpec::EVirtualKey key, NSRavlin::CKeySpec::EState state,
           CKey::EModifier modifier, Method command) {
    // GetMethod never produces kAlt, so such an entry could not be reached by its own modifier.
    if (key == NSRavlin::CKeySpec::kUnknownKey || modifier == CKey::kAlt) {
      _Assert("ShortcutKeys", __LINE__);
      return;
    }
    // On a duplicate the first command stays in place and the second is reported.
    if (!fMap.emplace(CKey(key, state, modifier), command).second) _Assert("ShortcutKeys", __LINE__);
  }

  bool GetMethod(const NSRavlin::CKeySpec* pressed, Method& command) const {
    if (!pressed) return false;
    const bool shift = pressed->fModifiers.IsShiftKeyDown();
    const bool copy = pressed->fModifiers.IsDragCopyKeyDown();
    const CKey::EModifier modifier = shift && !copy   ? CKey::kShift
                                     : copy && !shift ? CKey::kCommand
                                                      : CKey::kNone;
    const CKey exact(pressed->fVirtualKey, pressed->fState, modifier);
    const CKey any(pressed->fVirtualKey, pressed->fState, CKey::kAny);
    // Entries are met in sorted order and kAny has the highest modifier value. With entries for
    // kShift (3) and kAny (4) on one key and state, a shifted press therefore finds the kShift
    // command first.
    for (const auto& [key, method] : fMap)
      if (key == exact || key == any) {
        command = method;
        return true;
      }
    return false;
  }

  std::size_t size() const { return fMap.size(); }

 private:
  std::map<CKey, Method> fMap;
};
