// Cursors over Qt: the two-colour image and mask become Qt bitmaps.
#include "Core/Platform/QtCursor.h"

#include <QBitmap>

namespace NSRavlin {

CCursor::CCursor(const unsigned char* image, const unsigned char* mask, int16_t hotX, int16_t hotY) {
  const QSize square(kSize, kSize);
  // Rows of big-endian words, leftmost pixel in the top bit: Qt's
  // most-significant-bit-first monochrome layout.
  const QBitmap picture = QBitmap::fromData(square, image, QImage::Format_Mono);
  const QBitmap shape = QBitmap::fromData(square, mask, QImage::Format_Mono);
  fMacCursor = std::make_unique<CMacCursor>(CMacCursor{QCursor(picture, shape, hotX, hotY)});
}

CCursor::CCursor(std::unique_ptr<CMacCursor> cursor) : fMacCursor(std::move(cursor)) {}

CCursor::~CCursor() = default;

}  // namespace NSRavlin
