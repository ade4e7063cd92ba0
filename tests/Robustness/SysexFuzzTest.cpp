// Received system-exclusive data of any content: frame unpacking and the
// frame tests read only the bytes they are given and write only the room
// they are given; fragments of a hostile byte stream assemble into exactly
// the messages a model of the cable rules expects; LED blink messages
// change only their own slot's values, or nothing.
//
// Every buffer is a heap block of exactly its stated size, so the address
// sanitizer catches a single byte read or written past it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Robustness/FuzzSupport.h"
#include "portable/Port/LedBlinkData.h"
#include "portable/Port/RawSysex.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexLinearBuffer.h"
#include "portable/Port/SysexMIDIInput.h"

using fuzz::Bytes;

namespace {

// A heap block of exactly the bytes (no block at all for none).
struct SExact {
  explicit SExact(const Bytes& bytes) : fSize(int32_t(bytes.size())), fData(new unsigned char[bytes.size()]) {
    if (!bytes.empty()) std::memcpy(fData.get(), bytes.data(), bytes.size());
  }
  CSysexReference Reference() const { return CSysexReference(fData.get(), fSize); }
  int32_t fSize;
  std::unique_ptr<unsigned char[]> fData;
};

// A frame as the synthesizer sends it, or one damaged on the way.
Bytes RandomFrame(fuzz::CRandom& random) {
  const int32_t length = int32_t(random.Below(random.OneIn(10) ? 2000 : 60));
  const Bytes payload = random.RandomBytes(size_t(length));
  const bool code = random.OneIn(2), sum = random.OneIn(2);
  Bytes frame(size_t(CSysexFrame::FramedSize(length, code, sum)));
  const int32_t size =
      CSysexFrame::Pack(payload.data(), length, frame.data(), int32_t(frame.size()), code, sum, random.OneIn(2),
                        random.OneIn(2), TSlotNumber(random.Below(4)), uint8_t(random.Below(64)), random.OneIn(2));
  frame.resize(size_t(size));
  switch (random.Below(3)) {
    case 0:
      return frame;
    case 1:
      return fuzz::Mutated(frame, random);
    default:
      return random.RandomBytes(random.Below(40));
  }
}

TEST(SysexFrameFuzz, UnpackStaysInsideBothBuffers) {
  fuzz::CRandom random(0x5EED0501);
  int unpacked = 0;
  for (uint32_t i = 0; i < 3000; ++i) {
    const SExact message(RandomFrame(random));
    const int32_t capacity = random.OneIn(2) ? message.fSize + 4 : int32_t(random.Below(uint32_t(message.fSize) + 8));
    auto dest = std::make_unique<unsigned char[]>(size_t(capacity));
    int32_t resultSize = -1;
    const std::string what = "iteration " + std::to_string(i);
    const bool ok = CSysexFrame::Unpack(message.fData.get(), message.fSize, dest.get(), capacity, resultSize);
    if (ok) {
      ++unpacked;
      EXPECT_GE(resultSize, CSysexFrame::kHeaderPlusEndingSize) << what;
      EXPECT_LE(resultSize, capacity) << what;
      EXPECT_EQ(dest[CSysexFrame::kPosChannel] & ~CSysexFrame::kSysexChannelMask, 0) << what;
    } else {
      EXPECT_EQ(resultSize, 0) << what;
    }
  }
  EXPECT_GT(unpacked, 0);
}

TEST(SysexFrameFuzz, UnpackedFramesMatchWhatWasPacked) {
  // Whole frames of any payload come back as their payload, 8-to-7 coded or not.
  fuzz::CRandom random(0x5EED0502);
  for (uint32_t i = 0; i < 2000; ++i) {
    const int32_t length = int32_t(random.Below(300));
    Bytes payload = random.RandomBytes(size_t(length));
    const bool code = random.OneIn(2), sum = random.OneIn(2);
    if (!code)
      for (auto& b : payload) b &= 0x7F;
    SExact frame(Bytes(size_t(CSysexFrame::FramedSize(length, code, sum))));
    ASSERT_EQ(CSysexFrame::Pack(payload.data(), length, frame.fData.get(), frame.fSize, code, sum, false, false,
                                TSlotNumber(1), 5, false),
              frame.fSize);
    const int32_t capacity = length + CSysexFrame::kHeaderPlusEndingSize + (sum ? 1 : 0);
    auto dest = std::make_unique<unsigned char[]>(size_t(capacity));
    int32_t resultSize = 0;
    ASSERT_TRUE(CSysexFrame::Unpack(frame.fData.get(), frame.fSize, dest.get(), capacity, resultSize)) << i;
    ASSERT_GE(resultSize, length + CSysexFrame::kHeaderPlusEndingSize) << i;
    EXPECT_EQ(Bytes(dest.get() + CSysexFrame::kPosMessageStart, dest.get() + CSysexFrame::kPosMessageStart + length),
              payload)
        << "iteration " << i;
  }
}

TEST(SysexFrameFuzz, CodingAndFrameTestsReadOnlyTheirBytes) {
  fuzz::CRandom random(0x5EED0503);
  for (uint32_t i = 0; i < 3000; ++i) {
    const SExact message(RandomFrame(random));
    testsupport::AssertionRecorder recorder;  // a frame without checksum is reported
    (void)CSysexFrame::IsQuorvexSysex(message.Reference());
    (void)CSysexFrame::IsVersionMessage(message.Reference());
    (void)CSysexFrame::IsBlinkData(message.Reference());
    (void)CSysexFrame::IsCheckSumOK(message.Reference());
    (void)CSysexFrame::InterruptIsCheckSumOK(message.Reference());
    CSysexFrame::DisplaySysex(message.fData.get(), message.fSize);
    // Decoding into exactly the room it needs, and into less.
    const int32_t decoded = CSysexFrame::DecodedSize(message.fSize);
    const int32_t room = random.OneIn(2) ? decoded : int32_t(random.Below(uint32_t(std::max(decoded, 0)) + 1));
    auto out = std::make_unique<unsigned char[]>(size_t(std::max(room, 0)));
    const int32_t written = CSysexFrame::Convert7To8(message.fData.get(), message.fSize, out.get(), room);
    EXPECT_LE(written, room) << "iteration " << i;
    const int32_t codedRoom = std::max(CSysexFrame::CodedSize(message.fSize) - int32_t(random.Below(2)), 0);
    auto coded = std::make_unique<unsigned char[]>(size_t(std::max(codedRoom, 0)));
    EXPECT_LE(CSysexFrame::Convert8To7(message.fData.get(), message.fSize, coded.get(), codedRoom), codedRoom);
  }
}

// ---------------------------------------------------------------------------
// The cable rules, as the stream is made: what must come out of it.
struct SExpectedStream {
  Bytes fBytes;
  std::vector<Bytes> fMessages;
  uint32_t fCutShort = 0;
  uint32_t fTooLong = 0;
};

unsigned char RealTimeByte(fuzz::CRandom& random) { return uint8_t(0xF8 + random.Below(8)); }

// A status byte that ends a message unfinished: neither a start, an end nor real time.
unsigned char CuttingStatus(fuzz::CRandom& random) {
  const unsigned char b = uint8_t(0x80 + random.Below(0x77));  // 0x80 to 0xF6
  return b == 0xF0 ? 0xF1 : b;
}

SExpectedStream HostileStream(fuzz::CRandom& random) {
  SExpectedStream s;
  const uint32_t events = 1 + random.Below(30);
  for (uint32_t e = 0; e < events; ++e) {
    switch (random.Below(6)) {
      case 0:  // noise between messages: anything but a start
        for (uint32_t n = random.Below(10); n > 0; --n) {
          unsigned char b = random.Byte();
          if (b == 0xF0) b = 0xF7;
          s.fBytes.push_back(b);
        }
        break;
      case 1: {  // a message cut short by a status byte
        s.fBytes.push_back(0xF0);
        for (uint32_t n = random.Below(50); n > 0; --n) s.fBytes.push_back(uint8_t(random.Below(0x80)));
        s.fBytes.push_back(CuttingStatus(random));
        ++s.fCutShort;
        break;
      }
      case 2: {  // a message longer than the assembler holds
        s.fBytes.push_back(0xF0);
        const uint32_t body = CSysexMIDIInput::CLinearBuffer::kBufferSize - 2 + random.Below(100);
        for (uint32_t n = 0; n < body; ++n) s.fBytes.push_back(uint8_t(random.Below(0x80)));
        s.fBytes.push_back(0xF7);
        ++s.fTooLong;
        break;
      }
      default: {  // a whole message, maybe with real-time bytes inside
        Bytes message = {0xF0};
        s.fBytes.push_back(0xF0);
        const uint32_t body = random.OneIn(20) ? CSysexMIDIInput::CLinearBuffer::kBufferSize - 3 : random.Below(200);
        for (uint32_t n = 0; n < body; ++n) {
          if (random.OneIn(30)) s.fBytes.push_back(RealTimeByte(random));
          const unsigned char b = uint8_t(random.Below(0x80));
          s.fBytes.push_back(b);
          message.push_back(b);
        }
        s.fBytes.push_back(0xF7);
        message.push_back(0xF7);
        s.fMessages.push_back(message);
        break;
      }
    }
  }
  return s;
}

// Feeds the stream in random fragments and collects what comes out.
std::vector<Bytes> Assemble(CSysexMIDIInput& input, const Bytes& bytes, fuzz::CRandom& random) {
  std::vector<Bytes> out;
  auto popAll = [&] {
    while (input.IsMessageAvailable()) {
      std::unique_ptr<CRawSysex> m(input.PopNextCompleteSysex());
      if (!m) break;
      out.emplace_back(m->GetBinary(), m->GetBinary() + m->GetSize());
    }
  };
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t n =
        std::min<size_t>(bytes.size() - at, random.OneIn(10) ? 1 + random.Below(20000) : 1 + random.Below(64));
    const SExact fragment(Bytes(bytes.begin() + long(at), bytes.begin() + long(at + n)));
    input.InterruptAddSysexFragment(fragment.fData.get(), fragment.fSize);
    at += n;
    if (random.OneIn(3)) popAll();
  }
  popAll();
  return out;
}

