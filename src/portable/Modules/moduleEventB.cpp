// Event sequencer: two tracks of 16 on/off events, each output giving
// triggers or gates. Nothing of it can be morphed.

#include "portable/Modules/SeqTypes.h"

namespace {
using enum EPanelItemClass;
using namespace SeqRows;
// One binding shared by "Loop" and the 32 event rows, so they word on and off alike.
constexpr SParamTextBinding kOnOff = BindText(ParamText::OnOff);
// Spells out an event row, off by default, with 1 as its maximum and barred from morphing. It is
// undefined right after the table, so the short name cannot clash with later code.
#define EVENT(name) {name, 1, 0, kOnOff, kNotMorphable}
// Four settings come first, then track A at indices 4 to 19 and track B at 20 to 35. Event n of
// track A is therefore at 3 + n and of track B at 19 + n: "Event B 1" is 20. The edit order and
// the clear item's DepRun rely on this layout.
const SModuleParamRow kEventbParams[] = {
    {"Steps", 127, 15, BindText(ParamText::Enum), kNotMorphable},
    {"Loop", 1, 1, kOnOff, kNotMorphable},
    {"Output A", 1, 0, BindText(ParamText::TrigGate), kNotMorphable},
    {"Output B", 1, 0, BindText(ParamText::TrigGate), kNotMorphable},
    EVENT("Event A 1"),  EVENT("Event A 2"),  EVENT("Event A 3"),  EVENT("Event A 4"),
    EVENT("Event A 5"),  EVENT("Event A 6"),  EVENT("Event A 7"),  EVENT("Event A 8"),
    EVENT("Event A 9"),  EVENT("Event A 10"), EVENT("Event A 11"), EVENT("Event A 12"),
    EVENT("Event A 13"), EVENT("Event A 14"), EVENT("Event A 15"), EVENT("Event A 16"),
    EVENT("Event B 1"),  EVENT("Event B 2"),  EVENT("Event B 3"),  EVENT("Event B 4"),
    EVENT("Event B 5"),  EVENT("Event B 6"),  EVENT("Event B 7"),  EVENT("Event B 8"),
    EVENT("Event B 9"),  EVENT("Event B 10"), EVENT("Event B 11"), EVENT("Event B 12"),
    EVENT("Event B 13"), EVENT("Event B 14"), EVENT("Event B 15"), EVENT("Event B 16"),
};
#undef EVENT
// Track A's events and output, track B's events and output, Loop, Steps.
const unsigned char kEventbEditOrder[] = {4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 2, 20,
                                          21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 3,  1, 0};
// Joined from pieces so that the repeated rows need not be written out; the controls still come in
// parameter order: settings, track A, track B. The step LEDs get their x positions one by one
// because their gaps vary between 11 and 13, so no fixed pitch would fit. DepRun<4, 32> starts at
// 4 and covers 32 parameters, up to 35, which is both tracks and none of the settings.
constexpr auto kEventbItems = Join(
    std::to_array<SPanelItemRow>({
        {kUpDownButton, 201, 3, "fCSteps"},
        {kCheckBitmapButton, 114, 4, "fCLoop", 25, "", 0, 311},
        {kCheckButton, 217, 27, "fCOutputA", 15, "G"},
        {kCheckButton, 234, 27, "fCOutputB", 15, "G"},
    }),
    Run({kCheckButton, 27, 43, "fCEventA", 11, ""}),
    Run({kCheckButton, 27, 57, "fCEventB", 11, ""}),
    std::to_array<SPanelItemRow>({
        {kLogicInHole, 7, 15, "fIInp0"},
        {kLogicInHole, 8, 31, "fIInp1"},
        {kLogicOutHole, 240, 44, "fOOut0"},
        {kLogicOutHole, 240, 58, "fOOut1"},
        {kLogicOutHole, 7, 59, "fOOut2"},
        {kLogicOutHole, 238, 4, "fOOut3"},
    }),
    At<16>({kGreenLed, 0, 35, "fLStep"},
           {30, 41, 52, 64, 76, 88, 100, 112, 124, 136, 148, 161, 172, 184, 196, 208}),
    std::to_array<SPanelItemRow>({
        {.fClass = kDefaultText, .fX = 174, .fY = 4, .fMember = "fDInfo0", .fWidth = 25, .fDeps = Deps<0>},
        {.fClass = kCustom, .fX = 86, .fY = 4, .fMember = "fDInfo1", .fDeps = DepRun<4, 32>,
         .fCustom = ECustomItem::kEventSeqClr},
    }));
}  // namespace

// Names its own class for fBuildModule, which most of the envelope and filter tables leave at its
// default.
const SModuleTypeTable kEventbType = {
    .fType = 17,
    .fBitmapID = 448,
    .fHintText = "Event sequencer",
    .fDefName = "EventSeq",
    .fPanelHight = 5,
    .fLoad = {0, 52, 4, 0, 0, 0, 0, 9, 21, 49, 163},
    .fParams = kEventbParams,
    .fEditOrder = kEventbEditOrder,
    .fItems = kEventbItems,
    .fBuildModule = BuildPanel<CModuleEventb>,
};
