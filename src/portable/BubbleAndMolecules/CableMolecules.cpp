/*
 * Turns cable edits and whole-area cable dumps into bit streams, and reads dumps back. Single
 * edits send both ends as whole bytes with an output mark, while the dump packs its ends into
 * narrower bit fields and sends one output flag per cable. The UseOnPatch methods hand the
 * molecule to the handler method for its own type, so a caller need not know which molecule it
 * holds.
 */
#include "portable/BubbleAndMolecules/CableMolecules.h"

#include <string>

#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Utility/AssortedUtils.h"

namespace {

// Added to the connector number: output 5 is sent as 69, input 5 as 5. Connector numbers must stay
// below 64, or input 64 would look like output 0.
constexpr unsigned char kOutputMark = 64;

// Module byte, then connector byte with the output mark, for both ends.
void PutEnds(CMIDIOutStream& stream, const CCableSegmentSpec& segment) {
  for (const CConnector* end : {&segment.fA, &segment.fB}) {
    stream.PutUByteWithMSBZero(end->fModuleID);
    stream.PutUByteWithMSBZero(
        static_cast<unsigned char>(end->fConnectorNo + (end->fIsOutput ? kOutputMark : 0)));
  }
}

// Carries no output flag; the dump writes that separately, for the first end only.
void PutEnd(CMIDIOutStream& stream, const CConnector& end) {
  stream.PutUBits(CMolecule::kModuleIDDumpSize, end.fModuleID);
  stream.PutUBits(CMolecule::kConnectorNoDumpSize, end.fConnectorNo);
}

// The end comes back as an input until the caller sets fIsOutput.
CConnector GetEnd(CMIDIInStream& stream) {
  CConnector end;
  end.fModuleID = stream.GetUBits(CMolecule::kModuleIDDumpSize);
  end.fConnectorNo = stream.GetUBits(CMolecule::kConnectorNoDumpSize);
  return end;
}

}  // namespace

// ------------------------------------------------------------ single cables

void CMCableConnect::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  stream.ZeroPad(3);
  stream.PutBit(fPartOfDump == kAction);
  stream.PutBit(fContext == kPoly);
  stream.PutUBits(kCableColorDumpSize, fSegment.fColor);
  PutEnds(stream, fSegment);
}

void CMCableConnect::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleCableConnect(*this);
}

void CMCableDelete::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  stream.ZeroPad(6);
  stream.PutBit(fPartOfDump == kAction);
  stream.PutBit(fContext == kPoly);
  PutEnds(stream, fSegment);
}

void CMCableDelete::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleCableDelete(*this); }

void CMCableRecolor::WriteStream(CMIDIOutStream& stream) const {
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  stream.ZeroPad(4);
  stream.PutBit(fContext == kPoly);
  stream.PutUBits(kCableColorDumpSize, fSegment.fColor);
  PutEnds(stream, fSegment);
}

void CMCableRecolor::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleCableRecolor(*this);
}

// --------------------------------------------------------------- cable dump

void CMCableDump::WriteStream(CMIDIOutStream& stream) const {
  // Without this check the cast below would wrap, and 256 cables would be announced as 0.
  if (fList.size() > kMaxCables) {
    throw XMMalformedMolecule("Too many cables in one area to send: " + std::to_string(fList.size()) +
                              " (at most " + std::to_string(kMaxCables) + ")");
  }
  stream.Initialize(kId, kNormal, kMSBUsed);
  stream.PutBit(fContext == kPoly);
  stream.PutUByte(static_cast<unsigned char>(fList.size()));
  for (const CCableSegmentSpec& cable : fList) {
    // The output end goes first; a cable between two inputs keeps its order.
    const bool swap = !cable.fA.fIsOutput && cable.fB.fIsOutput;
    const CConnector& first = swap ? cable.fB : cable.fA;
    const CConnector& second = swap ? cable.fA : cable.fB;
    stream.PutUBits(kCableColorDumpSize, cable.fColor);
    PutEnd(stream, first);
    // The second end is taken to be an input, so a cable between two outputs cannot be expressed.
    // A cable from input 1 of module 3 to output 0 of module 5 is sent as 5, 0, 1, 3, 1 after its
    // colour; it reads back with its ends exchanged, which still compares equal.
    stream.PutBit(first.fIsOutput);
    PutEnd(stream, second);
  }
}

// Takes the fields in the order WriteStream puts them. Cables are appended to fList, so the
// molecule should start out empty.
void CMCableDump::ReadStream(CMIDIInStream& stream) {
  stream.CheckId(kId);
  fContext = Utils::BoolToPolyPart(stream.GetBit());
  const unsigned count = stream.GetUByte();
  for (unsigned i = 0; i < count; ++i) {
    const ECableColor color = Utils::ULongToCableColor(stream.GetUBits(kCableColorDumpSize));
    CConnector first = GetEnd(stream);
    first.fIsOutput = stream.GetBit();
    const CConnector second = GetEnd(stream);
    fList.push_back(CCableSegmentSpec(first, second, color));
  }
}

void CMCableDump::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleCableDump(*this); }

void CMCableDump::UseOnFile(CPatchFilePort& file) const {
  // With no file handler installed, nothing is written.
  if (auto* handler = CFileMoleculeHandlerABC::Get()) handler->WriteCableDump(file, *this);
}
