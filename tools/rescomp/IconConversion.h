#pragma once
// Icons: a BMP twice as high as the icon (the picture on top, the mask
// below, black where drawn) becomes one of the resource file's two icon
// kinds ('cicn' colour, 'ICON' black and white; layouts in
// portable/Utility/IconResourceFormat.h), or a cursor.

#include <string>

namespace rescomp {

// Converts uncompressed 24-bit BMP bytes of 16 x 32 pixels into the layout of
// `type`; false with the reason in `error` for anything else.
bool ConvertIcon(const std::string& type, const std::string& bmp, std::string* data, std::string* error);

// Converts the same kind of sheet into a 'CURS' cursor with its hot spot
// (layout in portable/Utility/CursorResourceFormat.h); false with the reason
// in `error` for a wrong image or a hot spot outside the cursor.
bool ConvertCursor(const std::string& bmp, int hotX, int hotY, std::string* data, std::string* error);

}  // namespace rescomp
