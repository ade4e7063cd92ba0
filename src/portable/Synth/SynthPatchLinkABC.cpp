/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "portable/Synth/SynthPatchLinkABC.h"

CSynthPatchLinkABC::~CSynthPatchLinkABC() = default;
