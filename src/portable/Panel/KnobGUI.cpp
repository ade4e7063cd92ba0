/*
 * Draws round knobs in three sizes and a vertical slider, with their morph range and up/down
 * arrows. The setters clip the values and sort the morph pair into one of six states. For a round
 * knob, DrawRoundKnob turns that state into column scans, composes knob and arrows in a scratch
 * pad, and copies the pad to the view's canvas through a one-bit mask, so the panel behind stays
 * visible. The slider is pieced together from strips directly on the canvas. Bitmaps, pads and the
 * mask are static and shared, so InitBitmaps must run before a round knob is drawn, and a pad
 * holds just the last knob composed in it.
 */
#include "portable/Panel/KnobGUI.h"

#include <algorithm>
#include <memory>

#include "Core/Foundation/Convert.h"
#include "Core/Foundation/Debug.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Graphics/BMPUtils.h"
#include "Core/Graphics/Bitmap.h"
#include "Core/Interface/View.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

namespace {

constexpr const char* kAssertFile = "portable/GUI/KnobGUI";
// Knob values run from 0 to 63. The pointer sequence has one frame per value side by side, so it
// must be at least 64 * 29 = 1856 pixels wide.
constexpr int kValueCount = 64;
constexpr int kFrameSize = 29;  // a pointer frame is 29 x 29

// A "BBMP" resource of the application, as a new 32-bit bitmap.
CBitmap32* LoadKnobBitmap(int16_t id) {
  // The media object is declared after the resource file and so is destroyed before the file
  // closes. The bitmap is returned as a raw pointer, and the caller has to delete it.
  COpenResourceFile resources(MacGetApplicationResFile());
  std::unique_ptr<CMedia> media(resources.Read("BBMP", id));
  return CBMPUtils::UnpackBMPTo32Bit(media.get());
}

// Takes the pointer by reference so that it ends up null. Disposing twice, or disposing after a
// load that stopped halfway, therefore does no harm.
void DeleteBitmap(CBitmap32*& bitmap) {
  delete bitmap;
  bitmap = nullptr;
}

// Loads the knob bitmap `id` and makes the scratch pad; on a failure both
// are released and the exception passes on.
void LoadKnobSize(int16_t id, uint16_t width, uint16_t height, CBitmap32*& knob,
                  CBitmap32*& scratchPad) {
  // The references are the static members of a size class. Both should be null on entry, because
  // their old values are overwritten, not deleted.
  try {
    knob = LoadKnobBitmap(id);
    scratchPad = new CBitmap32(static_cast<int16_t>(width), static_cast<int16_t>(height));
  } catch (...) {
    DeleteBitmap(scratchPad);
    DeleteBitmap(knob);
    throw;
  }
}

struct SRgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// One 32-bit pixel (0, red, green, blue) of a bitmap opened for reading.
inline const unsigned char* PixelAt(const unsigned char* base, int32_t rowBytes, int x, int y) {
  // Widening y and x before multiplying keeps the offset from being computed in plain int.
  return base + static_cast<ptrdiff_t>(y) * rowBytes + static_cast<ptrdiff_t>(x) * 4;
}

// Whether a pixel is within a few steps of a colour in every channel: the
// arrow strips are JPEG data, so their background only nears its colour
// next to the arrows.
inline bool IsNearColour(const unsigned char* pixel, const CRGBColor& colour) {
  // CRGBColor channels are compared by their high byte. A channel of 191 in the key, for example,
  // accepts pixel values from 179 to 203.
  constexpr int kTolerance = 12;
  return std::abs(pixel[1] - (colour.fRed >> 8)) <= kTolerance && std::abs(pixel[2] - (colour.fGreen >> 8)) <= kTolerance &&
         std::abs(pixel[3] - (colour.fBlue >> 8)) <= kTolerance;
}
inline int Channel(double value) {
  // Truncated towards zero, then kept to a byte.
  return std::clamp(static_cast<int>(value), 0, 255);
}

// How a morph group tints the wedge: factor per channel of the edge colour,
// and the pointer's darkening.
struct STint {
  // The three factors multiply the morph colour before it is added to the face, so a negative one
  // takes that channel away. fBlueOff sets blue to 0 whatever the face holds.
  double fRed;
  double fGreen;
  double fBlue;
  double fPointer;
  bool fBlueOff;
};
// Indexed by morph group 0 to 3; group 4 means none and must not reach this table. With group 0, a
// face of 200 in each channel, a full morph colour of 255 and no pointer, red becomes 200 + 38.25,
// cut to 238, while green and blue become 200 - 63.75, cut to 136.
constexpr STint kTints[4] = {
    {+0.15, -0.25, -0.25, 0.45, false},
    {-0.65, -0.10, -0.65, 0.45, false},
    {-0.25, -0.25, +0.15, 0.45, false},
    {+0.15, +0.10, 0.0, 0.55, true},
};
constexpr double kPointerDarkening = 0.45;

// One edge of the morph wedge in a column: which pointer, and whether a
// brighter row must exceed the running maximum or only reach it.
enum class EEdge : uint8_t { kNone, kStart, kEnd };
// fStrict settles which side of the edge a row of equal brightness falls on. At an entering edge a
// tie keeps the pointer's colour unless strict; at a leaving edge a tie is filled unless strict.
struct SEdge {
  EEdge fPointer = EEdge::kNone;
  bool fStrict = false;  // L > max instead of L >= max
};
// Seen from the bottom row up, the wedge begins at the entering edge and ends at the leaving one.
// Without a leaving edge it runs on to the top row; without either, the column gets no morph
// colour.
struct SColumnScan {
  SEdge fEntering;
  SEdge fLeaving;
};

// The edges the wedge has in column x for a morph state; c is the centre.
SColumnScan ScanFor(uint8_t state, int x, int c) {
  // In states 0 to 3 both pointers lie in the same half, so a column there crosses both edges and
  // the columns of the other half get none. In states 4 and 5 the wedge passes over the top: each
  // half has one entering edge, the pointer on its side, and nothing ends it.
  const SEdge start{EEdge::kStart, false}, end{EEdge::kEnd, false};
  const SEdge startStrict{EEdge::kStart, true}, endStrict{EEdge::kEnd, true};
  switch (state) {
    case 0:
      if (x <= c + 2) return {start, endStrict};
      break;
    case 1:
      if (x <= c + 2) return {end, startStrict};
      break;
    case 2:
      if (x >= c) return {start, end};
      break;
    case 3:
      if (x >= c) return {end, start};
      break;
    case 4:
      if (x <= c) return {start, {}};
      return {endStrict, {}};
    case 5:
      if (x <= c) return {end, {}};
      return {start, {}};
    default:
      break;
  }
  return {};
}

// The scan of one column so far, from the bottom row up.
struct SColumnState {
  // The start and end pointers keep separate maxima, since a column can cross both. fInside
  // remembers that the wedge has been entered, which is what fills the rows between the edges
  // where neither pointer has a pixel.
  SColumnScan fScan;
  int fMaxStart = 0;
  int fMaxEnd = 0;
  bool fInside = false;
};
constexpr int kMaxSquare = 32;  // no knob frame is larger

}  // namespace

