#pragma once
// Assertion shorthands for the drawing code: each reports through _Assert
// (trace and standard error) and lets the caller go on with its own
// fallback.
//
// GRAPHIC_ASSERT: the code's own consistency checks (port and font in sync
// with what the proxy recorded, port state, invariants). They run several
// times per drawing call, so they are made only in debug builds (the asan
// preset the tests run under); in optimised builds (NDEBUG: the dev and
// release presets) the condition is not even evaluated, so it must never
// have an effect the code relies on.
//
// GRAPHIC_REQUIRE: misuse by the caller or bad outside data (a null
// argument, an index out of range, short data, a broken open/close
// protocol), reported in every build. Cheap, and never inside a pixel loop.

#include "Core/Foundation/Debug.h"

#define GRAPHIC_REQUIRE(condition)                 \
  do {                                             \
    if (!(condition)) _Assert(__FILE__, __LINE__); \
  } while (0)

#ifdef NDEBUG
#define GRAPHIC_ASSERT(condition) \
  do {                            \
    (void)sizeof(condition);      \
  } while (0)
#else
#define GRAPHIC_ASSERT(condition) GRAPHIC_REQUIRE(condition)
#endif
