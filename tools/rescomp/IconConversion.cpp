/*
 * Turns a 16 x 32 BMP held in memory into the bytes of an icon or cursor resource. Both converters
 * have a CSheet check the image first and then take pixels from it: the colour icon gets four
 * bytes per pixel, while the black and white icon and the cursor share the 1-bit rows of BitRows.
 * A sheet keeps only a pointer to the caller's bytes, so Read must succeed before a pixel is asked
 * for, and the bytes must outlive the sheet. The output string stays untouched until the checks
 * have passed.
 */
#include "IconConversion.h"

#include <cstdint>

#include "portable/Utility/CursorResourceFormat.h"
#include "portable/Utility/IconResourceFormat.h"

namespace rescomp {

namespace {

namespace format = IconResourceFormat;

// BMP numbers are little-endian. The cast to uint8_t keeps a char of 0x80 or more from spreading
// its sign into the higher bytes. The caller must know that at + 3 is inside the string.
uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

struct SPixel {
  uint8_t fRed, fGreen, fBlue;
  // The weights add up to 32, so the result stays within 0 to 255. Pure green gives 255 * 16 / 32
  // = 127 and is still dark; yellow gives 215 and is light.
  bool IsDark() const { return (fRed * 11 + fGreen * 16 + fBlue * 5) / 32 < 128; }
};

// A 16 x 32 sheet: the picture on top, its mask below.
class CSheet {
 public:
  // False with the reason in `error` when `bmp` is no such sheet.
  // `article` goes before `what` in messages ("an" icon, "a" cursor).
  bool Read(const std::string& bmp, const char* article, const char* what, std::string* error) {
    // The file header (14 bytes) and the basic info header (40) make 54, so the fixed offsets read
    // below lie inside the string.
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') {
      *error = "not a BMP image";
      return false;
    }
    fOffset = Le32(bmp, 10);
    const int32_t width = int32_t(Le32(bmp, 18)), height = int32_t(Le32(bmp, 22));
    if (Le32(bmp, 14) < 40 || Le16(bmp, 28) != 24 || Le32(bmp, 30) != 0) {
      *error = std::string(article) + " " + what + " image must be an uncompressed 24-bit BMP";
      return false;
    }
    // A negative height marks a BMP whose rows run from top to bottom.
    if (width != kSize || (height != 2 * kSize && height != -2 * kSize)) {
      *error = std::string(article) + " " + what + " image is " + std::to_string(kSize) + " x " + std::to_string(2 * kSize) +
               " pixels: the " + what + " above its mask";
      return false;
    }
    // The offset is compared first so that the subtraction cannot wrap around. The pixels need 48
    // * 32 = 1536 bytes.
    if (fOffset > bmp.size() || bmp.size() - fOffset < kRowBytes * 2 * kSize) {
      *error = "the BMP image is cut short";
      return false;
    }
    fBottomUp = height > 0;
    fBmp = &bmp;
    return true;
  }
  SPixel Pixel(int x, int y) const {
    // y counts from the top of the sheet. In a bottom-up file y = 0 is stored row 31, and the
    // first mask row, y = 16, is stored row 15.
    const size_t row = fBottomUp ? size_t(2 * kSize - 1 - y) : size_t(y);
    const size_t at = fOffset + row * kRowBytes + size_t(x) * 3;
    const std::string& b = *fBmp;
    // BMP stores blue first and red last.
    return SPixel{uint8_t(b[at + 2]), uint8_t(b[at + 1]), uint8_t(b[at])};
  }
  bool IsDrawn(int x, int y) const { return Pixel(x, kSize + y).IsDark(); }
  // The 1-bit rows: image (dark and drawn) and mask, big-endian words.
  void BitRows(std::string* image, std::string* mask) const {
    for (int y = 0; y < kSize; ++y) {
      uint16_t imageRow = 0, maskRow = 0;
      for (int x = 0; x < kSize; ++x) {
        const bool drawn = IsDrawn(x, y);
        // The leftmost pixel is the highest bit: x = 0 sets 0x8000, x = 15 sets 0x0001.
        if (drawn) maskRow |= uint16_t(0x8000u >> x);
        // A dark pixel outside the mask stays 0, so the image never has a bit the mask lacks.
        if (drawn && Pixel(x, y).IsDark()) imageRow |= uint16_t(0x8000u >> x);
      }
      *image += {char(imageRow >> 8), char(imageRow & 0xFF)};
      *mask += {char(maskRow >> 8), char(maskRow & 0xFF)};
    }
  }

  static constexpr int kSize = 16;
  static constexpr size_t kRowBytes = (kSize * 3 + 3) & ~size_t(3);

 private:
  const std::string* fBmp = nullptr;
  uint32_t fOffset = 0;
  bool fBottomUp = true;
};

static_assert(CSheet::kSize == format::kIconSize && CSheet::kSize == CursorResourceFormat::kCursorSize);

}  // namespace

bool ConvertIcon(const std::string& type, const std::string& bmp, std::string* data, std::string* error) {
  if (type != format::kColorIconType && type != format::kBlackAndWhiteIconType) {
    *error = "icon type must be '" + std::string(format::kColorIconType) + "' or '" +
             format::kBlackAndWhiteIconType + "'";
    return false;
  }
  CSheet sheet;
  if (!sheet.Read(bmp, "an", "icon", error)) return false;
  data->clear();
  if (type == format::kColorIconType) {
    for (int y = 0; y < CSheet::kSize; ++y) {
      for (int x = 0; x < CSheet::kSize; ++x) {
        const SPixel p = sheet.Pixel(x, y);
        const bool drawn = sheet.IsDrawn(x, y);
        data->push_back(char(drawn ? format::kMaskDrawn : format::kMaskClear));
        // Pixels outside the mask become white, whatever colour the sheet has there.
        data->push_back(char(drawn ? p.fRed : 0xFF));
        data->push_back(char(drawn ? p.fGreen : 0xFF));
        data->push_back(char(drawn ? p.fBlue : 0xFF));
      }
    }
  } else {
    std::string image, mask;
    sheet.BitRows(&image, &mask);
    *data = image + mask;
  }
  return true;
}

bool ConvertCursor(const std::string& bmp, int hotX, int hotY, std::string* data, std::string* error) {
  constexpr int size = CursorResourceFormat::kCursorSize;
  if (hotX < 0 || hotX >= size || hotY < 0 || hotY >= size) {
    *error = "the hot spot lies outside the " + std::to_string(size) + " x " + std::to_string(size) + " cursor";
    return false;
  }
  CSheet sheet;
  if (!sheet.Read(bmp, "a", "cursor", error)) return false;
  std::string image, mask;
  // 32 image bytes and 32 mask bytes, then the hot spot as two big-endian words, y before x. The
  // range check above lets each value fit into its low byte.
  sheet.BitRows(&image, &mask);
  *data = image + mask;
  *data += {char(0), char(hotY), char(0), char(hotX)};
  return true;
}

}  // namespace rescomp
