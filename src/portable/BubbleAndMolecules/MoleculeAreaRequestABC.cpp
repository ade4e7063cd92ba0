/*
 * Writes an area-only request in full: the id passed by the derived kind, then the area.
 */
#include "portable/BubbleAndMolecules/MoleculeAreaRequestABC.h"

#include "portable/BubbleAndMolecules/MIDIStream.h"

void CMAreaRequestABC::WriteArea(CMIDIOutStream& stream, unsigned char id) const {
  stream.Initialize(id, kRequest, kMSBNotUsed);
  stream.PutUByteWithMSBZero(static_cast<unsigned char>(fContext));
}
