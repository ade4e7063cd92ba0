#pragma once
// One typed item of the synthesizer protocol.
//
// Each kind is a class derived from CMolecule that knows its own id and
// body layout. Receivers never look at a molecule's type: the molecule calls
// back the receiver's handler for its own kind (double dispatch), so a new
// kind means a new class and a new handler, nothing else.

#include "portable/Utility/EditorEnums.h"

class CMIDIOutStream;
class CMIDIInStream;
class CBubble;

// The receivers live in higher layers (the patch document, the synth model
// and the patch file writer); this layer only passes them by reference. The
// patch is reached through the handlers it implements, so the caller that
// applies a molecule hands over the patch it is applied to.
class CPatchMoleculeHandlerABC;
class CSynth;
class CPatchFilePort;

class CMolecule {
 public:
  // How the molecule's message travels.
  enum EMessageType : unsigned char { kNormal = 0, kRealTime = 1, kRequest = 2 };
  // Whether body bytes may have the top bit set (then the message needs
  // 8-to-7 coding).
  enum EMSBUsage : unsigned char { kMSBUsed = 0, kMSBNotUsed = 1 };

  // Field widths, in bits, shared by the dump bodies.
  static constexpr unsigned char kModuleIDDumpSize = 7;
  static constexpr unsigned char kConnectorNoDumpSize = 6;
  static constexpr unsigned char kParamNumberDumpSize = 7;
  static constexpr unsigned char kParamValueDumpSize = 7;
  static constexpr unsigned char kCableColorDumpSize = 3;
  static constexpr unsigned char kCtrlNumberDumpSize = 7;
  static constexpr unsigned char kMorphGroupDumpSize = 2;
  static constexpr unsigned char kMorphDeltaDumpSize = 8;
  static constexpr unsigned char kCustomDataDumpSize = 8;
  static constexpr unsigned char kModuleCountDumpSize = 7;
  static constexpr unsigned char kModuleTypeDumpSize = 7;
  static constexpr unsigned char kModulePositionDumpSize = 7;
  static constexpr unsigned char kModuleColorDumpSize = 3;
  static constexpr unsigned char kContextDumpSize = 2;

  CMolecule() = default;
  // Molecules are created with new, handed to a bubble and never copied.
  CMolecule(const CMolecule&) = delete;
  CMolecule& operator=(const CMolecule&) = delete;
  virtual ~CMolecule();

  // A kind overrides exactly the directions it travels in; the base
  // versions report the misuse and do nothing.
  virtual void WriteStream(CMIDIOutStream& stream) const;
  virtual void ReadStream(CMIDIInStream& stream);
  virtual void UseOnPatch(CPatchMoleculeHandlerABC& patch) const;
  virtual void UseOnSynth(CSynth& synth, const CBubble& bubble) const;
  virtual void UseOnFile(CPatchFilePort& file) const;
  // True only for a kind after which the synth model stops applying the
  // rest of its bubble.
  virtual bool IsTerminatingMolecule() const;
};
