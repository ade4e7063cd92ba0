#include "Core/Graphics/QtGrafPort.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cstring>
#include <list>
#include <mutex>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "Core/Foundation/Debug.h"
#include "Core/Graphics/QtFontEngine.h"
#include "Core/Platform/QtPixelGeometry.h"

namespace NSRavlin {

namespace {

// Wide open: the clip of a new port.
const QRect kWideOpen(-32767, -32767, 65534, 65534);

inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// 5-bit channel to 8 bits, replicating the high bits into the low ones.
inline uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }

inline uint32_t Rgb16ToRgb(uint32_t v) {
  return Rgb(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
}
inline uint32_t RgbTo16(uint32_t rgb) {
  return (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
}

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
  unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                        static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  uint32_t w;
  std::memcpy(&w, b, 4);
  return w;
}

// Each mask byte as eight words, all ones where its bit is set (most
// significant bit first).
struct SSpreadBits {
  uint32_t fWords[256][8];
};
constexpr SSpreadBits SpreadBits() {
  SSpreadBits t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k) t.fWords[b][k] = (b & (0x80 >> k)) ? 0xFFFFFFFFu : 0u;
  return t;
}
alignas(32) constexpr SSpreadBits kSpreadBits = SpreadBits();

bool gWideInstructions = true;
bool gShareInverseTables = true;

CGrafPort* gCurrentPort = nullptr;
GDHandle gCurrentDevice = nullptr;

}  // namespace

uint32_t CColorTable::NewSeed() {
  static uint32_t seed = 1000;
  return ++seed;
}

// The pixel loops, kept apart from the port's bookkeeping. Each operation
// picks the loop for its depth and mode once, before its first row.
class CRasterOps {
 public:
  // f.template operator()<D>() for a port depth D (1, 8, 16 or 32): the
  // loops are made per depth.
  template <typename F>
  static decltype(auto) AtDepth(int depth, F&& f) {
    switch (depth) {
      case 32:
        return f.template operator()<32>();
      case 16:
        return f.template operator()<16>();
      case 8:
        return f.template operator()<8>();
      default:
        return f.template operator()<1>();
    }
  }

  // --- colours of raw pixel values, per depth (the port's RawToRgb and
  // RgbToRaw are these)
  template <int D>
  static uint32_t ToRgb(const CGrafPort& p, uint32_t raw) {
    if constexpr (D == 32) {
      return raw & 0x00FFFFFF;
    } else if constexpr (D == 16) {
      return Rgb16ToRgb(raw);
    } else if constexpr (D == 8) {
      const RGBColor& c = p.fColorTable->fEntries[raw & 0xFF];
      return Rgb(c.red >> 8, c.green >> 8, c.blue >> 8);
    } else {
      return (raw & 1) ? 0 : 0xFFFFFF;
    }
  }

  template <int D>
  static uint32_t FromRgb(const CGrafPort& p, uint32_t rgb) {
    if constexpr (D == 32) {
      return rgb & 0x00FFFFFF;
    } else if constexpr (D == 16) {
      return RgbTo16(rgb);
    } else if constexpr (D == 8) {
      return p.NearestIndex(rgb);
    } else {
      return (rgb & 0xFFFFFF) == 0xFFFFFF ? 0 : 1;
    }
  }

  // --- fills

  // Fills (or exclusive-ors) pixels x0 <= x < x1 of one row with a value
  // prepared for the depth by Pen().
  using TSpanFn = void (*)(unsigned char* row, int x0, int x1, uint32_t pattern);

  struct SPen {
    TSpanFn fFill;
    uint32_t fPattern;
  };

  // The span loop for a port's depth and the value `v` (copied, or
  // exclusive-ored in when `invert`), chosen once per operation.
  static SPen Pen(const CGrafPort& p, uint32_t v, bool invert) {
    switch (p.fDepth) {
      case 32:
#if defined(__x86_64__)
        if (HasAvx2()) return {invert ? &Span32Avx2<true> : &Span32Avx2<false>, MemoryWord(v)};
#endif
        return {invert ? &Span32<true> : &Span32<false>, MemoryWord(v)};
      case 16: {
        const unsigned char pair[4] = {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v),
                                       static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        uint32_t pattern;
        std::memcpy(&pattern, pair, 4);
        return {invert ? &Span16<true> : &Span16<false>, pattern};
      }
      case 8:
        return {invert ? &Span8<true> : &Span8<false>, (v & 0xFF) * 0x01010101u};
      default:
        return {invert ? &Span1<true> : &Span1<false>, v & 1};
    }
  }

  // A run clipped to the port's clip; pixel coordinates.
  static void ClippedSpan(CGrafPort& p, int y, int x0, int x1, uint32_t v, bool invert) {
    const SPen pen = Pen(p, v, invert);
    for (const auto& c : p.fClipBoxes) {
      if (y < c.t || y >= c.b) continue;
      int a = std::max(x0, c.l), e = std::min(x1, c.r);
      if (a < e) pen.fFill(Row(p, y), a, e, pen.fPattern);
    }
  }

  // A filled box, pixel coordinates, clipped; answers what it touched.
  static void Box(CGrafPort& p, int l, int t, int r, int b, uint32_t v, bool invert) {
    const SPen pen = Pen(p, v, invert);
    CBounds touched;
    for (const auto& c : p.fClipBoxes) {
      int l2 = std::max(l, c.l), t2 = std::max(t, c.t), r2 = std::min(r, c.r),
          b2 = std::min(b, c.b);
      if (l2 >= r2 || t2 >= b2) continue;
      unsigned char* row = Row(p, t2);
      for (int y = t2; y < b2; ++y, row += p.fRowBytes) pen.fFill(row, l2, r2, pen.fPattern);
      touched.Add(l2, t2, r2, b2);
    }
    touched.MarkDirtyIn(p);
  }

  static bool InClip(const CGrafPort& p, int x, int y) {
    const auto& bb = p.fClipBounds;
    if (x < bb.l || x >= bb.r || y < bb.t || y >= bb.b) return false;
    if (p.fClipBoxes.size() == 1) return true;
    for (const auto& c : p.fClipBoxes)
      if (x >= c.l && x < c.r && y >= c.t && y < c.b) return true;
    return false;
  }

  static void Plot(CGrafPort& p, int x, int y, uint32_t v, bool invert) {
    if (!InClip(p, x, y)) return;
    unsigned char* row = Row(p, y);
    if (invert) v ^= ReadRaw(row, x, p.fDepth);
    WriteRaw(row, x, p.fDepth, v);
  }

