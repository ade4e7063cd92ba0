// A module's custom bytes: appending, reading back in order, fixed-length
// strings, 16-bit values high byte first, and reading past the end.

#include "portable/Utility/CustomData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AssertionRecorder.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(CustomDataTest, StringsAreExactlyTheirLength) {
  CCustomData padded;
  padded.WriteCustomString("ab", 4);
  EXPECT_EQ((Bytes{0x61, 0x62, 0, 0}), padded.GetBytes());
  CCustomData cut;
  cut.WriteCustomString("abcdef", 4);
  EXPECT_EQ((Bytes{0x61, 0x62, 0x63, 0x64}), cut.GetBytes());

  std::string text;
  padded.ResetRWOperation();
  padded.ReadCustomString(text, 4);
  EXPECT_EQ(std::string("ab\0\0", 4), text);  // the zero bytes included
}

TEST(CustomDataTest, WordsGoHighByteFirstAndReadBackInOrder) {
  CCustomData data;
  data.WriteCustomUWORD(0x1234);
  data.WriteCustomUBYTE(0xFF);
  EXPECT_EQ((Bytes{0x12, 0x34, 0xFF}), data.GetBytes());
  const CCustomData& constant = data;  // reading moves only the cursor
  constant.ResetRWOperation();
  EXPECT_EQ(0x1234, constant.ReadCustomUWORD());
  EXPECT_EQ(0xFF, constant.ReadCustomUBYTE());
  constant.ResetRWOperation();
  EXPECT_EQ(0x12, constant.ReadCustomUBYTE());
}

TEST(CustomDataTest, ReadingPastTheEndIsReportedAndGivesZero) {
  CCustomData data;
  data.WriteCustomUBYTE(7);
  data.ResetRWOperation();
  EXPECT_EQ(7, data.ReadCustomUBYTE());
  testsupport::AssertionRecorder assertions;
  EXPECT_EQ(0, data.ReadCustomUBYTE());
  EXPECT_EQ(1, assertions.Count());
  EXPECT_TRUE(assertions.Contains("panelCustom"));

  const CCustomData empty;
  empty.ResetRWOperation();
  EXPECT_EQ(0u, empty.GetSize());
}

TEST(CustomDataTest, CopiesCompareByTheirBytes) {
  CCustomData a;
  a.WriteCustomUBYTE(1);
  CCustomData b = a;
  EXPECT_EQ(a, b);
  a.ReadCustomUBYTE();  // the cursor takes no part
  EXPECT_EQ(a, b);
  b.WriteCustomUBYTE(2);
  EXPECT_NE(a, b);
  EXPECT_EQ(1u, a.GetSize());
}

}  // namespace
