// Clipboard clippings: deep copies, and the application's clipboard by type
// (plain text with its terminating zero, other types as bytes of their own).

#include <gtest/gtest.h>

#include <QClipboard>
#include <memory>

#include "Core/Foundation/Clipping.h"
#include "ShellTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// GoogleTest takes ownership of the environment and sets it up before the first test. Registering
// it from a static initialiser puts it in place before the tests start to run.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

TEST(ClippingTest, CopiesAreDeep) {
  const unsigned char bytes[] = {1, 2, 3};
  CClipping original("DATA", 3, bytes);
  CClipping copy(original);
  // Different addresses prove that the bytes were copied, so either object can go without harming
  // the other.
  EXPECT_NE(copy.GetData(), original.GetData());
  EXPECT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(copy.GetData()[2], 3);
  CClipping other("TEXT", 0, nullptr);
  other = original;
  EXPECT_STREQ(other.GetType(), "DATA");
  EXPECT_EQ(other.GetData()[0], 1);
  CClipping& self = other;
  // An assignment that freed the old bytes before copying would read freed memory here.
  other = self;  // itself: keeps its data
  EXPECT_EQ(other.GetSize(), 3);
  EXPECT_EQ(other.GetData()[1], 2);
}

TEST(ClippingTest, TypesOfOneToFourCharacters) {
  // An empty type and one of more than four characters give one report each; the long one is cut
  // to its first four.
  testsupport::AssertionRecorder rec;
  CClipping empty("", 0, nullptr);
  CClipping tooLong("TOOLONG", 0, nullptr);
  EXPECT_EQ(rec.Count(), 2);
  EXPECT_STREQ(tooLong.GetType(), "TOOL");
}

TEST(ClippingTest, DynamicClippingsGiveCopiesOfTheirOwnType) {
  const unsigned char bytes[] = {9, 8};
  CDynamicClipping dynamic("PICT", 2, bytes);
  EXPECT_TRUE(dynamic.CanType("PICT"));
  EXPECT_FALSE(dynamic.CanType("TEXT"));
  int32_t size = 0;
  unsigned char* data = nullptr;
  dynamic.Get("PICT", &size, &data);
  ASSERT_EQ(size, 2);
  // Get hands over an array that the caller must free, hence the array form of unique_ptr.
  std::unique_ptr<unsigned char[]> owned(data);
  EXPECT_EQ(owned[1], 8);
}

// Gives each test a new application, built after the resources call and destroyed in TearDown. The
// clipboard is reached through Qt, so the tests begin with ZeroClipboard instead of relying on it
// being empty.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::ApplicationResources();
    fApp = std::make_unique<shelltest::CRecordingApplication>();
  }
  void TearDown() override { fApp.reset(); }
  std::unique_ptr<shelltest::CRecordingApplication> fApp;
};

TEST_F(ClipboardTest, CopiedTextCarriesItsTerminatingZero) {
  const char* text = "Osc\x8a";  // Mac Roman: "Oscä"
  fApp->ZeroClipboard();
  // The size counts the zero: four characters and the terminator make 5. The clipboard holds
  // Unicode text, so 0x8A is converted on the way in and must come back as the same single byte.
  fApp->AddClipping("TEXT", 5, reinterpret_cast<const unsigned char*>(text));
  ASSERT_TRUE(fApp->DoesClippingExist(const_cast<char*>("TEXT")));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Osc\xc3\xa4"));
  const CClipping clipping = fApp->GetClipping("TEXT");
  ASSERT_EQ(clipping.GetSize(), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(clipping.GetData())), text);
  EXPECT_EQ(clipping.GetData()[4], 0);
}

TEST_F(ClipboardTest, ASecondCopyReplacesTheFirst) {
  fApp->ZeroClipboard();
  fApp->AddClipping("TEXT", 6, reinterpret_cast<const unsigned char*>("first"));
  // Clears the first text; the clipping read below must be the second one.
  fApp->ZeroClipboard();
  fApp->AddClipping("TEXT", 7, reinterpret_cast<const unsigned char*>("second"));
  const CClipping clipping = fApp->GetClipping("TEXT");
  EXPECT_STREQ(reinterpret_cast<const char*>(clipping.GetData()), "second");
}

TEST_F(ClipboardTest, TypesSitSideBySideAndOthersAreAbsent) {
  // The zero and the 0xFF would not survive handling as text, so they show that this type travels
  // as raw bytes.
  const unsigned char bytes[] = {0, 1, 0xFF};
  fApp->ZeroClipboard();
  fApp->AddClipping("TEXT", 3, reinterpret_cast<const unsigned char*>("ab"));
  fApp->AddClipping("MODL", 3, bytes);
  EXPECT_TRUE(fApp->DoesClippingExist(const_cast<char*>("TEXT")));
  EXPECT_TRUE(fApp->DoesClippingExist(const_cast<char*>("MODL")));
  EXPECT_FALSE(fApp->DoesClippingExist(const_cast<char*>("PICT")));
  const CClipping module = fApp->GetClipping("MODL");
  ASSERT_EQ(module.GetSize(), 3);
  EXPECT_EQ(module.GetData()[2], 0xFF);
  // Clearing removes what was added under TEXT, not merely its contents.
  fApp->ZeroClipboard();
  EXPECT_FALSE(fApp->DoesClippingExist(const_cast<char*>("TEXT")));
}

}  // namespace