  // The value a pen operation writes (copy) or exclusive-ors in (invert).
  static uint32_t PenValue(const CGrafPort& p, bool invert) {
    uint32_t fore = p.ColorToPixel(p.fForeColor);
    if (!invert) return fore;
    // Inverting: the colour's value against white's, so that black (and
    // every dark colour) shows on any background; twice restores.
    return fore ^ p.ColorToPixel(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  }

  static void Line(CGrafPort& p, int x0, int y0, int x1, int y1, uint32_t v, bool invert) {
    if (y0 == y1) {
      ClippedSpan(p, y0, std::min(x0, x1), std::max(x0, x1) + 1, v, invert);
    } else if (x0 == x1) {
      const SPen pen = Pen(p, v, invert);
      int a = std::min(y0, y1), e = std::max(y0, y1);
      for (const auto& c : p.fClipBoxes) {
        if (x0 < c.l || x0 >= c.r) continue;
        for (int y = std::max(a, c.t); y <= std::min(e, c.b - 1); ++y)
          pen.fFill(Row(p, y), x0, x0 + 1, pen.fPattern);
      }
    } else {
      // Bresenham: every pixel once, both end points included.
      int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
      int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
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
    p.MarkDirty(ToPixelRect(bounds));
  }

  // The bounds of the boxes a drawing touched, marked dirty once at its end
  // (a clip of many boxes would otherwise mark each).
  class CBounds {
   public:
    void Add(int l, int t, int r, int b) {
      fL = std::min(fL, l);
      fT = std::min(fT, t);
      fR = std::max(fR, r);
      fB = std::max(fB, b);
    }
    void MarkDirtyIn(CGrafPort& p) const {
      if (fL < fR && fT < fB) p.MarkDirty(CPixelRect(fL, fT, fR - fL, fB - fT));
    }

   private:
    int fL = INT_MAX, fT = INT_MAX, fR = INT_MIN, fB = INT_MIN;
  };

  // --- copies

  // One row of a copy: n pixels from `srow` at sx to `drow` at dx, where
  // the mask row (when the copy has one) has a set bit at mx + i.
  using TRowFn = void (*)(const CGrafPort& src, const unsigned char* srow, int sx, const CGrafPort& dst,
                          unsigned char* drow, int dx, int n, const unsigned char* mrow, int mx);

  // The row loop for a copy between these ports in this mode, chosen once
  // per copy; a plain copy (PlainCopyBytes) needs none.
  static TRowFn RowCopier(const CGrafPort& src, const CGrafPort& dst, int16_t mode, bool masked) {
    const int sd = src.fDepth, dd = dst.fDepth;
    if (sd == 32 && dd == 32) {
      if (mode == kSrcCopy && masked) {
#if defined(__x86_64__)
        if (HasAvx2()) return &MaskedCopyRow32Avx2;
#endif
        return &MaskedCopyRow32;
      }
      if (mode == kSrcOr) return masked ? &AndRow32<true> : &AndRow32<false>;
    }
    const int how = mode == kSrcCopy ? kCopy : mode == kSrcOr ? kAnd : kConvert;
    return AtDepth(sd, [&]<int SD>() {
      return AtDepth(dd, [&]<int DD>() { return Convert<SD, DD>(how, masked); });
    });
  }

  // Bytes per pixel when the copy moves the bytes as they are (same depth
  // and colours, copy mode, no mask); 0 otherwise.
  static int PlainCopyBytes(const CGrafPort& src, const CGrafPort& dst, int16_t mode, bool masked) {
    const int sd = src.fDepth;
    if (mode != kSrcCopy || masked || sd != dst.fDepth) return 0;
    return sd == 32 || sd == 16 || (sd == 8 && SameColors(src, dst)) ? sd / 8 : 0;
  }

  // The rows of `src` from sy on, h of them, whole, kept aside: a copy
  // within one port reads from here. Reused from copy to copy.
  static const unsigned char* SaveRows(const CGrafPort& src, int sy, int h) {
    static std::vector<unsigned char> saved;
    const size_t bytes = static_cast<size_t>(h) * src.fRowBytes;
    if (saved.size() < bytes) saved.resize(bytes);
    std::memcpy(saved.data(), src.GetBaseAddr() + static_cast<size_t>(sy) * src.fRowBytes, bytes);
    return saved.data();
  }

  // The boxes a copy may touch: the destination's clip, cut by the mask
  // region when there is one (pixel coordinates). Reused from copy to copy.
  static const std::vector<CGrafPort::SBox>& CopyBoxes(const CGrafPort& dst,
                                                       const CPixelRegion* maskRgn) {
    if (maskRgn == nullptr) return dst.fClipBoxes;
    static std::vector<CGrafPort::SBox> boxes;
    boxes.clear();
    // Both sets of boxes are disjoint, so their pairwise overlaps are.
    for (const QRect& m : maskRgn->MacGetRegion()) {
      const int ml = m.left() - dst.fOrigin.fX, mt = m.top() - dst.fOrigin.fY;
      const int mr = ml + m.width(), mb = mt + m.height();
      for (const auto& c : dst.fClipBoxes) {
        const int l = std::max(ml, c.l), t = std::max(mt, c.t), r = std::min(mr, c.r), b = std::min(mb, c.b);
        if (l < r && t < b) boxes.push_back(CGrafPort::SBox{l, t, r, b});
      }
    }
    return boxes;
  }

  // --- pictures

  // n pixels of a row from x0 on as opaque 0xFFRRGGBB.
  using TImageRowFn = void (*)(const CGrafPort& p, const unsigned char* row, int x0, int n, QRgb* out);

  static TImageRowFn ImageRow(int depth);

  static unsigned char* Row(CGrafPort& p, int y) { return p.GetBaseAddr() + static_cast<size_t>(y) * p.fRowBytes; }

 private:
  enum { kCopy, kAnd, kConvert };

  static bool SameColors(const CGrafPort& a, const CGrafPort& b) {
    return std::memcmp(a.fColorTable->fEntries, b.fColorTable->fEntries, sizeof(a.fColorTable->fEntries)) == 0;
  }

  static bool MaskBit(const unsigned char* mrow, int x) { return (mrow[x >> 3] >> (7 - (x & 7))) & 1; }

  // Sixteen bytes at a time: at -O2 the compiler leaves plain loops of
  // 4-byte stores, so the wide stores are written out.
  using TVector = uint32_t __attribute__((vector_size(16)));

  // `words` 32-bit words from p on take (or exclusive-or in) `pattern`, as
  // it lies in memory: single words up to a 16-byte boundary (when p lies
  // on a 4-byte one, as every 32-bit pixel does), then 64 bytes a step.
  template <bool kInvert>
  static void FillWords(unsigned char* p, size_t words, uint32_t pattern) {
    auto one = [&] {
      uint32_t w = pattern;
      if constexpr (kInvert) {
        uint32_t o;
        std::memcpy(&o, p, 4);
        w ^= o;
      }
      std::memcpy(p, &w, 4);
      p += 4;
      --words;
    };
    auto four = [&](size_t at) {
      TVector v = {pattern, pattern, pattern, pattern};
      if constexpr (kInvert) {
        TVector o;
        std::memcpy(&o, p + at, 16);
        v ^= o;
      }
      std::memcpy(p + at, &v, 16);
    };
    if ((reinterpret_cast<uintptr_t>(p) & 3) == 0)
      while (words > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0) one();
    for (; words >= 16; words -= 16, p += 64) {
      four(0);
      four(16);
      four(32);
      four(48);
    }
    for (; words >= 4; words -= 4, p += 16) four(0);
    while (words > 0) one();
  }

#if defined(__x86_64__)
  // As FillWords, 32-byte stores on a 32-byte boundary, for processors
  // that have them (chosen at run time).
  template <bool kInvert>
  __attribute__((target("avx2"))) static void FillWordsAvx2(unsigned char* p, size_t words, uint32_t pattern) {
    using TWide = uint32_t __attribute__((vector_size(32)));
    const TWide wide = {pattern, pattern, pattern, pattern, pattern, pattern, pattern, pattern};
    if (!kInvert && words >= 8) {
      // Copying, stores may overlap: one store for the first pixels and
      // one for the last, whole stores on a 32-byte boundary between.
      std::memcpy(p, &wide, 32);
      std::memcpy(p + 4 * (words - 8), &wide, 32);
      const size_t skip = (32 - (reinterpret_cast<uintptr_t>(p) & 31)) / 4;
      p += 4 * skip;
      // The words between, rounded up to whole stores: the last one ends
      // inside the final store's pixels, never past them.
      words = words > skip + 8 ? (words - skip - 8 + 7) & ~size_t{7} : 0;
    }
    while (words > 0 && (reinterpret_cast<uintptr_t>(p) & 31) != 0) {
      uint32_t w = pattern;
      if (kInvert) {
        uint32_t o;
        std::memcpy(&o, p, 4);
        w ^= o;
      }
      std::memcpy(p, &w, 4);
      p += 4;
      --words;
    }
    for (; words >= 32; words -= 32, p += 128) {
      for (int k = 0; k < 128; k += 32) {
        TWide v = wide;
        if (kInvert) {
          TWide o;
          std::memcpy(&o, p + k, 32);
          v ^= o;
        }
        std::memcpy(p + k, &v, 32);
      }
    }
    for (; words >= 8; words -= 8, p += 32) {
      TWide v = wide;
      if (kInvert) {
        TWide o;
        std::memcpy(&o, p, 32);
        v ^= o;
      }
      std::memcpy(p, &v, 32);
    }
    FillWords<kInvert>(p, words, pattern);
  }

  static bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && gWideInstructions;
  }

  template <bool kInvert>
  static void Span32Avx2(unsigned char* row, int x0, int x1, uint32_t pattern) {
    if (x0 < x1) FillWordsAvx2<kInvert>(row + 4 * static_cast<size_t>(x0), static_cast<size_t>(x1 - x0), pattern);
  }
#endif

  template <bool kInvert>
  static void Span32(unsigned char* row, int x0, int x1, uint32_t pattern) {
    if (x0 < x1) FillWords<kInvert>(row + 4 * static_cast<size_t>(x0), static_cast<size_t>(x1 - x0), pattern);
  }

  template <bool kInvert>
  static void Span16(unsigned char* row, int x0, int x1, uint32_t pattern) {
    if (x0 >= x1) return;
    unsigned char* p = row + 2 * static_cast<size_t>(x0);
    const size_t n = static_cast<size_t>(x1 - x0);
    FillWords<kInvert>(p, n / 2, pattern);
    if (n & 1) {
      unsigned char* last = p + 2 * (n - 1);
      const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&pattern);
      last[0] = kInvert ? last[0] ^ bytes[0] : bytes[0];
      last[1] = kInvert ? last[1] ^ bytes[1] : bytes[1];
    }
  }

