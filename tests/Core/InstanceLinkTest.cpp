// A second start hands its documents to the running program: the request's
// wire format and its checks, the paths kept, the socket's privacy, and a
// whole hand-over through the event queue.

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <cstring>

#include "Core/Interface/EventQueue.h"
#include "Core/Platform/PosixInstanceLink.h"
#include "Core/Platform/QtApplication.h"
#include "ShellTestSupport.h"
#include "support/TempHome.h"

using namespace NSRavlin;
using Result = CInstanceLink::EDecodeResult;

namespace {

// The initializer registers the environment before the tests run. GoogleTest owns the object from
// then on, so nothing here may delete it.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

// Most significant byte first, whatever the machine's own order: 257 becomes 00 00 01 01.
QByteArray U32(uint32_t value) {
  QByteArray bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>((value >> shift) & 0xFF));
  return bytes;
}

// Twelve bytes open a request: the four letters, the version and the number of paths. The tests
// append the rest by hand to build requests that EncodeRequest would not produce.
QByteArray Header(uint32_t version, uint32_t count) { return QByteArray("QVXO") + U32(version) + U32(count); }

TEST(InstanceRequest, RoundTrip) {
  const std::vector<std::string> paths = {"/a/b.pch", "/c d/\xc3\xa4.pch"};
  std::vector<std::string> decoded;
  EXPECT_EQ(CInstanceLink::DecodeRequest(CInstanceLink::EncodeRequest(paths), &decoded), Result::kComplete);
  EXPECT_EQ(decoded, paths);
  // The vector still holds the two paths from above, so the decoder has to clear it and not merely
  // append.
  EXPECT_EQ(CInstanceLink::DecodeRequest(CInstanceLink::EncodeRequest({}), &decoded), Result::kComplete);
  EXPECT_TRUE(decoded.empty());
  // The start-up id of the second start comes along; a first version's
  // request has none.
  std::string id;
  EXPECT_EQ(CInstanceLink::DecodeRequest(CInstanceLink::EncodeRequest(paths, "launcher-7_TIME1234"), &decoded, &id),
            Result::kComplete);
  EXPECT_EQ(decoded, paths);
  EXPECT_EQ(id, "launcher-7_TIME1234");
  // A version 1 request built by hand: one path of three bytes and nothing after it. The id still
  // holds the launcher's text, so the empty result shows that decoding resets it.
  EXPECT_EQ(CInstanceLink::DecodeRequest(Header(1, 1) + U32(3) + "/ab", &decoded, &id), Result::kComplete);
  EXPECT_EQ(decoded, std::vector<std::string>{"/ab"});
  EXPECT_EQ(id, "");
}

// A stream socket may deliver a request in pieces. The reader must be able to tell "wait for more"
// from "refuse", so a valid beginning of any length, even none, may not count as malformed.
TEST(InstanceRequest, EveryPrefixIsIncomplete) {
  const QByteArray whole = CInstanceLink::EncodeRequest({"/x/y.pch"}, "id_TIME5");
  std::vector<std::string> decoded;
  for (qsizetype n = 0; n < whole.size(); ++n)
    EXPECT_EQ(CInstanceLink::DecodeRequest(whole.left(n), &decoded), Result::kIncomplete) << n;
}

struct SMalformed {
  const char* fWhat;
  QByteArray fBytes;
};

// Each case runs as a test of its own, and fWhat names it when the check fails.
class MalformedRequests : public ::testing::TestWithParam<SMalformed> {};

TEST_P(MalformedRequests, AreRefused) {
  std::vector<std::string> decoded;
  EXPECT_EQ(CInstanceLink::DecodeRequest(GetParam().fBytes, &decoded), Result::kMalformed) << GetParam().fWhat;
}

// Several cases carry a bad number and none of the data it announces, such as 257 paths or a path
// of 4097 bytes. They must be refused on the number alone; a decoder that first waited for the
// data would answer kIncomplete. A single "X" is likewise refused at the first byte. The explicit
// lengths given to QByteArray keep the zero bytes, which would otherwise end the text.
INSTANTIATE_TEST_SUITE_P(
    Requests, MalformedRequests,
    ::testing::Values(SMalformed{"wrong magic", QByteArray("QVXX") + U32(1) + U32(0)},
                      SMalformed{"wrong start", QByteArray("X")},
                      SMalformed{"other version", Header(3, 0)},
                      SMalformed{"no version", Header(0, 0)},
                      SMalformed{"start-up id too long", Header(2, 0) + U32(257) + QByteArray(257, 'x')},
                      SMalformed{"zero byte in the start-up id", Header(2, 0) + U32(2) + QByteArray("a\0", 2)},
                      SMalformed{"bytes after the start-up id", Header(2, 0) + U32(1) + "a" + "junk"},
                      SMalformed{"too many paths", Header(1, 257)},
                      SMalformed{"empty path", Header(1, 1) + U32(0)},
                      SMalformed{"path too long", Header(1, 1) + U32(4097)},
                      SMalformed{"relative path", Header(1, 1) + U32(3) + "a/b"},
                      SMalformed{"zero byte in a path", Header(1, 1) + U32(3) + QByteArray("/a\0", 3)},
                      SMalformed{"bytes after the request", Header(1, 0) + "junk"},
                      SMalformed{"oversized", Header(1, 1) + U32(4000) + QByteArray((1 << 20) + 10, '/')}));

