#pragma once
// Input sent to an X server through XTest, and the screen updates it
// reports through XDamage: the time from an input event to the last
// update it caused, as the server sees the screen. With
// QUORVEX_LATENCY_TRACE set, each update of a step is printed (time since
// the input, rectangle) on standard error.

#include <chrono>
#include <functional>
#include <string>

struct _XDisplay;

class CScreenWatch {
 public:
  CScreenWatch() = default;
  ~CScreenWatch();
  CScreenWatch(const CScreenWatch&) = delete;
  CScreenWatch& operator=(const CScreenWatch&) = delete;

  // False when the display cannot be opened or lacks XTest or XDamage.
  bool Open(const std::string& display);

  // Waits until the screen has not changed for `quietMS`, `limitMS` at
  // most; true when it went quiet.
  bool WaitQuiet(int quietMS = 150, int limitMS = 3000);
  // Sends what `send` sends, then watches the screen until it has not
  // changed for `quietMS` (`limitMS` at most): the milliseconds from the
  // send to the last update, or -1 when nothing changed.
  double Step(const std::function<void()>& send, int quietMS = 150, int limitMS = 3000);

  // Input, queued until the next flush (Step flushes).
  void MoveTo(int x, int y);
  void Button(int button, bool down);
  void Flush();

 private:
  // Reads what the server sent within `timeoutMS`; true when the screen
  // changed.
  bool ReadUpdates(int timeoutMS);

  using Clock = std::chrono::steady_clock;

  _XDisplay* fX = nullptr;
  unsigned long fDamage = 0;
  int fDamageEventBase = 0;
  bool fTrace = false;
  Clock::time_point fStepStart;  // of the step under way
};
