#pragma once
// Diagnostics: assertion reports and the trace line.
//
// An assertion reports a condition that correct use never reaches and then
// returns; the caller continues with its own fallback. Reports always go to
// standard error and the trace; the alert shows only when turned on.

#include <cstdarg>

void _Assert(const char* file, unsigned int line);
void _Verify(const char* file, unsigned int line);
void _NoGUIAssert(const char* file, unsigned int line);
void _Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool DebugGetShowAlertOnAssertFlag();
void DebugSetShowAlertOnAssertFlag(bool show);

namespace NSRavlin {

// Shows an assertion message to the user; installed by the application
// shell. Returns false when the user asked to stop (debug break).
using TAssertAlertHandler = bool (*)(const char* message);
void SetAssertAlertHandler(TAssertAlertHandler handler);

// Receives every assertion message (tests record them through this).
using TAssertObserver = void (*)(const char* message);
TAssertObserver SetAssertObserver(TAssertObserver observer);

// Receives every trace line; the debug trace client installs itself here.
// Without a sink, lines go to standard error when QUORVEX_TRACE is set.
using TTraceSink = void (*)(const char* line);
TTraceSink SetTraceSink(TTraceSink sink);

// Longest trace line sent on, in characters.
constexpr int kMaxTraceLength = 255;

}  // namespace NSRavlin
