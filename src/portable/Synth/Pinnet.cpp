#include "portable/Synth/Pinnet.h"

CPinnet::CPinnet(CSynthPort& port) : CSynth(port, 1, 1, kPinnetPanel) {}

CPinnet::~CPinnet() = default;
