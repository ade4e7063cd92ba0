#include "portable/Synth/Quorvex.h"

CQuorvex::CQuorvex(CSynthPort& port) : CSynth(port, 4, 9, kQuorvexPanel) {}

CQuorvex::CQuorvex(CSynthPort& port, uint8_t slotCount, unsigned char flashBankCount, EPhysicalPanelType panel)
    : CSynth(port, slotCount, flashBankCount, panel) {}

CQuorvex::~CQuorvex() = default;
