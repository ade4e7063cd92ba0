#pragma once
// Damage done to a valid text file for the robustness tests of its
// readers: mutated bytes, a cut, a long line, numbers made huge or wrong,
// or random bytes in its place.

#include <string>
#include <vector>

#include "Robustness/FuzzSupport.h"

namespace fuzz {

// `longest` bounds the length of an inserted line now and then.
inline std::string DamagedText(const std::string& valid, CRandom& random, uint32_t longest) {
  std::string text = valid;
  switch (random.Below(5)) {
    case 0: {
      const Bytes bytes = Mutated(Bytes(valid.begin(), valid.end()), random, 6);
      text.assign(bytes.begin(), bytes.end());
      break;
    }
    case 1:
      text.resize(random.Below(uint32_t(text.size()) + 1));
      break;
    case 2: {
      const char fill = random.Pick(std::vector<char>{'x', ' ', '\n', '7', '[', '='});
      const uint32_t length = 500 + random.Below(random.OneIn(10) ? longest : 20000);
      text.insert(random.Below(uint32_t(text.size()) + 1), std::string(length, fill));
      break;
    }
    case 3: {
      // Numbers where counts and values stand.
      static const std::vector<std::string> kNumbers = {
          "2147483647", "2147483648", "-2147483649", "4294967296", "99999999999999999999",
          "-1",         "128",        "255",         "300",        "65536",
          "-32769",     "x"};
      for (int i = 0; i < 4; ++i) {
        const size_t at = text.find_first_of("0123456789", random.Below(uint32_t(text.size())));
        if (at == std::string::npos) break;
        const size_t end = text.find_first_not_of("0123456789", at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, random.Pick(kNumbers));
      }
      break;
    }
    default: {
      const Bytes bytes = random.RandomBytes(random.Below(400));
      text.assign(bytes.begin(), bytes.end());
      break;
    }
  }
  return text;
}

// The text as another program may leave it: every CR LF turned into an LF.
inline std::string WithLfLineEnds(const std::string& text) {
  std::string changed;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) changed += text[i];
  return changed;
}

}  // namespace fuzz
