/*
 * Encodes the delete command and decodes the synthesizer's messages about its flash memory. Each
 * ReadStream checks the id byte and takes the fields in wire order into members; UseOnSynth then
 * passes them to the handler that CSynthMoleculeHandlerABC::Get returns, and does nothing when
 * there is none. Codes outside the known values are reported and replaced by a fixed one, so
 * decoding goes on, while a body that ends too early throws from the stream.
 */
#include "portable/BubbleAndMolecules/FlashMolecules.h"

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"

// ---------------------------------------------------------------- commands

void CMFlashDeleteCommand::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  WriteFlashEntry(stream, fIndex);
  stream.PutUByteWithMSBZero(fOrigin == kFlashDumper ? 1 : 0);
}

// ------------------------------------------------------------------- names

void CMFlashDataDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fResponseToRequest = stream.GetUByte() != 0;
  CFlashEntry place;
  // Each item consumes at least one byte, so a list without an end mark
  // runs into the stream's bound and throws.
  for (;;) {
    const unsigned char item = stream.GetUByte();
    switch (item) {
      case kItemProgram:
        place.fProgram = stream.GetUByte();
        break;
      case kItemEmpty:
        ++place.fProgram;  // stops at the last program
        break;
      case kItemPlace:
        place = ReadFlashEntry(stream);
        break;
      case kItemEndOfData:
        fEndOfData = true;
        return;
      case kItemEndOfList:
        return;
      default:
        // The byte just read is already the first character of the name, so it is put back for
        // GetString. The bytes 3, 2, 5, "Ab", 0, 2, "C", 0 give "Ab" at bank 2, program 5 and "C"
        // at program 7: the name and the empty item each move on by one.
        stream.UnreadBits(8);
        fNameList.emplace_back(stream.GetString(kMaxNameLength), place);
        ++place.fProgram;
        break;
    }
  }
}

void CMFlashDataDump::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleFlashDataDump(synth, *this);
}

void CMFlashUsageDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  const unsigned char low = stream.GetUByte();
  const unsigned char high = stream.GetUByte();
  // Low part first: the bytes 104 and 7 give 7 * 128 + 104 = 1000, the highest usage accepted.
  fUsage = static_cast<uint16_t>(high * 128 + low);
  if (fUsage > kMaxUsage) {
    _Assert("FlashMolecules", __LINE__);
    fUsage = kMaxUsage;
  }
}

void CMFlashUsageDump::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleFlashUsageDump(synth, fUsage);
}

void CMFlashDeleteDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fEntry = ReadFlashEntry(stream);
}

void CMFlashDeleteDump::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleFlashDeleteDump(synth, *this);
}

// -------------------------------------------------------------- transfers

void CMFlashDumpMarker::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  // The wire codes are the results one below their enumeration values.
  const unsigned char code = stream.GetUByte();
  // The place follows the code for every result, so it is read before the switch; only code 2 has
  // a name after it.
  fIndex = ReadFlashEntry(stream);
  switch (code) {
    case 0: fResult = kDumpDownOK; break;
    case 1: fResult = kMemoryProtected; break;
    case 2:
      fResult = kDumpUp;
      fPatchName = stream.GetString(kMaxNameLength);
      break;
    case 3: fResult = kMemoryFull; break;
    case 4: fResult = kEntryEmpty; break;
    default:
      _Assert("FlashMolecules", __LINE__);
      // An unknown code counts as a refusal, so a completed read never leaves kUnitialized behind.
      fResult = kMemoryProtected;
      break;
  }
}

void CMFlashDumpMarker::UseOnSynth(CSynth& synth, const CBubble& bubble) const {
  // Still the initial value: ReadStream has not run to its end on this object.
  if (fResult == kUnitialized) {
    _Assert("FlashMolecules", __LINE__);
    return;
  }
  auto* handler = CSynthMoleculeHandlerABC::Get();
  if (handler == nullptr) return;
  switch (fResult) {
    case kDumpDownOK: handler->HandleDumpDownOK(synth); break;
    case kMemoryProtected: handler->HandleMemoryProtected(synth); break;
    case kDumpUp: handler->HandleDumpUp(synth, bubble, fPatchName); break;
    case kMemoryFull: handler->HandleMemoryFull(synth); break;
    case kEntryEmpty: handler->HandleEntryEmpty(synth, fIndex); break;
    case kUnitialized: break;
  }
}

void CMFlashCommandResult::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fIndex = ReadFlashEntry(stream);
  const unsigned char origin = stream.GetUByte();
  if (origin == kFlashDumper) {
    fOrigin = kFlashDumper;
  } else {
    if (origin != kFlashData) _Assert("FlashMolecules", __LINE__);
    fOrigin = kFlashData;
  }
  const unsigned char result = stream.GetUByte();
  // kUnknown is only the value before reading; a 6 on the wire is reported like any other unknown
  // code.
  if (result <= kDeleteOK) {
    fResult = static_cast<EResult>(result);
  } else {
    _Assert("FlashMolecules", __LINE__);
    fResult = kMemFull;
  }
}

void CMFlashCommandResult::UseOnSynth(CSynth& synth, const CBubble&) const {
  if (auto* handler = CSynthMoleculeHandlerABC::Get()) handler->HandleFlashCommandResult(synth, *this);
}
