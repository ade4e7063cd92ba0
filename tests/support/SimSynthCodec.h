#pragma once
// The simulated synthesizer's own codec: the system-exclusive frame, the
// bit-packed message bodies and the version handshake, written for the
// simulator alone. It shares no code with the editor's message classes or
// frame functions, so a fault in the editor's coding cannot hide behind the
// same fault here.
//
// Everything is plain values: a message body is the id byte followed by its
// fields; the structures below are the decoded forms the tests inspect.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace simsynth {

using Bytes = std::vector<unsigned char>;

// A body that cannot be read: too short, an unknown id, a module type whose
// parameters the simulator does not know.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Message ids the simulator reads or writes.
namespace id {
constexpr unsigned char kSynthDataRequest = 2, kSynthDataDump = 3, kVoicesRequest = 4, kVoicesDump = 5,
                        kSlotSelectionRequest = 6, kSlotSelectionDump = 7, kSlotFocusRequest = 8, kSlotFocusDump = 9,
                        kFlashLoad = 10, kFlashStore = 11, kFlashDelete = 12, kFlashCommandResult = 13,
                        kFlashUsage = 19, kFlashDataRequest = 20, kFlashDeleteDump = 21, kFlashDataDump = 22,
                        kFlashDumpRequest = 23, kFlashDumpMarker = 24, kPatchHeaderRequest = 32, kPatchHeaderDump = 33,
                        kCtrlAssign = 34, kCtrlDeassign = 35, kKnobAssign = 37, kKnobDeassign = 38, kPatchNameDump = 39,
                        kPatchNameRequest = 40, kModuleABCode = 42, kParamFocusRequest = 46, kParamFocusDump = 47,
                        kModuleNew = 48, kModuleRecolor = 49, kModuleDelete = 50, kModuleName = 51, kModuleMove = 52,
                        kSessionNumberRequest = 53, kSessionNumberDump = 54, kDumpDestination = 55,
                        kSessionPatchRelease = 56, kParamChange = 64, kCustomData = 66, kMorphChange = 67,
                        kModuleDump = 74, kModuleRequest = 75, kModuleParamRequest = 76, kModuleParamDump = 77,
                        kModuleNameRequest = 78, kModuleCustomDataRequest = 79, kCableConnect = 80, kCableDelete = 81,
                        kCableDump = 82, kCableRequest = 83, kCableRecolor = 84, kSendCtrlSnap = 85, kPlayNote = 86,
                        kModuleNameDump = 90, kModuleCustomDataDump = 91, kCtrlMapDump = 96, kCtrlMapRequest = 97,
                        kKnobMapDump = 98, kKnobMapRequest = 99, kMorphAssign = 100, kMorphMapDump = 101,
                        kMorphMapRequest = 102, kMorphKeyboardAssign = 103, kCurrentNotesRequest = 104,
                        kCurrentNotesDump = 105, kFlushBlink = 112;
// Answer tokens inside a payload.
constexpr unsigned char kException = 0x7E, kAck = 0x7F;
// LED blink payloads.
constexpr unsigned char kBlinkDual = 0x39, kBlinkMulti = 0x3A;
}  // namespace id

// Whether a body with this id needs 8-to-7 coding (it may hold bytes with
// the top bit set).
bool NeedsCoding(unsigned char moleculeId);
// Whether the synthesizer's copy of this kind goes to the slot's patch
// (stamped with the slot's session) rather than to the synthesizer model.
bool IsPatchKind(unsigned char moleculeId);
// The dumps a slot keeps: coded patch kinds (header, area dumps, maps,
// notes).
bool IsPatchDump(unsigned char moleculeId);

// ---------------------------------------------------------------------------
// Bits, most significant first, as every body is packed.

class BitWriter {
 public:
  void Bits(unsigned width, unsigned value);  // width 1..8
  void Bit(bool bit) { Bits(1, bit ? 1 : 0); }
  void SignedBits(unsigned width, int value) { Bits(width, static_cast<unsigned>(value) & ((1u << width) - 1)); }
  void PadToByte();
  void Byte(unsigned value) {
    PadToByte();
    Bits(8, value & 0xFF);
  }
  // At most `max` characters, then a zero byte when shorter.
  void String(const std::string& text, size_t max = 16);
  const Bytes& Data() const { return fData; }

 private:
  Bytes fData;
  unsigned fBit = 0;  // bits used in the last byte, 0 = byte boundary
};

class BitReader {
 public:
  BitReader(const unsigned char* data, size_t size) : fData(data), fSize(size) {}
  unsigned Bits(unsigned width);
  bool Bit() { return Bits(1) != 0; }
  int SignedBits(unsigned width);
  void ToByte();
  unsigned Byte() {
    ToByte();
    return Bits(8);
  }
  std::string String(size_t max = 16);
  // Bytes used so far, a partly read byte counted whole.
  size_t UsedBytes() const { return (fPos + 7) / 8; }

