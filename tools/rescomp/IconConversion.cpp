#include "IconConversion.h"

#include <cstdint>

#include "portable/Utility/IconResourceFormat.h"

namespace rescomp {

namespace {

namespace format = IconResourceFormat;

uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

struct SPixel {
  uint8_t fRed, fGreen, fBlue;
  bool IsDark() const { return (fRed * 11 + fGreen * 16 + fBlue * 5) / 32 < 128; }
};

}  // namespace

bool ConvertIcon(const std::string& type, const std::string& bmp, std::string* data, std::string* error) {
  constexpr int size = format::kIconSize;
  if (type != format::kColorIconType && type != format::kBlackAndWhiteIconType) {
    *error = "icon type must be '" + std::string(format::kColorIconType) + "' or '" +
             format::kBlackAndWhiteIconType + "'";
    return false;
  }
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') {
    *error = "not a BMP image";
    return false;
  }
  const uint32_t offset = Le32(bmp, 10);
  const int32_t width = int32_t(Le32(bmp, 18)), height = int32_t(Le32(bmp, 22));
  if (Le32(bmp, 14) < 40 || Le16(bmp, 28) != 24 || Le32(bmp, 30) != 0) {
    *error = "an icon image must be an uncompressed 24-bit BMP";
    return false;
  }
  if (width != size || (height != 2 * size && height != -2 * size)) {
    *error = "an icon image is " + std::to_string(size) + " x " + std::to_string(2 * size) +
             " pixels: the icon above its mask";
    return false;
  }
  const size_t rowBytes = (size * 3 + 3) & ~size_t(3);
  if (offset > bmp.size() || bmp.size() - offset < rowBytes * 2 * size) {
    *error = "the BMP image is cut short";
    return false;
  }
  const bool bottomUp = height > 0;
  auto pixel = [&](int x, int y) {
    const size_t row = bottomUp ? size_t(2 * size - 1 - y) : size_t(y);
    const size_t at = offset + row * rowBytes + size_t(x) * 3;
    return SPixel{uint8_t(bmp[at + 2]), uint8_t(bmp[at + 1]), uint8_t(bmp[at])};
  };
  data->clear();
  if (type == format::kColorIconType) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const SPixel p = pixel(x, y);
        const bool drawn = pixel(x, size + y).IsDark();
        data->push_back(char(drawn ? format::kMaskDrawn : format::kMaskClear));
        data->push_back(char(drawn ? p.fRed : 0xFF));
        data->push_back(char(drawn ? p.fGreen : 0xFF));
        data->push_back(char(drawn ? p.fBlue : 0xFF));
      }
    }
  } else {
    std::string image, mask;
    for (int y = 0; y < size; ++y) {
      uint16_t imageRow = 0, maskRow = 0;
      for (int x = 0; x < size; ++x) {
        const bool drawn = pixel(x, size + y).IsDark();
        if (drawn) maskRow |= uint16_t(0x8000u >> x);
        if (drawn && pixel(x, y).IsDark()) imageRow |= uint16_t(0x8000u >> x);
      }
      image += {char(imageRow >> 8), char(imageRow & 0xFF)};
      mask += {char(maskRow >> 8), char(maskRow & 0xFF)};
    }
    *data = image + mask;
  }
  return true;
}

}  // namespace rescomp
