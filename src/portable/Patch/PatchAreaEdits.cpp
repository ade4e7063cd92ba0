// Cable gestures and module deletions of an area as undo/redo pairs.
//
// Redo molecules are appended, undo molecules put in front, so an edit's
// undo runs its steps in the reverse order of its redo. A segment is always
// written as (node, parent); a node's colour is that of its cable to its
// parent.

#include <vector>

#include "Core/Foundation/Debug.h"
#include "portable/BubbleAndMolecules/CableMolecules.h"
#include "portable/BubbleAndMolecules/ModuleDumpMolecules.h"
#include "portable/BubbleAndMolecules/ModuleEditMolecules.h"
#include "portable/BubbleAndMolecules/PanelEditMolecules.h"
#include "portable/BubbleAndMolecules/UndoRedo.h"
#include "portable/Patch/ModuleMolecules.h"
#include "portable/Patch/PatchData.h"

namespace {

constexpr const char* kSource = "PatchData";

// Tags a cable molecule. The single cable gestures below pass false, and deleting a selection
// passes true.
CMCableABC::EPartOfDump Mark(bool isDump) {
  return isDump ? CMCableABC::kDump : CMCableABC::kAction;
}

// Returns a copy of the pointer list, not of the nodes, which still belong to the tree.
std::vector<CTree::CNode*> ChildrenOf(CTree::CIterator node) {
  return node.fCurrentNode->fChildren;
}

}  // namespace

// A connector without a cable has no node and so reads as kCableColorNoSignal.
ECableColor CPatchData::GetNodeColor(const CConnector& connector) {
  CTree::CIterator node = fCableTree.find(CConnectorSpec(connector));
  return node == fCableTree.end() ? kCableColorNoSignal : node->fColor;
}

// Redo gives each visited segment the one new colour, while undo gives each the colour it has now,
// so a net of mixed colours comes back as it was. The tree is only read here; colours change when
// the molecules are applied.
template <typename Iterator>
void CPatchData::PushRecolorMolecules(CUndoRedoPair& pair, Iterator it, ECableColor color) {
  for (; !it.IsAtEnd(); ++it) {
    CCableSegmentSpec segment = *it;
    pair.PushRedoMolecule(new CMCableRecolor(fContext, segment.fA, segment.fB, color));
    pair.PushUndoMolecule(new CMCableRecolor(fContext, segment.fA, segment.fB, segment.fColor));
  }
}

// The delete molecule carries no colour, so the caller must hand over the cable's present one for
// undo to reconnect it with.
void CPatchData::PushCableDelete(CUndoRedoPair& pair, const CConnector& a, const CConnector& b,
                                 ECableColor undoColor, bool isDump) {
  pair.PushRedoMolecule(new CMCableDelete(fContext, a, b, Mark(isDump)));
  pair.PushUndoMolecule(new CMCableConnect(fContext, a, b, undoColor, Mark(isDump)));
}

void CPatchData::PushCableConnect(CUndoRedoPair& pair, const CConnector& a, const CConnector& b,
                                  ECableColor color, bool isDump) {
  pair.PushRedoMolecule(new CMCableConnect(fContext, a, b, color, Mark(isDump)));
  pair.PushUndoMolecule(new CMCableDelete(fContext, a, b, Mark(isDump)));
}

void CPatchData::GetRecolorCableMolecules(CUndoRedoPair& pair, const CConnector& connector,
                                          ECableColor color) {
  PushRecolorMolecules(
      pair, CCableTree::CCompleteBranchIterator(fCableTree, CConnectorSpec(connector)), color);
}

// Works out the colour that source passes on, queues the recolouring of target's whole net and
// returns the colour for the cable about to be added. An output gives its own connector colour,
// any other source the colour of its node.
ECableColor CPatchData::GetConnectRecolorMolecules(CUndoRedoPair& pair, const CConnector& source,
                                                   const CConnector& target) {
  ECableColor color =
      source.fIsOutput ? MapConnectorColorToCableColor(source) : GetNodeColor(source);
  // A target with no cables yet has nothing to recolour; only the new cable needs the colour.
  if (!IsInTree(CConnectorSpec(target))) return color;
  PushRecolorMolecules(pair, CCableTree::CCompleteTreeIterator(fCableTree, CConnectorSpec(target)),
                       color);
  return color;
}

