#pragma once
// A window canvas with the editor's extra drawing: icons drawn so that
// white leaves the background and dark pixels darken it.

#include <cstdint>

#include "Core/Canvas.h"

class CCanvasEx : public NSRavlin::CCanvas {
 public:
  explicit CCanvasEx(NSRavlin::CCanvasToWindowLink* link) : NSRavlin::CCanvas(link) {}

  // Copies the part (srcX, srcY, width, height) of a cached bitmap to
  // (x, y), each channel the darker-by-AND of destination and source.
  // A missing bitmap is asserted and draws nothing.
  void DrawAndBitmap(int16_t x, int16_t y, NSRavlin::TBitmapID id, int16_t srcX, int16_t srcY,
                     int16_t width, int16_t height);
};
