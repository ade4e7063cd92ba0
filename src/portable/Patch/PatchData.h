#pragma once
// The modules and cable nets of one patch area.
//
// The area canvas owns one for the modules it shows (kNormal: the list
// only refers to them). The same class serves as a detached set of module
// copies that owns its modules (kDestroy): the clipboard, a dragged
// selection, a set adapted for a drop and working copies of the placement.
//
// A drop cuts and adapts the set for its target area, names and places it
// on the grid and finds the target modules that must make room (below).
// The molecules of that edit are built from those moves and the placed
// set: the target's moves, the set's own moves (offset given by the
// placement) or its new modules with their cables, parameters, custom
// data and names.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "portable/Patch/AreaRect.h"
#include "portable/Patch/CableTree.h"
#include "portable/Patch/PatchModuleABC.h"
#include "portable/Utility/CheckedEnum.h"
#include "portable/Utility/EditorEnums.h"
#include "portable/Utility/Pixel.h"

class CPatchSelection;
class CPatchAreaABC;
class CUndoRedoPair;

class CPatchData : public std::list<CPatchModuleABC*> {
 public:
  enum ESelectionType : unsigned char { kNormal = 0, kDestroy = 1 };

  // The highest column and row a module may take.
  static constexpr int kMaxQuantPos = 127;
  // The lowest number of modules that an area never reaches by a drop.
  static constexpr int kModuleLimit = 127;

  CPatchData(ESelectionType type, EContext context);
  // Shares the other's modules; copies its cables.
  CPatchData(CPatchData& other);
  CPatchData& operator=(const CPatchData&) = delete;
  virtual ~CPatchData();

  // A new owning data with a copy of every module and cable.
  CPatchData* Clone() const;
  void Clear();
  void RemoveModule(unsigned char id);

  // ---- queries
  CPatchModuleABC* GetModule(unsigned char id) const;
  bool IsModulePresent(unsigned char id) const { return GetModule(id) != nullptr; }
  EContext GetContext() const { return fContext; }
  void SetContext(EContext context);
  // The n-th lowest id from 1 on that no module uses.
  unsigned char GetUniqueID(unsigned short n) const;
  // Dynamic RAM the area needs on the synthesizer.
  uint32_t GetDynamicSize() const;
  SAreaRect GetSummedAbsRect() const;
  void GetSelectionAbsCenter(int16_t& x, int16_t& y) const;
  uint16_t GetNoOfCableSegments() const;
  // The first output of the connector's net in pre-order, else its base;
  // a connector in no net is its own chain id.
  CConnectorSpec GetCableChainID(const CConnectorSpec& connector);
  bool IsInTree(const CConnectorSpec& connector);
  bool IsLeafNode(const CConnectorSpec& connector);
  CPnlHole* GetHole(const CConnectorSpec& connector) const;
  void GetConnectorAbsCenter(const CConnector& connector, TPixel& center) const;
  // The colour an output gives its net.
  ECableColor MapConnectorColorToCableColor(const CConnector& connector) const;
  // Highlights every cable of the connector's branch with the renderer.
  template <typename Renderer>
  void HighLightCable(Renderer& renderer, const CConnector& connector);
  void ClearOutCDDReferences(CCableDragDropManager& manager);

  // ---- dirty state: what the synthesizer has not yet confirmed
  bool IsCablesDirty(unsigned short& segmentCount) const;
  void ClearDirtyCablesFlag() { fIsCablesDirty = false; }
  bool IsModuleParamsDirty(unsigned char& id) const;
  bool IsModuleNameDirty(unsigned char& id) const;
  void ClearDirtyModuleParamsFlag(unsigned char id);
  void ClearDirtyModuleNameFlag(unsigned char id);

  // ---- single changes; a missing module or cable throws XPDontExist
  void SetParam(unsigned char id, unsigned char paramNo, TParamValue value);
  void SetCustomData(unsigned char id, const CCustomData& data);
  void SetModuleName(unsigned char id, const std::string& name);
  void MoveModule(unsigned char id, unsigned char column, unsigned char row);
  void SetColor(unsigned char id, EModuleColor color);
  void SetABCode(unsigned char id, EModuleABCode code);
  // A cable within one net would close a loop: refused with XPDontExist
  // (kCable), the tree unchanged.
  void ConnectCable(const CCableSegmentSpec& cable);
  void DeleteCable(const CCableSegmentSpec& cable);
  void RecolorCable(const CCableSegmentSpec& cable);

  // By column, then row; equal places keep their order.
  void MacModulePositionSort();
  // Descending order: right of the other, or below it in one column.
  struct CSortOnPos {
    bool operator()(const CPatchModuleABC* a, const CPatchModuleABC* b) const;
  };

  // Deletes every module that the selection does not hold.
  void KeepSelectionOnly(const CPatchSelection& selection);

