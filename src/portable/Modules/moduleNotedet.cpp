// Note detector: gate, velocity and release velocity of one note.

#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/ParamText.h"
#include "portable/Modules/TableModule.h"

namespace {
using enum EPanelItemClass;
// Describes a module with one parameter and three outputs, where the gate is a logic signal and
// the two velocities are control signals. The note goes up to 127, starts at 60 and is marked
// kNotMorphable.
const SModuleParamRow kNotedetParams[] = {{"Note", 127, 60, BindText(ParamText::Semitone), kNotMorphable}};
const unsigned char kNotedetEditOrder[] = {0};
// Deps<0> ties the text left of the knob to the note row.
const SPanelItemRow kNotedetItems[] = {
    {kSmallKnob, 133, 5, "fCNote"},
    {kLogicOutHole, 182, 6, "fOGate"},
    {kControlOutHole, 209, 6, "fOVel"},
    {kControlOutHole, 237, 6, "fORelVel"},
    {.fClass = kDefaultText, .fX = 98, .fY = 7, .fMember = "fDNote", .fWidth = 32, .fDeps = Deps<0>},
};
}  // namespace

const SModuleTypeTable kNotedetType = {
    .fType = 67,
    .fBitmapID = 482,
    .fHintText = "Note detector",
    .fDefName = "NoteDetect",
    .fPanelHight = 2,
    .fLoad = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 23},
    .fParams = kNotedetParams,
    .fEditOrder = kNotedetEditOrder,
    .fItems = kNotedetItems,
};
