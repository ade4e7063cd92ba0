// A received payload of any content read as the bubble port reads it:
// molecule after molecule, each made by the factory from its id byte and
// reading its body from a fresh input stream at that position which
// reaches to the end of the unpacked data (one trailing byte past the
// payload). An unknown id ends the payload; a molecule stops with the
// stream bound or as malformed. What was read is written again.
//
// Input: the payload.

#include <memory>

#include "FuzzTarget.h"
#include "portable/BubbleAndMolecules/Bubble.h"
#include "portable/BubbleAndMolecules/MIDIStream.h"
#include "portable/BubbleAndMolecules/ModuleParamLayout.h"
#include "portable/BubbleAndMolecules/Molecule.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/Exceptions/XMMalformedMolecule.h"
#include "portable/Exceptions/XMStreamOverflow.h"

namespace {

// A few module types for the parameter dump, in place of the module
// factory (a higher layer): none, a switch, a knob and a choice, widths at
// each edge, and the highest type id.
class CFuzzParamLayout : public CModuleParamLayoutInterface {
 public:
  bool IsTypeRegistered(unsigned char type) const override { return Maxima(type) != nullptr; }
  unsigned char GetParamCount(unsigned char type) const override { return Maxima(type)->fCount; }
  TParamValue GetMaxParamValue(unsigned char type, unsigned char index) const override {
    return Maxima(type)->fMax[index];
  }

 private:
  struct SType {
    unsigned char fCount;
    unsigned char fMax[10];
  };
  static const SType* Maxima(unsigned char type) {
    static const SType kNone{0, {}}, kSeven{3, {1, 127, 3}}, kNine{10, {2, 4, 7, 8, 15, 16, 31, 32, 63, 64}},
        kLast{2, {127, 1}};
    switch (type) {
      case 1: return &kNone;
      case 7: return &kSeven;
      case 9: return &kNine;
      case 127: return &kLast;
      default: return nullptr;
    }
  }
};

void WriteAgain(const CMolecule& molecule) {
  static unsigned char buffer[8192];
  CMIDIOutStream stream(sizeof buffer, buffer);
  molecule.WriteStream(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CFuzzParamLayout layout;
  static const CMoleculeFactory factory;
  CModuleParamLayoutInterface::gLayout = &layout;
  if (size == 0) return 0;
  fuzztarget::Bytes unpacked(data, data + size);
  unpacked.push_back(0xF7);  // the frame's trailing byte
  CBubble bubble;  // owns every molecule read
  try {
    uint32_t position = 0;
    while (position < size) {
      std::unique_ptr<CMolecule> molecule(factory.CreateMoleculeFromID(unpacked[position]));
      if (!molecule) break;  // the bubble port raises its unregistered-molecule error here
      if (bubble.empty()) bubble.fDestination = factory.GetDestination(unpacked[position]);
      CMIDIInStream stream(uint32_t(unpacked.size()) - position, unpacked.data() + position);
      molecule->ReadStream(stream);
      if (stream.GetUsedBytes() < 1 || stream.GetUsedBytes() > unpacked.size() - position) std::abort();
      position += stream.GetUsedBytes();
      bubble.push_back(molecule.release());
    }
  } catch (const XMStreamOverflow&) {
  } catch (const XMMalformedMolecule&) {
  }
  for (const CMolecule* molecule : bubble) {
    try {
      WriteAgain(*molecule);
    } catch (const XMStreamOverflow&) {
    } catch (const XMMalformedMolecule&) {
    }
  }
  return 0;
}
