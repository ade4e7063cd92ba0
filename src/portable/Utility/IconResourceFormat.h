#pragma once
// Layout of the two icon kinds of the application's resource file, shared
// by the resource compiler (tools/rescomp) and the icon reader, so the two
// can never disagree. Header only: the compiler links nothing of the
// program. Both kinds are 16 x 16 pixels, rows top first.
//
//   'cicn' colour icon:          256 pixels of 4 bytes: mask (0x00 not drawn,
//                                0xFF drawn), red, green, blue
//   'ICON' black-and-white icon: 16 image rows, then 16 mask rows; each row a
//                                big-endian 16-bit word, the leftmost pixel in
//                                the top bit; image 1 = black, mask 1 = drawn

#include <cstddef>

namespace IconResourceFormat {

constexpr int kIconSize = 16;

constexpr const char* kColorIconType = "cicn";
constexpr size_t kColorIconBytes = kIconSize * kIconSize * 4;
constexpr unsigned char kMaskDrawn = 0xFF;
constexpr unsigned char kMaskClear = 0x00;

constexpr const char* kBlackAndWhiteIconType = "ICON";
constexpr size_t kBlackAndWhiteRowBytes = 2;
constexpr size_t kBlackAndWhiteIconBytes = 2 * kIconSize * kBlackAndWhiteRowBytes;

}  // namespace IconResourceFormat