// ---------------------------------------------------------------- KnobGUI

void KnobGUI::InitBitmaps() {
  // The four loads succeed together or not at all. If a later size throws, the ones already loaded
  // are released too, which works because every dispose step accepts null pointers.
  try {
    CABCKnobGUI::InitBitmaps();
    CBigKnobGUI::InitBitmaps();
    CMediumKnobGUI::InitBitmaps();
    CSmallKnobGUI::InitBitmaps();
  } catch (...) {
    DisposeBitmaps();
    throw;
  }
}

void KnobGUI::DisposeBitmaps() {
  CABCKnobGUI::DisposeBitmaps();
  CBigKnobGUI::DisposeBitmaps();
  CMediumKnobGUI::DisposeBitmaps();
  CSmallKnobGUI::DisposeBitmaps();
}

// ---------------------------------------------------------------- CABCKnobGUI

CBitmap32* CABCKnobGUI::fSequence = nullptr;
// One mask serves all three sizes. It is made as large as the big knob, and DrawRoundKnob checks
// that the size being drawn fits into it.
CBitmap1* CABCKnobGUI::fShownMask = nullptr;

CABCKnobGUI::CABCKnobGUI(CView* view) : fView(view) {}

void CABCKnobGUI::InitBitmaps() {
  if (fSequence != nullptr) _Assert(kAssertFile, __LINE__);
  try {
    // Loaded into a local first, so fSequence changes hands only once the new bitmap exists.
    CBitmap32* frames = LoadKnobBitmap(200);
    delete fSequence;
    fSequence = frames;
    delete fShownMask;
    // Cleared before the allocation: if new throws, the handler's DisposeBitmaps would otherwise
    // delete the old mask a second time.
    fShownMask = nullptr;
    fShownMask = new CBitmap1(static_cast<int16_t>(CBigKnobGUI::kWidth),
                              static_cast<int16_t>(CBigKnobGUI::kHeight));
  } catch (...) {
    DisposeBitmaps();
    throw;
  }
}