// The side whose net holds an output decides the colour, and fA is asked first, so it wins if both
// have one. With no output on either side the cable gets the no-signal colour and neither net is
// recoloured. The recolouring precedes the connect, so redo runs it while the two nets are still
// separate and undo runs it after the cable is gone.
void CPatchData::GetNewCableMolecules(CUndoRedoPair& pair, const CCableSegmentSpec& cable) {
  ECableColor color = kCableColorNoSignal;
  if (GetCableChainID(CConnectorSpec(cable.fA)).fIsOutput) {
    color = GetConnectRecolorMolecules(pair, cable.fA, cable.fB);
  } else if (GetCableChainID(CConnectorSpec(cable.fB)).fIsOutput) {
    color = GetConnectRecolorMolecules(pair, cable.fB, cable.fA);
  }
  PushCableConnect(pair, cable.fA, cable.fB, color, false);
}

void CPatchData::GetDeleteCableChainMolecules(CUndoRedoPair& pair, const CConnector& connector) {
  for (CCableTree::CCompleteBranchIterator it(fCableTree, CConnectorSpec(connector)); !it.IsAtEnd();
       ++it) {
    CCableSegmentSpec segment = *it;
    PushCableDelete(pair, segment.fA, segment.fB, segment.fColor, false);
  }
}

// Takes one connector out of its net and keeps its neighbours joined through one of them, the
// anchor. With parent P and children A and B and no output in the net, P is the anchor: (N,P),
// (A,N) and (B,N) go, (P,A) and (P,B) come. If N is a base, A is the anchor and only (A,B) is
// added.
void CPatchData::GetDisconnectCableNodeMolecules(CUndoRedoPair& pair, const CConnector& connector) {
  const CConnectorSpec spec(connector);
  CTree::CIterator node = fCableTree.find(spec);
  if (node == fCableTree.end()) return;

  // An output leaves its branch without signal.
  const bool noSignal = connector.fIsOutput;
  if (noSignal) GetRecolorCableMolecules(pair, connector, kCableColorNoSignal);

  // The neighbour that takes the connector's place: its parent, or for a
  // base its first child; the child toward the net's output when there is
  // one.
  const bool hasParent = !node.IsBase();
  CTree::CNode* anchor = nullptr;
  if (hasParent) {
    anchor = node.fCurrentNode->fParent;
  } else if (node.IsLeaf()) {
    // A base without children has no cables, so anchor stays null and the loop over the children
    // below has nothing to visit.
    _Assert(kSource, 878);
  } else {
    anchor = node.fCurrentNode->fChildren.front();
  }
  const CConnectorSpec chain = GetCableChainID(spec);
  if (chain.fIsOutput) {
    for (CTree::CNode* child : ChildrenOf(node)) {
      // Searches the part of the tree under this child for the output. If the output is the
      // connector itself or lies on the parent's side, no child matches and the first choice
      // stands.
      if (fCableTree.find_partial(CTree::CIterator(child), chain) != fCableTree.end()) {
        anchor = child;
        break;
      }
    }
  }

  if (hasParent) {
    CTree::CNode* parent = node.fCurrentNode->fParent;
    PushCableDelete(pair, *node, parent->fKey, node->fColor, false);
    // When a child is the anchor, it takes over the cable to the parent. When the parent is the
    // anchor, that link simply disappears.
    if (anchor != parent) {
      PushCableConnect(pair, anchor->fKey, parent->fKey,
                       noSignal ? kCableColorNoSignal : node->fColor, false);
    }
  }
  for (CTree::CNode* child : ChildrenOf(node)) {
    PushCableDelete(pair, child->fKey, *node, child->fKey.fColor, false);
    // The anchor loses its cable to the connector but must not be connected to itself.
    if (anchor != child) {
      PushCableConnect(pair, anchor->fKey, child->fKey,
                       noSignal ? kCableColorNoSignal : child->fKey.fColor, false);
    }
  }
}

