// Filter C: a 12 dB static multimode filter with low-, band- and high-pass
// outputs.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// "Gain comp" is the one switch here and starts on. As it stands last, the indices of frequency,
// 0, and resonance, 1, match their text boxes fDInfo0 and fDInfo1.
const SModuleParamRow kFilterbParams[] = {
    {"Frequency", 127, 60, BindText(ParamText::FilterCutOff)},
    {"Resonance", 127, 0},
    {"Gain comp", 1, 1, BindText(ParamText::OnOff)},
};
const unsigned char kFilterbEditOrder[] = {0, 1, 2};
// fOOut0 is the lowest hole at y 43 and fOOut2 the highest at 13. Gain compensation is in no
// dependency list: its labelled button is its whole display.
const SPanelItemRow kFilterbItems[] = {
    {kBigKnob, 64, 23, "fCFrequency"},
    {kBigKnob, 149, 23, "fCResonance"},
    {kCheckButton, 111, 40, "fCGaincomp", 25, "GC"},
    {kAudioInHole, 198, 28, "fIInp0"},
    // Numbered from the bottom up.
    {kAudioOutHole, 238, 43, "fOOut0"},
    {kAudioOutHole, 238, 28, "fOOut1"},
    {kAudioOutHole, 238, 13, "fOOut2"},
    {.fClass = kFilterText, .fX = 10, .fY = 31, .fMember = "fDInfo0", .fWidth = 48, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 111, .fY = 23, .fMember = "fDInfo1", .fWidth = 25, .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kFilterbType = {
    .fType = 50,
    .fBitmapID = 401,
    .fHintText = "Filter C, 12dB static multimode filter",
    .fDefName = "FilterC",
    .fPanelHight = 4,
    .fLoad = {14, 0, 3, 1, 3, 2, 15, 0, 0, 0, 32},
    .fParams = kFilterbParams,
    .fEditOrder = kFilterbEditOrder,
    .fItems = kFilterbItems,
};
