#pragma once
// Small types that panel items, painters and the toolbar share.

#include <cstdint>

namespace PanelTypes {

// The half of an arrow pair or stepper that is held down: up or right
// increases, down or left decreases.
enum EClickedUpDown : uint8_t { kNotClicked = 0, kUpClicked = 1, kDownClicked = 2 };

}  // namespace PanelTypes
