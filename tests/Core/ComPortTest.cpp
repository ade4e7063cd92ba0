// The com port: the channel's rules in one process, and messages passed
// between two processes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Core/Foundation/ComPort.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/ProcessSync.h"
#include "Core/Foundation/Timer.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// A device port with one I/O buffer, destroyed at the end of the test.
struct SDevice {
  explicit SDevice(const char* signature) {
    EXPECT_EQ(ComPortCreate(signature, &fPort), kComPortResult_Success);
    EXPECT_EQ(ComPortServerIOBufferCreate(fPort, &fBuffer), kComPortResult_Success);
  }
  // The buffer goes before the port it was created on. ComPortDestroy answers PortBusy while a
  // panel is connected, so the expected Success also requires that the panel has gone by now.
  ~SDevice() {
    ComPortServerIOBufferDestroy(fBuffer);
    EXPECT_EQ(ComPortDestroy(fPort), kComPortResult_Success);
  }
  struct_ComServerPort* fPort = nullptr;
  struct_ComServerIOBuffer* fBuffer = nullptr;
};

// The client side of a port. Declare it after the SDevice with the same signature: connecting
// needs an existing port, and since C++ destroys locals in reverse order, the panel then
// disconnects before the device destroys its port.
struct SPanel {
  explicit SPanel(const char* signature) {
    EXPECT_EQ(ComPortConnect(signature, &fPort), kComPortResult_Success);
    EXPECT_EQ(ComPortClientIOBufferCreate(fPort, &fBuffer), kComPortResult_Success);
  }
  ~SPanel() {
    ComPortClientIOBufferDestroy(fBuffer);
    ComPortDisconnect(fPort);
  }
  struct_ComClientPort* fPort = nullptr;
  struct_ComClientIOBuffer* fBuffer = nullptr;
};

// Success means that the message is in the staging ring; the device sees it after
// ComPortClientBufferDrive has moved it on.
EComPortResult Send(struct_ComClientIOBuffer* buffer, const std::string& text) {
  return ComPortClientSend(buffer, static_cast<unsigned short>(text.size()),
                           reinterpret_cast<const unsigned char*>(text.data()));
}

// Returns an empty string when there is nothing to read. That cannot be confused with a message,
// because sending one of length 0 is refused. The static buffer is overwritten by the next call,
// so the bytes are copied into the string.
std::string Read(struct_ComServerIOBuffer* buffer) {
  static unsigned char data[kComPortMaxMessageSize];
  unsigned short length = 0;
  EXPECT_EQ(ComPortServerRead(buffer, &length, data), kComPortResult_Success);
  return std::string(reinterpret_cast<char*>(data), length);
}

TEST(ComPort, Signatures) {
  EXPECT_EQ(ComPortDoesExist("RVL"), kComPortResult_InvalidSignature);
  EXPECT_EQ(ComPortDoesExist("RV1a"), kComPortResult_InvalidSignature);
  // This signature is acceptable, so the answer is about the port and not about the name.
  EXPECT_EQ(ComPortDoesExist("QvXa"), kComPortResult_PortNotFound);
  struct_ComClientPort* port = nullptr;
  EXPECT_EQ(ComPortConnect("QvXa", &port), kComPortResult_PortNotFound);
  // The port is missing here too, but the null output pointer is what gets reported.
  EXPECT_EQ(ComPortConnect("QvXa", nullptr), kComPortResult_InvalidParameter);
  EXPECT_EQ(ComPortClientCheckConnection(nullptr), kComPortResult_InvalidHandle);
}

