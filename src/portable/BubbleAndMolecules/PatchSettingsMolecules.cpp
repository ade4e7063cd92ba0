/*
 * Packs a patch's header, its name and its current notes into messages and unpacks them again. The
 * packed fields carry no tags, only agreed widths and order, so a writer and its reader must
 * change together. A molecule that has been read goes to the patch through UseOnPatch. The header
 * and the notes can also be written to a patch file, through the handler that
 * CFileMoleculeHandlerABC::Get returns at that moment.
 */
#include "portable/BubbleAndMolecules/PatchSettingsMolecules.h"

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"

namespace {

constexpr unsigned char kNoteDumpSize = 7;
constexpr unsigned char kRangeDumpSize = 7;
constexpr unsigned char kBendRangeDumpSize = 5;
// Five bits hold 0 to 31, which is why voice counts of 1 to 32 are sent less one.
constexpr unsigned char kVoiceCountDumpSize = 5;
constexpr unsigned char kSplitterPartDumpSize = 7;
constexpr unsigned char kOctaveShiftDumpSize = 3;
// The octave shift -2..2 travels as 0..4.
constexpr signed char kOctaveShiftOffset = 2;

// A voice takes 21 bits with no padding. All three fields have the same width, so if GetVoice took
// them in another order, nothing would fail and the values would just be swapped.
void PutVoice(CMIDIOutStream& stream, const CLastUsedVoice& voice) {
  stream.PutUBits(kNoteDumpSize, voice.GetNote());
  stream.PutUBits(kNoteDumpSize, voice.GetVelOn());
  stream.PutUBits(kNoteDumpSize, voice.GetVelOff());
}

void GetVoice(CMIDIInStream& stream, CLastUsedVoice& voice) {
  voice.SetNote(stream.GetUBits(kNoteDumpSize));
  voice.SetVelOn(stream.GetUBits(kNoteDumpSize));
  voice.SetVelOff(stream.GetUBits(kNoteDumpSize));
}

}  // namespace

// ------------------------------------------------------------------ header

void CMPatchHeaderDump::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBUsed);
  stream.PutUBits(kRangeDumpSize, fHeader.GetKBRangeMin());
  stream.PutUBits(kRangeDumpSize, fHeader.GetKBRangeMax());
  stream.PutUBits(kRangeDumpSize, fHeader.GetVelRangeMin());
  stream.PutUBits(kRangeDumpSize, fHeader.GetVelRangeMax());
  stream.PutUBits(kBendRangeDumpSize, fHeader.GetBendRange());
  stream.PutUBits(kRangeDumpSize, fHeader.GetPortamentoTime());
  stream.PutBit(fHeader.GetPortamentoMode() == CPatchHeader::kAuto);
  // The wire has 1 for a sustain pedal, the opposite of the enumeration.
  stream.PutBit(fHeader.GetPedalMode() == CPatchHeader::kSustain);
  stream.PutUBits(kVoiceCountDumpSize, static_cast<unsigned char>(fHeader.GetVoiceCount() - 1));
  // The 14-bit position is split into a high and a low half of seven bits. The default 600 goes as
  // 4 and 88, and 4 * 128 + 88 gives 600 again.
  const int16_t splitter = fHeader.GetSplitterPos();
  stream.PutUBits(kSplitterPartDumpSize, static_cast<unsigned char>((splitter >> 7) & 0x7F));
  stream.PutUBits(kSplitterPartDumpSize, static_cast<unsigned char>(splitter & 0x7F));
  signed char shift = fHeader.GetOctaveShift();
  // Repeats the setter's range because fOctaveShift is a public field. A shift of -3 would
  // otherwise become -1, and 255 after the cast; a legal -1 is sent as 1.
  if (shift < -kOctaveShiftOffset || shift > kOctaveShiftOffset) {
    _Assert("PatchSettingsMolecules", __LINE__);
    shift = 0;
  }
  stream.PutUBits(kOctaveShiftDumpSize, static_cast<unsigned char>(shift + kOctaveShiftOffset));
  // One bit per colour in rising order, so a change of kCableColorCount changes the length of the
  // message and moves the fields after it.
  for (unsigned char color = 0; color < CPatchHeader::kCableColorCount; ++color) {
    stream.PutBit(fHeader.IsCabelColorVisible(color));
  }
  stream.PutBit(fHeader.GetMonoVoiceRetrig());
  stream.PutBit(fHeader.GetPolyVoiceRetrig());
  for (unsigned char group = 0; group < CPatchHeader::kMorphGroupCount; ++group) {
    stream.PutBit(fHeader.IsMorphGroupVisible(group));
  }
}

void CMPatchHeaderDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  // Everything goes in through the setters, since some widths admit more than the header allows: a
  // bend range of 30 fits its five bits but is reported and stored as 0.
  fHeader.SetKBRangeMin(stream.GetUBits(kRangeDumpSize));
  fHeader.SetKBRangeMax(stream.GetUBits(kRangeDumpSize));
  fHeader.SetVelRangeMin(stream.GetUBits(kRangeDumpSize));
  fHeader.SetVelRangeMax(stream.GetUBits(kRangeDumpSize));
  fHeader.SetBendRange(stream.GetUBits(kBendRangeDumpSize));
  fHeader.SetPortamentoTime(stream.GetUBits(kRangeDumpSize));
  fHeader.SetPortamentoMode(stream.GetBit() ? CPatchHeader::kAuto : CPatchHeader::kNormal);
  fHeader.SetPedalMode(stream.GetBit() ? CPatchHeader::kSustain : CPatchHeader::kOnOff);
  // A field of 0 to 31 plus one is always within 1 to 32, so the setter has nothing to replace
  // here.
  fHeader.SetVoiceCount(static_cast<unsigned char>(stream.GetUBits(kVoiceCountDumpSize) + 1));
  // The halves are read in two statements because the operands of a single sum could be evaluated
  // in either order, which might swap them. Their largest sum, 16383, is also the header's limit.
  const unsigned char high = stream.GetUBits(kSplitterPartDumpSize);
  const unsigned char low = stream.GetUBits(kSplitterPartDumpSize);
  fHeader.SetSplitterPos(static_cast<int16_t>(high * 128 + low));
  // Three bits can also carry 5 to 7, which come out as shifts of 3 to 5; the setter turns those
  // into no shift without a report.
  fHeader.SetOctaveShift(
      static_cast<signed char>(stream.GetUBits(kOctaveShiftDumpSize) - kOctaveShiftOffset));
  for (unsigned char color = 0; color < CPatchHeader::kCableColorCount; ++color) {
    fHeader.SetVisibleCableColor(color, stream.GetBit());
  }
  fHeader.SetMonoVoiceRetrig(stream.GetBit());
  fHeader.SetPolyVoiceRetrig(stream.GetBit());
  for (unsigned char group = 0; group < CPatchHeader::kMorphGroupCount; ++group) {
    fHeader.SetVisibleMorphGroup(group, stream.GetBit());
  }
}

void CMPatchHeaderDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandlePatchHeaderDump(*this);
}

void CMPatchHeaderDump::UseOnFile(CPatchFilePort& file) const {
  // With no handler registered Get gives null, and the header is left out of the file without an
  // error.
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteHeaderDump(file, *this);
}

// -------------------------------------------------------------------- name

void CMPatchNameDump::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  stream.PutString(fPatchName, kMaxNameLength);
}

void CMPatchNameDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fPatchName = stream.GetString(kMaxNameLength);
}

void CMPatchNameDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandlePatchNameDump(*this);
}

// ------------------------------------------------------------------- notes

void CMCurrentNotesDump::WriteStream(CMIDIOutStream& stream) const {
  // The count field and the voices after it must agree, and no voice past
  // the list may be read.
  unsigned char count = fList.GetCount();
  if (count < 1 || count > CVoiceList::kMaxVoices) {
    _Assert("PatchSettingsMolecules", __LINE__);
    // The count field holds the count less one and cannot express zero, so an empty list is sent
    // as one voice.
    count = count < 1 ? 1 : CVoiceList::kMaxVoices;
  }
  stream.Initialize(kId, kNormal, kMSBUsed);
  // The mono voice stands before the count and is not included in it. With two poly voices the
  // body is 21 + 5 + 42 = 68 bits.
  PutVoice(stream, fList.fMono);
  stream.PutUBits(kVoiceCountDumpSize, static_cast<unsigned char>(count - 1));
  for (unsigned char voice = 0; voice < count; ++voice) PutVoice(stream, fList.fPoly[voice]);
}

void CMCurrentNotesDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  GetVoice(stream, fList.fMono);
  // The count must be set before the loop, which runs to the list's own GetCount and not to the
  // received number, so the list decides how many voices are filled.
  fList.SetCount(static_cast<unsigned char>(stream.GetUBits(kVoiceCountDumpSize) + 1));
  for (unsigned char voice = 0; voice < fList.GetCount(); ++voice) GetVoice(stream, fList.fPoly[voice]);
}

void CMCurrentNotesDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleCurrentNotesDump(*this);
}

void CMCurrentNotesDump::UseOnFile(CPatchFilePort& file) const {
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteCurrentNotesDump(file, *this);
}
