/*
 * Supplies the counts and panel type to CSynth; the second constructor lets a derived model pass
 * its own.
 */
#include "portable/Synth/Quorvex.h"

CQuorvex::CQuorvex(CSynthPort& port, CSynthPatchLinkABC& patches)
    : CSynth(port, patches, 4, 9, kQuorvexPanel) {}

CQuorvex::CQuorvex(CSynthPort& port, CSynthPatchLinkABC& patches, uint8_t slotCount,
                   unsigned char flashBankCount, EPhysicalPanelType panel)
    : CSynth(port, patches, slotCount, flashBankCount, panel) {}

CQuorvex::~CQuorvex() = default;