TEST(ComPort, OnePanelAtATime) {
  SDevice device("QvPa");
  EXPECT_EQ(ComPortDoesExist("QvPa"), kComPortResult_Success);
  struct_ComServerPort* twin = nullptr;
  EXPECT_EQ(ComPortCreate("QvPa", &twin), kComPortResult_PortAlreadyExists);
  EXPECT_EQ(ComPortServerCheckConnection(device.fPort), kComPortResult_PortNotConnected);
  {
    SPanel panel("QvPa");
    EXPECT_EQ(ComPortServerCheckConnection(device.fPort), kComPortResult_PortConnected);
    EXPECT_EQ(ComPortClientCheckConnection(panel.fPort), kComPortResult_PortConnected);
    struct_ComClientPort* second = nullptr;
    EXPECT_EQ(ComPortConnect("QvPa", &second), kComPortResult_PortBusy);
    // A refused destroy leaves the port intact: a new panel connects to it below, and the SDevice
    // destructor still destroys it.
    EXPECT_EQ(ComPortDestroy(device.fPort), kComPortResult_PortBusy);
  }
  SPanel again("QvPa");  // once the first has gone
  EXPECT_EQ(ComPortClientCheckConnection(again.fPort), kComPortResult_PortConnected);
}

TEST(ComPort, MessagesWaitInTheStagingRingUntilDriven) {
  SDevice device("QvPb");
  SPanel panel("QvPb");
  EXPECT_EQ(ComPortClientSend(panel.fBuffer, 0, reinterpret_cast<const unsigned char*>("x")),
            kComPortResult_InvalidParameter);
  EXPECT_EQ(Send(panel.fBuffer, "one"), kComPortResult_Success);
  EXPECT_EQ(Send(panel.fBuffer, "two"), kComPortResult_Success);
  EXPECT_EQ(Read(device.fBuffer), "");  // staged only
  // While the device holds the ring's lock, driving keeps them.
  unsigned char* lock = &device.fPort->fSharedMemory->fPanelToDeviceFIFO.fMutexLock;
  *lock = 1;
  // MoreData says that messages are still staged and the call has to be repeated.
  EXPECT_EQ(ComPortClientBufferDrive(panel.fBuffer), kComPortResult_MoreData);
  EXPECT_EQ(Read(device.fBuffer), "");  // busy ring: length 0
  *lock = 0;
  // One call moves both messages, and they keep the order in which they were sent.
  EXPECT_EQ(ComPortClientBufferDrive(panel.fBuffer), kComPortResult_Success);
  EXPECT_EQ(Read(device.fBuffer), "one");
  EXPECT_EQ(Read(device.fBuffer), "two");
  EXPECT_EQ(Read(device.fBuffer), "");
}

TEST(ComPort, ARecordAlwaysLeavesOneByteFree) {
  SDevice device("QvPc");
  SPanel panel("QvPc");
  // 16384 bytes: two records of 8188 + 2 leave 4 free.
  const std::string big(8188, 'b');
  // Nothing is driven between the sends, so the records pile up in the staging ring. The 2 extra
  // bytes of a record hold its length.
  EXPECT_EQ(Send(panel.fBuffer, big), kComPortResult_Success);
  EXPECT_EQ(Send(panel.fBuffer, big), kComPortResult_Success);
  EXPECT_EQ(Send(panel.fBuffer, "xy"), kComPortResult_BufferFull);  // 4 bytes would leave none
  EXPECT_EQ(Send(panel.fBuffer, "x"), kComPortResult_Success);      // 3 bytes leave 1
  EXPECT_EQ(Send(panel.fBuffer, "x"), kComPortResult_BufferFull);
}

TEST(ComPort, DamagedRingIsRefusedNotTrusted) {
  SDevice device("QvPd");
  SPanel panel("QvPd");
  ASSERT_EQ(Send(panel.fBuffer, "hello"), kComPortResult_Success);
  ASSERT_EQ(ComPortClientBufferDrive(panel.fBuffer), kComPortResult_Success);
  // The other process claims a record longer than the ring holds.
  struct_RWCFIFO& ring = device.fPort->fSharedMemory->fPanelToDeviceFIFO.fFIFO;
  // Overwrites the first byte of the length. Read in either byte order, 0x7F05 or 0x007F, it now
  // claims far more than the 5 bytes that follow.
  ring.fBuffer[0] = 0x7F;
  // The assertion is looked for in the printed output here. Capturing has to begin before the read
  // that triggers it, and GetCapturedStdout ends it.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Read(device.fBuffer), "");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("failed assertion"), std::string::npos);
  // The damaged content must have been dropped: the next message has to arrive whole, without
  // remains of "hello".
  ASSERT_EQ(Send(panel.fBuffer, "again"), kComPortResult_Success);
  ASSERT_EQ(ComPortClientBufferDrive(panel.fBuffer), kComPortResult_Success);
  EXPECT_EQ(Read(device.fBuffer), "again");
}

