#include "portable/BubbleAndMolecules/Molecule.h"

#include "Core/Foundation/Debug.h"

namespace {
// Every unhandled direction reports under this one source name, so the
// trace shows that a kind was used in a direction it does not travel.
void ReportUnhandledDirection(unsigned int line) { _Assert("Molecule", line); }
}  // namespace

CMolecule::~CMolecule() = default;

void CMolecule::WriteStream(CMIDIOutStream&) const { ReportUnhandledDirection(__LINE__); }

void CMolecule::ReadStream(CMIDIInStream&) { ReportUnhandledDirection(__LINE__); }

void CMolecule::UseOnPatch(CPatchMoleculeHandlerABC&) const { ReportUnhandledDirection(__LINE__); }

void CMolecule::UseOnSynth(CSynth&, const CBubble&) const {
  ReportUnhandledDirection(__LINE__);
}

void CMolecule::UseOnFile(CPatchFilePort&) const { ReportUnhandledDirection(__LINE__); }

bool CMolecule::IsTerminatingMolecule() const { return false; }
