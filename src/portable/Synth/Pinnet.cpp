/*
 * Supplies fixed counts and a panel type; CSynth does the rest.
 */
#include "portable/Synth/Pinnet.h"

CPinnet::CPinnet(CSynthPort& port, CSynthPatchLinkABC& patches)
    : CSynth(port, patches, 1, 1, kPinnetPanel) {}

CPinnet::~CPinnet() = default;
