#pragma once
// What molecules call back when they are applied.
//
// The patch document and the patch file writer live in higher layers; they
// implement these interfaces, and each molecule kind calls exactly the
// handler of its own kind (double dispatch). A new kind that is applied to
// the patch or written to the file adds its handler here.

class CMCableConnect;
class CMCableDelete;
class CMCableRecolor;
class CMCableDump;
class CMModuleNew;
class CMModuleMove;
class CMModuleDelete;
class CMModuleName;
class CMModuleRecolor;
class CMModuleABCode;
class CMModuleDump;
class CMModuleParamDump;
class CMModuleNameDump;
class CMModuleCustomDataDump;
class CMParamFocusDump;
class CMParamChange;
class CMMorphChange;
class CMCustomData;
class CMKnobAssign;
class CMKnobDeassign;
class CMCtrlAssign;
class CMCtrlDeassign;
class CMMorphAssign;
class CMMorphKeyboardAssign;
class CMPatchHeaderDump;
class CMPatchNameDump;
class CMCurrentNotesDump;
class CMKnobMapDump;
class CMCtrlMapDump;
class CMMorphMapDump;

// Implemented by the patch: applies one molecule to it.
class CPatchHandlerInterface {
 public:
  virtual ~CPatchHandlerInterface() = default;

  virtual void HandleCableConnect(const CMCableConnect& molecule) = 0;
  virtual void HandleCableDelete(const CMCableDelete& molecule) = 0;
  virtual void HandleCableRecolor(const CMCableRecolor& molecule) = 0;
  virtual void HandleCableDump(const CMCableDump& molecule) = 0;

  virtual void HandleModuleNew(const CMModuleNew& molecule) = 0;
  virtual void HandleModuleMove(const CMModuleMove& molecule) = 0;
  virtual void HandleModuleDelete(const CMModuleDelete& molecule) = 0;
  virtual void HandleModuleName(const CMModuleName& molecule) = 0;
  virtual void HandleModuleRecolor(const CMModuleRecolor& molecule) = 0;
  virtual void HandleModuleABCode(const CMModuleABCode& molecule) = 0;

  virtual void HandleModuleDump(const CMModuleDump& molecule) = 0;
  virtual void HandleModuleParamDump(const CMModuleParamDump& molecule) = 0;
  virtual void HandleModuleNameDump(const CMModuleNameDump& molecule) = 0;
  virtual void HandleModuleCustomDataDump(const CMModuleCustomDataDump& molecule) = 0;
  virtual void HandleParamFocusDump(const CMParamFocusDump& molecule) = 0;

  virtual void HandleParamChange(const CMParamChange& molecule) = 0;
  virtual void HandleMorphChange(const CMMorphChange& molecule) = 0;
  virtual void HandleCustomData(const CMCustomData& molecule) = 0;
  virtual void HandleKnobAssign(const CMKnobAssign& molecule) = 0;
  virtual void HandleKnobDeassign(const CMKnobDeassign& molecule) = 0;
  virtual void HandleCtrlAssign(const CMCtrlAssign& molecule) = 0;
  virtual void HandleCtrlDeassign(const CMCtrlDeassign& molecule) = 0;
  virtual void HandleMorphAssign(const CMMorphAssign& molecule) = 0;
  virtual void HandleMorphKeyboardAssign(const CMMorphKeyboardAssign& molecule) = 0;

  virtual void HandlePatchHeaderDump(const CMPatchHeaderDump& molecule) = 0;
  virtual void HandlePatchNameDump(const CMPatchNameDump& molecule) = 0;
  virtual void HandleCurrentNotesDump(const CMCurrentNotesDump& molecule) = 0;
  virtual void HandleKnobMapDump(const CMKnobMapDump& molecule) = 0;
  virtual void HandleCtrlMapDump(const CMCtrlMapDump& molecule) = 0;
  virtual void HandleMorphMapDump(const CMMorphMapDump& molecule) = 0;
};

// Implemented by the patch file writer: writes one dump as a file section.
class CPatchFileWriterInterface {
 public:
  virtual ~CPatchFileWriterInterface() = default;

  virtual void WriteCableDump(const CMCableDump& molecule) = 0;
  virtual void WriteModuleDump(const CMModuleDump& molecule) = 0;
  virtual void WriteParameterDump(const CMModuleParamDump& molecule) = 0;
  virtual void WriteNameDump(const CMModuleNameDump& molecule) = 0;
  virtual void WriteCustomDataMapDump(const CMModuleCustomDataDump& molecule) = 0;
  virtual void WriteHeaderDump(const CMPatchHeaderDump& molecule) = 0;
  virtual void WriteCurrentNotesDump(const CMCurrentNotesDump& molecule) = 0;
  virtual void WriteKnobDump(const CMKnobMapDump& molecule) = 0;
  virtual void WriteCtrlDump(const CMCtrlMapDump& molecule) = 0;
  virtual void WriteMorphDump(const CMMorphMapDump& molecule) = 0;
};
