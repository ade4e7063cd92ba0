#pragma once
// JPEG images for tests, made by libjpeg's own encoder.

#include <functional>
#include <vector>

namespace testsupport {

struct SJpegForm {
  int fQuality = 100;
  bool fGrey = false;  // one channel instead of three
  bool fProgressive = false;
  bool fRestartEveryRow = false;
  bool fArithmetic = false;  // only where this libjpeg can write it
};

// Fills the samples of row `y`: `row` holds three bytes a pixel, of which a
// grey image uses the first `width`. The row keeps what the last call left.
using JpegRowFiller = std::function<void(int y, std::vector<unsigned char>& row)>;

std::vector<unsigned char> EncodeJpeg(int width, int height, const SJpegForm& form, const JpegRowFiller& fillRow);

}  // namespace testsupport
