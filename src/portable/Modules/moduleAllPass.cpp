// Phaser: allpass peaks swept by an LFO, with feedback and a clip LED.

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/ParamText.h"

// Declares the phaser as data: a list of parameters, an order for editing them and a panel table,
// gathered in one type record. The first eleven panel rows are the controls for parameters 0 to
// 10, and the read-outs and the graph refer to those numbers, so the lists must change together.
// The rate text is the LFO frequency text with a fixed second argument of 1.
std::string CBModuleAllpass::ParamTextRate(unsigned char value) { return ParamText::LFOFreq(value, 1); }

namespace {
using enum EPanelItemClass;
const SModuleParamRow kAllpassParams[] = {
    {"Phase Rate", 127, 60, BindText(CBModuleAllpass::ParamTextRate)},
    {"Phaser LFO", 1, 1, BindText(ParamText::OnOff)},
    {"C freq MA", 127, 0},
    {"Center frq", 127, 64, BindText(ParamText::PhaserFreq)},
    {"Spread MA", 127, 0},
    {"Feedback", 127, 64, BindText(ParamText::BiPol)},
    {"Peaks", 5, 2, BindText(ParamText::Enum)},
    {"Spread", 127, 64},
    {"Bypass", 1, 0, BindText(ParamText::OnOff)},
    {"Depth", 127, 64},
    {"Input Lvl", 127, 127},
};
// Holds each of the eleven parameter numbers once, but not in table order: Phase Rate (0) is
// followed by Depth (9) and Center frq (3).
const unsigned char kAllpassEditOrder[] = {0, 9, 3, 5, 7, 6, 10, 1, 2, 4, 8};
// The graph's list is 7, 5, 6 because it reads spread, feedback and peaks by place; sorting the
// numbers would pass the feedback in as the spread.
const SPanelItemRow kAllpassItems[] = {
    {kBigKnob, 14, 54, "fCPhaseRate"},
    {kCheckButton, 53, 78, "fCPhaserLFO", 25, "LFO"},
    {kSmallKnob, 107, 80, "fCCfreqMA"},
    {kBigKnob, 93, 40, "fCCenterfrq"},
    {kSmallKnob, 226, 53, "fCSpreadMA"},
    {kIndicatorKnob, 148, 24, "fCFeedback"},
    {kUpDownButton, 157, 75, "fCPeaks"},
    {kMediumKnob, 182, 51, "fCSpread"},
    {kCheckButton, 220, 85, "fCBypass", 15, "B"},
    {kMediumKnob, 55, 38, "fCDepth"},
    {kSmallKnob, 172, 81, "fCInputLvl"},
    {kAudioInHole, 198, 86, "fIInp0"},
    {kControlInHole, 89, 83, "fIInp1"},
    {kControlInHole, 209, 55, "fIInp2"},
    {kAudioOutHole, 238, 81, "fOOut0"},
    {.fClass = kDefaultText, .fX = 6, .fY = 35, .fMember = "fDInfo0", .fWidth = 46, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 86, .fY = 21, .fMember = "fDInfo1", .fWidth = 47, .fDeps = Deps<3>},
    {.fClass = kDefaultText, .fX = 142, .fY = 78, .fMember = "fDInfo2", .fWidth = 13, .fDeps = Deps<6>},
    {.fClass = kClipLed, .fX = 241, .fY = 73, .fMember = "fDLed", .fLed = kModuleLed},
    {.fClass = kPhaserGraph, .fX = 188, .fY = 3, .fMember = "fDGraph", .fDeps = Deps<7, 5, 6>},
};
}  // namespace

const SModuleTypeTable kAllpassType = {
    .fType = 102,
    .fBitmapID = 421,
    .fHintText = "Phaser",
    .fDefName = "Phaser",
    .fPanelHight = 7,
    .fLoad = {86, 36, 1, 0, 9, 12, 87, 8, 4, 37, 63},
    .fParams = kAllpassParams,
    .fEditOrder = kAllpassEditOrder,
    .fItems = kAllpassItems,
};
