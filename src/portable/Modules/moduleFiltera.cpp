// Filter D: a 12 dB multimode filter with frequency modulation and
// keyboard tracking.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Resonance and "Freq MA" name no text function and so keep the row type's default text. Frequency
// at 0 and Resonance at 2 are the indices the two text boxes below refer to.
const SModuleParamRow kFilteraParams[] = {
    {"Frequency", 127, 60, BindText(ParamText::FilterCutOff)},
    {"KBT", 127, 64, BindText(ParamText::KBT)},
    {"Resonance", 127, 0},
    {"Freq MA", 127, 0},
};
const unsigned char kFilteraEditOrder[] = {0, 1, 2, 3};
// fDInfo1 shows index 2, not 1: KBT lies between the two and has an indicator knob instead of a
// text box. The first input is the control one and the second the audio one, so the connector
// numbers do not start with the signal.
const SPanelItemRow kFilteraItems[] = {
    {kBigKnob, 70, 34, "fCFrequency"},
    {kIndicatorKnob, 108, 28, "fCKBT"},
    {kBigKnob, 154, 41, "fCResonance"},
    {kSmallKnob, 38, 47, "fCFreqMA"},
    {kControlInHole, 20, 49, "fIInp0"},
    {kAudioInHole, 198, 41, "fIInp1"},
    // Numbered from the top down.
    {kAudioOutHole, 238, 24, "fOOut0"},
    {kAudioOutHole, 238, 41, "fOOut1"},
    {kAudioOutHole, 238, 57, "fOOut2"},
    {.fClass = kFilterText, .fX = 9, .fY = 28, .fMember = "fDInfo0", .fWidth = 48, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 156, .fY = 24, .fMember = "fDInfo1", .fWidth = 25, .fDeps = Deps<2>},
};
}  // namespace

// The holes here are numbered the other way round from those of Filter C, so item rows cannot be
// copied between the two without renumbering the outputs.
const SModuleTypeTable kFilteraType = {
    .fType = 49,
    .fBitmapID = 400,
    .fHintText = "Filter D, 12dB multimode filter",
    .fDefName = "FilterD",
    .fPanelHight = 5,
    .fLoad = {24, 30, 3, 1, 4, 2, 25, 4, 4, 31, 36},
    .fParams = kFilteraParams,
    .fEditOrder = kFilteraEditOrder,
    .fItems = kFilteraItems,
};
