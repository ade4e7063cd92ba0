// Molecule bodies of any content read with any sequence of field reads: each
// read gives the bits a plain model of the stream finds at that position,
// or XMStreamOverflow exactly where the model runs out of bytes; never a
// byte read past the body.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Robustness/FuzzSupport.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/Exceptions/XMStreamOverflow.h"

using fuzz::Bytes;

namespace {

// The stream as plain bit arithmetic over the body: a read moves the
// position on; the stream has run out once the position's byte lies
// outside the body. Bits of bytes past the body read as 0 (they are never
// handed out, since the move past them throws).
class CModel {
 public:
  CModel(const Bytes& body) : fBody(body) {}

  bool OutOfBytes() const { return fPosition / 8 >= fBody.size(); }
  unsigned Bits(unsigned width) const {
    unsigned value = 0;
    for (unsigned k = 0; k < width; ++k) {
      const uint64_t at = fPosition + k;
      const unsigned bit = at / 8 < fBody.size() ? (fBody[size_t(at / 8)] >> (7 - at % 8)) & 1u : 0u;
      value = (value << 1) | bit;
    }
    return value;
  }
  // A field read: false when the stream has run out before or after it.
  bool Read(unsigned width, unsigned* value) {
    if (OutOfBytes()) return false;
    *value = Bits(width);
    fPosition += width;
    return !OutOfBytes();
  }
  bool ToBoundary() {
    fPosition = (fPosition + 7) / 8 * 8;
    return !OutOfBytes();
  }
  void Unread(unsigned width) {
    if (width >= 1 && width <= 8 && width < fPosition) fPosition -= width;
  }

  uint64_t fPosition = 0;

 private:
  const Bytes& fBody;
};

TEST(MIDIStreamFuzz, ReadsMatchTheModelUntilTheBodyRunsOut) {
  fuzz::CRandom random(0x5EED0601);
  int overflows = 0;
  for (uint32_t i = 0; i < 3000; ++i) {
    const Bytes body = random.RandomBytes(random.Below(24));
    // Exactly the body's bytes on the heap (one byte stands in for none, unused).
    std::unique_ptr<unsigned char[]> exact(new unsigned char[body.empty() ? 1 : body.size()]);
    std::copy(body.begin(), body.end(), exact.get());
    CMIDIInStream stream(uint32_t(body.size()), exact.get());
    CModel model(body);
    testsupport::AssertionRecorder recorder;  // misuse (widths 0 and 9, the id position) is reported
    for (uint32_t op = 0; op < 40; ++op) {
      const std::string what = "iteration " + std::to_string(i) + " read " + std::to_string(op);
      // One read on the stream and on the model; each gives its result as text.
      std::function<std::string()> read;
      bool ok = true;
      std::string expected;
      const unsigned width = random.Below(10);  // 0 and 9 are misuse: 0 and no move
      const bool valid = width >= 1 && width <= 8;
      unsigned value = 0;
      switch (op == 0 ? 7 : random.Below(7)) {
        case 0:
          read = [&] { return std::to_string(stream.GetBit()); };
          ok = model.Read(1, &value);
          expected = std::to_string(value);
          break;
        case 1:
          read = [&] { return std::to_string(stream.GetUBits(uint8_t(width))); };
          if (valid) ok = model.Read(width, &value);
          expected = std::to_string(value);
          break;
        case 2:
          read = [&] { return std::to_string(stream.GetSBits(uint8_t(width))); };
          if (valid) ok = model.Read(width, &value);
          expected = std::to_string(valid && (value & (1u << (width - 1))) ? int(value) - (1 << width) : int(value));
          break;
        case 3:
          read = [&] { return std::to_string(stream.GetUByte()); };
          ok = model.ToBoundary() && model.Read(8, &value);
          expected = std::to_string(value);
          break;
        case 4: {
          read = [&] { return std::to_string(stream.GetUWordMSBZeros()); };
          unsigned high = 0;
          ok = model.ToBoundary() && model.Read(8, &value) && model.ToBoundary() && model.Read(8, &high);
          expected = std::to_string((high & 0x7F) * 128 + (value & 0x7F));
          break;
        }
        case 5: {
          const unsigned max = random.Below(6);
          read = [&, max] { return stream.GetString(uint8_t(max)); };
          ok = model.ToBoundary();
          for (unsigned n = 0; ok && n < max; ++n) {
            ok = model.ToBoundary() && model.Read(8, &value);
            if (value == 0) break;
            expected.push_back(char(value));
          }
          break;
        }
        case 6:
          read = [&] {
            stream.UnreadBits(uint8_t(width));
            return std::string();
          };
          model.Unread(width);
          break;
        default:  // the id byte comes first
          read = [&] { return std::to_string(stream.CheckId(body.empty() ? 0 : body[0])); };
          ok = model.Read(8, &value);
          expected = std::to_string(value);
          break;
      }
      if (!ok) {
        EXPECT_THROW(read(), XMStreamOverflow) << what;
        ++overflows;
        break;  // a caller abandons a stream that overflowed
      }
      try {
        ASSERT_EQ(read(), expected) << what;
      } catch (const XMStreamOverflow&) {
        FAIL() << what << ": overflow before the body ran out";
      }
    }
  }
  EXPECT_GT(overflows, 0);
}

}  // namespace
