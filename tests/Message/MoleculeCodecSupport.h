/*
 * Takes molecules through the paths a test needs and reports mismatches as gtest failures. Write
 * serializes a molecule into a byte vector whose first byte is the id, Read feeds such a vector
 * back into a molecule, and RoundTrip chains Write, ThroughFrame and a second read. ExpectBodies
 * and ExpectEveryCutThrows run those helpers over tables of examples. BitWriter and BitReader work
 * on the same bytes without the molecule streams, so an error in the streams cannot hide itself.
 * RecordingHandlers installs itself as the handler for the patch, synth and file layers while it
 * lives, so a test can see which handler a molecule called.
 */
#pragma once
// Helpers of the molecule body tests: write a molecule into bytes, read a
// body from a heap block of exactly its size plus the one trailing byte a
// received frame leaves after its payload (so the address sanitizer sees
// any read past it), pass a body through the sysex frame, and stand-in
// receivers that record which handler a molecule called.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexReference.h"

namespace codec {

using Bytes = std::vector<unsigned char>;

// A written body (id byte first) and how it asked to travel.
struct Written {
  Bytes body;
  // The three flags start false and are copied from the output stream once the molecule has
  // written itself. RoundTrip passes on only needs8To7; the other two are for tests to check
  // directly.
  bool realTime = false;
  bool request = false;
  bool needs8To7 = false;
};

// The stream writes into a zeroed buffer of `capacity` bytes, and only the part it reports as used
// is copied out. A molecule with a body longer than 512 bytes needs a larger capacity from the
// caller.
inline Written Write(const CMolecule& molecule, uint32_t capacity = 512) {
  Bytes buffer(capacity, 0);
  CMIDIOutStream stream(capacity, buffer.data());
  molecule.WriteStream(stream);
  // The flags are read after WriteStream because the molecule declares them on the stream while it
  // writes.
  Written written;
  written.body.assign(buffer.begin(), buffer.begin() + stream.GetUsedBytes());
  written.realTime = stream.IsRealTime();
  written.request = stream.IsRequest();
  written.needs8To7 = stream.Need8To7Conversion();
  return written;
}

// The body after the id byte.
inline Bytes After(const Bytes& body) { return Bytes(body.begin() + 1, body.end()); }

// Reads `body` (id first) into `molecule` the way the bubble port does: the
// stream's bound includes the frame's trailing byte. Returns the bytes the
// molecule used.
inline uint32_t Read(CMolecule& molecule, const Bytes& body, bool trailingByte = true) {
  // With a 3-byte body and the trailing byte, the block and the stream's bound are both 4, and a
  // molecule that reads exactly its body makes this return 3. Without the trailing byte the bound
  // is 3, which is what the cut tests need to provoke an overflow.
  const size_t size = body.size() + (trailingByte ? 1 : 0);
  // The closing parentheses zero the block, so the trailing byte reads as 0 here. An empty body
  // without a trailing byte still gets one allocated byte, while the stream is told the size is 0.
  std::unique_ptr<unsigned char[]> exact(new unsigned char[size == 0 ? 1 : size]());
  std::copy(body.begin(), body.end(), exact.get());
  CMIDIInStream stream(static_cast<uint32_t>(size), exact.get());
  molecule.ReadStream(stream);
  return stream.GetUsedBytes();
}

// Frames the body with checksum (8-to-7 coded when asked), checks the
// frame, unpacks it and returns what a reader gets: the payload and the
// trailing byte.
inline Bytes ThroughFrame(const Bytes& body, bool do8To7) {
  // The frame is allocated at the size FramedSize predicts, and the size Pack returns must match
  // it, so the two calculations check each other. The same do8To7 value has to go to both. The
  // checks use EXPECT because gtest's ASSERT macros cannot return from a function that has a
  // result.
  const int32_t length = static_cast<int32_t>(body.size());
  Bytes frame(static_cast<size_t>(CSysexFrame::FramedSize(length, do8To7, true)));
  const int32_t framed = CSysexFrame::Pack(body.data(), length, frame.data(), static_cast<int32_t>(frame.size()),
                                           do8To7, true, true, true, 2, 17, false);
  EXPECT_EQ(framed, static_cast<int32_t>(frame.size()));
  // The first and last bytes are left out because a sysex message opens and closes with status
  // bytes, which do have the top bit set. Everything between them must be below 0x80 to count as
  // MIDI data.
  for (size_t i = 1; i + 1 < frame.size(); ++i) {
    EXPECT_LT(frame[i], 0x80) << "data byte " << i << " of the frame has its top bit set";
  }
  EXPECT_TRUE(CSysexFrame::IsCheckSumOK(CSysexReference(frame.data(), static_cast<int32_t>(frame.size()))));
  // Unpack gets a heap block of exactly the frame's size, so a read beyond the frame is visible to
  // the address sanitizer.
  std::unique_ptr<unsigned char[]> exact(new unsigned char[frame.size()]);
  std::copy(frame.begin(), frame.end(), exact.get());
  Bytes dest(frame.size() + 8, 0);
  // Unpack reports through `size` how many bytes of `dest` it filled, and `dest` is larger than
  // that, so the result is cut at `size` and not at the end of the vector.
  int32_t size = 0;
  EXPECT_TRUE(CSysexFrame::Unpack(exact.get(), static_cast<int32_t>(frame.size()), dest.data(),
                                  static_cast<int32_t>(dest.size()), size));
  // A result too short to hold header and ending has no payload to slice, so an empty vector is
  // returned. RoundTrip then stops at its size check.
  if (size < CSysexFrame::kHeaderPlusEndingSize) return {};
  return Bytes(dest.begin() + CSysexFrame::kPosMessageStart, dest.begin() + size);
}

// Writes, frames and reads back into `into`; the payload must come back
// unchanged and be read to its end.
inline void RoundTrip(const CMolecule& from, CMolecule& into) {
  // The body is framed with the coding its own molecule asked for, so a molecule that writes bytes
  // with the top bit set without requesting conversion fails in ThroughFrame.
  const Written written = Write(from);
  const Bytes received = ThroughFrame(written.body, written.needs8To7);
  // This must be an ASSERT: the next line steps back from the end of `received`, which is invalid
  // for an empty vector. It leaves only RoundTrip, and the calling test goes on.
  ASSERT_EQ(received.size(), written.body.size() + 1);
  EXPECT_EQ(Bytes(received.begin(), received.end() - 1), written.body);
  const size_t size = received.size();
  std::unique_ptr<unsigned char[]> exact(new unsigned char[size]);
  std::copy(received.begin(), received.end(), exact.get());
  CMIDIInStream stream(static_cast<uint32_t>(size), exact.get());
  into.ReadStream(stream);
  // The stream's bound covers one byte more than the body. Equality therefore shows both that the
  // molecule did not stop early and that it did not consume the trailing byte.
  EXPECT_EQ(stream.GetUsedBytes(), written.body.size());
}

using Maker = std::function<CMolecule*()>;

// A molecule and the body it must write, after the id byte.
struct BodyExample {
  // Printed when the bodies differ, to tell which example of the table failed.
  const char* what;
  // Must return a molecule made with new, because the helpers put the pointer in a unique_ptr.
  // Being a function, it can supply a fresh molecule for each read.
  Maker make;
  Bytes body;
};

// The id byte is dropped before comparing, so an example lists only what follows it. A mismatch
// does not stop the loop, and the remaining examples are still checked.
inline void ExpectBodies(const std::vector<BodyExample>& examples) {
  for (const auto& example : examples) {
    std::unique_ptr<CMolecule> molecule(example.make());
    EXPECT_EQ(After(Write(*molecule).body), example.body) << example.what;
  }
}

// Every cut of each valid body (id first), read by a new molecule without
// the trailing byte, throws XMStreamOverflow.
inline void ExpectEveryCutThrows(const std::vector<std::pair<Bytes, Maker>>& cases) {
  for (const auto& [body, make] : cases) {
    // Cuts run from 1 to size - 1, so the id byte is present and the full body is left out: a
    // 4-byte body is tried with 1, 2 and 3 bytes. A body of the id alone gives no cut. Only bodies
    // in which no shorter prefix is itself complete belong in the table.
    for (size_t cut = 1; cut < body.size(); ++cut) {
      std::unique_ptr<CMolecule> molecule(make());
      EXPECT_THROW(Read(*molecule, Bytes(body.begin(), body.begin() + long(cut)), false), XMStreamOverflow)
          << int(body[0]) << " cut " << cut;
    }
  }
}

// Plain bit arithmetic, most significant bit first, independent of the
// streams: builds expected bodies and takes written ones apart.
class BitWriter {
 public:
  // Appends the low `width` bits of `value`, highest first, and ignores bits above them. Put(3, 5)
  // followed by Put(7, 1) gives the bits 101 0000001, stored as 0xA0 0x40 with the rest of the
  // last byte zero.
  BitWriter& Put(unsigned width, unsigned value) {
    for (unsigned k = width; k-- > 0;) {
      // A new byte is started only when a bit is about to go into it, so the result never ends in
      // a byte that holds no bits.
      if (fBits % 8 == 0) fBytes.push_back(0);
      if ((value >> k) & 1u) fBytes.back() |= static_cast<unsigned char>(0x80u >> (fBits % 8));
      ++fBits;
    }
    return *this;
  }
  BitWriter& Byte(unsigned value) {
    // Rounds up to the next byte boundary: 10 bits become 16, while 8 stay 8. The skipped bits
    // remain zero because the byte was pushed as 0.
    fBits = (fBits + 7) / 8 * 8;
    return Put(8, value);
  }
  // Each character starts on a byte boundary, so text after a partial byte leaves zero padding
  // before it. An empty text without terminator adds nothing, not even padding.
  BitWriter& Text(const std::string& text, bool terminator) {
    for (char c : text) Byte(static_cast<unsigned char>(c));
    if (terminator) Byte(0);
    return *this;
  }
  const Bytes& Result() const { return fBytes; }
  size_t BitCount() const { return fBits; }

