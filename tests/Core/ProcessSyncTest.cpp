// Locks, message FIFOs, registered names and shared blocks.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/ProcessSync.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// Exercises the pieces that programs use to find and talk to each other, mostly by playing both
// sides in one process: writer and reader on one record, creator and opener of one block, server
// and client. Only the test of an owner that ended forks a real second process. Registered names
// and shared blocks exist outside the test's own objects, so those tests use different names and
// check that each is free again at the end. Where misuse should be reported, an AssertionRecorder
// is set up first and counts the reports.
TEST(UnnamedMutex, NeverWaits) {
  CUnnamedMutex mutex;
  EXPECT_TRUE(mutex.TryAllocate());
  // A second try by the same thread fails too: the lock is not recursive.
  EXPECT_FALSE(mutex.TryAllocate());
  mutex.Release();
  // The mutex has just been released, so this returns at once. While it was held, no other thread
  // would be there to free it.
  mutex.AllocateBlocking();
  EXPECT_FALSE(mutex.TryAllocate());
  mutex.Release();
}

TEST(Atomics, AddReturnsTheNewValue) {
  int32_t counter = 0;
  SetAtomic(&counter, 5);
  // 5 + 3 gives 8, and 8 - 10 gives -2. An add that returned the value before the change would
  // give 5 and 8.
  EXPECT_EQ(AddAtomic(&counter, 3), 8);
  EXPECT_EQ(AddAtomic(&counter, -10), -2);
  EXPECT_EQ(AtomicGet(&counter), -2);
}

TEST(ProcessIdentity, CurrentRunsAndAnEndedChildDoesNot) {
  const SProcessSerialNumber self = SProcessSerialNumber::MacGetCurrent();
  EXPECT_EQ(self.fPID, uint32_t(getpid()));
  EXPECT_TRUE(self.IsRunning());
  SProcessSerialNumber other = self;
  other.fStartTime += 1;  // the same pid started at another time: a different process
  EXPECT_FALSE(other.IsRunning());
  // A default-made number stands for no running process.
  EXPECT_FALSE(SProcessSerialNumber().IsRunning());

  unsigned char packed[8];
  self.Pack(packed);
  EXPECT_TRUE(SProcessSerialNumber::Unpack(packed).IsEqual(self));
}

TEST(MessageFIFO, FullAndTooLongForTheReader) {
  // Each message takes two bytes more than its content, for its length. Eight bytes therefore fill
  // the 10 exactly, and even one more byte, needing 3, is refused.
  CMessageFIFO fifo(10);
  const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(fifo.Write(eight, 8), CMessageFIFO::kOK);
  const unsigned char one[1] = {9};
  EXPECT_EQ(fifo.Write(one, 1), CMessageFIFO::kFull);
  unsigned char out[8];
  int32_t n = -1;
  {
    testsupport::AssertionRecorder rec;
    // A buffer of 7 for a message of 8 is the caller's mistake: it is asserted and thrown, not
    // answered with a status, and the message is not cut short.
    EXPECT_THROW(fifo.Read(out, 7, &n), XBase);
    EXPECT_EQ(rec.Count(), 1);
  }
  EXPECT_EQ(fifo.GetBytesInBufferCount(), 10);  // left in place
  EXPECT_EQ(fifo.Read(out, 8, &n), CMessageFIFO::kOK);
  EXPECT_EQ(n, 8);
  EXPECT_EQ(std::memcmp(out, eight, 8), 0);
  EXPECT_EQ(fifo.Read(out, 8, &n), CMessageFIFO::kEmpty);
}

TEST(MessageFIFO, WrapsAroundTheRing) {
  // Each message takes 7 of the 11 bytes, so the start moves through 0, 7, 3, 10 and on to every
  // place in the ring within 20 rounds. At 10 even the two length bytes are split across the end.
  CMessageFIFO fifo(11);
  unsigned char out[8];
  int32_t n = 0;
  for (unsigned char round = 0; round < 20; ++round) {
    const unsigned char message[5] = {round, 1, 2, 3, 4};
    ASSERT_EQ(fifo.Write(message, 5), CMessageFIFO::kOK);
    int32_t next = 0;
    // Looks at the length without taking the message out; the Read below still gets it.
    ASSERT_EQ(fifo.GetNextSize(&next), CMessageFIFO::kOK);
    EXPECT_EQ(next, 5);
    ASSERT_EQ(fifo.Read(out, 8, &n), CMessageFIFO::kOK);
    EXPECT_EQ(out[0], round);
  }
  // The stored form of one message: the length in two bytes, high byte first, then the content.
  const unsigned char raw[4] = {0, 2, 'h', 'i'};
  fifo.SetBuffer(raw, 4);
  ASSERT_EQ(fifo.Read(out, 8, &n), CMessageFIFO::kOK);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(out[1], 'i');
}

