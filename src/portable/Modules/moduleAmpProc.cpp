// Note and velocity scaler: a gain from the velocity and from the note,
// tilted left and right of a break point.

#include "portable/Modules/CtrlTypes.h"
#include "portable/Utility/AssortedUtils.h"

// Turns a tilt value into decibels by taking off 24, so 0 reads -24dB and 24 reads 0dB, and
// declares the scaler's parameters and panel. Both gains share this text. The gains and the break
// point each appear twice on the panel, as a read-out and in the graph.
std::string CBModuleAmpProc::ParamTextTilt(unsigned char value) { return Utils::IntToStr(int32_t(value) - 24) + "dB"; }

namespace {
using enum EPanelItemClass;
// The gains stop at 48 and start at 24, which puts 0dB in the middle of the range.
const SModuleParamRow kAmpProcParams[] = {
    {"Vel Sens", 127, 0},
    {"Left Gain", 48, 24, BindText(CBModuleAmpProc::ParamTextTilt)},
    {"Brk Point", 127, 64, BindText(ParamText::Semitone)},
    {"Right Gain", 48, 24, BindText(CBModuleAmpProc::ParamTextTilt)},
};
const unsigned char kAmpProcEditOrder[] = {0, 1, 2, 3};
// Vel Sens is parameter 0 and has no read-out, so the graph's list starts at 1.
const SPanelItemRow kAmpProcItems[] = {
    {kMediumKnob, 26, 30, "fCVelSens"},
    {kMediumKnob, 122, 32, "fCLeftGain"},
    {kMediumKnob, 160, 32, "fCBrkPoint"},
    {kMediumKnob, 198, 32, "fCRightGain"},
    {kControlInHole, 4, 20, "fIInp0"},
    {kControlInHole, 6, 44, "fIInp1"},
    {kControlOutHole, 238, 42, "fOOut0"},
    {.fClass = kAmpProcGraph, .fX = 56, .fY = 22, .fMember = "fDInfo0", .fDeps = Deps<1, 2, 3>},
    {.fClass = kDefaultText, .fX = 118, .fY = 16, .fMember = "fDInfo1", .fWidth = 32, .fDeps = Deps<1>},
    {.fClass = kDefaultText, .fX = 156, .fY = 16, .fMember = "fDInfo2", .fWidth = 32, .fDeps = Deps<2>},
    {.fClass = kDefaultText, .fX = 194, .fY = 16, .fMember = "fDInfo3", .fWidth = 32, .fDeps = Deps<3>},
};
}  // namespace

const SModuleTypeTable kAmpProcType = {
    .fType = 115,
    .fBitmapID = 424,
    .fHintText = "Note and Vel Scaler",
    .fDefName = "NoteVelScal",
    .fPanelHight = 4,
    .fLoad = {0, 27, 1, 0, 0, 0, 0, 5, 5, 28, 35},
    .fParams = kAmpProcParams,
    .fEditOrder = kAmpProcEditOrder,
    .fItems = kAmpProcItems,
};
