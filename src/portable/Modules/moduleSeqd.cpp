// Control sequencer: 16 levels, shown bipolar or unipolar.

#include "portable/Modules/SeqTypes.h"

namespace {
using enum EPanelItemClass;
using namespace SeqRows;
// The second argument, 17, is the number of the Polarity row below, since a level reads
// differently when bipolar or unipolar. Moving that row means changing this number as well.
constexpr SParamTextBinding kLevelText = BindText(ParamText::BiUniPol, 17);
// Levels take numbers 0 to 15, Steps 16, Polarity 17 and Loop 18. The levels start at 64, near the
// middle of 0 to 127, and the last three rows are marked as not morphable.
const SModuleParamRow kSeqdParams[] = {
    {"Level 1", 127, 64, kLevelText},  {"Level 2", 127, 64, kLevelText},  {"Level 3", 127, 64, kLevelText},
    {"Level 4", 127, 64, kLevelText},  {"Level 5", 127, 64, kLevelText},  {"Level 6", 127, 64, kLevelText},
    {"Level 7", 127, 64, kLevelText},  {"Level 8", 127, 64, kLevelText},  {"Level 9", 127, 64, kLevelText},
    {"Level 10", 127, 64, kLevelText}, {"Level 11", 127, 64, kLevelText}, {"Level 12", 127, 64, kLevelText},
    {"Level 13", 127, 64, kLevelText}, {"Level 14", 127, 64, kLevelText}, {"Level 15", 127, 64, kLevelText},
    {"Level 16", 127, 64, kLevelText},
    {"Steps", 127, 15, BindText(ParamText::Enum), kNotMorphable},
    {"Polarity", 1, 0, BindText(ParamText::Polarity), kNotMorphable},
    {"Loop", 1, 1, {}, kNotMorphable},
};
// The levels, Polarity, Loop, Steps.
const unsigned char kSeqdEditOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 16};
// The sliders come first, then Steps, Polarity and Loop, which is the order of the parameter rows.
// The step text depends on 16 alone. The clear and random item skips 16 in its list, because it
// needs the levels and the polarity but not the number of steps.
constexpr auto kSeqdItems = Join(
    Run({kVerticalSlider, 28, 38, "fCLevel"}),
    std::to_array<SPanelItemRow>({
        {kLeftRightButton, 190, 5, "fCSteps"},
        {kCheckButton, 230, 3, "fCPolarity", 22, "Uni"},
        {kCheckBitmapButton, 95, 3, "fCLoop", 25, "", 0, 311},
        {kLogicInHole, 7, 26, "fIInp0"},
        {kLogicInHole, 7, 53, "fIInp1"},
        {kControlOutHole, 236, 89, "fOOut0"},
        {kLogicOutHole, 236, 39, "fOOut1"},
        {kLogicOutHole, 236, 64, "fOOut2"},
    }),
    Run({kGreenLed, 30, 28, "fLStep"}),
    std::to_array<SPanelItemRow>({
        {.fClass = kDefaultText, .fX = 156, .fY = 3, .fMember = "fDInfo0", .fWidth = 32, .fDeps = Deps<16>},
        // The levels, then the polarity that chooses the clear value.
        {.fClass = kCustom,
         .fX = 4,
         .fY = 69,
         .fMember = "fDInfo1",
         .fDeps = Deps<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17>,
         .fCustom = ECustomItem::kSeqClrRnd},
    }));
}  // namespace

// Unlike the note sequencers, this type brings its own parameter rows and edit order, so they can
// change without touching the others. It still needs its own class, named through BuildPanel.
const SModuleTypeTable kSeqdType = {
    .fType = 91,
    .fBitmapID = 495,
    .fHintText = "Control sequencer",
    .fDefName = "CtrlSeq",
    .fPanelHight = 7,
    .fLoad = {0, 45, 3, 0, 0, 0, 0, 8, 22, 42, 95},
    .fParams = kSeqdParams,
    .fEditOrder = kSeqdEditOrder,
    .fItems = kSeqdItems,
    .fBuildModule = BuildPanel<CModuleSeqd>,
};
