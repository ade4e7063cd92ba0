#pragma once
// A connector of a module, a connector with its signal colour, and a cable
// between two connectors of one area.
//
// Kept inline: the cable molecules below the patch layer carry these.

#include "portable/Utility/EditorEnums.h"

class CConnector {
 public:
  CConnector() : fModuleID(0), fConnectorNo(0), fIsOutput(false) {}
  CConnector(unsigned char moduleID, unsigned char connectorNo, bool isOutput)
      : fModuleID(moduleID), fConnectorNo(connectorNo), fIsOutput(isOutput) {}

  // An input and an output with the same numbers are different connectors.
  bool operator==(const CConnector& other) const {
    return fModuleID == other.fModuleID && fConnectorNo == other.fConnectorNo &&
           fIsOutput == other.fIsOutput;
  }
  bool operator!=(const CConnector& other) const { return !(*this == other); }

  unsigned char fModuleID;
  unsigned char fConnectorNo;
  bool fIsOutput;
};

class CConnectorSpec : public CConnector {
 public:
  CConnectorSpec() : fColor(kCableColorAudio) {}
  explicit CConnectorSpec(const CConnector& connector)
      : CConnector(connector), fColor(kCableColorAudio) {}
  CConnectorSpec(const CConnector& connector, ECableColor color)
      : CConnector(connector), fColor(color) {}
  CConnectorSpec(unsigned char moduleID, unsigned char connectorNo, bool isOutput,
                 ECableColor color)
      : CConnector(moduleID, connectorNo, isOutput), fColor(color) {}
  // From a connector item of a panel: the item's own spec. A template
  // because the panel toolkit lives above this layer.
  template <typename Hole>
  explicit CConnectorSpec(const Hole* hole) : CConnectorSpec(hole->GetConnectorSpec()) {}

  // The colour takes no part: it follows from the connector.
  bool operator==(const CConnectorSpec& other) const {
    return static_cast<const CConnector&>(*this) == static_cast<const CConnector&>(other);
  }
  bool operator!=(const CConnectorSpec& other) const { return !(*this == other); }

  ECableColor fColor;
};

class CCableSegmentSpec {
 public:
  CCableSegmentSpec() : fColor(kCableColorNoSignal) {}
  CCableSegmentSpec(const CConnector& a, const CConnector& b, ECableColor color)
      : fColor(color), fA(a), fB(b) {}

  // A cable has no direction, and its colour takes no part.
  bool operator==(const CCableSegmentSpec& other) const {
    return (fA == other.fA && fB == other.fB) || (fA == other.fB && fB == other.fA);
  }
  bool operator!=(const CCableSegmentSpec& other) const { return !(*this == other); }

  ECableColor fColor;
  CConnector fA;
  CConnector fB;
};
