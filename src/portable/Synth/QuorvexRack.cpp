#include "portable/Synth/QuorvexRack.h"

CQuorvexRack::CQuorvexRack(CSynthPort& port) : CQuorvex(port, 4, 9, kQuorvexPanel) {}

CQuorvexRack::~CQuorvexRack() = default;