void CABCKnobGUI::DisposeBitmaps() {
  DeleteBitmap(fSequence);
  delete fShownMask;
  fShownMask = nullptr;
}

void CABCKnobGUI::DrawOnPanel(CCanvas& canvas, int16_t x, int16_t y, uint32_t bitmapID, int16_t sourceX,
                              int16_t sourceY, int16_t width, int16_t height) {
  // Keying needs the pixels of a 32-bit image. Any other bitmap, one that is not cached, or an
  // empty part goes to the plain DrawBitmap without a mask.
  const auto* image = dynamic_cast<const CBitmap32*>(CCanvas::GetCachedBitmap(TBitmapID(bitmapID)));
  if (image == nullptr || width <= 0 || height <= 0) {
    canvas.DrawBitmap(x, y, TBitmapID(bitmapID), sourceX, sourceY, width, height);
    return;
  }
  const CRGBColor key = image->GetTransparentColor();
  // The mask covers the image up to the part, which it takes from the same
  // place as the image's.
  CBitmap1 mask(static_cast<int16_t>(std::max(0, int(sourceX)) + width),
                static_cast<int16_t>(std::max(0, int(sourceY)) + height));
  const unsigned char* pixels = image->OpenRead();
  unsigned char* bits = mask.OpenEdit();
  const int32_t rowBytes = image->GetRowBytes(), maskRow = mask.GetRowBytes();
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const int sx = sourceX + column, sy = sourceY + row;
      // A part may reach beyond the image. Positions past its right or bottom edge are set white
      // and stay hidden, and negative ones have no bit in the mask and are skipped.
      const bool inside = sx >= 0 && sy >= 0 && sx < image->GetWidth() && sy < image->GetHeight();
      const bool shown = inside && !IsNearColour(PixelAt(pixels, rowBytes, sx, sy), key);
      if (sx < 0 || sy < 0) continue;
      // Eight pixels share a byte, leftmost in the highest bit: sx = 26 is byte 3, bit 0x80 >> 2 =
      // 0x20.
      unsigned char& byte = bits[sy * maskRow + sx / 8];
      const auto bit = static_cast<unsigned char>(0x80 >> (sx % 8));
      byte = shown ? CBitmap1::SetBitBlack(byte, bit) : CBitmap1::SetBitWhite(byte, bit);
    }
  mask.CloseEdit(&bits);
  image->CloseRead(&pixels);
  canvas.DrawMaskedBitmap(x, y, image, &mask, sourceX, sourceY, width, height);
}

// The morph state depends on the start and end values alone, so it needs no update here.
void CABCKnobGUI::SetValue(int value) { fValue = ClipValue(value, 0, kValueCount - 1); }

// An unchanged value returns early. Any other change must go through UpdateMorphState, or the
// drawing would scan the wedge with the edges of the old pair.
void CABCKnobGUI::SetMorphStartValue(int value) {
  const int clipped = ClipValue(value, 0, kValueCount - 1);
  if (clipped == fMorphStartValue) return;
  fMorphStartValue = clipped;
  UpdateMorphState();
}

void CABCKnobGUI::SetMorphEndValue(int value) {
  const int clipped = ClipValue(value, 0, kValueCount - 1);
  if (clipped == fMorphEndValue) return;
  fMorphEndValue = clipped;
  UpdateMorphState();
}