  // ---- merging a dropped set (called on the set)
  void CutForMergingWith(CPatchData& target);
  void RemoveModuleIfTypePresentIn(CPatchData& target, unsigned char type);
  void AdaptForMergingWith(CPatchData& target);
  void AdjustModuleNamesFor(CPatchData& target);
  // Called on the target: the number for the next module named `base`.
  unsigned char GetFreeNameIndex(std::string base) const;
  // Moves the set to its drop place on the target and gives the columns
  // and rows it moved. A set that would pass column or row 127, or push a
  // module of the target past row 127, is cleared: nothing is dropped.
  TPixel AdjustPositionForDroppingOn(CPatchData& target, int16_t dx, int16_t dy, bool isMoveInSelf);

  // Moves a module by a column and row offset, in bytes.
  struct CSetModulePos {
    CSetModulePos(unsigned char columns, unsigned char rows) : fColumns(columns), fRows(rows) {}
    void operator()(CPatchModuleABC* module) const;
    unsigned char fColumns;
    unsigned char fRows;
  };

  // One module of the target that gives way to a placed set.
  struct SModuleMove {
    unsigned char fID;
    unsigned char fOldX;
    unsigned char fOldY;
    unsigned char fNewX;
    unsigned char fNewY;
  };
  // Called on the target: the modules that must move down to make room
  // for the placed set, in the target's list order. False when one would
  // pass row 127.
  bool GetMakeRoomMoves(const CPatchData& placedSet, std::vector<SModuleMove>& moves) const;
  // Pushes the modules of a column down out of the rows from `start` on
  // (`rows` of them), each pushed module pushing those it lands on. False
  // when one would pass row 127; that one stays.
  bool InsertSpace(unsigned char column, unsigned char rows, unsigned char start);

  // Called on the target: for each module that gives way, redo moves it to
  // its new place and undo back.
  void GetMakeRoomForMolecules(CUndoRedoPair& pair, CPatchData& placedSet);
  // Called on the placed set of a move, with the offset the placement gave.
  void GetMoveModulesMolecules(CUndoRedoPair& pair, const TPixel& offset);
  // Called on the placed set of a copy: the new modules with their cables,
  // parameters, custom data and names. An empty set gives nothing.
  void GetNewModulesMolecules(CUndoRedoPair& pair);

  // ---- edits as undo/redo molecule pairs. The builders read the area;
  // the change happens when the redo bubble comes back through the patch.
  // A connector without cables contributes nothing.

  // Recolours the branch that holds the connector.
  void GetRecolorCableMolecules(CUndoRedoPair& pair, const CConnector& connector,
                                ECableColor color);
  // Recolours the target's net with the source's signal colour; gives it.
  ECableColor GetConnectRecolorMolecules(CUndoRedoPair& pair, const CConnector& source,
                                         const CConnector& target);
  // A new cable between the segment's ends; its own colour is not used.
  void GetNewCableMolecules(CUndoRedoPair& pair, const CCableSegmentSpec& cable);
  // Deletes every cable of the branch that holds the connector.
  void GetDeleteCableChainMolecules(CUndoRedoPair& pair, const CConnector& connector);
  // Pulls every cable off the connector and joins its neighbours.
  void GetDisconnectCableNodeMolecules(CUndoRedoPair& pair, const CConnector& connector);
  // Re-attaches every cable of `from` to `to`.
  void GetMoveCableNodeMolecules(CUndoRedoPair& pair, const CConnector& from,
                                 const CConnector& to);
  // Cuts the net between the connector and its signal source. Re-roots the
  // net at that output.
  void GetBreakCableNodeMolecules(CUndoRedoPair& pair, const CConnector& connector);
  // Deletes the selected modules with their cables; the rest of each net
  // stays joined.
  void GetDeleteSelectionMolecules(CUndoRedoPair& pair, const CPatchSelection& selection);
  // Adds nothing; writes a trace line.
  void GetReplaceModuleMolecules(CUndoRedoPair& pair, unsigned char oldID, unsigned char newID);

  // ---- iterators
  class CModuleIterator {
   public:
    CModuleIterator(CPatchData& data, unsigned char startID = 0);
    CModuleIterator(CPatchAreaABC& area, unsigned char startID = 0);

    bool IsAtEnd() const { return fPos == fData->end(); }
    CModuleIterator& operator++();
    CModuleIterator& operator--();
    CPatchModuleABC* operator*() const { return *fPos; }

    void NavModuleUp();
    void NavModuleDown();
    void NavModuleLeft();
    void NavModuleRight();

   private:
    void NavModuleSideways(bool toLeft);

    CPatchData* fData;
    CPatchData::iterator fPos;
  };

