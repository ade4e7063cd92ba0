/*
 * Puts single-module edits on the wire and applies them to a patch. Each WriteStream writes the
 * id, the area and module id, then the fields of its kind. Each UseOnPatch passes the molecule to
 * the patch's handler for that kind. Both are const and neither relies on the other, so one
 * molecule can be sent and then applied unchanged.
 */
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"

#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"

namespace {

// Names travel as at most 16 characters, zero-terminated when shorter.
constexpr unsigned char kMaxNameLength = 16;

// Every module edit starts alike: id, then area and module id as bytes.
void PutHead(CMIDIOutStream& stream, unsigned char id, EContext context, unsigned char moduleID) {
  // kMSBNotUsed declares that no body byte has its top bit set, so the values written after it
  // must stay below 128.
  stream.Initialize(id, CMolecule::kNormal, CMolecule::kMSBNotUsed);
  stream.PutUByteWithMSBZero(static_cast<unsigned char>(context));
  stream.PutUByteWithMSBZero(moduleID);
}

}  // namespace

void CMModuleNew::WriteStream(CMIDIOutStream& stream) const {
  // The type comes before the area.
  stream.Initialize(kId, kNormal, kMSBNotUsed);
  stream.PutUByteWithMSBZero(fType);
  stream.PutUByteWithMSBZero(static_cast<unsigned char>(fContext));
  stream.PutUByteWithMSBZero(fID);
  stream.PutUByteWithMSBZero(fXPos);
  stream.PutUByteWithMSBZero(fYPos);
  stream.PutString(fName, kMaxNameLength);
}

void CMModuleNew::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleModuleNew(*this); }

// Each sum is formed as an int and the cast keeps its low 8 bits: 3 moved by -5 gives -2, stored
// as 254. That exceeds the 7 bits WriteStream may send, so the range must hold before the molecule
// is written.
void CMModuleMove::Offset(short dx, short dy) {
  fXPos = static_cast<unsigned char>(fXPos + dx);
  fYPos = static_cast<unsigned char>(fYPos + dy);
}

void CMModuleMove::WriteStream(CMIDIOutStream& stream) const {
  PutHead(stream, kId, fContext, fID);
  stream.PutUByteWithMSBZero(fXPos);
  stream.PutUByteWithMSBZero(fYPos);
}

void CMModuleMove::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleModuleMove(*this); }

void CMModuleDelete::WriteStream(CMIDIOutStream& stream) const { PutHead(stream, kId, fContext, fID); }

void CMModuleDelete::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleModuleDelete(*this);
}

void CMModuleName::WriteStream(CMIDIOutStream& stream) const {
  // This kind derives straight from CMolecule and has its own area and id fields, which is why
  // PutHead takes values instead of a module molecule.
  PutHead(stream, kId, fContext, fID);
  stream.PutString(fName, kMaxNameLength);
}

void CMModuleName::UseOnPatch(CPatchMoleculeHandlerABC& patch) const { patch.HandleModuleName(*this); }

void CMModuleRecolor::WriteStream(CMIDIOutStream& stream) const {
  PutHead(stream, kId, fContext, fID);
  stream.PutUByteWithMSBZero(fColor);
}

void CMModuleRecolor::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleModuleRecolor(*this);
}

void CMModuleABCode::WriteStream(CMIDIOutStream& stream) const {
  PutHead(stream, kId, fContext, fID);
  stream.PutUByteWithMSBZero(fCodeState);
}

void CMModuleABCode::UseOnPatch(CPatchMoleculeHandlerABC& patch) const {
  patch.HandleModuleABCode(*this);
}
