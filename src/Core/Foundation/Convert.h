#pragma once
// Small arithmetic on signed 32-bit integers: clipping, wrapping, scaling,
// alignment and rounding of counts.
//
// Divisions truncate toward zero; products are formed in 32 bits and wrap
// on overflow, as the callers (rectangles, scroll bars, row widths) expect.

#include <cstdint>

namespace NSRavlin {

inline int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t Max(int32_t a, int32_t b) { return a < b ? b : a; }

// -v for a negative v; the most negative value stays itself.
inline int32_t AbsoluteValue(int32_t v) {
  return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
}

// `low` when v < low, else the smaller of v and `high`. The lower bound is
// tested first, so with low > high every v >= low gives `high`.
inline int32_t ClipValue(int32_t v, int32_t low, int32_t high) {
  return v < low ? low : Min(v, high);
}

// v brought into [low, high); `high` must be greater than `low`.
int32_t WrapValue(int32_t v, int32_t low, int32_t high);
// (v * mul + div / 2) / div; a `div` of 0 is reported and gives v.
int32_t ScaleValue(int32_t v, int32_t mul, int32_t div);
// v * mul / div in single precision, truncated toward zero.
int32_t Scale32BitValue(int32_t v, int32_t mul, int32_t div);
// As Scale32BitValue, plus 1 when the result falls short of v * mul / div.
int32_t Scale32BitValueRoundUp(int32_t v, int32_t mul, int32_t div);
// Whole quotient v / div; `fraction` receives the remainder in 1/unit.
uint16_t ScaleWithFraction(uint16_t v, uint16_t div, uint16_t unit, uint16_t* fraction);

// Largest multiple of `step` not above v.
int32_t AlignValueDownwards(int32_t v, int32_t step);
// Smallest multiple of `step` not below v, for v >= 0 (negative v unchanged).
int32_t AlignValueUpwards(int32_t v, int32_t step);
// Nearest multiple of `step`, halves rounded away from zero.
int32_t AlignValueWithRound(int32_t v, int32_t step);
int32_t RoundValue(int32_t v, uint32_t step);
// v / div rounded up for positive values; a `div` of 0 is reported, gives v.
int32_t DivideAndRoundUp(int32_t v, int32_t div);

// True when |a - b| <= tolerance (the difference taken without overflow).
inline bool IsValueWithinTolerance(int32_t a, int32_t b, int32_t tolerance) {
  int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
  return (d < 0 ? -d : d) <= tolerance;
}

// Base-2 logarithm rounded down for v >= 1; -1 for 0; 0 for negative v.
int8_t ToPowerOf2(int32_t v);
// Largest power of two not above v; 0 for 0; values from 2^31 up give 1.
uint32_t LongToPower2(uint32_t v);

// True when the half-open ranges [start1, end1) and [start2, end2) overlap.
inline bool IsOverlap(int32_t start1, int32_t end1, int32_t start2, int32_t end2) {
  return end1 > start2 && end2 > start1;
}

}  // namespace NSRavlin
