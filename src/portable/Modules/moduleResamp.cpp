// Digitizer: the input resampled at a modulated rate and cut to fewer bits.

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// A row's position is its parameter number, which the edit order and the Deps lists below use.
// After the name come the highest value and the start value: Bits starts at its top value, 11.
// Rows without BindText name no text function.
const SModuleParamRow kResampParams[] = {
    {"Bits", 11, 11, BindText(ParamText::Enum)},
    {"SampleRate", 127, 64, BindText(ParamText::SampleRate)},
    {"SRate MA", 127, 0},
    {"Bits OnOff", 1, 0},
    {"Rate OnOff", 1, 0},
};
const unsigned char kResampEditOrder[] = {0, 1, 2, 3, 4};
// The controls stand in the order of the parameter rows. Deps<0> ties the first text to Bits and
// Deps<1> the second to SampleRate, so moving a row means changing these numbers too.
const SPanelItemRow kResampItems[] = {
    {kUpDownButton, 58, 15, "fCBits"},
    {kMediumKnob, 140, 14, "fCSampleRate"},
    {kSmallKnob, 110, 18, "fCSRateMA"},
    {kCheckButton, 75, 24, "fCBitsOnOff", 22, "Off"},
    {kCheckButton, 168, 27, "fCRateOnOff", 22, "Off"},
    {kAudioInHole, 4, 16, "fIInp0"},
    {kControlInHole, 17, 32, "fIInp1"},
    {kAudioOutHole, 238, 30, "fOOut0"},
    {.fClass = kDefaultText, .fX = 24, .fY = 16, .fMember = "fDInfo0", .fWidth = 30, .fDeps = Deps<0>},
    {.fClass = kDefaultText, .fX = 168, .fY = 14, .fMember = "fDInfo1", .fWidth = 50, .fDeps = Deps<1>},
};
}  // namespace

const SModuleTypeTable kResampType = {
    .fType = 118,
    .fBitmapID = 490,
    .fHintText = "Digitizer",
    .fDefName = "Digitizer",
    .fPanelHight = 3,
    .fLoad = {27, 0, 1, 0, 4, 3, 28, 0, 0, 0, 39},
    .fParams = kResampParams,
    .fEditOrder = kResampEditOrder,
    .fItems = kResampItems,
};
