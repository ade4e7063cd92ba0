/*
 * Turns MIDI system exclusive messages into plain structs and back, keeping no state between
 * calls. For an incoming message, IsFrame recognizes it, Unpack strips the frame and undoes the
 * 7-bit coding, SplitBodies cuts the payload into bodies, and a Decode function reads one body.
 * For an outgoing one, Encode builds a body and Pack frames it. Both directions rest on BitWriter
 * and BitReader, which lay fields of odd widths end to end, most significant bit first, so an
 * encoder and its reader must agree on the order and width of their fields. Input that ends too
 * soon raises DecodeError.
 */
#include "support/SimSynthCodec.h"

#include <algorithm>

namespace simsynth {

namespace {

// Every kind the synthesizer reads or writes: the body's whole length with
// its id (0: read it to find out), whether it needs 8-to-7 coding, whether
// the synthesizer's copy goes to the slot's patch.
struct KindInfo {
  unsigned char id;
  // In bytes. A length other than 0 is taken as it stands, without a look at the body's content; 0
  // sends BodyLength to its switch, so a new kind with 0 needs a case there too.
  unsigned char length;
  bool coded;
  bool patch;
};

// An id that is not in this table stops SplitBodies with a DecodeError, because without a length
// the start of the next body can't be found.
constexpr KindInfo kKinds[] = {
    {id::kSynthDataRequest, 1, false, false},
    {id::kSynthDataDump, 0, true, false},
    {id::kVoicesRequest, 1, false, false},
    {id::kVoicesDump, 5, false, false},
    {id::kSlotSelectionRequest, 1, false, false},
    {id::kSlotSelectionDump, 2, false, false},
    {id::kSlotFocusRequest, 1, false, false},
    {id::kSlotFocusDump, 2, false, false},
    {id::kFlashLoad, 4, false, false},
    {id::kFlashStore, 4, false, false},
    {id::kFlashDelete, 4, false, false},
    {id::kFlashCommandResult, 5, false, false},
    {id::kFlashUsage, 3, false, false},
    {id::kFlashDataRequest, 3, false, false},
    {id::kFlashDeleteDump, 3, false, false},
    {id::kFlashDataDump, 0, false, false},
    {id::kFlashDumpRequest, 3, false, false},
    {id::kFlashDumpMarker, 0, false, false},
    {id::kPatchHeaderRequest, 1, false, false},
    {id::kPatchHeaderDump, 11, true, true},
    {id::kCtrlAssign, 5, false, true},
    {id::kCtrlDeassign, 2, false, true},
    {id::kKnobAssign, 4, false, true},
    {id::kKnobDeassign, 2, false, true},
    {id::kPatchNameDump, 0, false, true},
    {id::kPatchNameRequest, 1, false, false},
    {id::kModuleABCode, 4, false, false},
    {id::kParamFocusRequest, 1, false, false},
    {id::kParamFocusDump, 5, false, true},
    {id::kModuleNew, 0, false, false},
    {id::kModuleRecolor, 4, false, false},
    {id::kModuleDelete, 3, false, false},
    {id::kModuleName, 0, false, false},
    {id::kModuleMove, 5, false, false},
    {id::kSessionNumberRequest, 1, false, false},
    {id::kSessionNumberDump, 2, false, false},
    {id::kDumpDestination, 0, false, false},
    {id::kSessionPatchRelease, 3, false, false},
    {id::kParamChange, 5, false, true},
    {id::kCustomData, 0, true, false},
    {id::kMorphChange, 6, false, true},
    {id::kModuleDump, 0, true, true},
    {id::kModuleRequest, 2, false, false},
    {id::kModuleParamRequest, 2, false, false},
    {id::kModuleParamDump, 0, true, true},
    {id::kModuleNameRequest, 2, false, false},
    {id::kModuleCustomDataRequest, 2, false, false},
    {id::kCableConnect, 6, false, false},
    {id::kCableDelete, 6, false, false},
    {id::kCableDump, 0, true, true},
    {id::kCableRequest, 2, false, false},
    {id::kCableRecolor, 6, false, false},
    {id::kSendCtrlSnap, 1, false, false},
    {id::kPlayNote, 3, false, false},
    {id::kModuleNameDump, 0, true, true},
    {id::kModuleCustomDataDump, 0, true, true},
    {id::kCtrlMapDump, 0, true, true},
    {id::kCtrlMapRequest, 1, false, false},
    {id::kKnobMapDump, 0, true, true},
    {id::kKnobMapRequest, 1, false, false},
    {id::kMorphAssign, 7, false, false},
    {id::kMorphMapDump, 0, true, true},
    {id::kMorphMapRequest, 1, false, false},
    {id::kMorphKeyboardAssign, 3, false, false},
    {id::kCurrentNotesRequest, 1, false, false},
    {id::kCurrentNotesDump, 0, true, true},
    {id::kFlushBlink, 1, false, false},
};

// Gives null for an unknown id. NeedsCoding and IsPatchKind turn that into false, while BodyLength
// throws.
const KindInfo* FindKind(unsigned char m) {
  for (const KindInfo& kind : kKinds)
    if (kind.id == m) return &kind;
  return nullptr;
}

}  // namespace

bool NeedsCoding(unsigned char m) {
  const KindInfo* kind = FindKind(m);
  return kind && kind->coded;
}

bool IsPatchKind(unsigned char m) {
  const KindInfo* kind = FindKind(m);
  return kind && kind->patch;
}

// Needs both flags: a synth data dump is coded but belongs to no patch, and a parameter change
// belongs to a patch but is not coded, so neither counts.
bool IsPatchDump(unsigned char m) { return NeedsCoding(m) && IsPatchKind(m); }

// ---------------------------------------------------------------------------

void BitWriter::Bits(unsigned width, unsigned value) {
  // fBit is the next free bit of the last byte, counted from the top, and 0 means that a new byte
  // must be started. Bits of value above width are dropped. On an empty writer, Bits(3, 5) appends
  // a zero byte, sets 0x80 and 0x20, and leaves 0xA0 with fBit at 3.
  for (unsigned i = width; i-- > 0;) {
    if (fBit == 0) fData.push_back(0);
    if ((value >> i) & 1u) fData.back() |= static_cast<unsigned char>(0x80u >> fBit);
    fBit = (fBit + 1) & 7;
  }
}

// The rest of the last byte is already zero, since bytes are appended as 0, so restarting the
// count is enough. At a byte boundary this adds nothing.
void BitWriter::PadToByte() { fBit = 0; }

// The closing 0 is written only when the text is shorter than max; a text of full length ends by
// its count. BitReader::String must therefore be called with the same max, or it would take the
// bytes that follow for text.
void BitWriter::String(const std::string& text, size_t max) {
  PadToByte();
  const size_t n = std::min(text.size(), max);
  for (size_t i = 0; i < n; ++i) Bits(8, static_cast<unsigned char>(text[i]) & 0x7F);
  if (n < max) Bits(8, 0);
}

unsigned BitReader::Bits(unsigned width) {
  // This check keeps the decoders inside the buffer: they trust the counts they read, and a count
  // that is too large ends here. It comes before fPos moves, so a failed read consumes nothing.
  if (fPos + width > fSize * 8) throw DecodeError("body cut short");
  unsigned value = 0;
  for (unsigned i = 0; i < width; ++i, ++fPos) value = (value << 1) | ((fData[fPos / 8] >> (7 - fPos % 8)) & 1u);
  return value;
}

// Reads two's complement: with width 8, the bits 0xFE give 254, the top bit is set, and 254 - 256
// makes -2.
int BitReader::SignedBits(unsigned width) {
  const unsigned value = Bits(width);
  return (value & (1u << (width - 1))) ? static_cast<int>(value) - (1 << width) : static_cast<int>(value);
}

// Rounds up to the next byte boundary: position 9 becomes 16, and 8 stays 8.
void BitReader::ToByte() { fPos = (fPos + 7) / 8 * 8; }

std::string BitReader::String(size_t max) {
  ToByte();
  std::string text;
  // Stopping at max leaves the next byte unread, as the writer puts no 0 after a text of full
  // length.
  while (text.size() < max) {
    const unsigned c = Bits(8);
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// ---------------------------------------------------------------------------

Bytes Code8To7(const Bytes& in) {
  // Regroups the bits seven at a time so that the top bit of each output byte is clear, as MIDI
  // demands of data bytes. A short last group is moved to the high end and filled with zeros: the
  // single byte 0xFF becomes 0x7F, then one remaining bit shifted by 6, 0x40.
  BitReader reader(in.data(), in.size());
  Bytes out;
  const size_t bits = in.size() * 8;
  for (size_t done = 0; done < bits; done += 7) {
    const unsigned take = static_cast<unsigned>(std::min<size_t>(7, bits - done));
    out.push_back(static_cast<unsigned char>(reader.Bits(take) << (7 - take)));
  }
  return out;
}

Bytes Decode7To8(const unsigned char* in, size_t n) {
  BitWriter writer;
  for (size_t i = 0; i < n; ++i) writer.Bits(7, in[i] & 0x7F);
  Bytes out = writer.Data();
  // Rounding down restores the exact length that went into Code8To7. Two coded bytes hold 14 bits,
  // which the writer spreads over two bytes, but 14 / 8 leaves the one real byte.
  out.resize(n * 7 / 8);  // the fill bits of a short last group carry nothing
  return out;
}

// Sums whatever range it is given and keeps the low seven bits. Pack and Unpack both pass the
// bytes from 0xF0 up to the last payload byte, and have to agree on that.
unsigned char Checksum(const unsigned char* bytes, size_t n) {
  unsigned sum = 0;
  for (size_t i = 0; i < n; ++i) sum += bytes[i];
  return static_cast<unsigned char>(sum & 0x7F);
}

// With info.coded off the payload is copied unchanged, so it must already consist of bytes below
// 0x80; a higher one would break the system exclusive message.
Bytes Pack(const Bytes& payload, const FrameInfo& info) {
  unsigned char flags = frame::kNewSyntax | (info.slot & frame::kSlotMask);
  if (info.begin) flags |= frame::kBegin;
  if (info.end) flags |= frame::kEnd;
  if (info.coded) flags |= frame::kCoded;
  if (info.checksum) flags |= frame::kChecksum;
  // The low six bits carry the session number or count, and the void flag is added after the mask
  // so that a large number can't disturb it.
  unsigned char session = info.sessionOrCount & 0x3F;
  if (info.voidSession) session |= frame::kVoid;
  Bytes out{0xF0, frame::kMaker, flags, frame::kModel, session};
  const Bytes body = info.coded ? Code8To7(payload) : payload;
  out.insert(out.end(), body.begin(), body.end());
  // Must come after the body and before the 0xF7, which the sum does not cover.
  if (info.checksum) out.push_back(Checksum(out.data(), out.size()));
  out.push_back(0xF7);
  return out;
}

// Six bytes are the least a frame can have: five of header and the 0xF7. Version messages have 0
// as their third byte, so the new-syntax test keeps them out. The checksum is not looked at here.
bool IsFrame(const Bytes& m) {
  return m.size() >= 6 && m[0] == 0xF0 && m[1] == frame::kMaker && m[3] == frame::kModel && (m[2] & 0x80) == 0 &&
         (m[2] & frame::kNewSyntax) != 0 && m.back() == 0xF7;
}

// Checks lengths but not the maker, model or syntax bytes, so call IsFrame first. A wrong checksum
// is no error: it is reported in checksumOK and the payload is still decoded, which leaves the
// decision to the caller.
Frame Unpack(const Bytes& m) {
  if (m.size() < 6) throw DecodeError("frame too short");
  Frame f;
  const unsigned char flags = m[2];
  f.info.slot = flags & frame::kSlotMask;
  f.info.begin = (flags & frame::kBegin) != 0;
  f.info.end = (flags & frame::kEnd) != 0;
  f.info.coded = (flags & frame::kCoded) != 0;
  f.info.checksum = f.hasChecksum = (flags & frame::kChecksum) != 0;
  f.info.voidSession = (m[4] & frame::kVoid) != 0;
  f.info.sessionOrCount = m[4] & 0x3F;
  size_t end = m.size() - 1;  // the 0xF7
  if (f.hasChecksum) {
    // Without this, a six-byte message with the checksum flag would put end at 4, and the
    // subtraction end - 5 below would wrap to a huge length.
    if (m.size() < 7) throw DecodeError("frame too short for its checksum");
    --end;
    f.checksumOK = Checksum(m.data(), end) == m[end];
  }
  if (f.info.coded)
    f.payload = Decode7To8(m.data() + 5, end - 5);
  else
    f.payload.assign(m.begin() + 5, m.begin() + static_cast<std::ptrdiff_t>(end));
  return f;
}

// Pass null for request to test the message without taking its two version bytes.
bool IsVersionRequest(const Bytes& m, VersionRequest* request) {
  if (m.size() != 8 || m[0] != 0xF0 || m[1] != frame::kMaker || m[2] != 0 || m[3] != frame::kModel || m[4] != 0 ||
      m[7] != 0xF7)
    return false;
  if (request) *request = VersionRequest{m[5], m[6]};
  return true;
}

Bytes MakeVersionRequest(unsigned char major, unsigned char minorRevision) {
  return Bytes{0xF0, frame::kMaker, 0x00, frame::kModel, 0x00, major, minorRevision, 0xF7};
}

Bytes MakeVersionAnswer(const VersionAnswer& a) {
  Bytes out{0xF0, frame::kMaker, 0x00, frame::kModel, 0x01, a.verHigh, a.verLow, a.snGroup, a.snHigh, a.snLow};
  // A negative model leaves the byte out, which gives the old answer of 11 bytes instead of 12.
  // IsVersionAnswer tells the two apart by length and reports the missing model as -1.
  if (a.model >= 0) out.push_back(static_cast<unsigned char>(a.model));
  out.push_back(0xF7);
  return out;
}

bool IsVersionAnswer(const Bytes& m, VersionAnswer* answer) {
  if ((m.size() != 11 && m.size() != 12) || m[0] != 0xF0 || m[2] != 0 || m[4] != 1 || m.back() != 0xF7) return false;
  if (answer) *answer = VersionAnswer{m[5], m[6], m[7], m[8], m[9], m.size() == 12 ? m[10] : -1};
  return true;
}

// ---------------------------------------------------------------------------

const std::vector<unsigned char>* ModuleTypes::Find(unsigned char type) const {
  auto it = fTypes.find(type);
  return it == fTypes.end() ? nullptr : &it->second;
}

unsigned ModuleTypes::BitsFor(unsigned char max) {
  // Finds the smallest width that holds max, from 1 to 7. For 5 the shifts give 2, 1 and 0, so the
  // width is 3; a parameter whose maximum is 0 still takes one bit.
  unsigned bits = 1;
  while (bits < 7 && (max >> bits) != 0) ++bits;
  return bits;
}

namespace {

BitWriter Start(unsigned char moleculeId) {
  BitWriter w;
  w.Bits(8, moleculeId);
  return w;
}

// Leaves the reader just behind the id, where the Read functions expect it; BodyLength skips the
// id itself before it calls them.
BitReader Open(const Bytes& body, unsigned char moleculeId) {
  if (body.empty() || body[0] != moleculeId) throw DecodeError("wrong id");
  BitReader r(body.data(), body.size());
  r.Bits(8);
  return r;
}

// Area and count share one byte, so a dump can announce at most 127 entries. The encoders write
// one entry per element whatever the count says, so callers must stay within that.
void AreaAndCount(BitWriter& w, unsigned char area, size_t count) {
  w.Bit(area != 0);
  w.Bits(7, static_cast<unsigned>(count) & 0x7F);
}

// The values in a parameter dump carry no widths of their own. Without the type's maxima the end
// of the entry can't be found, so an unknown type has to stop the reading.
const std::vector<unsigned char>& NeedType(const ModuleTypes& types, unsigned char type) {
  const std::vector<unsigned char>* maxima = types.Find(type);
  if (maxima == nullptr) throw DecodeError("parameter dump of unknown module type " + std::to_string(type));
  return *maxima;
}

// Each decoder reads through one reader, so BodyLength can use them too.
ModuleDump ReadModuleDump(BitReader& r) {
  ModuleDump d;
  d.area = r.Bit();
  const unsigned n = r.Bits(7);
  for (unsigned i = 0; i < n; ++i) {
    ModuleEntry e;
    // The commas keep the reads in order, which is the order on the wire. A module takes 28 bits,
    // so a dump of two is 16 + 56 bits, or 9 bytes.
    e.type = r.Bits(7), e.id = r.Bits(7), e.x = r.Bits(7), e.y = r.Bits(7);
    d.modules.push_back(e);
  }
  return d;
}

ParamDump ReadParamDump(BitReader& r, const ModuleTypes& types) {
  ParamDump d;
  d.area = r.Bit();
  const unsigned n = r.Bits(7);
  for (unsigned i = 0; i < n; ++i) {
    const unsigned char module = r.Bits(7);
    ParamEntry e;
    e.type = r.Bits(7);
    // The number and widths of the values come from the type table: maxima of 127, 1 and 5 mean
    // fields of 7, 1 and 3 bits. The table must match the one used for encoding, or the entries
    // after this one are misread.
    for (unsigned char max : NeedType(types, e.type))
      e.values.push_back(static_cast<unsigned char>(r.Bits(ModuleTypes::BitsFor(max))));
    // If a module number occurs twice, the later entry replaces the earlier.
    d.modules[module] = e;
  }
  return d;
}

NameDump ReadNameDump(BitReader& r) {
  NameDump d;
  d.area = r.Bit();
  const unsigned n = r.Bits(7);
  for (unsigned i = 0; i < n; ++i) {
    const unsigned char module = r.Byte();
    d.names[module] = r.String();
  }
  return d;
}

CustomDump ReadCustomDump(BitReader& r) {
  CustomDump d;
  d.area = r.Bit();
  const unsigned n = r.Bits(7);
  for (unsigned i = 0; i < n; ++i) {
    const unsigned char module = r.Bits(7);
    // The count follows a 7-bit module number, so the data bytes usually straddle byte boundaries
    // and can't be copied as a block.
    const unsigned count = r.Bits(8);
    Bytes data;
    for (unsigned k = 0; k < count; ++k) data.push_back(r.Bits(8));
    d.data[module] = data;
  }
  return d;
}

CableDump ReadCableDump(BitReader& r) {
  CableDump d;
  d.area = r.Bit();
  // These seven bits hold the count in the other area dumps. Here they are skipped, and the number
  // of cables has a byte of its own.
  r.Bits(7);
  const unsigned n = r.Byte();
  for (unsigned i = 0; i < n; ++i) {
    Cable c;
    // Three bits can also hold 7, which is read as 6, so encoding such a dump again does not give
    // the same bytes.
    c.color = std::min(r.Bits(3), 6u);
    c.fromModule = r.Bits(7), c.fromConnector = r.Bits(6), c.fromOutput = r.Bit();
    c.toModule = r.Bits(7), c.toConnector = r.Bits(6);
    d.cables.push_back(c);
  }
  return d;
}

ParamRef ReadRef(BitReader& r) {
  ParamRef p;
  p.context = r.Bits(2), p.module = r.Bits(7), p.param = r.Bits(7);
  return p;
}

KnobMap ReadKnobMap(BitReader& r) {
  KnobMap m;
  // There is no count: the size of the array fixes how many knobs are read. An unassigned knob
  // takes one bit, an assigned one 17.
  for (auto& knob : m.knobs)
    if (r.Bit()) knob = ReadRef(r);
  return m;
}

CtrlMap ReadCtrlMap(BitReader& r) {
  CtrlMap m;
  const unsigned n = r.Bits(7);
  for (unsigned i = 0; i < n; ++i) {
    CtrlEntry e;
    e.ctrl = r.Bits(7);
    e.param = ReadRef(r);
    m.entries.push_back(e);
  }
  return m;
}

MorphMap ReadMorphMap(BitReader& r) {
  MorphMap m;
  for (auto& v : m.values) v = r.Bits(7);
  for (auto& k : m.keyboard) k = r.Bits(2);
  // Five bits allow at most 31 entries, of 25 bits each.
  const unsigned n = r.Bits(5);
  for (unsigned i = 0; i < n; ++i) {
    MorphEntry e;
    e.voiceArea = r.Bit(), e.module = r.Bits(7), e.param = r.Bits(7), e.group = r.Bits(2);
    e.range = r.SignedBits(8);
    m.entries.push_back(e);
  }
  return m;
}

// With its id the header takes 85 bits, which fill 11 bytes; that is the fixed length in kKinds,
// so a field added here changes the table as well.
PatchHeader ReadHeader(BitReader& r) {
  PatchHeader h;
  h.kbMin = r.Bits(7), h.kbMax = r.Bits(7), h.velMin = r.Bits(7), h.velMax = r.Bits(7);
  h.bendRange = r.Bits(5), h.portamentoTime = r.Bits(7);
  h.portamentoAuto = r.Bit(), h.pedalSustain = r.Bit();
  // Stored less one, so the five bits cover 1 to 32 voices.
  h.voices = r.Bits(5) + 1;
  // High seven bits first: 300 travels as 2 and 44. The two reads are separate statements because
  // the operands of a single sum could be evaluated in either order.
  h.splitter = r.Bits(7) * 128;
  h.splitter += r.Bits(7);
  // The raw values 0 to 7 stand for shifts of -2 to 5.
  h.octaveShift = static_cast<int>(r.Bits(3)) - 2;
  h.cableColors = 0;
  // The first bit read becomes bit 0, the reverse of what Bits(7) would give; the encoder writes
  // the mask in the same order.
  for (int i = 0; i < 7; ++i) h.cableColors |= r.Bit() << i;
  h.monoRetrigger = r.Bit(), h.polyRetrigger = r.Bit();
  h.morphGroups = 0;
  for (int i = 0; i < 4; ++i) h.morphGroups |= r.Bit() << i;
  return h;
}

Voice ReadVoice(BitReader& r) {
  Voice v;
  v.note = r.Bits(7), v.velOn = r.Bits(7), v.velOff = r.Bits(7);
  return v;
}

CurrentNotes ReadNotes(BitReader& r) {
  CurrentNotes n;
  n.mono = ReadVoice(r);
  // Sent less one as well, so there is at least one poly voice and at most 32.
  n.poly.resize(r.Bits(5) + 1);
  for (Voice& v : n.poly) v = ReadVoice(r);
  return n;
}

SynthSettings ReadSettings(BitReader& r) {
  SynthSettings s;
  s.internalClock = r.Bit(), s.velSenseMin = r.Bits(7), s.blinkOn = r.Bit(), s.velSenseMax = r.Bits(7);
  s.clockRate = r.Byte();
  s.localOn = r.Bit(), s.selectedSlotsKeyboard = r.Bit(), s.sustainInverted = r.Bit();
  s.beatDivider = r.Bits(5) + 1;
  r.ToByte();
  s.masterTune = r.SignedBits(8);
  s.receiveProgramChange = r.Bit(), s.sendProgramChange = r.Bit(), s.knobHook = r.Bit();
  r.Bits(5);
  s.name = r.String();
  for (SlotSettings& slot : s.slots) {
    const unsigned channel = r.Byte();
    // A channel byte above 15 means that MIDI is off for the slot. The encoder sends 16 for that,
    // so the channel number of a slot that is off is lost on the way and comes back as 0.
    slot.midiOn = channel <= 15;
    slot.channel = slot.midiOn ? channel : 0;
    for (auto& route : slot.routes) route = r.Bits(2);
  }
  return s;
}

// Reads a stream of markers and names with a running position, which moves on by one after a name
// and stays at 98 at the end of a bank. For the items 3, 1, 5, "A", "B", 2, "C" the names land in
// bank 1 at programs 5, 6 and 8. The loop ends at marker 4 or 5, or by a DecodeError when the data
// runs out.
FlashDataDump ReadFlashData(BitReader& r) {
  FlashDataDump d;
  d.response = r.Byte() != 0;
  unsigned bank = 0, program = 0;
  for (;;) {
    const unsigned item = r.Byte();
    if (item == 1) {
      program = r.Byte();
    } else if (item == 2) {
      // Skips one program without a name.
      if (program < 98) ++program;
    } else if (item == 3) {
      bank = r.Byte();
      program = r.Byte();
    } else if (item == 4 || item == 5) {
      d.endOfData = item == 4;
      return d;
    } else {
      // A name: the byte read is its first character (or the 0 of an empty one).
      std::string name;
      if (item != 0) {
        name.push_back(static_cast<char>(item));
        // The limit of 16 must equal the default length of BitWriter::String, with which the
        // encoder writes these names, since a name of full length has no closing 0.
        while (name.size() < 16) {
          const unsigned c = r.Byte();
          if (c == 0) break;
          name.push_back(static_cast<char>(c));
        }
      }
      d.names.push_back(FlashName{static_cast<unsigned char>(bank), static_cast<unsigned char>(program), name});
      if (program < 98) ++program;
    }
  }
}

// Reads one body and ignores bytes left over behind it; finding where a body ends is up to
// BodyLength.
template <typename T, typename F>
T DecodeWith(const Bytes& body, unsigned char moleculeId, F read) {
  BitReader r = Open(body, moleculeId);
  return read(r);
}

}  // namespace

// ---------------------------------------------------------------------------

Bytes Encode(const ModuleDump& d) {
  BitWriter w = Start(id::kModuleDump);
  // A dump without modules is still a valid body of two bytes, the id and the area with count 0.
  AreaAndCount(w, d.area, d.modules.size());
  for (const ModuleEntry& e : d.modules) w.Bits(7, e.type), w.Bits(7, e.id), w.Bits(7, e.x), w.Bits(7, e.y);
  return w.Data();
}

Bytes Encode(const ParamDump& d, const ModuleTypes& types) {
  BitWriter w = Start(id::kModuleParamDump);
  AreaAndCount(w, d.area, d.modules.size());
  for (const auto& [module, e] : d.modules) {
    w.Bits(7, module), w.Bits(7, e.type);
    const std::vector<unsigned char>& maxima = NeedType(types, e.type);
    // Goes by the type's maxima, not by the stored values: missing values are sent as 0 and
    // surplus ones dropped, so the reader finds exactly the fields it expects.
    for (size_t i = 0; i < maxima.size(); ++i)
      w.Bits(ModuleTypes::BitsFor(maxima[i]), i < e.values.size() ? e.values[i] : 0);
  }
  return w.Data();
}

Bytes Encode(const NameDump& d) {
  BitWriter w = Start(id::kModuleNameDump);
  AreaAndCount(w, d.area, d.names.size());
  for (const auto& [module, name] : d.names) w.Byte(module), w.String(name);
  return w.Data();
}

Bytes Encode(const CustomDump& d) {
  BitWriter w = Start(id::kModuleCustomDataDump);
  AreaAndCount(w, d.area, d.data.size());
  for (const auto& [module, data] : d.data) {
    // The size has eight bits, so a module can carry at most 255 bytes of custom data.
    w.Bits(7, module), w.Bits(8, static_cast<unsigned>(data.size()));
    for (unsigned char b : data) w.Bits(8, b);
  }
  return w.Data();
}

Bytes Encode(const CableDump& d) {
  BitWriter w = Start(id::kCableDump);
  w.Bit(d.area != 0), w.Bits(7, 0);
  w.Byte(static_cast<unsigned>(d.cables.size()));
  for (const Cable& c : d.cables) {
    w.Bits(3, c.color), w.Bits(7, c.fromModule), w.Bits(6, c.fromConnector), w.Bit(c.fromOutput);
    w.Bits(7, c.toModule), w.Bits(6, c.toConnector);
  }
  return w.Data();
}

namespace {
void WriteRef(BitWriter& w, const ParamRef& p) { w.Bits(2, p.context), w.Bits(7, p.module), w.Bits(7, p.param); }
void WriteVoice(BitWriter& w, const Voice& v) { w.Bits(7, v.note), w.Bits(7, v.velOn), w.Bits(7, v.velOff); }
}  // namespace

Bytes Encode(const KnobMap& m) {
  BitWriter w = Start(id::kKnobMapDump);
  for (const auto& knob : m.knobs) {
    w.Bit(knob.has_value());
    if (knob) WriteRef(w, *knob);
  }
  return w.Data();
}

Bytes Encode(const CtrlMap& m) {
  BitWriter w = Start(id::kCtrlMapDump);
  w.Bits(7, static_cast<unsigned>(m.entries.size()));
  for (const CtrlEntry& e : m.entries) w.Bits(7, e.ctrl), WriteRef(w, e.param);
  return w.Data();
}

Bytes Encode(const MorphMap& m) {
  BitWriter w = Start(id::kMorphMapDump);
  for (unsigned char v : m.values) w.Bits(7, v);
  for (unsigned char k : m.keyboard) w.Bits(2, k);
  // Holds at most 31; with more entries the reader would get a smaller count than the entries
  // written.
  w.Bits(5, static_cast<unsigned>(m.entries.size()));
  for (const MorphEntry& e : m.entries) {
    w.Bit(e.voiceArea), w.Bits(7, e.module), w.Bits(7, e.param), w.Bits(2, e.group);
    w.SignedBits(8, e.range);
  }
  return w.Data();
}

Bytes Encode(const PatchHeader& h) {
  BitWriter w = Start(id::kPatchHeaderDump);
  w.Bits(7, h.kbMin), w.Bits(7, h.kbMax), w.Bits(7, h.velMin), w.Bits(7, h.velMax);
  w.Bits(5, h.bendRange), w.Bits(7, h.portamentoTime), w.Bit(h.portamentoAuto), w.Bit(h.pedalSustain);
  w.Bits(5, h.voices - 1u), w.Bits(7, (h.splitter >> 7) & 0x7F), w.Bits(7, h.splitter & 0x7F);
  // The shift must lie between -2 and 5 to fit three bits after the offset.
  w.Bits(3, static_cast<unsigned>(h.octaveShift + 2));
  for (int i = 0; i < 7; ++i) w.Bit((h.cableColors >> i) & 1);
  w.Bit(h.monoRetrigger), w.Bit(h.polyRetrigger);
  for (int i = 0; i < 4; ++i) w.Bit((h.morphGroups >> i) & 1);
  return w.Data();
}

Bytes Encode(const CurrentNotes& n) {
  BitWriter w = Start(id::kCurrentNotesDump);
  WriteVoice(w, n.mono);
  // poly must hold 1 to 32 voices. An empty one would wrap to 31 in the five bits and announce 32
  // voices that don't follow.
  w.Bits(5, static_cast<unsigned>(n.poly.size() - 1));
  for (const Voice& v : n.poly) WriteVoice(w, v);
  return w.Data();
}

Bytes Encode(const SynthSettings& s) {
  BitWriter w = Start(id::kSynthDataDump);
  w.Bit(s.internalClock), w.Bits(7, s.velSenseMin), w.Bit(s.blinkOn), w.Bits(7, s.velSenseMax);
  w.Byte(s.clockRate);
  w.Bit(s.localOn), w.Bit(s.selectedSlotsKeyboard), w.Bit(s.sustainInverted), w.Bits(5, s.beatDivider - 1u);
  w.PadToByte();
  w.SignedBits(8, s.masterTune);
  w.Bit(s.receiveProgramChange), w.Bit(s.sendProgramChange), w.Bit(s.knobHook), w.Bits(5, 0);
  w.String(s.name);
  for (const SlotSettings& slot : s.slots) {
    w.Byte(slot.midiOn ? slot.channel : 16);
    for (unsigned char route : slot.routes) w.Bits(2, route);
  }
  return w.Data();
}

Bytes Encode(const FlashDataDump& d) {
  BitWriter w = Start(id::kFlashDataDump);
  w.Byte(d.response ? 1 : 0);
  // Follows the same running position as ReadFlashData, and both must move it alike. Programs 0,
  // 1, 3 and 7 of bank 0 give two names without a marker, then marker 2 for the gap of one
  // (expected 2, wanted 3), then marker 1 with the number 7 (expected 4).
  unsigned bank = 0, program = 0;
  for (const FlashName& n : d.names) {
    if (n.bank != bank) {
      // A change of bank states the program too, since the position does not carry over from one
      // bank to the next.
      w.Byte(3), w.Byte(n.bank), w.Byte(n.program);
    } else if (n.program == program + 1) {
      w.Byte(2);
    } else if (n.program != program) {
      w.Byte(1), w.Byte(n.program);
    }
    bank = n.bank, program = n.program;
    // An empty name is a single 0, which the reader takes for a name and not for a marker.
    w.String(n.name);
    if (program < 98) ++program;
  }
  w.Byte(d.endOfData ? 4 : 5);
  return w.Data();
}

Bytes EncodePatchName(const std::string& name) {
  BitWriter w = Start(id::kPatchNameDump);
  w.String(name);
  return w.Data();
}

ModuleDump DecodeModuleDump(const Bytes& b) { return DecodeWith<ModuleDump>(b, id::kModuleDump, ReadModuleDump); }
ParamDump DecodeParamDump(const Bytes& b, const ModuleTypes& types) {
  // The lambda passes the type table along, because DecodeWith hands its read function nothing but
  // the reader.
  return DecodeWith<ParamDump>(b, id::kModuleParamDump, [&](BitReader& r) { return ReadParamDump(r, types); });
}
NameDump DecodeNameDump(const Bytes& b) { return DecodeWith<NameDump>(b, id::kModuleNameDump, ReadNameDump); }
CustomDump DecodeCustomDump(const Bytes& b) {
  return DecodeWith<CustomDump>(b, id::kModuleCustomDataDump, ReadCustomDump);
}
CableDump DecodeCableDump(const Bytes& b) { return DecodeWith<CableDump>(b, id::kCableDump, ReadCableDump); }
KnobMap DecodeKnobMap(const Bytes& b) { return DecodeWith<KnobMap>(b, id::kKnobMapDump, ReadKnobMap); }
CtrlMap DecodeCtrlMap(const Bytes& b) { return DecodeWith<CtrlMap>(b, id::kCtrlMapDump, ReadCtrlMap); }
MorphMap DecodeMorphMap(const Bytes& b) { return DecodeWith<MorphMap>(b, id::kMorphMapDump, ReadMorphMap); }
PatchHeader DecodePatchHeader(const Bytes& b) { return DecodeWith<PatchHeader>(b, id::kPatchHeaderDump, ReadHeader); }
CurrentNotes DecodeCurrentNotes(const Bytes& b) {
  return DecodeWith<CurrentNotes>(b, id::kCurrentNotesDump, ReadNotes);
}
SynthSettings DecodeSynthSettings(const Bytes& b) {
  return DecodeWith<SynthSettings>(b, id::kSynthDataDump, ReadSettings);
}
FlashDataDump DecodeFlashDataDump(const Bytes& b) {
  return DecodeWith<FlashDataDump>(b, id::kFlashDataDump, ReadFlashData);
}
std::string DecodePatchName(const Bytes& b) {
  return DecodeWith<std::string>(b, id::kPatchNameDump, [](BitReader& r) { return r.String(); });
}

// ---------------------------------------------------------------------------

size_t BodyLength(const unsigned char* data, size_t size, const ModuleTypes& types) {
  // Measures the first body in data, which may be followed by others. Where the length depends on
  // content, the matching reader runs and its result is thrown away, so length and decoding can't
  // drift apart.
  if (size == 0) throw DecodeError("empty body");
  const KindInfo* kind = FindKind(data[0]);
  if (kind == nullptr) throw DecodeError("unknown molecule id " + std::to_string(data[0]));
  auto fixed = [&](size_t n) {
    if (n > size) throw DecodeError("body cut short");
    return n;
  };
  if (kind->length != 0) return fixed(kind->length);
  BitReader r(data, size);
  r.Bits(8);
  // Skips the given number of bytes behind the id, then reads the name, whose end decides the
  // length.
  auto bytesThenString = [&](unsigned bytes) {
    for (unsigned i = 0; i < bytes; ++i) r.Byte();
    r.String();
    return r.UsedBytes();
  };
  switch (data[0]) {
    case id::kPatchNameDump:
      return bytesThenString(0);
    case id::kModuleNew:
      return bytesThenString(5);
    case id::kModuleName:
      return bytesThenString(2);
    case id::kDumpDestination:
      return bytesThenString(3);
    case id::kCustomData:
      // With a count byte of 3 the body is 7 bytes long. When fewer than four bytes are there, the
      // sum exceeds size on purpose, so that fixed throws.
      return fixed(4u + (size >= 4 ? data[3] : size));  // count byte, then the bytes
    case id::kFlashDumpMarker:
      // With 2 as its second byte the marker ends in a name; otherwise it is four bytes long.
      return size >= 2 && data[1] == 2 ? bytesThenString(3) : fixed(4);
    case id::kModuleDump:
      ReadModuleDump(r);
      break;
    case id::kModuleParamDump:
      ReadParamDump(r, types);
      break;
    case id::kModuleNameDump:
      ReadNameDump(r);
      break;
    case id::kModuleCustomDataDump:
      ReadCustomDump(r);
      break;
    case id::kCableDump:
      ReadCableDump(r);
      break;
    case id::kKnobMapDump:
      ReadKnobMap(r);
      break;
    case id::kCtrlMapDump:
      ReadCtrlMap(r);
      break;
    case id::kMorphMapDump:
      ReadMorphMap(r);
      break;
    case id::kCurrentNotesDump:
      ReadNotes(r);
      break;
    case id::kSynthDataDump:
      ReadSettings(r);
      break;
    case id::kFlashDataDump:
      ReadFlashData(r);
      break;
    default:
      // Reached when a kind has length 0 in kKinds but no case above.
      throw DecodeError("no length known for molecule id " + std::to_string(data[0]));
  }
  return r.UsedBytes();
}

// Expects a payload whose 7-bit coding is already undone. A body that can't be measured throws,
// and the bodies found before it are lost with it.
std::vector<Bytes> SplitBodies(const Bytes& payload, const ModuleTypes& types) {
  std::vector<Bytes> bodies;
  size_t pos = 0;
  // An acknowledge id ends the list: it is not returned as a body, and nothing behind it is read.
  while (pos < payload.size() && payload[pos] != id::kAck) {
    if (payload[pos] == id::kException) {
      // An exception has no entry to measure it by, so the whole rest of the payload becomes its
      // body.
      bodies.push_back(Bytes(payload.begin() + static_cast<std::ptrdiff_t>(pos), payload.end()));
      break;
    }
    const size_t n = BodyLength(payload.data() + pos, payload.size() - pos, types);
    bodies.emplace_back(payload.begin() + static_cast<std::ptrdiff_t>(pos),
                        payload.begin() + static_cast<std::ptrdiff_t>(pos + n));
    // The position moves by whole bytes, so the fill bits at the end of a body are passed over and
    // the next id is read from a fresh byte.
    pos += n;
  }
  return bodies;
}

}  // namespace simsynth