  template <bool kInvert>
  static void Span8(unsigned char* row, int x0, int x1, uint32_t pattern) {
    if (x0 >= x1) return;
    const size_t n = static_cast<size_t>(x1 - x0);
    if constexpr (!kInvert) {
      std::memset(row + x0, static_cast<int>(pattern & 0xFF), n);
    } else {
      FillWords<true>(row + x0, n / 4, pattern);
      for (size_t i = n & ~size_t{3}; i < n; ++i) row[x0 + i] ^= static_cast<unsigned char>(pattern);
    }
  }

  // One bit per pixel, most significant first: `bit` is 0 or 1.
  template <bool kInvert>
  static void Span1(unsigned char* row, int x0, int x1, uint32_t bit) {
    if (x0 >= x1 || (kInvert && bit == 0)) return;
    auto apply = [bit](unsigned char& byte, unsigned char bits) {
      if (kInvert)
        byte ^= bits;
      else if (bit)
        byte |= bits;
      else
        byte &= static_cast<unsigned char>(~bits);
    };
    const int first = x0 >> 3, last = (x1 - 1) >> 3;
    const unsigned char head = static_cast<unsigned char>(0xFF >> (x0 & 7));
    const unsigned char tail = static_cast<unsigned char>(0xFF << (7 - ((x1 - 1) & 7)));
    if (first == last) {
      apply(row[first], head & tail);
      return;
    }
    apply(row[first], head);
    if (last - first > 1) {
      if constexpr (kInvert)
        for (int i = first + 1; i < last; ++i) row[i] ^= 0xFF;
      else
        std::memset(row + first + 1, bit ? 0xFF : 0, static_cast<size_t>(last - first - 1));
    }
    apply(row[last], tail);
  }

