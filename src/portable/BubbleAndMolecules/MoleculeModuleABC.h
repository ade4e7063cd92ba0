#pragma once
// Fields shared by the module edit molecules: the area and the module id.

#include "portable/BubbleAndMolecules/Molecule.h"

class CMModuleMoleculeABC : public CMolecule {
 public:
  CMModuleMoleculeABC() : fContext(kPoly), fID(0) {}
  CMModuleMoleculeABC(EContext context, unsigned char id) : fContext(context), fID(id) {}
  // From a module's panel: its area and id. A template because the panel
  // toolkit lives above this layer.
  template <typename Panel>
  explicit CMModuleMoleculeABC(const Panel* panel)
      : fContext(panel->fContext), fID(panel->fID) {}

  EContext fContext;
  unsigned char fID;
};
