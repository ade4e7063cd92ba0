/*
 * Formats assertion reports and trace lines and hands them to whichever handlers are installed.
 * Assertion and verify failures share one path: standard error, observer, optional alert, then the
 * trace. Flag and handlers are atomics, so they can be replaced while another thread reports.
 */
#include "Core/Foundation/Debug.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Alerts on assertions are a developer setting: off unless turned on, so a
// user is never stopped by a dialog about an internal check.
std::atomic<bool> gDebugShowAlertOnAssertFlag{std::getenv("QUORVEX_ASSERT_ALERTS") != nullptr};
std::atomic<NSRavlin::TAssertAlertHandler> gAlertHandler{nullptr};
std::atomic<NSRavlin::TAssertObserver> gObserver{nullptr};
std::atomic<NSRavlin::TTraceSink> gTraceSink{nullptr};

void Report(const char* heading, const char* file, unsigned int line) {
  char message[201];
  std::snprintf(message, sizeof message, heading, file ? file : "?", line);
  std::fprintf(stderr, "%s\n", message);
  if (auto observer = gObserver.load()) observer(message);
  if (gDebugShowAlertOnAssertFlag.load()) {
    // Loading once into a local keeps the null test and the call on the same pointer, even if the
    // handler is swapped in between.
    if (auto alert = gAlertHandler.load()) {
      if (!alert(message)) _NoGUIAssert(file, line);
    }
  }
  _Trace("%s", message);
}

}  // namespace

void _Assert(const char* file, unsigned int line) { Report("Assertion failed: %s, line %u", file, line); }

void _Verify(const char* file, unsigned int line) { Report("Verify failed: %s, line %u", file, line); }

void _NoGUIAssert(const char*, unsigned int) {
  // Break into a debugger only when one is attached and asked for.
  if (std::getenv("QUORVEX_DEBUG_BREAK")) std::raise(SIGTRAP);
}

void _Trace(const char* format, ...) {
  char text[NSRavlin::kMaxTraceLength + 1];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // vsnprintf returns the untruncated length, so this detects a cut line. The report traces itself
  // through this function again, but its message is at most 200 characters, which ends the
  // recursion.
  if (length > NSRavlin::kMaxTraceLength) _Assert("MacLowApplication", 40);
  if (auto sink = gTraceSink.load()) {
    // The sink runs on the tracing thread and gets a stack buffer, so it must copy any text it
    // keeps.
    sink(text);
  } else if (std::getenv("QUORVEX_TRACE")) {
    std::fprintf(stderr, "trace: %s\n", text);
  }
}

bool DebugGetShowAlertOnAssertFlag() { return gDebugShowAlertOnAssertFlag.load(); }
void DebugSetShowAlertOnAssertFlag(bool show) { gDebugShowAlertOnAssertFlag.store(show); }

namespace NSRavlin {

void SetAssertAlertHandler(TAssertAlertHandler handler) { gAlertHandler.store(handler); }
// Returns the previous observer so that a temporary one can restore it; null removes the observer.
TAssertObserver SetAssertObserver(TAssertObserver observer) { return gObserver.exchange(observer); }
TTraceSink SetTraceSink(TTraceSink sink) { return gTraceSink.exchange(sink); }

}  // namespace NSRavlin