// Each value is in the left half when it is below kMiddleValue. States 0 and 1 have both on the
// left, 2 and 3 both on the right, 4 has the start left and the end right, and 5 the reverse.
// Equal values give 0 on the left and 3 on the right.
void CABCKnobGUI::UpdateMorphState() {
  const int s = fMorphStartValue, e = fMorphEndValue;
  const bool startLeft = s < kMiddleValue, endLeft = e < kMiddleValue;
  if (startLeft && endLeft)
    fMorphState = s <= e ? 0 : 1;
  else if (!startLeft && !endLeft)
    fMorphState = s > e ? 2 : 3;
  else
    fMorphState = startLeft ? 4 : 5;
}

// Composes one knob in the scratch pad and shows it at the top left of rect. The knob bitmap holds
// at least six n x n frames in a row: frame 0 is a mask, frame 1 the face without a morph group,
// and frames 2 to 5 the faces for groups 0 to 3. Pointers come from the shared sequence, of which
// each size uses a centred window.
void CABCKnobGUI::DrawRoundKnob(const CLocalRect& rect, const SRoundKnob& size, CBitmap32* knob,
                                CBitmap32* scratchPad) {
  auto inRange = [](int v) { return v >= 0 && v < kValueCount; };
  // All three values pick a frame in the sequence below, even without a morph group, so one out of
  // range would read outside the bitmap.
  if (!inRange(fValue) || !inRange(fMorphStartValue) || !inRange(fMorphEndValue)) {
    _Assert(kAssertFile, __LINE__);
    return;
  }
  const int n = size.fSquare;
  if (n > kMaxSquare || fSequence == nullptr || knob == nullptr || scratchPad == nullptr ||
      fSequence->GetWidth() < kValueCount * kFrameSize || fSequence->GetHeight() < kFrameSize ||
      fShownMask == nullptr || fShownMask->GetWidth() < size.fWidth ||
      fShownMask->GetHeight() < size.fHeight || knob->GetWidth() < 6 * n || knob->GetHeight() < n) {
    // Not loaded, or a bitmap smaller than its layout.
    _Assert(kAssertFile, __LINE__);
    return;
  }
  const int group = fMorphGroup;
  const bool hasGroup = group != 4;
  const int c = (n - 1) / 2;
  const int o = size.fFrameOffset;
  const int32_t frameRow = fSequence->GetRowBytes();
  const int32_t knobRow = knob->GetRowBytes();
  const int32_t padRow = scratchPad->GetRowBytes();

  const unsigned char* frames = fSequence->OpenRead();
  const unsigned char* knobPixels = knob->OpenRead();
  unsigned char* pad = scratchPad->OpenEdit();
  // The pad's grey background (the mask's, the sides', the arrow strip's)
  // is left out, so the knob sits on whatever its panel shows there: the
  // knob's rows of the shown mask are made with its pixels.
  unsigned char* shownBits = fShownMask->OpenEdit();
  const int32_t shownRow = fShownMask->GetRowBytes();

  const int faceFrame = hasGroup ? 2 + group : 1;
  // Column of the window inside the value's frame: value 10 on the medium knob, with offset 4,
  // starts at 10 * 29 + 4 = 294.
  const int valueX = fValue * kFrameSize + o;
  const int startX = fMorphStartValue * kFrameSize + o;
  const int endX = fMorphEndValue * kFrameSize + o;

  // Each column is scanned bottom up (its wedge edges keep a running
  // maximum); the columns go along together, a row at a time, so that
  // every image is read along its rows.
  SColumnState columns[kMaxSquare];
  // Without a morph group the scans stay empty.
  for (int x = 0; x < n; ++x) columns[x].fScan = hasGroup ? ScanFor(fMorphState, x, c) : SColumnScan{};
  const SRgb fill{255, 255, 255};
  auto passes = [](int l, int max, bool strict) { return strict ? l > max : l >= max; };
  // The order matters: the running maxima and fInside describe the rows already passed below, so
  // going from the top down would swap the entering and leaving edges.
  for (int y = n - 1; y >= 0; --y) {
    const unsigned char* maskRow = PixelAt(knobPixels, knobRow, 0, y);
    const unsigned char* faceRow = PixelAt(knobPixels, knobRow, faceFrame * n, y);
    const unsigned char* startRow = PixelAt(frames, frameRow, startX, o + y);
    const unsigned char* endRow = PixelAt(frames, frameRow, endX, o + y);
    const unsigned char* valueRow = PixelAt(frames, frameRow, valueX, o + y);
    unsigned char* target =
        pad + static_cast<ptrdiff_t>(y) * padRow + static_cast<ptrdiff_t>(size.fPadColumn) * 4;
    uint32_t shownWord = 0;  // the row's mask bits, leftmost pixel highest
    for (int x = 0; x < n; ++x, target += 4) {
      const unsigned char* mask = maskRow + 4 * x;
      const unsigned char* faceP = faceRow + 4 * x;
      const SRgb face{faceP[1], faceP[2], faceP[3]};
      const unsigned char* startP = startRow + 4 * x;
      const unsigned char* endP = endRow + 4 * x;
      // The red channel serves as the strength of the value pointer at this pixel; 0 means the
      // pointer does not touch it.
      const int p = valueRow[4 * x + 1];
      SColumnState& column = columns[x];

      SRgb m;  // the morph colour of this pixel; red 0 means none
      if (hasGroup) {
        auto pointerOf = [&](EEdge e) { return e == EEdge::kStart ? startP : endP; };
        auto maxOf = [&](EEdge e) -> int& {
          return e == EEdge::kStart ? column.fMaxStart : column.fMaxEnd;
        };
        const SColumnScan& scan = column.fScan;
        // While the entering pointer grows brighter, its own colour is kept, which leaves the
        // wedge's outer edge soft. Past its peak the pixel is filled. Brightnesses 80, 200, 120
        // from the bottom up give 80, 200, then the full 255.
        if (scan.fEntering.fPointer != EEdge::kNone) {
          const unsigned char* pointer = pointerOf(scan.fEntering.fPointer);
          int& max = maxOf(scan.fEntering.fPointer);
          const int l = pointer[1];
          if (l != 0) {
            if (passes(l, max, scan.fEntering.fStrict)) {
              m = {pointer[1], pointer[2], pointer[3]};
              max = l;
            } else {
              m = fill;
            }
            column.fInside = true;
          } else if (column.fInside) {
            m = fill;
          }
        }
        // The mirror image of the entering edge: filled up to the peak, then the pointer's own
        // colour as it fades. Brightnesses 80, 200, 120 give 255, 255, then 120. It runs second so
        // that it overrides the entering result where the two pointers overlap.
        if (scan.fLeaving.fPointer != EEdge::kNone) {
          const unsigned char* pointer = pointerOf(scan.fLeaving.fPointer);
          int& max = maxOf(scan.fLeaving.fPointer);
          const int l = pointer[1];
          if (l != 0) {
            if (passes(l, max, scan.fLeaving.fStrict)) {
              m = fill;
              max = l;
            } else {
              m = {pointer[1], pointer[2], pointer[3]};
            }
            // Ends the fill, so rows above this pointer get no morph colour unless the entering
            // pointer shows up again.
            column.fInside = false;
          }
        }
      }

      // Green 0 in the mask frame marks a pixel of the knob. With pad column 1, x = 0 sets
      // 0x40000000, the second pixel of the row.
      if (mask[2] == 0) shownWord |= 0x80000000u >> (size.fPadColumn + x);
      SRgb out;
      // Order of the cases: outside the knob comes first, then parts of the face that blue in the
      // mask frame keeps free of pointer and tint, and only then the pixels that can be coloured.
      if (mask[2] != 0) {
        out = {191, 191, 191};
      } else if (mask[3] != 0) {
        out = face;
      } else if (!hasGroup) {
        if (p != 0) {
          // A pointer strength of 200 darkens each channel by 90, so a face of 180 becomes 90.
          const double dark = kPointerDarkening * p;
          out = {Channel(face.r - dark), Channel(face.g - dark), Channel(face.b - dark)};
        } else {
          out = face;
        }
      } else if (m.r != 0) {
        // Tint and pointer are combined before Channel cuts to a byte, so an overshoot by one can
        // be made up by the other. For group 3, face 200, morph colour 255 and pointer 100 give
        // red 200 + 38.25 - 55 = 183, green 200 + 25.5 - 55 = 170 and blue 0.
        const STint& t = kTints[group];
        const double dark = t.fPointer * p;
        out = {Channel(face.r + t.fRed * m.r - dark), Channel(face.g + t.fGreen * m.g - dark),
               t.fBlueOff ? 0 : Channel(face.b + t.fBlue * m.b - dark)};
      } else {
        out = face;
      }
      target[0] = 0;
      target[1] = static_cast<unsigned char>(out.r);
      target[2] = static_cast<unsigned char>(out.g);
      target[3] = static_cast<unsigned char>(out.b);
    }
    unsigned char* shownAt = shownBits + static_cast<ptrdiff_t>(y) * shownRow;
    // The word is stored highest byte first by shifting, so the bit order matches the mask's on
    // any processor.
    for (int k = 0; k < 4; ++k) shownAt[k] = static_cast<unsigned char>(shownWord >> (24 - 8 * k));
  }

  fSequence->CloseRead(&frames);
  knob->CloseRead(&knobPixels);
  scratchPad->CloseEdit(&pad);
  fShownMask->CloseEdit(&shownBits);

  if (size.fPadColumn != 0) {
    // The medium and small pads are wider than their knob: grey sides.
    const int16_t right = static_cast<int16_t>(size.fWidth - 1);
    const int16_t bottom = static_cast<int16_t>(size.fWidth == CSmallKnobGUI::kWidth ? 18 : 23);
    scratchPad->DrawVerticalLine(0, 0, bottom, Color::kModuleBack);
    scratchPad->DrawVerticalLine(right, 0, bottom, Color::kModuleBack);
  }

  const int16_t arrowHeight = static_cast<int16_t>(size.fHeight - size.fTopOfUpDown);
  // The strip's cells are one knob width plus a one-pixel gap apart: arrows without focus at 0,
  // then focused, up clicked and down clicked. The value -1 means no arrows are drawn.
  const int16_t step = static_cast<int16_t>(size.fWidth + 1);
  int16_t arrowX = -1;
  if (fFocused) {
    switch (fClickedUpDown) {
      case PanelTypes::kNotClicked: arrowX = step; break;
      case PanelTypes::kUpClicked: arrowX = static_cast<int16_t>(2 * step); break;
      case PanelTypes::kDownClicked: arrowX = static_cast<int16_t>(3 * step); break;
      default: _Assert(kAssertFile, __LINE__); break;
    }
  } else if (fUpDownState) {
    arrowX = 0;
  }
  if (arrowX >= 0)
    scratchPad->DrawBitmap(0, size.fTopOfUpDown, TBitmapID(size.fArrowStrip), arrowX, 0,
                           size.fWidth, arrowHeight);

  if (fView == nullptr) {
    _Assert(kAssertFile, __LINE__);
    return;
  }
  // Without arrows only the knob's n rows are copied, so whatever an earlier draw left lower down
  // in the pad or the mask does not appear.
  const bool withArrows = fFocused || fUpDownState;
  const int16_t shownHeight = static_cast<int16_t>(withArrows ? size.fHeight : n);
  // Below the knob only the arrows show, where the strip is not its
  // background colour.
  const CABCBitmap* strip =
      arrowX >= 0 ? CCanvas::GetCachedBitmap(TBitmapID(size.fArrowStrip)) : nullptr;
  if (shownHeight > n || strip != nullptr) {
    const CRGBColor arrowKey = strip != nullptr ? strip->GetTransparentColor() : CRGBColor();
    const int firstArrowRow = strip != nullptr ? size.fTopOfUpDown : shownHeight;
    const unsigned char* padPixels = scratchPad->OpenRead();
    unsigned char* bits = fShownMask->OpenEdit();
    // Starts at the knob's end, or earlier if the arrows overlap it, because there the pad now
    // holds arrow pixels and the mask must be rebuilt from them. Each row is cleared first, since
    // the mask still carries bits of earlier draws; rows between knob and arrows stay empty.
    for (int y = std::min(n, firstArrowRow); y < shownHeight; ++y) {
      unsigned char* row = bits + static_cast<ptrdiff_t>(y) * shownRow;
      std::fill(row, row + shownRow, 0);
      if (y < firstArrowRow) continue;
      for (int x = 0; x < size.fWidth; ++x)
        if (!IsNearColour(PixelAt(padPixels, padRow, x, y), arrowKey))
          row[x / 8] = CBitmap1::SetBitBlack(row[x / 8], static_cast<unsigned char>(0x80 >> (x % 8)));
    }
    fShownMask->CloseEdit(&bits);
    scratchPad->CloseRead(&padPixels);
  }
  CCanvas canvas(fView->GetCanvasSpec());
  canvas.DrawMaskedBitmap(rect.fLeft, rect.fTop, scratchPad, fShownMask, 0, 0,
                          static_cast<int16_t>(size.fWidth), shownHeight);
}

