#pragma once
// MIDI controller numbers a parameter can be assigned to, and their names.

#include <string>

#include "portable/Utility/CheckedEnum.h"

namespace MIDICtrl {

using TCtrl = CRangeAddOff<unsigned char, 0, 120, TagMIDICtrl>;

inline const TCtrl kOff(121);  // no controller
// Offered directly by a control's context menu.
inline const TCtrl kWheel(1);
inline const TCtrl kPedal(4);
inline const TCtrl kVolume(7);

// 0..120 except 32 and 64, which cannot be assigned.
bool IsValid(TCtrl ctrl);
bool HasDescriptiveName(TCtrl ctrl);
// The long name ("Volume"), or "Ctrl " and the number.
std::string GetName(TCtrl ctrl);
// The short name ("Vol."), or "Ct " and the number.
std::string GetShortName(TCtrl ctrl);
// Always "Ctrl " and the number.
std::string GetNonDescriptiveName(TCtrl ctrl);

}  // namespace MIDICtrl
