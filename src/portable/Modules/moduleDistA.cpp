// Clip: the input clipped at a modulated level, symmetrically or not.

#include "portable/Modules/AudioTypes.h"
#include "portable/Modules/ParamText.h"

namespace {
using enum EPanelItemClass;
// Describes the clipper as tables: three parameters, their controls, and a graph drawn from two of
// them.
const SModuleParamRow kDistaParams[] = {
    {"Clip MA", 127, 0},
    {"Clip", 127, 0},
    {"Symmetry", 1, 0, BindText(ParamText::OnOff)},
};
const unsigned char kDistaEditOrder[] = {0, 1, 2};
// The graph takes Symmetry (2) before Clip (1), against the numbering, because it reads its list
// by place; swapped, the clip level would be taken for the symmetry switch.
const SPanelItemRow kDistaItems[] = {
    {kSmallKnob, 30, 18, "fCClipMA"},
    {kBigKnob, 70, 10, "fCClip"},
    {kCheckButton, 110, 25, "fCSymmetry", 25, "Sym"},
    {kAudioInHole, 4, 16, "fIInp0"},
    {kAudioInHole, 4, 30, "fIInp1"},
    {kAudioOutHole, 238, 30, "fOOut0"},
    {.fClass = kDistAGraph, .fX = 150, .fY = 3, .fMember = "fDGraph", .fDeps = Deps<2, 1>},
};
}  // namespace

const SModuleTypeTable kDistaType = {
    .fType = 61,
    .fBitmapID = 437,
    .fHintText = "Clip",
    .fDefName = "Clip",
    .fPanelHight = 3,
    .fLoad = {12, 0, 1, 0, 1, 2, 13, 0, 0, 0, 31},
    .fParams = kDistaParams,
    .fEditOrder = kDistaEditOrder,
    .fItems = kDistaItems,
};
