// Names read from disk are UTF-8 of any quality: every malformed form turns
// into the replacement, never into a plain character such as "/".

#include <gtest/gtest.h>

#include <string>

#include "Core/Foundation/MacRomanTable.h"

namespace {

struct SCase {
  const char* what;
  std::string utf8;
  std::string macRoman;
};

TEST(MacRomanTable, FromUtf8KeepsGoodCharactersAndReplacesMalformedOnes) {
  const SCase cases[] = {
      {"plain", "Bass1.pch", "Bass1.pch"},
      {"two-byte e acute", "\xC3\xA9", "\x8E"},
      {"three-byte bullet", "\xE2\x80\xA2", "\xA5"},
      {"overlong slash, two bytes", "a\xC0\xAF" "b", "a??b"},
      {"overlong slash, three bytes", "a\xE0\x80\xAF" "b", "a?b"},
      {"overlong slash, four bytes", "a\xF0\x80\x80\xAF" "b", "a?b"},
      {"surrogate", "\xED\xA0\x80", "?"},
      {"past Unicode", "\xF4\x90\x80\x80", "?"},
      {"cut short", "a\xE2\x80", "a?"},
  };
  for (const SCase& c : cases) EXPECT_EQ(NSRavlin::MacRoman::FromUtf8(c.utf8), c.macRoman) << c.what;
}

}  // namespace
