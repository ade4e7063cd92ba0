/*
 * Pairs each family's name with its drawing function in one table.
 */
#include "Families.h"

namespace imagegen {

const SFamily kFamilies[] = {
    {"flash icons", DrawFlashIcons},
    {"knob images", DrawKnobImages},
    {"button images", DrawButtonImages},
    {"panel images", DrawPanelImages},
    {"application bitmaps", DrawAppBitmaps},
    {"module images", DrawModuleImages},
    {"cursors", DrawCursors},
    {"file icons", DrawFileIcons},
    {"graph images", DrawGraphImages},
};
// The header declares the array without a size, so the count is taken here.
const int kFamilyCount = int(sizeof kFamilies / sizeof kFamilies[0]);

}  // namespace imagegen