TEST(SyncedFIFO, ReaderAndWriterShareOnlyTheCount) {
  struct {
    CABCSyncedFIFO::TSyncedFIFOData data;
    unsigned char ring[9];
  } block{};
  // The ring is found by its distance from the start of the record, not by a pointer, so the
  // record also works where each process maps it at a different address.
  block.data.fBufferOffset = int32_t(offsetof(decltype(block), ring));
  block.data.fSize = 9;
  CSyncedFIFOWriter writer(&block.data);
  CSyncedFIFOReader reader(&block.data);
  // 9 bytes of ring less 2 for the length.
  EXPECT_EQ(writer.GetMaximumMessageSize(), 7);
  unsigned char out[8];
  // An empty ring answers 0 and does not wait.
  EXPECT_EQ(reader.ReadMessage(out), 0);
  // The start moves by 5 in a ring of 9, so ten rounds try each of the nine places and come back
  // to the first.
  for (unsigned char round = 0; round < 10; ++round) {
    const unsigned char message[3] = {round, 'a', 'b'};
    ASSERT_TRUE(writer.DoesMessageFit(3));
    writer.WriteMessage(3, message);
    EXPECT_FALSE(writer.DoesMessageFit(3));  // 5 of 9 bytes used
    EXPECT_EQ(reader.GetBytesInBufferCount(), 5);
    ASSERT_EQ(reader.ReadMessage(out), 3);
    EXPECT_EQ(out[0], round);
  }
}

// The record lives in memory that the other side writes too: indexes and
// sizes out of range are refused and nothing is touched outside the ring.
TEST(SyncedFIFO, DamagedRecordIsRefusedNotWrittenThrough) {
  struct SCase {
    const char* what;
    bool write;
    int32_t size, readIndex, writeIndex, count;
  };
  // With 9 bytes the last valid index is 8, so 9 is the first bad one. In the case without a ring,
  // size less count is 0 - (-8) = 8, which looks like room for the 5 bytes needed: a check of free
  // space alone would let the write through.
  const SCase cases[] = {
      {"write index at the ring's end", true, 9, 0, 9, 0},
      {"write index far beyond", true, 9, 0, 1000, 0},
      {"negative write index", true, 9, 0, -1, 0},
      {"no ring length", true, 0, 0, 0, -8},
      {"read index beyond", false, 9, 9, 0, 5},
      {"count beyond the ring", false, 9, 0, 0, 12},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    struct {
      CABCSyncedFIFO::TSyncedFIFOData data;
      unsigned char ring[9];
      unsigned char guard[16];
    } block{};
    // The guard lies directly behind the ring, so a write at index 9 would change its first byte.
    std::memset(block.guard, 0x5A, sizeof block.guard);
    block.data.fBufferOffset = int32_t(offsetof(decltype(block), ring));
    block.data.fSize = c.size;
    block.data.fReadIndex = c.readIndex;
    block.data.fWriteIndex = c.writeIndex;
    block.data.fAtomicCount = c.count;
    // Made before the writer and reader, so a report from their constructors would count as well
    // as one from the call.
    testsupport::AssertionRecorder rec;
    CSyncedFIFOWriter writer(&block.data);
    CSyncedFIFOReader reader(&block.data);
    const unsigned char message[3] = {1, 2, 3};
    if (c.write) writer.WriteMessage(3, message);
    unsigned char out[16];
    if (!c.write) {
      EXPECT_EQ(reader.ReadMessage(out), 0);
    }
    // At least one report is required; how many a damaged record causes is left open.
    EXPECT_GE(rec.Count(), 1);
    for (unsigned char b : block.guard) EXPECT_EQ(b, 0x5A);
  }
}

TEST(SystemGlobalName, RegisteredWhileItLives) {
  EXPECT_TRUE(CSystemGlobalName::IsValidName("tkR1"));
  EXPECT_FALSE(CSystemGlobalName::IsValidName("abcd"));
  EXPECT_FALSE(CSystemGlobalName::IsRegistered("QvT1"));
  {
    CSystemGlobalName name("QvT1");
    EXPECT_TRUE(CSystemGlobalName::IsRegistered("QvT1"));
    testsupport::AssertionRecorder rec;
    EXPECT_THROW(CSystemGlobalName("QvT1"), XBase);  // taken
  }
  EXPECT_FALSE(CSystemGlobalName::IsRegistered("QvT1"));
}

