/*
 * Implements bitmaps that draw into and store their pixels in a CGrafPort of their own. The
 * derived classes only create a port of the right depth and hand it to CABCBitmap, which wraps it
 * in a canvas proxy and answers size, format and pixel questions from that port. Direct pixel
 * access is bracketed by open and close calls, tracked by two counters: reads and edits must not
 * overlap, and the destructor requires that edits are closed. DrawBitmapToCanvas copies a part of
 * the port to another canvas.
 */
#include "Core/Graphics/Bitmap.h"

#include <algorithm>
#include <new>

#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/Palette.h"

namespace NSRavlin {

// --- construction

CABCBitmap::CABCBitmap(CGrafPort* port) {
  // The bitmap takes over the port, and the destructor deletes it. The port must not be null,
  // since its colours are checked below.
  fProxy = new CCanvasAttributeProxy(CMacSuperPort(port));
  MacMakeCurrent(fProxy->MacGetSuperPort());
  // A new port has black foreground, white background, pen mode 8 and
  // text mode 1, as a new proxy expects.
  GRAPHIC_ASSERT(MacAreColorsEqual(port->GetBackColor(), kMacWhite));
  GRAPHIC_ASSERT(fProxy->DebugIsInSync());
}

CABCBitmap::~CABCBitmap() {
  GRAPHIC_REQUIRE(fOpenEditCount == 0);
  if (fProxy != nullptr) {
    // The port is reached only through the proxy, so it is deleted while the proxy still exists.
    delete fProxy->MacGetPort();
    // Construction and drawing make ports current, so the current port is reset once this one is
    // gone, directly through MacSetGWorld when there is no graphic manager.
    if (CGraphicManager::gGraphicMgr != nullptr)
      CGraphicManager::gGraphicMgr->MacSetNoSuperPort();
    else
      MacSetGWorld(nullptr, nullptr);
    delete fProxy;
    fProxy = nullptr;
  }
}

// For depths that need no colour table; 8-bit ports come from MacCreate8BitGWorld. Any other depth
// that gets past the checks is made as 32.
CGrafPort* CABCBitmap::MacCreateDirectGWorld(int16_t width, int16_t height, uint8_t bitDepth) {
  GRAPHIC_REQUIRE(bitDepth != 24 && bitDepth != 8);
  GRAPHIC_REQUIRE(bitDepth == 1 || bitDepth == 16 || bitDepth == 32);
  if (bitDepth != 1 && bitDepth != 16 && bitDepth != 32) bitDepth = 32;
  return new CGrafPort(width, height, bitDepth);  // std::bad_alloc when it cannot be made
}

CGrafPort* CABCBitmap::MacCreate8BitGWorld(int16_t width, int16_t height, CTabHandle colorTable) {
  CGrafPort* port = new CGrafPort(width, height, 8, colorTable);
  GRAPHIC_ASSERT(port->GetDepth() == 8);
  return port;
}

CBitmap1::CBitmap1(int16_t width, int16_t height)
    : CABCBitmap(MacCreateDirectGWorld(width, height, 1)) {}
CBitmap1::~CBitmap1() = default;

namespace {
CTabHandle TableOf(const CPalette* palette) {
  GRAPHIC_REQUIRE(palette != nullptr);
  if (palette == nullptr) return nullptr;
  return palette->MacCreateColorTable();
}
}  // namespace

CBitmap8::CBitmap8(int16_t width, int16_t height, const CPalette* palette)
    : CABCBitmap([&] {
        // The port keeps its own copy of the table.
        std::unique_ptr<CColorTable> table(TableOf(palette));
        // This runs as the argument of the base constructor, which needs a finished port. The
        // temporary table is freed when the lambda returns.
        return MacCreate8BitGWorld(width, height, table.get());
      }()) {}

CBitmap8::CBitmap8(int16_t width, int16_t height, CTabHandle colorTable)
    : CABCBitmap([&] {
        // Seed 0 is refused because MacGetPaletteSeed returns 0 to mean that there is no table.
        GRAPHIC_REQUIRE(colorTable != nullptr && colorTable->fSeed != 0);
        return MacCreate8BitGWorld(width, height, colorTable);
      }()) {}
CBitmap8::~CBitmap8() = default;

CBitmap16::CBitmap16(int16_t width, int16_t height)
    : CABCBitmap(MacCreateDirectGWorld(width, height, 16)) {}
CBitmap16::~CBitmap16() = default;

CBitmap32::CBitmap32(int16_t width, int16_t height)
    : CABCBitmap(MacCreateDirectGWorld(width, height, 32)) {}
CBitmap32::~CBitmap32() = default;

// --- geometry and format

CGrafPort* CABCBitmap::MacGetPixMapHandle() const {
  GRAPHIC_ASSERT(DebugValidate());
  return fProxy != nullptr ? fProxy->MacGetPort() : nullptr;
}

// The result is true in either case; a missing proxy or port is reported only by the assertion.
bool CABCBitmap::DebugValidate() const {
  GRAPHIC_ASSERT(fProxy != nullptr && fProxy->MacGetPort() != nullptr);
  return true;
}

uint8_t CABCBitmap::GetBitDepth() const { return MacGetPixMapHandle()->GetDepth(); }
int16_t CABCBitmap::GetWidth() const { return MacGetPixMapHandle()->GetWidth(); }
int16_t CABCBitmap::GetHeight() const { return MacGetPixMapHandle()->GetHeight(); }

CLocalRect CABCBitmap::GetRect() const {
  return MacGetPixMapHandle()->GetPortRect().ToRect<CLocalRect>();
}

// Step from one row to the next, which can exceed the bytes the pixels need: a 1-bit row 10 pixels
// wide uses 2 bytes but takes at least 4. Code that walks rows must use this value, not the width.
int32_t CABCBitmap::GetRowBytes() const {
  const int32_t rowBytes = MacGetPixMapHandle()->GetRowBytes();
  GRAPHIC_ASSERT(rowBytes % 4 == 0);
  return rowBytes;
}

unsigned char* CABCBitmap::GetPixelPtr() const { return MacGetPixMapHandle()->GetBaseAddr(); }

CBitmapInfo CABCBitmap::GetInfo() const {
  CBitmapInfo info;
  info.fWidth = GetWidth();
  info.fHeight = GetHeight();
  info.fRowBytes = GetRowBytes();
  info.fBitDepth = GetBitDepth();
  // Only 8-bit bitmaps fill in the palette; for other depths it keeps the default of CBitmapInfo.
  if (info.fBitDepth == 8) info.fPalette = GetPalette();
  return info;
}

void CABCBitmap::SetOriginPos(int16_t x, int16_t y) {
  MacMakeCurrent(fProxy->MacGetSuperPort());
  MacGetPixMapHandle()->SetOrigin(x, y);
}

void CABCBitmap::GetOriginPos(int16_t* x, int16_t* y) const {
  GRAPHIC_REQUIRE(x != nullptr && y != nullptr);
  const CPixelPoint origin = MacGetPixMapHandle()->GetOrigin();
  if (x != nullptr) *x = static_cast<int16_t>(origin.fX);
  if (y != nullptr) *y = static_cast<int16_t>(origin.fY);
}

CRGBColor CABCBitmap::GetTransparentColor() const {
  // Meant for 32-bit bitmaps: the bottom-left pixel read as a CPixel32.
  const CGrafPort* port = MacGetPixMapHandle();
  // An empty bitmap has no bottom-left pixel, and the address computed below would lie outside the
  // data.
  if (port->GetHeight() <= 0 || port->GetWidth() <= 0) return CRGBColor();
  const unsigned char* p =
      port->GetBaseAddr() + static_cast<size_t>(port->GetHeight() - 1) * port->GetRowBytes();
  // Byte 0 of the pixel is skipped. Each 8-bit channel moves to the high byte of a 16-bit one, so
  // FF becomes FF00, not FFFF.
  return CRGBColor(static_cast<uint16_t>(p[1] << 8), static_cast<uint16_t>(p[2] << 8),
                   static_cast<uint16_t>(p[3] << 8));
}

void CABCBitmap::Erase(const CRGBColor& color) {
  CLocalRect r = GetRect();
  DrawRect(&r, color);
}

// --- pixel access

const unsigned char* CABCBitmap::OpenRead() const {
  GRAPHIC_REQUIRE(fOpenEditCount == 0);
  GRAPHIC_REQUIRE(fOpenReadCount >= 0);
  // Reads may nest, so this is a count and not a flag; each OpenRead needs its own CloseRead
  // before an edit may start.
  ++fOpenReadCount;
  return GetPixelPtr();
}

void CABCBitmap::CloseRead(const unsigned char** pixelPtr) const {
  GRAPHIC_REQUIRE(fOpenEditCount == 0);
  GRAPHIC_REQUIRE(fOpenReadCount > 0);
  --fOpenReadCount;
  if (pixelPtr != nullptr) *pixelPtr = nullptr;
}

unsigned char* CABCBitmap::OpenEdit() {
  // An edit needs the reads closed first, but edits may nest within each other.
  GRAPHIC_REQUIRE(fOpenReadCount == 0);
  GRAPHIC_REQUIRE(fOpenEditCount >= 0);
  ++fOpenEditCount;
  return GetPixelPtr();
}

void CABCBitmap::CloseEdit(unsigned char** pixelPtr) {
  GRAPHIC_REQUIRE(pixelPtr != nullptr);
  GRAPHIC_REQUIRE(fOpenReadCount == 0);
  GRAPHIC_REQUIRE(fOpenEditCount > 0);
  // Clears the caller's pointer so that it cannot be used by mistake after the edit has ended.
  if (pixelPtr != nullptr) *pixelPtr = nullptr;
  --fOpenEditCount;
}

uint32_t CABCBitmap::MacGetPaletteSeed() const {
  const CColorTable* table = MacGetPixMapHandle()->GetColorTable();
  return table != nullptr ? table->fSeed : 0;
}

bool CABCBitmap::MacIsSeedSameAsMainDevice() const {
  return MacGetPaletteSeed() == CGraphicManager::MacGetMainDevicePaletteSeed();
}

// --- drawing a bitmap

void CABCBitmap::DrawBitmapToCanvas(CABCCanvas* dest, int16_t x, int16_t y, int16_t sourceX,
                                    int16_t sourceY, int16_t width, int16_t height) const {
  if (dest == nullptr || dest->GetProxy() == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  GRAPHIC_ASSERT(DebugSuperPortInSync());
  CCanvasAttributeProxy* proxy = dest->GetProxy();
  GRAPHIC_ASSERT(proxy->DebugIsInSync());
  // The copy expects black on white in the target port. Black is latched first, and the assertions
  // below check both colours.
  proxy->MacLatchForeColor(CRGBColor::kBlack);
  MacMakeCurrent(proxy->MacGetSuperPort());
  CGrafPort* target = proxy->MacGetPort();
  CGrafPort* source = MacGetPixMapHandle();
  if (target == nullptr || source == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  GRAPHIC_ASSERT(MacAreColorsEqual(target->GetForeColor(), kMacBlack));
  GRAPHIC_ASSERT(MacAreColorsEqual(target->GetBackColor(), kMacWhite));
  GRAPHIC_ASSERT(source->GetRowBytes() % 4 == 0 && target->GetRowBytes() % 4 == 0);
  // An empty or negative size draws nothing. Both rectangles get the same width and height, so the
  // pixels are copied without scaling.
  if (width > 0 && height > 0)
    CGrafPort::CopyBits(source, target, CPixelRect(sourceX, sourceY, width, height),
                        CPixelRect(x, y, width, height), kSrcCopy, nullptr);
  GRAPHIC_ASSERT(DebugSuperPortInSync());
}

// --- one-bit and 8-bit pixel operations

void CBitmap1::InvertBlackAndWhite() {
  unsigned char* pixels = OpenEdit();
  const int32_t rowBytes = GetRowBytes();
  // Eight pixels share a byte, rounded up: width 10 gives 17 / 8 = 2 bytes. The six unused bits of
  // the second byte are flipped too, but they lie outside the picture.
  const int bytes = (GetWidth() + 7) / 8;
  for (int y = 0; y < GetHeight(); ++y)
    for (int i = 0; i < bytes; ++i) pixels[static_cast<size_t>(y) * rowBytes + i] ^= 0xFF;
  CloseEdit(&pixels);
}

void CBitmap8::InvertBlackAndWhite() {
  unsigned char* pixels = OpenEdit();
  const int32_t rowBytes = GetRowBytes();
  for (int y = 0; y < GetHeight(); ++y)
    for (int x = 0; x < GetWidth(); ++x) {
      // A reference, so the swap changes the bitmap in place. Only indices 0 and 255 trade places;
      // other indices keep their colour, unlike the 1-bit version, which flips each bit.
      unsigned char& p = pixels[static_cast<size_t>(y) * rowBytes + x];
      if (p == 0)
        p = 255;
      else if (p == 255)
        p = 0;
    }
  CloseEdit(&pixels);
}

}  // namespace NSRavlin