// ---------------------------------------------------------------- the three sizes

namespace {

using SRoundKnob = CABCKnobGUI::SRoundKnob;

// The last four numbers are the knob's side, the window's offset in a pointer frame, the knob's
// column in its pad and the arrow strip's bitmap ID. The offsets keep the pointer centred on pixel
// 14 of the frame: 0 + 14, 4 + 10 and 5 + 9 for the three sizes.
constexpr SRoundKnob kBigKnob{CBigKnobGUI::kWidth, CBigKnobGUI::kHeight, CBigKnobGUI::kTopOfUpDown, 29, 0, 0, 230};
constexpr SRoundKnob kMediumKnob{CMediumKnobGUI::kWidth, CMediumKnobGUI::kHeight, CMediumKnobGUI::kTopOfUpDown,
                                 21, 4, 1, 231};
constexpr SRoundKnob kSmallKnob{CSmallKnobGUI::kWidth, CSmallKnobGUI::kHeight, CSmallKnobGUI::kTopOfUpDown,
                                19, 5, 1, 233};

// A row of the shown mask is made in one 32-bit word, the pad's column 0
// highest, so the knob's columns from its pad column on must lie within 32;
// the column scans hold kMaxSquare columns; the knob lies in its pad and
// its window in a pointer frame.
constexpr bool FitsItsDraw(const SRoundKnob& size) {
  return size.fSquare > 0 && size.fSquare <= kMaxSquare && size.fPadColumn >= 0 &&
         size.fPadColumn + size.fSquare <= 32 && size.fPadColumn + size.fSquare <= size.fWidth &&
         size.fSquare <= size.fHeight && size.fFrameOffset >= 0 && size.fFrameOffset + size.fSquare <= kFrameSize;
}
// Checked at compile time, because the draw shifts and indexes with these numbers. For the medium
// knob 1 + 21 = 22 fits the 32-bit row and 4 + 21 = 25 the 29-pixel frame.
static_assert(FitsItsDraw(kBigKnob), "the big knob does not fit its draw");
static_assert(FitsItsDraw(kMediumKnob), "the medium knob does not fit its draw");
static_assert(FitsItsDraw(kSmallKnob), "the small knob does not fit its draw");

}  // namespace

