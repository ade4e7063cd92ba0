/*
 * Checks how files are assigned to types, from four-character codes and extension lists up to
 * whole types and a list of them. A CFileType joins a name, a semicolon-separated extension list
 * and a code; it matches a file by extension in any case or by the exact code, and a
 * CUserFileTypeList returns the first of its types that matches. Tests of bad input declare an
 * AssertionRecorder before the faulty call and look for a text in what it collected, so those
 * texts must change together with the reports. The last tests match real files through CFileSpec.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <fstream>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/PortFile.h"
#include "Core/Foundation/PortFileType.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

using namespace NSRavlin;

namespace {

// The editor's own types, defined the way its sources define them.
const CFileType kPatchType("Patch", ".pch", "PCH ");
// Shares the code "TEXT" with the built-in text type, so a code alone cannot tell the two apart.
const CFileType kPrefType("Pref", ".prf", "TEXT");
// The extension begins with the patch type's ".pch", so a comparison by prefix would confuse the
// two types.
const CFileType kPatchListType("Patch list", ".pchList", "PCHL");
const CFileCreator kCreator("ZELK");

TEST(UnknownFileType, TextAndCodeForms) {
  // The first character is the highest byte: 'P' 0x50, 'C' 0x43, 'H' 0x48 and a space 0x20 make
  // 0x50434820.
  CUnknownFileType fromCode(0x50434820u);
  char text[5];
  fromCode.Get(text);
  EXPECT_STREQ(text, "PCH ");
  EXPECT_EQ(fromCode.MacGet(), 0x50434820u);

  CUnknownFileType fromText("ZELK");
  EXPECT_EQ(fromText.MacGet(), 0x5A454C4Bu);
  fromText.MacSet(0x54455854u);
  fromText.Get(text);
  EXPECT_STREQ(text, "TEXT");
  // A short text is filled up with zero bytes. Nothing of the earlier "TEXT" may remain, or the
  // lower half would still read 0x5854.
  fromText.Set("ab");
  EXPECT_EQ(fromText.MacGet(), 0x61620000u);

  // A code with a zero byte is shorter as text but keeps its number.
  CUnknownFileType withZero(0x41004243u);
  withZero.Get(text);
  EXPECT_STREQ(text, "A");
  EXPECT_EQ(withZero.MacGet(), 0x41004243u);

  CUnknownFileType empty;
  EXPECT_EQ(empty.MacGet(), 0u);
  empty.Get(text);
  EXPECT_STREQ(text, "");

  CUnknownFileType copy(fromCode);
  EXPECT_EQ(copy.MacGet(), 0x50434820u);
  // A copy made through the text form would stop at the zero byte and give 0x41000000, so this
  // value shows that all four bytes are carried over.
  copy = withZero;
  EXPECT_EQ(copy.MacGet(), 0x41004243u);
  EXPECT_TRUE(copy.DebugValidate());

  EXPECT_EQ(kCreator.MacGet(), 0x5A454C4Bu);
  CFileCreator creatorFromCode(0x5A454C4Bu);
  EXPECT_TRUE(creatorFromCode.IsEqual(&kCreator));
}

// Letter case is ignored but length is not: "PCH" without its trailing space differs from "PCH ".
// Each row runs through both overloads, the text and the object, which must agree.
TEST(UnknownFileType, EqualityIgnoresCase) {
  CUnknownFileType pch("PCH ");
  struct Case {
    const char* other;
    bool equal;
  } cases[] = {{"pch ", true}, {"PCH ", true}, {"PCH", false}, {"PCHL", false}, {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(pch.IsEqual(c.other), c.equal) << c.other;
    CUnknownFileType other(c.other);
    EXPECT_EQ(pch.IsEqual(&other), c.equal) << c.other;
  }
  // The cast selects the text overload, as a bare nullptr would fit the object overload too.
  EXPECT_FALSE(pch.IsEqual(static_cast<const char*>(nullptr)));
}

TEST(UnknownFileType, BadTextsAreReportedAndContained) {
  // Declared ahead of the first bad call, so that reports made inside a constructor are collected
  // as well.
  testsupport::AssertionRecorder rec;
  CUnknownFileType fromNull(static_cast<const char*>(nullptr));
  EXPECT_TRUE(rec.Contains("line 213"));
  EXPECT_EQ(fromNull.MacGet(), 0u);

  // Sixteen characters where four fit: the text is cut to its first four rather than written past
  // the end.
  CUnknownFileType tooLong("ABCDEFGHIJKLMNOP");
  EXPECT_TRUE(rec.Contains("line 215"));
  char text[5];
  tooLong.Get(text);
  EXPECT_STREQ(text, "ABCD");

  tooLong.Set(nullptr);
  EXPECT_TRUE(rec.Contains("line 240"));
  tooLong.Set("WXYZQ");
  EXPECT_TRUE(rec.Contains("line 242"));
  tooLong.Get(text);
  EXPECT_STREQ(text, "WXYZ");
  tooLong.Get(nullptr);
  EXPECT_TRUE(rec.Contains("line 234"));
  // One report for each of the five bad calls: two constructions, two Set calls and Get with null.
  // The valid Get calls in between add none.
  EXPECT_EQ(rec.Count(), 5);
}

TEST(ExtensionList, CountAndGet) {
  EXPECT_EQ(CountExtensionsInExtensionList(".txt;.doc"), 2);
  EXPECT_EQ(CountExtensionsInExtensionList(".pch"), 1);
  struct Case {
    const char* list;
    uint16_t index;
    const char* expected;
  } cases[] = {
      {".txt;.doc", 0, ".txt"}, {".txt;.doc", 1, ".doc"}, {".pchList", 0, ".pchList"},
      {".a;.bb;.ccc", 2, ".ccc"},
  };
  for (const auto& c : cases) {
    // Room for the longest extension, dot included, and its terminator; ".pchList" fills it
    // completely.
    char ext[kMaxExtensionLength + 1];
    GetExtensionFromExtensionList(c.list, ext, c.index);
    EXPECT_STREQ(ext, c.expected) << c.list << " " << c.index;
  }
}

// A malformed entry is reported even when it is merely passed on the way to the one asked for:
// "txt;.doc" with index 1 still yields ".doc". In ".a;" the closing semicolon opens a second,
// empty entry, so index 1 exists but has no text.
TEST(ExtensionList, MalformedListsAreReportedWithoutOverrun) {
  struct Case {
    const char* list;
    uint16_t index;
    const char* expected;
    const char* report;
  } cases[] = {
      {".txt;.doc", 2, "", "line 390"},
      {"txt;.doc", 1, ".doc", "line 398"},     // an entry passed over lacks its dot
      {".a;;.c", 2, ".c", "line 399"},         // an empty entry
      {".toolongext;.c", 0, ".toolong", "line 400"},  // cut to the caller's 9 bytes
      {".a;", 1, "", "line 399"},
  };
  for (const auto& c : cases) {
    // A new recorder for each row, so a report from an earlier row cannot satisfy this one's
    // check.
    testsupport::AssertionRecorder rec;
    char ext[kMaxExtensionLength + 2];
    // The buffer is one byte longer than the callee may use. This marker sits right behind the
    // permitted part and must survive, even where an extension is cut.
    ext[kMaxExtensionLength + 1] = '#';
    GetExtensionFromExtensionList(c.list, ext, c.index);
    EXPECT_STREQ(ext, c.expected) << c.list;
    EXPECT_EQ(ext[kMaxExtensionLength + 1], '#') << c.list;
    EXPECT_TRUE(rec.Contains(c.report)) << c.list;
  }
  testsupport::AssertionRecorder rec;
  // More than ten entries are reported, yet the full number is returned.
  EXPECT_EQ(CountExtensionsInExtensionList(".a;.b;.c;.d;.e;.f;.g;.h;.i;.j;.k"), 11);
  EXPECT_TRUE(rec.Contains("line 378"));
  // Cleared between calls, so that the next check sees the next call's report alone.
  rec.Clear();
  EXPECT_EQ(CountExtensionsInExtensionList(nullptr), 0);
  EXPECT_TRUE(rec.Contains("line 373"));
  rec.Clear();
  CountExtensionsInExtensionList("");
  EXPECT_TRUE(rec.Contains("line 374"));
}

TEST(FileType, BuiltInTypes) {
  struct Case {
    const CFileType* type;
    const char* name;
    uint16_t count;
    const char* lastExtension;
    uint32_t code;
  } cases[] = {
      {&kTextFileType, "Text File", 2, ".doc", 0x54455854u},
      {&kBMPFileType, "BMP Bitmap", 1, ".bmp", 0x424D5020u},
      {&kJPEGFileType, "JPEG Bitmap", 2, ".jpg", 0x4A504547u},
      {&kWaveType, "Wave File", 2, ".wave", 0x57415645u},
      {&kAIFFType, "Audio IFF", 2, ".aiff", 0x41494646u},
      {&kMIDIType, "Standard MIDI File", 2, ".midi", 0x4D696469u},
      {&kUndefinedBinaryType, "Undefined Binary", 1, ".bin", 0x42494E41u},
      {&kPatchType, "Patch", 1, ".pch", 0x50434820u},
      {&kPrefType, "Pref", 1, ".prf", 0x54455854u},
      {&kPatchListType, "Patch list", 1, ".pchList", 0x5043484Cu},
  };
  for (const auto& c : cases) {
    char name[kMaxFileTypeNameLength + 1];
    c.type->GetName(name);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(c.type->CountExtensions(), c.count) << c.name;
    char ext[kMaxExtensionLength + 1];
    // Indexes start at zero, so count - 1 is the last extension. Reading it checks the count and
    // the end of the list together.
    c.type->GetExtension(ext, static_cast<uint16_t>(c.count - 1));
    EXPECT_STREQ(ext, c.lastExtension);
    EXPECT_EQ(c.type->MacGetFileType(), c.code) << c.name;
  }
}

// One match is enough, by extension or by code. "x.mid2" with "TEXT" fails for MIDI, whose
// extension and code both differ, but passes for text by its code. Only the last extension counts,
// so "notes.txt.bak" is no text file, and a null code is allowed and leaves the decision to the
// extension.
TEST(FileType, FileMatching) {
  struct Case {
    const CFileType* type;
    const char* fileName;
    const char* code;
    bool matches;
  } cases[] = {
      {&kJPEGFileType, "photo.JPG", "????", true},
      {&kJPEGFileType, "photo.jpeg", "", true},
      {&kJPEGFileType, "anything", "JPEG", true},
      {&kJPEGFileType, "anything", "jpeg", false},  // the code compares exactly
      {&kMIDIType, "x.midi", "", true},
      {&kMIDIType, "x.mid2", "TEXT", false},
      {&kTextFileType, "x.mid2", "TEXT", true},
      {&kTextFileType, "notes", "TEXT", true},
      {&kTextFileType, "notes.TXT", "", true},
      {&kTextFileType, "notes.txt.bak", "", false},
      {&kTextFileType, "notes", "", false},
      {&kTextFileType, "a.document.txt", nullptr, true},
      {&kPatchType, "My Patch.pch", "", true},
      {&kPatchType, "My Patch.PCH", "", true},
      {&kPatchType, "list.pchList", "", false},
      {&kPatchListType, "list.pchList", "", true},
      {&kPatchListType, "list.pchlist", "", true},
      {&kPrefType, "BrelinQuorvexEditor Preferences", "", false},
      {&kPatchType, ".pch", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.type->IsEqual(c.fileName, c.code), c.matches) << c.fileName << " [" << (c.code ? c.code : "null") << "]";
}

// Two empty codes are equal as text. If that counted as a match, this type would claim every file
// that carries no code; its extension must still work.
TEST(FileType, EmptyRecordedCodeNeverMatchesByCode) {
  testsupport::AssertionRecorder rec;
  CFileType noCode("No code", ".nc", "");
  EXPECT_FALSE(noCode.IsEqual("file.other", ""));
  EXPECT_TRUE(noCode.IsEqual("file.NC", ""));
}

TEST(FileType, EqualityAndCopies) {
  CFileType a("Patch", ".pch", "PCH ");
  // Differs from the first type in the case of its name and in nothing else.
  CFileType upper("PATCH", ".pch", "PCH ");
  EXPECT_TRUE(a.IsEqual(&kPatchType));
  EXPECT_FALSE(a.IsEqual(&upper));  // case counts for whole types
  EXPECT_FALSE(a.IsEqual(&kPrefType));
  // The cast picks one of the pointer overloads; comparing with null gives false.
  EXPECT_FALSE(a.IsEqual(static_cast<const CFileType*>(nullptr)));

  CFileType copy(kJPEGFileType);
  EXPECT_TRUE(copy.IsEqual(&kJPEGFileType));
  copy = kPatchListType;
  EXPECT_TRUE(copy.IsEqual(&kPatchListType));
}

TEST(FileType, ListLengthLimit) {
  // Ten extensions of eight characters make 89; the 90th character makes
  // one entry too long, which is a different report from the list length.
  const std::string list89 = ".abcdefg;.abcdefg;.abcdefg;.abcdefg;.abcdefg;.abcdefg;.abcdefg;.abcdefg;.abcdefg;.abcdefg";
  ASSERT_EQ(list89.size(), 89u);
  struct Case {
    std::string list;
    // The limit lies between 90 and 91 characters, so the first two lists stay free of this report
    // and the third causes it.
    bool tooLong;
  } cases[] = {{list89, false}, {list89 + "h", false}, {list89 + "hi", true}};
  for (const auto& c : cases) {
    testsupport::AssertionRecorder rec;
    CFileType type("Long list", c.list.c_str(), "TEXT");
    EXPECT_EQ(rec.Contains("line 420"), c.tooLong) << c.list.size();
    // The surplus characters belong to the tenth entry, so the number of entries is ten however
    // the end of the list is treated.
    EXPECT_EQ(type.CountExtensions(), 10);
  }
}

TEST(FileType, ConstructorChecks) {
  struct Case {
    const char* name;
    std::string extensions;
    const char* code;
    const char* report;  // null: none expected
  } cases[] = {
      {"Ok", ".a;.bb;.ccc", "TEXT", nullptr},
      {"", ".a", "TEXT", "line 415"},
      {"Name", "", "TEXT", "line 419"},
      {"Eleven", ".a;.b;.c;.d;.e;.f;.g;.h;.i;.j;.k", "TEXT", "line 422"},
      {"Empty entry", ".a;;.b", "TEXT", "line 430"},
      {"Long entry", ".abcdefgh", "TEXT", "line 431"},
      {"Too long a name for any dialog, which is cut at sixty-four characters", ".a", "TEXT", "line 416"},
  };
  for (const auto& c : cases) {
    testsupport::AssertionRecorder rec;
    CFileType type(c.name, c.extensions.c_str(), c.code);
    // The valid row must cause no report whatsoever, which shows that the checks do not fire on
    // good input.
    if (c.report == nullptr) {
      EXPECT_TRUE(rec.None()) << c.name;
    } else {
      EXPECT_TRUE(rec.Contains(c.report)) << c.name;
    }
    char name[kMaxFileTypeNameLength + 1];
    type.GetName(name);
    // Holds for the row with the overlong name too: it is cut to the limit after being reported.
    EXPECT_LE(std::strlen(name), static_cast<size_t>(kMaxFileTypeNameLength));
  }
  testsupport::AssertionRecorder rec;
  // A single construction must report all three null arguments, so the first one found does not
  // end the checks.
  CFileType nulls(nullptr, nullptr, nullptr);
  EXPECT_TRUE(rec.Contains("line 414"));
  EXPECT_TRUE(rec.Contains("line 418"));
  EXPECT_TRUE(rec.Contains("line 425"));
  rec.Clear();
  // Copying the type built from nulls is reported in its own right; the recorder was cleared just
  // before.
  CFileType copy(nulls);
  EXPECT_TRUE(rec.Contains("line 457"));
}

TEST(FileType, GetExtensionIndexChecked) {
  testsupport::AssertionRecorder rec;
  // Filled beforehand, so that an empty result proves the call wrote to the buffer although the
  // index was bad. The text type has two extensions, which makes index 2 the first invalid one.
  char ext[kMaxExtensionLength + 1] = "junk";
  kTextFileType.GetExtension(ext, 2);
  EXPECT_STREQ(ext, "");
  EXPECT_TRUE(rec.Contains("line 510"));
  kTextFileType.GetExtension(nullptr, 0);
  EXPECT_TRUE(rec.Contains("line 508"));
}

TEST(UserFileTypeList, HoldsCopiesInOrder) {
  CUserFileTypeList list;
  EXPECT_EQ(list.CountFileTypes(), 0);
  EXPECT_EQ(list.FindFileType("a.pch", ""), nullptr);
  {
    // Destroyed at the end of this block, before the list is searched. A list that kept the
    // pointer would read a dead object below.
    CFileType temporary("Patch", ".pch", "PCH ");
    list.AddFileType(&temporary);
  }  // the list keeps its own copy
  list.AddFileType(&kPatchListType);
  list.AddFileType(&kTextFileType);
  list.AddFileType(&kPrefType);
  ASSERT_EQ(list.CountFileTypes(), 4);
  EXPECT_TRUE(list.GetFileType(0)->IsEqual(&kPatchType));
  EXPECT_NE(list.GetFileType(1), &kPatchListType);
  EXPECT_TRUE(list.GetFileType(1)->IsEqual(&kPatchListType));

  // Compares addresses: the search returns the list's own entry, which the caller must not delete.
  EXPECT_EQ(list.FindFileType("x.PCH", ""), list.GetFileType(0));
  EXPECT_EQ(list.FindFileType("x.pchList", ""), list.GetFileType(1));
  // Both text and preferences have "TEXT": the first one added wins.
  EXPECT_EQ(list.FindFileType("settings", "TEXT"), list.GetFileType(2));
  EXPECT_EQ(list.FindFileType("x.prf", ""), list.GetFileType(3));
  EXPECT_EQ(list.FindFileType("x.jpg", ""), nullptr);

  // Unlike FindFileType, this search returns a new object that belongs to the caller, hence the
  // owner here and the check for a different address.
  std::unique_ptr<CFileType> found(list.FindMacFileType(0x5043484Cu));
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found.get(), list.GetFileType(1));
  EXPECT_TRUE(found->IsEqual(&kPatchListType));
  EXPECT_EQ(list.FindMacFileType(0x4A504547u), nullptr);

  EXPECT_EQ(list.MacGetFileType(3), 0x54455854u);
  // The caller provides the room, one element for each type in the list; the call reports the
  // number written through count.
  uint32_t codes[4] = {};
  uint16_t count = 0;
  list.MacGetFileTypeArray(codes, &count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(codes[0], 0x50434820u);
  EXPECT_EQ(codes[1], 0x5043484Cu);
  EXPECT_EQ(codes[2], 0x54455854u);
  EXPECT_EQ(codes[3], 0x54455854u);
  list.IncludeAllOption();
  EXPECT_TRUE(list.DebugValidate());
}

TEST(UserFileTypeList, BadIndexesAreReported) {
  testsupport::AssertionRecorder rec;
  CUserFileTypeList list;
  list.AddFileType(&kBMPFileType);
  // With one type in the list, index 1 is the first invalid one; the answer is a zero code besides
  // the report.
  EXPECT_EQ(list.MacGetFileType(1), 0u);
  EXPECT_TRUE(rec.Contains("line 1493"));
  EXPECT_EQ(list.GetFileType(5), nullptr);
  uint16_t count = 0;
  list.MacGetFileTypeArray(nullptr, &count);
  EXPECT_TRUE(rec.Contains("line 1468"));
  uint32_t codes[1];
  list.MacGetFileTypeArray(codes, nullptr);
  EXPECT_TRUE(rec.Contains("line 1469"));
  // A null type is not stored, so the count stays at one.
  list.AddFileType(nullptr);
  EXPECT_EQ(list.CountFileTypes(), 1);
}

// Files on disk carry no type code here, so they match by extension only.
TEST(FileTypeOnDisk, FilesMatchByExtension) {
  testsupport::TempDir dir;
  for (const char* name : {"Lead.PCH", "Bank 1.pchList", "notes.txt", "photo.jpg", "README"})
    std::ofstream(dir / name) << "x";

  struct Case {
    const char* name;
    const CFileType* type;
    bool matches;
  } cases[] = {
      {"Lead.PCH", &kPatchType, true},        {"Lead.PCH", &kPatchListType, false},
      {"Bank 1.pchList", &kPatchListType, true}, {"notes.txt", &kTextFileType, true},
      {"photo.jpg", &kJPEGFileType, true},    {"README", &kTextFileType, false},
  };
  for (const auto& c : cases) {
    CFileSpec spec = CFileSpec::MacFromPath((dir / c.name).string());
    EXPECT_EQ(c.type->IsEqual(&spec), c.matches) << c.name;
  }

  CUserFileTypeList list;
  list.AddFileType(&kPatchType);
  list.AddFileType(&kPatchListType);
  CFileSpec bank = CFileSpec::MacFromPath((dir / "Bank 1.pchList").string());
  EXPECT_EQ(list.FindFileType(&bank), list.GetFileType(1));
  CFileSpec notes = CFileSpec::MacFromPath((dir / "notes.txt").string());
  // A text file, but the list holds just the two patch types, so the search ends with null.
  EXPECT_EQ(list.FindFileType(&notes), nullptr);
}

// The name "gone.pch" would match by its extension alone. The exception shows that a comparison
// through a CFileSpec needs the file to exist, also when it is made by way of the list.
TEST(FileTypeOnDisk, MissingFileRaises) {
  testsupport::TempDir dir;
  CFileSpec missing = CFileSpec::MacFromPath((dir / "gone.pch").string());
  EXPECT_THROW(kPatchType.IsEqual(&missing), XFileNotFound);
  CUserFileTypeList list;
  list.AddFileType(&kPatchType);
  EXPECT_THROW(list.FindFileType(&missing), XFile);
}

}  // namespace
