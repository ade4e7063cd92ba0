/*
 * Sends synthetic pointer input to an X display and times how long the screen goes on changing
 * after it. Open has to succeed first, since the other calls use its connection. ReadUpdates
 * empties that connection's event queue and tells whether the screen changed; WaitQuiet and Step
 * call it in a loop and measure from the last change.
 */
#include "ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

}  // namespace

CScreenWatch::~CScreenWatch() {
  if (fX == nullptr) return;
  // Open can fail between connecting and creating the damage object, so each is tested by itself.
  if (fDamage != 0) XDamageDestroy(fX, fDamage);
  XCloseDisplay(fX);
}

bool CScreenWatch::Open(const std::string& display) {
  fTrace = std::getenv("QUORVEX_LATENCY_TRACE") != nullptr;
  fX = XOpenDisplay(display.c_str());
  if (fX == nullptr) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(fX, &event, &error, &major, &minor)) return false;
  if (!XDamageQueryExtension(fX, &fDamageEventBase, &error)) return false;
  // Every drawing on the screen, the windows' included, as it happens.
  fDamage = XDamageCreate(fX, DefaultRootWindow(fX), XDamageReportRawRectangles);
  // Waits until the server has handled the request, so drawing from here on is reported.
  XSync(fX, False);
  return true;
}

bool CScreenWatch::ReadUpdates(int timeoutMS) {
  bool changed = false;
  // Events Xlib has already read no longer wake poll, so its queue is checked first.
  if (XPending(fX) == 0) {
    pollfd wait{ConnectionNumber(fX), POLLIN, 0};
    if (::poll(&wait, 1, timeoutMS) <= 0) return false;
  }
  while (XPending(fX) > 0) {
    XEvent event;
    XNextEvent(fX, &event);
    if (event.type == fDamageEventBase + XDamageNotify) {
      changed = true;
      if (fTrace && fStepStart != Clock::time_point()) {
        const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
        std::fprintf(stderr, "  %7.2f ms  %d,%d %dx%d\n", MillisecondsSince(fStepStart), damage->area.x,
                     damage->area.y, damage->area.width, damage->area.height);
      }
    }
  }
  return changed;
}

bool CScreenWatch::WaitQuiet(int quietMS, int limitMS) {
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  while (MillisecondsSince(start) < limitMS) {
    if (ReadUpdates(5)) last = Clock::now();
    if (MillisecondsSince(last) >= quietMS) return true;
  }
  return false;
}

double CScreenWatch::Step(const std::function<void()>& send, int quietMS, int limitMS) {
  ReadUpdates(0);  // what came before belongs to no step
  fStepStart = Clock::now();
  const Clock::time_point start = fStepStart;
  // The monotonic clock's time too, to match the step with a system trace.
  if (fTrace)
    std::fprintf(stderr, "step at %.6f s\n",
                 std::chrono::duration<double>(start.time_since_epoch()).count());
  send();
  Flush();
  double lastMS = -1;
  for (;;) {
    const double now = MillisecondsSince(start);
    // Before the first update the limit ends the wait, after it the quiet span does: with 150 ms
    // of quiet, updates at 12 and 30 ms end it near 180 ms with a result of 30.
    if (lastMS < 0 ? now >= limitMS : now - lastMS >= quietMS) break;
    if (ReadUpdates(2)) lastMS = MillisecondsSince(start);
  }
  // Cleared so that updates read outside a step are not traced.
  fStepStart = Clock::time_point();
  return lastMS;
}

// Screen -1 means the one the pointer is on.
void CScreenWatch::MoveTo(int x, int y) { XTestFakeMotionEvent(fX, -1, x, y, CurrentTime); }

void CScreenWatch::Button(int button, bool down) {
  XTestFakeButtonEvent(fX, static_cast<unsigned>(button), down ? True : False, CurrentTime);
}

void CScreenWatch::Flush() { XFlush(fX); }
