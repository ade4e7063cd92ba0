#pragma once
// What the patch document needs of the canvas of one patch area, which
// the patch window builds above the patch layer: its area and the data it
// shows.

#include "portable/Utility/EditorEnums.h"

class CPatchData;

class CPatchAreaABC {
 public:
  virtual ~CPatchAreaABC() = default;
  virtual EContext GetContext() const = 0;
  // The area's modules and cables, owned by the canvas.
  virtual CPatchData& GetModuleList() = 0;
};
