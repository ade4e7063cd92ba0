// LED and meter values per slot: change flags, the two blink message
// forms, and the MIDI thread writing while the main thread reads.

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "portable/Port/LedBlinkData.h"
#include "portable/Port/SysexFrame.h"
#include "support/AssertionRecorder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A blink message for `slot` with the given payload after byte 6,
// checksummed as the synthesizer sends it.
Bytes Blink(unsigned char kind, int slot, unsigned char first, const Bytes& values) {
  Bytes m(7 + values.size());
  const unsigned char head[7] = {0xF0, 0x33, static_cast<unsigned char>(0x50 | slot), 0x06, 0x40, kind, first};
  std::copy(head, head + 7, m.begin());
  std::copy(values.begin(), values.end(), m.begin() + 7);
  unsigned int sum = 0;
  for (unsigned char b : m) sum += b;
  m.push_back(static_cast<unsigned char>(sum & 0x7F));
  m.push_back(0xF7);
  return m;
}

// Decodes from a heap copy of exactly the message's size, so reading past
// its end is caught.
bool Decode(const Bytes& m, CLedBlinkData* slots, int slotCount) {
  auto exact = std::make_unique<unsigned char[]>(m.size());
  std::memcpy(exact.get(), m.data(), m.size());
  return CLedBlinkData::InterruptDecode(CSysexReference(exact.get(), static_cast<int32_t>(m.size())), slots,
                                        slotCount);
}

class LedBlink : public testing::Test {
 protected:
  CLedBlinkData fSlots[4];
};

TEST_F(LedBlink, DualBitMessageFromThirtySetsThirtyToThirtyNineOnly) {
  // 20 values, three per byte: 1,2,3 then 3,2,1 ...
  Bytes packed;
  for (int i = 0; i < 7; ++i) packed.push_back(static_cast<unsigned char>(1 | (2 << 2) | (3 << 4)));
  ASSERT_TRUE(Decode(Blink(0x39, 1, 30, packed), fSlots, 4));
  for (unsigned int n = 0; n < 40; ++n) {
    const bool set = n >= 30;
    EXPECT_EQ(fSlots[1].IsDualLedChanged(n), set) << n;
    EXPECT_EQ(fSlots[1].GetDualLed(n), set ? (n - 30) % 3 + 1 : 0u) << n;
    EXPECT_FALSE(fSlots[1].IsMultiLedChanged(n)) << n;
  }
  EXPECT_FALSE(fSlots[0].IsChanged());
}

TEST_F(LedBlink, MultiBitMessageFromThirtyEightSetsTwoValues) {
  const Bytes pairs{0x01, 0x02, 0x7F, 0x7F, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00};
  ASSERT_TRUE(Decode(Blink(0x3A, 0, 38, pairs), fSlots, 4));
  EXPECT_EQ(fSlots[0].CountMultiChanged(), 2u);
  EXPECT_EQ(fSlots[0].GetMultiLed(38), 0x01u + 0x02u * 128u);
  EXPECT_EQ(fSlots[0].GetMultiLed(39), 16383u);
  EXPECT_FALSE(fSlots[0].IsChanged());
}

TEST_F(LedBlink, OnlyPayloadBytesBecomeValues) {
  // One pair, then the checksum and 0xF7: no second value from those.
  ASSERT_TRUE(Decode(Blink(0x3A, 0, 0, {0x10, 0x01}), fSlots, 4));
  EXPECT_EQ(fSlots[0].CountMultiChanged(), 1u);
  EXPECT_EQ(fSlots[0].GetMultiLed(0), 0x10u + 128u);
  // A dual message cut after one byte gives three values, no more.
  ASSERT_TRUE(Decode(Blink(0x39, 0, 10, {0x3F}), fSlots, 4));
  EXPECT_EQ(fSlots[0].CountDualChanged(), 3u);
  // A half pair gives nothing; so does a message that ends at its first value.
  ASSERT_TRUE(Decode(Blink(0x3A, 2, 0, {0x10}), fSlots, 4));
  ASSERT_TRUE(Decode(Blink(0x3A, 2, 0, {}), fSlots, 4));
  EXPECT_FALSE(fSlots[2].IsChanged());
}

