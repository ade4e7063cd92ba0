// Random pulse generator: logic pulses at random times, as dense as set.

#include "portable/Modules/LfoTypes.h"

namespace {
using enum EPanelItemClass;
// Describes the random pulse generator in tables joined by kRandomcType: one density, starting at
// 64 of 127, and one logic output.
const SModuleParamRow kRandomcParams[] = {
    {"Density", 127, 64},
};
const unsigned char kRandomcEditOrder[] = {0};
// The green LED names no parameter in fDeps; it is marked kModuleLed instead.
const SPanelItemRow kRandomcItems[] = {
    {kSmallKnob, 181, 5, "fCDensity"},
    {kLogicOutHole, 238, 12, "fOOut0"},
    {.fClass = kGreenLed, .fX = 241, .fY = 3, .fMember = "fDInfo0", .fLed = kModuleLed},
};
}  // namespace

const SModuleTypeTable kRandomcType = {
    .fType = 35,
    .fBitmapID = 488,
    .fHintText = "Random puls generator",
    .fDefName = "RndPulsGen",
    .fPanelHight = 2,
    .fLoad = {0, 10, 1, 0, 0, 0, 0, 3, 2, 11, 23},
    .fParams = kRandomcParams,
    .fEditOrder = kRandomcEditOrder,
    .fItems = kRandomcItems,
};