TEST(SysexAssemblyFuzz, HostileStreamsGiveExactlyTheWholeMessages) {
  fuzz::CRandom random(0x5EED0504);
  for (uint32_t i = 0; i < 400; ++i) {
    const SExpectedStream stream = HostileStream(random);
    CSysexMIDIInput input;
    testsupport::AssertionRecorder recorder;  // messages too long are reported
    const std::vector<Bytes> got = Assemble(input, stream.fBytes, random);
    ASSERT_FALSE(input.IsOverRun()) << "iteration " << i;
    ASSERT_EQ(got.size(), stream.fMessages.size()) << "iteration " << i;
    for (size_t m = 0; m < got.size(); ++m)
      ASSERT_EQ(got[m], stream.fMessages[m]) << "iteration " << i << " message " << m;
    EXPECT_EQ(input.GetCutShortCount(), stream.fCutShort) << "iteration " << i;
    EXPECT_EQ(input.GetTooLongCount(), stream.fTooLong) << "iteration " << i;
  }
}

TEST(SysexAssemblyFuzz, RandomBytesGiveOnlyWellFormedMessages) {
  fuzz::CRandom random(0x5EED0505);
  CSysexMIDIInput input;  // one input for the whole run, as on the cable
  testsupport::AssertionRecorder recorder;
  for (uint32_t i = 0; i < 300; ++i) {
    Bytes bytes = random.RandomBytes(random.Below(3000));
    // Starts and ends more often than chance gives them.
    for (uint32_t n = random.Below(20); n > 0 && !bytes.empty(); --n)
      bytes[random.Below(uint32_t(bytes.size()))] = random.OneIn(2) ? 0xF0 : 0xF7;
    for (const Bytes& m : Assemble(input, bytes, random)) {
      ASSERT_GE(m.size(), 2u) << "iteration " << i;
      EXPECT_EQ(m.front(), 0xF0) << "iteration " << i;
      EXPECT_EQ(m.back(), 0xF7) << "iteration " << i;
      for (size_t k = 1; k + 1 < m.size(); ++k) ASSERT_LT(m[k], 0x80) << "iteration " << i;
    }
    if (input.IsOverRun()) input.Flush();
  }
}