TEST(ComPort, DrainingIsBoundedWhenTheDeviceStopsReading) {
  SDevice device("QvPe");
  SPanel panel("QvPe");
  // The loop below sends and drives until a send is refused. As nobody reads the device's side,
  // the shared ring fills first and then the staging ring behind it.
  const std::string chunk(8000, 'c');
  while (Send(panel.fBuffer, chunk) == kComPortResult_Success) ComPortClientBufferDrive(panel.fBuffer);
  const int32_t start = CTimer::GetSystemMS();
  // The staged messages have nowhere to go, so the flush has to give up after its 100 ms and say
  // that data is left. The upper limit of 2000 ms leaves room for a slow machine.
  EXPECT_EQ(ComPortClientBufferFlush(panel.fBuffer, 100), kComPortResult_MoreData);
  const int32_t took = CTimer::GetSystemMS() - start;
  EXPECT_GE(took, 100);
  EXPECT_LT(took, 2000);
}

TEST(ComPort, AnEndedDeviceMakesThePortStaleAndItIsWithdrawn) {
  // Two pipes fix the order of events: "ready" tells the parent that the port exists, and "go"
  // keeps the child alive until the parent has connected.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Ends without destroying its port, as a crashed terminal would.
    struct_ComServerPort* port = nullptr;
    const char ok = ComPortCreate("QvPf", &port) == kComPortResult_Success ? 1 : 0;
    (void)!write(ready[1], &ok, 1);
    char wait = 0;
    (void)!read(go[0], &wait, 1);
    // _exit runs no destructors or exit handlers, so the port stays behind. It also keeps the
    // child from carrying on with the parent's tests.
    _exit(0);
  }
  char ok = 0;
  // Blocks until the child has tried to create its port; connecting sooner could find nothing.
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  struct_ComClientPort* port = nullptr;
  ASSERT_EQ(ComPortConnect("QvPf", &port), kComPortResult_Success);
  EXPECT_EQ(ComPortClientCheckConnection(port), kComPortResult_PortConnected);
  const char end = 1;
  ASSERT_EQ(write(go[1], &end, 1), 1);
  int status = 0;
  // The child must really have ended before the next check, otherwise the port could still count
  // as connected.
  waitpid(child, &status, 0);
  EXPECT_EQ(ComPortClientCheckConnection(port), kComPortResult_PortStale);
  EXPECT_EQ(ComPortDisconnect(port), kComPortResult_Success);
  EXPECT_EQ(ComPortDoesExist("QvPf"), kComPortResult_PortNotFound);  // and withdrawn
  // With the stale port withdrawn, its signature is free again instead of giving
  // PortAlreadyExists.
  struct_ComServerPort* fresh = nullptr;
  EXPECT_EQ(ComPortCreate("QvPf", &fresh), kComPortResult_Success);
  EXPECT_EQ(ComPortDestroy(fresh), kComPortResult_Success);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// The device runs in a second process and answers every message with the