  // The first pixel whose mask bit starts a mask byte (at most n).
  static int FirstWholeMaskByte(int n, int mx) { return std::min(n, (8 - (mx & 7)) & 7); }

  // Where a run of full mask bytes that starts at pixel i (at a mask byte)
  // ends: eight bytes at a time while they are all full, then byte by byte.
  static int FullMaskRunEnd(const unsigned char* mrow, int mx, int i, int n) {
    int end = i + 8;
    for (uint64_t eight; end + 64 <= n; end += 64) {
      std::memcpy(&eight, mrow + ((mx + end) >> 3), 8);
      if (eight != ~uint64_t{0}) break;
    }
    while (end + 8 <= n && mrow[(mx + end) >> 3] == 0xFF) end += 8;
    return end;
  }

  // 32-bit pixels i0 <= i < i1 one by one, where their mask bits are set.
  static void MaskedPixels32(const unsigned char* s, unsigned char* d, int i0, int i1, const unsigned char* mrow,
                             int mx) {
    for (int i = i0; i < i1; ++i)
      if (MaskBit(mrow, mx + i)) std::memcpy(d + 4 * i, s + 4 * i, 4);
  }

  // 32 to 32 bits through a mask: whole pixels (the unused byte too) where
  // the mask is set, eight mask bits at a time.
  static void MaskedCopyRow32(const CGrafPort&, const unsigned char* srow, int sx, const CGrafPort&,
                              unsigned char* drow, int dx, int n, const unsigned char* mrow, int mx) {
    const unsigned char* s = srow + 4 * static_cast<size_t>(sx);
    unsigned char* d = drow + 4 * static_cast<size_t>(dx);
    int i = FirstWholeMaskByte(n, mx);
    MaskedPixels32(s, d, 0, i, mrow, mx);
    while (i + 8 <= n) {
      const unsigned char bits = mrow[(mx + i) >> 3];
      if (bits == 0xFF) {
        // A run of whole mask bytes set: one copy.
        const int end = FullMaskRunEnd(mrow, mx, i, n);
        std::memcpy(d + 4 * i, s + 4 * i, 4 * static_cast<size_t>(end - i));
        i = end;
        continue;
      }
      if (bits != 0) {
        // Eight pixels, each the source's where its bit is set: the bits
        // spread to whole words pick between source and destination.
        const uint32_t* pick = kSpreadBits.fWords[bits];
        for (int k = 0; k < 32; k += 16) {
          TVector m, a, b;
          std::memcpy(&m, pick + k / 4, 16);
          std::memcpy(&a, s + 4 * i + k, 16);
          std::memcpy(&b, d + 4 * i + k, 16);
          b = (a & m) | (b & ~m);
          std::memcpy(d + 4 * i + k, &b, 16);
        }
      }
      i += 8;
    }
    MaskedPixels32(s, d, i, n, mrow, mx);
  }

#if defined(__x86_64__)
  // As MaskedCopyRow32, eight pixels a step: whole where their mask byte
  // is full, blended with the destination where it is partly set.
  __attribute__((target("avx2"))) static void MaskedCopyRow32Avx2(const CGrafPort&, const unsigned char* srow, int sx,
                                                                  const CGrafPort&, unsigned char* drow, int dx, int n,
                                                                  const unsigned char* mrow, int mx) {
    const unsigned char* s = srow + 4 * static_cast<size_t>(sx);
    unsigned char* d = drow + 4 * static_cast<size_t>(dx);
    int i = FirstWholeMaskByte(n, mx);
    MaskedPixels32(s, d, 0, i, mrow, mx);
    while (i + 8 <= n) {
      const unsigned char bits = mrow[(mx + i) >> 3];
      if (bits == 0xFF) {
        // A run of full mask bytes: one copy, the destination unread.
        const int end = FullMaskRunEnd(mrow, mx, i, n);
        std::memcpy(d + 4 * i, s + 4 * i, 4 * static_cast<size_t>(end - i));
        i = end;
        continue;
      }
      if (bits != 0) {
        __m256i* out = reinterpret_cast<__m256i*>(d + 4 * i);
        _mm256_storeu_si256(out, _mm256_blendv_epi8(
                                     _mm256_loadu_si256(out),
                                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i)),
                                     _mm256_load_si256(reinterpret_cast<const __m256i*>(kSpreadBits.fWords[bits]))));
      }
      i += 8;
    }
    MaskedPixels32(s, d, i, n, mrow, mx);
  }
#endif

  // 32 to 32 bits in "or" mode: each channel dest AND source, the unused
  // byte cleared (as any converted 32-bit pixel has it).
  template <bool kMasked>
  static void AndRow32(const CGrafPort&, const unsigned char* srow, int sx, const CGrafPort&, unsigned char* drow,
                       int dx, int n, const unsigned char* mrow, int mx) {
    const unsigned char* s = srow + 4 * static_cast<size_t>(sx);
    unsigned char* d = drow + 4 * static_cast<size_t>(dx);
    const uint32_t channels = MemoryWord(0x00FFFFFF);
    int i = 0;
    if constexpr (!kMasked) {
      const TVector wide = {channels, channels, channels, channels};
      for (; i + 4 <= n; i += 4) {
        TVector a, b;
        std::memcpy(&a, s + 4 * i, 16);
        std::memcpy(&b, d + 4 * i, 16);
        b &= a & wide;
        std::memcpy(d + 4 * i, &b, 16);
      }
    }
    for (; i < n; ++i) {
      if (kMasked && !MaskBit(mrow, mx + i)) continue;
      uint32_t a, b;
      std::memcpy(&a, s + 4 * i, 4);
      std::memcpy(&b, d + 4 * i, 4);
      b &= a & channels;
      std::memcpy(d + 4 * i, &b, 4);
    }
  }

  // Any depths, pixel by pixel through the colour: the source's colour
  // (ANDed with the destination's in "or" mode) at the destination's depth.
  // A copy between equal depths other than 8 keeps the raw value.
  template <int SD, int DD, int kHow, bool kMasked>
  static void ConvertRow(const CGrafPort& src, const unsigned char* srow, int sx, const CGrafPort& dst,
                         unsigned char* drow, int dx, int n, const unsigned char* mrow, int mx) {
    for (int i = 0; i < n; ++i) {
      if (kMasked && !MaskBit(mrow, mx + i)) continue;
      const uint32_t raw = ReadRaw(srow, sx + i, SD);
      uint32_t v;
      if constexpr (SD == DD && kHow == kCopy && SD != 8) {
        v = raw;
      } else {
        uint32_t rgb = ToRgb<SD>(src, raw);
        if constexpr (kHow == kAnd) rgb &= ToRgb<DD>(dst, ReadRaw(drow, dx + i, DD));
        v = FromRgb<DD>(dst, rgb);
      }
      WriteRaw(drow, dx + i, DD, v);
    }
  }

  template <int D>
  static void ImageRowAt(const CGrafPort& p, const unsigned char* row, int x0, int n, QRgb* out) {
    for (int x = 0; x < n; ++x) out[x] = 0xFF000000u | ToRgb<D>(p, ReadRaw(row, x0 + x, D));
  }

