// Note sequencer B: 16 notes on steppers, drawn in a zoomable note graph
// whose shown range is where random notes fall.

#include "portable/Modules/Graphs.h"
#include "portable/Modules/SeqTypes.h"

namespace {
using enum EPanelItemClass;
using namespace SeqRows;
// The same scheme as note sequencer A, with steppers in place of sliders and a graph added. The
// graph must stay the last item, since kNoteGraph is worked out from the end of the list.
constexpr auto kSeqcItems = Join(
    Run({kUpDownButton, 28, 111, "fCNote"}),
    std::to_array<SPanelItemRow>({
        {kLeftRightButton, 190, 5, "fCSteps"},
        {kLeftRightButton, 232, 34, "fCRecStep"},
        {kCheckBitmapButton, 232, 3, "fCRecord", 21, "", 0, 312},
        {kCheckBitmapButton, 232, 18, "fCStop", 21, "", 0, 313},
        {kCheckBitmapButton, 95, 3, "fCLoop", 25, "", 0, 311},
        {kLogicInHole, 7, 26, "fIInp0"},
        {kLogicInHole, 7, 53, "fIInp1"},
        {kControlOutHole, 237, 117, "fOOut0"},
        {kLogicOutHole, 7, 115, "fOOut1"},
        {kLogicOutHole, 237, 63, "fOOut2"},
        {kLogicOutHole, 237, 90, "fOOut3"},
    }),
    Run({kGreenLed, 30, 30, "fLStep"}),
    std::to_array<SPanelItemRow>({
        {.fClass = kDefaultText, .fX = 156, .fY = 3, .fMember = "fDInfo0", .fWidth = 32, .fDeps = Deps<16>},
        {.fClass = kCustom, .fX = 4, .fY = 69, .fMember = "fDInfo1", .fDeps = DepRun<0, 16>,
         .fCustom = ECustomItem::kSeqRangeClrRnd},
        {.fClass = kNoteSeqGraph, .fX = 26, .fY = 38, .fMember = "fDGraph", .fDeps = DepRun<0, 16>},
    }));
// The graph's index among the items, taken as the last one so that it stays right when items are
// added before it.
constexpr size_t kNoteGraph = kSeqcItems.size() - 1;
// Stops the build if another item is put last; otherwise GetRndRange would cast the wrong item to
// a graph.
static_assert(kSeqcItems[kNoteGraph].fClass == kNoteSeqGraph);
}  // namespace

// Hands over the same list that kNoteGraph was computed from, which keeps that index valid for
// GetItem.
CModuleSeqc::CModuleSeqc(const CBuildModule& builder) : CStepSeqModule(builder, kSeqcItems) {}

CModuleSeqc::~CModuleSeqc() = default;

// Both arguments are results, filled in by the graph from its shown range. The cast is not checked
// at run time: it relies on the assertion above.
void CModuleSeqc::GetRndRange(unsigned char& low, unsigned char& high) {
  static_cast<CPnlNoteSeqGraph*>(GetItem(kNoteGraph))->GetRndRange(low, high);
}

const SModuleTypeTable kSeqcType = {
    .fType = 90,
    .fBitmapID = 494,
    .fHintText = "Note sequencer B",
    .fDefName = "NoteSeqB",
    .fPanelHight = 9,
    .fLoad = {0, 45, 4, 2, 0, 0, 0, 8, 21, 42, 104},
    .fParams = kNoteSeqParams,
    .fEditOrder = kNoteSeqEditOrder,
    .fItems = kSeqcItems,
    .fBuildModule = BuildPanel<CModuleSeqc>,
};
