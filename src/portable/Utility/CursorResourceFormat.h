#pragma once
// Layout of the cursor resources of the application's resource file,
// shared by the resource compiler (tools/rescomp) and the cursor loader.
// Header only: the compiler links nothing of the program.
//
//   'CURS' cursor, 68 bytes: 16 image rows, 16 mask rows, each a big-endian
//          16-bit word with the leftmost pixel in the top bit (image 1 =
//          black, mask 1 = drawn; an image pixel outside the mask is drawn
//          inverted), then the hot spot: vertical, horizontal (big-endian
//          signed 16-bit, 0..15)

#include <cstddef>

namespace CursorResourceFormat {

constexpr int kCursorSize = 16;
constexpr const char* kCursorType = "CURS";
constexpr size_t kRowBytes = 2;
constexpr size_t kImageOffset = 0;
constexpr size_t kMaskOffset = kCursorSize * kRowBytes;
constexpr size_t kHotSpotOffset = 2 * kCursorSize * kRowBytes;
constexpr size_t kCursorBytes = kHotSpotOffset + 4;

}  // namespace CursorResourceFormat