#if defined(__x86_64__)
  // As ImageRowAt<32>, eight pixels a step: the bytes X R G B of each
  // pixel turned round into the word 0xFFRRGGBB.
  __attribute__((target("avx2"))) static void ImageRow32Avx2(const CGrafPort& p, const unsigned char* row, int x0,
                                                             int n, QRgb* out) {
    const __m256i turn = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0, 7, 6, 5,
                                          4, 11, 10, 9, 8, 15, 14, 13, 12);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const unsigned char* in = row + 4 * static_cast<size_t>(x0);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
      const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * x));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                          _mm256_or_si256(_mm256_shuffle_epi8(pixels, turn), opaque));
    }
    if (x < n) ImageRowAt<32>(p, row, x0 + x, n - x, out + x);
  }
#endif

  template <int SD, int DD>
  static TRowFn Convert(int how, bool masked) {
    switch (how) {
      case kCopy:
        return masked ? &ConvertRow<SD, DD, kCopy, true> : &ConvertRow<SD, DD, kCopy, false>;
      case kAnd:
        return masked ? &ConvertRow<SD, DD, kAnd, true> : &ConvertRow<SD, DD, kAnd, false>;
      default:
        return masked ? &ConvertRow<SD, DD, kConvert, true> : &ConvertRow<SD, DD, kConvert, false>;
    }
  }
};

CRasterOps::TImageRowFn CRasterOps::ImageRow(int depth) {
#if defined(__x86_64__)
  if (depth == 32 && HasAvx2()) return &ImageRow32Avx2;
#endif
  return AtDepth(depth, []<int D>() -> TImageRowFn { return &ImageRowAt<D>; });
}

// --- colour conversion helpers of the port

uint32_t CGrafPort::RawToRgb(uint32_t raw) const {
  return CRasterOps::AtDepth(fDepth, [&]<int D>() { return CRasterOps::ToRgb<D>(*this, raw); });
}

uint32_t CGrafPort::RgbToRaw(uint32_t rgb) const {
  return CRasterOps::AtDepth(fDepth, [&]<int D>() { return CRasterOps::FromRgb<D>(*this, rgb); });
}

namespace {

// Nearest entry of `table` for each 5-5-5 colour (first of equals wins).
std::shared_ptr<const std::vector<uint8_t>> BuildInverseTable(const CColorTable& table) {
  auto inverse = std::make_shared<std::vector<uint8_t>>(32768);
  for (uint32_t i = 0; i < 32768; ++i) {
    int r = static_cast<int>(Expand5((i >> 10) & 31)), g = static_cast<int>(Expand5((i >> 5) & 31)),
        b = static_cast<int>(Expand5(i & 31));
    int best = 0, bestDist = 1 << 30;
    for (int e = 0; e < 256; ++e) {
      const RGBColor& c = table.fEntries[e];
      int dr = r - (c.red >> 8), dg = g - (c.green >> 8), db = b - (c.blue >> 8);
      int d = dr * dr + dg * dg + db * db;
      if (d < bestDist) {
        bestDist = d;
        best = e;
      }
    }
    (*inverse)[i] = static_cast<uint8_t>(best);
  }
  return inverse;
}

// The inverse tables of the last few colour tables, most recent first.
// Keyed by the colours themselves: equal colours under another seed share,
// changed colours under the same seed do not.
class CInverseTableCache {
 public:
  std::shared_ptr<const std::vector<uint8_t>> Get(const CColorTable& table) {
    std::lock_guard<std::mutex> lock(fMutex);
    for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
      if (std::memcmp(it->fColors, table.fEntries, sizeof(table.fEntries)) != 0) continue;
      fEntries.splice(fEntries.begin(), fEntries, it);
      return fEntries.front().fInverse;
    }
    SEntry entry;
    std::memcpy(entry.fColors, table.fEntries, sizeof(table.fEntries));
    entry.fInverse = BuildInverseTable(table);
    fEntries.push_front(std::move(entry));
    if (fEntries.size() > kCapacity) fEntries.pop_back();
    return fEntries.front().fInverse;
  }

 private:
  static constexpr size_t kCapacity = 8;  // 32 KB each
  struct SEntry {
    RGBColor fColors[256];
    std::shared_ptr<const std::vector<uint8_t>> fInverse;
  };
  std::mutex fMutex;
  std::list<SEntry> fEntries;
};

CInverseTableCache& InverseTables() {
  static CInverseTableCache cache;
  return cache;
}

}  // namespace

void CGrafPort::ShareInverseTables(bool share) { gShareInverseTables = share; }

uint8_t CGrafPort::NearestIndex(uint32_t rgb) const {
  if (!fInverseTable)
    fInverseTable = gShareInverseTables ? InverseTables().Get(*fColorTable) : BuildInverseTable(*fColorTable);
  // Exact entries first, so that a table colour maps to itself.
  uint8_t guess = (*fInverseTable)[RgbTo16(rgb)];
  const RGBColor& c = fColorTable->fEntries[guess];
  if (Rgb(c.red >> 8, c.green >> 8, c.blue >> 8) == (rgb & 0xFFFFFF)) return guess;
  for (int e = 0; e < 256; ++e) {
    const RGBColor& t = fColorTable->fEntries[e];
    if (Rgb(t.red >> 8, t.green >> 8, t.blue >> 8) == (rgb & 0xFFFFFF))
      return static_cast<uint8_t>(e);
  }
  return guess;
}

uint32_t CGrafPort::ColorToPixel(const RGBColor& c) const {
  if (fDepth == 16) return ((c.red >> 11) << 10) | ((c.green >> 11) << 5) | (c.blue >> 11);
  return RgbToRaw(Rgb(c.red >> 8, c.green >> 8, c.blue >> 8));
}

