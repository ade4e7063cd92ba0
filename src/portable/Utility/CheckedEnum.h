#pragma once
// Checked-range values: one byte whose type states its range.
//
// Every small number that names something in the synthesizer protocol or
// the patch model (port, slot, morph group, knob, controller, parameter
// value, flash place) travels as one of these. A value above the top is a
// programming error: it is reported where it is formed and clamped, so the
// caller can go on. The value tag keeps numbers with equal ranges apart: a
// port cannot be passed where a slot is expected.

#include <cstring>
#include <type_traits>

#include "Core/Foundation/Debug.h"

// What an increment past the top does: report (TagDoAssert) or stop
// silently at the top (TagDoNotAssert).
struct TagDoAssert {};
struct TagDoNotAssert {};

// Value tags: empty types that only keep the instances distinct.
struct TagPortNumber {};
struct TagSlotNumber {};
struct TagMorphGroup {};
struct TagMIDICtrl {};
struct TagDefaultType {};
struct TagFlashBankNumber {};
struct TagFlashProgramNumber {};

namespace checked_range_detail {
// All reports name the same place, so a trace reader recognises them.
inline void ReportOutOfRange() { _Assert("CheckedEnum", 137); }
}  // namespace checked_range_detail

template <typename T, T Min, T Max, typename AssertTag>
class CRangeABC {
 public:
  CRangeABC() : fValue(0) {}
  CRangeABC(T value) : fValue(Clamped(value)) {}

  operator T() const { return fValue; }

 protected:
  void Assign(T value) { fValue = Clamped(value); }

  void Increment() {
    ++fValue;
    if (fValue > Max) {
      if constexpr (std::is_same_v<AssertTag, TagDoAssert>) {
        checked_range_detail::ReportOutOfRange();
      }
      fValue = Max;
    }
  }

  // Unchecked on purpose: callers test for Min before stepping back.
  void Decrement() { --fValue; }

  T fValue;

 private:
  static T Clamped(T value) {
    if (value > Max) {
      checked_range_detail::ReportOutOfRange();
      return Max;
    }
    return value;
  }
};

// The operators every checked range shares, returning its own type.
#define CHECKED_RANGE_OPERATORS(Self)             \
  Self& operator=(T value) {                      \
    this->Assign(value);                          \
    return *this;                                 \
  }                                               \
  Self& operator++() {                            \
    this->Increment();                            \
    return *this;                                 \
  }                                               \
  Self operator++(int) {                          \
    Self before(*this);                           \
    this->Increment();                            \
    return before;                                \
  }                                               \
  Self& operator--() {                            \
    this->Decrement();                            \
    return *this;                                 \
  }                                               \
  Self operator--(int) {                          \
    Self before(*this);                           \
    this->Decrement();                            \
    return before;                                \
  }

// Min..Max; an increment past the top is reported.
template <typename T, T Min, T Max, typename ValueTag>
class CRange : public CRangeABC<T, Min, Max, TagDoAssert> {
  using Base = CRangeABC<T, Min, Max, TagDoAssert>;

 public:
  CRange() = default;
  CRange(T value) : Base(value) {}
  CHECKED_RANGE_OPERATORS(CRange)
};

// Min..Max plus Max+1, which means none or off (no slot, no knob ...).
template <typename T, T Min, T Max, typename ValueTag>
class CRangeAddOff
    : public CRangeABC<T, Min, static_cast<T>(Max + 1), TagDoNotAssert> {
  using Base = CRangeABC<T, Min, static_cast<T>(Max + 1), TagDoNotAssert>;

 public:
  CRangeAddOff() = default;
  CRangeAddOff(T value) : Base(value) {}
  CHECKED_RANGE_OPERATORS(CRangeAddOff)
};

// Min..Max; increments stop at the top, so loops over flash places end
// on the last bank or program.
template <typename T, T Min, T Max, typename ValueTag>
class CRangeLimit : public CRangeABC<T, Min, Max, TagDoNotAssert> {
  using Base = CRangeABC<T, Min, Max, TagDoNotAssert>;

 public:
  CRangeLimit() = default;
  CRangeLimit(T value) : Base(value) {}
  CHECKED_RANGE_OPERATORS(CRangeLimit)
};

#undef CHECKED_RANGE_OPERATORS

// The instances the editor uses, by what they name.
using TPortNumber = CRange<unsigned char, 0, 3, TagPortNumber>;
using TSlotNumber = CRange<unsigned char, 0, 3, TagSlotNumber>;
using TPortOrNone = CRangeAddOff<unsigned char, 0, 3, TagPortNumber>;
using TSlotOrNone = CRangeAddOff<unsigned char, 0, 3, TagSlotNumber>;
using TMorphGroup = CRangeAddOff<unsigned char, 0, 3, TagMorphGroup>;
using TKnob = CRangeAddOff<unsigned char, 0, 22, TagMIDICtrl>;
using TMIDICtrlNumber = CRangeAddOff<unsigned char, 0, 120, TagMIDICtrl>;
using TParamValue = CRange<unsigned char, 0, 127, TagDefaultType>;
using TFlashBank = CRangeLimit<unsigned char, 0, 8, TagFlashBankNumber>;
using TFlashProgram = CRangeLimit<unsigned char, 0, 98, TagFlashProgramNumber>;

namespace Port {
inline const TPortNumber kOne(0);
inline const TPortNumber kTwo(1);
inline const TPortNumber kThree(2);
inline const TPortNumber kFour(3);
}  // namespace Port

namespace Slot {
inline const TSlotNumber kOne(0);
inline const TSlotNumber kTwo(1);
inline const TSlotNumber kThree(2);
inline const TSlotNumber kFour(3);
}  // namespace Slot

namespace Morph {
inline const TMorphGroup kGrp1(0);
inline const TMorphGroup kGrp2(1);
inline const TMorphGroup kGrp3(2);
inline const TMorphGroup kGrp4(3);
}  // namespace Morph

// Knob numbers 18 and 21 have no name.
namespace Knob {
inline const TKnob kKnob1(0);
inline const TKnob kKnob2(1);
inline const TKnob kKnob3(2);
inline const TKnob kKnob4(3);
inline const TKnob kKnob5(4);
inline const TKnob kKnob6(5);
inline const TKnob kKnob7(6);
inline const TKnob kKnob8(7);
inline const TKnob kKnob9(8);
inline const TKnob kKnob10(9);
inline const TKnob kKnob11(10);
inline const TKnob kKnob12(11);
inline const TKnob kKnob13(12);
inline const TKnob kKnob14(13);
inline const TKnob kKnob15(14);
inline const TKnob kKnob16(15);
inline const TKnob kKnob17(16);
inline const TKnob kKnob18(17);
inline const TKnob kPedal(19);
inline const TKnob kAfterTouch(20);
inline const TKnob kFootSwitch(22);
}  // namespace Knob

// A copy of a C string in a new array of its length plus one; the caller
// owns it.
inline char* LeakStr(const char* text) {
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}