// same bytes reversed, until it reads "stop".
void RunEchoDevice(int readyPipe) {
  struct_ComServerPort* port = nullptr;
  struct_ComServerIOBuffer* buffer = nullptr;
  // The parent reads this flag before it connects, so a failed setup stops the test there.
  char ok = ComPortCreate("QvPg", &port) == kComPortResult_Success &&
            ComPortServerIOBufferCreate(port, &buffer) == kComPortResult_Success;
  (void)!write(readyPipe, &ok, 1);
  static unsigned char data[kComPortMaxMessageSize];
  // The limit of 10 seconds ends the child even if "stop" never arrives.
  const int32_t start = CTimer::GetSystemMS();
  bool stop = false;
  while (ok && !stop && CTimer::GetSystemMS() - start < 10000) {
    unsigned short length = 0;
    ComPortServerRead(buffer, &length, data);
    // No message: use the pause to push out answers that are still staged, then sleep a
    // millisecond to spare the processor.
    if (length == 0) {
      ComPortServerBufferDrive(buffer);
      usleep(1000);
      continue;
    }
    // Decided before the reply is sent, so "stop" is answered as well and the loop ends
    // afterwards.
    stop = length == 4 && std::memcmp(data, "stop", 4) == 0;
    std::string reply(reinterpret_cast<char*>(data), length);
    reply.assign(reply.rbegin(), reply.rend());
    ComPortServerSend(buffer, length, reinterpret_cast<const unsigned char*>(reply.data()));
    ComPortServerBufferDrive(buffer);
  }
  // Gives answers that are still staged about a second, 1000 tries of 1 ms, to reach the shared
  // ring.
  for (int i = 0; i < 1000 && ComPortServerBufferDrive(buffer) == kComPortResult_MoreData; ++i) usleep(1000);
  // Waits for the panel to take the last answer and leave before closing.
  for (int i = 0; i < 5000 && ComPortServerCheckConnection(port) == kComPortResult_PortConnected; ++i) usleep(1000);
  ComPortServerIOBufferDestroy(buffer);
  ComPortDestroy(port);
  // Leaves without returning into the test that forked this process; the exit code carries the
  // setup result to the parent.
  _exit(ok ? 0 : 1);
}

