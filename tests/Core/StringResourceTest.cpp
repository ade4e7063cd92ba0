// String resources: the texts of the compiled test resource file, and the
// parser's handling of malformed texts that only a hand-made resource holds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/StringResource.h"
#include "support/TestResources.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

std::string Plain(int32_t id, int32_t maxLength = 100) {
  char text[3001];
  GetMaxedResourceString(id, text, maxLength);
  return text;
}

class CompiledTexts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::UseTestResourceFile()) << testsupport::TestResourceFilePath(); }
};

TEST_F(CompiledTexts, EntriesOfTheTestFile) {
  struct {
    int32_t id;
    const char* text;
  } cases[] = {
      {401000001, "One"},
      {401000002, "Two"},
      {401000003, "}"},           // the first character is literal, even '}'
      {401000005, "\\rLine"},     // ... even a backslash
      {401000006, "x\rLine"},     // later, \r is a carriage return
      {401000008, "Eight"},       // after a comment
      {401000011, "Taband    joined"},  // tab and line end dropped; spaces stay
      {401000012, "Gr\x9F\xA7" "e \xD2quoted\xD3"},  // stored in Mac Roman
      {401000999, "Last"},        // the highest index, three digits read
  };
  for (const auto& c : cases) EXPECT_EQ(Plain(c.id), c.text) << c.id;
}

TEST_F(CompiledTexts, CommentDefinesNothing) {
  testsupport::AssertionRecorder rec;
  EXPECT_EQ(Plain(401000007), "");
  EXPECT_TRUE(rec.Contains("StringResource, line 162"));
}

TEST_F(CompiledTexts, MaximumLengthCutsTheText) {
  char text[6];
  std::memset(text, 'z', sizeof text);
  GetMaxedResourceString(401000010, text, 5);
  EXPECT_STREQ(text, "Hello");
}

TEST_F(CompiledTexts, AlertAndMenuKinds) {
  char text[256];
  GetAlertString(500001001, text, 255);
  EXPECT_STREQ(text, "[NONE]Press OK or Cancel (no icon)...\r[Cancel][OK]");
  GetMenuScriptString(600001001, text, 255);
  EXPECT_STREQ(text, "File;Open...;-;Quit");
}

TEST_F(CompiledTexts, WrongKindIsReportedAndReadsItsOwnType) {
  testsupport::AssertionRecorder rec;
  // A kind-5 id through the plain-text reader still reads 'RSTR' 1000.
  EXPECT_EQ(Plain(501000001), "One");
  EXPECT_TRUE(rec.Contains("StringResource, line 71"));
}

TEST_F(CompiledTexts, MinusOneAndMissingResource) {
  {
    testsupport::AssertionRecorder rec;
    EXPECT_EQ(Plain(-1), "");
    EXPECT_TRUE(rec.Contains("line 64"));
  }
  testsupport::AssertionRecorder rec;
  EXPECT_THROW(Plain(404321001), XNotFound);
  // Nothing is cached for it: the next request tries again.
  EXPECT_THROW(Plain(404321001), XNotFound);
}

TEST(SplitID, Parts) {
  uint8_t kind = 0;
  uint16_t resource = 0, index = 0;
  SplitID(401000999, &kind, &resource, &index);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(resource, 1000);
  EXPECT_EQ(index, 999);
  SplitID(632767005, &kind, &resource, &index);
  EXPECT_EQ(kind, 6);
  EXPECT_EQ(resource, 32767);
  EXPECT_EQ(index, 5);
}

// Texts the compiler would refuse, installed by hand.
struct SMalformed {
  const char* fText;
  int fIndex;
  const char* fExpected;  // null: no entry
  const char* fReport;    // a line that must be reported, or null for none
};

class MalformedTexts : public ::testing::TestWithParam<SMalformed> {};

TEST_P(MalformedTexts, ParsedAsTheProgramDoes) {
  const SMalformed& c = GetParam();
  testsupport::InstallStringResource("RSTR", 2000, c.fText);
  testsupport::AssertionRecorder rec;
  char text[3001];
  GetMaxedResourceString(402000000 + c.fIndex, text, 3000);
  if (c.fExpected) {
    EXPECT_STREQ(text, c.fExpected);
  }
  if (c.fReport) {
    EXPECT_TRUE(rec.Contains(c.fReport)) << c.fText;
  } else {
    EXPECT_TRUE(rec.None()) << c.fText;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, MalformedTexts,
    ::testing::Values(
        // {Three} reuses index 2: a duplicate, the first text wins.
        SMalformed{"1 {One} 2{Two}{Three}", 2, "Two", "line 252"},
        SMalformed{"1 {One} 2{Two}{Three}", 1, "One", "line 252"},
        // A brace without any index before it opens a comment.
        SMalformed{"{lost} 4 {Four}", 4, "Four", "line 229"},
        // An unfinished entry at the end is dropped.
        SMalformed{"4 {Four} 5 {Fi", 4, "Four", "line 304"},
        // An unknown escape drops both bytes.
        SMalformed{"6 {a\\qb}", 6, "ab", "line 279"},
        // An index of 1000 or more has no slot.
        SMalformed{"1000 {Big} 9 {Nine}", 9, "Nine", "line 251"},
        // Eleven digits: the eleventh is dropped, the index is read anew.
        SMalformed{"12345678901 {x} 3 {Three}", 3, "Three", "line 209"}));

TEST(LongTexts, ThreeThousandWholeAndOneMoreCut) {
  const std::string exact(3000, 'a');
  testsupport::InstallStringResource("RSTR", 2001, "1 {" + exact + "} 2 {" + exact + "b}");
  char text[3001];
  {
    testsupport::AssertionRecorder rec;
    GetMaxedResourceString(402001001, text, 3000);
    EXPECT_EQ(std::string(text), exact);
    GetMaxedResourceString(402001002, text, 3000);
    EXPECT_EQ(std::string(text), exact);
    EXPECT_TRUE(rec.Contains("line 259"));
    EXPECT_EQ(rec.Count(), 1);
  }
}

TEST(LongTexts, ACutTextGivenTwiceIsReportedAsSuch) {
  // A duplicate met at a closing brace and one met at the cut are told apart.
  testsupport::InstallStringResource("RSTR", 2004, "1 {x} 1 {y} 1 {" + std::string(3001, 'a') + "}");
  char text[3001];
  testsupport::AssertionRecorder rec;
  GetMaxedResourceString(402004001, text, 3000);
  EXPECT_EQ(std::string(text), "x");  // the first definition wins
  EXPECT_TRUE(rec.Contains("line 252"));
  EXPECT_TRUE(rec.Contains("line 259"));
  EXPECT_TRUE(rec.Contains("line 263"));
  EXPECT_EQ(rec.Count(), 3);
}

TEST(StringManager, FindsLoadedResourcesIgnoringCase) {
  testsupport::InstallStringResource("RSTR", 2002, "1 {x}");
  CStringManager manager;
  EXPECT_EQ(manager.FindStringResource("RSTR", 2002), nullptr);
  CStringResource* loaded = manager.LoadResource("RSTR", 2002);
  EXPECT_EQ(manager.FindStringResource("rstr", 2002), loaded);
  EXPECT_EQ(manager.FindStringResource("RSTR", 2003), nullptr);
  EXPECT_TRUE(loaded->DebugDoesExist(1));
  EXPECT_FALSE(loaded->DebugDoesExist(2));
  manager.Flush();
  EXPECT_EQ(manager.FindStringResource("RSTR", 2002), nullptr);
}

}  // namespace
