/*
 * Converts between BMP data in a stream and bitmaps in memory. CBMPHeader moves the 54 header
 * bytes to and from fields, and CBMPUtils checks or fills those fields and then handles the pixels
 * row by row. Both directions pass each row through one shared buffer, so its contents last only
 * until the next use and the width limit must hold before it is touched. Icons are made by first
 * reading a 32-bit bitmap.
 */
#include "Core/Graphics/BMPUtils.h"

#include <cstring>
#include <memory>

#include "Core/Foundation/Binary.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapUtils.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Foundation/Media.h"

namespace NSRavlin {

namespace {

constexpr int kMaxWidth = 4096;  // one row must fit the shared row buffer

// Bytes of one row in the file, rounded up to a multiple of 4: width 5 needs 15 bytes and takes
// 16, width 4 needs 12 and takes 12.
int32_t StoredRowSize(int width) { return (width * 3 + 3) & ~3; }

}  // namespace

// The buffer must hold kSize bytes. The fields are only decoded here; UnpackBMPTo32Bit decides
// which values it accepts.
void CBMPHeader::Unpack(const unsigned char* binary) {
  fIdentifier[0] = static_cast<char>(binary[0]);
  fIdentifier[1] = static_cast<char>(binary[1]);
  fIdentifier[2] = 0;
  fFileSize = Unpack32BitUnsignedLittle(binary + 2);
  fImageReserved = Unpack32BitUnsignedLittle(binary + 6);
  fBitmapDataOffset = Unpack32BitUnsignedLittle(binary + 10);
  fBitmapHeaderSize = Unpack32BitUnsignedLittle(binary + 14);
  fWidth = static_cast<int16_t>(Unpack32BitUnsignedLittle(binary + 18) & 0xFFFF);
  // The low 16 bits are taken as a signed number, so a stored FFFFFFF0 becomes -16. BMP marks
  // top-down rows with a negative height, and the reader refuses those.
  fHeight = static_cast<int16_t>(Unpack32BitUnsignedLittle(binary + 22) & 0xFFFF);
  fPlanes = Unpack16BitUnsignedLittle(binary + 26);
  fBitsPerPixel = Unpack16BitUnsignedLittle(binary + 28);
  fCompression = static_cast<int32_t>(Unpack32BitUnsignedLittle(binary + 30));
  fBitmapDataSize = Unpack32BitUnsignedLittle(binary + 34);
  fHorisontalResolution = static_cast<int32_t>(Unpack32BitUnsignedLittle(binary + 38));
  fVerticalResolution = static_cast<int32_t>(Unpack32BitUnsignedLittle(binary + 42));
  fColors = static_cast<int32_t>(Unpack32BitUnsignedLittle(binary + 46));
  fImportantColors = static_cast<int32_t>(Unpack32BitUnsignedLittle(binary + 50));
}

void CBMPHeader::Pack(unsigned char* binary) {
  binary[0] = 'B';
  binary[1] = 'M';
  Pack32BitUnsignedLittle(binary + 2, fFileSize);
  Pack32BitUnsignedLittle(binary + 6, fImageReserved);
  Pack32BitUnsignedLittle(binary + 10, fBitmapDataOffset);
  Pack32BitUnsignedLittle(binary + 14, fBitmapHeaderSize);
  // The sign is carried into all 32 bits, so -16 is stored as FFFFFFF0 and Unpack gets -16 back.
  Pack32BitUnsignedLittle(binary + 18, static_cast<uint32_t>(static_cast<int32_t>(fWidth)));
  Pack32BitUnsignedLittle(binary + 22, static_cast<uint32_t>(static_cast<int32_t>(fHeight)));
  Pack16BitUnsignedLittle(binary + 26, fPlanes);
  Pack16BitUnsignedLittle(binary + 28, fBitsPerPixel);
  Pack32BitUnsignedLittle(binary + 30, static_cast<uint32_t>(fCompression));
  Pack32BitUnsignedLittle(binary + 34, fBitmapDataSize);
  Pack32BitUnsignedLittle(binary + 38, static_cast<uint32_t>(fHorisontalResolution));
  Pack32BitUnsignedLittle(binary + 42, static_cast<uint32_t>(fVerticalResolution));
  Pack32BitUnsignedLittle(binary + 46, static_cast<uint32_t>(fColors));
  Pack32BitUnsignedLittle(binary + 50, static_cast<uint32_t>(fImportantColors));
}

CBitmap32* CBMPUtils::UnpackBMPTo32Bit(CMedia* media) {
  if (media == nullptr) {
    _Assert(__FILE__, __LINE__);
    throw XBadFormat();
  }
  // The pixel offset in the header counts from the start of the BMP data, which need not be the
  // start of the stream, so the position is noted before the header is read.
  const int32_t start = media->GetPos();
  unsigned char raw[CBMPHeader::kSize];
  CBMPHeader header;
  try {
    media->Read(CBMPHeader::kSize, raw);
  } catch (const XBase&) {
    throw XBadFormat();  // not even a header
  }
  header.Unpack(raw);
  GRAPHIC_REQUIRE(header.fColors == 0);
  GRAPHIC_REQUIRE(header.fImportantColors == 0);
  // Data we cannot read as a 24-bit image is refused rather than read
  // with wrong rules.
  const bool readable = header.fPlanes == 1 && header.fBitsPerPixel == 24 &&
                        header.fCompression == 0 && header.fHeight > 0 && header.fWidth > 0 &&
                        header.fWidth <= kMaxWidth;
  if (!readable) {
    _Assert(__FILE__, __LINE__);
    throw XBadFormat();
  }
  const int width = header.fWidth, height = header.fHeight;
  const int32_t rowSize = StoredRowSize(width);
  // The rows must lie inside the data before a bitmap is made: a few
  // damaged header bytes may claim half a gigabyte of pixels.
  const int64_t dataStart = int64_t{start} + header.fBitmapDataOffset;
  // The sum is done in 64 bits because the offset is an unsigned 32-bit value from the data and
  // could overflow. A 5 by 2 image at position 0 with offset 54 needs 54 + 16 * 2 = 86 bytes.
  if (dataStart + int64_t{rowSize} * height > media->GetSize()) throw XBadFormat();
  // Held by a unique_ptr so that a throw below frees it; release() at the end passes it to the
  // caller.
  std::unique_ptr<CBitmap32> bitmap(new CBitmap32(header.fWidth, header.fHeight));
  unsigned char* pixels = bitmap->OpenEdit();
  const int32_t rowBytes = bitmap->GetRowBytes();
  unsigned char* row = CBitmapUtils::GetSharedRowBuffer();
  try {
    // Seeks rather than reading on, because the pixels may start later than right after the
    // header.
    media->SetPos(static_cast<int32_t>(dataStart));
    for (int y = 0; y < height; ++y) {
      media->Read(rowSize, row);
      // File rows run bottom first, so row 0 of the file lands in the bitmap's row height - 1.
      unsigned char* target = pixels + static_cast<size_t>(height - 1 - y) * rowBytes;
      for (int x = 0; x < width; ++x) {
        // A 32-bit pixel is a zero byte, then red, green, blue, while the file has blue first: 10
        // 20 30 becomes 00 30 20 10.
        target[4 * x] = 0;
        target[4 * x + 1] = row[3 * x + 2];
        target[4 * x + 2] = row[3 * x + 1];
        target[4 * x + 3] = row[3 * x];
      }
    }
  } catch (const XBase&) {
    // Cut short or pointing outside the data: no bitmap.
    bitmap->CloseEdit(&pixels);
    // The edit is closed before this throw because unwinding destroys the bitmap, and its
    // destructor requires that no edit is open.
    throw XBadFormat();
  }
  bitmap->CloseEdit(&pixels);
  return bitmap.release();
}

void CBMPUtils::PackTo24BitBMP(CMedia* media, CABCBitmap* bitmap) {
  if (media == nullptr || bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const int width = bitmap->GetWidth(), height = bitmap->GetHeight();
  const int depth = bitmap->GetBitDepth();
  const int32_t rowSize = StoredRowSize(width);
  // Fields not set below stay 0. That includes the compression and both colour counts, which
  // UnpackBMPTo32Bit expects to be 0.
  CBMPHeader header;
  // A 5 by 2 bitmap gives 54 + 16 * 2 = 86.
  header.fFileSize = static_cast<uint32_t>(CBMPHeader::kSize + rowSize * height);
  header.fBitmapDataOffset = CBMPHeader::kSize;
  header.fBitmapHeaderSize = 40;
  header.fWidth = static_cast<int16_t>(width);
  header.fHeight = static_cast<int16_t>(height);
  header.fPlanes = 1;
  header.fBitsPerPixel = 24;
  header.fHorisontalResolution = 1000;
  header.fVerticalResolution = 1000;
  _Trace("bitmapDepth %d", depth);
  GRAPHIC_REQUIRE(depth == 32 || depth == 24 || depth == 16 || depth == 8);
  unsigned char raw[CBMPHeader::kSize];
  header.Pack(raw);
  media->Write(CBMPHeader::kSize, raw);
  if (width > kMaxWidth) {
    _Assert(__FILE__, __LINE__);
    return;  // a row would not fit the shared buffer
  }
  // The colours of an 8-bit bitmap come from its port's table.
  const CColorTable* table = bitmap->MacGetPixMapHandle()->GetColorTable();
  unsigned char* pixels = bitmap->OpenEdit();
  const int32_t rowBytes = bitmap->GetRowBytes();
  unsigned char* row = CBitmapUtils::GetSharedRowBuffer();
  // Goes from the last row up, since the file stores the bottom row first.
  for (int y = height - 1; y >= 0; --y) {
    const unsigned char* p = pixels + static_cast<size_t>(y) * rowBytes;
    // The pixel loop does not reach the padding bytes. Without this, leftovers in the shared
    // buffer would end up in the file.
    std::memset(row, 0, static_cast<size_t>(rowSize));
    for (int x = 0; x < width; ++x) {
      unsigned char r = 0, g = 0, b = 0;
      switch (depth) {
        case 32:
          r = p[4 * x + 1], g = p[4 * x + 2], b = p[4 * x + 3];
          break;
        case 16: {
          // High byte first, five bits per colour: 7C 00 gives red 31, stored as 31 << 3 = 248.
          // Full intensity thus becomes 248, not 255.
          const int v = (p[2 * x] << 8) | p[2 * x + 1];
          b = static_cast<unsigned char>((v & 31) << 3);
          g = static_cast<unsigned char>(((v >> 5) & 31) << 3);
          r = static_cast<unsigned char>(((v >> 10) & 31) << 3);
          break;
        }
        case 8:
          if (table != nullptr) {
            // Table colours have 16 bits per channel and the high byte is kept. Without a table
            // the pixel stays black.
            const RGBColor& c = table->fEntries[p[x]];
            r = static_cast<unsigned char>(c.red >> 8), g = static_cast<unsigned char>(c.green >> 8),
            b = static_cast<unsigned char>(c.blue >> 8);
          }
          break;
        default: {  // one bit: 1 is black
          const bool black = (p[x >> 3] >> (7 - (x & 7))) & 1;
          r = g = b = black ? 0 : 255;
          break;
        }
      }
      row[3 * x] = b;
      row[3 * x + 1] = g;
      row[3 * x + 2] = r;
    }
    media->Write(rowSize, row);
  }
  bitmap->CloseEdit(&pixels);
}

// The 32-bit bitmap is only a step on the way and is freed on return. XBadFormat from the reader
// passes through to the caller.
CMacColorIcon* CBMPUtils::MacLoadBMP32IntoCIcon(CMedia* media) {
  std::unique_ptr<CBitmap32> bitmap(UnpackBMPTo32Bit(media));
  return CBitmapUtils::MacBuildCIcon(bitmap.get());
}

}  // namespace NSRavlin
