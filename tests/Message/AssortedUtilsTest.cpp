// Utils: conversions, number texts, names, help ids, geometry and
// resource texts.

#include "portable/Utility/AssortedUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/Rect.h"
#include "Core/Foundation/StringResource.h"
#include "portable/BubbleAndMolecules/PatchHeader.h"
#include "support/AssertionRecorder.h"

namespace {

using namespace Utils;

// Bytes and EContext values convert one to one for 0, 1 and 2. The block with the recorder covers
// values outside that range, and the poly-part helpers at the end know two states only.
TEST(UtilsConversionTest, Context) {
  EXPECT_EQ(kMono, UByteToContext(0));
  EXPECT_EQ(kPoly, UByteToContext(1));
  EXPECT_EQ(kToolbar, UByteToContext(2));
  EXPECT_EQ(0, ContextToUByte(kMono));
  EXPECT_EQ(2, ContextToUByte(kToolbar));
  {
    // Both directions report a value they do not know, yet still return something: byte 3 becomes
    // kPoly, while the cast context 5 passes through as 5. The two texts and the count of 2
    // together mean one report for each call. The texts hold a source name and line number, so
    // that wording has to stay as it is.
    testsupport::AssertionRecorder rec;
    EXPECT_EQ(kPoly, UByteToContext(3));
    EXPECT_TRUE(rec.Contains("AssortedUtils, line 39"));
    EXPECT_EQ(5, ContextToUByte(static_cast<EContext>(5)));
    EXPECT_TRUE(rec.Contains("AssortedUtils, line 45"));
    EXPECT_EQ(2, rec.Count());
  }
  // Unlike UByteToContext, this conversion never yields kToolbar here: 0 is kMono, and 2 is kPoly
  // just as 1 is. The reverse helper agrees, as kToolbar counts as poly and kMono alone gives
  // false.
  EXPECT_EQ(kMono, UByteToPolyPart(0));
  EXPECT_EQ(kPoly, UByteToPolyPart(1));
  EXPECT_EQ(kPoly, UByteToPolyPart(2));  // silently
  EXPECT_EQ(kMono, BoolToPolyPart(false));
  EXPECT_EQ(kPoly, BoolToPolyPart(true));
  EXPECT_FALSE(PolyPartToBool(kMono));
  EXPECT_TRUE(PolyPartToBool(kPoly));
  EXPECT_TRUE(PolyPartToBool(kToolbar));
}

// Values 0 to 5 map to the colour of the same number, and from 6 upward the result is
// kCableColorNoSignal. The largest unsigned value is tried because it would be -1 as a signed
// number and slip past a signed upper limit.
TEST(UtilsConversionTest, CableColor) {
  for (uint32_t value = 0; value <= 5; ++value) {
    EXPECT_EQ(value, static_cast<uint32_t>(ULongToCableColor(value)));
  }
  EXPECT_EQ(kCableColorNoSignal, ULongToCableColor(6));
  EXPECT_EQ(kCableColorNoSignal, ULongToCableColor(1000));
  EXPECT_EQ(kCableColorNoSignal, ULongToCableColor(0xFFFFFFFFu));
}

// Unknown values fall back to the zero setting in both directions: assign 9 writes 0 and byte 3
// reads kOff. For portamento, byte 1 alone means kAuto, so 2 reads as kNormal and the unknown mode
// 4 writes 0.
TEST(UtilsConversionTest, KeyboardMorphAssignAndPortamento) {
  EXPECT_EQ(0, KeyboardMorphAssignToUByte(kOff));
  EXPECT_EQ(1, KeyboardMorphAssignToUByte(kVelocity));
  EXPECT_EQ(2, KeyboardMorphAssignToUByte(kNote));
  EXPECT_EQ(0, KeyboardMorphAssignToUByte(static_cast<EKeyboardMorphAssign>(9)));
  EXPECT_EQ(kOff, UByteToKeyboardMorphAssign(0));
  EXPECT_EQ(kVelocity, UByteToKeyboardMorphAssign(1));
  EXPECT_EQ(kNote, UByteToKeyboardMorphAssign(2));
  EXPECT_EQ(kOff, UByteToKeyboardMorphAssign(3));

  EXPECT_EQ(1, PortamentoModeToUByte(CPatchHeader::kAuto));
  EXPECT_EQ(0, PortamentoModeToUByte(CPatchHeader::kNormal));
  EXPECT_EQ(0, PortamentoModeToUByte(static_cast<CPatchHeader::EPortamentoMode>(4)));
  EXPECT_EQ(CPatchHeader::kAuto, UByteToPortamentoMode(1));
  EXPECT_EQ(CPatchHeader::kNormal, UByteToPortamentoMode(0));
  EXPECT_EQ(CPatchHeader::kNormal, UByteToPortamentoMode(2));
}

TEST(UtilsNumberTextTest, Integers) {
  EXPECT_EQ("-42", IntToStr(-42));
  EXPECT_EQ("0", IntToStr(0));
  EXPECT_EQ("1234567", IntToStr(1234567));
  // The smallest 32-bit number has no positive counterpart in 32 bits, so a conversion that
  // negates first and then prints digits would overflow here.
  EXPECT_EQ("-2147483648", IntToStr(INT32_MIN));
}

// The second argument is the number of digits after the point. The last digit is rounded, not cut:
// 2.7 with 0 digits gives "3", and no point is written then.
TEST(UtilsNumberTextTest, FixedPoint) {
  EXPECT_EQ("1.00", FloatToStr(1.0, 2));
  EXPECT_EQ("3", FloatToStr(2.7, 0));
  EXPECT_EQ("-0.5", FloatToStr(-0.5, 1));
  EXPECT_EQ("12345678.9", FloatToStr(12345678.9, 1));  // never an exponent
  EXPECT_EQ("0.001", FloatToStr(0.001, 3));
}

// The set is the run 0x20 to 0x7D, which is 125 - 32 + 1 = 94 characters, so the length check and
// the last loop confirm each other. '\0' must be refused explicitly if the lookup uses strchr,
// which also finds a string's terminator. The loop from 0x80 covers characters that are negative
// where char is signed.
TEST(UtilsNameTest, QuorvexCharacters) {
  EXPECT_EQ(94u, std::strlen(kQuorvexChars));
  EXPECT_TRUE(IsQuorvexChar(' '));
  EXPECT_TRUE(IsQuorvexChar('\\'));
  EXPECT_TRUE(IsQuorvexChar('}'));
  EXPECT_TRUE(IsQuorvexChar('a'));
  EXPECT_FALSE(IsQuorvexChar('~'));
  EXPECT_FALSE(IsQuorvexChar('\t'));
  EXPECT_FALSE(IsQuorvexChar('\0'));
  for (int c = 0x80; c <= 0xFF; ++c) EXPECT_FALSE(IsQuorvexChar(static_cast<char>(c))) << c;
  for (int c = 0x20; c <= 0x7D; ++c) EXPECT_TRUE(IsQuorvexChar(static_cast<char>(c))) << c;
}

// Each foreign character is replaced by a space, so the length stays the same despite the
// function's name. The result tells whether the text was changed.
TEST(UtilsNameTest, RemoveNonQuorvexChars) {
  std::string tilde = "a~b";
  EXPECT_TRUE(RemoveNonQuorvexChars(tilde));
  EXPECT_EQ("a b", tilde);
  std::string letters = "Bass";
  EXPECT_FALSE(RemoveNonQuorvexChars(letters));
  EXPECT_EQ("Bass", letters);
  // The explicit length keeps the zero byte inside the string; without it the text would end after
  // "x".
  std::string withNul("x\0y", 3);
  EXPECT_TRUE(RemoveNonQuorvexChars(withNul));
  EXPECT_EQ("x y", withNul);
}

// One rule wherever a name is made from a file name: the extension goes
// in any letter case, as the file types match it.
TEST(UtilsNameTest, RemovePatchFileExtension) {
  // One row holds a text and what is left after one removal. Rows where both are equal are those
  // without the extension at their end.
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Lead.pch", "Lead"},          {"Lead.PCH", "Lead"},       {"Lead.Pch", "Lead"},
      {"Lead.pch.bak", "Lead.pch.bak"}, {"a.pch.pch", "a.pch"}, {"a.pch.PCH", "a.pch"},
      {".pch", ""},                  {"pch", "pch"},             {"Lead.pc", "Lead.pc"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    // The expected answer comes from the row itself: a removal always shortens the text, so the
    // two strings differ exactly when the extension was there.
    EXPECT_EQ(EndsWithPatchFileExtention(c.in), text != c.out) << c.in;
    RemovePatchFileExtention(text);
    EXPECT_EQ(c.out, text) << c.in;
  }
  // The search also finds the extension in the middle of a text, here at index 4 with " 2" after
  // it. A found position is therefore no proof that the text ends there.
  EXPECT_EQ(4u, FindPatchFileExtention("Lead.PcH 2"));
  EXPECT_EQ(std::string::npos, FindPatchFileExtention("Lead.pc h"));
}

// Only the name part matters to these tests; the folder merely completes the spec, and no file is
// created.
std::string PatchNameOf(const std::string& fileName) {
  NSRavlin::SPosixFileSpec spec;
  spec.fFolder = "/tmp";
  spec.fName = fileName;
  return MakePatchNameFromFileName(NSRavlin::CFileSpec(spec));
}

// Names are cut to 16 characters, and the extension has to go before the cut.
// "LongerName12.PCH.pch" has 20 characters: cutting first would leave "LongerName12.PCH", and the
// removal would then wrongly shorten it to "LongerName12".
TEST(UtilsNameTest, PatchNameFromFileName) {
  EXPECT_EQ("ABCDEFGHIJKLMNOP", PatchNameOf("ABCDEFGHIJKLMNOPQRSTUVW.pch"));
  EXPECT_EQ("AB DEFGHIJKLMNOP", PatchNameOf("AB~DEFGHIJKLMNOPQRSTUVW.pch"));
  EXPECT_EQ("LongerName12.PCH", PatchNameOf("LongerName12.PCH.pch"));  // one extension goes
  EXPECT_EQ("Pad", PatchNameOf("Pad.pch"));
}

// The save dialog keeps an extension typed in any case ("MYPATCH.PCH"):
// the patch's name drops it all the same. A name that would come out
// empty, or blank, is the new-patch name.
TEST(UtilsNameTest, PatchNameDropsTheExtensionInAnyCase) {
  // The blank check has to follow the replacement of foreign characters, since "~~" turns into two
  // spaces only then. Spaces before a real name are kept, as " a" shows.
  const std::pair<const char*, const char*> cases[] = {
      {"MYPATCH.PCH", "MYPATCH"}, {"Lead.Pch", "Lead"},  {"mypatch.pch", "mypatch"},
      {"Organ.pCH", "Organ"},     {".PCH", "New patch"}, {"Bass.PCH.bak", "Bass.PCH.bak"},
      {"PCH", "PCH"},             {"a.pch.PCH", "a.pch"}, {".pch", "New patch"},
      {"  .pch", "New patch"},    {"~~.pch", "New patch"}, {" a.pch", " a"},
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(name, PatchNameOf(file)) << file;
}

// Characters a file name cannot hold are dropped, not replaced by spaces as in patch names. If
// nothing remains, "_" takes the place of the name.
TEST(UtilsNameTest, FileNameFromPatchName) {
  EXPECT_EQ("_", MakeFileNameFromPatchName(""));
  EXPECT_EQ("AB", MakeFileNameFromPatchName("A/B"));
  EXPECT_EQ("AB", MakeFileNameFromPatchName("A:B"));
  EXPECT_EQ("Lead 2 bright", MakeFileNameFromPatchName("Lead 2 bright"));
  EXPECT_EQ("_", MakeFileNameFromPatchName("//"));  // still names a file
  // A line break or other control character would split the name's line
  // in a patch list; spaces stay, leading ones too.
  EXPECT_EQ("Bass", MakeFileNameFromPatchName("Ba\rss"));
  EXPECT_EQ("Lead", MakeFileNameFromPatchName("\nLead\t\x7f"));
  EXPECT_EQ(" Pad ", MakeFileNameFromPatchName(" Pad "));
  // The text is edited in place and the result says whether anything went, so a second call on the
  // cleaned text returns false.
  std::string text = "a/b:c";
  EXPECT_TRUE(RemoveNonFileChars(text));
  EXPECT_EQ("abc", text);
  EXPECT_FALSE(RemoveNonFileChars(text));
}

// The values follow 1000 + 100 * module, with 1 + index added for a parameter: module 3, parameter
// 1 gives 1000 + 300 + 1 + 1 = 1302. The added 1 keeps parameter 0 apart from the module's own id.
TEST(UtilsHelpTest, HelpIds) {
  EXPECT_EQ(1000u, GetContextHelpIDForModule(0));
  EXPECT_EQ(1300u, GetContextHelpIDForModule(3));
  EXPECT_EQ(1301u, GetContextHelpIDForParameter(3, 0));
  EXPECT_EQ(1302u, GetContextHelpIDForParameter(3, 1));
  EXPECT_EQ(13800u, GetContextHelpIDForModule(128));
}

TEST(UtilsGeometryTest, RectCenterRoundsTowardZero) {
  // The horizontal sum is -3 + 0 = -3, and halving it toward zero gives -1; an arithmetic right
  // shift would give -2.
  const TPixel center = GetRectCenter(NSRavlin::CLocalRect(-3, 0, 0, 4));
  EXPECT_EQ(-1, center.x);
  EXPECT_EQ(2, center.y);
  // Sums beyond 16 bits are formed in 32.
  const TPixel far = GetRectCenter(NSRavlin::CLocalRect(30000, -30000, 32000, -32000));
  EXPECT_EQ(31000, far.x);
  EXPECT_EQ(-31000, far.y);
}

// The copy belongs to the caller and is released with delete[].
TEST(UtilsGeometryTest, LeakStrCopies) {
  char* copy = LeakStr("Osc");
  EXPECT_STREQ("Osc", copy);
  delete[] copy;
}

// Resource texts come from the application's resource file; the test
// installs one in memory with a plain-text resource.
class ResourceStringTest : public ::testing::Test {
 protected:
  // The resource holds two numbered entries: 5 is a short text and 6 a text of 150 characters. The
  // ids used in the tests end in these entry numbers. The global manager is remembered before it
  // is replaced.
  void SetUp() override {
    const int16_t file = NSRavlin::MacNewMemoryResFile();
    const std::string texts = "5 {Hello world}\n6 {" + std::string(150, 'x') + "}\n";
    NSRavlin::MacSetResource(file, "RSTR", 1000, texts.data(), texts.size());
    NSRavlin::MacSetApplicationResFile(file);
    fManager = new NSRavlin::CStringManager;
    fSavedManager = NSRavlin::CStringManager::gStringMgr;
    NSRavlin::CStringManager::gStringMgr = fManager;
  }
  void TearDown() override {
    // The former manager goes back first, so the global pointer never refers to a deleted object.
    NSRavlin::CStringManager::gStringMgr = fSavedManager;
    delete fManager;
  }
  NSRavlin::CStringManager* fManager = nullptr;
  NSRavlin::CStringManager* fSavedManager = nullptr;
};

TEST_F(ResourceStringTest, ReadsPlainTextById) {
  EXPECT_EQ("Hello world", GetResourceString(401000005));
  // The overload with an output parameter replaces the old content and does not append to it.
  std::string text = "old";
  GetResourceString(401000005, text);
  EXPECT_EQ("Hello world", text);
}

TEST_F(ResourceStringTest, LongTextIsCutToOneHundredCharacters) {
  EXPECT_EQ(std::string(100, 'x'), GetResourceString(401000006));
}

// The recorder has to exist before the call to catch the report. The number of reports is left
// open; at least one is required.
TEST_F(ResourceStringTest, MissingEntryIsReportedAndEmpty) {
  testsupport::AssertionRecorder rec;
  EXPECT_EQ("", GetResourceString(401000007));
  EXPECT_GE(rec.Count(), 1);
}

}  // namespace