 private:
  Bytes fBytes;
  size_t fBits = 0;
};

class BitReader {
 public:
  // Starts at bit 8 by default, which skips the id byte of a written body. The reader keeps a
  // reference to the bytes, so the vector must outlive it.
  explicit BitReader(const Bytes& bytes, size_t startBit = 8) : fBytes(bytes), fBit(startBit) {}
  unsigned Get(unsigned width) {
    unsigned value = 0;
    for (unsigned k = 0; k < width; ++k, ++fBit) {
      // Past the end a bit counts as 0 and fails the test, and the position still advances, so the
      // caller gets a full-width value and can carry on.
      const unsigned bit = fBit / 8 < fBytes.size() ? (fBytes[fBit / 8] >> (7 - fBit % 8)) & 1u : 0u;
      if (fBit / 8 >= fBytes.size()) ADD_FAILURE() << "read past the written body at bit " << fBit;
      value = (value << 1) | bit;
    }
    return value;
  }
  // Treats the field as two's complement. With width 7, a read value of 127 has its top bit (64)
  // set and becomes 127 - 128 = -1, while 63 stays 63.
  int GetSigned(unsigned width) {
    const unsigned value = Get(width);
    return (value & (1u << (width - 1))) ? static_cast<int>(value) - (1 << width) : static_cast<int>(value);
  }
  unsigned Byte() {
    fBit = (fBit + 7) / 8 * 8;
    return Get(8);
  }
  size_t Bit() const { return fBit; }

