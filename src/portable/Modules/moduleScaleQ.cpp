// Key quantizer: a note signal held to the notes switched on, on a
// one-octave keyboard; naturals on the lower row, the others above.

#include "portable/Modules/CtrlTypes.h"

namespace {
using enum EPanelItemClass;
// Notes take numbers 2 to 13, counted up from E, so C is 10 and D# is 13. Each is its own switch
// and starts at 0, as does Cont mode; only Range starts at its top value.
const SModuleParamRow kScaleqntParams[] = {
    {"Range", 127, 127, BindText(ParamText::PlusMinusHalfSteps)},
    {"Cont mode", 1, 0, BindText(ParamText::OnOff)},
    {"Note E", 1, 0, BindText(ParamText::OnOff)},
    {"Note F", 1, 0, BindText(ParamText::OnOff)},
    {"Note F#", 1, 0, BindText(ParamText::OnOff)},
    {"Note G", 1, 0, BindText(ParamText::OnOff)},
    {"Note G#", 1, 0, BindText(ParamText::OnOff)},
    {"Note A", 1, 0, BindText(ParamText::OnOff)},
    {"Note Bb", 1, 0, BindText(ParamText::OnOff)},
    {"Note B", 1, 0, BindText(ParamText::OnOff)},
    {"Note C", 1, 0, BindText(ParamText::OnOff)},
    {"Note C#", 1, 0, BindText(ParamText::OnOff)},
    {"Note D", 1, 0, BindText(ParamText::OnOff)},
    {"Note D#", 1, 0, BindText(ParamText::OnOff)},
};
// The notes are numbered from E but edited from C.
const unsigned char kScaleqntEditOrder[] = {0, 10, 11, 12, 13, 2, 3, 4, 5, 6, 7, 8, 9, 1};
// The buttons are listed in parameter order, from E, but placed from C: C is at x 19 and E at 63.
// Naturals lie 22 apart at y 35, the others at y 20 between their neighbours. Nothing stands
// between E at 63 and F at 85, or above the gap after B, as on a real keyboard. A new position has
// to keep the 20 wide buttons of one row from overlapping.
const SPanelItemRow kScaleqntItems[] = {
    {kMediumKnob, 228, 3, "fCRange"},
    {kCheckButton, 196, 23, "fCContmode", 28, "Cont"},
    {kCheckButton, 63, 35, "fCNoteE", 20, "E"},
    {kCheckButton, 85, 35, "fCNoteF", 20, "F"},
    {kCheckButton, 96, 20, "fCNoteFs", 20, "F#"},
    {kCheckButton, 107, 35, "fCNoteG", 20, "G"},
    {kCheckButton, 118, 20, "fCNoteGs", 20, "G#"},
    {kCheckButton, 129, 35, "fCNoteA", 20, "A"},
    {kCheckButton, 140, 20, "fCNoteBb", 20, "Bb"},
    {kCheckButton, 151, 35, "fCNoteB", 20, "B"},
    {kCheckButton, 19, 35, "fCNoteC", 20, "C"},
    {kCheckButton, 29, 20, "fCNoteCs", 20, "C#"},
    {kCheckButton, 41, 35, "fCNoteD", 20, "D"},
    {kCheckButton, 51, 20, "fCNoteDs", 20, "D#"},
    {kControlInHole, 200, 42, "fIInp0"},
    {kControlOutHole, 238, 42, "fOOut0"},
    {.fClass = kDefaultText, .fX = 192, .fY = 6, .fMember = "fDInfo0", .fWidth = 35, .fDeps = Deps<0>},
};
}  // namespace

// The edit order holds each of the 14 parameter numbers once: Range, then C to B, then Cont mode.
const SModuleTypeTable kScaleqntType = {
    .fType = 98,
    .fBitmapID = 492,
    .fHintText = "Key quantizer",
    .fDefName = "KeyQuant",
    .fPanelHight = 4,
    .fLoad = {0, 42, 1, 0, 0, 0, 0, 15, 15, 43, 75},
    .fParams = kScaleqntParams,
    .fEditOrder = kScaleqntEditOrder,
    .fItems = kScaleqntItems,
};
