// Vocoder: sixteen bands, each fed by the analysis band its parameter
// names (0: off); the map is drawn and rewritten by presets on the panel.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// One binding for the sixteen band rows, so they can't come to differ in how they show 0 as off.
constexpr SParamTextBinding kBand = BindText(ParamText::OffNum);
// Only "Level" offers morph. The bands start as the identity map.
const SModuleParamRow kVocoderParams[] = {
    {"Band 1", 16, 1, kBand, kNotMorphable},   {"Band 2", 16, 2, kBand, kNotMorphable},
    {"Band 3", 16, 3, kBand, kNotMorphable},   {"Band 4", 16, 4, kBand, kNotMorphable},
    {"Band 5", 16, 5, kBand, kNotMorphable},   {"Band 6", 16, 6, kBand, kNotMorphable},
    {"Band 7", 16, 7, kBand, kNotMorphable},   {"Band 8", 16, 8, kBand, kNotMorphable},
    {"Band 9", 16, 9, kBand, kNotMorphable},   {"Band 10", 16, 10, kBand, kNotMorphable},
    {"Band 11", 16, 11, kBand, kNotMorphable}, {"Band 12", 16, 12, kBand, kNotMorphable},
    {"Band 13", 16, 13, kBand, kNotMorphable}, {"Band 14", 16, 14, kBand, kNotMorphable},
    {"Band 15", 16, 15, kBand, kNotMorphable}, {"Band 16", 16, 16, kBand, kNotMorphable},
    {"Level", 127, 64, BindText(ParamText::AmpGain)},
    {"Voice", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
    {"Monitor", 1, 0, BindText(ParamText::OnOff), kNotMorphable},
};
// "Voice", the bands, "Monitor", "Level".
const unsigned char kVocoderEditOrder[] = {17, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 16};
// The band numbers, shared by the graph and the preset item below. Level, Voice and Monitor, 16 to
// 18, are left out because the map doesn't depend on them.
constexpr auto kBands = Deps<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15>;
// The member names count from 0 while the parameters count from 1: "fCBand" belongs to "Band 1"
// and "fCBand15" to "Band 16". The steppers are 12 apart from x 30, so Band 5 is at 30 + 4 * 12 =
// 78, under a graph that starts at x 28; moving one means moving the other. After the bands, the
// level knob, "fCTalk" and "fCBypass" stand in the places of Level, Voice and Monitor. The preset
// item has the bands as its Deps since it deals with the whole map at once.
const SPanelItemRow kVocoderItems[] = {
    {kUpDownButton, 30, 75, "fCBand"},    {kUpDownButton, 42, 75, "fCBand1"},   {kUpDownButton, 54, 75, "fCBand2"},
    {kUpDownButton, 66, 75, "fCBand3"},   {kUpDownButton, 78, 75, "fCBand4"},   {kUpDownButton, 90, 75, "fCBand5"},
    {kUpDownButton, 102, 75, "fCBand6"},  {kUpDownButton, 114, 75, "fCBand7"},  {kUpDownButton, 126, 75, "fCBand8"},
    {kUpDownButton, 138, 75, "fCBand9"},  {kUpDownButton, 150, 75, "fCBand10"}, {kUpDownButton, 162, 75, "fCBand11"},
    {kUpDownButton, 174, 75, "fCBand12"}, {kUpDownButton, 186, 75, "fCBand13"}, {kUpDownButton, 198, 75, "fCBand14"},
    {kUpDownButton, 210, 75, "fCBand15"},
    {kIndicatorKnob, 226, 51, "fCOutlevel"},
    {.fClass = kCheckBitmapButton, .fX = 4, .fY = 40, .fMember = "fCTalk", .fWidth = 22, .fBitmap = 306},
    {kCheckButton, 4, 55, "fCBypass", 22, "Mon"},
    {kAudioInHole, 8, 25, "fIInp0"},
    {kAudioInHole, 200, 102, "fIInp1"},
    {kAudioOutHole, 238, 102, "fOOut0"},
    {.fClass = kVocoderGraph, .fX = 28, .fY = 28, .fMember = "fDInfo0", .fDeps = kBands},
    {.fClass = kCustom, .fX = 28, .fY = 101, .fMember = "fDInfo1", .fDeps = kBands,
     .fCustom = ECustomItem::kVocoderPreset},
};
}  // namespace

// Nineteen parameters, each once in the edit order. A band added to the rows would also need a
// stepper, a place in the edit order and in kBands, and new numbers for the three rows behind it.
const SModuleTypeTable kVocoderType = {
    .fType = 108,
    .fBitmapID = 507,
    .fHintText = "Vocoder",
    .fDefName = "Vocoder",
    .fPanelHight = 8,
    .fLoad = {96, 1156, 17, 0, 19, 44, 97, 331, 349, 1157, 95},
    .fParams = kVocoderParams,
    .fEditOrder = kVocoderEditOrder,
    .fItems = kVocoderItems,
};
