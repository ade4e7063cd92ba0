#pragma once
// The one place where the drawing code reads the application's resource
// file: bitmaps ("JPEG", "RVTB", "BMP "), palettes ("RCOL").

#include <cstdint>

namespace NSRavlin {

class CMedia;

// A new memory stream (caller owns) with a copy of the resource of the
// application's resource file. A missing resource throws as the resource
// file's Read does (XNotFound).
CMedia* ReadGraphicResource(const char* type, int16_t id);

}  // namespace NSRavlin
