/*
 * Integer scaling, alignment and rounding built on a few private helpers that carry out 32-bit
 * sums, products and divisions without undefined overflow. A zero divisor or step, or an empty
 * wrap range, is reported through _Assert and the function then returns a usable fallback, so
 * callers get a number back. The rounding functions lean on one another: nearest-multiple rounding
 * shifts the value by half a step and aligns down.
 */
#include "Core/Foundation/Convert.h"

#include "Core/Foundation/Debug.h"

namespace NSRavlin {

namespace {

constexpr const char* kFile = "Convert";

// Products and sums wrap on overflow, as 32-bit arithmetic always did here.
int32_t WrapMul(int32_t a, int32_t b) {
  // Going through unsigned makes the wrap defined; overflow of a signed product would be undefined
  // behaviour.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Truncating division that cannot trap on the one overflowing case.
int32_t Divide(int32_t v, int32_t div) {
  if (div == -1) return WrapSub(0, v);
  return v / div;
}
int32_t Remainder(int32_t v, int32_t div) {
  // INT32_MIN % -1 overflows just as the division does, and a remainder by -1 is 0 anyway.
  if (div == -1) return 0;
  return v % div;
}

}  // namespace

int32_t WrapValue(int32_t v, int32_t low, int32_t high) {
  if (high <= low) {
    _Assert(kFile, __LINE__);
    return low;
  }
  // Both differences need 64 bits, since high - low can exceed INT32_MAX. With v = -1 in [10, 20),
  // d goes from -11 to -1 to 9, giving 19.
  int64_t range = static_cast<int64_t>(high) - low;
  int64_t d = static_cast<int64_t>(v) - low;
  // Adding the range until d is not negative is the same as this remainder.
  d %= range;
  if (d < 0) d += range;
  return static_cast<int32_t>(low + d);
}

int32_t ScaleValue(int32_t v, int32_t mul, int32_t div) {
  if (div == 0) {
    _Assert(kFile, __LINE__);
    return v;
  }
  return Divide(WrapAdd(WrapMul(v, mul), div >> 1), div);
}

int32_t Scale32BitValue(int32_t v, int32_t mul, int32_t div) {
  float result = static_cast<float>(v) * static_cast<float>(mul) / static_cast<float>(div);
  // Out of range (or a division by zero) has no defined conversion.
  if (!(result > -2147483648.0f && result < 2147483648.0f)) {
    // The negated test also catches NaN from 0 / 0, which then yields INT32_MAX.
    _Assert(kFile, __LINE__);
    return result < 0 ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(result);
}

int32_t Scale32BitValueRoundUp(int32_t v, int32_t mul, int32_t div) {
  int32_t result = Scale32BitValue(v, mul, div);
  float product = static_cast<float>(v) * static_cast<float>(mul);
  // Truncation may have dropped a part: 7 * 1 / 2 gives 3, and 3 * 2 < 7 raises it to 4.
  if (static_cast<float>(result) * static_cast<float>(div) < product) result = WrapAdd(result, 1);
  if (static_cast<float>(result) * static_cast<float>(div) < product) _Assert(kFile, __LINE__);
  return result;
}

uint16_t ScaleWithFraction(uint16_t v, uint16_t div, uint16_t unit, uint16_t* fraction) {
  if (div == 0) {
    _Assert(kFile, __LINE__);
    *fraction = 0;
    return v;
  }
  uint32_t whole = static_cast<uint32_t>(v) / div;
  // Two 16-bit factors cannot overflow 32 bits. For v = 7, div = 2, unit = 10: whole is 3, scaled
  // 35, fraction 5.
  uint32_t scaled = static_cast<uint32_t>(v) * unit / div;
  *fraction = static_cast<uint16_t>(scaled - whole * unit);
  return static_cast<uint16_t>(whole);
}

int32_t AlignValueDownwards(int32_t v, int32_t step) {
  if (step == 0) {
    _Assert(kFile, __LINE__);
    return v;
  }
  int32_t r = Remainder(v, step);
  if (r == 0) return v;
  if (v >= 0) return v - r;
  // The remainder takes the sign of v: for -7 and step 4, r is -3, so 1 is subtracted to reach -8.
  return WrapSub(v, WrapAdd(step, r));
}

int32_t AlignValueUpwards(int32_t v, int32_t step) {
  if (step == 0) {
    _Assert(kFile, __LINE__);
    return v;
  }
  int32_t r = Remainder(v, step);
  if (r >= 1) return WrapAdd(v, step - r);
  return v;
}

int32_t AlignValueWithRound(int32_t v, int32_t step) {
  if (v >= 0) return AlignValueDownwards(WrapAdd(v, step / 2), step);
  if (v == INT32_MIN) return v;  // has no positive counterpart to round
  // Mirroring makes halves round away from zero: with step 4, -6 becomes 6, then 8, then -8.
  return WrapSub(0, AlignValueWithRound(-v, step));
}

int32_t RoundValue(int32_t v, uint32_t step) { return AlignValueWithRound(v, static_cast<int32_t>(step)); }

int32_t DivideAndRoundUp(int32_t v, int32_t div) {
  if (div == 0) {
    _Assert(kFile, __LINE__);
    div = 1;
  }
  int32_t q = Divide(v, div);
  if (WrapMul(q, div) < v) q = WrapAdd(q, 1);
  return q;
}

int8_t ToPowerOf2(int32_t v) {
  if (v == 0) return -1;
  int8_t power = 0;
  // 20 halves to 10, 5, 2, 1, so the power is 4; negative values skip the loop.
  while (v > 1) {
    v >>= 1;
    ++power;
  }
  return power;
}

uint32_t LongToPower2(uint32_t v) {
  if (v == 0) return 0;
  // Handed on as a signed value: from 2^31 up the power is 0.
  return 1u << ToPowerOf2(static_cast<int32_t>(v));
}

}  // namespace NSRavlin