 private:
  const unsigned char* fData;
  size_t fSize;
  size_t fPos = 0;  // in bits
};

// ---------------------------------------------------------------------------
// The frame.

namespace frame {
constexpr unsigned char kMaker = 0x33, kModel = 0x06;
constexpr unsigned char kSlotMask = 0x03, kBegin = 0x04, kEnd = 0x08, kChecksum = 0x10, kCoded = 0x20,
                        kNewSyntax = 0x40, kVoid = 0x40;
}  // namespace frame

Bytes Code8To7(const Bytes& in);
Bytes Decode7To8(const unsigned char* in, size_t n);
unsigned char Checksum(const unsigned char* bytes, size_t n);  // sum mod 128

struct FrameInfo {
  unsigned char slot = 0;
  bool begin = true;
  bool end = true;       // the editor's bubble end; the synthesizer's "answer complete"
  bool checksum = true;  // every message but a real-time one
  bool coded = false;    // 8-to-7
  bool voidSession = true;
  unsigned char sessionOrCount = 0;  // 0..63
};

Bytes Pack(const Bytes& payload, const FrameInfo& info);

// A received frame, taken apart.
struct Frame {
  FrameInfo info;
  bool hasChecksum = false;
  bool checksumOK = false;
  Bytes payload;  // decoded
};
// Whether the bytes are a synthesizer frame (maker, model, new-syntax flag).
bool IsFrame(const Bytes& message);
// Throws DecodeError for a frame too short to hold a header.
Frame Unpack(const Bytes& message);

// ---------------------------------------------------------------------------
// The version handshake.

struct VersionRequest {
  unsigned char major = 0, minorRevision = 0;
};
bool IsVersionRequest(const Bytes& message, VersionRequest* request = nullptr);
Bytes MakeVersionRequest(unsigned char major, unsigned char minorRevision);

struct VersionAnswer {
  unsigned char verHigh = 0, verLow = 0, snGroup = 0, snHigh = 0, snLow = 0;
  int model = -1;  // 0 keyboard, 1 rack, 2 small; -1 in the 11-byte form
};
Bytes MakeVersionAnswer(const VersionAnswer& answer);
bool IsVersionAnswer(const Bytes& message, VersionAnswer* answer = nullptr);

// ---------------------------------------------------------------------------
// Decoded bodies. Areas: 0 common, 1 voice; contexts add 2 for the toolbar.

struct ModuleEntry {
  unsigned char type = 0, id = 0, x = 0, y = 0;
  bool operator==(const ModuleEntry&) const = default;
};
struct ModuleDump {
  unsigned char area = 1;
  std::vector<ModuleEntry> modules;
  bool operator==(const ModuleDump&) const = default;
};

struct ParamEntry {
  unsigned char type = 0;
  std::vector<unsigned char> values;
  bool operator==(const ParamEntry&) const = default;
};
struct ParamDump {
  unsigned char area = 1;
  std::map<unsigned char, ParamEntry> modules;  // by module id
  bool operator==(const ParamDump&) const = default;
};

struct NameDump {
  unsigned char area = 1;
  std::map<unsigned char, std::string> names;
  bool operator==(const NameDump&) const = default;
};

struct CustomDump {
  unsigned char area = 1;
  std::map<unsigned char, Bytes> data;
  bool operator==(const CustomDump&) const = default;
};

struct Cable {
  unsigned char color = 0;
  unsigned char fromModule = 0, fromConnector = 0;
  bool fromOutput = true;
  unsigned char toModule = 0, toConnector = 0;  // always an input in a dump
  bool operator==(const Cable&) const = default;
};
struct CableDump {
  unsigned char area = 1;
  std::vector<Cable> cables;
  bool operator==(const CableDump&) const = default;
};

struct ParamRef {
  unsigned char context = 0, module = 0, param = 0;
  bool operator==(const ParamRef&) const = default;
};
struct KnobMap {
  std::array<std::optional<ParamRef>, 23> knobs;
  bool operator==(const KnobMap&) const = default;
};
struct CtrlEntry {
  unsigned char ctrl = 0;
  ParamRef param;
  bool operator==(const CtrlEntry&) const = default;
};
struct CtrlMap {
  std::vector<CtrlEntry> entries;
  bool operator==(const CtrlMap&) const = default;
};
struct MorphEntry {
  bool voiceArea = true;
  unsigned char module = 0, param = 0, group = 0;
  int range = 0;  // -128..127
  bool operator==(const MorphEntry&) const = default;
};
struct MorphMap {
  std::array<unsigned char, 4> values{};
  std::array<unsigned char, 4> keyboard{};  // 0 off, 1 velocity, 2 note
  std::vector<MorphEntry> entries;
  bool operator==(const MorphMap&) const = default;
};

