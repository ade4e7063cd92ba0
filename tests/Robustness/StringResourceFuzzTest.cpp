// Text resources of any content: well-formed texts read back exactly as a
// model of the grammar says (long texts cut at 3000 characters), and
// malformed ones (random bytes, unbalanced braces, long digit runs, texts
// of thousands of characters) give texts within the caller's length or an
// empty text, never a crash or a read past the resource.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/StringResource.h"
#include "Robustness/FuzzSupport.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

constexpr int16_t kResourceID = 1000;

int32_t PlainID(int index) { return 400000000 + kResourceID * 1000 + index; }

// Reads one entry as a dialog would; the result is always terminated.
std::string ReadEntry(int index, int32_t maxLength) {
  std::vector<char> text(size_t(maxLength) + 1, '\x55');
  GetMaxedResourceString(PlainID(index), text.data(), maxLength);
  EXPECT_LE(std::strlen(text.data()), size_t(maxLength)) << "entry " << index;
  return text.data();
}

// A text entry's characters: ordinary ones, escapes and line breaks that
// the grammar drops. No brace: that would end the entry.
std::string RandomText(fuzz::CRandom& random, size_t length, std::string* expected) {
  static const char kPool[] = "abcXYZ 0123456789.,;:!?()[]<>-_=+*&^%$#@~`'\"/|\xA5\xD0\xE9";
  std::string text;
  // The first character is taken literally, whatever it is.
  text.push_back(kPool[random.Below(sizeof kPool - 1)]);
  expected->push_back(text.back());
  while (text.size() < length) {
    switch (random.Below(12)) {
      case 0:
        text += "\\r";
        expected->push_back('\r');
        break;
      case 1:
        text.push_back("\r\n\t"[random.Below(3)]);
        break;
      default:
        text.push_back(kPool[random.Below(sizeof kPool - 1)]);
        expected->push_back(text.back());
        break;
    }
  }
  return text;
}

TEST(StringResourceFuzz, WellFormedTextsReadBackAsTheGrammarSays) {
  fuzz::CRandom random(0x5EED0101);
  for (uint32_t i = 0; i < 300; ++i) {
    std::map<int, std::string> expected;
    std::string resource;
    const uint32_t entries = 1 + random.Below(12);
    for (uint32_t e = 0; e < entries; ++e) {
      if (random.OneIn(4)) resource += "{{ a comment 12 {x} ";  // a comment ends at its first '}'
      int index = int(random.Below(1000));
      while (expected.count(index)) index = int(random.Below(1000));
      std::string indexText = std::to_string(index);
      if (random.OneIn(5)) indexText = "00" + indexText;  // leading zeros change nothing
      // One entry in eight is far longer than a text may be.
      const size_t length = random.OneIn(8) ? 2900 + random.Below(400) : 1 + random.Below(60);
      std::string model;
      const std::string text = RandomText(random, length, &model);
      expected[index] = model.substr(0, size_t(kMaxResourceStringLength));
      resource += indexText + (random.OneIn(2) ? " " : "\r\n  ") + "{" + text + "}" + (random.OneIn(2) ? "\r" : " ");
    }
    testsupport::InstallStringResource("RSTR", kResourceID, resource);
    testsupport::AssertionRecorder recorder;  // a text past 3000 characters is reported
    for (const auto& [index, text] : expected) {
      ASSERT_EQ(ReadEntry(index, kMaxResourceStringLength), text) << "iteration " << i << " entry " << index;
      const int32_t shorter = int32_t(random.Below(80));
      ASSERT_EQ(ReadEntry(index, shorter), text.substr(0, size_t(shorter))) << "iteration " << i;
    }
  }
}

// Bytes of the grammar's own characters, with runs of digits and braces.
std::string HostileText(fuzz::CRandom& random) {
  std::string text;
  const size_t length = random.OneIn(6) ? 3000 + random.Below(3000) : random.Below(300);
  while (text.size() < length) {
    switch (random.Below(10)) {
      case 0:
        text.append(1 + random.Below(40), char('0' + random.Below(10)));  // long digit runs
        break;
      case 1:
        text.append(1 + random.Below(3), '{');
        break;
      case 2:
        text.append(1 + random.Below(3), '}');
        break;
      case 3:
        text += "\\";
        break;
      case 4:
        text += " 5 {";
        break;
      case 5:
        text.push_back(char(random.Byte()));
        break;
      default:
        text.push_back(char(random.Between(' ', '~')));
        break;
    }
  }
  return text;
}

TEST(StringResourceFuzz, MalformedTextsGiveBoundedTextsOrNothing) {
  fuzz::CRandom random(0x5EED0102);
  for (uint32_t i = 0; i < 1500; ++i) {
    std::string resource;
    switch (random.Below(3)) {
      case 0: {
        const fuzz::Bytes bytes = random.RandomBytes(random.Below(500));
        resource.assign(bytes.begin(), bytes.end());
        break;
      }
      case 1:
        resource = HostileText(random);
        break;
      default: {
        std::string model;
        const std::string valid = "1 {" + RandomText(random, 1 + random.Below(50), &model) + "} 2 {two} 999 {last}";
        const fuzz::Bytes mutated = fuzz::Mutated(fuzz::Bytes(valid.begin(), valid.end()), random);
        resource.assign(mutated.begin(), mutated.end());
        break;
      }
    }
    testsupport::InstallStringResource("RSTR", kResourceID, resource);
    const std::string what = "iteration " + std::to_string(i);
    const int32_t maxLength = random.OneIn(2) ? kMaxResourceStringLength : int32_t(random.Below(100));
    const int indexes[] = {0, 1, 2, 5, 999, int(random.Below(1000)), int(random.Below(1000))};
    for (int index : indexes) {
      // Only an empty resource is a missing one.
      const bool read = fuzz::SucceedsOrThrows<XNotFound>(what, [&] { ReadEntry(index, maxLength); });
      if (!read) {
        EXPECT_TRUE(resource.empty()) << what;
      }
    }
  }
}

}  // namespace