TEST(ComPortTwoProcesses, MessagesGoBothWays) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  // The child never comes back from this call, so everything below runs in the parent alone.
  if (child == 0) RunEchoDevice(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);

  // The distinct ending of the 5003-byte message shows that it arrives complete and reversed.
  // "stop" has to be last, since the device quits after answering it.
  std::vector<std::string> sent = {"hello", "second message", std::string(5000, 'z') + "end", "stop"};
  std::vector<std::string> answers;
  {
    // This scope must close before waitpid: the device waits for the panel to disconnect before it
    // destroys its port.
    SPanel panel("QvPg");
    // With 2 length bytes each, the messages take 7 + 16 + 5005 + 6 = 5034 bytes, so they fit in
    // the 16384-byte staging ring without a drive in between.
    for (const std::string& message : sent) ASSERT_EQ(Send(panel.fBuffer, message), kComPortResult_Success);
    static unsigned char data[kComPortMaxMessageSize];
    const int32_t start = CTimer::GetSystemMS();
    // Bounded like the device's loop, so a lost answer fails the size check below instead of
    // hanging the test.
    while (answers.size() < sent.size() && CTimer::GetSystemMS() - start < 10000) {
      ComPortClientBufferDrive(panel.fBuffer);
      unsigned short length = 0;
      ASSERT_EQ(ComPortClientRead(panel.fBuffer, &length, data), kComPortResult_Success);
      if (length) {
        answers.emplace_back(reinterpret_cast<char*>(data), length);
      } else {
        usleep(1000);
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(answers.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(answers[i], std::string(sent[i].rbegin(), sent[i].rend())) << i;
  }
  close(ready[0]);
  close(ready[1]);
}

TEST(ComPortClasses, SeveralFIFOPairs) {
  CComPortServer server("QvK1", 64, 2);
  EXPECT_EQ(server.GetFIFOCount(), 2u);
  // The 64 bytes of a FIFO less 2.
  EXPECT_EQ(server.GetMaximumMessageSize(), 62);
  {
    CComPortClient client("QvK1");
    EXPECT_EQ(client.GetFIFOCount(), 2u);
    EXPECT_TRUE(server.IsClientConnected());
    const unsigned char up[3] = {'u', 'p', '1'};
    // Written to pair 1, so reader 0 must stay empty: the pairs do not share messages.
    client.GetWriter(1)->WriteMessage(3, up);
    unsigned char out[64];
    EXPECT_EQ(server.GetReader(0)->ReadMessage(out), 0);
    ASSERT_EQ(server.GetReader(1)->ReadMessage(out), 3);
    EXPECT_EQ(out[2], '1');
    const unsigned char down[2] = {'d', 'n'};
    // The opposite direction, on the other pair.
    server.GetWriter(0)->WriteMessage(2, down);
    ASSERT_EQ(client.GetReader(0)->ReadMessage(out), 2);
    EXPECT_EQ(out[0], 'd');
  }
  // The client's destructor has ended the connection, while the server lives on.
  EXPECT_FALSE(server.IsClientConnected());
}

TEST(ComPortClasses, ImpossibleSizesAreRefused) {
  // Too small a ring, no pairs, too many pairs, and sizes that strain 32-bit arithmetic:
  // 0x40000000 * 8 is 2^33, which wraps to 0, so an unchecked product would look tiny.
  struct {
    int32_t fifoSize;
    uint32_t fifoCount;
  } cases[] = {{2, 1}, {64, 0}, {64, 1025}, {0x40000000, 8}, {0x7FFFFFFF, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fifoSize) + " x " + std::to_string(c.fifoCount));
    testsupport::AssertionRecorder rec;
    EXPECT_THROW(CComPortServer("QvK3", c.fifoSize, c.fifoCount), XBase);
    EXPECT_EQ(rec.Count(), 1);
    // The refusal must come without leaving a shared block behind under this name.
    EXPECT_FALSE(CConnectableSharedMemory::DoesExist("QvK3"));
  }
}

// The layout behind the header is written by the server's process: a client
// refuses one whose records or rings would lie outside the block.
TEST(ComPortClasses, ADamagedLayoutIsRefused) {
  using TData = CABCSyncedFIFO::TSyncedFIFOData;
  CComPortServer server("QvK2", 64, 2);
  TData* records = server.GetReader(0)->GetSyncedFIFODataPtr();  // record 0 follows the count
  // The count of pairs is a 4-byte value directly in front of record 0.
  unsigned char* countBytes = reinterpret_cast<unsigned char*>(records) - 4;
  struct SCase {
    const char* what;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*damage)(unsigned char* count, TData* records);
  };
  const SCase cases[] = {
      {"no pairs", [](unsigned char* count, TData*) { std::memset(count, 0, 4); }},
      {"more records than the block holds",
       [](unsigned char* count, TData*) {
         const uint32_t many = 1000;
         std::memcpy(count, &many, 4);
       }},
      {"a ring beyond the block", [](unsigned char*, TData* r) { r[3].fBufferOffset += 4096; }},
      {"a ring longer than the block", [](unsigned char*, TData* r) {
         r[2].fSize = 1 << 20;
         r[3].fSize = 1 << 20;
       }},
      {"a ring over the records", [](unsigned char*, TData* r) { r[1].fBufferOffset = 4; }},
  };
  // Room for the count and four records: two pairs with one ring for each direction.
  unsigned char saved[4 + 4 * sizeof(TData)];
  std::memcpy(saved, countBytes, sizeof saved);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage(countBytes, records);
    {
      testsupport::AssertionRecorder rec;
      // The client reads the layout while it is being constructed, so the refusal shows up as an
      // exception from the constructor.
      EXPECT_THROW(CComPortClient("QvK2"), XBase);
      EXPECT_GE(rec.Count(), 1);
    }
    // Mended after each case, so that the next one tests its own damage alone.
    std::memcpy(countBytes, saved, sizeof saved);
    EXPECT_FALSE(server.IsClientConnected());  // the refused client let go
  }
  CComPortClient client("QvK2");  // the mended layout is good again
  EXPECT_EQ(client.GetFIFOCount(), 2u);
}

}  // namespace