TEST(InstanceRequest, OnlyExistingRegularFilesAreKept) {
  testsupport::TempDir dir;
  const auto file = dir / "real.pch";
  std::ofstream(file) << "x";
  const auto link = dir / "link.pch";
  std::filesystem::create_symlink(file, link);
  // The missing file, the directory and the device are dropped. The link is resolved to its
  // target, and since duplicates are not merged the real path comes out twice.
  const auto kept = CInstanceLink::KeepRegularFiles(
      {file.string(), (dir / "missing.pch").string(), dir.Path().string(), "/dev/null", link.string()});
  const std::string real = std::filesystem::canonical(file).string();
  EXPECT_EQ(kept, (std::vector<std::string>{real, real}));
}

// The event queue is shared by the whole process, so it is reset on both sides of each test;
// otherwise an event left by one test could satisfy the wait of the next.
class HandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    CEventQueue::Reset();
    MacInstallQtPlatform();
  }
  void TearDown() override {
    MacRemoveQtPlatform();
    CEventQueue::Reset();
  }
};

TEST_F(HandOver, NobodyListensNobodyTakesIt) {
  CInstanceLink link("shell-test-nobody");
  EXPECT_FALSE(link.HandOverToRunningInstance({"/tmp/x.pch"}, {}, 200));
}

TEST_F(HandOver, TheRunningProgramGetsTheFilesAsAnOpenRequest) {
  testsupport::TempDir dir;
  const auto file = dir / "patch.pch";
  std::ofstream(file) << "x";
  CInstanceLink running("shell-test-handover");
  // The socket has to be listening before the second thread starts, or the hand-over could find
  // nobody. An ASSERT ends the test here if it is not.
  ASSERT_TRUE(running.Listen());
  struct stat info = {};
  ASSERT_EQ(stat(running.GetSocketPath().c_str(), &info), 0);
  // The mask removes the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // the user's own

  bool handedOver = false;
  // The sender has a thread of its own while this one runs the event queue, which is where the
  // request arrives. The lambda holds references to locals, and handedOver is a plain bool, so it
  // is read only after join.
  std::thread second([&] {
    CInstanceLink link("shell-test-handover");
    handedOver = link.HandOverToRunningInstance({file.string(), (dir / "gone.pch").string()});
  });
  EventRecord event;
  bool got = false;
  // The loop ends at the first event, and after 200 waits at the latest, so a lost request fails
  // the test instead of hanging it.
  for (int i = 0; i < 200 && !got; ++i) got = CEventQueue::WaitNextEvent(kHighLevelEventMask, &event, 3);
  second.join();
  EXPECT_TRUE(handedOver);
  ASSERT_TRUE(got);
  ASSERT_NE(event.fHighLevel, nullptr);
  EXPECT_EQ(event.fHighLevel->fEventID, kOpenDocumentsEvent);
  // Only one of the two paths sent arrives: gone.pch does not exist and is filtered out, and the
  // other comes in its canonical form.
  EXPECT_EQ(event.fHighLevel->fPaths, (std::vector<std::string>{std::filesystem::canonical(file).string()}));
}

TEST_F(HandOver, GarbageIsDroppedAndTheServerStaysUp) {
  CInstanceLink running("shell-test-garbage");
  ASSERT_TRUE(running.Listen());
  // A raw socket stands in for a foreign program, since CInstanceLink itself would send only
  // well-formed requests. The bytes start with "G" and so fail at the magic.
  std::thread vandal([&] {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, running.GetSocketPath().c_str());
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      // MSG_NOSIGNAL matters if the other side has already closed: send then returns an error,
      // where a SIGPIPE would end the whole test program.
      [[maybe_unused]] ssize_t sent = send(socket, "GARBAGE-GARBAGE", 15, MSG_NOSIGNAL);
    }
    close(socket);
  });
  EventRecord event;
  // No event is expected, so there is nothing to stop at early. The fixed number of waits gives
  // the server time to read the bytes and drop them.
  for (int i = 0; i < 20; ++i) CEventQueue::WaitNextEvent(kHighLevelEventMask, &event, 1);
  vandal.join();
  EXPECT_FALSE(CEventQueue::IsPending(kHighLevelEventMask));
  // A proper request still arrives afterwards.
  testsupport::TempDir dir;
  const auto file = dir / "after.pch";
  std::ofstream(file) << "x";
  // The temporary link lives until the end of the full expression, thus through the whole
  // hand-over. The same name as above makes it reach the server that has just seen the garbage.
  std::thread second([&] { CInstanceLink("shell-test-garbage").HandOverToRunningInstance({file.string()}); });
  bool got = false;
  for (int i = 0; i < 200 && !got; ++i) got = CEventQueue::WaitNextEvent(kHighLevelEventMask, &event, 3);
  second.join();
  EXPECT_TRUE(got);
}

}  // namespace
