// Note sequencer A: 16 notes on sliders, with step recording.

#include "portable/Modules/SeqTypes.h"

namespace {
using enum EPanelItemClass;
using namespace SeqRows;
// Join makes one constant array out of runs and single items, and the order of its parts is the
// order of the items. Deps<16> names the parameter that follows notes 0 to 15, and DepRun<0, 16>
// covers the notes themselves. The 0 before a bitmap number fills the place where radio buttons
// give their count.
constexpr auto kSeqbItems = Join(
    Run({kVerticalSlider, 28, 38, "fCNote"}),
    std::to_array<SPanelItemRow>({
        {kLeftRightButton, 184, 5, "fCSteps"},
        {kLeftRightButton, 232, 19, "fCRecStep"},
        {kCheckBitmapButton, 210, 3, "fCRecord", 21, "", 0, 312},
        {kCheckBitmapButton, 232, 3, "fCStop", 21, "", 0, 313},
        {kCheckBitmapButton, 95, 3, "fCLoop", 25, "", 0, 311},
        {kLogicInHole, 7, 24, "fIInp0"},
        {kLogicInHole, 7, 49, "fIInp1"},
        {kControlOutHole, 236, 89, "fOOut0"},
        {kLogicOutHole, 7, 89, "fOOut1"},
        {kLogicOutHole, 236, 41, "fOOut2"},
        {kLogicOutHole, 236, 65, "fOOut3"},
    }),
    Run({kGreenLed, 30, 28, "fLStep"}),
    std::to_array<SPanelItemRow>({
        {.fClass = kDefaultText, .fX = 150, .fY = 3, .fMember = "fDInfo0", .fWidth = 32, .fDeps = Deps<16>},
        {.fClass = kCustom, .fX = 4, .fY = 64, .fMember = "fDInfo1", .fDeps = DepRun<0, 16>,
         .fCustom = ECustomItem::kSeqClr},
    }));
}  // namespace

// The parameters and their edit order are shared with note sequencer B, so a change to them
// reaches both. BuildPanel names the class to build for this type.
const SModuleTypeTable kSeqbType = {
    .fType = 15,
    .fBitmapID = 493,
    .fHintText = "Note sequencer A",
    .fDefName = "NoteSeqA",
    .fPanelHight = 7,
    .fLoad = {0, 45, 4, 0, 0, 0, 0, 8, 21, 42, 103},
    .fParams = kNoteSeqParams,
    .fEditOrder = kNoteSeqEditOrder,
    .fItems = kSeqbItems,
    .fBuildModule = BuildPanel<CModuleSeqb>,
};
