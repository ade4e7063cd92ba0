/*
 * Checks the diagnostic text of assertions, traces and exceptions, and which handlers catch which
 * exception classes. The fixture's TraceRecorder collects traced lines, while a local
 * AssertionRecorder collects assertion messages. Tests that loop over several cases clear the
 * trace before each one, so that lines from an earlier case cannot satisfy a later check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "support/AssertionRecorder.h"
#include "support/TraceRecorder.h"

using namespace NSRavlin;

namespace {

// GoogleTest builds a new fixture object for each test, so every test has its own trace recorder.
class DebugTest : public ::testing::Test {
 protected:
  testsupport::TraceRecorder fTrace;
};

TEST_F(DebugTest, AssertAndVerifyFormatTheirLineAndTraceIt) {
  testsupport::AssertionRecorder rec;
  _Assert("PortString", 123);
  _Verify("View", 7);
  // Fatal on purpose: the following lines index into the messages, which would be out of bounds if
  // fewer had arrived.
  ASSERT_EQ(rec.Count(), 2);
  EXPECT_EQ(rec.Messages()[0], "Assertion failed: PortString, line 123");
  EXPECT_EQ(rec.Messages()[1], "Verify failed: View, line 7");
  ASSERT_EQ(fTrace.Lines().size(), 2u);
  EXPECT_EQ(fTrace.Lines()[0], "Assertion failed: PortString, line 123");
}

TEST_F(DebugTest, TraceLengthLimit) {
  // A traced line holds at most 255 characters. Length 255 passes silently; 256 asserts and is cut
  // to its first 255 characters.
  struct Case {
    size_t length;
    bool asserts;
  } cases[] = {{0, false}, {255, false}, {256, true}, {400, true}};
  for (const auto& c : cases) {
    fTrace.Clear();
    testsupport::AssertionRecorder rec;
    std::string text(c.length, 'x');
    _Trace("%s", text.c_str());
    EXPECT_EQ(rec.Contains("MacLowApplication, line 40"), c.asserts) << c.length;
    ASSERT_FALSE(fTrace.Lines().empty());
    // Looks at the last line because a failed assertion is traced too, so an overlong text can
    // leave more than one line.
    EXPECT_EQ(fTrace.Lines().back(), text.substr(0, 255)) << c.length;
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
  // Despite their names, the read, write and position errors are outside the XFile family, so a
  // handler for XFile does not stop them.
  EXPECT_FALSE(caughtAsFile([] { throw XRead(); }));
  EXPECT_FALSE(caughtAsFile([] { throw XWrite(); }));
  EXPECT_FALSE(caughtAsFile([] { throw XPosition(); }));

  bool badAlloc = false;
  // Handlers are tried in order, so XBase has to come first: if the class derived from both, that
  // handler would win and fail the test.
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
  // By its own class's name, a derived one's too.
  const struct {
    void (*fThrow)();
    const char* fKind;
  } rows[] = {
      {[] { throw XBase(); }, "XBase"},
      {[] { throw XNotFound(); }, "XNotFound"},
      {[] { throw XFile(); }, "XFile"},
      {[] { throw XFileNotFound(); }, "XFileNotFound"},
  };
  for (const auto& row : rows) {
    fTrace.Clear();
    std::string what;
    try {
      row.fThrow();
    } catch (const XBase& error) {
      what = error.what();
    }
    // Exactly one line means that building a derived exception does not announce its base classes
    // as well.
    ASSERT_EQ(fTrace.Lines().size(), 1u) << row.fKind;
    EXPECT_EQ(fTrace.Lines()[0], std::string("***Exception thrown: ") + row.fKind);
    EXPECT_EQ(what, row.fKind);
  }
  fTrace.Clear();
  { XMacSystemOOM e; }
  // The out-of-memory exception stays silent when built, unlike the XBase family above.
  EXPECT_TRUE(fTrace.Lines().empty());
}

}  // namespace