TEST(SystemGlobalName, AnOwnerThatEndedLeavesTheNameFree) {
  const pid_t child = fork();
  if (child == 0) {
    // Leaves without withdrawing the name, as a crashed program would.
    new CSystemGlobalName("QvT2");
    // Ends the child without running destructors or exit handlers, and keeps it from going on with
    // the remaining tests as a second test program.
    _exit(0);
  }
  int status = 0;
  // Also removes the ended child from the process table. Until then its pid would still exist as a
  // zombie when the name is looked up.
  waitpid(child, &status, 0);
  EXPECT_FALSE(CSystemGlobalName::IsRegistered("QvT2"));
  CSystemGlobalName again("QvT2");  // withdrawn, so it can be had again
  EXPECT_TRUE(CSystemGlobalName::IsRegistered("QvT2"));
}

TEST(SharedMemory, SignatureRule) {
  // The cases fit a rule of exactly four letters, digits or underscores with at least one capital:
  // "abcd" and "1234" fail for want of a capital, "AB-C" for the hyphen.
  struct {
    const char* signature;
    bool valid;
  } cases[] = {{"tkR1", true}, {"PopI", true}, {"A___", true}, {"abcd", false},
               {"ABCDE", false}, {"AB", false}, {"AB-C", false}, {"1234", false}};
  for (const auto& c : cases) EXPECT_EQ(CSharedMemory::ValidateSignature(c.signature), c.valid) << c.signature;
}

TEST(SharedMemory, CreatorWritesAndOpenerReads) {
  EXPECT_FALSE(CSharedMemory::DoesExist("QvS1"));
  {
    CSharedMemory creator("QvS1", 2000);
    EXPECT_TRUE(CSharedMemory::DoesExist("QvS1"));
    const unsigned char bytes[4] = {0xF0, 0xF2, 0xF1, 'j'};
    std::memcpy(creator.GetMemPtr(), bytes, 4);
    creator.GetMemPtr()[1999] = 0x55;
    // Opens by name alone, without a size. Declared after the creator, it is destroyed first.
    CSharedMemory opener("QvS1");
    EXPECT_EQ(std::memcmp(opener.GetMemPtr(), bytes, 4), 0);
    EXPECT_EQ(opener.GetMemPtr()[1999], 0x55);
  }
  EXPECT_FALSE(CSharedMemory::DoesExist("QvS1"));
  EXPECT_THROW(CSharedMemory("QvS1"), XBase);
}

TEST(SharedMemory, OverwrittenGuardIsReported) {
  // Must outlive the block below, because the damage may be reported as late as the creator's
  // destruction.
  testsupport::AssertionRecorder rec;
  {
    CSharedMemory creator("QvS2", 16);
    creator.GetMemPtr()[16] = 0;  // one byte past the user area
  }
  EXPECT_EQ(rec.Count(), 1);
}

TEST(ConnectableSharedMemory, ServerAndClient) {
  // The constructor only takes the name; Create makes the block, and on the other side Connect
  // opens it.
  CConnectableSharedMemory server("QvC1");
  server.Create(100);
  EXPECT_FALSE(server.IsClientConnected());
  // For the server, a connection without a client is not healthy.
  EXPECT_FALSE(server.IsConnectionHealthy());
  EXPECT_TRUE(CConnectableSharedMemory::IsServerAvailable("QvC1"));
  {
    CConnectableSharedMemory client("QvC1");
    client.Connect();
    EXPECT_TRUE(server.IsClientConnected());
    EXPECT_TRUE(server.IsConnectionHealthy());
    EXPECT_TRUE(client.IsConnectionHealthy());
    // Available means free for a client to join: the server still exists here, but its one place
    // is taken.
    EXPECT_FALSE(CConnectableSharedMemory::IsServerAvailable("QvC1"));
    client.GetMemPtr()[99] = 7;
    EXPECT_EQ(server.GetMemPtr()[99], 7);
    CConnectableSharedMemory second("QvC1");
    EXPECT_THROW(second.Connect(), XBase);  // one client at a time
    testsupport::AssertionRecorder rec;
    // The refused Destroy must leave the connection usable, since the client still disconnects
    // through it afterwards.
    EXPECT_THROW(server.Destroy(), XBase);  // while connected
    client.Disconnect();
  }
  EXPECT_FALSE(server.IsClientConnected());
  // Allowed now that the client has disconnected; the name goes away with the block.
  server.Destroy();
  EXPECT_FALSE(CConnectableSharedMemory::DoesExist("QvC1"));
}

}  // namespace
