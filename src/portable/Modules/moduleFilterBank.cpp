// Filter bank: fourteen band levels from low-pass to high-pass, set all at
// once by the Min and Max presets.

#include "portable/Modules/FilterTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Every level starts fully open.
const SModuleParamRow kFilterBankParams[] = {
    {"LP", 127, 127},      {"Band 1", 127, 127},  {"Band 2", 127, 127},  {"Band 3", 127, 127},
    {"Band 4", 127, 127},  {"Band 5", 127, 127},  {"Band 6", 127, 127},  {"Band 7", 127, 127},
    {"Band 8", 127, 127},  {"Band 9", 127, 127},  {"Band 10", 127, 127}, {"Band 11", 127, 127},
    {"Band 12", 127, 127}, {"HP", 127, 127},      {"Bypass", 1, 0, BindText(ParamText::OnOff)},
};
// The fourteen levels from LP to HP, then Bypass at 14.
const unsigned char kFilterBankEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// Member names lag the band names by one: "fCBand" is "Band 1", "fCBand1" is "Band 2", and so on
// to "fCBand11" for "Band 12". The sliders stand 17 apart, so the one for index n is at x = 13 +
// 17n, from 13 for LP to 234 for HP. The preset item lists indices 0 to 13 and leaves out 14, so
// Bypass is not among the parameters it is tied to.
const SPanelItemRow kFilterBankItems[] = {
    {kVerticalSlider, 13, 25, "fCLP"},      {kVerticalSlider, 30, 25, "fCBand"},
    {kVerticalSlider, 47, 25, "fCBand1"},   {kVerticalSlider, 64, 25, "fCBand2"},
    {kVerticalSlider, 81, 25, "fCBand3"},   {kVerticalSlider, 98, 25, "fCBand4"},
    {kVerticalSlider, 115, 25, "fCBand5"},  {kVerticalSlider, 132, 25, "fCBand6"},
    {kVerticalSlider, 149, 25, "fCBand7"},  {kVerticalSlider, 166, 25, "fCBand8"},
    {kVerticalSlider, 183, 25, "fCBand9"},  {kVerticalSlider, 200, 25, "fCBand10"},
    {kVerticalSlider, 217, 25, "fCBand11"}, {kVerticalSlider, 234, 25, "fCHP"},
    {kCheckButton, 215, 77, "fCBypass", 15, "B"},
    {kAudioInHole, 200, 87, "fIInp0"},
    {kAudioOutHole, 238, 87, "fOOut0"},
    {.fClass = kCustom, .fX = 106, .fY = 87, .fMember = "fDInfo0",
     .fDeps = Deps<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13>, .fCustom = ECustomItem::kFltBankPreset},
};
}  // namespace

// A band added to fParams would also need its slider, its place in the edit order and its index in
// the preset item's list.
const SModuleTypeTable kFilterBankType = {
    .fType = 32,
    .fBitmapID = 452,
    .fHintText = "FilterBank",
    .fDefName = "Filter Bank",
    .fPanelHight = 7,
    .fLoad = {79, 248, 1, 0, 15, 36, 80, 67, 114, 249, 79},
    .fParams = kFilterBankParams,
    .fEditOrder = kFilterBankEditOrder,
    .fItems = kFilterBankItems,
};