// Moves each cable at from over to to, as a delete and a connect per neighbour. The deletes keep
// the old colours for undo, and the connects use the colour chosen first. Does nothing when from
// has no cables.
void CPatchData::GetMoveCableNodeMolecules(CUndoRedoPair& pair, const CConnector& from,
                                           const CConnector& to) {
  const CConnectorSpec fromSpec(from);
  const CConnectorSpec toSpec(to);
  CTree::CIterator node = fCableTree.find(fromSpec);
  if (node == fCableTree.end()) return;

  // The colour of the moved cables; keepColors when each keeps its own.
  bool keepColors = false;
  ECableColor color = kCableColorNoSignal;
  const CConnectorSpec fromChain = GetCableChainID(fromSpec);
  const CConnectorSpec toChain = GetCableChainID(toSpec);
  // The order of these tests sets the priority: a destination that is an output or already carries
  // a signal colours the moved net, even if that net has an output of its own. Next, an output
  // moved away leaves its old net without signal. Last, a net with signal passes its colour to the
  // net it joins.
  if (to.fIsOutput) {
    color = MapConnectorColorToCableColor(to);
    GetRecolorCableMolecules(pair, fromChain, color);
  } else if (toChain.fIsOutput) {
    if (!IsInTree(toSpec)) _Assert(kSource, 984);
    color = GetNodeColor(to);
    GetRecolorCableMolecules(pair, fromChain, color);
  } else if (from.fIsOutput) {
    color = kCableColorNoSignal;
    GetRecolorCableMolecules(pair, fromChain, color);
  } else if (fromChain.fIsOutput && IsInTree(toSpec)) {
    color = node->fColor;
    GetRecolorCableMolecules(pair, toChain, color);
  } else {
    keepColors = true;
  }

  if (!node.IsBase()) {
    CTree::CNode* parent = node.fCurrentNode->fParent;
    PushCableDelete(pair, from, parent->fKey, node->fColor, false);
    PushCableConnect(pair, to, parent->fKey, keepColors ? node->fColor : color, false);
  }
  for (CTree::CNode* child : ChildrenOf(node)) {
    PushCableDelete(pair, from, child->fKey, child->fKey.fColor, false);
    PushCableConnect(pair, to, child->fKey, keepColors ? child->fKey.fColor : color, false);
  }
}

// Cuts a connector off from the output of its net; a net without an output is left alone. In a
// chain O, A, B with output O, breaking A deletes (A,O) and leaves B joined to A without signal.
void CPatchData::GetBreakCableNodeMolecules(CUndoRedoPair& pair, const CConnector& connector) {
  const CConnectorSpec spec(connector);
  if (!IsInTree(spec)) return;
  const CConnectorSpec chain = GetCableChainID(spec);
  if (!chain.fIsOutput) return;

  // The output becomes the base: everything else lies below it.
  CTree::CIterator output = fCableTree.find(chain);
  // This changes the tree at once, before any molecule is applied. It turns parent links around,
  // so the node is looked up only afterwards; its parent is then the neighbour toward the output.
  fCableTree.make_base(output);
  CTree::CIterator node = fCableTree.find(spec);

  // Breaking the output itself removes every cable at it, and the whole net loses its signal.
  if (chain == spec) {
    GetRecolorCableMolecules(pair, connector, kCableColorNoSignal);
    for (CTree::CNode* child : ChildrenOf(node)) {
      PushCableDelete(pair, child->fKey, connector, child->fKey.fColor, false);
    }
    return;
  }
  if (!node.IsLeaf()) {
    PushRecolorMolecules(pair, CCableTree::CPartialTreeIterator(fCableTree, spec),
                         kCableColorNoSignal);
  }
  // The connector is not the base here, so it has a parent.
  PushCableDelete(pair, connector, *node.get_parent(), node->fColor, false);
}