RGBColor CGrafPort::PixelToColor(uint32_t pixel) const {
  if (fDepth == 8) return fColorTable->fEntries[pixel & 0xFF];
  uint32_t rgb = RawToRgb(pixel);
  return RGBColor{static_cast<uint16_t>(((rgb >> 16) & 0xFF) << 8),
                  static_cast<uint16_t>(((rgb >> 8) & 0xFF) << 8),
                  static_cast<uint16_t>((rgb & 0xFF) << 8)};
}

// --- construction

CGrafPort::CGrafPort(int16_t width, int16_t height, uint8_t depth, const CColorTable* colorTable)
    : fDepth(depth) {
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
        uint16_t v = static_cast<uint16_t>((255 - i) * 257);
        fColorTable->fEntries[i] = RGBColor{v, v, v};
      }
      fColorTable->fSeed = CColorTable::NewSeed();
    }
  }
  fClip = CPixelRegion(QRegion(kWideOpen));
  Allocate(width, height);
}

CGrafPort::~CGrafPort() {
  if (gCurrentPort == this) gCurrentPort = nullptr;
}

void CGrafPort::Allocate(int16_t width, int16_t height) {
  if (width < 0 || height < 0) throw std::bad_alloc();
  int32_t rowBytes = ((static_cast<int32_t>(width) * fDepth + 7) / 8 + 3) & ~3;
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
    const int usedBytes = std::min<int32_t>((std::min(oldW, width) * fDepth + 7) / 8, copyBytes);
    for (int y = 0; y < std::min(oldH, height); ++y)
      std::memcpy(reinterpret_cast<unsigned char*>(storage.data()) + static_cast<size_t>(y) * rowBytes,
                  GetBaseAddr() + static_cast<size_t>(y) * oldRow, static_cast<size_t>(usedBytes));
  }
  fStorage.swap(storage);
  fWidth = width;
  fHeight = height;
  fRowBytes = rowBytes;
  fVis = CPixelRegion(GetPortRect());
  RecomputeClip();
}

void CGrafPort::Resize(int16_t width, int16_t height) {
  Allocate(width, height);
  MarkDirty(CPixelRect(0, 0, width, height));
}

uint32_t CGrafPort::GetPixelValue(int x, int y) const {
  if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return 0;
  return ReadRaw(GetBaseAddr() + static_cast<size_t>(y) * fRowBytes, x, fDepth);
}

uint32_t CGrafPort::GetPixelRGB(int x, int y) const { return RawToRgb(GetPixelValue(x, y)); }

// --- coordinates and clipping

void CGrafPort::SetOrigin(int16_t x, int16_t y) {
  const CPixelPoint delta = CPixelPoint(x, y) - fOrigin;
  fOrigin = CPixelPoint(x, y);
  fVis.MacGetRegion().translate(ToQPoint(delta));  // the visible region stays on the same pixels
  RecomputeClip();
}

void CGrafPort::SetClip(const CPixelRegion& clip) {
  fClip = clip;
  RecomputeClip();
}

void CGrafPort::ClipRect(const CPixelRect& rect) {
  SetClip(CPixelRegion(QRegion(ToQRect(rect).normalized())));
}

void CGrafPort::SetVisRegion(const CPixelRegion& vis) {
  fVis = vis;
  RecomputeClip();
}

CPixelRegion CGrafPort::GetEffectiveClip() const {
  return CPixelRegion(
      fClip.MacGetRegion().intersected(fVis.MacGetRegion()).intersected(ToQRect(GetPortRect())));
}

