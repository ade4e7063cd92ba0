// The raster's fills and copies, pixel for pixel, against a model written
// from what the port promises: every depth and pen mode, spans of one pixel,
// odd and long widths at every start alignment, clips of several
// rectangles, masks whose bits start anywhere in a byte, copies within one
// port. The pixels start as noise (the unused byte of 32-bit pixels and the
// unused bit of 16-bit ones included), so a loop that writes one pixel too
// many, or loses what it must keep, shows.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Core/Graphics/QtGrafPort.h"
#include "Core/Platform/QtPixelGeometry.h"

namespace {

using namespace NSRavlin;

constexpr uint8_t kDepths[] = {1, 8, 16, 32};

void Noise(CGrafPort& p, std::mt19937& random) {
  unsigned char* bytes = p.GetBaseAddr();
  const size_t size = static_cast<size_t>(p.GetRowBytes()) * p.GetHeight();
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(random());
}

// For each pixel of a port, whether `region` holds it.
std::vector<char> Inside(const CGrafPort& p, const QRegion& region) {
  std::vector<char> v;
  for (int y = 0; y < p.GetHeight(); ++y)
    for (int x = 0; x < p.GetWidth(); ++x) v.push_back(region.contains(QPoint(x, y)));
  return v;
}

std::vector<uint32_t> Pixels(const CGrafPort& p) {
  std::vector<uint32_t> v;
  for (int y = 0; y < p.GetHeight(); ++y)
    for (int x = 0; x < p.GetWidth(); ++x) v.push_back(p.GetPixelValue(x, y));
  return v;
}

RGBColor RandomColor(std::mt19937& random) {
  return RGBColor{static_cast<uint16_t>(random()), static_cast<uint16_t>(random()), static_cast<uint16_t>(random())};
}

// Several rectangles, some overlapping, some reaching outside the port.
QRegion SeveralRects(int width, int height) {
  return QRegion(-3, 1, 9, 5) + QRegion(4, 3, width / 2, height - 4) + QRegion(width / 2 + 3, 0, width, 6) +
         QRegion(width - 9, height - 7, 20, 20);
}

// 0x00RRGGBB of a raw value at a port's depth, through the public colour
// conversion.
uint32_t RgbOf(const CGrafPort& p, uint32_t raw) {
  const RGBColor c = p.PixelToColor(raw);
  return (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | (c.blue >> 8);
}

uint32_t RawOf(const CGrafPort& p, uint32_t rgb) {
  return p.ColorToPixel(RGBColor{static_cast<uint16_t>(((rgb >> 16) & 0xFF) << 8),
                                 static_cast<uint16_t>(((rgb >> 8) & 0xFF) << 8),
                                 static_cast<uint16_t>((rgb & 0xFF) << 8)});
}

// --- fills

enum class EFill { kPaintCopy, kPaintXor, kErase };

struct SFillCase {
  EFill fHow;
  const char* fName;
};

// Each case runs with the processor's wide instructions and without, so
// both sets of loops are held to the model.
class WideInstructions {
 public:
  explicit WideInstructions(bool allow) { CGrafPort::AllowWideInstructions(allow); }
  ~WideInstructions() { CGrafPort::AllowWideInstructions(true); }
  WideInstructions(const WideInstructions&) = delete;
  WideInstructions& operator=(const WideInstructions&) = delete;
};

class RasterFill : public ::testing::TestWithParam<std::tuple<uint8_t, SFillCase, bool>> {};

// Every span width from 1 to 70 and then some long ones, at start columns
// 0 to 8 (every alignment of every depth's words), with and without a clip
// of several rectangles.
TEST_P(RasterFill, EveryWidthAndStartMatchesTheModel) {
  const auto [depth, fill, wide] = GetParam();
  const WideInstructions instructions(wide);
  std::mt19937 random(depth * 7 + static_cast<int>(fill.fHow));
  CGrafPort port(171, 12, depth);
  std::vector<int> widths;
  for (int w = 1; w <= 70; ++w) widths.push_back(w);
  for (int w : {95, 96, 97, 127, 128, 129, 150, 162}) widths.push_back(w);
  for (bool clipped : {false, true}) {
    port.SetClip(CPixelRegion(clipped ? SeveralRects(port.GetWidth(), port.GetHeight())
                                      : QRegion(-32767, -32767, 65534, 65534)));
    const std::vector<char> inClip = Inside(port, port.GetEffectiveClip().MacGetRegion());
    for (int width : widths)
      for (int start = 0; start <= 8; ++start) {
        Noise(port, random);
        port.SetForeColor(RandomColor(random));
        port.SetBackColor(RandomColor(random));
        const std::vector<uint32_t> before = Pixels(port);
        const QRect rect(start, 1 + (width % 3), width, 1 + (width % 7));
        uint32_t value = 0;
        bool invert = false;
        switch (fill.fHow) {
          case EFill::kPaintCopy:
            port.SetPenMode(kPatCopy);
            value = port.ColorToPixel(port.GetForeColor());
            port.PaintRect(ToPixelRect(rect));
            break;
          case EFill::kPaintXor:
            port.SetPenMode(kPatXor);
            value = port.ColorToPixel(port.GetForeColor()) ^ port.ColorToPixel(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
            invert = true;
            port.PaintRect(ToPixelRect(rect));
            break;
          case EFill::kErase:
            value = port.ColorToPixel(port.GetBackColor());
            port.EraseRect(ToPixelRect(rect));
            break;
        }
        const std::vector<uint32_t> after = Pixels(port);
        int wrong = 0;
        for (int y = 0; y < port.GetHeight(); ++y)
          for (int x = 0; x < port.GetWidth(); ++x) {
            const size_t i = static_cast<size_t>(y) * port.GetWidth() + x;
            uint32_t expected = before[i];
            if (rect.contains(x, y) && inClip[i])
              expected = invert ? before[i] ^ value : value;
            if (after[i] != expected && wrong++ == 0)
              ADD_FAILURE() << fill.fName << " depth " << int(depth) << " width " << width << " start " << start
                            << (clipped ? " clipped" : "") << ": pixel " << x << "," << y << " is 0x" << std::hex
                            << after[i] << ", expected 0x" << expected;
          }
        if (wrong > 0) return;
      }
  }
}

// Inverting twice restores every pixel, unused bits included.
TEST(RasterInvert, TwiceRestores) {
  std::mt19937 random(3);
  for (bool wide : {true, false}) {
    const WideInstructions instructions(wide);
    for (uint8_t depth : kDepths) {
      CGrafPort port(133, 9, depth);
      Noise(port, random);
      const unsigned char* bytes = port.GetBaseAddr();
      const std::vector<unsigned char> before(bytes,
                                              bytes + static_cast<size_t>(port.GetRowBytes()) * port.GetHeight());
      port.SetPenMode(kPatXor);
      port.SetForeColor(RandomColor(random));
      for (int pass = 0; pass < 2; ++pass)
        for (int x = 0; x < 9; ++x) port.PaintRect(CPixelRect(x, x, 120 - 3 * x, 1));
      const std::vector<unsigned char> after(bytes, bytes + before.size());
      EXPECT_EQ(after, before) << "depth " << int(depth) << (wide ? " wide" : " narrow");
    }
  }
}

const SFillCase kFills[] = {
    {EFill::kPaintCopy, "paint"}, {EFill::kPaintXor, "invert"}, {EFill::kErase, "erase"}};

INSTANTIATE_TEST_SUITE_P(DepthsAndModes, RasterFill,
                         ::testing::Combine(::testing::ValuesIn(kDepths), ::testing::ValuesIn(kFills),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<1>(info.param).fName) + std::to_string(std::get<0>(info.param)) +
                                  (std::get<2>(info.param) ? "Wide" : "Narrow");
                         });

// --- copies

// What one pixel of the destination becomes when a copy reaches it.
uint32_t CopiedPixel(const CGrafPort& src, uint32_t s, const CGrafPort& dst, uint32_t d, int16_t mode, bool masked) {
  const bool sameColours = src.GetDepth() != 8 || (!masked && std::memcmp(src.GetColorTable()->fEntries,
                                                                          dst.GetColorTable()->fEntries,
                                                                          sizeof(src.GetColorTable()->fEntries)) == 0);
  if (mode == kSrcCopy && src.GetDepth() == dst.GetDepth() && sameColours) return s;
  uint32_t rgb = RgbOf(src, s);
  if (mode == kSrcOr) rgb &= RgbOf(dst, d);
  return RawOf(dst, rgb);
}

struct SCopyCase {
  const char* fName;
  uint8_t fSrcDepth, fDstDepth;
  int16_t fMode;
  bool fMasked;
  bool fClipped;   // the destination's clip: several rectangles
  bool fRegion;    // a mask region of several rectangles as well
};

class RasterCopy : public ::testing::TestWithParam<std::tuple<SCopyCase, bool>> {};

// Widths from 1 on, every start column of source, mask and destination
// within a word, rectangles reaching past every edge.
TEST_P(RasterCopy, EveryWidthAndOffsetMatchesTheModel) {
  const SCopyCase& c = std::get<0>(GetParam());
  const WideInstructions instructions(std::get<1>(GetParam()));
  std::mt19937 random(c.fSrcDepth * 31 + c.fDstDepth + c.fMode * 7 + c.fMasked * 3 + c.fClipped);
  CGrafPort src(140, 7, c.fSrcDepth);
  CGrafPort dst(150, 9, c.fDstDepth);
  CGrafPort mask(145, 8, 1);
  const QRegion region = SeveralRects(dst.GetWidth(), dst.GetHeight()).translated(2, -1);
  if (c.fClipped) dst.SetClip(CPixelRegion(SeveralRects(dst.GetWidth(), dst.GetHeight())));
  const CPixelRegion maskRegion(region);
  const std::vector<char> inClip =
      Inside(dst, c.fRegion ? dst.GetEffectiveClip().MacGetRegion().intersected(region)
                            : dst.GetEffectiveClip().MacGetRegion());
  std::vector<int> widths;
  for (int w = 1; w <= 41; ++w) widths.push_back(w);
  for (int w : {63, 64, 65, 129, 160}) widths.push_back(w);
  Noise(src, random);
  for (int width : widths)
    for (int shift = 0; shift < 8; ++shift) {
      Noise(dst, random);
      Noise(mask, random);
      if (shift % 3 == 0) {  // long runs of set and clear mask bits too
        unsigned char* m = mask.GetBaseAddr();
        for (int i = 0; i < mask.GetRowBytes() * mask.GetHeight(); ++i) m[i] = (i / 3) % 2 ? 0xFF : (i % 5 ? 0 : m[i]);
      }
      const std::vector<uint32_t> before = Pixels(dst);
      // Source, mask and destination start at different columns; the
      // rectangles reach past the top, bottom and right edges.
      const int sx = (shift * 5 + width) % 9 - 1, sy = shift % 3 - 1;
      const int mx = shift, my = (shift + 1) % 3 - 1;
      const int dx = (shift * 3 + 1) % 8 - 2, dy = shift % 4 - 1;
      const QRect srcRect(sx, sy, width, 9), maskRect(mx, my, width, 9), dstRect(dx, dy, width, 9);
      dst.TakeDirtyRect();
      if (c.fMasked)
        CGrafPort::CopyMask(&src, &mask, &dst, ToPixelRect(srcRect), ToPixelRect(maskRect),
                            ToPixelRect(dstRect));
      else
        CGrafPort::CopyBits(&src, &dst, ToPixelRect(srcRect), ToPixelRect(dstRect), c.fMode,
                            c.fRegion ? &maskRegion : nullptr);
      const std::vector<uint32_t> after = Pixels(dst);
      // The dirty rectangle bounds every pixel the copy may write, its mask
      // bits aside.
      QRect touched;
      int wrong = 0;
      for (int y = 0; y < dst.GetHeight(); ++y)
        for (int x = 0; x < dst.GetWidth(); ++x) {
          const size_t i = static_cast<size_t>(y) * dst.GetWidth() + x;
          const int ox = x - dx, oy = y - dy;  // offset inside the rectangles
          const int px = sx + ox, py = sy + oy, qx = mx + ox, qy = my + oy;
          bool reached = ox >= 0 && oy >= 0 && ox < width && oy < 9 && px >= 0 && py >= 0 &&
                         px < src.GetWidth() && py < src.GetHeight() && inClip[i];
          if (reached &&
              (!c.fMasked || (qx >= 0 && qy >= 0 && qx < mask.GetWidth() && qy < mask.GetHeight())))
            touched |= QRect(x, y, 1, 1);
          if (reached && c.fMasked)
            reached = qx >= 0 && qy >= 0 && qx < mask.GetWidth() && qy < mask.GetHeight() &&
                      mask.GetPixelValue(qx, qy) == 1;
          const uint32_t expected =
              reached ? CopiedPixel(src, src.GetPixelValue(px, py), dst, before[i], c.fMode, c.fMasked) : before[i];
          if (after[i] != expected && wrong++ == 0)
            ADD_FAILURE() << c.fName << " width " << width << " shift " << shift << ": pixel " << x << "," << y
                          << " is 0x" << std::hex << after[i] << ", expected 0x" << expected;
        }
      if (wrong > 0) return;
      const QRect dirty = ToQRect(dst.TakeDirtyRect());
      if (dirty != touched && !(dirty.isEmpty() && touched.isEmpty())) {
        ADD_FAILURE() << c.fName << " width " << width << " shift " << shift << ": dirty " << dirty.x()
                      << "," << dirty.y() << " " << dirty.width() << "x" << dirty.height()
                      << ", touched " << touched.x() << "," << touched.y() << " " << touched.width()
                      << "x" << touched.height();
        return;
      }
    }
}

const SCopyCase kCopies[] = {
    {"copy32", 32, 32, kSrcCopy, false, false, false},
    {"copy32Clipped", 32, 32, kSrcCopy, false, true, false},
    {"copy32Region", 32, 32, kSrcCopy, false, true, true},
    {"mask32", 32, 32, kSrcCopy, true, false, false},
    {"mask32Clipped", 32, 32, kSrcCopy, true, true, false},
    {"or32", 32, 32, kSrcOr, false, false, false},
    {"or32Region", 32, 32, kSrcOr, false, true, true},
    {"copy16", 16, 16, kSrcCopy, false, true, false},
    {"mask16", 16, 16, kSrcCopy, true, false, false},
    {"copy8", 8, 8, kSrcCopy, false, true, false},
    {"mask8", 8, 8, kSrcCopy, true, true, false},
    {"copy1", 1, 1, kSrcCopy, false, true, false},
    {"or1", 1, 1, kSrcOr, false, false, false},
    {"from16to32", 16, 32, kSrcCopy, false, true, false},
    {"from8to32Masked", 8, 32, kSrcCopy, true, false, false},
    {"from1to32Or", 1, 32, kSrcOr, false, false, false},
    {"from32to16Masked", 32, 16, kSrcCopy, true, true, false},
    {"from32to8", 32, 8, kSrcCopy, false, false, false},
    {"from32to1Or", 32, 1, kSrcOr, false, true, true},
    {"from16to8Or", 16, 8, kSrcOr, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(DepthsAndModes, RasterCopy, ::testing::Combine(::testing::ValuesIn(kCopies), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).fName) +
                                  (std::get<1>(info.param) ? "Wide" : "Narrow");
                         });

// A copy within one port reads the pixels as they were before it, in every
// direction of overlap.
TEST(RasterCopyWithinOnePort, OverlapReadsThePixelsBefore) {
  std::mt19937 random(5);
  for (uint8_t depth : kDepths)
    for (int dir = 0; dir < 4; ++dir) {
      CGrafPort port(90, 20, depth);
      Noise(port, random);
      const std::vector<uint32_t> before = Pixels(port);
      const int ddx = dir == 0 ? 3 : dir == 1 ? -5 : 0, ddy = dir == 2 ? 2 : dir == 3 ? -1 : 0;
      const QRect srcRect(10, 5, 61, 10);
      CGrafPort::CopyBits(&port, &port, ToPixelRect(srcRect), ToPixelRect(srcRect.translated(ddx, ddy)),
                          kSrcCopy, nullptr);
      for (int y = 0; y < port.GetHeight(); ++y)
        for (int x = 0; x < port.GetWidth(); ++x) {
          const bool moved = srcRect.translated(ddx, ddy).contains(x, y);
          const uint32_t expected = moved ? before[static_cast<size_t>(y - ddy) * 90 + (x - ddx)]
                                          : before[static_cast<size_t>(y) * 90 + x];
          ASSERT_EQ(port.GetPixelValue(x, y), expected) << "depth " << int(depth) << " direction " << dir << " at " << x
                                                         << "," << y;
        }
    }
}

// A picture of the pixels reads each depth's colours.
TEST(RasterPicture, EveryDepthReadsItsColours) {
  std::mt19937 random(9);
  for (bool wide : {true, false}) {
    const WideInstructions instructions(wide);
    for (uint8_t depth : kDepths)
      for (int width : {1, 7, 8, 9, 30, 33}) {
        CGrafPort port(37, 5, depth);
        Noise(port, random);
        const QImage image = port.ToImage(CPixelRect(3, 1, width, 4));
        ASSERT_EQ(image.size(), QSize(width, 4));
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < width; ++x)
            ASSERT_EQ(image.pixel(x, y), 0xFF000000u | RgbOf(port, port.GetPixelValue(3 + x, 1 + y)))
                << "depth " << int(depth) << " width " << width << " at " << x << "," << y
                << (wide ? " wide" : " narrow");
      }
  }
  // Nothing to show: one white pixel.
  CGrafPort port(4, 4, 32);
  const QImage none = port.ToImage(CPixelRect(10, 10, 3, 3));
  ASSERT_EQ(none.size(), QSize(1, 1));
  EXPECT_EQ(none.pixel(0, 0), 0xFFFFFFFFu);
}

}  // namespace
