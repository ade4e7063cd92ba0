#include "Core/Graphics/BitmapUtils.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapDest.h"
#include "Core/Foundation/Convert.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/GraphicResources.h"
#include "Core/Foundation/Media.h"
#include "Core/Graphics/Palette.h"
#include "Jpeg/jmemorysrc.h"

namespace NSRavlin {

namespace {

unsigned char gRowBuffer[CBitmapUtils::kRowBufferSize];

inline bool SameRgb(const unsigned char* p, const CRGBColor& c) {
  return p[1] == (c.fRed >> 8) && p[2] == (c.fGreen >> 8) && p[3] == (c.fBlue >> 8);
}

}  // namespace

unsigned char* CBitmapUtils::GetSharedRowBuffer() { return gRowBuffer; }

// --- creating bitmaps

CABCBitmap* CBitmapUtils::CreateBitmap(int16_t width, int16_t height, const CBitmapDest* bitmapDest) {
  if (bitmapDest == nullptr) {
    _Assert(__FILE__, __LINE__);
    return new CBitmap32(width, height);
  }
  if (bitmapDest->fBitDepth == 8) return new CBitmap8(width, height, bitmapDest->fColorTable);
  return CreateDirectPixelBitmap(width, height, bitmapDest->fBitDepth);
}

CABCBitmap* CBitmapUtils::CreateDirectPixelBitmap(int16_t width, int16_t height, uint8_t bitDepth) {
  GRAPHIC_REQUIRE(bitDepth == 16 || bitDepth == 24 || bitDepth == 32);
  if (bitDepth == 32) return new CBitmap32(width, height);
  if (bitDepth == 16) return new CBitmap16(width, height);
  _Assert(__FILE__, __LINE__);  // 24 bits: no such bitmap
  return nullptr;
}

int16_t CBitmapUtils::CalcRowBytes(int16_t bitmapWidth, uint8_t depth, int32_t alignment) {
  int32_t bytes = DivideAndRoundUp(static_cast<int32_t>(bitmapWidth) * depth, 8);
  return static_cast<int16_t>(AlignValueUpwards(bytes, alignment));
}

// --- pixel operations

CBitmap1* CBitmapUtils::BuildMask(const CBitmap32* bitmap32, int16_t inX, int16_t inY,
                                  int16_t width, int16_t height, CRGBColor transparentColor) {
  if (bitmap32 == nullptr) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  GRAPHIC_REQUIRE(bitmap32->GetBitDepth() == 32);
  auto* mask = new CBitmap1(bitmap32->GetWidth(), bitmap32->GetHeight());
  const bool fits = inX >= 0 && inY >= 0 && width >= 0 && height >= 0 &&
                    inX + width <= bitmap32->GetWidth() && inY + height <= bitmap32->GetHeight();
  GRAPHIC_REQUIRE(fits);
  if (!fits || bitmap32->GetBitDepth() != 32) return mask;  // nothing read or written outside
  const unsigned char* src = bitmap32->OpenRead();
  unsigned char* bits = mask->OpenEdit();
  const int32_t srcRow = bitmap32->GetRowBytes(), maskRow = mask->GetRowBytes();
  for (int y = 0; y < height; ++y) {
    unsigned char* m = bits + static_cast<size_t>(y) * maskRow;
    std::memset(m, 0, static_cast<size_t>(maskRow));
    const unsigned char* s = src + static_cast<size_t>(inY + y) * srcRow + 4 * inX;
    for (int x = 0; x < width; ++x)
      if (SameRgb(s + 4 * x, transparentColor))
        m[x >> 3] = CBitmap1::SetBitBlack(m[x >> 3], static_cast<unsigned char>(0x80 >> (x & 7)));
  }
  mask->CloseEdit(&bits);
  bitmap32->CloseRead(&src);
  return mask;
}

void CBitmapUtils::GrayOutBitmap(CBitmap32* bitmap, CRGBColor transparentColor,
                                 CRGBColor backgroundColor) {
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  unsigned char* pixels = bitmap->OpenEdit();
  const int32_t rowBytes = bitmap->GetRowBytes();
  const int br = backgroundColor.fRed >> 8, bg = backgroundColor.fGreen >> 8,
            bb = backgroundColor.fBlue >> 8;
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    unsigned char* p = pixels + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < bitmap->GetWidth(); ++x, p += 4) {
      if (SameRgb(p, transparentColor)) continue;
      p[1] = static_cast<unsigned char>((br + p[1]) / 2);
      p[2] = static_cast<unsigned char>((bg + p[2]) / 2);
      p[3] = static_cast<unsigned char>((bb + p[3]) / 2);
    }
  }
  bitmap->CloseEdit(&pixels);
}

