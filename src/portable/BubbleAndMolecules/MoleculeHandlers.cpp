/*
 * Holds the installed synth and file handlers as plain pointers, which it never deletes, and hands
 * them out through Get().
 */
#include "portable/BubbleAndMolecules/MoleculeHandlers.h"

#include "Core/Foundation/Debug.h"

namespace {
CSynthMoleculeHandlerABC* gSynthHandler = nullptr;
CFileMoleculeHandlerABC* gFileHandler = nullptr;

// A missing handler is reported with the line of the Get() that asked, and null is still returned,
// so callers must test it.
template <typename Handler>
Handler* Checked(Handler* handler, unsigned int line) {
  if (handler == nullptr) _Assert("MoleculeHandlers", line);
  return handler;
}
}  // namespace

CSynthMoleculeHandlerABC* CSynthMoleculeHandlerABC::Get() { return Checked(gSynthHandler, __LINE__); }
void CSynthMoleculeHandlerABC::Install(CSynthMoleculeHandlerABC* handler) { gSynthHandler = handler; }

CFileMoleculeHandlerABC* CFileMoleculeHandlerABC::Get() { return Checked(gFileHandler, __LINE__); }
void CFileMoleculeHandlerABC::Install(CFileMoleculeHandlerABC* handler) { gFileHandler = handler; }
