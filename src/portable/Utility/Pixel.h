#pragma once
// A point in view coordinates: x, then y.

#include <cstdint>

struct TPixel {
  int16_t x;
  int16_t y;
};
