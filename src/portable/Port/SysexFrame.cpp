/*
 * Builds the synthesizer's sysex frames and takes received ones apart. Pack writes header,
 * payload, optional checksum and end byte into the caller's buffer, through Convert8To7 when the
 * payload needs all eight bits; Unpack reverses this through Convert7To8. Unpack skips the
 * checksum without comparing it and clears the flags in its result, so the sum has to be tested on
 * the message as received. The other functions classify raw messages by their header bytes or
 * trace them. The only state kept between calls is the count of refused frames.
 */
#include "portable/Port/SysexFrame.h"

#include <atomic>
#include <cstring>

#include "Core/Foundation/Debug.h"

namespace {

// Frames refused by Unpack; read by diagnostics and tests.
std::atomic<uint32_t> gDroppedFrames{0};

// Counts and returns false in one step, so each refusal in Unpack is a single return. Null
// pointers are asserted there instead and not counted.
bool DropFrame() {
  gDroppedFrames.fetch_add(1, std::memory_order_relaxed);
  return false;
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int32_t CSysexFrame::FramedSize(int32_t length, bool do8To7, bool addCheckSum) {
  return (do8To7 ? CodedSize(length) : length) + kHeaderPlusEndingSize + (addCheckSum ? 1 : 0);
}

// Returns the bytes written, or 0 with nothing written when the arguments or the room do not fit.
// An oversized session value is only reported and cut to its mask; the frame is still built.
int32_t CSysexFrame::Pack(const unsigned char* payload, int32_t length, unsigned char* dest, int32_t destCapacity,
                          bool do8To7, bool addCheckSum, bool bubbleBegin, bool bubbleEnd, TSlotNumber slot,
                          unsigned char sessionOrCount, bool voidSession) {
  if (dest == nullptr || length < 0 || (payload == nullptr && length > 0) ||
      FramedSize(length, do8To7, addCheckSum) > destCapacity) {
    _Assert("SysexFrame", __LINE__);
    return 0;
  }
  if (sessionOrCount > kSessionMask) {
    _Assert("SysexFrame", __LINE__);
    sessionOrCount &= kSessionMask;
  }

  dest[kPosSysex] = kMidiSysex;
  dest[kPosManufactor] = kMidiBrelin;
  // The slot must fit the channel bits, because the flags are ORed into this same byte.
  dest[kPosChannel] = static_cast<unsigned char>(slot) | kSysexNewSyntaxFlag;
  dest[kPosModel] = kMidiQuorvexId;
  dest[kPosSession] = sessionOrCount | (voidSession ? kVoidSessionFlag : 0);
  if (bubbleBegin) dest[kPosChannel] |= kSysexBubbleBeginFlag;
  if (bubbleEnd) dest[kPosChannel] |= kSysexBubbleEndFlag;

  int32_t p = kPosMessageStart;
  if (do8To7) {
    dest[kPosChannel] |= kSysex8To7Flag;
    // The capacity test at the top already covers the coded size, so the converter's -1, which
    // would move p backwards, cannot come back here.
    p += Convert8To7(payload, length, dest + p, destCapacity - p);
  } else {
    // A byte with its top bit set would end the message on the cable, so
    // it is kept to 7 bits; the message description reports such bytes.
    for (int32_t i = 0; i < length; ++i) dest[p++] = payload[i] & 0x7F;
  }

  if (addCheckSum) {
    dest[kPosChannel] |= kSysexCheckSumFlag;  // part of the sum
    unsigned char sum = 0;
    // Sums from the 0xF0 to the last payload byte. Wrapping at 256 does no harm since only the low
    // 7 bits are sent: a total of 0x1F3 wraps to 0xF3 and goes out as 0x73.
    for (int32_t i = 0; i < p; ++i) sum = static_cast<unsigned char>(sum + dest[i]);
    dest[p++] = sum & 0x7F;
  }
  dest[p++] = kMidiEofSysex;
  return p;
}

// Spreads the bits over 7-bit bytes, high bits first. At each step `shift` low bits of the current
// byte are left for the next output: FF 01 gives 7F, then 40, and the tail 20.
int32_t CSysexFrame::Convert8To7(const unsigned char* in, int32_t n, unsigned char* out, int32_t outCapacity) {
  if (n <= 0) return 0;
  if (in == nullptr || out == nullptr || CodedSize(n) > outCapacity) {
    _Assert("SysexFrame", __LINE__);
    return -1;
  }
  int32_t written = 0;
  int shift = 1;
  unsigned int prev = 0;
  for (int32_t i = 0; i < n; ++i) {
    const unsigned int b = in[i];
    out[written++] = static_cast<unsigned char>(((prev << (8 - shift)) | (b >> shift)) & 0x7F);
    prev = b;
    // After seven input bytes the seven bits left over fill a coded byte of their own, so 7 bytes
    // become 8 and the cycle restarts.
    if (++shift == 8) {
      out[written++] = static_cast<unsigned char>(prev & 0x7F);
      shift = 1;
    }
  }
  if (shift != 1) out[written++] = static_cast<unsigned char>((prev << (8 - shift)) & 0x7F);
  return written;
}

int32_t CSysexFrame::Convert7To8(const unsigned char* in, int32_t m, unsigned char* out, int32_t outCapacity) {
  if (m <= 0) return 0;
  if (in == nullptr || out == nullptr || DecodedSize(m) > outCapacity) {
    _Assert("SysexFrame", __LINE__);
    return -1;
  }
  int32_t written = 0;
  for (int32_t group = 0; group < m; group += 8) {
    const int32_t inGroup = (m - group < 8) ? m - group : 8;
    const unsigned char* c = in + group;
    // The k-th output byte joins the low bits of c[k-1] and the high bits
    // of c[k]; a group of j coded bytes gives j - 1 bytes, and the zero
    // fill bits at the end of a short group are dropped.
    for (int32_t k = 1; k < inGroup; ++k) {
      // Coded 7F 40 20 gives FE | 01 = FF for k = 1, then 100 | 01 for k = 2, which the mask cuts
      // to 01.
      const unsigned int high = (c[k - 1] & 0x7Fu) << k;
      const unsigned int low = (c[k] & 0x7Fu) >> (7 - k);
      out[written++] = static_cast<unsigned char>((high | low) & 0xFF);
    }
  }
  return written;
}

bool CSysexFrame::Unpack(const unsigned char* message, int32_t size, unsigned char* dest, int32_t destCapacity,
                         int32_t& resultSize) {
  resultSize = 0;
  if (message == nullptr || dest == nullptr) {
    _Assert("SysexFrame", __LINE__);
    return false;
  }
  if (size < kHeaderPlusEndingSize) return DropFrame();

  const unsigned char flags = message[kPosChannel];
  // The size without the checksum byte, tested again below because a frame of minimum size that
  // claims a checksum has no room for one.
  const int32_t m = size - ((flags & kSysexCheckSumFlag) ? 1 : 0);
  if (m < kHeaderPlusEndingSize) return DropFrame();

  if (flags & kSysex8To7Flag) {
    const int32_t coded = m - kHeaderPlusEndingSize;
    const int32_t decoded = DecodedSize(coded);
    if (decoded + kHeaderPlusEndingSize > destCapacity) return DropFrame();
    std::memcpy(dest, message, kHeaderSize);
    Convert7To8(message + kPosMessageStart, coded, dest + kPosMessageStart, destCapacity - kPosMessageStart);
    // The trailing byte counts in the size but carries nothing.
    dest[kPosMessageStart + decoded] = kMidiEofSysex;
    resultSize = decoded + kHeaderPlusEndingSize;
  } else {
    if (m > destCapacity) return DropFrame();
    std::memcpy(dest, message, static_cast<size_t>(m));
    // The last byte only fills the end position: with a checksum it is that sum, not 0xF7, so the
    // payload's end follows from resultSize.
    resultSize = m;
  }
  dest[kPosChannel] &= kSysexChannelMask;
  return true;
}

bool CSysexFrame::IsQuorvexSysex(const CSysexReference& message) {
  const unsigned char* d = message.fData;
  return d != nullptr && message.fSize >= kHeaderSize && d[kPosManufactor] == kMidiBrelin &&
         d[kPosModel] == kMidiQuorvexId && (d[kPosChannel] & kSysexNewSyntaxFlag) != 0;
}

// Needs a channel byte of 0, so no message passes both this and IsQuorvexSysex, which wants a flag
// set in that byte.
bool CSysexFrame::IsVersionMessage(const CSysexReference& message) {
  const unsigned char* d = message.fData;
  return d != nullptr && message.fSize >= kHeaderSize && d[kPosChannel] == 0 &&
         d[kPosVersionStatus] == kMesVersionInfo;
}

bool CSysexFrame::IsBlinkData(const CSysexReference& message) {
  const unsigned char* d = message.fData;
  // Byte 5 must be payload, not the closing 0xF7.
  if (d == nullptr || message.fSize <= kPosMessageStart + 1) return false;
  // In a coded payload the first byte holds shifted bits, so comparing it with a message number
  // would mislead.
  if (d[kPosChannel] & kSysex8To7Flag) return false;
  return d[kPosMessageStart] == kMesBlinkDualBit || d[kPosMessageStart] == kMesBlinkMultiBit;
}

bool CSysexFrame::InterruptIsCheckSumOK(const CSysexReference& message) {
  const unsigned char* d = message.fData;
  // Header, checksum and 0xF7 at the least.
  if (d == nullptr || message.fSize < kHeaderPlusEndingSize + 1) return false;
  if ((d[kPosChannel] & kSysexCheckSumFlag) == 0) return false;
  unsigned char sum = 0;
  // Stops before the checksum and the 0xF7: with 8 bytes it sums 0 to 5 and compares with byte 6.
  for (int32_t i = 0; i <= message.fSize - 3; ++i) sum = static_cast<unsigned char>(sum + d[i]);
  return (sum & 0x7F) == d[message.fSize - 2];
}

// Asserts on a missing checksum flag, which the Interrupt variant refuses silently; null and short
// messages are left to that variant.
bool CSysexFrame::IsCheckSumOK(const CSysexReference& message) {
  if (message.fData != nullptr && message.fSize > kPosChannel &&
      (message.fData[kPosChannel] & kSysexCheckSumFlag) == 0) {
    _Assert("SysexFrame", __LINE__);
    return false;
  }
  return InterruptIsCheckSumOK(message);
}

void CSysexFrame::DisplaySysex(const unsigned char* bytes, int32_t size) {
  if (bytes == nullptr || size <= 0) return;
  // Reads past the end as 0, so a message shorter than the header can still be traced.
  auto at = [&](int32_t i) -> unsigned int { return i < size ? bytes[i] : 0u; };
  if (at(kPosSysex) != kMidiSysex || at(kPosManufactor) != kMidiBrelin || at(kPosModel) != kMidiQuorvexId) {
    _Trace("Strange header! %x %x %x %x", at(0), at(1), at(2), at(3));
  } else {
    const unsigned int flags = at(kPosChannel);
    _Trace("Chan:%i%s%s%s", static_cast<int>(flags & kSysexChannelMask),
           (flags & kSysexBufferEmptyFlag) ? ", Buf empty" : "", (flags & kSysex8To7Flag) ? ", 8->7" : "",
           (flags & kSysexCheckSumFlag) ? ", ChkSum" : "");
    if (flags & 0xC0) _Trace("Strange chan: %i", static_cast<int>(flags));
  }
  for (int32_t line = kPosMessageStart; line < size; line += 8) {
    // Zero-filled with one spare byte, so a last line of fewer than eight bytes still ends in a
    // terminator.
    char hex[8 * 3 + 1] = {};
    char text[8 + 1] = {};
    int32_t n = 0;
    for (int32_t i = line; i < size && i < line + 8; ++i, ++n) {
      static const char kDigits[] = "0123456789abcdef";
      hex[n * 3] = kDigits[bytes[i] >> 4];
      hex[n * 3 + 1] = kDigits[bytes[i] & 0x0F];
      hex[n * 3 + 2] = ' ';
      text[n] = IsLetter(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
    }
    _Trace("%s %s", hex, text);
  }
}

uint32_t CSysexFrame::GetDroppedFrameCount() { return gDroppedFrames.load(std::memory_order_relaxed); }
