#pragma once
// A whole 99-patch bank framed as the editor sends it and unframed as it
// receives it, for the benchmarks of the bank's CPU time against its time on
// a MIDI cable.
//
// Each patch is taken at the worst case: a full outgoing command stream
// (8191 bytes of molecules) cut into 166-byte pieces, every piece 8-to-7
// coded and checksummed. Unframing is the receive path: assembly from
// fragments, the ring, the header and checksum tests, and Unpack.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "portable/Port/PortMessage.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexMIDIInput.h"

namespace bankframing {

constexpr int kPatches = 99;
constexpr int32_t kPatchBytes = 8191;
constexpr int32_t kPieceBytes = 166;
constexpr int32_t kFragmentBytes = 64;
constexpr double kCableBytesPerSecond = 31250.0 / 10.0;

inline const std::vector<unsigned char>& Patch() {
  static const std::vector<unsigned char> patch = [] {
    std::vector<unsigned char> bytes(kPatchBytes);
    for (int32_t i = 0; i < kPatchBytes; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 151 + 7);
    return bytes;
  }();
  return patch;
}

// Frames one patch; returns the framed bytes in order.
inline std::vector<unsigned char> FramePatch(int slot) {
  std::vector<unsigned char> wire;
  const std::vector<unsigned char>& patch = Patch();
  for (int32_t at = 0; at < kPatchBytes; at += kPieceBytes) {
    CPortMessage::CMessageInfo info;
    info.fRawData = patch.data() + at;
    info.fSize = std::min(kPieceBytes, kPatchBytes - at);
    info.fChannel = static_cast<unsigned char>(slot & 3);
    info.fDo8To7Convert = true;
    info.fBubbleBegin = at == 0;
    info.fBubbleEnd = at + info.fSize == kPatchBytes;
    info.fVoidSession = false;
    info.fSessionNumber = 5;
    CPortMessage message(info);
    wire.insert(wire.end(), message.GetData(), message.GetData() + message.GetMessageSize());
  }
  return wire;
}

// Assembles, checks and unpacks a stream of frames; returns payload bytes.
inline int64_t UnframeStream(CSysexMIDIInput& input, const std::vector<unsigned char>& wire) {
  static unsigned char unpacked[7159];
  int64_t payload = 0;
  for (size_t at = 0; at < wire.size(); at += kFragmentBytes) {
    const size_t size = std::min<size_t>(kFragmentBytes, wire.size() - at);
    input.InterruptAddSysexFragment(wire.data() + at, static_cast<int32_t>(size));
    while (input.IsMessageAvailable()) {
      std::unique_ptr<CRawSysex> message(input.PopNextCompleteSysex());
      const CSysexReference ref(message->GetBinary(), message->GetSize());
      if (!CSysexFrame::IsQuorvexSysex(ref) || !CSysexFrame::IsCheckSumOK(ref)) continue;
      int32_t unpackedSize = 0;
      if (CSysexFrame::Unpack(message->GetBinary(), message->GetSize(), unpacked, sizeof unpacked, unpackedSize))
        payload += unpackedSize - 6;
    }
  }
  return payload;
}

// Frames and unframes the whole bank once; false when payload was lost.
inline bool FrameAndUnframeBank(CSysexMIDIInput& input, int64_t& wireBytes) {
  wireBytes = 0;
  int64_t payload = 0;
  for (int p = 0; p < kPatches; ++p) {
    const std::vector<unsigned char> wire = FramePatch(p);
    wireBytes += static_cast<int64_t>(wire.size());
    payload += UnframeStream(input, wire);
  }
  return payload == int64_t{kPatches} * kPatchBytes;
}

}  // namespace bankframing
