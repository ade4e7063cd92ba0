#pragma once
// Assertion shorthand for the drawing code: reports through _Assert (trace
// and standard error) and lets the caller go on with its own fallback.

#include "Core/Debug.h"

#define GRAPHIC_ASSERT(condition)                     \
  do {                                                \
    if (!(condition)) _Assert(__FILE__, __LINE__);    \
  } while (0)
