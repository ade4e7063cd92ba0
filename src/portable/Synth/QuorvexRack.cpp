/*
 * Passes its own counts and panel through the base's protected constructor.
 */
#include "portable/Synth/QuorvexRack.h"

CQuorvexRack::CQuorvexRack(CSynthPort& port, CSynthPatchLinkABC& patches)
    : CQuorvex(port, patches, 4, 9, kQuorvexPanel) {}

CQuorvexRack::~CQuorvexRack() = default;