// ---------------------------------------------------------------------------
Bytes BlinkMessage(fuzz::CRandom& random, int slot) {
  const bool multi = random.OneIn(2);
  Bytes m{0xF0,
          0x33,
          uint8_t(0x50 | slot),
          0x06,
          0x40,
          multi ? CSysexFrame::kMesBlinkMultiBit : CSysexFrame::kMesBlinkDualBit,
          uint8_t(random.Below(50))};
  for (uint32_t n = random.Below(16); n > 0; --n) m.push_back(uint8_t(random.Below(0x80)));
  unsigned int sum = 0;
  for (unsigned char b : m) sum += b;
  m.push_back(uint8_t(sum & 0x7F));
  m.push_back(0xF7);
  return m;
}

TEST(LedBlinkFuzz, MessagesChangeOnlyTheirOwnSlotOrNothing) {
  fuzz::CRandom random(0x5EED0506);
  CLedBlinkData slots[CLedBlinkData::kNumberOfSlots];
  int decodedCount = 0;
  for (uint32_t i = 0; i < 3000; ++i) {
    Bytes bytes = BlinkMessage(random, int(random.Below(4)));
    if (random.OneIn(2)) bytes = fuzz::Mutated(bytes, random);
    if (random.OneIn(10)) bytes = random.RandomBytes(random.Below(30));
    const SExact message(bytes);
    const int slotCount = random.Between(-1, 5);
    // Any value a message changes shows as a change flag.
    for (CLedBlinkData& slot : slots) slot.MarkAllAsRead();
    const std::string what = "iteration " + std::to_string(i);
    const bool decoded = CLedBlinkData::InterruptDecode(message.Reference(), slots, slotCount);
    const int target = bytes.size() > 2 ? (bytes[2] & CSysexFrame::kSysexChannelMask) : -1;
    if (decoded) {
      ++decodedCount;
      EXPECT_LT(target, slotCount) << what;
      EXPECT_LE(slots[target].CountDualChanged() + slots[target].CountMultiChanged(), 20u) << what;
    }
    for (int s = 0; s < CLedBlinkData::kNumberOfSlots; ++s) {
      if (decoded && s == target) continue;
      EXPECT_FALSE(slots[s].IsChanged()) << what << ": slot " << s << " changed";
    }
  }
  EXPECT_GT(decodedCount, 0);
}

}  // namespace