// Handles one net per pass: deletes the cables that touch selected modules, then reconnects the
// remaining connectors so the net stays together. Modules go last in the pair, so redo removes
// cables before modules and undo recreates modules before their cables.
void CPatchData::GetDeleteSelectionMolecules(CUndoRedoPair& pair,
                                             const CPatchSelection& selection) {
  for (CTree::CIterator base = fCableTree.begin(); base != fCableTree.end();
       base = fCableTree.next_tree(base)) {
    // Selected connectors are erased from this copy, while fCableTree stays whole for comparison
    // and for walking the old segments.
    CCableTree work;
    work.copy(base, work.end());

    const CConnectorSpec chain = GetCableChainID(*base);
    // If the module holding the net's output goes, the surviving cables and the new ones lose
    // their signal colour.
    const bool noSignal = chain.fIsOutput && selection.IsModulePresent(chain.fModuleID);
    if (noSignal) GetRecolorCableMolecules(pair, chain, kCableColorNoSignal);

    // A node is met once per cable at it: erase only what is still there.
    auto eraseFromWork = [&work](const CConnector& end) {
      CTree::CIterator found = work.find(CConnectorSpec(end));
      if (found != work.end()) work.erase(found);
    };
    for (CCableTree::CCompleteTreeIterator it(fCableTree, *base); !it.IsAtEnd(); ++it) {
      const CCableSegmentSpec segment = *it;
      CConnector outside;
      CConnector inside;
      if (selection.IsInsideSegment(segment)) {
        PushCableDelete(pair, segment.fA, segment.fB, segment.fColor, true);
        eraseFromWork(segment.fA);
        eraseFromWork(segment.fB);
      } else if (selection.IsBorderSegment(segment, outside, inside)) {
        PushCableDelete(pair, segment.fA, segment.fB, segment.fColor, true);
        eraseFromWork(inside);
      }
    }

    // Join what is left: a node whose parent went hangs on its new parent;
    // pieces that fell apart are chained base to base.
    for (CTree::CIterator w = work.begin(); w != work.end(); ++w) {
      CTree::CIterator original = fCableTree.find(*w);
      if (original == fCableTree.end()) {
        _Assert(kSource, 1320);
        continue;
      }
      const bool isWorkBase = w.IsBase();
      // A node needs a new cable only if its place changed. With X, S, Y in a chain and S deleted,
      // Y now hangs on X instead of S, so (Y,X) is added; X is still a base and is skipped.
      const bool sameParent = isWorkBase
                                  ? original.IsBase()
                                  : !original.IsBase() && *original.get_parent() == *w.get_parent();
      if (sameParent) continue;
      const ECableColor color = noSignal ? kCableColorNoSignal : w->fColor;
      if (isWorkBase) {
        // If S was the base with children X and Y, both are now bases: X is connected to Y, and Y,
        // the last one, finds no next tree.
        CTree::CIterator next = work.next_tree(w);
        if (next != work.end()) PushCableConnect(pair, *w, *next, color, true);
      } else {
        PushCableConnect(pair, *w, *w.get_parent(), color, true);
      }
    }
  }
  selection.GetDeleteModuleMolecule(pair);
}

void CPatchData::GetReplaceModuleMolecules(CUndoRedoPair& /*pair*/, unsigned char oldID,
                                           unsigned char newID) {
  _Trace("Replace module %u with %u", unsigned{oldID}, unsigned{newID});
}

// Must run while the panels still exist, since the undo molecules are built from them.
void CPatchSelection::GetDeleteModuleMolecule(CUndoRedoPair& pair) const {
  for (const CPatchModuleABC* panel : *this) {
    pair.PushRedoMolecule(NewModuleDeleteMolecule(*panel));
    // Undo runs: new, name, custom data, parameters.
    pair.PushUndoMolecule(NewModuleParamDumpMolecule(*panel));
    pair.PushUndoMolecule(NewCustomDataMolecule(*panel));
    pair.PushUndoMolecule(NewModuleNameMolecule(*panel));
    pair.PushUndoMolecule(NewModuleNewMolecule(*panel));
  }
}
