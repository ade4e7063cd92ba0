#pragma once
// The activations the program asked the window system for and has not yet
// seen answered, and what an activation notice means in their light. The
// window system answers a request a turn or more later, possibly after the
// user did something else: a notice is the user's own activation only when
// no request of the program's is still to be answered before it.

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>

namespace NSRavlin {

class CAskedActivations {
 public:
  // Whatever stands for a window: compared, never followed.
  using WindowID = const void*;

  // A request for `window`, after every earlier one. One not made yet
  // (held until X maps the window) is answered by no notice: it stays
  // until made (asked again) or taken back.
  void Ask(WindowID window, bool made = true);
  // The window's latest request is not made after all.
  void TakeBackLatest(WindowID window);
  // The window is gone: nothing of it will be answered.
  void Forget(WindowID window);

  bool HasAsked(WindowID window) const;
  // The window the window system will have active once it has answered
  // every request; null when nothing is outstanding.
  WindowID LatestAsked() const;

  // The window system activated `window`: settles what that answered,
  // then tells whether the activation is the user's own. Not when a later
  // request will follow it, not during the program's own request, and not
  // when the focus has left the window by the time the notice is taken in
  // (it tells of the past). `focusHasLeft` is asked last.
  bool IsUsersActivation(WindowID window, bool applyingGeometry,
                         const std::function<bool()>& focusHasLeft);

 private:
  // Whether a later request is still to be answered.
  bool Settle(WindowID window);

  // Requests are numbered in the order asked.
  uint64_t fLastSerial = 0;
  // Only windows with a request outstanding, by window, oldest first. A
  // window asked for again after another's is activated once for each
  // request, so it keeps every one.
  std::unordered_map<WindowID, std::deque<uint64_t>> fAsked;
  // The windows whose latest request is not made yet.
  std::unordered_map<WindowID, uint64_t> fHeld;
};

}  // namespace NSRavlin
