// Formant oscillator: a pitched source whose timbre picks a formant
// spectrum, the last one random.

#include "portable/Modules/OscTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Utility/AssortedUtils.h"

// Turns timbre values into text and describes the formant oscillator's parameters and panel as
// constant tables. ParamTextTimbre is bound to the Timbre row and counts from 1: value 0 reads
// "1", 126 reads "127", and 127 reads "Rnd". kNoisoscType joins the rows, edit order and items.
std::string CBModuleNoisosc::ParamTextTimbre(unsigned char value) {
  return value == 127 ? "Rnd" : Utils::IntToStr(int32_t(value) + 1);
}

namespace {
using enum EPanelItemClass;
// Positions matter here, since the edit order and the Deps lists refer to them: 0 and 1 are the
// pitch rows and 4 is Timbre.
const SModuleParamRow kNoisoscParams[] = {
    {"Freq coars", 127, 64, BindText(ParamText::SemitoneKey)},
    {"Freq fine", 127, 64, BindText(ParamText::Sym)},
    {"KBT", 1, 1, BindText(ParamText::KBTOnOff)},
    {"Mute", 1, 0, BindText(ParamText::Mute)},
    {"Timbre", 127, 0, BindText(CBModuleNoisosc::ParamTextTimbre)},
    {"Pitch MA 1", 127, 0},
    {"Pitch MA 2", 127, 0},
};
// Timbre before Mute.
const unsigned char kNoisoscEditOrder[] = {0, 1, 2, 4, 3, 5, 6};
// The second text, fDInfo1, depends on row 4 and so shows the timbre. The first two control inputs
// sit 18 units left of the pitch modulation knobs.
const SPanelItemRow kNoisoscItems[] = {
    {kBigKnob, 94, 25, "fCFreqcoarse"},
    {kIndicatorKnob, 127, 27, "fCFreqfine"},
    {kCheckButton, 183, 38, "fCKBT", 25, "KBT"},
    {kCheckButton, 216, 41, "fCMute", 15, "M"},
    {kMediumKnob, 206, 11, "fCTimbre"},
    {kSmallKnob, 25, 34, "fCPitchMA"},
    {kSmallKnob, 66, 34, "fCPitchMA1"},
    {kControlInHole, 7, 36, "fIInp0"},
    {kControlInHole, 48, 36, "fIInp1"},
    {kControlInHole, 156, 15, "fIInp2"},
    {kAudioOutHole, 238, 41, "fOOut0"},
    {kSlaveOutHole, 156, 44, "fOOut1"},
    {.fClass = kMasterOscText, .fX = 33, .fY = 18, .fMember = "fDInfo0", .fWidth = 55, .fDeps = Deps<0, 1>},
    {.fClass = kDefaultText, .fX = 172, .fY = 14, .fMember = "fDInfo1", .fWidth = 32, .fDeps = Deps<4>},
};
}  // namespace

const SModuleTypeTable kNoisoscType = {
    .fType = 96,
    .fBitmapID = 481,
    .fHintText = "Formant Osc",
    .fDefName = "FormantOsc",
    .fPanelHight = 4,
    .fLoad = {65, 25, 2, 1, 4, 4, 66, 4, 3, 26, 48},
    .fParams = kNoisoscParams,
    .fEditOrder = kNoisoscEditOrder,
    .fLinkedParams = kPitchPair,
    .fItems = kNoisoscItems,
};
