#pragma once
// The cables of a patch area: single-cable edits the editor sends and
// applies to its own patch, the dump of every cable of an area (both ways,
// and a section of the patch file), and the request for that dump.

#include <cstddef>
#include <cstdint>
#include <list>

#include "portable/BubbleAndMolecules/MoleculeAreaRequestABC.h"
#include "portable/BubbleAndMolecules/MoleculeBuilder.h"
#include "portable/BubbleAndMolecules/MoleculeCableABC.h"

class CPatchBackground;
class CPatchData;

// Connects one cable.
class CMCableConnect : public CMCableABC {
 public:
  static constexpr unsigned char kId = 80;

  CMCableConnect() : fPartOfDump(kAction) {}
  CMCableConnect(EContext context, const CConnector& a, const CConnector& b, ECableColor color,
                 EPartOfDump partOfDump)
      : CMCableABC(context, CCableSegmentSpec(a, b, color)), fPartOfDump(partOfDump) {}
  CMCableConnect(EContext context, const CCableSegmentSpec& segment, EPartOfDump partOfDump)
      : CMCableABC(context, segment), fPartOfDump(partOfDump) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EPartOfDump fPartOfDump;
};

// Deletes one cable; the colour travels as 0.
class CMCableDelete : public CMCableABC {
 public:
  static constexpr unsigned char kId = 81;

  CMCableDelete() : fPartOfDump(kAction) {}
  CMCableDelete(EContext context, const CConnector& a, const CConnector& b, EPartOfDump partOfDump)
      : CMCableABC(context, CCableSegmentSpec(a, b, kCableColorAudio)), fPartOfDump(partOfDump) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;

  EPartOfDump fPartOfDump;
};

// Gives one cable the colour fSegment.fColor.
class CMCableRecolor : public CMCableABC {
 public:
  static constexpr unsigned char kId = 84;

  CMCableRecolor() = default;
  CMCableRecolor(EContext context, const CConnector& a, const CConnector& b, ECableColor color)
      : CMCableABC(context, CCableSegmentSpec(a, b, color)) {}

  void WriteStream(CMIDIOutStream& stream) const override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
};

// Every cable of one area.
class CMCableDump : public CMolecule {
 public:
  static constexpr unsigned char kId = 82;
  // The count field is one byte.
  static constexpr std::size_t kMaxCables = 255;

  CMCableDump() : fContext(kPoly) {}
  // The area's context and its cables; defined by the patch layer, which
  // knows the area's data.
  explicit CMCableDump(CPatchBackground& area);
  explicit CMCableDump(const CPatchData* data);
  void ReadCables(const CPatchData* data);

  void CableListPushBack(const CCableSegmentSpec& segment) { fList.push_back(segment); }

  // Throws XMMalformedMolecule, before writing anything, for an area of
  // more cables than the count field holds.
  void WriteStream(CMIDIOutStream& stream) const override;
  void ReadStream(CMIDIInStream& stream) override;
  void UseOnPatch(CPatchMoleculeHandlerABC& patch) const override;
  void UseOnFile(CPatchFilePort& file) const override;

  EContext fContext;
  std::list<CCableSegmentSpec> fList;
};

using CMBCableDump = TMoleculeBuilder<CMCableDump, CMCableDump::kId, CMoleculeBuilder::kPatch>;

// Asks for the area's cable dump. The number of cables the area holds now
// is accepted from the caller but does not travel.
class CMCableRequest : public TMAreaRequest<83> {
 public:
  using TMAreaRequest::TMAreaRequest;
  CMCableRequest(EContext context, uint16_t /*cableCount*/) : TMAreaRequest(context) {}
};