TEST_F(LedBlink, MessagesForMissingSlotsOrOfOtherKindsTouchNothing) {
  EXPECT_FALSE(Decode(Blink(0x39, 1, 0, {0x15}), fSlots, 1));  // one-slot synthesizer
  EXPECT_FALSE(Decode(Blink(0x3B, 0, 0, {0x15}), fSlots, 4));
  EXPECT_FALSE(Decode({0xF0, 0x33, 0x50, 0x06, 0x39}, fSlots, 4));  // five bytes
  Bytes coded = Blink(0x39, 0, 0, {0x15});
  coded[2] |= 0x20;
  EXPECT_FALSE(Decode(coded, fSlots, 4));
  for (auto& slot : fSlots) EXPECT_FALSE(slot.IsChanged());
}

TEST_F(LedBlink, SameValueLeavesFlagsAloneAndReadingClearsThem) {
  CLedBlinkData& d = fSlots[0];
  d.SetDualLed(5, 2);
  d.SetMultiLed(5, 1000);
  EXPECT_EQ(d.CountDualChanged(), 1u);
  EXPECT_EQ(d.GetDualLed(5), 2u);
  d.SetDualLed(5, 2);
  EXPECT_FALSE(d.IsDualLedChanged(5));
  EXPECT_EQ(d.GetDualLed(5), 2u);
  // Dual and multi values of one number are independent.
  EXPECT_TRUE(d.IsMultiLedChanged(5));
  EXPECT_EQ(d.GetMultiLed(5), 1000u);
  EXPECT_EQ(d.GetDualLed(5), 2u);
  EXPECT_FALSE(d.IsChanged());
}

TEST_F(LedBlink, ZeroDataMarksEverythingClearMarksNothing) {
  CLedBlinkData& d = fSlots[0];
  d.SetMultiLed(3, 77);
  d.ZeroData();
  EXPECT_TRUE(d.IsChanged());
  EXPECT_EQ(d.CountDualChanged(), 40u);
  EXPECT_EQ(d.CountMultiChanged(), 40u);
  for (unsigned int n = 0; n < 40; ++n) EXPECT_EQ(d.GetMultiLed(n) + d.GetDualLed(n), 0u);
  EXPECT_FALSE(d.IsChanged());
  d.SetDualLed(1, 3);
  d.Clear();
  EXPECT_FALSE(d.IsChanged());
  EXPECT_EQ(d.GetDualLed(1), 0u);
  d.SetDualLed(1, 3);
  d.MarkAllAsRead();
  EXPECT_FALSE(d.IsChanged());
  EXPECT_EQ(d.GetDualLed(1), 3u);
}

TEST_F(LedBlink, NumbersPastTheLastAreReportedAndIgnored) {
  testsupport::AssertionRecorder rec;
  fSlots[0].SetDualLed(40, 1);
  fSlots[0].SetMultiLed(99, 1);
  EXPECT_EQ(fSlots[0].GetMultiLed(40), 0u);
  EXPECT_EQ(rec.Count(), 3);
  EXPECT_FALSE(fSlots[0].IsChanged());
}

TEST_F(LedBlink, ReaderSeesEveryLastValueWhileTheMidiThreadWrites) {
  CLedBlinkData& d = fSlots[0];
  std::atomic<bool> done{false};
  std::thread midi([&] {
    for (unsigned int round = 1; round <= 2000; ++round) {
      for (unsigned int n = 0; n < 40; ++n) {
        d.SetMultiLed(n, (round * 40 + n) & 0x3FFF);
        d.SetDualLed(n, (round + n) & 3);
      }
    }
    done.store(true);
  });
  unsigned int lastMulti[40] = {};
  while (!done.load()) {
    for (unsigned int n = 0; n < 40; ++n)
      if (d.IsMultiLedChanged(n)) lastMulti[n] = d.GetMultiLed(n);
  }
  midi.join();
  for (unsigned int n = 0; n < 40; ++n) {
    if (d.IsMultiLedChanged(n)) lastMulti[n] = d.GetMultiLed(n);
    EXPECT_EQ(lastMulti[n], (2000u * 40u + n) & 0x3FFF) << n;
    EXPECT_EQ(d.GetDualLed(n), (2000u + n) & 3) << n;
  }
  EXPECT_FALSE(d.IsChanged());
}

}  // namespace
