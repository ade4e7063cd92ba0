#pragma once
// Helpers of the robustness tests: a small random generator that gives the
// same numbers on every machine and library, mutations of valid data, and a
// runner that takes one call on damaged input and fails the test for
// anything but success or the exceptions the reader documents.
//
// Framework assertions are expected on damaged input, so every call runs
// inside an AssertionRecorder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/AssertionRecorder.h"

namespace fuzz {

using Bytes = std::vector<unsigned char>;

// SplitMix64: fixed output for a fixed seed, unlike the standard
// distributions, whose results differ between libraries. A developer
// hunting rarer faults sets QUORVEX_FUZZ_SEED to try other sequences; the
// tests as run by CI never see it.
class CRandom {
 public:
  explicit CRandom(uint64_t seed) : fState(seed ^ ExtraSeed()) {}

  uint64_t Next() {
    uint64_t z = (fState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; 0 when n is 0.
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : uint32_t(Next() % n); }
  int32_t Between(int32_t low, int32_t high) { return low + int32_t(Below(uint32_t(high - low + 1))); }
  bool OneIn(uint32_t n) { return Below(n) == 0; }
  unsigned char Byte() { return static_cast<unsigned char>(Next()); }
  Bytes RandomBytes(size_t n) {
    Bytes b(n);
    for (auto& c : b) c = Byte();
    return b;
  }
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[Below(uint32_t(v.size()))];
  }

 private:
  static uint64_t ExtraSeed() {
    const char* text = std::getenv("QUORVEX_FUZZ_SEED");
    return text ? std::strtoull(text, nullptr, 0) : 0;
  }

  uint64_t fState;
};

inline void Put16Big(Bytes& d, size_t at, uint32_t v) {
  if (at + 2 > d.size()) return;
  d[at] = uint8_t(v >> 8);
  d[at + 1] = uint8_t(v);
}

inline void Put32Big(Bytes& d, size_t at, uint32_t v) {
  if (at + 4 > d.size()) return;
  for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// Values that sit on the edges readers get wrong.
inline uint32_t InterestingValue(CRandom& r, size_t size) {
  static const uint32_t kValues[] = {0,          1,          2,          0x7F,       0x80,      0xFF,
                                     0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,   0x7FFFFFFF,
                                     0x80000000, 0xFFFFFFF0, 0xFFFFFFFF, 0x3FFFFFFF, 0x01000000};
  switch (r.Below(4)) {
    case 0:
      return uint32_t(size);
    case 1:
      return uint32_t(size + 1);
    case 2:
      return uint32_t(size - 1);
    default:
      return kValues[r.Below(sizeof kValues / sizeof kValues[0])];
  }
}

// One random change: a flipped bit, a new byte, an edge value written over
// 1, 2 or 4 bytes, bytes cut off the end, inserted, removed or repeated.
inline void MutateOnce(Bytes& d, CRandom& r) {
  const size_t size = d.size();
  switch (r.Below(9)) {
    case 0:
      if (size) d[r.Below(uint32_t(size))] ^= uint8_t(1u << r.Below(8));
      break;
    case 1:
      if (size) d[r.Below(uint32_t(size))] = r.Byte();
      break;
    case 2:
      if (size) d[r.Below(uint32_t(size))] = uint8_t(InterestingValue(r, size));
      break;
    case 3:
      if (size >= 2) Put16Big(d, r.Below(uint32_t(size - 1)), InterestingValue(r, size));
      break;
    case 4:
      if (size >= 4) Put32Big(d, r.Below(uint32_t(size - 3)), InterestingValue(r, size));
      break;
    case 5:
      d.resize(r.Below(uint32_t(size) + 1));  // truncated, possibly to nothing
      break;
    case 6: {
      const size_t at = r.Below(uint32_t(size) + 1);
      const Bytes extra = r.RandomBytes(1 + r.Below(16));
      d.insert(d.begin() + long(at), extra.begin(), extra.end());
      break;
    }
    case 7:
      if (size) {
        const size_t at = r.Below(uint32_t(size));
        const size_t n = 1 + r.Below(uint32_t(std::min<size_t>(16, size - at)));
        d.erase(d.begin() + long(at), d.begin() + long(at + n));
      }
      break;
    default:
      if (size) {
        const size_t at = r.Below(uint32_t(size));
        const size_t n = 1 + r.Below(uint32_t(std::min<size_t>(32, size - at)));
        const Bytes chunk(d.begin() + long(at), d.begin() + long(at + n));
        d.insert(d.begin() + long(r.Below(uint32_t(size) + 1)), chunk.begin(), chunk.end());
      }
      break;
  }
}

// One to `most` mutations of a copy.
inline Bytes Mutated(const Bytes& valid, CRandom& r, uint32_t most = 4) {
  Bytes d = valid;
  const uint32_t n = 1 + r.Below(most);
  for (uint32_t i = 0; i < n; ++i) MutateOnce(d, r);
  return d;
}

// Runs `call` with assertions recorded. Success and exceptions of type
// `Allowed` pass; any other exception fails the test, naming `what`.
// Returns true when the call succeeded.
template <typename Allowed, typename Call>
bool SucceedsOrThrows(const std::string& what, Call&& call) {
  testsupport::AssertionRecorder recorder;
  try {
    call();
    return true;
  } catch (const Allowed&) {
    return false;
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": unexpected exception " << typeid(e).name();
  } catch (...) {
    ADD_FAILURE() << what << ": unexpected exception of unknown type";
  }
  return false;
}

// Runs `call` with assertions recorded; any exception fails the test.
template <typename Call>
void NeverThrows(const std::string& what, Call&& call) {
  testsupport::AssertionRecorder recorder;
  try {
    call();
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": unexpected exception " << typeid(e).name();
  } catch (...) {
    ADD_FAILURE() << what << ": unexpected exception of unknown type";
  }
}

}  // namespace fuzz
