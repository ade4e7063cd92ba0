#pragma once
// Edits of single modules: new, move, delete, rename, recolour and the A/B
// code. The editor sends them and then applies each to its own patch; the
// synthesizer never sends them.

#include <string>

#include "portable/BubbleAndMolecules/MoleculeModuleABC.h"

class CModule;
class CPanel;

class CMModuleNew : public CMModuleMoleculeABC {
 public:
  static constexpr unsigned char kId = 48;

  CMModuleNew()
      : fType(0), fXPos(0), fYPos(0), fColor(kModuleColorNone), fCodeState(kABCodeNormal) {}
  // The module's area, id, type, position, name, colour and A/B code;
  // defined by the module layer.
  explicit CMModuleNew(CModule* module);

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  unsigned char fType;
  unsigned char fXPos;
  unsigned char fYPos;
  // Not sent: the editor's own patch creates the module with them.
  EModuleColor fColor;
  EModuleABCode fCodeState;
  std::string fName;
};

class CMModuleMove : public CMModuleMoleculeABC {
 public:
  static constexpr unsigned char kId = 52;

  CMModuleMove() : fXPos(0), fYPos(0) {}
  // The module's area, id and current position; defined by the module layer.
  explicit CMModuleMove(CModule* module);

  // Shifts the position in 8-bit arithmetic; the caller keeps the result
  // within the grid.
  void Offset(short dx, short dy);

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  unsigned char fXPos;
  unsigned char fYPos;
};

class CMModuleDelete : public CMModuleMoleculeABC {
 public:
  static constexpr unsigned char kId = 50;

  CMModuleDelete() = default;
  // The panel's area and id; defined by the panel layer.
  explicit CMModuleDelete(const CPanel* panel);

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
};

class CMModuleName : public CMolecule {
 public:
  static constexpr unsigned char kId = 51;

  CMModuleName() : fContext(kPoly), fID(0) {}
  CMModuleName(EContext context, unsigned char id, const std::string& name)
      : fContext(context), fID(id), fName(name) {}
  // The module's area, id and name; defined by the module layer.
  explicit CMModuleName(CModule* module);

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EContext fContext;
  unsigned char fID;
  std::string fName;
};

class CMModuleRecolor : public CMModuleMoleculeABC {
 public:
  static constexpr unsigned char kId = 49;

  CMModuleRecolor() : fColor(kModuleColorNone) {}
  CMModuleRecolor(EContext context, unsigned char id, EModuleColor color)
      : CMModuleMoleculeABC(context, id), fColor(color) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EModuleColor fColor;
};

class CMModuleABCode : public CMModuleMoleculeABC {
 public:
  static constexpr unsigned char kId = 42;

  CMModuleABCode() : fCodeState(kABCodeNormal) {}
  CMModuleABCode(EContext context, unsigned char id, EModuleABCode codeState)
      : CMModuleMoleculeABC(context, id), fCodeState(codeState) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EModuleABCode fCodeState;
};
