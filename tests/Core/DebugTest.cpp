#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Debug.h"
#include "Core/Exceptions.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

std::vector<std::string> gTraced;
void CaptureTrace(const char* line) { gTraced.emplace_back(line); }

class DebugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTraced.clear();
    fOldSink = SetTraceSink(&CaptureTrace);
  }
  void TearDown() override { SetTraceSink(fOldSink); }
  TTraceSink fOldSink = nullptr;
};

TEST_F(DebugTest, AssertAndVerifyFormatTheirLineAndTraceIt) {
  testsupport::AssertionRecorder rec;
  _Assert("PortString", 123);
  _Verify("View", 7);
  ASSERT_EQ(rec.Count(), 2);
  EXPECT_EQ(rec.Messages()[0], "Assertion failed: PortString, line 123");
  EXPECT_EQ(rec.Messages()[1], "Verify failed: View, line 7");
  ASSERT_EQ(gTraced.size(), 2u);
  EXPECT_EQ(gTraced[0], "Assertion failed: PortString, line 123");
}

TEST_F(DebugTest, TraceLengthLimit) {
  struct Case {
    size_t length;
    bool asserts;
  } cases[] = {{0, false}, {255, false}, {256, true}, {400, true}};
  for (const auto& c : cases) {
    gTraced.clear();
    testsupport::AssertionRecorder rec;
    std::string text(c.length, 'x');
    _Trace("%s", text.c_str());
    EXPECT_EQ(rec.Contains("MacLowApplication, line 40"), c.asserts) << c.length;
    ASSERT_FALSE(gTraced.empty());
    EXPECT_EQ(gTraced.back(), text.substr(0, 255)) << c.length;
  }
}

TEST_F(DebugTest, ExceptionFamily) {
  auto caughtAsFile = [](auto thrower) {
    try {
      thrower();
    } catch (const XFile&) {
      return true;
    } catch (...) {
    }
    return false;
  };
  EXPECT_TRUE(caughtAsFile([] { throw XFileNotFound(); }));
  EXPECT_TRUE(caughtAsFile([] { throw XFileLocked(); }));
  EXPECT_TRUE(caughtAsFile([] { throw XCreateFailed(); }));
  EXPECT_TRUE(caughtAsFile([] { throw XOpenFailed(); }));
  EXPECT_TRUE(caughtAsFile([] { throw XDiskFull(); }));
  EXPECT_FALSE(caughtAsFile([] { throw XRead(); }));
  EXPECT_FALSE(caughtAsFile([] { throw XWrite(); }));
  EXPECT_FALSE(caughtAsFile([] { throw XPosition(); }));

  bool badAlloc = false;
  try {
    throw XMacSystemOOM();
  } catch (const XBase&) {
    FAIL() << "XMacSystemOOM is not an XBase";
  } catch (const std::bad_alloc&) {
    badAlloc = true;
  }
  EXPECT_TRUE(badAlloc);
}

TEST_F(DebugTest, BuildingAnExceptionAnnouncesIt) {
  { XNotFound e; }
  ASSERT_EQ(gTraced.size(), 1u);
  EXPECT_EQ(gTraced[0], "***Exception thrown");
  gTraced.clear();
  { XMacSystemOOM e; }
  EXPECT_TRUE(gTraced.empty());
}

}  // namespace
