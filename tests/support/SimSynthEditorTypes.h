#pragma once
// The module types of the editor's own tables, in the form the simulated
// synthesizer reads parameter dumps with: every type a parameter layout
// (the editor's module factory) registers, with the largest value of each
// parameter. With these the simulator takes every module the editor can
// create, as the instrument does.
//
// Only a header, so the test support library of the lower layers does not
// need the editor: whoever calls it links the module library.
//
//   synth.Types() = simsynth::TypesOf(CModuleFactory());

#include "portable/BubbleAndMolecules/ModuleParamLayout.h"
#include "support/SimSynthCodec.h"

namespace simsynth {

inline ModuleTypes TypesOf(const CModuleParamLayoutInterface& layout) {
  ModuleTypes types;
  for (unsigned type = 0; type < 128; ++type) {
    const auto t = static_cast<unsigned char>(type);
    if (!layout.IsTypeRegistered(t)) continue;
    std::vector<unsigned char> maxima;
    for (unsigned char i = 0; i < layout.GetParamCount(t); ++i)
      maxima.push_back(static_cast<unsigned char>(layout.GetMaxParamValue(t, i)));
    types.Set(t, std::move(maxima));
  }
  return types;
}

}  // namespace simsynth