 private:
  const Bytes& fBytes;
  size_t fBit;
};

// Receivers exist only as names below the patch and synth layers; the
// molecules pass them on untouched, so any address stands in for one.
template <typename Receiver>
Receiver& StandIn() {
  // Each Receiver type gets its own static block, so repeated calls for one type return the same
  // address. The block holds no constructed object; the reference is only for passing along.
  alignas(16) static unsigned char storage[64];
  return *reinterpret_cast<Receiver*>(storage);
}

// Records every handler call as "Name" and keeps the last molecule seen.
class RecordingHandlers : public CPatchMoleculeHandlerABC,
                          public CSynthMoleculeHandlerABC,
                          public CFileMoleculeHandlerABC {
 public:
  // Each base has its own installed handler, so the object registers three times. The destructor
  // installs null, not whatever was there before, so keep one recorder alive at a time.
  RecordingHandlers() {
    CPatchMoleculeHandlerABC::Install(this);
    CSynthMoleculeHandlerABC::Install(this);
    CFileMoleculeHandlerABC::Install(this);
  }
  ~RecordingHandlers() override {
    CPatchMoleculeHandlerABC::Install(nullptr);
    CSynthMoleculeHandlerABC::Install(nullptr);
    CFileMoleculeHandlerABC::Install(nullptr);
  }

  void HandleKnobMapDump(CPatch&, const CMKnobMapDump& m) override { Note("HandleKnobMapDump", &m); }
  void HandleCtrlMapDump(CPatch&, const CMCtrlMapDump& m) override { Note("HandleCtrlMapDump", &m); }
  void HandleMorphMapDump(CPatch&, const CMMorphMapDump& m) override { Note("HandleMorphMapDump", &m); }
  void HandlePatchHeaderDump(CPatch&, const CMPatchHeaderDump& m) override { Note("HandlePatchHeaderDump", &m); }
  void HandlePatchNameDump(CPatch&, const CMPatchNameDump& m) override { Note("HandlePatchNameDump", &m); }
  void HandleCurrentNotesDump(CPatch&, const CMCurrentNotesDump& m) override {
    Note("HandleCurrentNotesDump", &m);
  }

  void HandleCableConnect(CPatch&, const CMCableConnect& m) override { Note("HandleCableConnect", &m); }
  void HandleCableDelete(CPatch&, const CMCableDelete& m) override { Note("HandleCableDelete", &m); }
  void HandleCableRecolor(CPatch&, const CMCableRecolor& m) override { Note("HandleCableRecolor", &m); }
  void HandleCableDump(CPatch&, const CMCableDump& m) override { Note("HandleCableDump", &m); }
  void HandleModuleNew(CPatch&, const CMModuleNew& m) override { Note("HandleModuleNew", &m); }
  void HandleModuleMove(CPatch&, const CMModuleMove& m) override { Note("HandleModuleMove", &m); }
  void HandleModuleDelete(CPatch&, const CMModuleDelete& m) override { Note("HandleModuleDelete", &m); }
  void HandleModuleName(CPatch&, const CMModuleName& m) override { Note("HandleModuleName", &m); }
  void HandleModuleRecolor(CPatch&, const CMModuleRecolor& m) override { Note("HandleModuleRecolor", &m); }
  void HandleModuleABCode(CPatch&, const CMModuleABCode& m) override { Note("HandleModuleABCode", &m); }
  void HandleModuleDump(CPatch&, const CMModuleDump& m) override { Note("HandleModuleDump", &m); }
  void HandleModuleParamDump(CPatch&, const CMModuleParamDump& m) override { Note("HandleModuleParamDump", &m); }
  void HandleModuleNameDump(CPatch&, const CMModuleNameDump& m) override { Note("HandleModuleNameDump", &m); }
  void HandleModuleCustomDataDump(CPatch&, const CMModuleCustomDataDump& m) override { Note("HandleModuleCustomDataDump", &m); }
  void HandleParamFocusDump(CPatch&, const CMParamFocusDump& m) override { Note("HandleParamFocusDump", &m); }
  void HandleParamChange(CPatch&, const CMParamChange& m) override { Note("HandleParamChange", &m); }
  void HandleMorphChange(CPatch&, const CMMorphChange& m) override { Note("HandleMorphChange", &m); }
  void HandleCustomData(CPatch&, const CMCustomData& m) override { Note("HandleCustomData", &m); }
  void HandleKnobAssign(CPatch&, const CMKnobAssign& m) override { Note("HandleKnobAssign", &m); }
  void HandleKnobDeassign(CPatch&, const CMKnobDeassign& m) override { Note("HandleKnobDeassign", &m); }
  void HandleCtrlAssign(CPatch&, const CMCtrlAssign& m) override { Note("HandleCtrlAssign", &m); }
  void HandleCtrlDeassign(CPatch&, const CMCtrlDeassign& m) override { Note("HandleCtrlDeassign", &m); }
  void HandleMorphAssign(CPatch&, const CMMorphAssign& m) override { Note("HandleMorphAssign", &m); }
  void HandleMorphKeyboardAssign(CPatch&, const CMMorphKeyboardAssign& m) override { Note("HandleMorphKeyboardAssign", &m); }

  // The slot arrives beside the molecule, not in it, so it is stored separately.
  void HandleSessionNumberDump(CSynth&, const CMSessionNumberDump& m, TSlotOrNone slot) override {
    Note("HandleSessionNumberDump", &m);
    fSlot = slot;
  }
  void HandleSessionPatchRelease(CSynth&, const CMSessionPatchRelease& m) override {
    Note("HandleSessionPatchRelease", &m);
  }
  void HandleSlotSelectionDump(CSynth&, const CMSlotSelectionDump& m) override { Note("HandleSlotSelectionDump", &m); }
  void HandleSlotFocusDump(CSynth&, const CMSlotFocusDump& m) override { Note("HandleSlotFocusDump", &m); }
  void HandleNumberOfVoicesDump(CSynth&, const CMNumberOfVoicesDump& m) override {
    Note("HandleNumberOfVoicesDump", &m);
  }
  void HandleSynthDataDump(CSynth&, const CMSynthDataDump& m) override { Note("HandleSynthDataDump", &m); }
  void HandleFlashDataDump(CSynth&, const CMFlashDataDump& m) override { Note("HandleFlashDataDump", &m); }
  // No molecule comes with this call, so fLast becomes null and the number is kept instead.
  void HandleFlashUsageDump(CSynth&, uint16_t usage) override {
    Note("HandleFlashUsageDump", nullptr);
    fUsage = usage;
  }
  void HandleFlashDeleteDump(CSynth&, const CMFlashDeleteDump& m) override { Note("HandleFlashDeleteDump", &m); }
  void HandleFlashCommandResult(CSynth&, const CMFlashCommandResult& m) override {
    Note("HandleFlashCommandResult", &m);
  }
  void HandleDumpDownOK(CSynth&) override { Note("HandleDumpDownOK", nullptr); }
  void HandleMemoryProtected(CSynth&) override { Note("HandleMemoryProtected", nullptr); }
  // Keeps the bubble's address for comparison but copies the name, which stays valid after the
  // call.
  void HandleDumpUp(CSynth&, const CBubble& bubble, const std::string& name) override {
    Note("HandleDumpUp", nullptr);
    fBubble = &bubble;
    fName = name;
  }
  void HandleMemoryFull(CSynth&) override { Note("HandleMemoryFull", nullptr); }
  void HandleEntryEmpty(CSynth&, const CFlashEntry& entry) override {
    Note("HandleEntryEmpty", nullptr);
    fEntry = &entry;
  }

  void WriteKnobDump(CPatchFilePort&, const CMKnobMapDump& m) override { Note("WriteKnobDump", &m); }
  void WriteCtrlDump(CPatchFilePort&, const CMCtrlMapDump& m) override { Note("WriteCtrlDump", &m); }
  void WriteMorphDump(CPatchFilePort&, const CMMorphMapDump& m) override { Note("WriteMorphDump", &m); }
  void WriteHeaderDump(CPatchFilePort&, const CMPatchHeaderDump& m) override { Note("WriteHeaderDump", &m); }
  void WriteCurrentNotesDump(CPatchFilePort&, const CMCurrentNotesDump& m) override {
    Note("WriteCurrentNotesDump", &m);
  }

  void WriteCableDump(CPatchFilePort&, const CMCableDump& m) override { Note("WriteCableDump", &m); }
  void WriteModuleDump(CPatchFilePort&, const CMModuleDump& m) override { Note("WriteModuleDump", &m); }
  void WriteParameterDump(CPatchFilePort&, const CMModuleParamDump& m) override { Note("WriteParameterDump", &m); }
  void WriteNameDump(CPatchFilePort&, const CMModuleNameDump& m) override { Note("WriteNameDump", &m); }
  void WriteCustomDataMapDump(CPatchFilePort&, const CMModuleCustomDataDump& m) override { Note("WriteCustomDataMapDump", &m); }

  // Grows in call order and is not cleared here, so a test that reuses the recorder sees earlier
  // calls too.
  std::vector<std::string> fCalls;
  // Only an address to compare with the molecule under test. It does not keep the molecule alive
  // and is null after a call that had none.
  const void* fLast = nullptr;
  TSlotOrNone fSlot;
  uint16_t fUsage = 0;
  const CBubble* fBubble = nullptr;
  std::string fName;
  const CFlashEntry* fEntry = nullptr;

 private:
  void Note(const char* name, const void* molecule) {
    fCalls.emplace_back(name);
    fLast = molecule;
  }
};

}  // namespace codec
