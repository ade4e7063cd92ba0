#pragma once
// The value side shared by the knob and controller maps: parameters keyed
// to one item each (a knob or a controller), every item used at most once.
//
// Kept inline: the map dump molecules below the patch layer carry whole
// maps. The edits that build undo and redo molecules and the repair after
// a dump belong to the patch, which owns one map of each kind.

#include <iterator>
#include <map>

#include "Core/Foundation/Debug.h"

template <typename Key, typename Item>
class CPatchMapABC : public std::map<Key, Item> {
  using TMap = std::map<Key, Item>;

 public:
  // A walk over the entries in key order.
  class CParamIterator {
   public:
    explicit CParamIterator(const CPatchMapABC& map) : fMap(&map), fPosition(map.begin()) {}

    bool IsAtEnd() const { return fPosition == fMap->end(); }
    CParamIterator& operator++() {
      if (IsAtEnd()) {
        _Assert("PatchMapABC", __LINE__);
        return *this;
      }
      ++fPosition;
      return *this;
    }
    const Key& operator*() const { return fPosition->first; }
    // The knob or controller of the current entry.
    Item GetAssignment() const { return fPosition->second; }

   private:
    const CPatchMapABC* fMap;
    typename TMap::const_iterator fPosition;
  };

  // Refuses an item another key already holds, and a key that already has
  // an item (which stays as it was).
  bool AddItem(const Key& key, Item item) {
    if (IsItemUsed(item)) return false;
    return this->emplace(key, item).second;
  }
  bool RemoveItem(const Key& key) { return this->erase(key) != 0; }
  // Removes the first holder of the item in key order.
  bool RemoveItem(Item item) {
    const auto holder = FindHolder(item, this->begin());
    if (holder == this->end()) return false;
    this->erase(holder);
    return true;
  }
  bool FindItemFromKey(const Key& key, Item& item) const {
    const auto found = this->find(key);
    if (found == this->end()) return false;
    item = found->second;
    return true;
  }
  bool FindKeyFromItem(Item item, Key& key) const {
    const auto holder = FindHolder(item, this->begin());
    if (holder == this->end()) return false;
    key = holder->first;
    return true;
  }
  bool IsItemUsed(Item item) const { return FindHolder(item, this->begin()) != this->end(); }
  bool IsKeyUsed(const Key& key) const { return this->find(key) != this->end(); }
  // The second holder of the item in key order, or the end.
  typename TMap::iterator GetSecondItem(Item item) {
    auto first = FindHolder(item, this->begin());
    if (first == this->end()) return this->end();
    return FindHolder(item, std::next(first));
  }

  // True while the contents may differ from the synthesizer's; a new map
  // is dirty, a received dump makes it clean.
  bool fIsDirty = true;

 private:
  typename TMap::iterator FindHolder(Item item, typename TMap::iterator from) {
    for (; from != this->end(); ++from) {
      if (from->second == item) return from;
    }
    return from;
  }
  typename TMap::const_iterator FindHolder(Item item, typename TMap::const_iterator from) const {
    for (; from != this->end(); ++from) {
      if (from->second == item) return from;
    }
    return from;
  }
};
