// Note quantizer: a control signal rounded to steps of whole semitones.

#include "portable/Modules/CtrlTypes.h"

namespace {
using enum EPanelItemClass;
// Holds the note quantizer's two parameters, their edit order and its panel, and joins them in
// kNoteqType. Range starts at its top value of 127 and Semitones at 0, and each is bound to a
// function that gives its text.
const SModuleParamRow kNoteqParams[] = {
    {"Range", 127, 127, BindText(ParamText::PlusMinusHalfSteps)},
    {"Semitones", 127, 0, BindText(ParamText::OffNum)},
};
const unsigned char kNoteqEditOrder[] = {0, 1};
// The read-outs run against the row order: fDInfo0 depends on row 1, Semitones, and fDInfo1 on row
// 0, Range.
const SPanelItemRow kNoteqItems[] = {
    {kSmallKnob, 166, 4, "fCRange"},
    {kUpDownButton, 113, 5, "fCSemitones"},
    {kControlInHole, 200, 9, "fIInp0"},
    {kControlOutHole, 238, 9, "fOOut0"},
    {.fClass = kDefaultText, .fX = 86, .fY = 8, .fMember = "fDInfo0", .fWidth = 25, .fDeps = Deps<1>},
    {.fClass = kDefaultText, .fX = 128, .fY = 8, .fMember = "fDInfo1", .fWidth = 35, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kNoteqType = {
    .fType = 75,
    .fBitmapID = 483,
    .fHintText = "Note quantizer",
    .fDefName = "NoteQuant",
    .fPanelHight = 2,
    .fLoad = {0, 13, 1, 0, 0, 0, 0, 2, 1, 14, 27},
    .fParams = kNoteqParams,
    .fEditOrder = kNoteqEditOrder,
    .fItems = kNoteqItems,
};
