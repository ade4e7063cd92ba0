/*
 * Checks the version classes from three sides: numbers going into and out of bytes, streams and
 * platform records, the rules that compare two versions, and the text each one prints. The Text
 * helpers have GetString fill a local buffer and return it as a string, and Triple joins the three
 * numbers, so a failed check prints readable values. Where a bad format, a bad stage or a short
 * stream is provoked, an AssertionRecorder is set up first and stays alive for the rest of the
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "Core/Foundation/Version.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

std::string Text(const CVersion& v, CVersion::EStringFormat format = CVersion::kDefault) {
  char text[kVersionStringSize];
  v.GetString(text, format);
  return text;
}

// Serves the file version classes, whose GetString takes no format. A CVersion still goes to the
// overload above, since a non-template function wins an equal match.
template <class V>
std::string Text(const V& v) {
  char text[kVersionStringSize];
  v.GetString(text);
  return text;
}

std::string Triple(const CVersion& v) {
  return std::to_string(v.GetMajor()) + "." + std::to_string(v.GetMinor()) + "." + std::to_string(v.GetRevision());
}

}  // namespace

TEST(VersionTest, PackedFormRoundTrips) {
  unsigned char bytes[5] = {};
  CVersion(1, 2, 3).Pack(bytes);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 5), (std::vector<unsigned char>{0xBC, 1, 2, 3, 0}));
  EXPECT_EQ(CVersion().GetPackedSize(), 5);

  CVersion v(9, 9, 9, 5, CVersion::kBeta);
  // The last byte is 0x55 where Pack writes 0, and Unpack still accepts the record: only the
  // leading 0xBC decides.
  const unsigned char good[5] = {0xBC, 7, 0, 1, 0x55};
  EXPECT_TRUE(v.Unpack(good));
  EXPECT_EQ(Triple(v), "7.0.1");
  EXPECT_EQ(v.GetInternalStage(), 5);  // not packed, so kept
  EXPECT_EQ(v.GetStage(), CVersion::kBeta);

  // Only the marker is wrong here. A refused record must leave the version as it was, hence 7.0.1
  // below and not 1.1.1.
  const unsigned char bad[5] = {0xBD, 1, 1, 1, 0};
  EXPECT_FALSE(v.Unpack(bad));
  EXPECT_EQ(Triple(v), "7.0.1");
}

TEST(VersionTest, ReadsAndWritesThroughAStream) {
  unsigned char buffer[10] = {};
  CMemoryMedia media(10, buffer);
  CVersion(4, 5, 6).Write(&media);
  CVersion(7, 8, 9).Write(&media);
  // Writing and reading share one position, so it goes back to the start before the two records of
  // five bytes are read in order.
  media.SetPos(0);
  EXPECT_EQ(Triple(CVersion(&media)), "4.5.6");
  EXPECT_EQ(Triple(CVersion(&media)), "7.8.9");
  EXPECT_EQ(media.GetPos(), 10);

  // Offset 5 is the marker of the second record.
  buffer[5] = 0x00;
  media.SetPos(5);
  EXPECT_THROW(CVersion{&media}, XBadFormat);

  // A record cut short fails as the stream fails.
  testsupport::AssertionRecorder rec;
  // Three of the ten bytes are left from here, too few for a record. The byte at 7 is 8, no valid
  // marker either, so expecting XRead also fixes that the short read is reported before the marker
  // is judged.
  media.SetPos(7);
  EXPECT_THROW(CVersion{&media}, XRead);
}

TEST(VersionTest, OtherSources) {
  struct Case {
    // The low digit of the high byte is the major number, and the two digits of the low byte are
    // minor and revision. The top digit is dropped, so 0x1028 gives 0.2.8, and digits above 9 pass
    // unchecked, so 0xFFFF gives 15.15.15.
    unsigned short bcd;
    const char* triple;
  } cases[] = {{0x0922, "9.2.2"}, {0x1028, "0.2.8"}, {0x0000, "0.0.0"}, {0xFFFF, "15.15.15"}};
  for (const auto& c : cases) EXPECT_EQ(Triple(CVersion(c.bcd)), c.triple) << c.bcd;

  // 0x42 splits into minor 4 and revision 2. The last two fields are not carried over: stage and
  // internal stage come out as release and 0.
  NumVersion platform{10, 0x42, 0x60, 7};
  CVersion fromRecord(platform);
  EXPECT_EQ(Triple(fromRecord), "10.4.2");
  EXPECT_EQ(fromRecord.GetStage(), CVersion::kRelease);
  EXPECT_EQ(fromRecord.GetInternalStage(), 0);

  CVersion v(3, 4, 5, 6, CVersion::kAlpha);
  unsigned char two[2] = {};
  v.Pack2ByteMajorMinor(two);
  EXPECT_EQ(two[0], 3);
  EXPECT_EQ(two[1], 4);
  const unsigned char other[2] = {8, 1};
  // Two bytes carry no revision or stage, so these are reset to 0 and release, while the internal
  // stage 6 survives.
  v.Unpack2ByteMajorMinor(other);
  EXPECT_EQ(Triple(v), "8.1.0");
  EXPECT_EQ(v.GetStage(), CVersion::kRelease);
  EXPECT_EQ(v.GetInternalStage(), 6);

  CVersion copy = v;
  EXPECT_TRUE(copy.IsEqual(v));
  // Checked apart because IsEqual does not compare the internal stage.
  EXPECT_EQ(copy.GetInternalStage(), 6);
}

TEST(VersionTest, NumbersAndComparisons) {
  CVersion v(1, 2, 3);
  EXPECT_EQ(v.GetMajorMinorInHiLoByte(), 0x0102);
  EXPECT_EQ(v.GetLongVersion(), 0x010203u);
  EXPECT_TRUE(v.IsNewEnough(CVersion(1, 2, 3)));
  EXPECT_FALSE(v.IsNewEnough(CVersion(1, 2, 4)));
  EXPECT_TRUE(v.IsSupported(CVersion(1, 2, 3)));
  // IsSupported takes the newest version allowed: 1.2.3 lies above 1.2.2 and is refused, while an
  // equal version passes.
  EXPECT_FALSE(v.IsSupported(CVersion(1, 2, 2)));
  EXPECT_TRUE(v.IsEqual(CVersion(1, 2, 3, 9, CVersion::kDevelopment)));
  EXPECT_TRUE(v.IsCompatible(CVersion(1, 9, 9)));
  EXPECT_FALSE(v.IsCompatible(CVersion(2, 0, 0)));

  // The lower bound counts all three numbers and includes itself, the upper one only the major
  // number: 1.2.3 passes although it is above 1.1.0, and 2.2.3 does not.
  const CVersion oldest(0, 0, 9), newest(1, 1, 0);
  struct Case {
    CVersion v;
    bool compatible;
  } cases[] = {{CVersion(0, 0, 2), false}, {CVersion(1, 2, 3), true}, {CVersion(2, 2, 3), false},
               {CVersion(0, 0, 9), true}};
  for (const auto& c : cases) EXPECT_EQ(c.v.IsCompatible(oldest, newest), c.compatible) << Triple(c.v);
}

TEST(VersionTest, Texts) {
  // The default format leaves out a revision of 0 and adds stage letters and number only before
  // release.
  struct Case {
    CVersion v;
    CVersion::EStringFormat format;
    const char* text;
  } cases[] = {
      {CVersion(1, 2), CVersion::kDefault, "1.2"},
      {CVersion(1, 2, 1), CVersion::kDefault, "1.2.1"},
      {CVersion(1, 2, 0, 4, CVersion::kDevelopment), CVersion::kDefault, "1.2Dev4"},
      {CVersion(3, 1, 0, 2, CVersion::kAlpha), CVersion::kDefault, "3.1a2"},
      {CVersion(1, 2, 0, 3, CVersion::kBeta), CVersion::kDefault, "1.2b3"},
      {CVersion(1, 2, 5, 3, CVersion::kBeta), CVersion::kDefault, "1.2.5b3"},
      {CVersion(1, 2, 3), CVersion::kMajorDotMinor, "1.2"},
      {CVersion(1, 2, 3), CVersion::kMajorDotZeroPadMinor, "1.2"},
      {CVersion(1, 2, 0), CVersion::kMajorDotMinorDotRevision, "1.2.0"},
      {CVersion(1, 2, 3), CVersion::kMajorDotZeroPadMinorDotZeroPadRevision, "1.2.3"},
      {CVersion(255, 255, 255, 255, CVersion::kDevelopment), CVersion::kDefault, "255.255.255Dev255"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.v, c.format), c.text);
}

TEST(VersionTest, UnknownFormatOrStageIsReported) {
  testsupport::AssertionRecorder rec;
  // 15: no format, yet a value the format type can hold (99 could not).
  EXPECT_EQ(Text(CVersion(1, 2), static_cast<CVersion::EStringFormat>(15)), "");
  EXPECT_EQ(rec.Count(), 1);
  // An unknown stage drops the stage number too. The count runs on from the first report, hence 2
  // below.
  EXPECT_EQ(Text(CVersion(1, 2, 0, 1, static_cast<CVersion::EStage>(9))), "1.2");
  EXPECT_EQ(rec.Count(), 2);
}

TEST(FileVersionTest, NewEnoughIsStrictlyNewer) {
  const CFileVersion v(1, 1, 0);
  EXPECT_TRUE(v.IsNewEnough(CFileVersion(1, 0, 9)));
  EXPECT_FALSE(v.IsNewEnough(CFileVersion(1, 1, 1)));
  // Unlike CVersion, an equal file version is not new enough.
  EXPECT_FALSE(v.IsNewEnough(CFileVersion(1, 1, 0)));
  EXPECT_TRUE(v.IsNewEnough(CFileVersion(0, 9, 9)));
  EXPECT_FALSE(v.IsNewEnough(CFileVersion(2, 0, 0)));

  const CFileVersion oldest(0, 0, 9), newest(1, 1, 0);
  EXPECT_FALSE(CFileVersion(0, 0, 2).IsCompatible(oldest, newest));
  EXPECT_TRUE(CFileVersion(1, 2, 3).IsCompatible(oldest, newest));
  EXPECT_FALSE(CFileVersion(2, 2, 3).IsCompatible(oldest, newest));
  EXPECT_TRUE(CFileVersion(1, 5).IsCompatible(CFileVersion(1, 0)));
  EXPECT_FALSE(CFileVersion(1, 5).IsCompatible(CFileVersion(2, 0)));
}

TEST(FileVersionTest, RavlinVersionAnswersTheSame) {
  const CRavlinFileVersion v(1, 1, 0, 500, 0, CRavlinFileVersion::kRelease);
  EXPECT_TRUE(v.IsNewEnough(CRavlinFileVersion(1, 0, 9)));
  EXPECT_FALSE(v.IsNewEnough(CRavlinFileVersion(1, 1, 1)));
  // Build 500 against build 1 makes no difference: the build number takes no part in the
  // comparison.
  EXPECT_FALSE(v.IsNewEnough(CRavlinFileVersion(1, 1, 0, 1, 0, CRavlinFileVersion::kRelease)));

  const CRavlinFileVersion oldest(0, 0, 9), newest(1, 1, 0);
  EXPECT_FALSE(CRavlinFileVersion(0, 0, 2).IsCompatible(oldest, newest));
  EXPECT_TRUE(CRavlinFileVersion(1, 2, 3).IsCompatible(oldest, newest));
  EXPECT_FALSE(CRavlinFileVersion(2, 2, 3).IsCompatible(oldest, newest));
  EXPECT_TRUE(CRavlinFileVersion(1, 5).IsCompatible(CRavlinFileVersion(1, 0)));
}

TEST(FileVersionTest, FieldsAndTexts) {
  const CFileVersion file(3, 0, 2, 7, CFileVersion::kBeta);
  EXPECT_EQ(file.GetMajor(), 3);
  EXPECT_EQ(file.GetRevision(), 2);
  EXPECT_EQ(file.GetInternalStage(), 7);
  EXPECT_EQ(file.GetStage(), CFileVersion::kBeta);
  EXPECT_EQ(Text(file), "3.0.2b7");
  // 666 does not fit in a byte, so this shows that the numbers of a file version are held wider
  // than that.
  EXPECT_EQ(Text(CFileVersion(666, 666, 666)), "666.666.666");
  EXPECT_EQ(Text(CFileVersion()), "0.0");

  // The argument order of the version resource: build before stage.
  const CRavlinFileVersion app(1, 2, 0, 117, 3, CRavlinFileVersion::kBeta);
  EXPECT_EQ(app.GetBuild(), 117);
  EXPECT_EQ(app.GetInternalStage(), 3);
  EXPECT_EQ(Text(app), "1.2b3 build 117");
  EXPECT_EQ(Text(CRavlinFileVersion(2, 0, 1, 5, 0, CRavlinFileVersion::kRelease)), "2.0.1 build 5");
  // The largest 16-bit values with the longest stage name give 37 characters, so the buffer in
  // Text needs at least 38 with the terminator.
  EXPECT_EQ(Text(CRavlinFileVersion(65535, 65535, 65535, 65535, 65535, CRavlinFileVersion::kDevelopment)),
            "65535.65535.65535Dev65535 build 65535");

  // Converting keeps the version numbers only: beta 7 becomes release with internal stage 0, and
  // the build starts at 0.
  const CRavlinFileVersion fromFile(file);
  EXPECT_EQ(fromFile.GetMajor(), 3);
  EXPECT_EQ(fromFile.GetRevision(), 2);
  EXPECT_EQ(fromFile.GetInternalStage(), 0);
  EXPECT_EQ(fromFile.GetStage(), CRavlinFileVersion::kRelease);
  EXPECT_EQ(fromFile.GetBuild(), 0);
}
