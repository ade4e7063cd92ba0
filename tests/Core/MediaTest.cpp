/*
 * Checks the byte streams over memory and the windows onto part of another stream. A memory stream
 * keeps a position that transfers advance, and works either on its own buffer or directly on the
 * caller's; a refused transfer or move throws and leaves position and data as they were. A window
 * has no position of its own: it moves the whole stream and subtracts its start, so the two affect
 * each other. Most failures also raise an assertion, so an AssertionRecorder is set up before
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Media.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// Takes ints so that values such as 0xAB need no cast at each call.
std::vector<unsigned char> Bytes(std::initializer_list<int> values) {
  std::vector<unsigned char> bytes;
  for (int v : values) bytes.push_back(static_cast<unsigned char>(v));
  return bytes;
}

// A memory stream that records the primitive calls the base makes.
class CRecordingMedia : public CMemoryMedia {
 public:
  explicit CRecordingMedia(int32_t size) : CMemoryMedia(size) {}
  void Write(int32_t count, const void* buffer) override {
    // Noted before the base runs, so a write that throws would be listed as well.
    fWrites.push_back(count);
    CMemoryMedia::Write(count, buffer);
  }
  void SetPos(int32_t position) override {
    // Also counts calls the base makes itself, since the method is virtual. That is how the range
    // test sees hidden moves.
    ++fSetPosCalls;
    CMemoryMedia::SetPos(position);
  }
  std::vector<int32_t> fWrites;
  int fSetPosCalls = 0;
};

// A 20-byte stream holding 0, 1, ... 19.
class PartialMediaTest : public ::testing::Test {
 protected:
  // The stream uses fBytes in place and makes no copy, so filling the array afterwards is enough,
  // and tests can check fBytes directly. fBytes must stay declared before fWhole, and so outlive
  // it.
  PartialMediaTest() : fWhole(20, fBytes) {
    for (int i = 0; i < 20; ++i) fBytes[i] = static_cast<unsigned char>(i);
  }
  unsigned char fBytes[20];
  CMemoryMedia fWhole;
};

}  // namespace

TEST(MemoryMediaTest, MultiByteValuesAreBigEndian) {
  auto data = Bytes({0x12, 0x34, 0x56, 0x78});
  CMemoryMedia media(4, data.data());
  EXPECT_EQ(media.Read32Bit(), 0x12345678u);
  EXPECT_EQ(media.GetPos(), 4);
  media.SetPos(0);
  EXPECT_EQ(media.Read16Bit(), 0x1234);
  EXPECT_EQ(media.Read16Bit(), 0x5678);

  media.SetPos(0);
  media.Write16Bit(0xABCD);
  // The vector itself has changed: writes go straight through to the caller's buffer, and bytes
  // outside the two written stay as they were.
  EXPECT_EQ(data, Bytes({0xAB, 0xCD, 0x56, 0x78}));
  media.SetPos(0);
  media.Write32Bit(0x01020304);
  EXPECT_EQ(data, Bytes({1, 2, 3, 4}));
  // An odd position is allowed; the stream has no alignment rule.
  media.SetPos(1);
  media.WriteByte(0xEE);
  EXPECT_EQ(data[1], 0xEE);
  EXPECT_EQ(media.GetPos(), 2);
}

TEST(MemoryMediaTest, PeekLeavesThePosition) {
  auto data = Bytes({9, 8, 7, 6, 5});
  CMemoryMedia media(5, data.data());
  media.SetPos(1);
  EXPECT_EQ(media.PeekByte(), 8);
  EXPECT_EQ(media.GetPos(), 1);
  unsigned char three[3] = {};
  // A peek of several bytes also returns to where it began, so the read below still gets the 8.
  media.Peek(3, three);
  EXPECT_EQ(std::vector<unsigned char>(three, three + 3), Bytes({8, 7, 6}));
  EXPECT_EQ(media.GetPos(), 1);
  EXPECT_EQ(media.ReadByte(), 8);
}

TEST(MemoryMediaTest, WriteRangeMovesOnlyWhenElsewhere) {
  CRecordingMedia media(8);
  const unsigned char two[2] = {1, 2};
  media.SetPos(3);
  // The SetPos above was counted too, so the counter starts afresh for the ranges.
  media.fSetPosCalls = 0;
  media.WriteRange(3, 2, two);
  EXPECT_EQ(media.fSetPosCalls, 0);
  // The first range left the position at 5, so this one has to move, once, and ends at 0 + 2.
  media.WriteRange(0, 2, two);
  EXPECT_EQ(media.fSetPosCalls, 1);
  EXPECT_EQ(media.GetPos(), 2);

  unsigned char back[2] = {};
  media.ReadRange(3, 2, back);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], 2);
}

TEST(MemoryMediaTest, FillWritesInPiecesOfAHundred) {
  // Fill goes through Write in blocks of at most 100 bytes: 250 becomes 100, 100 and 50. A count
  // of zero or less makes no call at all and, unlike a direct Write of -1, does not throw.
  struct Case {
    int32_t count;
    std::vector<int32_t> writes;
  } cases[] = {{250, {100, 100, 50}}, {100, {100}}, {1, {1}}, {0, {}}, {-5, {}}};
  for (const auto& c : cases) {
    CRecordingMedia media(300);
    media.Fill(0xFF, c.count);
    EXPECT_EQ(media.fWrites, c.writes) << c.count;
    int32_t filled = c.count > 0 ? c.count : 0;
    EXPECT_EQ(media.GetPos(), filled);
    for (int32_t i = 0; i < filled; ++i) ASSERT_EQ(media.GetBufferPtr()[i], 0xFF) << i;
  }
  CRecordingMedia zeros(10);
  // The pattern shows where the zeros stop: byte 3 is cleared and byte 4 is not.
  std::memset(zeros.GetBufferPtr(), 0x55, 10);
  zeros.WriteZeros(4);
  EXPECT_EQ(zeros.GetBufferPtr()[3], 0);
  EXPECT_EQ(zeros.GetBufferPtr()[4], 0x55);
}

TEST(MemoryMediaTest, ReadsPastTheEndThrowAndTouchNothing) {
  struct Case {
    // The last case guards the arithmetic: 2 + 0x7FFFFFFF overflows a signed 32-bit sum, so the
    // count has to be compared with the 2 bytes that remain.
    int32_t size, pos, count;
  } cases[] = {{4, 0, 5}, {4, 3, 2}, {4, 4, 1}, {1, 1, 1}, {4, 2, 0x7FFFFFFF}};
  for (const auto& c : cases) {
    testsupport::AssertionRecorder rec;
    CMemoryMedia media(c.size);
    std::memset(media.GetBufferPtr(), 0xAA, c.size);
    media.SetPos(c.pos);
    unsigned char target[8];
    std::memset(target, 0x11, sizeof target);
    // A huge count must fail before any byte is copied, so 8 bytes of
    // target are enough for every case.
    EXPECT_THROW(media.Read(c.count, target), XRead) << c.size << " " << c.pos << " " << c.count;
    EXPECT_EQ(media.GetPos(), c.pos);
    for (unsigned char b : target) EXPECT_EQ(b, 0x11);
    EXPECT_GE(rec.Count(), 1);
  }
}

TEST(MemoryMediaTest, TypedReadsPastTheEndThrow) {
  testsupport::AssertionRecorder rec;
  CMemoryMedia media(3);
  // One byte is left, too few for either read. Neither may consume it before failing.
  media.SetPos(2);
  EXPECT_THROW(media.Read16Bit(), XRead);
  EXPECT_THROW(media.Read32Bit(), XRead);
  media.SetPos(3);
  EXPECT_THROW(media.ReadByte(), XRead);
  EXPECT_THROW(media.PeekByte(), XRead);
  EXPECT_EQ(media.GetPos(), 3);
}

TEST(MemoryMediaTest, WritesPastTheEndThrowAndTouchNothing) {
  testsupport::AssertionRecorder rec;
  unsigned char buffer[6] = {0, 0, 0, 0, 0x77, 0x77};
  CMemoryMedia media(4, buffer);  // the last two bytes lie outside the stream
  media.SetPos(2);
  // Two of the four bytes would fit, yet none is written: a write is checked as a whole before it
  // starts.
  EXPECT_THROW(media.Write32Bit(0xFFFFFFFF), XWrite);
  EXPECT_EQ(media.GetPos(), 2);
  EXPECT_EQ(buffer[2], 0);
  EXPECT_EQ(buffer[4], 0x77);
  media.SetPos(4);
  EXPECT_THROW(media.WriteByte(1), XWrite);
  EXPECT_EQ(buffer[4], 0x77);
  // At the end of the stream a Fill fails in its first block. A longer fill could fail later, with
  // earlier blocks already written.
  EXPECT_THROW(media.Fill(1, 3), XWrite);
  EXPECT_GE(rec.Count(), 3);
}

TEST(MemoryMediaTest, PositionsOutsideTheBufferThrow) {
  struct Case {
    int32_t position;
    // The end itself, 10 in a stream of 10 bytes, is a valid position, since a full read or write
    // stops there. 11 is the first one refused.
    bool allowed;
  } cases[] = {{0, true}, {5, true}, {10, true}, {11, false}, {-1, false}, {INT32_MIN, false}};
  for (const auto& c : cases) {
    testsupport::AssertionRecorder rec;
    CMemoryMedia media(10);
    media.SetPos(5);
    if (c.allowed) {
      media.SetPos(c.position);
      EXPECT_EQ(media.GetPos(), c.position);
      EXPECT_TRUE(rec.None());
    } else {
      EXPECT_THROW(media.SetPos(c.position), XPosition) << c.position;
      EXPECT_EQ(media.GetPos(), 5);
      // One report for each refusal, and the old position stays.
      EXPECT_EQ(rec.Count(), 1);
    }
  }
  testsupport::AssertionRecorder rec;
  CMemoryMedia media(10);
  EXPECT_THROW(media.SetRelativePos(-1), XPosition);
  media.SetRelativePos(10);
  EXPECT_EQ(media.GetPos(), 10);
}

TEST(MemoryMediaTest, TransfersOfNoBytesAreReported) {
  testsupport::AssertionRecorder rec;
  CMemoryMedia media(4);
  unsigned char byte = 0;
  // A count of zero is reported but goes on without an exception, while a negative count or a null
  // buffer throws.
  media.Read(0, &byte);
  EXPECT_EQ(media.GetPos(), 0);
  EXPECT_EQ(rec.Count(), 1);
  EXPECT_THROW(media.Read(-1, &byte), XRead);
  EXPECT_THROW(media.Write(-1, &byte), XWrite);
  EXPECT_THROW(media.Read(1, nullptr), XRead);
  EXPECT_EQ(media.GetPos(), 0);
}

TEST(MemoryMediaTest, EmptyStreamIsReportedAndRefusesTransfers) {
  // The recorder comes first because the constructor itself already reports the size of 0.
  testsupport::AssertionRecorder rec;
  CMemoryMedia media(0);
  EXPECT_TRUE(rec.Contains("Media"));
  EXPECT_FALSE(media.DebugValidate());
  EXPECT_EQ(media.GetSize(), 0);
  unsigned char byte = 0;
  EXPECT_THROW(media.Read(1, &byte), XRead);
  EXPECT_THROW(media.Write(1, &byte), XWrite);
}

TEST(MemoryMediaTest, CopiesAnotherStreamFromItsPosition) {
  auto data = Bytes({1, 2, 3, 4, 5});
  CMemoryMedia source(5, data.data());
  // The copy takes the size of the whole source but reads from the source's current position. It
  // works at position 0, and leaves the source at its end.
  CMemoryMedia copy(&source);
  EXPECT_EQ(copy.GetSize(), 5);
  EXPECT_EQ(copy.GetPos(), 0);
  EXPECT_EQ(source.GetPos(), 5);
  EXPECT_EQ(std::memcmp(copy.GetBufferPtr(), data.data(), 5), 0);
  EXPECT_NE(copy.GetBufferPtr(), data.data());

  // From a position other than 0 the source runs out: the read fails.
  testsupport::AssertionRecorder rec;
  // Five bytes are asked for and only four remain, so callers must rewind a source before copying
  // it.
  source.SetPos(1);
  EXPECT_THROW(CMemoryMedia{&source}, XRead);
}

TEST(MemoryMediaTest, CopyRangeDoesNothing) {
  CMemoryMedia a(4), b(4);
  std::memset(a.GetBufferPtr(), 1, 4);
  std::memset(b.GetBufferPtr(), 2, 4);
  // Neither the bytes nor the position of the target change, so no caller can rely on this call to
  // copy anything.
  b.CopyRange(&a, 0, 4, 0);
  EXPECT_EQ(b.GetBufferPtr()[0], 2);
  EXPECT_EQ(b.GetPos(), 0);
}

TEST_F(PartialMediaTest, WindowBoundsAndPositions) {
  CPartialMedia window(&fWhole, 10, 5);
  EXPECT_EQ(window.GetSize(), 5);
  // The position is the whole stream's minus the window's start, 0 - 10, and is negative until the
  // first SetPos. Code that uses a window must place it before reading.
  EXPECT_EQ(window.GetPos(), -10);  // the whole stream is still at 0
  window.SetPos(0);
  EXPECT_EQ(fWhole.GetPos(), 10);
  EXPECT_EQ(window.ReadByte(), 10);
  window.SetPos(5);
  EXPECT_EQ(window.GetPos(), 5);
  EXPECT_THROW(window.SetPos(6), XPosition);
  EXPECT_EQ(window.GetPos(), 5);
  // Before the window, even where the whole stream has bytes.
  EXPECT_THROW(window.SetPos(-1), XPosition);
  // This would be position 0 of the whole stream, valid there but still outside the window.
  EXPECT_THROW(window.SetPos(-10), XPosition);
  EXPECT_EQ(window.GetPos(), 5);
}

TEST_F(PartialMediaTest, TransfersPastTheWindowThrow) {
  CPartialMedia window(&fWhole, 10, 5);
  unsigned char two[2] = {0x11, 0x11};
  // One byte of the window is left, while the whole stream has five more. Only the window's own
  // check can refuse these transfers.
  window.SetPos(4);
  EXPECT_THROW(window.Read(2, two), XRead);
  EXPECT_THROW(window.Peek(2, two), XRead);
  EXPECT_THROW(window.Read16Bit(), XRead);
  EXPECT_THROW(window.Write(2, two), XWrite);
  EXPECT_THROW(window.Write16Bit(1), XWrite);
  EXPECT_EQ(window.GetPos(), 4);
  EXPECT_EQ(two[0], 0x11);
  // Window position 4 is byte 10 + 4 of the whole stream, still untouched.
  EXPECT_EQ(fBytes[14], 14);

  window.SetPos(1);
  // Bytes 11 to 14 in big-endian order, exactly up to the window's end.
  EXPECT_EQ(window.Read32Bit(), 0x0B0C0D0Eu);
  EXPECT_EQ(window.GetPos(), 5);
  // The single-byte operations go to the whole stream without a check.
  EXPECT_EQ(window.PeekByte(), 15);
  EXPECT_EQ(window.ReadByte(), 15);
  EXPECT_EQ(window.GetPos(), 6);
}

TEST_F(PartialMediaTest, RelativeMovesStayInside) {
  CPartialMedia window(&fWhole, 10, 5);
  window.SetPos(2);
  struct Case {
    int32_t delta;
    bool allowed;
  } cases[] = {{-2, true}, {-3, false}, {3, true}, {4, false}, {0, true}};
  for (const auto& c : cases) {
    // An allowed move changes the position, so each case starts again from 2. From there -2 and 3
    // reach the two ends, 0 and 5, and one step further fails.
    window.SetPos(2);
    if (c.allowed) {
      window.SetRelativePos(c.delta);
      EXPECT_EQ(window.GetPos(), 2 + c.delta);
    } else {
      EXPECT_THROW(window.SetRelativePos(c.delta), XBase) << c.delta;
      EXPECT_EQ(window.GetPos(), 2);
    }
  }
}

TEST_F(PartialMediaTest, RangesAreWindowRelativeWithoutCheck) {
  CPartialMedia window(&fWhole, 10, 5);
  unsigned char three[3] = {};
  // Window positions 4 to 6 are bytes 14 to 16 of the whole stream. The window ends after byte 14,
  // so callers have to keep ranges inside it themselves.
  window.ReadRange(4, 3, three);  // runs past the window into the whole stream
  EXPECT_EQ(three[0], 14);
  EXPECT_EQ(three[2], 16);
  const unsigned char mark[1] = {0xEE};
  window.WriteRange(0, 1, mark);
  EXPECT_EQ(fBytes[10], 0xEE);
  // WriteRange left the stream behind its last byte, so this goes to window position 1, which is
  // byte 11.
  window.WriteByte(0xDD);
  EXPECT_EQ(fBytes[11], 0xDD);
}

TEST_F(PartialMediaTest, SizeZeroReachesToTheEnd) {
  // A size of 0 means all that follows the start: 20 - 10 gives 10.
  CPartialMedia window(&fWhole, 10, 0);
  EXPECT_EQ(window.GetSize(), 10);
  window.SetPos(0);
  window.SetPos(10);
  window.SetPos(3);
  unsigned char seven[7] = {};
  // From position 3, seven bytes reach exactly to the end, so the last one is byte 19.
  window.Read(7, seven);
  EXPECT_EQ(seven[6], 19);
  EXPECT_THROW(window.SetPos(-1), XPosition);
  // The end of the whole stream is the whole stream's business.
  testsupport::AssertionRecorder rec;
  EXPECT_THROW(window.ReadByte(), XRead);
}

TEST_F(PartialMediaTest, CopyOfAWindowAndItsEnd) {
  {
    CPartialMedia window(&fWhole, 10, 5);
    // Needed before the copy, which reads from the current position; the window would otherwise
    // still stand at -10.
    window.SetPos(0);
    CMemoryMedia copy(&window);
    EXPECT_EQ(copy.GetSize(), 5);
    EXPECT_EQ(copy.GetBufferPtr()[4], 14);
  }
  // The whole stream survives its window.
  fWhole.SetPos(0);
  // A window only borrows the stream beneath it, so that stream must outlive the window and
  // remains usable afterwards.
  EXPECT_EQ(fWhole.ReadByte(), 0);
}