struct PatchHeader {
  unsigned char kbMin = 0, kbMax = 127, velMin = 0, velMax = 127, bendRange = 2, portamentoTime = 0;
  bool portamentoAuto = false, pedalSustain = true;
  unsigned char voices = 1;          // 1..32
  unsigned splitter = 600;           // 0..16383
  int octaveShift = 0;               // -2..2 (the field holds 0..7)
  unsigned char cableColors = 0x7F;  // bit i = colour i visible
  bool monoRetrigger = true, polyRetrigger = true;
  unsigned char morphGroups = 0x0F;
  bool operator==(const PatchHeader&) const = default;
};

struct Voice {
  unsigned char note = 64, velOn = 0, velOff = 0;
  bool operator==(const Voice&) const = default;
};
struct CurrentNotes {
  Voice mono;
  std::vector<Voice> poly{Voice{}};  // 1..32 voices
  bool operator==(const CurrentNotes&) const = default;
};

struct SlotSettings {
  unsigned char channel = 0;  // 0..15
  bool midiOn = false;
  std::array<unsigned char, 4> routes{0, 1, 2, 3};
  bool operator==(const SlotSettings&) const = default;
};
struct SynthSettings {
  bool internalClock = true;
  unsigned char velSenseMin = 0, velSenseMax = 127;
  bool blinkOn = true;
  unsigned char clockRate = 128;
  bool localOn = true, selectedSlotsKeyboard = false, sustainInverted = false;
  unsigned char beatDivider = 4;  // 1..32
  int masterTune = 0;             // -100..100
  bool receiveProgramChange = true, sendProgramChange = true, knobHook = true;
  std::string name;
  std::array<SlotSettings, 4> slots{};
  bool operator==(const SynthSettings&) const = default;
};

struct FlashName {
  unsigned char bank = 0, program = 0;
  std::string name;
  bool operator==(const FlashName&) const = default;
};
struct FlashDataDump {
  bool response = true;
  bool endOfData = true;  // item 4; else item 5
  std::vector<FlashName> names;
  bool operator==(const FlashDataDump&) const = default;
};

// Module types whose parameter dump the simulator can read: the largest
// value of each parameter, in order. Tests register the types they use, or
// take the editor's own (SimSynthEditorTypes.h).
class ModuleTypes {
 public:
  void Set(unsigned char type, std::vector<unsigned char> maxima) { fTypes[type] = std::move(maxima); }
  const std::vector<unsigned char>* Find(unsigned char type) const;
  static unsigned BitsFor(unsigned char max);

 private:
  std::map<unsigned char, std::vector<unsigned char>> fTypes;
};

// Encoders give the whole body, id first; decoders take it, id first, and
// check the id.
Bytes Encode(const ModuleDump& dump);
Bytes Encode(const ParamDump& dump, const ModuleTypes& types);
Bytes Encode(const NameDump& dump);
Bytes Encode(const CustomDump& dump);
Bytes Encode(const CableDump& dump);
Bytes Encode(const KnobMap& map);
Bytes Encode(const CtrlMap& map);
Bytes Encode(const MorphMap& map);
Bytes Encode(const PatchHeader& header);
Bytes Encode(const CurrentNotes& notes);
Bytes Encode(const SynthSettings& settings);
Bytes Encode(const FlashDataDump& dump);
Bytes EncodePatchName(const std::string& name);

ModuleDump DecodeModuleDump(const Bytes& body);
ParamDump DecodeParamDump(const Bytes& body, const ModuleTypes& types);
NameDump DecodeNameDump(const Bytes& body);
CustomDump DecodeCustomDump(const Bytes& body);
CableDump DecodeCableDump(const Bytes& body);
KnobMap DecodeKnobMap(const Bytes& body);
CtrlMap DecodeCtrlMap(const Bytes& body);
MorphMap DecodeMorphMap(const Bytes& body);
PatchHeader DecodePatchHeader(const Bytes& body);
CurrentNotes DecodeCurrentNotes(const Bytes& body);
SynthSettings DecodeSynthSettings(const Bytes& body);
FlashDataDump DecodeFlashDataDump(const Bytes& body);
std::string DecodePatchName(const Bytes& body);

// Length of the body that starts at `data` (its id byte), read within
// `size` bytes. Throws DecodeError for an id the synthesizer does not take,
// a body cut short or a parameter dump of an unknown type.
size_t BodyLength(const unsigned char* data, size_t size, const ModuleTypes& types);
// Splits a payload into bodies. Stops at an acknowledge (0x7F).
std::vector<Bytes> SplitBodies(const Bytes& payload, const ModuleTypes& types);

}  // namespace simsynth
