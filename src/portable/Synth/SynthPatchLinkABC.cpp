#include "portable/Synth/SynthPatchLinkABC.h"

namespace {

CSynthPatchLinkABC* gPatchLink = nullptr;

}  // namespace

CSynthPatchLinkABC::~CSynthPatchLinkABC() = default;

CSynthPatchLinkABC* CSynthPatchLinkABC::Get() { return gPatchLink; }

void CSynthPatchLinkABC::Install(CSynthPatchLinkABC* link) { gPatchLink = link; }
