// The activations the program asked for, settled in the order the window
// system answers them.

#include "Core/Platform/AskedActivations.h"

#include <iterator>

namespace NSRavlin {

void CAskedActivations::Ask(WindowID window, bool made) {
  fAsked[window].push_back(++fLastSerial);
  if (made)
    fHeld.erase(window);
  else
    fHeld[window] = fLastSerial;
}

void CAskedActivations::TakeBackLatest(WindowID window) {
  fHeld.erase(window);
  const auto found = fAsked.find(window);
  if (found == fAsked.end()) return;
  found->second.pop_back();
  if (found->second.empty()) fAsked.erase(found);
}

void CAskedActivations::Forget(WindowID window) {
  fAsked.erase(window);
  fHeld.erase(window);
}

bool CAskedActivations::HasAsked(WindowID window) const { return fAsked.count(window) != 0; }

CAskedActivations::WindowID CAskedActivations::LatestAsked() const {
  WindowID latest = nullptr;
  uint64_t latestSerial = 0;
  for (const auto& [window, asked] : fAsked) {
    if (asked.back() > latestSerial) {
      latest = window;
      latestSerial = asked.back();
    }
  }
  return latest;
}

// The window system answers in order, so an activation settles every
// request asked before it: the window's oldest one and every earlier one
// when it answers one, all of them when it answers none (the user's),
// since a request is answered before anything that comes after it or
// never. Another window's request not made yet is none of those: settled
// by a notice that came before it, it would never be made, and nothing
// would have the keys once the window is mapped. The window's own is
// answered (a window manager activates a window it maps).
bool CAskedActivations::Settle(WindowID window) {
  const auto own = fAsked.find(window);
  const uint64_t serial = own != fAsked.end() ? own->second.front() : fLastSerial;
  for (auto entry = fAsked.begin(); entry != fAsked.end();) {
    std::deque<uint64_t>& asked = entry->second;
    const auto held = fHeld.find(entry->first);
    const uint64_t heldSerial = held != fHeld.end() && entry->first != window ? held->second : 0;
    while (!asked.empty() && asked.front() <= serial && asked.front() != heldSerial) asked.pop_front();
    entry = asked.empty() ? fAsked.erase(entry) : std::next(entry);
  }
  const auto ownHeld = fHeld.find(window);
  const auto ownLeft = fAsked.find(window);
  if (ownHeld != fHeld.end() && (ownLeft == fAsked.end() || ownLeft->second.back() != ownHeld->second))
    fHeld.erase(ownHeld);
  return !fAsked.empty();
}

bool CAskedActivations::IsUsersActivation(WindowID window, bool applyingGeometry,
                                          const std::function<bool()>& focusHasLeft) {
  const bool moreToAnswer = Settle(window);
  return !moreToAnswer && !applyingGeometry && !focusHasLeft();
}

}  // namespace NSRavlin
