/*
 * Draws rectangles, lines, text and pixel copies into memory buffers of 1, 8, 16 or 32 bits per
 * pixel. Callers of the drawing methods pass local coordinates; these methods subtract fOrigin and
 * work on in pixel coordinates, with CRasterOps writing the pixels. The clip boxes are derived
 * state: a change of size, origin, clip or visible region has to end in RecomputeClip, because the
 * pixel loops rely on the boxes lying inside the buffer. Touched areas gather in fDirty until
 * TakeDirtyRect fetches and clears them. The current port and device are globals behind
 * MacGetGWorld and MacSetGWorld.
 */
#include "Core/QtGrafPort.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Core/Debug.h"
#include "Core/QtFontEngine.h"

namespace NSRavlin {

namespace {

// Wide open: the clip of a new port.
const QRect kWideOpen(-32767, -32767, 65534, 65534);

inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// 5-bit channel to 8 bits, replicating the high bits into the low ones.
inline uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }

// For example 0x7C00 has red 31 and the rest 0; Expand5 makes 31 into 255, so the result is
// 0xFF0000. A channel of 16 becomes 132.
inline uint32_t Rgb16ToRgb(uint32_t v) {
  return Rgb(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
}
// Drops the low three bits of each channel. Since Expand5 keeps the five bits on top, a 16-bit
// pixel taken to RGB and back is unchanged.
inline uint32_t RgbTo16(uint32_t rgb) {
  return (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
}

// Pixels lie high byte first whatever the machine's byte order, and at 1 bit the leftmost pixel is
// the top bit: x = 10 is byte 1, bit 5. WriteRaw must keep the same layout.
inline uint32_t ReadRaw(const unsigned char* row, int x, int depth) {
  switch (depth) {
    case 32: {
      const unsigned char* p = row + 4 * x;
      return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    case 16: {
      const unsigned char* p = row + 2 * x;
      return (uint32_t(p[0]) << 8) | p[1];
    }
    case 8:
      return row[x];
    default:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

inline void WriteRaw(unsigned char* row, int x, int depth, uint32_t v) {
  switch (depth) {
    case 32: {
      unsigned char* p = row + 4 * x;
      p[0] = static_cast<unsigned char>(v >> 24);
      p[1] = static_cast<unsigned char>(v >> 16);
      p[2] = static_cast<unsigned char>(v >> 8);
      p[3] = static_cast<unsigned char>(v);
      break;
    }
    case 16: {
      unsigned char* p = row + 2 * x;
      p[0] = static_cast<unsigned char>(v >> 8);
      p[1] = static_cast<unsigned char>(v);
      break;
    }
    case 8:
      row[x] = static_cast<unsigned char>(v);
      break;
    default: {
      // Only this pixel's bit may change, since its byte also holds up to seven neighbours.
      unsigned char bit = static_cast<unsigned char>(0x80 >> (x & 7));
      if (v & 1)
        row[x >> 3] |= bit;
      else
        row[x >> 3] &= static_cast<unsigned char>(~bit);
      break;
    }
  }
}

// A 32-bit pixel value as the word lying in memory (bytes X, R, G, B).
inline uint32_t MemoryWord(uint32_t v) {
  // Lets Span and Allocate fill whole words and still match what WriteRaw stores byte by byte. On
  // a little-endian machine 0x00FF8040 becomes the word 0x4080FF00.
  unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                        static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  uint32_t w;
  std::memcpy(&w, b, 4);
  return w;
}

// Not owned; the port's destructor resets it, so that it does not outlive the port it points to.
CGrafPort* gCurrentPort = nullptr;
GDHandle gCurrentDevice = nullptr;

}  // namespace

uint32_t CColorTable::NewSeed() {
  static uint32_t seed = 1000;
  return ++seed;
}

// The pixel loops, kept apart from the port's bookkeeping.
class CRasterOps {
 public:
  // A run of pixels in one row, pixel coordinates, no clipping.
  static void Span(CGrafPort& p, int y, int x0, int x1, uint32_t v, bool invert) {
    // The row must lie in the buffer and x0 must not exceed x1, since the 8-bit case turns x1 - x0
    // into an unsigned length. Callers clip first.
    unsigned char* row = p.GetBaseAddr() + static_cast<size_t>(y) * p.fRowBytes;
    switch (p.fDepth) {
      case 32: {
        uint32_t* w = reinterpret_cast<uint32_t*>(row);
        uint32_t m = MemoryWord(v);
        if (invert)
          for (int x = x0; x < x1; ++x) w[x] ^= m;
        else
          std::fill(w + x0, w + x1, m);
        break;
      }
      case 8:
        if (invert)
          for (int x = x0; x < x1; ++x) row[x] ^= static_cast<unsigned char>(v);
        else
          std::memset(row + x0, static_cast<int>(v & 0xFF), static_cast<size_t>(x1 - x0));
        break;
      default:
        for (int x = x0; x < x1; ++x) {
          uint32_t old = invert ? ReadRaw(row, x, p.fDepth) : 0;
          WriteRaw(row, x, p.fDepth, invert ? (old ^ v) : v);
        }
        break;
    }
  }

  // A run clipped to the port's clip; pixel coordinates.
  static void ClippedSpan(CGrafPort& p, int y, int x0, int x1, uint32_t v, bool invert) {
    // Marks nothing dirty; Line and DrawText mark the whole extent once they are done. The boxes
    // come from a QRegion and do not overlap, so an inverted pixel is flipped once and not back
    // again.
    for (const auto& c : p.fClipBoxes) {
      if (y < c.t || y >= c.b) continue;
      int a = std::max(x0, c.l), e = std::min(x1, c.r);
      if (a < e) Span(p, y, a, e, v, invert);
    }
  }

  // A filled box, pixel coordinates, clipped; answers what it touched.
  static void Box(CGrafPort& p, int l, int t, int r, int b, uint32_t v, bool invert) {
    for (const auto& c : p.fClipBoxes) {
      int l2 = std::max(l, c.l), t2 = std::max(t, c.t), r2 = std::min(r, c.r),
          b2 = std::min(b, c.b);
      if (l2 >= r2 || t2 >= b2) continue;
      for (int y = t2; y < b2; ++y) Span(p, y, l2, r2, v, invert);
      p.MarkDirty(QRect(l2, t2, r2 - l2, b2 - t2));
    }
  }

  static bool InClip(const CGrafPort& p, int x, int y) {
    const auto& bb = p.fClipBounds;
    // The bounds settle most of the work cheaply. With a single box they equal that box, and with
    // none they are all 0, so every point is refused here.
    if (x < bb.l || x >= bb.r || y < bb.t || y >= bb.b) return false;
    if (p.fClipBoxes.size() == 1) return true;
    for (const auto& c : p.fClipBoxes)
      if (x >= c.l && x < c.r && y >= c.t && y < c.b) return true;
    return false;
  }

  // Does not mark the pixel dirty; the caller does that for the whole shape.
  static void Plot(CGrafPort& p, int x, int y, uint32_t v, bool invert) {
    if (!InClip(p, x, y)) return;
    unsigned char* row = p.GetBaseAddr() + static_cast<size_t>(y) * p.fRowBytes;
    if (invert) v ^= ReadRaw(row, x, p.fDepth);
    WriteRaw(row, x, p.fDepth, v);
  }

  // The value a pen operation writes (copy) or exclusive-ors in (invert).
  static uint32_t PenValue(const CGrafPort& p, bool invert) {
    // At 32 bits black gives 0 ^ 0xFFFFFF, which flips every colour bit, while white gives 0 and
    // leaves the background as it is. At 1 bit black is 1 and white 0, with the same effect.
    uint32_t fore = p.ColorToPixel(p.fForeColor);
    if (!invert) return fore;
    // Inverting: the colour's value against white's, so that black (and
    // every dark colour) shows on any background; twice restores.
    return fore ^ p.ColorToPixel(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  }

  static void Line(CGrafPort& p, int x0, int y0, int x1, int y1, uint32_t v, bool invert) {
    if (y0 == y1) {
      // Spans are half open, so 1 is added to take in the right end point.
      ClippedSpan(p, y0, std::min(x0, x1), std::max(x0, x1) + 1, v, invert);
    } else if (x0 == x1) {
      int a = std::min(y0, y1), e = std::max(y0, y1);
      for (const auto& c : p.fClipBoxes) {
        if (x0 < c.l || x0 >= c.r) continue;
        for (int y = std::max(a, c.t); y <= std::min(e, c.b - 1); ++y)
          Span(p, y, x0, x0 + 1, v, invert);
      }
    } else {
      // Bresenham: every pixel once, both end points included.
      int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
      int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
      // err decides when to step in x, in y or in both. From (0,0) to (3,1), dx is 3, dy is -1 and
      // err starts at 2; the pixels are (0,0), (1,0), (2,1), (3,1).
      int err = dx + dy;
      int x = x0, y = y0;
      for (;;) {
        Plot(p, x, y, v, invert);
        if (x == x1 && y == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
          err += dy;
          x += sx;
        }
        if (e2 <= dx) {
          err += dx;
          y += sy;
        }
      }
    }
    QRect bounds(QPoint(std::min(x0, x1), std::min(y0, y1)),
                 QPoint(std::max(x0, x1), std::max(y0, y1)));
    // The corners are inclusive, as QRect's two-point constructor takes them. A slanted line marks
    // its whole bounding box.
    p.MarkDirty(bounds);
  }

  // One row of a copy from `src` to `dst`, converting pixels.
  static void CopyRow(const CGrafPort& src, const unsigned char* srow, int sx, CGrafPort& dst,
                      unsigned char* drow, int dx, int n, int16_t mode,
                      const unsigned char* mrow, int mx) {
    const int sd = src.fDepth, dd = dst.fDepth;
    // Raw bytes can be moved only when they mean the same colour on both sides: equal depth and,
    // at 8 bits, equal table entries. At 1 bit the two runs may start at different bits of a byte,
    // so those go through the loop.
    if (mode == kSrcCopy && mrow == nullptr && sd == dd && sd >= 8 &&
        (sd != 8 || std::memcmp(src.fColorTable->fEntries, dst.fColorTable->fEntries,
                                sizeof(src.fColorTable->fEntries)) == 0)) {
      const int bpp = sd / 8;
      std::memmove(drow + dx * bpp, srow + sx * bpp, static_cast<size_t>(n) * bpp);
      return;
    }
    for (int i = 0; i < n; ++i) {
      // A mask bit of 0 leaves the destination pixel alone; mx + i counts pixels from the left of
      // the mask row.
      if (mrow != nullptr && ((mrow[(mx + i) >> 3] >> (7 - ((mx + i) & 7))) & 1) == 0) continue;
      uint32_t raw = ReadRaw(srow, sx + i, sd);
      uint32_t v;
      if (sd == dd && mode == kSrcCopy && sd != 8) {
        v = raw;
      } else {
        // Pixels of different depths or tables meet as 24-bit RGB. At 8 bits this path is also
        // taken for masked copies between equal tables.
        uint32_t rgb = src.RawToRgb(raw);
        // Combining by AND on RGB lets a white source pixel keep the destination and a black one
        // turn it black. At 1 bit, where 1 is black, this equals an OR of the bits.
        if (mode == kSrcOr) rgb &= dst.RawToRgb(ReadRaw(drow, dx + i, dd));
        v = dst.RgbToRaw(rgb);
      }
      WriteRaw(drow, dx + i, dd, v);
    }
  }
};

// --- colour conversion helpers of the port

uint32_t CGrafPort::RawToRgb(uint32_t raw) const {
  switch (fDepth) {
    case 32:
      return raw & 0x00FFFFFF;
    case 16:
      return Rgb16ToRgb(raw);
    case 8: {
      const RGBColor& c = fColorTable->fEntries[raw & 0xFF];
      return Rgb(c.red >> 8, c.green >> 8, c.blue >> 8);
    }
    default:
      return (raw & 1) ? 0 : 0xFFFFFF;
  }
}

uint32_t CGrafPort::RgbToRaw(uint32_t rgb) const {
  switch (fDepth) {
    case 32:
      return rgb & 0x00FFFFFF;
    case 16:
      return RgbTo16(rgb);
    case 8:
      return NearestIndex(rgb);
    default:
      // Only exact white becomes 0; any other colour, even 0xFEFEFE, becomes black.
      return (rgb & 0xFFFFFF) == 0xFFFFFF ? 0 : 1;
  }
}

uint8_t CGrafPort::NearestIndex(uint32_t rgb) const {
  // Built on the first call and then kept: the nearest entry for each of the 32768 colours of five
  // bits per channel. It reflects the table's entries at that moment, and saves comparing 256
  // entries for every pixel.
  if (fInverseTable.empty()) {
    fInverseTable.resize(32768);
    for (uint32_t i = 0; i < 32768; ++i) {
      int r = static_cast<int>(Expand5((i >> 10) & 31)), g = static_cast<int>(Expand5((i >> 5) & 31)),
          b = static_cast<int>(Expand5(i & 31));
      // The start value exceeds the largest possible distance, 3 * 255 * 255 = 195075. The strict
      // comparison below gives equal distances to the lowest index.
      int best = 0, bestDist = 1 << 30;
      for (int e = 0; e < 256; ++e) {
        const RGBColor& c = fColorTable->fEntries[e];
        int dr = r - (c.red >> 8), dg = g - (c.green >> 8), db = b - (c.blue >> 8);
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
          bestDist = d;
          best = e;
        }
      }
      fInverseTable[i] = static_cast<uint8_t>(best);
    }
  }
  // Exact entries first, so that a table colour maps to itself.
  uint8_t guess = fInverseTable[RgbTo16(rgb)];
  const RGBColor& c = fColorTable->fEntries[guess];
  if (Rgb(c.red >> 8, c.green >> 8, c.blue >> 8) == (rgb & 0xFFFFFF)) return guess;
  // Colours that differ only in their low three bits share one inverse-table slot: 0x000000 and
  // 0x070707 both use slot 0. If the table holds both, only this search finds the second.
  for (int e = 0; e < 256; ++e) {
    const RGBColor& t = fColorTable->fEntries[e];
    if (Rgb(t.red >> 8, t.green >> 8, t.blue >> 8) == (rgb & 0xFFFFFF))
      return static_cast<uint8_t>(e);
  }
  return guess;
}

uint32_t CGrafPort::ColorToPixel(const RGBColor& c) const {
  // Takes the top five bits of each 16-bit channel directly, the same value the way through 8-bit
  // RGB would give.
  if (fDepth == 16) return ((c.red >> 11) << 10) | ((c.green >> 11) << 5) | (c.blue >> 11);
  return RgbToRaw(Rgb(c.red >> 8, c.green >> 8, c.blue >> 8));
}

RGBColor CGrafPort::PixelToColor(uint32_t pixel) const {
  // The entry is returned with its full 16-bit channels. At other depths the low byte of each
  // channel is 0 (255 becomes 0xFF00), which ColorToPixel ignores, so the value converts back to
  // the same pixel.
  if (fDepth == 8) return fColorTable->fEntries[pixel & 0xFF];
  uint32_t rgb = RawToRgb(pixel);
  return RGBColor{static_cast<uint16_t>(((rgb >> 16) & 0xFF) << 8),
                  static_cast<uint16_t>(((rgb >> 8) & 0xFF) << 8),
                  static_cast<uint16_t>((rgb & 0xFF) << 8)};
}

// --- construction

CGrafPort::CGrafPort(int16_t width, int16_t height, uint8_t depth, const CColorTable* colorTable)
    : fDepth(depth) {
  // An unsupported depth is reported and then replaced by 32, so the rest of the code meets only
  // the four known depths.
  if (depth != 1 && depth != 8 && depth != 16 && depth != 32) {
    _Assert(__FILE__, __LINE__);
    fDepth = 32;
  }
  if (fDepth == 8) {
    fColorTable = std::make_unique<CColorTable>();
    if (colorTable != nullptr) {
      *fColorTable = *colorTable;
    } else {
      for (int i = 0; i < 256; ++i) {
        // A grey ramp from white at entry 0 to black at 255. Multiplying by 257 repeats the byte
        // in both halves: entry 128 is 127 * 257 = 0x7F7F.
        uint16_t v = static_cast<uint16_t>((255 - i) * 257);
        fColorTable->fEntries[i] = RGBColor{v, v, v};
      }
      fColorTable->fSeed = CColorTable::NewSeed();
    }
  }
  // Must precede Allocate, which computes the clip boxes from it.
  fClip = QRegion(kWideOpen);
  Allocate(width, height);
}

CGrafPort::~CGrafPort() {
  if (gCurrentPort == this) gCurrentPort = nullptr;
}

void CGrafPort::Allocate(int16_t width, int16_t height) {
  // A negative size, or a failed allocation below, throws before any field changes, so on a resize
  // the port keeps its old pixels.
  if (width < 0 || height < 0) throw std::bad_alloc();
  // Bytes per row, rounded up to a multiple of 4 so that rows start on word boundaries: 9 pixels
  // at 8 bits need 9 bytes and get 12.
  int32_t rowBytes = ((static_cast<int32_t>(width) * fDepth + 7) / 8 + 3) & ~3;
  // A port of no width or height still gets one word of storage, so an empty fStorage means that
  // nothing was allocated before.
  if (rowBytes == 0) rowBytes = 4;
  std::vector<uint32_t> storage(static_cast<size_t>(rowBytes / 4) * (height > 0 ? height : 1));
  // White: all ones at direct depths (the unused byte stays 0), 0 at 1 and
  // 8 bits (entry 0 is white in the framework's tables).
  if (fDepth == 32) {
    std::fill(storage.begin(), storage.end(), MemoryWord(0x00FFFFFF));
  } else if (fDepth == 16) {
    std::fill(storage.begin(), storage.end(), 0xFF7FFF7Fu);  // bytes 7F FF 7F FF
  }
  const int16_t oldW = fWidth, oldH = fHeight;
  const int32_t oldRow = fRowBytes;
  if (!fStorage.empty()) {
    const int copyBytes = std::min<int32_t>(oldRow, rowBytes);
    // Only what both sizes share is carried over, row by row because the row lengths may differ;
    // the rest of the new storage keeps its fill.
    const int usedBytes = std::min<int32_t>((std::min(oldW, width) * fDepth + 7) / 8, copyBytes);
    for (int y = 0; y < std::min(oldH, height); ++y)
      std::memcpy(reinterpret_cast<unsigned char*>(storage.data()) + static_cast<size_t>(y) * rowBytes,
                  GetBaseAddr() + static_cast<size_t>(y) * oldRow, static_cast<size_t>(usedBytes));
  }
  // Addresses taken from GetBaseAddr before this point are stale once the old storage goes at the
  // end of the method.
  fStorage.swap(storage);
  fWidth = width;
  fHeight = height;
  fRowBytes = rowBytes;
  // A visible region set earlier is replaced by the whole port at every new size.
  fVis = QRegion(GetPortRect());
  RecomputeClip();
}

void CGrafPort::Resize(int16_t width, int16_t height) {
  Allocate(width, height);
  MarkDirty(QRect(0, 0, width, height));
}

uint32_t CGrafPort::GetPixelValue(int x, int y) const {
  // Takes pixel coordinates, without the origin. The 0 for a point outside reads as black at 16
  // and 32 bits but as white at 1 bit.
  if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return 0;
  return ReadRaw(GetBaseAddr() + static_cast<size_t>(y) * fRowBytes, x, fDepth);
}

uint32_t CGrafPort::GetPixelRGB(int x, int y) const { return RawToRgb(GetPixelValue(x, y)); }

// --- coordinates and clipping

void CGrafPort::SetOrigin(int16_t x, int16_t y) {
  // Going from origin (0,0) to (10,20) gives the top left pixel the local position (10,20). fClip
  // and the pen keep their local coordinates and so come to lie over other pixels.
  QPoint delta = QPoint(x, y) - fOrigin;
  fOrigin = QPoint(x, y);
  fVis.translate(delta);  // the visible region stays on the same pixels
  RecomputeClip();
}

QRect CGrafPort::GetPortRect() const { return QRect(fOrigin.x(), fOrigin.y(), fWidth, fHeight); }

void CGrafPort::SetClip(const QRegion& clip) {
  fClip = clip;
  RecomputeClip();
}

void CGrafPort::ClipRect(const QRect& rect) { SetClip(QRegion(rect.normalized())); }

void CGrafPort::SetVisRegion(const QRegion& vis) {
  fVis = vis;
  RecomputeClip();
}

QRegion CGrafPort::GetEffectiveClip() const {
  // Cutting to the port rectangle is what keeps every clip box inside the buffer; the pixel loops
  // make no bounds test of their own.
  return fClip.intersected(fVis).intersected(GetPortRect());
}

void CGrafPort::RecomputeClip() {
  QRegion eff = GetEffectiveClip();
  // The boxes are stored in pixel coordinates with exclusive right and bottom edges, while QRect's
  // are inclusive: a rectangle 10 wide at 0 has right() 9 and is stored as 0 to 10.
  eff.translate(-fOrigin);
  fClipBoxes.clear();
  fClipBounds = SBox{0, 0, 0, 0};
  for (const QRect& r : eff) fClipBoxes.push_back(SBox{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  if (!fClipBoxes.empty()) {
    QRect b = eff.boundingRect();
    fClipBounds = SBox{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  }
}

void CGrafPort::MarkDirty(const QRect& pixelRect) {
  // Cuts to the bounds of the clip, not to its single boxes, so the dirty area may cover more than
  // was drawn.
  QRect r = pixelRect.intersected(QRect(fClipBounds.l, fClipBounds.t, fClipBounds.r - fClipBounds.l,
                                        fClipBounds.b - fClipBounds.t));
  if (!r.isEmpty()) fDirty = fDirty.united(r);
}

QRect CGrafPort::TakeDirtyRect() {
  QRect r = fDirty;
  fDirty = QRect();
  return r;
}

// --- state

void CGrafPort::SetTextFont(int16_t fontNumber) {
  fTextFont = fontNumber;
  // Drops the cached face; Face looks it up again at the next use, so setting font, face and size
  // in a row costs one lookup.
  fFace = nullptr;
  ++fFontSetCount;
}
void CGrafPort::SetTextFace(int16_t face) {
  fTextFace = face;
  fFace = nullptr;
  ++fFontSetCount;
}
void CGrafPort::SetTextSize(int16_t size) {
  fTextSize = size;
  fFace = nullptr;
  ++fFontSetCount;
}

const CFontFace* CGrafPort::Face() const {
  if (fFace == nullptr) fFace = CFontFace::Get(fTextFont, fTextFace, fTextSize);
  return fFace;
}

void CGrafPort::GetFontInfo(FontInfo* info) const { *info = Face()->GetInfo(); }

// --- drawing

void CGrafPort::PaintRect(const QRect& rect) {
  if (rect.isEmpty()) return;
  const bool invert = fPenMode == kPatXor;
  CRasterOps::Box(*this, rect.left() - fOrigin.x(), rect.top() - fOrigin.y(),
                  rect.right() + 1 - fOrigin.x(), rect.bottom() + 1 - fOrigin.y(),
                  CRasterOps::PenValue(*this, invert), invert);
}

void CGrafPort::EraseRect(const QRect& rect) {
  if (rect.isEmpty()) return;
  // Copies the background colour whatever the pen mode is.
  CRasterOps::Box(*this, rect.left() - fOrigin.x(), rect.top() - fOrigin.y(),
                  rect.right() + 1 - fOrigin.x(), rect.bottom() + 1 - fOrigin.y(),
                  ColorToPixel(fBackColor), false);
}

void CGrafPort::FrameRect(const QRect& rect) {
  if (rect.isEmpty()) return;
  const bool invert = fPenMode == kPatXor;
  const uint32_t v = CRasterOps::PenValue(*this, invert);
  const int l = rect.left() - fOrigin.x(), t = rect.top() - fOrigin.y();
  const int r = rect.right() + 1 - fOrigin.x(), b = rect.bottom() + 1 - fOrigin.y();
  // Each outline pixel exactly once, so that inverting twice restores.
  CRasterOps::Box(*this, l, t, r, t + 1, v, invert);
  // One row high, the frame is the top edge alone; two rows high, top and bottom; from three on
  // the sides fill the rows between. A 4 by 3 frame is 4 + 4 + 1 + 1 = 10 pixels.
  if (b - 1 > t) CRasterOps::Box(*this, l, b - 1, r, b, v, invert);
  if (b - 2 > t) {
    CRasterOps::Box(*this, l, t + 1, l + 1, b - 1, v, invert);
    if (r - 1 > l) CRasterOps::Box(*this, r - 1, t + 1, r, b - 1, v, invert);
  }
}

void CGrafPort::LineTo(int16_t x, int16_t y) {
  const bool invert = fPenMode == kPatXor;
  CRasterOps::Line(*this, fPenPos.x() - fOrigin.x(), fPenPos.y() - fOrigin.y(), x - fOrigin.x(),
                   y - fOrigin.y(), CRasterOps::PenValue(*this, invert), invert);
  // The end point has been drawn as well, so a following LineTo starts by drawing that pixel
  // again.
  fPenPos = QPoint(x, y);
}

void CGrafPort::DrawText(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return;
  const CFontFace* face = Face();
  const uint32_t v = ColorToPixel(fForeColor);
  int penX = fPenPos.x() - fOrigin.x();
  const int baseY = fPenPos.y() - fOrigin.y();
  const int startX = penX;
  int minX = penX, maxX = penX, minY = baseY, maxY = baseY;
  for (int32_t i = 0; i < length; ++i) {
    // The cast keeps bytes from 128 up from becoming negative indexes. With the pen at 10, an
    // fLeft of 1 and an fAdvance of 7, the bitmap starts at 11 and the next glyph's pen is 17.
    const CFontFace::SGlyph& g = face->GetGlyph(static_cast<unsigned char>(text[i]));
    const int gx = penX + g.fLeft, gy = baseY + g.fTop;
    // Quick reject of glyphs wholly outside the clip.
    if (g.fWidth > 0 && gx < fClipBounds.r && gx + g.fWidth > fClipBounds.l &&
        gy < fClipBounds.b && gy + g.fHeight > fClipBounds.t) {
      for (int yy = 0; yy < g.fHeight; ++yy) {
        const uint8_t* bits = g.fBits.data() + static_cast<size_t>(yy) * g.fWidth;
        for (int xx = 0; xx < g.fWidth; ++xx)
          if (bits[xx]) CRasterOps::Plot(*this, gx + xx, gy + yy, v, false);
      }
      minX = std::min(minX, gx);
      maxX = std::max(maxX, gx + g.fWidth);
      minY = std::min(minY, gy);
      maxY = std::max(maxY, gy + g.fHeight);
    }
    // Advances for rejected glyphs too, since later ones may lie inside the clip.
    penX += g.fAdvance;
  }
  if (face->IsUnderlined() && penX > startX) {
    const int uy = baseY + face->GetUnderlineOffset();
    CRasterOps::ClippedSpan(*this, uy, startX, penX, v, false);
    maxY = std::max(maxY, uy + 1);
  }
  maxX = std::max(maxX, penX);
  // If no glyph was drawn and there is no underline, the height is 0 and nothing is marked.
  MarkDirty(QRect(minX, minY, maxX - minX, maxY - minY));
  // Leaves the pen behind the text, so a following call continues the line. Null or empty text
  // does not move it.
  fPenPos.setX(penX + fOrigin.x());
}

int16_t CGrafPort::TextWidth(const char* text, int32_t length) const {
  if (text == nullptr || length <= 0) return 0;
  return Face()->TextWidth(text, length);
}

void CGrafPort::ScrollRect(const QRect& rect, int16_t dx, int16_t dy, QRegion* uncovered) {
  QRect local = rect.intersected(GetPortRect());
  if (uncovered != nullptr) *uncovered = QRegion();
  if (local.isEmpty() || (dx == 0 && dy == 0)) return;
  const QRect px = local.translated(-fOrigin);
  const int w = px.width(), h = px.height();
  const int bpp = fDepth;
  // A copy of the area, so that moving in any direction is safe.
  std::vector<uint32_t> saved(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = GetBaseAddr() + static_cast<size_t>(px.top() + y) * fRowBytes;
    for (int x = 0; x < w; ++x) saved[static_cast<size_t>(y) * w + x] = ReadRaw(row, px.left() + x, bpp);
  }
  const uint32_t back = ColorToPixel(fBackColor);
  for (int y = 0; y < h; ++y) {
    unsigned char* row = GetBaseAddr() + static_cast<size_t>(px.top() + y) * fRowBytes;
    const int sy = y - dy;
    for (int x = 0; x < w; ++x) {
      const int sx = x - dx;
      // Each target pixel looks back to where it came from; one whose source lies outside the
      // rectangle gets the background colour. An offset larger than the rectangle therefore clears
      // it all.
      const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
      WriteRaw(row, px.left() + x, bpp, inside ? saved[static_cast<size_t>(sy) * w + sx] : back);
    }
  }
  // Joined directly because MarkDirty would cut the area to the clip, whereas the loop above wrote
  // all of it.
  fDirty = fDirty.united(px);
  if (uncovered != nullptr) {
    // In local coordinates. Scrolling 100 rows by dy = -10 leaves the last 10 rows uncovered.
    QRegion moved = QRegion(local.translated(dx, dy)).intersected(local);
    *uncovered = QRegion(local).subtracted(moved);
  }
}

void CGrafPort::CopyBits(const CGrafPort* src, CGrafPort* dst, const QRect& srcRect,
                         const QRect& dstRect, int16_t mode, const QRegion* maskRgn) {
  CopyMask(src, nullptr, dst, srcRect, srcRect, dstRect, mode, maskRgn);
}

void CGrafPort::CopyMask(const CGrafPort* src, const CGrafPort* mask, CGrafPort* dst,
                         const QRect& srcRect, const QRect& maskRect, const QRect& dstRect) {
  CopyMask(src, mask, dst, srcRect, maskRect, dstRect, kSrcCopy, nullptr);
}

void CGrafPort::CopyMask(const CGrafPort* src, const CGrafPort* mask, CGrafPort* dst,
                         const QRect& srcRect, const QRect& maskRect, const QRect& dstRect,
                         int16_t mode, const QRegion* maskRgn) {
  if (src == nullptr || dst == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (mask != nullptr && mask->fDepth != 1) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // There is no scaling: when the sizes differ, the smaller width and height are copied from the
  // top left corners.
  int w = std::min(srcRect.width(), dstRect.width());
  int h = std::min(srcRect.height(), dstRect.height());
  if (w <= 0 || h <= 0) return;
  // Pixel coordinates of the three areas.
  int sx = srcRect.left() - src->fOrigin.x(), sy = srcRect.top() - src->fOrigin.y();
  int mx = 0, my = 0;
  if (mask != nullptr) {
    mx = maskRect.left() - mask->fOrigin.x();
    my = maskRect.top() - mask->fOrigin.y();
  }
  int dx = dstRect.left() - dst->fOrigin.x(), dy = dstRect.top() - dst->fOrigin.y();
  // Keep the source (and mask) inside their pixels; the three areas move
  // together.
  if (sx < 0) { mx -= sx; dx -= sx; w += sx; sx = 0; }
  // With sy = -3 the copy starts 3 rows lower in all three areas and h shrinks by 3. The
  // destination needs no such step, as its clip boxes bound it.
  if (sy < 0) { my -= sy; dy -= sy; h += sy; sy = 0; }
  w = std::min(w, src->fWidth - sx);
  h = std::min(h, src->fHeight - sy);
  if (mask != nullptr) {
    // sx moves right by as much as w shrinks, so sx + w stays the same and the source limit set
    // above still holds.
    if (mx < 0) { sx -= mx; dx -= mx; w += mx; mx = 0; }
    if (my < 0) { sy -= my; dy -= my; h += my; my = 0; }
    w = std::min(w, mask->fWidth - mx);
    h = std::min(h, mask->fHeight - my);
  }
  if (w <= 0 || h <= 0) return;

  // Without a mask region the destination's clip boxes serve as they are,
  // so a plain copy allocates nothing.
  std::vector<SBox> masked;
  const std::vector<SBox>* clip = &dst->fClipBoxes;
  if (maskRgn != nullptr) {
    QRegion region = *maskRgn;
    // The region comes in the destination's local coordinates, the clip boxes are in pixels.
    region.translate(-dst->fOrigin);
    for (const auto& c : dst->fClipBoxes)
      for (const QRect& r : region.intersected(QRect(c.l, c.t, c.r - c.l, c.b - c.t)))
        masked.push_back(SBox{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    clip = &masked;
  }
  // The same pixel memory as source and destination: go through a copy.
  std::unique_ptr<CGrafPort> temp;
  if (src == dst) {
    // Only the wanted area is copied, with the same depth and colour table so that no pixel value
    // changes. The source then starts at 0, 0 of the copy.
    temp = std::make_unique<CGrafPort>(static_cast<int16_t>(w), static_cast<int16_t>(h), src->fDepth,
                                       src->fColorTable.get());
    for (int y = 0; y < h; ++y)
      CRasterOps::CopyRow(*src, src->GetBaseAddr() + static_cast<size_t>(sy + y) * src->fRowBytes, sx,
                          *temp, temp->GetBaseAddr() + static_cast<size_t>(y) * temp->fRowBytes, 0, w,
                          kSrcCopy, nullptr, 0);
    src = temp.get();
    sx = sy = 0;
  }
  for (const SBox& c : *clip) {
    const int l = std::max(dx, c.l), t = std::max(dy, c.t);
    const int r = std::min(dx + w, c.r), b = std::min(dy + h, c.b);
    if (l >= r || t >= b) continue;
    for (int y = t; y < b; ++y) {
      const unsigned char* srow = src->GetBaseAddr() + static_cast<size_t>(sy + y - dy) * src->fRowBytes;
      unsigned char* drow = dst->GetBaseAddr() + static_cast<size_t>(y) * dst->fRowBytes;
      const unsigned char* mrow =
          mask != nullptr ? mask->GetBaseAddr() + static_cast<size_t>(my + y - dy) * mask->fRowBytes
                          : nullptr;
      // Source and mask skip what the clip cuts off on the left: with dx = 10 and l = 15 both
      // start 5 pixels further in.
      CRasterOps::CopyRow(*src, srow, sx + l - dx, *dst, drow, l, r - l, mode, mrow, mx + l - dx);
    }
    dst->MarkDirty(QRect(l, t, r - l, b - t));
  }
}

QImage CGrafPort::ToImage(const QRect& pixelRect) const {
  // The rectangle is in pixel coordinates. One that misses the port yields a single white pixel,
  // so the image is never null for want of size.
  QRect r = pixelRect.intersected(QRect(0, 0, fWidth, fHeight));
  QImage image(r.width() > 0 ? r.width() : 1, r.height() > 0 ? r.height() : 1,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < r.height(); ++y) {
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    const unsigned char* row = GetBaseAddr() + static_cast<size_t>(r.top() + y) * fRowBytes;
    for (int x = 0; x < r.width(); ++x) out[x] = 0xFF000000u | RawToRgb(ReadRaw(row, r.left() + x, fDepth));
  }
  return image;
}

// --- the current port

void MacGetGWorld(CGrafPort** port, GDHandle* device) {
  if (port != nullptr) *port = gCurrentPort;
  if (device != nullptr) *device = gCurrentDevice;
}

void MacSetGWorld(CGrafPort* port, GDHandle device) {
  // Takes no ownership. To draw elsewhere for a while, fetch the current pair with MacGetGWorld
  // first and set it again afterwards.
  gCurrentPort = port;
  gCurrentDevice = device;
}

int16_t MacGetFNum(const char* name) {
  int16_t n = CFontFace::FontNumberOf(name);
  // A negative number from the font engine, its answer for no match, is turned into font 0.
  return n < 0 ? 0 : n;
}

}  // namespace NSRavlin