void CBitmapUtils::SearchAndReplace32Bit(CBitmap32* bitmap, CRGBColor newColor, CRGBColor oldColor) {
  if (bitmap == nullptr || bitmap->GetBitDepth() != 32) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  unsigned char* pixels = bitmap->OpenEdit();
  const int32_t rowBytes = bitmap->GetRowBytes();
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    unsigned char* p = pixels + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < bitmap->GetWidth(); ++x, p += 4) {
      if (!SameRgb(p, oldColor)) continue;
      p[1] = static_cast<unsigned char>(newColor.fRed >> 8);
      p[2] = static_cast<unsigned char>(newColor.fGreen >> 8);
      p[3] = static_cast<unsigned char>(newColor.fBlue >> 8);
    }
  }
  bitmap->CloseEdit(&pixels);
}

void CBitmapUtils::ChangeBitmapBackground(CBitmap32* bitmap, CRGBColor newBackground) {
  if (bitmap == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  SearchAndReplace32Bit(bitmap, newBackground, bitmap->GetTransparentColor());
}

void CBitmapUtils::DrawPaletteInBitmap(CBitmap8* bitmap) {
  if (bitmap == nullptr || bitmap->GetBitDepth() != 8) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (bitmap->GetWidth() < 128 || bitmap->GetHeight() < 128) return;
  unsigned char* pixels = bitmap->OpenEdit();
  const int32_t rowBytes = bitmap->GetRowBytes();
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      pixels[static_cast<size_t>(y) * rowBytes + x] = static_cast<unsigned char>((y / 8) * 16 + x / 8);
  bitmap->CloseEdit(&pixels);
}

// --- JPEG

namespace {

// The decompressor and its error manager. A decoding error jumps back to
// the decoder (the library is C: no exception may pass through it), which
// cleans up and reports the image as damaged.
struct SJpegDecode {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  CABCBitmap* bitmap = nullptr;
  unsigned char* pixels = nullptr;
  bool created = false;
};

// The editor decodes only its own pictures: the largest is the splash,
// 312 x 227 pixels (70,824), the widest the keyboard strip, 676 pixels. A
// frame of more than 512 x 512 pixels (near four splashes) is damage, and
// refused before anything is allocated for it: it is the one bound on an
// arithmetic-coded frame, which can describe any frame in a few bytes.
constexpr uint64_t kMaxDecodePixels = uint64_t(512) * 512;
// The library's own memory for one image: a progressive image keeps every
// coefficient of the whole frame, 2 bytes each, for up to three
// full-resolution components (1.5 MB at the largest size), plus working space.
constexpr long kMaxLibraryMemory = 16L * 1024 * 1024;
// Each scan makes the library pass over the whole frame, also an empty one
// and also in a sequential frame (whose scans may each hold one
// component). Encoders write one scan a component, or about ten
// progressive ones; the work of one image is held to sixteen scans of the
// largest frame (a smaller frame may have more scans, up to a hundred).
constexpr int kMaxScans = 100;
constexpr uint64_t kMaxScanPixels = kMaxDecodePixels * 16;

int AllowedScans(j_decompress_ptr cinfo) {
  const uint64_t pixels = std::max<uint64_t>(uint64_t(cinfo->image_width) * cinfo->image_height, 1);
  return static_cast<int>(std::min<uint64_t>(kMaxScans, kMaxScanPixels / pixels));
}

SJpegDecode* DecodeOf(j_common_ptr cinfo) {
  return reinterpret_cast<SJpegDecode*>(reinterpret_cast<char*>(cinfo->err) - offsetof(SJpegDecode, err));
}

void JpegErrorExit(j_common_ptr cinfo) {
  SJpegDecode* d = DecodeOf(cinfo);
  (*cinfo->err->format_message)(cinfo, d->message);
  std::longjmp(d->jump, 1);
}

// Warnings (corrupt data the library passes over) go to the trace.
void JpegOutputMessage(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  _Trace("JPEG: %s", message);
}

// The scans are counted before decoding (see StartHeader); the library's
// own count stays checked while it reads, whatever the frame.
void JpegProgress(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > AllowedScans(decompress)) {
    SJpegDecode* d = DecodeOf(cinfo);
    std::snprintf(d->message, sizeof d->message, "more than %d scans", AllowedScans(decompress));
    std::longjmp(d->jump, 1);
  }
}

void InitDecode(SJpegDecode* d) {
  d->cinfo.err = jpeg_std_error(&d->err);
  d->err.error_exit = JpegErrorExit;
  d->err.output_message = JpegOutputMessage;
  d->progress = {};
  d->progress.progress_monitor = JpegProgress;
}

// Whether the data left after the header can describe a frame this large.
// Huffman coding spends at least one bit on every 8 x 8 block of the
// full-resolution component, so a frame of more blocks than the data has
// bits is damage (a cut image keeps decoding: see the header). Arithmetic
// coding can describe a flat frame of any size in no data at all: those
// frames are bounded by the frame and scan limits alone.
bool DataCanDescribeFrame(j_decompress_ptr cinfo) {
  if (cinfo->arith_code) return true;
  const uint64_t blocks = ((uint64_t(cinfo->image_width) + 7) / 8) * ((uint64_t(cinfo->image_height) + 7) / 8);
  return blocks <= uint64_t(cinfo->src->bytes_in_buffer) * 8;
}

// Reads the header; false when the image cannot be decoded here. Nothing
// large is allocated before this has checked the frame.
bool StartHeader(SJpegDecode* d, const unsigned char* data, int32_t size, int maxWidth) {
  jpeg_create_decompress(&d->cinfo);
  d->created = true;
  d->cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  d->cinfo.progress = &d->progress;
  jpeg_memory_src(&d->cinfo, data, size);
  jpeg_read_header(&d->cinfo, TRUE);
  // Colour images give red, green, blue; grey ones are widened to that.
  d->cinfo.out_color_space = JCS_RGB;
  const uint64_t width = d->cinfo.image_width, height = d->cinfo.image_height;
  if (width > static_cast<uint64_t>(maxWidth) || width == 0 || height == 0 || height > 32767) {
    _Assert(__FILE__, __LINE__);
    return false;
  }
  if (width * height > kMaxDecodePixels) {
    std::snprintf(d->message, sizeof d->message, "%llu x %llu pixels is larger than any image drawn",
                  static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
    return false;
  }
  if (!DataCanDescribeFrame(&d->cinfo)) {
    std::snprintf(d->message, sizeof d->message, "%llu x %llu pixels in %lu bytes of data",
                  static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                  static_cast<unsigned long>(d->cinfo.src->bytes_in_buffer));
    return false;
  }
  // Refused before the decoder makes its first pass.
  const long scans = jpeg_memory_scans(data, size);
  if (scans > AllowedScans(&d->cinfo)) {
    std::snprintf(d->message, sizeof d->message, "%ld scans of %llu x %llu pixels, more than %d", scans,
                  static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                  AllowedScans(&d->cinfo));
    return false;
  }
  return true;
}

// Runs one decode with the error jump set; answers false on any failure.
// Kept free of objects with destructors, since the error jump passes over
// this frame's later part.
bool Decode8(SJpegDecode* d, const CBitmapDest* dest, const unsigned char* data, int32_t size) {
  if (setjmp(d->jump) != 0) return false;
  if (!StartHeader(d, data, size, CBitmapUtils::kMaxDecodeWidth)) return false;
  j_decompress_ptr cinfo = &d->cinfo;
  cinfo->quantize_colors = TRUE;
  cinfo->dither_mode = JDITHER_FS;
  cinfo->two_pass_quantize = TRUE;
  cinfo->desired_number_of_colors = 256;
  cinfo->actual_number_of_colors = 256;
  cinfo->colormap = const_cast<JSAMPARRAY>(dest->fJPEGColorMap);
  try {
    d->bitmap = new CBitmap8(static_cast<int16_t>(cinfo->image_width),
                             static_cast<int16_t>(cinfo->image_height), dest->fColorTable);
  } catch (...) {
    return false;
  }
  d->pixels = d->bitmap->OpenEdit();
  const int32_t rowBytes = d->bitmap->GetRowBytes();
  jpeg_start_decompress(cinfo);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = d->pixels + static_cast<size_t>(cinfo->output_scanline) * rowBytes;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

bool DecodeDirect(SJpegDecode* d, const CBitmapDest* dest, const unsigned char* data, int32_t size) {
  if (setjmp(d->jump) != 0) return false;
  const uint8_t depth = dest != nullptr ? dest->fBitDepth : 32;
  GRAPHIC_REQUIRE(depth == 16 || depth == 24 || depth == 32);
  if (depth != 16 && depth != 32) return false;  // 24: no such bitmap
  const int maxWidth =
      depth == 16 ? CBitmapUtils::kMax16BitDecodeWidth : CBitmapUtils::kMaxDecodeWidth;
  if (!StartHeader(d, data, size, maxWidth)) return false;
  j_decompress_ptr cinfo = &d->cinfo;
  try {
    d->bitmap = CBitmapUtils::CreateDirectPixelBitmap(static_cast<int16_t>(cinfo->image_width),
                                                      static_cast<int16_t>(cinfo->image_height),
                                                      depth);
  } catch (...) {
    return false;
  }
  if (d->bitmap == nullptr) return false;
  d->pixels = d->bitmap->OpenEdit();
  const int32_t rowBytes = d->bitmap->GetRowBytes();
  const int width = static_cast<int>(cinfo->image_width);
  const int32_t limit = rowBytes * d->bitmap->GetHeight();
  unsigned char* rowBuffer = CBitmapUtils::GetSharedRowBuffer();
  unsigned char* error = rowBuffer + CBitmapUtils::kErrorRowOffset;
  int carry[3] = {0, 0, 0};
  if (depth == 16) std::memset(error, 0, static_cast<size_t>(width) * 3);
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 3) return false;
  while (cinfo->output_scanline < cinfo->output_height) {
    const int32_t offset = static_cast<int32_t>(cinfo->output_scanline) * rowBytes;
    GRAPHIC_REQUIRE(offset < limit);
    if (offset >= limit) return false;
    unsigned char* target = d->pixels + offset;
    JSAMPROW row = rowBuffer;
    jpeg_read_scanlines(cinfo, &row, 1);
    if (depth == 32) {
      for (int x = 0; x < width; ++x) {
        target[4 * x] = 0;
        target[4 * x + 1] = rowBuffer[3 * x];
        target[4 * x + 2] = rowBuffer[3 * x + 1];
        target[4 * x + 3] = rowBuffer[3 * x + 2];
      }
    } else {
      CBitmapUtils::DitherRowTo16Bit(rowBuffer, width, error, carry, target);
    }
  }
  return true;
}

CABCBitmap* FinishDecode(SJpegDecode* d, bool ok) {
  if (d->created) jpeg_destroy_decompress(&d->cinfo);
  if (d->pixels != nullptr) d->bitmap->CloseEdit(&d->pixels);
  if (ok) return d->bitmap;
  if (d->message[0] != 0) _Trace("JPEG image refused: %s", d->message);
  delete d->bitmap;
  d->bitmap = nullptr;
  throw XBadFormat();
}

}  // namespace

void CBitmapUtils::DitherRowTo16Bit(const unsigned char* row, int width, unsigned char* error,
                                    int carry[3], unsigned char* target) {
  for (int x = 0; x < width; ++x) {
    int five[3];
    for (int c = 0; c < 3; ++c) {
      int v = row[3 * x + c] + carry[c] + error[3 * x + c];
      if (v > 255) v = 255;
      const int e = v & 7;
      error[3 * x + c] = static_cast<unsigned char>(e / 2);
      carry[c] = e / 2;
      five[c] = v / 8;
    }
    const int pixel = (five[0] << 10) | (five[1] << 5) | five[2];
    target[2 * x] = static_cast<unsigned char>(pixel >> 8);
    target[2 * x + 1] = static_cast<unsigned char>(pixel);
  }
}

CABCBitmap* CBitmapUtils::UnpackJPEGTo8Bit(const CBitmapDest* bitmapDest, const unsigned char* data,
                                          int32_t size) {
  if (bitmapDest == nullptr || bitmapDest->fColorTable == nullptr || data == nullptr) {
    _Assert(__FILE__, __LINE__);
    throw XBadFormat();
  }
  auto d = std::make_unique<SJpegDecode>();
  std::memset(d->message, 0, sizeof(d->message));
  InitDecode(d.get());
  const bool ok = Decode8(d.get(), bitmapDest, data, size);
  return FinishDecode(d.get(), ok);
}

CABCBitmap* CBitmapUtils::UnpackJPEGToDirectPixel(const CBitmapDest* bitmapDest,
                                                  const unsigned char* data, int32_t size) {
  if (data == nullptr) {
    _Assert(__FILE__, __LINE__);
    throw XBadFormat();
  }
  auto d = std::make_unique<SJpegDecode>();
  std::memset(d->message, 0, sizeof(d->message));
  InitDecode(d.get());
  const bool ok = DecodeDirect(d.get(), bitmapDest, data, size);
  return FinishDecode(d.get(), ok);
}

CABCBitmap* CBitmapUtils::UnpackJPEG(const CBitmapDest* bitmapDest, CMedia* media) {
  auto* memory = dynamic_cast<CMemoryMedia*>(media);
  if (memory == nullptr || bitmapDest == nullptr) {
    _Assert(__FILE__, __LINE__);
    throw XBadFormat();
  }
  if (bitmapDest->fBitDepth == 8)
    return UnpackJPEGTo8Bit(bitmapDest, memory->GetBufferPtr(), memory->GetSize());
  return UnpackJPEGToDirectPixel(bitmapDest, memory->GetBufferPtr(), memory->GetSize());
}

CABCBitmap* CBitmapUtils::LoadBitmapFromJPEGResource(const CBitmapDest* bitmapDest,
                                                     TBitmapID bitmapID) {
  std::unique_ptr<CMedia> media(
      ReadGraphicResource("JPEG", static_cast<int16_t>(bitmapID.GetID())));
  return UnpackJPEG(bitmapDest, media.get());
}

// --- colour icons

CMacColorIcon* CBitmapUtils::MacBuildCIcon(const CBitmap32* bitmap32) {
  if (bitmap32 == nullptr || bitmap32->GetBitDepth() != 32) {
    _Assert(__FILE__, __LINE__);
    return nullptr;
  }
  const int16_t w = bitmap32->GetWidth(), h = bitmap32->GetHeight();
  auto icon = std::make_unique<CMacColorIcon>();
  icon->fBounds = CPixelRect(0, 0, w, h);
  icon->fColorTable = CGraphicManager::MacGetMainDevice()->fColorTable;
  if (icon->fColorTable.fSeed == 0) {
    _Assert(__FILE__, __LINE__);
    throw std::bad_alloc();
  }
  icon->fColorRowBytes = CalcRowBytes(w, 8, 2);
  icon->fMaskRowBytes = CalcRowBytes(w, 1, 2);
  // The colours through an 8-bit bitmap on the standard table.
  CBitmap8 colors(w, h, &icon->fColorTable);
  colors.DrawBitmap(0, 0, bitmap32);
  icon->fColorData.assign(static_cast<size_t>(icon->fColorRowBytes) * h, 0);
  const unsigned char* c = colors.OpenRead();
  for (int y = 0; y < h; ++y)
    std::memcpy(icon->fColorData.data() + static_cast<size_t>(y) * icon->fColorRowBytes,
                c + static_cast<size_t>(y) * colors.GetRowBytes(), static_cast<size_t>(w));
  colors.CloseRead(&c);
  icon->fMaskData.assign(static_cast<size_t>(icon->fMaskRowBytes) * h, 0);
  const CRGBColor transparent = bitmap32->GetTransparentColor();
  const unsigned char* p = bitmap32->OpenRead();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!SameRgb(p + static_cast<size_t>(y) * bitmap32->GetRowBytes() + 4 * x, transparent))
        icon->fMaskData[static_cast<size_t>(y) * icon->fMaskRowBytes + (x >> 3)] |=
            static_cast<unsigned char>(0x80 >> (x & 7));
  bitmap32->CloseRead(&p);
  return icon.release();
}

}  // namespace NSRavlin
