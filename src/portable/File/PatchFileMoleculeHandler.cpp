/*
 * Passes each dump on to the matching write method of the port it is given, so the dump molecules
 * can be written without knowing the port's class.
 */
#include "portable/File/PatchFileMoleculeHandler.h"

#include "portable/File/PatchFilePort.h"

void CPatchFileMoleculeHandler::InstallForPatchFiles() {
  // A static object, because Install gets its address and the handler must outlive this call.
  // Installing again passes the same object.
  static CPatchFileMoleculeHandler handler;
  CFileMoleculeHandlerABC::Install(&handler);
}

// Like the methods below, this writes nothing itself and keeps no state: the port comes with each
// call, so one handler serves several files.
void CPatchFileMoleculeHandler::WriteKnobDump(CPatchFilePort& file, const CMKnobMapDump& dump) {
  file.WriteKnobDump(dump);
}
void CPatchFileMoleculeHandler::WriteCtrlDump(CPatchFilePort& file, const CMCtrlMapDump& dump) {
  file.WriteCtrlDump(dump);
}
void CPatchFileMoleculeHandler::WriteMorphDump(CPatchFilePort& file, const CMMorphMapDump& dump) {
  file.WriteMorphDump(dump);
}
void CPatchFileMoleculeHandler::WriteHeaderDump(CPatchFilePort& file, const CMPatchHeaderDump& dump) {
  file.WriteHeaderDump(dump);
}
void CPatchFileMoleculeHandler::WriteCurrentNotesDump(CPatchFilePort& file, const CMCurrentNotesDump& dump) {
  file.WriteCurrentNotesDump(dump);
}
void CPatchFileMoleculeHandler::WriteCableDump(CPatchFilePort& file, const CMCableDump& dump) {
  file.WriteCableDump(dump);
}
void CPatchFileMoleculeHandler::WriteModuleDump(CPatchFilePort& file, const CMModuleDump& dump) {
  file.WriteModuleDump(dump);
}
void CPatchFileMoleculeHandler::WriteParameterDump(CPatchFilePort& file, const CMModuleParamDump& dump) {
  file.WriteParameterDump(dump);
}
void CPatchFileMoleculeHandler::WriteNameDump(CPatchFilePort& file, const CMModuleNameDump& dump) {
  file.WriteNameDump(dump);
}
void CPatchFileMoleculeHandler::WriteCustomDataMapDump(CPatchFilePort& file,
                                                       const CMModuleCustomDataDump& dump) {
  file.WriteCustomDataMapDump(dump);
}
