// Mixer: eight inputs summed, each with its level, an optional 6 dB cut and
// a clip LED.

#include "portable/Modules/MixerTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// The levels take indices 0 to 7, in step with inputs fIInp0 to fIInp7, and the 6 dB switch comes
// after them at 8. A new level put before the switch would move it to 9.
const SModuleParamRow kMixbigParams[] = {
    {"Level 1", 127, 100}, {"Level 2", 127, 100}, {"Level 3", 127, 100},
    {"Level 4", 127, 100}, {"Level 5", 127, 100}, {"Level 6", 127, 100},
    {"Level 7", 127, 100}, {"Level 8", 127, 100}, {"-6dB", 1, 0, BindText(ParamText::OnOff)},
};
const unsigned char kMixbigEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// The knobs come first, 27 units apart and in parameter order, then the input holes above them
// with their own positions. Moving a channel sideways therefore means changing two rows. The clip
// LED has no Deps list, as it shows the module's LED state and not a parameter.
const SPanelItemRow kMixbigItems[] = {
    {kSmallKnob, 6, 33, "fCLevel1"},
    {kSmallKnob, 33, 33, "fCLevel2"},
    {kSmallKnob, 60, 33, "fCLevel3"},
    {kSmallKnob, 87, 33, "fCLevel4"},
    {kSmallKnob, 114, 33, "fCLevel5"},
    {kSmallKnob, 141, 33, "fCLevel6"},
    {kSmallKnob, 168, 33, "fCLevel7"},
    {kSmallKnob, 195, 33, "fCLevel8"},
    {kCheckButton, 226, 15, "fC6dB", 25, "-6dB"},
    {kAudioInHole, 8, 16, "fIInp0"},
    {kAudioInHole, 36, 16, "fIInp1"},
    {kAudioInHole, 65, 16, "fIInp2"},
    {kAudioInHole, 94, 16, "fIInp3"},
    {kAudioInHole, 119, 16, "fIInp4"},
    {kAudioInHole, 146, 16, "fIInp5"},
    {kAudioInHole, 173, 16, "fIInp6"},
    {kAudioInHole, 200, 16, "fIInp7"},
    {kAudioOutHole, 238, 42, "fOOut0"},
    {.fClass = kClipLed, .fX = 228, .fY = 45, .fMember = "fDInfo0", .fLed = kModuleLed},
};
}  // namespace

const SModuleTypeTable kMixbigType = {
    .fType = 40,
    .fBitmapID = 475,
    .fHintText = "8 inputs mixer",
    .fDefName = "Mixer",
    .fPanelHight = 4,
    .fLoad = {17, 0, 1, 0, 4, 5, 18, 0, 0, 0, 55},
    .fParams = kMixbigParams,
    .fEditOrder = kMixbigEditOrder,
    .fItems = kMixbigItems,
};