void CGrafPort::RecomputeClip() {
  QRegion eff = GetEffectiveClip().MacGetRegion();
  eff.translate(-ToQPoint(fOrigin));
  fClipBoxes.clear();
  fClipBounds = SBox{0, 0, 0, 0};
  for (const QRect& r : eff) fClipBoxes.push_back(SBox{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  if (!fClipBoxes.empty()) {
    QRect b = eff.boundingRect();
    fClipBounds = SBox{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  }
}

void CGrafPort::MarkDirty(const CPixelRect& pixelRect) {
  // Called for every box a drawing touches: plain integers, no rectangle
  // types in between.
  const int l = std::max(pixelRect.Left(), fClipBounds.l), t = std::max(pixelRect.Top(), fClipBounds.t);
  const int r = std::min(pixelRect.Right(), fClipBounds.r),
            b = std::min(pixelRect.Bottom(), fClipBounds.b);
  if (l >= r || t >= b) return;
  if (fDirty.IsEmpty()) {
    fDirty = CPixelRect(l, t, r - l, b - t);
    return;
  }
  const int ul = std::min(l, fDirty.Left()), ut = std::min(t, fDirty.Top());
  fDirty = CPixelRect(ul, ut, std::max(r, fDirty.Right()) - ul, std::max(b, fDirty.Bottom()) - ut);
}

CPixelRect CGrafPort::TakeDirtyRect() {
  CPixelRect r = fDirty;
  fDirty = CPixelRect();
  return r;
}

// --- state

void CGrafPort::SetTextFont(int16_t fontNumber) {
  fTextFont = fontNumber;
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

void CGrafPort::PaintRect(const CPixelRect& rect) {
  if (rect.IsEmpty()) return;
  const bool invert = fPenMode == kPatXor;
  CRasterOps::Box(*this, rect.Left() - fOrigin.fX, rect.Top() - fOrigin.fY, rect.Right() - fOrigin.fX,
                  rect.Bottom() - fOrigin.fY, CRasterOps::PenValue(*this, invert), invert);
}

void CGrafPort::EraseRect(const CPixelRect& rect) {
  if (rect.IsEmpty()) return;
  CRasterOps::Box(*this, rect.Left() - fOrigin.fX, rect.Top() - fOrigin.fY, rect.Right() - fOrigin.fX,
                  rect.Bottom() - fOrigin.fY, ColorToPixel(fBackColor), false);
}

void CGrafPort::FrameRect(const CPixelRect& rect) {
  if (rect.IsEmpty()) return;
  const bool invert = fPenMode == kPatXor;
  const uint32_t v = CRasterOps::PenValue(*this, invert);
  const int l = rect.Left() - fOrigin.fX, t = rect.Top() - fOrigin.fY;
  const int r = rect.Right() - fOrigin.fX, b = rect.Bottom() - fOrigin.fY;
  // Each outline pixel exactly once, so that inverting twice restores.
  CRasterOps::Box(*this, l, t, r, t + 1, v, invert);
  if (b - 1 > t) CRasterOps::Box(*this, l, b - 1, r, b, v, invert);
  if (b - 2 > t) {
    CRasterOps::Box(*this, l, t + 1, l + 1, b - 1, v, invert);
    if (r - 1 > l) CRasterOps::Box(*this, r - 1, t + 1, r, b - 1, v, invert);
  }
}

void CGrafPort::LineTo(int16_t x, int16_t y) {
  const bool invert = fPenMode == kPatXor;
  CRasterOps::Line(*this, fPenPos.fX - fOrigin.fX, fPenPos.fY - fOrigin.fY, x - fOrigin.fX,
                   y - fOrigin.fY, CRasterOps::PenValue(*this, invert), invert);
  fPenPos = CPixelPoint(x, y);
}

void CGrafPort::DrawText(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return;
  const CFontFace* face = Face();
  const uint32_t v = ColorToPixel(fForeColor);
  int penX = fPenPos.fX - fOrigin.fX;
  const int baseY = fPenPos.fY - fOrigin.fY;
  const int startX = penX;
  int minX = penX, maxX = penX, minY = baseY, maxY = baseY;
  for (int32_t i = 0; i < length; ++i) {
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
    penX += g.fAdvance;
  }
  if (face->IsUnderlined() && penX > startX) {
    const int uy = baseY + face->GetUnderlineOffset();
    CRasterOps::ClippedSpan(*this, uy, startX, penX, v, false);
    maxY = std::max(maxY, uy + 1);
  }
  maxX = std::max(maxX, penX);
  MarkDirty(CPixelRect(minX, minY, maxX - minX, maxY - minY));
  fPenPos.fX = penX + fOrigin.fX;
}

int16_t CGrafPort::TextWidth(const char* text, int32_t length) const {
  if (text == nullptr || length <= 0) return 0;
  return Face()->TextWidth(text, length);
}

void CGrafPort::ScrollRect(const CPixelRect& rect, int16_t dx, int16_t dy, CPixelRegion* uncovered) {
  QRect local = ToQRect(rect).intersected(ToQRect(GetPortRect()));
  if (uncovered != nullptr) *uncovered = CPixelRegion();
  if (local.isEmpty() || (dx == 0 && dy == 0)) return;
  const QRect px = local.translated(-ToQPoint(fOrigin));
  const int w = px.width(), h = px.height();
  const int bpp = fDepth;
  const uint32_t back = ColorToPixel(fBackColor);
  if (bpp >= 8) {
    // Rows move whole, in the order that never reads a row already
    // written (within one row memmove is safe either way): no copy of the
    // area, which for a scrolled window would be megabytes taken, cleared
    // and freed on every step.
    // What is uncovered takes the back colour by the fill loops: a page
    // step uncovers almost the whole area.
    const size_t bytes = static_cast<size_t>(bpp / 8);
    const int kept = std::max(0, w - std::abs(int{dx}));
    const int to = std::max(0, int{dx}), from = std::max(0, -int{dx});
    const CRasterOps::SPen pen = CRasterOps::Pen(*this, back, false);
    const int left = px.left(), right = px.left() + w;
    for (int i = 0; i < h; ++i) {
      const int y = dy > 0 ? h - 1 - i : i;
      const int sy = y - dy;
      unsigned char* row = GetBaseAddr() + static_cast<size_t>(px.top() + y) * fRowBytes;
      if (sy >= 0 && sy < h && kept > 0) {
        const unsigned char* source = GetBaseAddr() + static_cast<size_t>(px.top() + sy) * fRowBytes;
        std::memmove(row + (left + to) * bytes, source + (left + from) * bytes, kept * bytes);
        pen.fFill(row, left, left + to, pen.fPattern);
        pen.fFill(row, left + to + kept, right, pen.fPattern);
      } else {
        pen.fFill(row, left, right, pen.fPattern);
      }
    }
  } else {
    // Packed pixels: a copy of the area, so that moving in any direction is
    // safe.
    std::vector<uint32_t> saved(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const unsigned char* row = GetBaseAddr() + static_cast<size_t>(px.top() + y) * fRowBytes;
      for (int x = 0; x < w; ++x)
        saved[static_cast<size_t>(y) * w + x] = ReadRaw(row, px.left() + x, bpp);
    }
    for (int y = 0; y < h; ++y) {
      unsigned char* row = GetBaseAddr() + static_cast<size_t>(px.top() + y) * fRowBytes;
      const int sy = y - dy;
      for (int x = 0; x < w; ++x) {
        const int sx = x - dx;
        const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
        WriteRaw(row, px.left() + x, bpp, inside ? saved[static_cast<size_t>(sy) * w + sx] : back);
      }
    }
  }
  fDirty = ToPixelRect(ToQRect(fDirty).united(px));
  if (uncovered != nullptr) {
    QRegion moved = QRegion(local.translated(dx, dy)).intersected(local);
    *uncovered = CPixelRegion(QRegion(local).subtracted(moved));
  }
}

void CGrafPort::CopyBits(const CGrafPort* src, CGrafPort* dst, const CPixelRect& srcRect,
                         const CPixelRect& dstRect, int16_t mode, const CPixelRegion* maskRgn) {
  CopyMask(src, nullptr, dst, srcRect, srcRect, dstRect, mode, maskRgn);
}

void CGrafPort::CopyMask(const CGrafPort* src, const CGrafPort* mask, CGrafPort* dst,
                         const CPixelRect& srcRect, const CPixelRect& maskRect,
                         const CPixelRect& dstRect) {
  CopyMask(src, mask, dst, srcRect, maskRect, dstRect, kSrcCopy, nullptr);
}

void CGrafPort::CopyMask(const CGrafPort* src, const CGrafPort* mask, CGrafPort* dst,
                         const CPixelRect& srcRect, const CPixelRect& maskRect,
                         const CPixelRect& dstRect, int16_t mode, const CPixelRegion* maskRgn) {
  if (src == nullptr || dst == nullptr) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  if (mask != nullptr && mask->fDepth != 1) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  int w = std::min(srcRect.Width(), dstRect.Width());
  int h = std::min(srcRect.Height(), dstRect.Height());
  if (w <= 0 || h <= 0) return;
  // Pixel coordinates of the three areas.
  int sx = srcRect.Left() - src->fOrigin.fX, sy = srcRect.Top() - src->fOrigin.fY;
  int mx = 0, my = 0;
  if (mask != nullptr) {
    mx = maskRect.Left() - mask->fOrigin.fX;
    my = maskRect.Top() - mask->fOrigin.fY;
  }
  int dx = dstRect.Left() - dst->fOrigin.fX, dy = dstRect.Top() - dst->fOrigin.fY;
  // Keep the source (and mask) inside their pixels; the three areas move
  // together.
  if (sx < 0) { mx -= sx; dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { my -= sy; dy -= sy; h += sy; sy = 0; }
  w = std::min(w, src->fWidth - sx);
  h = std::min(h, src->fHeight - sy);
  if (mask != nullptr) {
    if (mx < 0) { sx -= mx; dx -= mx; w += mx; mx = 0; }
    if (my < 0) { sy -= my; dy -= my; h += my; my = 0; }
    w = std::min(w, mask->fWidth - mx);
    h = std::min(h, mask->fHeight - my);
  }
  if (w <= 0 || h <= 0) return;

  const std::vector<SBox>& boxes = CRasterOps::CopyBoxes(*dst, maskRgn);
  // Bytes that move as they are go by one memcpy a row, no call between.
  const int plainBytes = CRasterOps::PlainCopyBytes(*src, *dst, mode, mask != nullptr);
  const CRasterOps::TRowFn copyRow =
      plainBytes != 0 ? nullptr : CRasterOps::RowCopier(*src, *dst, mode, mask != nullptr);
  // The same pixel memory as source and destination: read from a copy of
  // the source rows.
  const unsigned char* srcRows = src->GetBaseAddr() + static_cast<size_t>(sy) * src->fRowBytes;
  if (src == dst) srcRows = CRasterOps::SaveRows(*src, sy, h);
  const size_t srcStep = static_cast<size_t>(src->fRowBytes),
               dstStep = static_cast<size_t>(dst->fRowBytes);
  const size_t maskStep = mask != nullptr ? static_cast<size_t>(mask->fRowBytes) : 0;
  const unsigned char* const maskRows =
      mask != nullptr ? mask->GetBaseAddr() + static_cast<size_t>(my) * maskStep : nullptr;
  unsigned char* const dstBase = dst->GetBaseAddr();
  CRasterOps::CBounds touched;
  for (const SBox& c : boxes) {
    const int l = std::max(dx, c.l), t = std::max(dy, c.t);
    const int r = std::min(dx + w, c.r), b = std::min(dy + h, c.b);
    if (l >= r || t >= b) continue;
    const unsigned char* srow = srcRows + static_cast<size_t>(t - dy) * srcStep;
    unsigned char* drow = dstBase + static_cast<size_t>(t) * dstStep;
    if (plainBytes != 0) {
      const size_t bytes = static_cast<size_t>(r - l) * plainBytes;
      srow += static_cast<size_t>(sx + l - dx) * plainBytes;
      drow += static_cast<size_t>(l) * plainBytes;
      for (int y = t; y < b; ++y, srow += srcStep, drow += dstStep) std::memcpy(drow, srow, bytes);
    } else {
      const unsigned char* mrow =
          maskRows != nullptr ? maskRows + static_cast<size_t>(t - dy) * maskStep : nullptr;
      const size_t ahead = (static_cast<size_t>(l) * dst->fDepth) / 8;
      for (int y = t; y < b; ++y, srow += srcStep, drow += dstStep) {
        // The next row's first pixels: rows lie too far apart for the
        // processor to fetch them ahead by itself, and a masked or
        // converting copy reads the destination.
        if (y + 1 < b) __builtin_prefetch(drow + dstStep + ahead, 1);
        copyRow(*src, srow, sx + l - dx, *dst, drow, l, r - l, mrow, mx + l - dx);
        if (mrow != nullptr) mrow += maskStep;
      }
    }
    touched.Add(l, t, r, b);
  }
  touched.MarkDirtyIn(*dst);
}

namespace {
// `r` (inside the port) into `image` with its top-left at `at` (inside).
void CopyRowsToImage(const CGrafPort& port, const QRect& r, QImage* image, const QPoint& at) {
  const CRasterOps::TImageRowFn toImage = CRasterOps::ImageRow(port.GetDepth());
  unsigned char* out = image->bits() + static_cast<size_t>(at.y()) * image->bytesPerLine();
  for (int y = 0; y < r.height(); ++y, out += image->bytesPerLine())
    toImage(port, port.GetBaseAddr() + static_cast<size_t>(r.top() + y) * port.GetRowBytes(), r.left(),
            r.width(), reinterpret_cast<QRgb*>(out) + at.x());
}
}  // namespace

QImage CGrafPort::ToImage() const { return ToImage(CPixelRect(0, 0, fWidth, fHeight)); }

QImage CGrafPort::ToImage(const CPixelRect& pixelRect) const {
  QRect r = ToQRect(pixelRect).intersected(QRect(0, 0, fWidth, fHeight));
  if (r.isEmpty()) {
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
  }
  QImage image(r.width(), r.height(), QImage::Format_RGB32);
  CopyRowsToImage(*this, r, &image, QPoint(0, 0));
  return image;
}

bool CGrafPort::IsOpaqueImageFormat(const QImage& image) {
  // Opaque pixels are the word 0xFFRRGGBB in each.
  const QImage::Format format = image.format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

void CGrafPort::CopyToImage(const CPixelRect& pixelRect, QImage* image) const {
  if (image == nullptr || !IsOpaqueImageFormat(*image)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  const QRect r =
      ToQRect(pixelRect).intersected(QRect(0, 0, fWidth, fHeight)).intersected(image->rect());
  if (!r.isEmpty()) CopyRowsToImage(*this, r, image, r.topLeft());
}

void CGrafPort::AllowWideInstructions(bool allow) { gWideInstructions = allow; }

// --- the current port

void MacGetGWorld(CGrafPort** port, GDHandle* device) {
  if (port != nullptr) *port = gCurrentPort;
  if (device != nullptr) *device = gCurrentDevice;
}

void MacSetGWorld(CGrafPort* port, GDHandle device) {
  gCurrentPort = port;
  gCurrentDevice = device;
}

int16_t MacGetFNum(const char* name) {
  int16_t n = CFontFace::FontNumberOf(name);
  return n < 0 ? 0 : n;
}

}  // namespace NSRavlin