  class CParameterIterator {
   public:
    CParameterIterator(CPatchData& data, unsigned char startID = 0, unsigned char startParam = 0);
    CParameterIterator(CPatchAreaABC& area, unsigned char startID = 0,
                       unsigned char startParam = 0);

    bool IsAtEnd() const { return fModuleIt.IsAtEnd(); }
    CParameterIterator& operator++();
    CPnlControl* operator*() const;
    CPatchModuleABC* GetModule() const { return *fModuleIt; }
    unsigned char GetModuleID() const { return (*fModuleIt)->fID; }
    unsigned char GetParamNo() const { return fParamNo; }

    void NavNextParam();
    void NavPrevParam();
    void NavModuleUp();
    void NavModuleDown();
    void NavModuleLeft();
    void NavModuleRight();

   private:
    // From the current module on, the first that has parameter `paramNo`.
    void SeekModuleWithParam(unsigned char paramNo);

    CModuleIterator fModuleIt;
    unsigned char fParamNo;
  };

  class CCableSegmentIterator {
   public:
    explicit CCableSegmentIterator(CPatchData& data);
    explicit CCableSegmentIterator(CPatchAreaABC& area);

    bool IsAtEnd() const { return fNodeIt == fEndIt; }
    CCableSegmentIterator& operator++();
    CCableSegmentSpec operator*() const;
    // Writes the colour into the node and into its parent node.
    void SetColor(ECableColor color);

   protected:
    void SkipBases();

    CTree::CIterator fNodeIt;
    CTree::CIterator fEndIt;
  };

  // The cables with an end on one module.
  class CConnectedCablesIterator : private CCableSegmentIterator {
   public:
    CConnectedCablesIterator(CPatchData& data, unsigned char moduleID);

    using CCableSegmentIterator::IsAtEnd;
    CConnectedCablesIterator& operator++();
    CConnectedCablesIterator operator++(int);
    // The parent end into `parentEnd`, the node end into `nodeEnd`.
    void Get(CConnector& parentEnd, CConnector& nodeEnd) const;
    ECableColor GetColor() const { return fNodeIt->fColor; }

   private:
    void SkipOtherModules();

    unsigned char fModuleID;
  };

  CCableTree fCableTree;
  ESelectionType fType;
  EContext fContext;
  bool fIsCablesDirty;
  bool fIsModulesDirty;
  bool fIsCustomDataDirty;

 private:
  CPatchModuleABC& GetModuleOrThrow(unsigned char id) const;
  void CheckConnectorAndThrow(const CConnector& connector) const;
  // Removes the module at `pos`, deleting it when the data owns it.
  iterator EraseModule(iterator pos);
  // The present colour of a connector's node (it must have one).
  ECableColor GetNodeColor(const CConnector& connector);
  // Redo gives every segment the iterator walks the colour, undo its
  // present one.
  template <typename Iterator>
  void PushRecolorMolecules(CUndoRedoPair& pair, Iterator it, ECableColor color);
  void PushCableDelete(CUndoRedoPair& pair, const CConnector& a, const CConnector& b,
                       ECableColor undoColor, bool isDump);
  void PushCableConnect(CUndoRedoPair& pair, const CConnector& a, const CConnector& b,
                        ECableColor color, bool isDump);
};

template <typename Renderer>
void CPatchData::HighLightCable(Renderer& renderer, const CConnector& connector) {
  for (CCableTree::CCompleteBranchIterator it(fCableTree, CConnectorSpec(connector)); !it.IsAtEnd();
       ++it) {
    CCableSegmentSpec cable = *it;
    renderer.Highlight(cable.fA, cable.fB);
  }
}

// The selected modules of one area, in the order they were selected. It
// does not own them.
class CPatchSelection : public std::list<CPatchModuleABC*> {
 public:
  CPatchSelection() : fOrignalSource(nullptr) {}
  explicit CPatchSelection(CPatchAreaABC* source) : fOrignalSource(source) {}

  void AddToSelection(CPatchModuleABC* panel);
  void RemoveFromSelection(CPatchModuleABC* panel);
  void ClearSelection();
  bool IsEmpty() const { return empty(); }
  bool IsModulePresent(unsigned char id) const;
  EContext GetContext() const;
  // Both ends' modules are selected.
  bool IsInsideSegment(const CCableSegmentSpec& cable) const;
  // Exactly one end's module is selected: the unselected end goes to
  // `outside`, the selected one to `inside`.
  bool IsBorderSegment(const CCableSegmentSpec& cable, CConnector& outside,
                       CConnector& inside) const;
  // A copy of the source area reduced to the selected modules (with the
  // area's whole cable tree); owned by the caller.
  CPatchData* GetSelectionStrippedClone() const;
  // Redo deletes every selected module; undo re-creates each with its name,
  // custom data and parameters.
  void GetDeleteModuleMolecule(CUndoRedoPair& pair) const;

  CPatchAreaABC* fOrignalSource;
};