CBitmap32* CBigKnobGUI::fKnob = nullptr;
CBitmap32* CBigKnobGUI::fScratchPad = nullptr;
CBitmap32* CMediumKnobGUI::fKnob = nullptr;
CBitmap32* CMediumKnobGUI::fScratchPad = nullptr;
CBitmap32* CSmallKnobGUI::fKnob = nullptr;
CBitmap32* CSmallKnobGUI::fScratchPad = nullptr;

void CBigKnobGUI::InitBitmaps() { LoadKnobSize(199, kWidth, kHeight, fKnob, fScratchPad); }
void CBigKnobGUI::DisposeBitmaps() {
  DeleteBitmap(fScratchPad);
  DeleteBitmap(fKnob);
}
void CBigKnobGUI::Draw(const CLocalRect& rect) {
  DrawRoundKnob(rect, kBigKnob, fKnob, fScratchPad);
}

void CMediumKnobGUI::InitBitmaps() { LoadKnobSize(205, kWidth, kHeight, fKnob, fScratchPad); }
void CMediumKnobGUI::DisposeBitmaps() {
  DeleteBitmap(fScratchPad);
  DeleteBitmap(fKnob);
}
void CMediumKnobGUI::Draw(const CLocalRect& rect) {
  DrawRoundKnob(rect, kMediumKnob, fKnob, fScratchPad);
}

