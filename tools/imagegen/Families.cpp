#include "Families.h"

namespace imagegen {

const SFamily kFamilies[] = {
    {"flash icons", DrawFlashIcons},
    {"file icons", DrawFileIcons},
};
const int kFamilyCount = int(sizeof kFamilies / sizeof kFamilies[0]);

}  // namespace imagegen
