#pragma once
// Helpers of the molecule tests: writing and reading bodies, passing a body
// through the sysex frame, plain bit arithmetic that builds and decodes
// bodies independently of the editor's streams, receivers that record which
// handler a molecule called, and a small module type table for the
// parameter dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleParamLayout.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/Exceptions/XMStreamOverflow.h"
#include "portable/Port/PortMessage.h"
#include "portable/Port/SysexFrame.h"
#include "portable/Port/SysexReference.h"

namespace moltest {

using Bytes = std::vector<unsigned char>;

// Room for the largest body any kind writes.
constexpr uint32_t kWriteBufferSize = 8192;

// A written body (id byte included) and what its writer declared.
struct SWritten {
  Bytes fBody;
  bool fRealTime = false;
  bool fRequest = false;
  bool fCoded = false;
};

inline SWritten Write(const CMolecule& molecule) {
  Bytes buffer(kWriteBufferSize, 0);
  CMIDIOutStream stream(kWriteBufferSize, buffer.data());
  molecule.WriteStream(stream);
  SWritten written;
  written.fBody.assign(buffer.begin(), buffer.begin() + stream.GetUsedBytes());
  written.fRealTime = stream.IsRealTime();
  written.fRequest = stream.IsRequest();
  written.fCoded = stream.Need8To7Conversion();
  return written;
}

inline Bytes Body(const CMolecule& molecule) { return Write(molecule).fBody; }

// The body after the id byte.
inline Bytes After(const Bytes& body) { return Bytes(body.begin() + 1, body.end()); }

// Reads `body` from a heap block of exactly its size, so the address
// sanitizer sees any read past it. By default the block holds one trailing
// byte past the body, as the bubble port's stream reaches to the end of the
// unpacked data. Returns the bytes the molecule used.
inline uint32_t ReadInto(CMolecule& molecule, const Bytes& body, bool trailingByte = true) {
  const std::size_t size = body.size() + (trailingByte ? 1 : 0);
  std::unique_ptr<unsigned char[]> data(new unsigned char[size == 0 ? 1 : size]);
  std::copy(body.begin(), body.end(), data.get());
  if (trailingByte) data[body.size()] = 0xF7;
  CMIDIInStream stream(uint32_t(size), data.get());
  molecule.ReadStream(stream);
  return stream.GetUsedBytes();
}

template <class TMolecule>
std::unique_ptr<TMolecule> Read(const Bytes& body) {
  auto molecule = std::make_unique<TMolecule>();
  EXPECT_EQ(body.size(), ReadInto(*molecule, body)) << "bytes used";
  return molecule;
}

// Frames `body` as its writer declared it (a real-time message carries no
// checksum), checks the frame, unpacks it and returns what a reader gets:
// the payload and the trailing byte.
inline Bytes ThroughFrame(const Bytes& body, bool coded, bool realTime = false, bool request = false,
                          bool voidSession = false) {
  if (!coded) {
    for (const unsigned char byte : body) EXPECT_LT(byte, 0x80) << "uncoded body byte";
  }
  CPortMessage::CMessageInfo info;
  info.fRawData = body.data();
  info.fSize = int32_t(body.size());
  info.fChannel = 2;
  info.fSessionNumber = 17;
  info.fCompleteMoleculeCount = 1;
  info.fRealTime = realTime;
  info.fRequest = request;
  info.fDo8To7Convert = coded;
  info.fBubbleBegin = true;
  info.fBubbleEnd = true;
  info.fVoidSession = realTime ? false : voidSession;
  const CPortMessage message(info);  // a broken description would assert
  // A block of exactly the frame's size.
  const int32_t frameSize = message.GetMessageSize();
  std::unique_ptr<unsigned char[]> frame(new unsigned char[size_t(frameSize)]);
  std::copy(message.GetData(), message.GetData() + frameSize, frame.get());
  EXPECT_EQ(0xF0, frame[0]);
  EXPECT_EQ(0xF7, frame[size_t(frameSize) - 1]);
  for (int32_t i = 1; i + 1 < frameSize; ++i) EXPECT_LT(frame[size_t(i)], 0x80) << "frame byte " << i;
  if (!realTime) {
    EXPECT_TRUE(CSysexFrame::IsCheckSumOK(CSysexReference{frame.get(), frameSize}));
  }
  Bytes unpacked(size_t(frameSize) + 8);
  int32_t size = 0;
  EXPECT_TRUE(CSysexFrame::Unpack(frame.get(), frameSize, unpacked.data(), int32_t(unpacked.size()), size));
  if (size < CSysexFrame::kHeaderPlusEndingSize) return Bytes();
  return Bytes(unpacked.begin() + CSysexFrame::kPosMessageStart, unpacked.begin() + size);
}

inline Bytes ThroughFrame(const SWritten& written, bool voidSession = false) {
  return ThroughFrame(written.fBody, written.fCoded, written.fRealTime, written.fRequest, voidSession);
}

// The payload a frame gave, without its trailing byte.
inline Bytes Payload(const Bytes& received) {
  return received.empty() ? received : Bytes(received.begin(), received.end() - 1);
}

// Writes, frames and reads back into `into`; the payload must come back
// unchanged and be read to its end.
inline void RoundTrip(const CMolecule& from, CMolecule& into) {
  const SWritten written = Write(from);
  const Bytes received = ThroughFrame(written);
  ASSERT_EQ(received.size(), written.fBody.size() + 1);
  EXPECT_EQ(Payload(received), written.fBody);
  EXPECT_EQ(ReadInto(into, received, false), written.fBody.size());
}

using Maker = std::function<CMolecule*()>;
using MakeMolecule = std::function<std::unique_ptr<CMolecule>()>;

template <class TMolecule, class... TArgs>
MakeMolecule Make(TArgs... args) {
  return [=] { return std::unique_ptr<CMolecule>(new TMolecule(args...)); };
}

// A molecule and the body it must write, after the id byte.
struct BodyExample {
  const char* what;
  Maker make;
  Bytes body;
};

inline void ExpectBodies(const std::vector<BodyExample>& examples) {
  for (const auto& example : examples) {
    std::unique_ptr<CMolecule> molecule(example.make());
    EXPECT_EQ(After(Body(*molecule)), example.body) << example.what;
  }
}

// Every cut of each valid body (id first), read by a new molecule without
// the trailing byte, throws XMStreamOverflow.
inline void ExpectEveryCutThrows(const std::vector<std::pair<Bytes, Maker>>& cases) {
  for (const auto& [body, make] : cases) {
    for (size_t cut = 1; cut < body.size(); ++cut) {
      std::unique_ptr<CMolecule> molecule(make());
      EXPECT_THROW(ReadInto(*molecule, Bytes(body.begin(), body.begin() + long(cut)), false), XMStreamOverflow)
          << int(body[0]) << " cut " << cut;
    }
  }
}

// Bytes from a text of bits ("1 0000001 ..."; spaces ignored), the last
// byte filled with zero bits.
inline Bytes BitsToBytes(const std::string& bits) {
  Bytes bytes;
  int used = 8;
  for (const char c : bits) {
    if (c != '0' && c != '1') continue;
    if (used == 8) {
      bytes.push_back(0);
      used = 0;
    }
    if (c == '1') bytes.back() |= static_cast<unsigned char>(0x80u >> used);
    ++used;
  }
  return bytes;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Builds a body field by field, most significant bit first.
class CBitWriter {
 public:
  CBitWriter& Put(unsigned width, unsigned value) {
    for (unsigned k = width; k-- > 0;) {
      if (fBits % 8 == 0) fBytes.push_back(0);
      if ((value >> k) & 1u) fBytes.back() |= static_cast<unsigned char>(0x80u >> (fBits % 8));
      ++fBits;
    }
    return *this;
  }
  CBitWriter& Byte(unsigned value) {
    fBits = (fBits + 7) / 8 * 8;
    return Put(8, value);
  }
  CBitWriter& Text(const std::string& text, bool terminator) {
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

// Takes a body apart field by field as the protocol describes it, from
// `startBit` on. Reading past the body fails the test and gives 0.
class CBitReader {
 public:
  explicit CBitReader(const Bytes& body, std::size_t startBit = 0) : fBody(body), fPosition(startBit) {}

  unsigned Bits(unsigned width) {
    unsigned value = 0;
    for (unsigned k = 0; k < width; ++k) {
      if (fPosition / 8 >= fBody.size()) {
        ADD_FAILURE() << "decoder ran past the body at bit " << fPosition;
        return 0;
      }
      value = (value << 1) | ((fBody[fPosition / 8] >> (7 - fPosition % 8)) & 1u);
      ++fPosition;
    }
    return value;
  }
  bool Bit() { return Bits(1) != 0; }
  unsigned Byte() {
    fPosition = (fPosition + 7) / 8 * 8;
    return Bits(8);
  }
  // Up to 16 characters, ending at a zero byte (consumed).
  std::string Name() {
    std::string text;
    for (int i = 0; i < 16; ++i) {
      const unsigned c = Byte();
      if (c == 0) break;
      text.push_back(static_cast<char>(c));
    }
    return text;
  }
  std::size_t Position() const { return fPosition; }
  // Every byte of the body was taken.
  bool AtEnd() const { return (fPosition + 7) / 8 == fBody.size(); }

 private:
  const Bytes& fBody;
  std::size_t fPosition;
};

// Receivers exist only as names below the patch and synth layers; the
// molecules pass them on untouched, so any address stands in for one.
template <class TReceiver>
TReceiver& StandIn() {
  alignas(16) static unsigned char storage[64];
  return *reinterpret_cast<TReceiver*>(storage);
}

#define MOLTEST_RECORD(Prefix, Name, Class, Receiver) \
  void Prefix##Name(Receiver&, const Class& molecule) override { Note(#Prefix #Name, &molecule); }
#define MOLTEST_PATCH_RECORD(Name, Class) \
  void Handle##Name(const Class& molecule) override { Note("Handle" #Name, &molecule); }

// Records every handler call of the patch, the synth model and the patch
// file writer by name, with the molecule it was given. It stands in for the
// patch a molecule is handed, and is installed as the synth model's and the
// file writer's handler while it lives.
class CRecordingHandlers : public CPatchMoleculeHandlerABC,
                           public CSynthMoleculeHandlerABC,
                           public CFileMoleculeHandlerABC {
 public:
  CRecordingHandlers() {
    CSynthMoleculeHandlerABC::Install(this);
    CFileMoleculeHandlerABC::Install(this);
  }
  ~CRecordingHandlers() override {
    CSynthMoleculeHandlerABC::Install(nullptr);
    CFileMoleculeHandlerABC::Install(nullptr);
  }
  CRecordingHandlers(const CRecordingHandlers&) = delete;
  CRecordingHandlers& operator=(const CRecordingHandlers&) = delete;

  MOLTEST_PATCH_RECORD(KnobMapDump, CMKnobMapDump)
  MOLTEST_PATCH_RECORD(CtrlMapDump, CMCtrlMapDump)
  MOLTEST_PATCH_RECORD(MorphMapDump, CMMorphMapDump)
  MOLTEST_PATCH_RECORD(PatchHeaderDump, CMPatchHeaderDump)
  MOLTEST_PATCH_RECORD(PatchNameDump, CMPatchNameDump)
  MOLTEST_PATCH_RECORD(CurrentNotesDump, CMCurrentNotesDump)
  MOLTEST_PATCH_RECORD(CableConnect, CMCableConnect)
  MOLTEST_PATCH_RECORD(CableDelete, CMCableDelete)
  MOLTEST_PATCH_RECORD(CableRecolor, CMCableRecolor)
  MOLTEST_PATCH_RECORD(CableDump, CMCableDump)
  MOLTEST_PATCH_RECORD(ModuleNew, CMModuleNew)
  MOLTEST_PATCH_RECORD(ModuleMove, CMModuleMove)
  MOLTEST_PATCH_RECORD(ModuleDelete, CMModuleDelete)
  MOLTEST_PATCH_RECORD(ModuleName, CMModuleName)
  MOLTEST_PATCH_RECORD(ModuleRecolor, CMModuleRecolor)
  MOLTEST_PATCH_RECORD(ModuleABCode, CMModuleABCode)
  MOLTEST_PATCH_RECORD(ModuleDump, CMModuleDump)
  MOLTEST_PATCH_RECORD(ModuleParamDump, CMModuleParamDump)
  MOLTEST_PATCH_RECORD(ModuleNameDump, CMModuleNameDump)
  MOLTEST_PATCH_RECORD(ModuleCustomDataDump, CMModuleCustomDataDump)
  MOLTEST_PATCH_RECORD(ParamFocusDump, CMParamFocusDump)
  MOLTEST_PATCH_RECORD(ParamChange, CMParamChange)
  MOLTEST_PATCH_RECORD(MorphChange, CMMorphChange)
  MOLTEST_PATCH_RECORD(CustomData, CMCustomData)
  MOLTEST_PATCH_RECORD(KnobAssign, CMKnobAssign)
  MOLTEST_PATCH_RECORD(KnobDeassign, CMKnobDeassign)
  MOLTEST_PATCH_RECORD(CtrlAssign, CMCtrlAssign)
  MOLTEST_PATCH_RECORD(CtrlDeassign, CMCtrlDeassign)
  MOLTEST_PATCH_RECORD(MorphAssign, CMMorphAssign)
  MOLTEST_PATCH_RECORD(MorphKeyboardAssign, CMMorphKeyboardAssign)

  void HandleSessionNumberDump(CSynth&, const CMSessionNumberDump& m, TSlotOrNone slot) override {
    Note("HandleSessionNumberDump", &m);
    fSlot = slot;
  }
  MOLTEST_RECORD(Handle, SessionPatchRelease, CMSessionPatchRelease, CSynth)
  MOLTEST_RECORD(Handle, SlotSelectionDump, CMSlotSelectionDump, CSynth)
  MOLTEST_RECORD(Handle, SlotFocusDump, CMSlotFocusDump, CSynth)
  MOLTEST_RECORD(Handle, NumberOfVoicesDump, CMNumberOfVoicesDump, CSynth)
  MOLTEST_RECORD(Handle, SynthDataDump, CMSynthDataDump, CSynth)
  MOLTEST_RECORD(Handle, FlashDataDump, CMFlashDataDump, CSynth)
  MOLTEST_RECORD(Handle, FlashDeleteDump, CMFlashDeleteDump, CSynth)
  MOLTEST_RECORD(Handle, FlashCommandResult, CMFlashCommandResult, CSynth)
  void HandleFlashUsageDump(CSynth&, uint16_t usage) override {
    Note("HandleFlashUsageDump", nullptr);
    fUsage = usage;
  }
  void HandleDumpDownOK(CSynth&) override { Note("HandleDumpDownOK", nullptr); }
  void HandleMemoryProtected(CSynth&) override { Note("HandleMemoryProtected", nullptr); }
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

  MOLTEST_RECORD(Write, KnobDump, CMKnobMapDump, CPatchFilePort)
  MOLTEST_RECORD(Write, CtrlDump, CMCtrlMapDump, CPatchFilePort)
  MOLTEST_RECORD(Write, MorphDump, CMMorphMapDump, CPatchFilePort)
  MOLTEST_RECORD(Write, HeaderDump, CMPatchHeaderDump, CPatchFilePort)
  MOLTEST_RECORD(Write, CurrentNotesDump, CMCurrentNotesDump, CPatchFilePort)
  MOLTEST_RECORD(Write, CableDump, CMCableDump, CPatchFilePort)
  MOLTEST_RECORD(Write, ModuleDump, CMModuleDump, CPatchFilePort)
  MOLTEST_RECORD(Write, ParameterDump, CMModuleParamDump, CPatchFilePort)
  MOLTEST_RECORD(Write, NameDump, CMModuleNameDump, CPatchFilePort)
  MOLTEST_RECORD(Write, CustomDataMapDump, CMModuleCustomDataDump, CPatchFilePort)

  std::vector<std::string> fCalls;
  const void* fLast = nullptr;  // the molecule of the last call (the whole molecule)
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

#undef MOLTEST_RECORD
#undef MOLTEST_PATCH_RECORD

// A small module type table, installed while it lives. Each type lists the
// largest value of each of its parameters.
class CTestParamLayout : public CModuleParamLayoutInterface {
 public:
  CTestParamLayout() : fOuter(gLayout) {
    fMaxima[1] = {};                   // a type without parameters
    fMaxima[7] = {1, 127, 3};          // a switch, a knob, four choices
    fMaxima[9] = {2, 4, 7, 8, 15, 16, 31, 32, 63, 64};
    fMaxima[127] = {127, 1};           // the highest type id
    gLayout = this;
  }
  ~CTestParamLayout() override { gLayout = fOuter; }
  CTestParamLayout(const CTestParamLayout&) = delete;
  CTestParamLayout& operator=(const CTestParamLayout&) = delete;

  bool IsTypeRegistered(unsigned char type) const override { return fMaxima.count(type) != 0; }
  unsigned char GetParamCount(unsigned char type) const override {
    return static_cast<unsigned char>(fMaxima.at(type).size());
  }
  TParamValue GetMaxParamValue(unsigned char type, unsigned char index) const override {
    return fMaxima.at(type).at(index);
  }

  std::map<unsigned char, std::vector<unsigned char>> fMaxima;

 private:
  const CModuleParamLayoutInterface* fOuter;
};

inline CMModuleParamDump::TParamList* Values(std::initializer_list<unsigned char> values) {
  auto* list = new CMModuleParamDump::TParamList;
  for (const unsigned char v : values) list->push_back(v);
  return list;
}

inline CCustomData Custom(std::initializer_list<unsigned char> bytes) {
  CCustomData data;
  for (const unsigned char b : bytes) data.WriteCustomData(b);
  return data;
}

}  // namespace moltest