void CSmallKnobGUI::InitBitmaps() { LoadKnobSize(204, kWidth, kHeight, fKnob, fScratchPad); }
void CSmallKnobGUI::DisposeBitmaps() {
  DeleteBitmap(fScratchPad);
  DeleteBitmap(fKnob);
}
void CSmallKnobGUI::Draw(const CLocalRect& rect) {
  DrawRoundKnob(rect, kSmallKnob, fKnob, fScratchPad);
}

// ---------------------------------------------------------------- slider

void CVerticalSliderGUI::Draw(const CLocalRect& rect) {
  if (fView == nullptr) {
    _Assert(kAssertFile, __LINE__);
    return;
  }
  constexpr uint32_t kTrack = 223, kArrows = 228;
  const TBitmapID handle(216);
  const int16_t l = rect.fLeft, t = rect.fTop;
  // Two thirds of a row per value step, cut to a whole row. The handle's top goes from row 43 at
  // value 0 to row 1 at value 63, and the lower track starts three rows below it.
  auto rowOf = [](double base, int v) { return static_cast<int16_t>(base - v / 1.5); };
  const int16_t yTop = rowOf(43, fValue);
  const int16_t yBelow = rowOf(46, fValue);
  // Grows as yBelow shrinks, so the track ends at about the same row: 46 + 2 = 48 at value 0, 4 +
  // 44 = 48 at value 63. Rounding can make it 47.
  const int16_t hBelow = static_cast<int16_t>(2 + fValue / 1.5);
  const int16_t trackWidth = 11;
  CCanvas canvas(fView->GetCanvasSpec());
  if (fMorphGroup == 4) {
    DrawOnPanel(canvas, l, t, kTrack, 0, 0, trackWidth, yTop);
    canvas.DrawBitmap(l, static_cast<int16_t>(t + yTop), handle);
    DrawOnPanel(canvas, l, static_cast<int16_t>(t + yBelow), kTrack, 0, yBelow, trackWidth, hBelow);
  } else {
    // Track variants are 11 pixels wide on a pitch of 12. Column 0 is the plain track, groups 0 to
    // 3 follow at 12 to 48, and their in-range versions lie 48 further right: group 1 uses 24 and
    // 72.
    const int16_t col = static_cast<int16_t>(12 * (fMorphGroup + 1));
    const int16_t inRange = static_cast<int16_t>(col + 48);
    // The track is coloured the same whichever morph value is larger. With 15 and 45 and the
    // slider at 30, the group's track covers rows 0 to 12, the in-range track 13 to 22, the handle
    // starts at 23, the in-range track resumes at 26 to 35, and the group's track fills 36 to 47.
    const int lo = std::min(fMorphStartValue, fMorphEndValue);
    const int hi = std::max(fMorphStartValue, fMorphEndValue);
    const int16_t yHi = rowOf(43, hi);
    const int16_t yLo = rowOf(46, lo);
    DrawOnPanel(canvas, l, t, kTrack, col, 0, trackWidth, yHi);
    DrawOnPanel(canvas, l, static_cast<int16_t>(t + yHi), kTrack, inRange, 0, trackWidth,
                static_cast<int16_t>(yTop - yHi));
    canvas.DrawBitmap(l, static_cast<int16_t>(t + yTop), handle);
    DrawOnPanel(canvas, l, static_cast<int16_t>(t + yBelow), kTrack, inRange, 0, trackWidth,
                static_cast<int16_t>(yLo - yBelow));
    DrawOnPanel(canvas, l, static_cast<int16_t>(t + yLo), kTrack, col, yLo, trackWidth,
                static_cast<int16_t>(hBelow - (yLo - yBelow)));
  }
  int16_t arrowX = -1;
  if (fFocused) {
    switch (fClickedUpDown) {
      case PanelTypes::kNotClicked: arrowX = 13; break;
      case PanelTypes::kUpClicked: arrowX = 26; break;
      case PanelTypes::kDownClicked: arrowX = 39; break;
      default: _Assert(kAssertFile, __LINE__); break;
    }
  } else if (fUpDownState) {
    arrowX = 0;
  }
  // Arrow cells are 12 pixels wide on a pitch of 13, in the same order as on the round knobs.
  if (arrowX >= 0)
    DrawOnPanel(canvas, l, static_cast<int16_t>(t + kTopOfUpButton), kArrows, arrowX, 0, 12, 16);
}
