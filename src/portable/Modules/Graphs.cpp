/*
 * Draws the small parameter graphs on module panels: filter curves, equaliser shapes, envelopes,
 * LFO waves, transfer curves and a scrolling note display. UpdateGraphics copies changed parameter
 * values into fields and invalidates the view; Draw later turns those fields into lines. A Draw
 * brackets its work with BeginGraph, which frames and clears, and EndGraph, which copies the
 * result to the canvas. In between, lines go through a pen position into one static bitmap shared
 * by all graphs, so two graphs must not be drawn interleaved. InitBitmaps has to run first, since
 * drawing into the bitmap is skipped while it is null.
 */
#include "portable/Modules/Graphs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Convert.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Foundation/Timer.h"

using namespace NSRavlin;

namespace {

constexpr const char* kFile = "portable/Modules/Graphs";
constexpr double kPi = 3.14159265358979323846;

// Narrows without a range check, so sums are worked out in int and only the finished coordinate
// passes through here.
short S(int v) { return static_cast<short>(v); }
// A float coordinate to a pixel: truncation toward zero.
short T(double v) { return static_cast<short>(static_cast<int>(v)); }

}  // namespace

// ---------------------------------------------------------------- Graph

void Graph::InitBitmaps() {
  try {
    CPnlGraphABC::InitBitmaps();
  } catch (...) {
    // The base method has already cleaned up if its own allocation failed. Repeating it does no
    // harm, because the pointer is null by then and delete accepts null.
    DisposeBitmaps();
    throw;
  }
}

void Graph::DisposeBitmaps() { CPnlGraphABC::DisposeBitmaps(); }

// ---------------------------------------------------------------- CPnlGraphABC

const CRGBColor CPnlGraphABC::kGraphBorderLineColor(0x0000, 0x0000, 0x0000);
const CRGBColor CPnlGraphABC::kGraphSingleLineColor(0x0000, 0xFF00, 0x0000);
const CRGBColor CPnlGraphABC::kGraphBackLineColor(0xC000, 0xC000, 0xC000);
// Changing this or the border colour also changes what FillUnderGraph takes for the edge of a
// curve, as both are its stop colours.
const CRGBColor CPnlGraphABC::kGraphShadeColor(0x4B00, 0x6300, 0x6300);
const CRGBColor CPnlGraphABC::kGraphFillColor(0xC000, 0xDC00, 0xC000);
const CRGBColor CPnlGraphABC::kGraphBackColor(0x0000, 0x8000, 0x8000);

// Null before InitBitmaps and after DisposeBitmaps. Code that uses the bitmap directly has to test
// it; LineTo does so itself.
CBitmap32* CPnlGraphABC::fScratchPad = nullptr;
// Counts every LineTo call, including those made while there is no bitmap to draw into.
uint32_t CPnlGraphABC::gLineCount = 0;

CPnlGraphABC::CPnlGraphABC(CGroupView* module, int x, int y, unsigned char dependencies)
    : CPnlCustom(module, x, y, dependencies), fGUI(this) {}

CPnlGraphABC::~CPnlGraphABC() = default;

void CPnlGraphABC::InitBitmaps() {
  // A second initialisation keeps the existing bitmap; replacing it here would leak the first one.
  if (fScratchPad != nullptr) {
    _Assert(kFile, 44);
    return;
  }
  try {
    fScratchPad = new CBitmap32(kScratchWidth, kScratchHeight);
  } catch (...) {
    DisposeBitmaps();
    throw;
  }
}

void CPnlGraphABC::DisposeBitmaps() {
  delete fScratchPad;
  // Clearing the pointer makes a repeated call harmless and allows InitBitmaps to allocate again.
  fScratchPad = nullptr;
}

void CPnlGraphABC::MoveTo(short x, short y) { fCurPos = TPixel{x, y}; }

// The origin is added just for the bitmap call, while the pen keeps the unshifted position. Curve
// code can therefore feed fCurPos back in as a start point without shifting it twice.
void CPnlGraphABC::LineTo(short x, short y, const CRGBColor& color) {
  if (fScratchPad != nullptr)
    fScratchPad->DrawLine(S(fCurPos.x + fOrigin.x), S(fCurPos.y + fOrigin.y), S(x + fOrigin.x), S(y + fOrigin.y), color);
  ++gLineCount;
  fCurPos = TPixel{x, y};
}

// Power by repeated multiplication. With n = 0 the result is 1 even for x = 0, which Bernstein
// relies on at the ends of a curve.
double CPnlGraphABC::Exp(float x, unsigned char n) {
  double result = 1;
  for (unsigned char i = 0; i < n; ++i) result *= x;
  return result;
}

// Factorial, with 1 for both 0 and 1. The result is cut to 16 bits at each step: 8! = 40320 is the
// last that fits, and 9! = 362880 wraps to 35200.
unsigned short CPnlGraphABC::Faculty(unsigned char n) {
  unsigned short result = 1;
  for (unsigned char i = 2; i <= n; ++i) result = static_cast<unsigned short>(result * i);
  return result;
}

// Binomial coefficient n! / ((n - k)! * k!) in integer arithmetic, so k must not exceed n.
// Choose(3, 1) is 6 / (2 * 1) = 3.
float CPnlGraphABC::Choose(unsigned short n, unsigned short k) {
  const unsigned short below = static_cast<unsigned short>(Faculty(static_cast<unsigned char>(n - k)) *
                                                           Faculty(static_cast<unsigned char>(k)));
  // The 16-bit product can wrap to 0 for large arguments, as 18! does, and the test keeps that
  // from becoming a division by zero.
  return static_cast<float>(below == 0 ? 0 : Faculty(static_cast<unsigned char>(n)) / below);
}

// Weight of control point i, which must be 0 to 3, on a cubic curve at t. At t = 0.5 the four
// weights are 1/8, 3/8, 3/8 and 1/8; they add up to 1 for any t, apart from rounding.
float CPnlGraphABC::Bernstein(float t, unsigned char i) {
  return static_cast<float>(Choose(3, i) * Exp(t, i) * Exp(1 - t, static_cast<unsigned char>(3 - i)));
}

// Approximates the cubic with short straight lines at steps of 0.1 in t. It reads exactly four
// points: start, two handles, end.
void CPnlGraphABC::Bezier(const TPixel* p, const CRGBColor& color) {
  MoveTo(p[0].x, p[0].y);
  for (float t = 0.1f; t < 1.0f; t = static_cast<float>(t + 0.1)) {
    float x = 0, y = 0;
    for (unsigned char i = 0; i < 4; ++i) {
      const float weight = Bernstein(t, i);
      x += weight * p[i].x;
      y += weight * p[i].y;
    }
    ShadedLineTo(S(round(x)), S(round(y)), color);
  }
  // The end is taken from p[3] itself and not computed at t = 1, so rounding gathered in t cannot
  // leave a gap before the next segment.
  ShadedLineTo(p[3].x, p[3].y, color);
}

void CPnlGraphABC::BezierTo(const TPixel* points, const CRGBColor& color) {
  // The pen position becomes the first control point. It is copied here, before Bezier moves the
  // pen, and the caller supplies just the two handles and the end.
  const TPixel segment[4] = {fCurPos, points[0], points[1], points[2]};
  Bezier(segment, color);
}

// Chains cubics that share their end points, so count must be 3n + 1. Seven points give two
// segments, points 0 to 3 and 3 to 6; fewer than four draw nothing.
void CPnlGraphABC::PolyBezier(const TPixel* points, unsigned char count, const CRGBColor& color) {
  if (count % 3 != 1) _Assert(kFile, 222);
  if (count < 4) return;
  MoveTo(points[0].x, points[0].y);
  Bezier(points, color);
  for (int i = 1; i < count / 3; ++i) Bezier(points + 3 * i, color);
}

// Like PolyBezier, but the pen supplies the first point, so count must be a multiple of 3.
void CPnlGraphABC::PolyBezierTo(const TPixel* points, unsigned char count, const CRGBColor& color) {
  if (count % 3 != 0) _Assert(kFile, 198);
  if (count < 3) return;
  BezierTo(points, color);
  // Each later segment starts on the end point of the one before, at index 3i - 1. With six points
  // the second segment reads points 2 to 5.
  for (int i = 1; i < count / 3; ++i) Bezier(points + 3 * i - 1, color);
}

// Draws part of the ellipse inscribed in the given box, from the pen to the final point. The start
// and end points merely define rays from the centre that bound the arc; they need not lie on the
// ellipse. Angles grow clockwise on screen because y runs downward.
void CPnlGraphABC::ArcTo(double left, double top, double right, double bottom, double startX, double startY,
                         double endX, double endY, double finalX, double finalY) {
  const double cx = left + (right - left) * 0.5, cy = bottom + (top - bottom) * 0.5;
  const double rx = std::fabs(right - left) * 0.5, ry = std::fabs(top - bottom) * 0.5;
  auto angle = [&](double px, double py) {
    // Results run from -pi/2 up to, but not including, 3pi/2. A point straight above or below the
    // centre is handled apart, as the quotient would divide by zero.
    if (px > cx) return std::atan((py - cy) / (px - cx));
    if (px < cx) return kPi + std::atan((py - cy) / (px - cx));
    return py > cy ? kPi / 2 : -kPi / 2;
  };
  double a1 = angle(startX, startY), a2 = angle(endX, endY);
  double ap = angle(fCurPos.x, fCurPos.y), af = angle(finalX, finalY);
  // Both bounds move by a full turn, so the sweep between them is unchanged. The angles ap and af
  // stay as they are, because they are compared with each other and not with the bounds.
  if (a1 < 0 || a2 < 0) {
    a1 += 2 * kPi;
    a2 += 2 * kPi;
  }
  // The sweep passes the point where angles start over, so the upper bound gains a turn and the
  // pen and final angles change roles. With the start ray at -pi/2 and the end ray at pi, the
  // bounds become 3pi and 7pi/2: a quarter turn, drawn forward from a pen at pi to a final point
  // at -pi/2.
  if (a2 > a1) {
    a1 += 2 * kPi;
    std::swap(ap, af);
  }
  // Sampling runs toward growing angles. If the final point has the smaller angle, the arc is
  // traced from there back to the pen. For a pen at (11, 1), a final point at (21, 10) and a
  // centre at (21, 1), the angles are pi and pi/2, so drawing starts at (21, 10).
  const bool reversed = af < ap;
  const TPixel pen = fCurPos;
  if (reversed) MoveTo(T(finalX), T(finalY));
  // Twenty steps whatever the size. If both bounds are equal the loop does not run, and the
  // closing line alone joins the two points.
  const double step = (a1 - a2) / 20;
  for (double a = a2; a < a1; a += step)
    SingleLineTo(T(cx + rx * std::cos(a) + 0.5), T(cy + ry * std::sin(a) + 0.5));
  if (!reversed) {
    SingleLineTo(T(finalX), T(finalY));
  } else {
    SingleLineTo(pen.x, pen.y);
    // After a reversed trace the pen is at the old start; callers continue from the final point,
    // so it is put there.
    MoveTo(T(finalX), T(finalY));
  }
}

namespace {
// Expects four-byte pixels with red, green and blue in bytes 1 to 3; byte 0 is not looked at.
bool IsStopColour(const unsigned char* px) {
  const auto& black = CPnlGraphABC::kGraphBorderLineColor;
  const auto& shade = CPnlGraphABC::kGraphShadeColor;
  auto same = [px](const CRGBColor& c) {
    return px[1] == (c.fRed >> 8) && px[2] == (c.fGreen >> 8) && px[3] == (c.fBlue >> 8);
  };
  return same(black) || same(shade);
}
}  // namespace

// Scans each column from the top. Once a stop pixel is met, every pixel further down that is not a
// stop colour is painted, so the curve survives but guide lines of other colours beneath it do
// not. A column without a stop pixel stays untouched, which is why curves have to span the full
// width.
void CPnlGraphABC::FillUnderGraph(unsigned short width, unsigned short height) {
  if (fScratchPad == nullptr) return;
  // Only what the scratch bitmap holds.
  const int w = std::min<int>(width, fScratchPad->GetWidth());
  const int h = std::min<int>(height, fScratchPad->GetHeight());
  // The edit must be closed again with CloseEdit, so nothing between the two calls may return
  // early.
  unsigned char* pixels = fScratchPad->OpenEdit();
  const int32_t rowBytes = fScratchPad->GetRowBytes();
  const unsigned char fill[3] = {static_cast<unsigned char>(kGraphFillColor.fRed >> 8),
                                 static_cast<unsigned char>(kGraphFillColor.fGreen >> 8),
                                 static_cast<unsigned char>(kGraphFillColor.fBlue >> 8)};
  for (int x = 0; x < w; ++x) {
    bool below = false;
    for (int y = 0; y < h; ++y) {
      // Rows are addressed through the bitmap's own row length, which need not be four bytes times
      // the width.
      unsigned char* px = pixels + static_cast<std::ptrdiff_t>(y) * rowBytes + 4 * x;
      const bool stop = IsStopColour(px);
      if (below && !stop) {
        px[1] = fill[0];
        px[2] = fill[1];
        px[3] = fill[2];
      }
      if (stop) below = true;
    }
  }
  fScratchPad->CloseEdit(&pixels);
}

int16_t CPnlGraphABC::ScratchWidth(const CLocalRect& inner) {
  // A rectangle smaller than its frame gives 0 instead of a negative size, and a large one is cut
  // to what the bitmap holds.
  return static_cast<int16_t>(std::clamp<int>(inner.GetWidth(), 0, kScratchWidth));
}
int16_t CPnlGraphABC::ScratchHeight(const CLocalRect& inner) {
  return static_cast<int16_t>(std::clamp<int>(inner.GetHeight(), 0, kScratchHeight));
}

// Returns the area inside the frame, which the caller must hand on to EndGraph. Clearing is needed
// because the shared bitmap still holds whatever graph was drawn last.
CLocalRect CPnlGraphABC::BeginGraph(CLocalRect rect, const CRGBColor& back) {
  fGUI.Draw(rect);
  // Stored before shrinking, so the size includes the one-pixel frame on each side. This is why
  // the drawing methods keep subtracting 2.
  fViewWidth = rect.GetWidth();
  fViewHeight = rect.GetHeight();
  rect.Shrink(1);
  if (fScratchPad != nullptr) {
    const CLocalRect block(0, 0, ScratchWidth(rect), ScratchHeight(rect));
    fScratchPad->DrawRect(&block, back);
  }
  return rect;
}

// Copies the top left part of the bitmap into the frame. Columns and rows beyond the inner size
// are not copied, so curves may run past the right and bottom edges.
void CPnlGraphABC::EndGraph(const CLocalRect& inner) {
  if (fScratchPad == nullptr) return;
  const int16_t w = ScratchWidth(inner), h = ScratchHeight(inner);
  if (w == 0 || h == 0) return;
  CCanvas canvas(GetCanvasSpec());
  canvas.DrawBitmap(inner.fLeft, inner.fTop, fScratchPad, 0, 0, w, h);
}

void CPnlGraphABC::FillUnderInner(const CLocalRect& inner) {
  // Negative sizes are raised to 0 before the cast, since -1 would turn into 65535.
  FillUnderGraph(static_cast<unsigned short>(std::max<int>(0, inner.GetWidth())),
                 static_cast<unsigned short>(std::max<int>(0, inner.GetHeight())));
}

// Reports a change once and clears the flag, so a second call returns false until the flag is set
// again. Call it just when the values will really be read.
bool CPnlGraphABC::TakeExternalChange() {
  if (!fExternalChange) return false;
  fExternalChange = false;
  return true;
}

// The position in the list is the parameter index: the first field receives parameter 0.
// Reordering a list therefore reassigns the parameters. The return value tells callers that raw
// values have just replaced the old ones and any conversion has to be applied now.
bool CPnlGraphABC::ReadDependencies(std::initializer_list<unsigned char*> fields) {
  if (!TakeExternalChange()) return false;
  unsigned char i = 0;
  for (unsigned char* field : fields) *field = GetParamValue(i++);
  Invalidate(true);
  return true;
}

// Array form of the same read; values must have room for count entries.
bool CPnlGraphABC::ReadDependencies(unsigned char* values, unsigned char count) {
  if (!TakeExternalChange()) return false;
  for (unsigned char i = 0; i < count; ++i) values[i] = GetParamValue(i);
  Invalidate(true);
  return true;
}

// ---------------------------------------------------------------- filters

CPnlFilterGraphABC::CPnlFilterGraphABC(CGroupView* module, int x, int y, unsigned char dependencies)
    : CPnlGraphABC(module, x, y, dependencies) {
  SetSize(56, 36);
}

void CPnlFilterGraphABC::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  // For an inner height of 34 the level line y0 lies at row 14. The filter curves are built from
  // offsets to it, and Hi is the bottom.
  const float Hi = H - 2, sx = (W - 2) / 128, sy = Hi / 128;
  const int y0 = round(0.4f * Hi);
  // Level compensation: with fComp set, more resonance lowers the curve, by half of gc in types 1
  // to 3 and a quarter in type 4. With fComp at 0 nothing moves.
  const int gc = round(static_cast<float>(y0) * fComp * fResonance / 127);
  const int g = round(0.5f * gc);
  const float F = 10 + 107.0f * fCutOff / 127;
  // xL grows with the cutoff and xH falls, as xH serves curves mirrored about the view. In a view
  // 56 wide, cutoff 64 gives F = 63.9, xL = 5 and xH = 11, and the peak lands on the same column
  // either way: 5 + 20 = 25 and 56 - (11 + 20) = 25.
  const int xL = round((F - 53) * sx), xH = round((90 - F) * sx);
  const int q = fResonance / 9, q3 = fResonance / 3, r = fRollOff;
  // A smaller y is higher on screen, so subtracting q lifts the peak as resonance grows, by up to
  // 14 pixels at 127.
  const int yg = y0 + g, y5 = T(y0 + 5 + g), yHi = T(Hi + g), yq = y0 - q + g;
  auto mirrored = [W](int v) { return T(W - v); };

  MoveTo(0, S(y0));
  BackLineTo(T(W + 1), S(y0));
  // Bypass replaces the curve with a level line in the border colour, which still gives
  // FillUnderInner an edge to fill beneath.
  if (fBypass == 1) {
    MoveTo(0, S(y0));
    BorderLineTo(T(W + 1), S(y0));
  } else if (fType == 1 && fSort == 0) {
    // Starting left of column 0 lets the line cover that column too; without a stop pixel there it
    // would not be filled.
    MoveTo(-1, S(yg));
    BorderLineTo(S(xL + 14 - r / 2), S(yg));
    // Two segments meeting at the resonance peak. For xL = 5 and r = 12 the level part ends at x =
    // 13, the peak is at 25 and the fall ends at 50; with r = 24 the fall already ends at 38, so a
    // larger r looks steeper.
    const TPixel p[6] = {{S(xL + 24 - r / 2), S(yg)}, {S(xL + 20 - r / 3), S(yg)},
                         {S(xL + 20), S(yq)},         {S(xL + round(r / 4.0f) + 19), S(yg)},
                         {S(xL + 29), S(y5)},         {S(xL + 57 - r), S(yHi)}};
    BorderPolyBezierTo(p, 6);
  } else if (fType == 1) {
    MoveTo(-1, S(yg));
    BorderLineTo(S(xL + 7), S(yg));
    const TPixel p[6] = {{S(xL + 15), S(yg)}, {S(xL + 14), S(yg)},
                         {S(xL + 20), S(yq)}, {S(xL + round(r / 4.0f) + 19), S(yg)},
                         {S(xL + 29), S(y5)}, {S(xL + 57 - r), S(yHi)}};
    BorderPolyBezierTo(p, 6);
  } else if (fType == 3) {
    // The mirror image of the first shape: level from the right edge, falling to the left.
    MoveTo(T(W + 1), S(yg));
    BorderLineTo(mirrored(xH + 14 - r / 2), S(yg));
    const TPixel p[6] = {{mirrored(xH + 24 - r / 2), S(yg)}, {mirrored(xH + 20 - r / 3), S(yg)},
                         {mirrored(xH + 20), S(yq)},         {mirrored(xH + r / 4 + 19), S(yg)},
                         {mirrored(xH + 29), S(y5)},         {mirrored(xH + 57 - r), S(yHi)}};
    BorderPolyBezierTo(p, 6);
  } else if (fType == 2) {
    // Here seven points include their own start. Point 3 is the shared peak, with the mirrored
    // flank on its left and the plain one on its right.
    const TPixel p[7] = {{T(W - (xH + 57 - r) - 10), S(yHi)}, {T(W - (xH + 29) - 10), S(y5)},
                         {mirrored(xH + r / 4 + 19), S(yg)},  {S(xL + 20), S(yq)},
                         {S(xL + r / 4 + 19), S(yg)},         {S(xL + 39), S(y5)},
                         {S(xL + 67 - r), S(yHi)}};
    BorderPolyBezier(p, 7);
  } else if (fType == 4) {
    // A and E lie outside the view so the level parts reach both edges. B and D are 60 units
    // either side of the centre C, and a larger k stretches the handles inward, which narrows the
    // dip as resonance rises.
    const short A = S(round(-30 * sx)), B = S(round((F - 60) * sx)), C = S(round(F * sx)),
                D = S(round((F + 60) * sx)), E = S(round(158 * sx)), k = S(round((q3 + 30) * sx));
    const short yb = S(y0 + round(0.25f * gc));
    // The dip goes deeper with r: at 12 it ends at H, at 24 a further 24 * 2 * sy / 2 pixels below
    // it.
    const short Yb = T(H + round(sy * 2 * (r - 12)));
    const short Yc = S(Yb - round(30 * sy));
    // Repeated points make the outer segments straight lines, while the two in the middle form the
    // dip.
    const TPixel p[13] = {{A, yb},          {A, yb}, {A, yb},          {B, yb}, {S(B + k), yb},
                          {C, Yc},          {C, Yb}, {C, Yc},          {S(D - k), yb},
                          {D, yb},          {D, yb}, {D, yb},          {E, yb}};
    BorderPolyBezier(p, 13);
  }
  // Has to follow the curve, whose pixels it searches for, and precede EndGraph, which takes the
  // bitmap as it is.
  FillUnderInner(inner);
  EndGraph(inner);
}

CPnlNormalFilterGraph::CPnlNormalFilterGraph(CGroupView* module, int x, int y)
    : CPnlFilterGraphABC(module, x, y, 6) {
  fSort = 0;
}

void CPnlNormalFilterGraph::UpdateGraphics() {
  // The early return matters because the conversions below work in place. A raw roll-off of 1
  // becomes 24, and converting it again would give 300, cut to 44.
  if (!ReadDependencies({&fCutOff, &fResonance, &fType, &fComp, &fRollOff, &fBypass})) return;
  // Raw types count from 0, whereas Draw numbers its shapes from 1.
  fType = static_cast<unsigned char>(fType + 1);
  fRollOff = static_cast<unsigned char>(fRollOff * 12 + 12);
}

CPnlClassicFilterGraph::CPnlClassicFilterGraph(CGroupView* module, int x, int y)
    : CPnlFilterGraphABC(module, x, y, 4) {
  // Type and compensation are fixed here and not among the fields read, so this graph always draws
  // the second type 1 shape without a level shift.
  fSort = 1;
  fType = 1;
  fComp = 0;
}

void CPnlClassicFilterGraph::UpdateGraphics() {
  if (!ReadDependencies({&fCutOff, &fResonance, &fRollOff, &fBypass})) return;
  // Raw values 0, 1 and 2 give 12, 18 and 24, the same scale that the other filter graph uses for
  // its slopes.
  fRollOff = static_cast<unsigned char>((fRollOff + 1) * 6 + 6);
}

// ---------------------------------------------------------------- phaser

CPnlPhaserGraph::CPnlPhaserGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 3) {
  SetSize(64, 34);
}

void CPnlPhaserGraph::UpdateGraphics() {
  ReadDependencies({&fSpread, &fFeedback, &fPeaks});
}

void CPnlPhaserGraph::Draw() {
  // One row per value of fPeaks: half the width of a lobe at full spread, the inset of its
  // handles, and the x where the curve begins. Lobes get narrower as their number grows; the last
  // row has six lobes of 10 pixels.
  static const int kLobes[6][3] = {{10, 6, 0}, {9, 5, 0}, {8, 4, -2}, {7, 3, -5}, {6, 2, -7}, {5, 1, -10}};
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  const float ym = 0.5f * (H - 2);
  // More peaks than the table knows are drawn as its last row.
  const int peaks = std::min<int>(fPeaks, 5);
  const int pw = kLobes[peaks][0], pn = kLobes[peaks][1], x0 = kLobes[peaks][2];
  // Spread scales width and inset together, so at 0 all lobes collapse onto one column.
  const float w = static_cast<float>(pw) * fSpread / 127, n = static_cast<float>(pn) * fSpread / 127;
  // Centres the group of peaks + 1 lobes, each 2w wide. Two lobes with w = 9 take 36 of 59 pixels,
  // leaving 11.5 on each side before rounding.
  const int xs = round((59 - w * 2 * (peaks + 1)) * 0.5f);
  const int e = 25 - (fSpread * 20) / 127;
  int top, dip, lift;
  // Up to 76 the lobe tips travel from row 0 to row 30, turning from peaks into dips, while the
  // handle offset goes from 5 to -5. Above that the tips stay and the points between lobes rise
  // instead, by 10 pixels at 127.
  if (fFeedback < 77) {
    top = (fFeedback * 30) / 76;
    dip = 5 - (fFeedback * 10) / 76;
    lift = 0;
  } else {
    top = 30;
    dip = -5;
    lift = ((fFeedback - 76) * -10) / 50;
  }
  const short yMid = S(round(ym));
  MoveTo(0, yMid);
  BackLineTo(T(W), yMid);
  MoveTo(S(x0), yMid);
  const TPixel start[3] = {{S(round(static_cast<float>(x0 + e))), yMid},
                           {S(round(static_cast<float>(xs - 3))), S(round(ym + 0.5f * lift))},
                           {S(round(static_cast<float>(xs))), S(round(ym + lift))}};
  BorderPolyBezierTo(start, 3);
  // Runs to peaks inclusive. Each lobe ends where the next begins, so the pen carries the curve on
  // without a break.
  for (int i = 0; i <= peaks; ++i) {
    const float c = xs + 2 * i * w;
    const TPixel lobe[6] = {{S(round(c + n)), yMid},
                            {S(round(c + w)), S(round(static_cast<float>(top + dip)))},
                            {S(round(c + w)), S(round(static_cast<float>(top)))},
                            {S(round(c + w)), S(round(static_cast<float>(top + dip)))},
                            {S(round(c + 2 * w - n)), yMid},
                            {S(round(c + 2 * w)), S(round(ym + lift))}};
    BorderPolyBezierTo(lobe, 6);
  }
  const TPixel end[3] = {{S(round(3 + (W - 2) - xs)), S(round(ym + lift / 3.0f))},
                         {S(round(W - 2 - x0 - e)), yMid},
                         {S(round(W - 2 - x0)), yMid}};
  BorderPolyBezierTo(end, 3);
  FillUnderInner(inner);
  EndGraph(inner);
}

// ---------------------------------------------------------------- equalisers

CPnlEqMidGraph::CPnlEqMidGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 3) {
  SetSize(56, 31);
}

void CPnlEqMidGraph::UpdateGraphics() {
  ReadDependencies({&fFreq, &fGain, &fBW});
}

void CPnlEqMidGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  const short ym = S(round(0.5f * (H - 2)));
  // The gain factor uses 0.45 of the height for 64 steps, so the curve stays inside the frame at
  // both extremes. Gain 64 is the centre and draws flat.
  const float ky = 0.45f * (H - 2) / 64, kx = (W - 6) / 128;
  MoveTo(0, ym);
  BackLineTo(T(W), ym);
  const float fx = fFreq * kx + 2, bw = fBW * kx;
  // The added 4 pixels on each side keep a visible base even when the bandwidth is 0.
  const int a = round(fx - 0.7f * bw - 4), c = round(fx), b = round(fx + 0.7f * bw + 4);
  const short yp = S(round(ym - (fGain - 64) * ky));
  const short m1 = S(a + (c - a) / 2), m2 = S(c + (b - c) / 2);
  MoveTo(-1, ym);
  BorderLineTo(S(a), ym);
  // Both handles of a flank sit on the centre line at its midpoint. The curve thus leaves the line
  // smoothly and comes to a point at yp.
  const TPixel p[6] = {{m1, ym}, {m1, ym}, {S(c), yp}, {m2, ym}, {m2, ym}, {S(b), ym}};
  BorderPolyBezierTo(p, 6);
  BorderLineTo(T(W), ym);
  FillUnderInner(inner);
  EndGraph(inner);
}

CPnlEqHiLoGraph::CPnlEqHiLoGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 3) {
  SetSize(56, 31);
}

void CPnlEqHiLoGraph::UpdateGraphics() {
  ReadDependencies({&fFreq, &fGain, &fType});
}

void CPnlEqHiLoGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  const short ym = S(round(0.5f * (H - 2)));
  // Reserves 10 pixels on either side, so a frequency of 0 puts the bend at x = 10 and not on the
  // frame.
  const float ky = 0.45f * (H - 2) / 64, kx = (W - 2 - 20) / 128;
  const short yg = S(round(ym - (fGain - 64) * ky));
  const float f = fFreq * kx + 10;
  MoveTo(0, ym);
  BackLineTo(T(W), ym);
  // Type 0 shifts the part left of the bend and type 1 the part right of it. Both ramps are 16
  // pixels wide with handles at the middle, one per level, which makes them level at each end.
  // Another type leaves just the centre line.
  if (fType == 0) {
    const short a = S(round(f - 16)), c = S(round(f));
    MoveTo(-1, yg);
    BorderLineTo(a, yg);
    const TPixel p[3] = {{S(c - 8), yg}, {S(c - 8), ym}, {c, ym}};
    BorderPolyBezierTo(p, 3);
    BorderLineTo(T(W), ym);
  } else if (fType == 1) {
    const short a = S(round(f)), c = S(round(16 + f));
    MoveTo(0, ym);
    BorderLineTo(a, ym);
    const TPixel p[3] = {{S(a + 8), ym}, {S(a + 8), yg}, {c, yg}};
    BorderPolyBezierTo(p, 3);
    BorderLineTo(T(W), yg);
  }
  FillUnderInner(inner);
  EndGraph(inner);
}

// ---------------------------------------------------------------- vocoder

CPnlVocoderGraph::CPnlVocoderGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 16) {
  SetSize(194, 47);
}

void CPnlVocoderGraph::UpdateGraphics() {
  ReadDependencies(fPatch, 16);
}

void CPnlVocoderGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  for (int i = 0; i < 16; ++i) {
    // 0 means no connection; other values count the target columns from 1.
    if (fPatch[i] == 0) continue;
    // Columns are 12 pixels apart, and the line runs from one row below the copied area to one
    // above it. Entry 0 with value 3 goes from (6, 45) to (30, -1).
    MoveTo(S(12 * i + 6), 45);
    SingleLineTo(S(12 * (fPatch[i] - 1) + 6), -1);
  }
  EndGraph(inner);
}

// ---------------------------------------------------------------- envelopes

const CRGBColor CPnlADSRGraphABC::kSustainColor(0xC800, 0xC800, 0x0000);

CPnlADSRGraphABC::CPnlADSRGraphABC(CGroupView* module, int x, int y, unsigned char dependencies)
    : CPnlGraphABC(module, x, y, dependencies) {
  SetSize(70, 28);
  // LineTo adds this margin when it draws, so the shape code below counts from its own corner and
  // must not add it again.
  fOrigin = TPixel{kShapeMargin, kShapeMargin};
}

void CPnlADSRGraphABC::Draw() {
  const CLocalRect inner = BeginGraph();
  if (fInvert == 0) DrawNormal();
  else DrawInverted();
  EndGraph(inner);
}

// The shape is laid out in the inner area less a margin of kShapeMargin
// pixels: its first and last columns and its top and bottom rows then lie
// three pixels inside the frame. Laid out in the view's size they fell on
// the frame and past the inner area, and an envelope of the default values
// (no attack, full sustain, no release) showed as an empty box.
float CPnlADSRGraphABC::ShapeWidth() const { return fViewWidth - 2.0f - 2 * kShapeMargin; }
float CPnlADSRGraphABC::ShapeHeight() const { return fViewHeight - 2.0f - 2 * kShapeMargin; }

void CPnlADSRGraphABC::DrawNormal() {
  const float W = ShapeWidth(), H = ShapeHeight();
  // Decay is scaled by 127 - fS and release by fS, so for values up to 127 the attack, decay and
  // release take at most 254 of these 461 units. The sustain line always keeps the rest.
  const float k = (W - 3) / 461, a = 1 + fA * k;
  const int xa = round(a);
  MoveTo(1, T(H - 2));
  // An attack no wider than its starting column has no room for an arc and is drawn as an upright
  // line.
  if (fAt == 1 || ((fAt == 0 || fAt == 2) && xa <= 1)) {
    SingleLineTo(S(xa), 1);
  } else if (fAt == 0) {
    // The ellipse is centred near the bottom right of the attack, so this curve starts steep and
    // levels off at the top.
    ArcTo(1, 2 * H - 3, 2 * xa, 1, xa, 1, 1, H - 1, xa, 1);
  } else if (fAt == 2) {
    // Here the centre is at the top left, giving the opposite bend: level first, then steep.
    ArcTo(2 - xa, 2 - H, 1 + xa, H - 2, 1, H - 1, xa, 1, xa, 1);
  }
  // Sustain 127 gives row 1 and sustain 0 gives row H - 2.
  const int ys = round((H - 2) - fS * (H - 3) / 127);
  const int xd = round(a + (127 - fS) * fD * k / 127);
  bool straight = false;
  // A decay needs some width and some drop to show as an arc; otherwise an upright line goes
  // straight to the sustain level.
  if (xd - xa > 1 && ys > 2) {
    ArcTo(xa, ys, 2 * xd - xa, 2 - ys, -100, 1, xd, 100, xd, ys);
  } else {
    SingleLineTo(S(xa), S(ys));
    straight = true;
  }
  // Steps off the upright line in column 1, so the sustain colour does not paint over its end.
  if (straight && xa < 2) MoveTo(2, S(ys));
  const int xr = round(fS / 127.0f * fR * k);
  LineTo(T(W - 2 - xr), S(ys), kSustainColor);
  // A quarter ellipse centred on the right edge at sustain level, so the release falls fast at
  // first and then flattens. Too narrow or too low, it becomes a straight line.
  if (xr > 2 && ys < H - 3)
    ArcTo(W - 2 - xr, H - 2, W - 2 + xr, 2 * ys - H + 2, 0, ys, W - 2, 100, W - 2, H - 2);
  else
    SingleLineTo(T(W - 2), T(H - 2));
}

// The normal shape with y replaced by H - 1 - y: it starts at row 1, and sustain 127 lies at row H
// - 2. Changes to the one usually need their counterpart in the other.
void CPnlADSRGraphABC::DrawInverted() {
  const float W = ShapeWidth(), H = ShapeHeight();
  const float k = (W - 3) / 461, a = 1 + fA * k;
  const int xa = round(a);
  MoveTo(1, 1);
  if (fAt == 1 || ((fAt == 0 || fAt == 2) && xa <= 1)) {
    SingleLineTo(S(xa), T(H - 2));
  } else if (fAt == 0) {
    // The bounding rays trade places compared with the normal shape, because a mirrored arc turns
    // the other way and ArcTo always samples toward growing angles.
    ArcTo(1, H - 1, 2 * xa, -H, 1, 1, xa, H - 1, xa, H - 2);
  } else if (fAt == 2) {
    ArcTo(2 - xa, 1, 1 + xa, 2 * H, xa, H - 1, 1, -10, xa, H - 2);
  }
  const int ys = round(1 + fS * (H - 3) / 127);
  const int xd = round(a + (127 - fS) * fD * k / 127);
  bool straight = false;
  if (xd - xa > 1 && ys < H - 3) {
    ArcTo(xa, ys, 2 * xd - xa, 2 * H - 2 - ys, xd, 0, -100, H - 1, xd, ys);
  } else {
    SingleLineTo(S(xa), S(ys));
    straight = true;
  }
  if (straight && xa == 1) MoveTo(2, S(ys));
  const int xr = round(fS / 127.0f * fR * k);
  LineTo(T(W - 2 - xr), S(ys), kSustainColor);
  if (xr > 2 && ys > 1)
    ArcTo(W - 2 - xr, 1, W - 2 + xr, 2 * ys, W - 2, 0, 0, ys, W - 2, 1);
  else
    SingleLineTo(T(W - 2), 1);
}

CPnlADSRGraph::CPnlADSRGraph(CGroupView* module, int x, int y) : CPnlADSRGraphABC(module, x, y, 6) {}

void CPnlADSRGraph::UpdateGraphics() {
  ReadDependencies({&fA, &fD, &fS, &fR, &fAt, &fInvert});
}

// The attack shape is fixed to the straight line and is not among the parameters read.
CPnlModEnvGraph::CPnlModEnvGraph(CGroupView* module, int x, int y) : CPnlADSRGraphABC(module, x, y, 5) { fAt = 1; }

void CPnlModEnvGraph::UpdateGraphics() {
  ReadDependencies({&fA, &fD, &fS, &fR, &fInvert});
}

CPnlADEnvGraph::CPnlADEnvGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 2) { SetSize(41, 25); }

void CPnlADEnvGraph::UpdateGraphics() {
  ReadDependencies({&fA, &fD});
}

void CPnlADEnvGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  // Both times at 127 add up to 254, so the longest envelope just fills the width.
  const float k = (W - 3) / 254, a = 1 + fA * k;
  const int xa = round(a);
  MoveTo(1, T(H - 2));
  SingleLineTo(S(xa), 1);
  const int dl = round(fD * k), xe = round(a + dl);
  // A decay of one pixel or less cannot hold an arc and drops straight down.
  if (dl > 1) ArcTo(xe - dl, H - 2, xe + dl, 4 - H, -100, 1, xe, 100, xe, H - 2);
  else SingleLineTo(S(xe - dl), T(H - 2));
  SingleLineTo(T(W), T(H - 2));
  EndGraph(inner);
}

CPnlAHDEnvGraph::CPnlAHDEnvGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 3) {
  SetSize(72, 28);
}

void CPnlAHDEnvGraph::UpdateGraphics() {
  ReadDependencies({&fA, &fH, &fD});
}

void CPnlAHDEnvGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  // Three stages of up to 127 share 381 units, so at full times the decay ends at the right edge.
  const float k = (W - 2) / 381, a = 1 + fA * k;
  const int xa = round(a);
  MoveTo(1, T(H - 2));
  SingleLineTo(S(xa), 1);
  const int xh = round(a + fH * k);
  SingleLineTo(S(xh), 1);
  const int dl = round(fD * k);
  if (dl > 2) ArcTo(xh, 4 - H, xh + 2 * dl, H - 1, 0, 2, xh + dl, 100, xh + dl, H - 2);
  else SingleLineTo(S(xh), T(H - 2));
  SingleLineTo(T(W - 2), T(H - 2));
  EndGraph(inner);
}

CPnlMultiEnvGraph::CPnlMultiEnvGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 11) {
  SetSize(84, 28);
}

void CPnlMultiEnvGraph::UpdateGraphics() {
  ReadDependencies({&fL1, &fL2, &fL3, &fL4, &fT1, &fT2, &fT3, &fT4, &fT5, &fSP, &fP});
}

void CPnlMultiEnvGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  // Five times of 127 come to 635 of 715 units, so some width is left for the sustain plateau even
  // then.
  const float k = (W - 8) / 715, ky = (H - 3) / 127;
  const unsigned char times[5] = {fT1, fT2, fT3, fT4, fT5};
  int X[5], x[6];
  x[0] = 1;
  int sum = 0;
  for (int i = 0; i < 5; ++i) {
    // The extra pixel makes a stage with time 0 still move one column to the right.
    X[i] = round(times[i] * k) + 1;
    sum += times[i];
  }
  x[1] = X[0];
  for (int i = 2; i <= 5; ++i) x[i] = x[i - 1] + X[i - 1];
  int L[6];
  // With fP at 0 the envelope starts and ends at level 64, the middle line, and otherwise at the
  // bottom.
  L[0] = fP == 0 ? round(64 * ky) : 0;
  const unsigned char levels[4] = {fL1, fL2, fL3, fL4};
  for (int i = 0; i < 4; ++i) L[i + 1] = round(levels[i] * ky);
  L[5] = L[0];
  auto yOf = [H](int level) { return T((H - 2) - level); };
  // Width of the plateau. The stages end at about sum * k + 5, so adding D brings the last point
  // to W - 2.
  const int D = round((W - 4) - sum * k) - 3;

  TPixel p[15];
  // Lays out three points per stage: two handles and the end. A rise stays level at first and
  // steepens toward its end; a fall starts steep and flattens. The first stage takes the rising
  // form and the last the falling form whatever their direction.
  for (int i = 1; i <= 5; ++i) {
    const int h = (L[i] - L[i - 1]) / 2;
    TPixel* c = p + 3 * (i - 1);
    if (i == 1) {
      c[0] = {S((1 + X[0]) / 2), yOf(L[0])};
      c[1] = {S(x[1]), S(yOf(L[0]) - h)};
    } else if (i < 5 && L[i] > L[i - 1]) {
      c[0] = {S(x[i - 1] + X[i - 1] / 2), yOf(L[i - 1])};
      c[1] = {S(x[i]), S(yOf(L[i - 1]) - h)};
    } else {
      c[0] = {S(x[i - 1]), S(yOf(L[i - 1]) - h)};
      c[1] = {S(x[i - 1] + X[i - 1] / 2), yOf(L[i])};
    }
    c[2] = {S(x[i]), yOf(L[i])};
  }

  if (fP == 0) {
    const short mid = S(round((H - 2) * 0.5f));
    MoveTo(1, mid);
    BackLineTo(T(W - 2), mid);
  }
  MoveTo(1, yOf(L[0]));
  auto stage = [&](int i) {
    const int rise = L[i] - L[i - 1];
    // Straight lines serve all stages when fP is 0, the rising ones when it is 2, and any stage
    // too narrow or too flat for a curve to show.
    if (fP == 0 || (fP == 2 && rise > 0) || X[i - 1] < 2 || std::abs(rise) < 2) {
      const TPixel& end = p[3 * i - 1];
      SingleLineTo(end.x, end.y);
    } else {
      SinglePolyBezierTo(p + 3 * (i - 1), 3);
    }
  };
  // A sustain place outside 1..4 draws no plateau.
  const int s = fSP <= 4 ? fSP : 0;
  if (s == 0) {
    for (int i = 1; i <= 5; ++i) stage(i);
  } else {
    // Moves everything after stage s right by the plateau width. For s = 2 this starts at p[6], so
    // the end of stage 2 in p[5] stays where the plateau begins.
    for (int j = 3 * s; j < 15; ++j) p[j].x = S(p[j].x + D);
    for (int i = 1; i <= s; ++i) stage(i);
    LineTo(S(x[s] + D), yOf(L[s]), CPnlADSRGraphABC::kSustainColor);
    for (int i = s + 1; i <= 5; ++i) stage(i);
  }
  // Without a plateau the stages can end well before the edge; this carries the final level
  // across.
  SingleLineTo(T(W - 1), yOf(L[5]));
  EndGraph(inner);
}

// ---------------------------------------------------------------- LFOs

CPnlLFOGraphABC::CPnlLFOGraphABC(CGroupView* module, int x, int y, unsigned char dependencies)
    : CPnlGraphABC(module, x, y, dependencies) {
  SetSize(49, 20);
}

void CPnlLFOGraphABC::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  // Pixels per cycle, so fFreq has to be above zero: the loops below advance by P and would not
  // end otherwise.
  const float P = (W - 2) / fFreq;
  // The wave starts up to one cycle left of the view, which shifts it without needing a partial
  // first cycle. Phase 64 is half a cycle.
  const int x0 = round(-P * fPhase * 0.0078125f);
  const int yc = round((H - 3) * 0.5f);
  const float ym = H * 0.5f - 1;
  const short bottom = T(H - 3);
  switch (fType) {
    case 0:
      MoveTo(0, S(yc));
      SingleLineTo(T(W - 2), S(yc));
      break;
    case 1: {
      const double w = 2 * kPi / P;
      // Plotted column by column; 1 - sin puts the crest at row 0.
      MoveTo(0, S(round(static_cast<float>(yc * (1 - std::sin(-x0 * w))))));
      for (int x = 1; x < W - 1; ++x) SingleLineTo(S(x), T(yc * (1 - std::sin(w * (x - x0)))));
      break;
    }
    case 2:
      MoveTo(S(x0), T(ym));
      for (float x = static_cast<float>(x0); x < W - 2; x += P) {
        SingleLineTo(S(round(x + P / 4)), 0);
        SingleLineTo(S(round(x + 3 * P / 4)), bottom);
        SingleLineTo(S(round(x + P)), T(ym));
      }
      break;
    case 3:
      MoveTo(S(x0), T(ym));
      // Whole cycles are drawn until the right edge is passed, and the surplus is not copied by
      // EndGraph.
      for (float x = static_cast<float>(x0); x < W - 2; x += P) {
        SingleLineTo(S(round(x + P / 2)), 0);
        SingleLineTo(S(round(x + P / 2)), bottom);
        SingleLineTo(S(round(x + P)), T(ym));
      }
      break;
    case 4:
      MoveTo(S(x0), bottom);
      for (float x = static_cast<float>(x0); x < W - 2; x += P) {
        SingleLineTo(S(round(x)), 0);
        SingleLineTo(S(round(x + P)), bottom);
      }
      break;
    case 5: {
      // A width of 64 gives equal high and low parts.
      const float pw = P * fWidth * 0.0078125f;
      MoveTo(S(x0), bottom);
      for (float x = static_cast<float>(x0); x < W - 2; x += P) {
        SingleLineTo(S(round(x)), 0);
        SingleLineTo(S(round(x + pw)), 0);
        SingleLineTo(S(round(x + pw)), bottom);
        SingleLineTo(S(round(x + P)), bottom);
      }
      break;
    }
    default:
      break;
  }
  EndGraph(inner);
}

CPnlLFOAGraph::CPnlLFOAGraph(CGroupView* module, int x, int y) : CPnlLFOGraphABC(module, x, y, 2) {
  fWidth = 64;
  fFreq = 1.0f;
}

void CPnlLFOAGraph::UpdateGraphics() {
  if (!ReadDependencies({&fPhase, &fType})) return;
  // Runs just after a fresh read; shifting the stored phase on every call would make the wave
  // wander.
  fPhase = ShiftPhase(fPhase);
  fType = static_cast<unsigned char>(fType + 1);
}

CPnlLFOBGraph::CPnlLFOBGraph(CGroupView* module, int x, int y) : CPnlLFOGraphABC(module, x, y, 2) {
  fFreq = 1.0f;
  // The shape is fixed to the pulse, the one type that uses fWidth.
  fType = 5;
}

void CPnlLFOBGraph::UpdateGraphics() {
  if (ReadDependencies({&fPhase, &fWidth})) fPhase = ShiftPhase(fPhase);
}

CPnlSlaveLFOAGraph::CPnlSlaveLFOAGraph(CGroupView* module, int x, int y) : CPnlLFOGraphABC(module, x, y, 3) {
  fWidth = 64;
}

void CPnlSlaveLFOAGraph::UpdateGraphics() {
  if (!TakeExternalChange()) return;
  // Twelve steps double the rate, since 0.693 is close to ln 2: 64 shows one cycle, 76 about two
  // and 52 about half of one.
  fFreq = static_cast<float>(std::exp(0.693 * (GetParamValue(0) - 64) / 12));
  fPhase = ShiftPhase(GetParamValue(1));
  fType = static_cast<unsigned char>(GetParamValue(2) + 1);
  Invalidate(true);
}

// ---------------------------------------------------------------- shapers

CPnlDistAGraph::CPnlDistAGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 2) { SetSize(39, 39); }

void CPnlDistAGraph::UpdateGraphics() {
  ReadDependencies({&fSymmetric, &fLevel});
}

void CPnlDistAGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  const float m = H * 0.5f - 1;
  // Distance of the clipping level from the top. Level 0 clips at the very edge, and 127 brings it
  // down to the middle.
  const int c = round(m * fLevel / 127);
  MoveTo(0, T(m));
  BackLineTo(T(W), T(m));
  MoveTo(T(m), 0);
  BackLineTo(T(m), T(H));
  MoveTo(T(W), S(c));
  SingleLineTo(T(W - c - 1), S(c));
  SingleLineTo(S(c), T(H - c - 2));
  // The symmetric form clips the lower half as well. The other one lets the diagonal run on into
  // the corner, since c + 1 columns and c + 1 rows remain.
  if (fSymmetric != 0) SingleLineTo(-1, T(H - c - 2));
  else SingleLineTo(-1, T(H - 1));
  EndGraph(inner);
}

CPnlDistBGraph::CPnlDistBGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 1) { SetSize(39, 39); }

void CPnlDistBGraph::UpdateGraphics() {
  if (!TakeExternalChange()) return;
  fLevel = static_cast<float>(GetParamValue(0)) / 127.0f;
  Invalidate(true);
}

void CPnlDistBGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  // Maps u from -0.25 to 0.25 onto the full inner width.
  const float h0 = (H - 2) * 0.5f, s = (W - 2) / 0.5f;
  const short axis = T(std::floor(h0));
  MoveTo(0, axis);
  BackLineTo(T(W - 2), axis);
  MoveTo(axis, 0);
  BackLineTo(axis, T(H - 2));
  const float g = static_cast<float>(fLevel);
  const double b = g <= 0 ? 1.0 : 16.0 * g;
  // The slope of this cubic is zero at u = 1 / (16g), where it reaches 2/3 for any g above 0. The
  // level lines at both sides therefore join it without a corner.
  auto f = [g, b](double u) { return b * u - 4096.0 * g * g * g * u * u * u / 3; };
  if (g <= 0) {
    for (int i = -10; i <= 10; ++i) {
      const float u = i * 0.025f;
      const short px = S(round(h0 + s * u)), py = S(round(h0 - s * f(u)));
      if (i == -10) MoveTo(px, py);
      else SingleLineTo(px, py);
    }
  } else {
    // The scale k is at least 0.375, because 0.375 * 2/3 = 0.25 is exactly half the height. For g
    // below 1/6, k equals a and the slope at the centre is 1, which leads smoothly into the
    // straight line drawn for g = 0.
    const double a = 1 / (16.0 * g), step = a / 10, k = std::max(a, 0.375);
    const short yLeft = S(round(h0 - s * k * f(-a)));
    MoveTo(-2, yLeft);
    SingleLineTo(S(round(h0 + s * -a)), yLeft);
    for (int i = -9; i <= 10; ++i) {
      const float u = i * step;
      SingleLineTo(S(round(h0 + s * u)), T(std::ceil(h0 - s * k * f(u))));
    }
    SingleLineTo(T(W), T(std::ceil(h0 - s * k * f(a))));
  }
  EndGraph(inner);
}

CPnlWrapGraph::CPnlWrapGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 1) { SetSize(39, 39); }

void CPnlWrapGraph::UpdateGraphics() {
  if (!TakeExternalChange()) return;
  fGain = 1 + GetParamValue(0) * 0.125f;
  Invalidate(true);
}

// Draws a line folded back at the top and bottom edges. The right half is built from the centre
// outward, and each piece is repeated point-mirrored on the left.
void CPnlWrapGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  const float c = (H - 2) * 0.5f;
  MoveTo(0, T(c));
  BackLineTo(T(W - 2), T(c));
  MoveTo(T(c), 0);
  BackLineTo(T(c), T(H - 2));
  const float gain = static_cast<float>(fGain);
  // One full piece covers half the height in dx columns. For hx = 18 and a gain of 2.5, dx is 7.2
  // and the pieces end at x = 7.2, 14.4 and 18.
  const float hx = (W - 3) * 0.5f, hy = (H - 3) * 0.5f, dx = hx / gain;
  const int n = static_cast<int>(gain);
  float x = 0, y = hy;
  auto piece = [&](float px, float py) {
    MoveTo(S(round(hx + px)), S(round(py)));
    SingleLineTo(S(round(hx + x)), S(round(y)));
    MoveTo(S(round(hx - px)), T((H - 3) - round(py)));
    SingleLineTo(S(round(hx - x)), T((H - 3) - round(y)));
  };
  for (int i = 1; i <= n; ++i) {
    const float px = x, py = y;
    x += dx;
    // The direction repeats every four pieces: up to the top edge, two down to the bottom, one
    // back to the middle.
    if (i % 4 == 0 || i % 4 == 1) y -= hy;
    else y += hy;
    piece(px, py);
  }
  const float fraction = gain - n;
  const float px = x, py = y;
  // The remainder of the gain gives a shortened last piece that ends exactly at the edge. Its
  // direction test is the one above written for piece n + 1.
  x += dx * fraction;
  if (n % 4 == 0 || n % 4 == 3) y -= hy * fraction;
  else y += hy * fraction;
  piece(px, py);
  EndGraph(inner);
}

// ---------------------------------------------------------------- dynamics

CPnlAmpProcGraph::CPnlAmpProcGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 3) {
  SetSize(56, 31);
}

void CPnlAmpProcGraph::UpdateGraphics() {
  ReadDependencies(iParam, 3);
}

void CPnlAmpProcGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth, H = fViewHeight;
  const int xb = round(iParam[1] * (W - 2) / 127);
  const float ym = (H - 2) * 0.5f;
  // A value of 24 keeps its side level; each step away from it moves the far end by 2 pixels.
  const int gl = (iParam[0] - 24) * 2, gr = (iParam[2] - 24) * 2;
  MoveTo(1, T(ym));
  BackLineTo(T(W - 2), T(ym));
  MoveTo(S(xb), T(ym));
  // The far ends lie a fixed distance from the breakpoint, outside the view, so moving the
  // breakpoint does not alter the slopes.
  SingleLineTo(T(xb - W - 3), T(ym - gl));
  MoveTo(S(xb), T(ym));
  SingleLineTo(T(xb + W - 1), T(ym - gr));
  EndGraph(inner);
}

// The table has three step sizes: 0 to 9 give 1.0 to 1.9, 10 to 24 give 2.0 to 4.8, and 25 to 34
// give 5.0 to 9.5. From 35 the same steps return ten times larger, so 35 gives 10 and 45 gives 20.
float CPnlCompressorGraph::RatioConvert(unsigned short value) {
  const int r = value % 35;
  const int t = r < 10 ? 10 + r : (r < 25 ? 20 + 2 * (r - 10) : 50 + 5 * (r - 25));
  return value < 35 ? t / 10.0f : static_cast<float>(t);
}

CPnlCompressorGraph::CPnlCompressorGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 9) {
  SetSize(47, 47);
}

void CPnlCompressorGraph::UpdateGraphics() {
  ReadDependencies(iParam, 9);
}

void CPnlCompressorGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth;
  // Level 0 sits at the top right. A level v maps to x = xR + v and y = -v, and 48 units are
  // visible.
  const float xR = W - 3, ratio = RatioConvert(iParam[3]);
  float T0 = iParam[2] - 42.0f;
  const float L = iParam[5] - 24.0f, R = iParam[4] - 42.0f;
  float G = 0;
  // Lifts the curve so that an input at R comes out at R again. With T0 = -20, R = 0 and ratio 2,
  // the compressed output would be -10, so G is 10. The lift is limited to 42.
  if (R > T0) G = std::min((R - T0) - (R - T0) / ratio, 42.0f);
  // The ceiling is lowered by G beforehand because the whole curve is raised by G when drawn,
  // which puts it back at L.
  const float L2 = L - G;
  if (L2 < T0) T0 = L2;
  // Input at which the compressed line meets the ceiling. In the example with L = 0, L2 is -10 and
  // K is 2 * 10 - 20 = 0.
  const float K = ratio * (L2 - T0) + T0;
  MoveTo(T(xR + R), 0);
  BackLineTo(T(xR + R), 48);
  MoveTo(T(xR), T(-R));
  BackLineTo(T(xR - 48), T(-R));
  MoveTo(T(xR), 0);
  BackLineTo(T(xR - 48), 48);
  if (iParam[8] != 0) {
    MoveTo(T(xR), 0);
    SingleLineTo(T(xR - 48), 48);
  } else {
    const int yg = -round(G);
    MoveTo(T(1 + xR), S(yg - round(L2)));
    SingleLineTo(T(xR + round(K)), S(yg - round(L2)));
    SingleLineTo(T(xR + round(T0)), S(yg - round(T0)));
    SingleLineTo(T(xR - 48), S(48 + yg));
  }
  EndGraph(inner);
}

CPnlExpanderGraph::CPnlExpanderGraph(CGroupView* module, int x, int y) : CPnlGraphABC(module, x, y, 9) {
  SetSize(47, 47);
}

void CPnlExpanderGraph::UpdateGraphics() {
  ReadDependencies(iParam, 9);
}

void CPnlExpanderGraph::Draw() {
  const CLocalRect inner = BeginGraph();
  const float W = fViewWidth;
  const float xR = W - 3, ratio = RatioConvert(iParam[3]);
  float T0 = iParam[2] - 87.0f;
  const float Gt = iParam[4] - 87.0f;
  // The threshold may not lie below the gate level; raising it makes the sloped part vanish.
  if (T0 < Gt) T0 = Gt;
  // Output at the gate level. For T0 = -20, Gt = -40 and ratio 2 it is -60, and below that input
  // the line drops straight down.
  const float K = ratio * (Gt - T0) + T0;
  MoveTo(T(xR), 0);
  BackLineTo(T(xR - 48), 48);
  if (iParam[8] != 0) {
    MoveTo(T(xR), 0);
    SingleLineTo(T(xR - 48), 48);
  } else {
    MoveTo(T(1 + xR), -1);
    // Half a pixel per unit here, so that the 87 units below 0 fit the view.
    SingleLineTo(T(xR + round(0.5f * T0)), S(-round(0.5f * T0)));
    SingleLineTo(T(xR + round(0.5f * Gt)), S(-round(0.5f * K)));
    SingleLineTo(T(xR + round(0.5f * Gt)), 48);
  }
  EndGraph(inner);
}

// ---------------------------------------------------------------- note sequencer

namespace {
constexpr int16_t kNoteGraphWidth = 204;
constexpr int16_t kNoteGraphHeight = 72;
constexpr int16_t kBarWidth = 11;
// The bar takes the last 11 of the 204 columns.
constexpr int16_t kBarOffset = 193;
constexpr uint32_t kScrollBarBitmap = 271;
constexpr int kBarTrack = 51;  // track rows above the thumb at value 0
constexpr int kThumb = 11;
}  // namespace

const CRGBColor CPnlNoteSeqGraph::kNoteBackColor(0xDC00, 0xDC00, 0xDC00);
const CRGBColor CPnlNoteSeqGraph::kNoteBarColor(0x0000, 0x0000, 0x0000);

// Keeps a plain pointer back to the graph that contains it as a member. Value changes do not
// repaint the bar; the graph draws it at the end of its own Draw.
CSeqScrollBar::CSeqScrollBar(CPnlNoteSeqGraph* graph) : CControlView(graph), fMamaMia(graph) {
  SetInvalidateMode(kInvalidateNothing);
}

// The view's own destructor takes it out of the graph's list.
CSeqScrollBar::~CSeqScrollBar() = default;

void CSeqScrollBar::SetValue(int value) {
  if (value != fValue) fValue = static_cast<unsigned char>(value);
}

// Puts the bar together from three strips whose heights always total 72: 51 - v above the thumb,
// 11 for the thumb and v + 10 below. A larger value moves the thumb up.
void CSeqScrollBar::Draw() {
  const CLocalRect r = GetRect();
  const int v = std::min<int>(fValue, kMaxValue);
  CCanvas canvas(GetCanvasSpec());
  const TBitmapID bitmap(kScrollBarBitmap);
  canvas.DrawBitmap(r.fLeft, r.fTop, bitmap, 0, 0, kBarWidth, S(kBarTrack - v));
  canvas.DrawBitmap(r.fLeft, S(r.fTop + kBarTrack - v), bitmap, 0, 72, kBarWidth, kThumb);
  canvas.DrawBitmap(r.fLeft, S(r.fTop + kBarTrack + kThumb - v), bitmap, 0, S(kBarTrack + kThumb - v), kBarWidth,
                    S(v + 10));
}

void CSeqScrollBar::Click(const CClickSpec& click) {
  const CLocalRect r = GetRect();
  const int v = std::min<int>(fValue, kMaxValue);
  const int dy = click.GetY() - r.fTop;
  const int db = r.fBottom - 1 - click.GetY();
  // A click above the thumb scrolls up a step and one below it scrolls down; the limits match the
  // strips in Draw.
  if (dy < kBarTrack - v) {
    fMamaMia->StepScroll(+1);
  } else if (db < v + 10) {
    fMamaMia->StepScroll(-1);
  } else if (BeginMouseCapture() && !CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown()) {
    fGrabY = CMouse::GetState().fY;
    fDrawnY = fGrabY;
  }
}

void CSeqScrollBar::Idle() {
  if (!DoesViewHaveMouseCapture()) return;
  const int16_t m = CMouse::GetState().fY;
  // Works on the movement since the last call, so fDrawnY has to be updated each time. Moving up
  // means a smaller y and a larger value.
  fMamaMia->BarScroll(static_cast<unsigned char>(ClipValue(fValue + (fDrawnY - m), 0, kMaxValue)));
  fDrawnY = m;
}

void CSeqScrollBar::Release() {
  if (!DoesViewHaveMouseCapture()) return;
  // Dragging changes the position without storing it; the result is stored once, here.
  fMamaMia->EndOfScroll();
  EndMouseCapture();
}

void CSeqScrollBar::SetMouseCursor() { CMouse::SetArrowShape(); }

CPnlNoteSeqGraph::CPnlNoteSeqGraph(CGroupView* owner, int x, int y)
    : CPnlGraphABC(owner, x, y, 16), fScrollBar(this) {
  SetSize(kNoteGraphWidth, kNoteGraphHeight);
  // Comes after SetSize, as the bar is placed relative to the graph's rectangle.
  PositionSubViews();
  UpdateScrollBar();
}

CPnlNoteSeqGraph::~CPnlNoteSeqGraph() = default;

// The stored bytes may be out of range, so drawing code should use these limited values in place
// of fZoom and fScroll.
int CPnlNoteSeqGraph::Zoom() const { return std::clamp<int>(fZoom, 1, 6); }
int CPnlNoteSeqGraph::ScrollPos() const { return std::clamp<int>(fScroll, 0, MaxScroll()); }

void CPnlNoteSeqGraph::PositionSubViews() {
  CLocalRect r = GetRect();
  r.SetWidth(kBarWidth);
  r.MoveRight(kBarOffset);
  fScrollBar.Position(&r);
}

bool CPnlNoteSeqGraph::IsOnScrollBar(const CLocalPoint& point) const {
  return fScrollBar.GetRect().IsPointIn(point.fX, point.fY);
}

void CPnlNoteSeqGraph::DoContextMenu(const CLocalPoint&) {}

void CPnlNoteSeqGraph::SetMouseCursor() {
  // Tests the same key as OnClick, so the cursor shows which way a click will zoom.
  CMouse::SetUserShape(CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown() ? kZoomOutCursor : kZoomInCursor);
}

bool CPnlNoteSeqGraph::OnClick(short x, short y) {
  if (IsOnScrollBar(CLocalPoint(x, y))) {
    fScrollBar.Click(CClickSpec(CClickSpec::kClick, x, y, CTimer::GetSystemMS(),
                                CModifierKeyStatus::GetCurrentStatus()));
  } else {
    StepZoom(CModifierKeyStatus::GetCurrentStatus().IsDragCopyKeyDown() ? -1 : +1);
  }
  return true;
}

// Treated like a first click, so quick clicking zooms one step each time.
bool CPnlNoteSeqGraph::OnSecondClick(short x, short y) { return OnClick(x, y); }

bool CPnlNoteSeqGraph::GetCustomRequestedChange(CCustomData& data) {
  // Answers just while RequestStore is running. The order, zoom then scroll, must agree with
  // SetCustomData and GetCustomData.
  if (!fRequestChangeFlag) return false;
  data.WriteCustomUBYTE(fZoom);
  data.WriteCustomUBYTE(fScroll);
  UpdateScrollBar();
  fDrawFlag = true;
  return true;
}

void CPnlNoteSeqGraph::SetCustomData(const CCustomData& data) {
  // Kept as stored; drawing and gestures limit them (Zoom, ScrollPos).
  fZoom = data.ReadCustomUBYTE();
  fScroll = data.ReadCustomUBYTE();
  UpdateScrollBar();
  fDrawFlag = true;
}

void CPnlNoteSeqGraph::GetCustomData(CCustomData& data) const {
  data.WriteCustomUBYTE(fZoom);
  data.WriteCustomUBYTE(fScroll);
}

void CPnlNoteSeqGraph::UpdateGraphics() {
  ReadDependencies(fNote, 16);
  // Covers changes of zoom or scroll, which do not arrive as parameters and so are not noticed by
  // ReadDependencies.
  if (fDrawFlag) {
    Invalidate(true);
    fDrawFlag = false;
  }
}

unsigned char CPnlNoteSeqGraph::GetScrollValue() const {
  // Scales the position to the 0 to 41 travel of the thumb, rounding down.
  return static_cast<unsigned char>(std::clamp<int>(static_cast<int>(ScrollPos() * 41.0 / MaxScroll()), 0, 41));
}

void CPnlNoteSeqGraph::UpdateScrollBar() { fScrollBar.SetValue(GetScrollValue()); }

void CPnlNoteSeqGraph::RequestStore() {
  // Raised around the call so that GetCustomRequestedChange delivers data for this request and no
  // other.
  fRequestChangeFlag = true;
  if (CCustomContainerInterface* owner = GetContainer()) owner->CustomRequestChange();
  fRequestChangeFlag = false;
}

void CPnlNoteSeqGraph::StepZoom(short d) {
  const int zo = Zoom();
  const int z = std::clamp(zo + d, 1, 6);
  // At a limit nothing happens, unless the stored byte itself is out of range: a stored 9 counts
  // as 6 and is then replaced by 6.
  if (z == zo && z == fZoom) return;
  // Set before scrolling, because a store triggered by ScrollBy writes both values.
  fZoom = static_cast<unsigned char>(z);
  // Keeps the middle of the window in place. The zoom is stored even when
  // the scroll position stays.
  if (!ScrollBy(round((70.0f / zo - 70.0f / z) * 0.5f))) RequestStore();
}

// Steps get finer as the notes get larger: six notes at zoom 1, one at zoom 6.
void CPnlNoteSeqGraph::StepScroll(short d) { Scroll(static_cast<short>(d * (7 - Zoom()))); }

void CPnlNoteSeqGraph::Scroll(short d) { ScrollBy(d); }

// Returns whether a store was made, so that StepZoom can make its own when the position stayed the
// same.
bool CPnlNoteSeqGraph::ScrollBy(int d) {
  const int s = std::clamp(fScroll + d, 0, MaxScroll());
  bool stored = false;
  if (s != fScroll) {
    fScroll = static_cast<unsigned char>(s);
    RequestStore();
    stored = true;
  }
  UpdateScrollBar();
  return stored;
}

void CPnlNoteSeqGraph::BarScroll(unsigned char v) {
  const int smax = MaxScroll();
  // Rounds up so that GetScrollValue, which rounds down, returns the same thumb value. With a
  // maximum of 58, v = 20 gives 28.3 and so 29, which maps back to 20; 28 would map to 19 and the
  // thumb would slip.
  const int s = std::min(static_cast<int>(smax * v / 41.0 + 0.99), smax);
  if (s == fScroll) return;
  fScroll = static_cast<unsigned char>(s);
  UpdateScrollBar();
  Invalidate(true);
}

void CPnlNoteSeqGraph::EndOfScroll() { RequestStore(); }

// Gives the range of notes in the window, for example 1 to 12 at zoom 6 and scroll 0, since 70 / 6
// is 11.
void CPnlNoteSeqGraph::GetRndRange(unsigned char& low, unsigned char& high) const {
  const int lowNote = std::clamp(ScrollPos() + 1, 0, 127);
  low = static_cast<unsigned char>(lowNote);
  high = static_cast<unsigned char>(std::clamp(lowNote + 70 / Zoom(), 0, 127));
}

void CPnlNoteSeqGraph::Draw() {
  CLocalRect r = GetRect();
  // Leaves the bar's columns out, so that the frame and the copied bitmap do not cover it.
  r.fRight = S(r.fRight - kBarWidth);
  const CLocalRect inner = BeginGraph(r, kNoteBackColor);
  const int z = Zoom(), s = ScrollPos();
  for (int i = 0; i < 12; ++i) {
    // One guide line per octave, a pixel above the bar that note 12i + 4 would have.
    const int y = 71 - z * (12 * i + 4 - s);
    if (y < 0 || y >= 70) continue;
    MoveTo(0, S(y));
    BackLineTo(192, S(y));
  }
  for (int i = 1; i <= 15; ++i) {
    MoveTo(S(12 * i - 1), 1);
    BackLineTo(S(12 * i - 1), 69);
  }
  for (int i = 0; i < 16; ++i) {
    const int n = fNote[i];
    // A note is z pixels high and higher notes lie further up. At zoom 1 and scroll 0, note 5
    // fills the row from 67 to 68.
    const int top = 72 - z * (n - s), bottom = 72 - z * (n - 1 - s);
    const short left = S(12 * i);
    // A note wholly above the window is shown as an arrow at the top edge, and one wholly below it
    // as an arrow at the bottom.
    if (bottom < 0) {
      MoveTo(left, 5);
      BackLineTo(S(left + 5), 0);
      BackLineTo(S(left + 10), 5);
      BackLineTo(left, 5);
    } else if (top > 69) {
      MoveTo(left, 64);
      BackLineTo(S(left + 5), 69);
      BackLineTo(S(left + 10), 64);
      // DrawRect is called on the bitmap directly, without the null test that LineTo makes.
      BackLineTo(left, 64);
    } else if (fScratchPad != nullptr) {
      const CLocalRect bar(left, S(top), S(left + 11), S(bottom));
      fScratchPad->DrawRect(&bar, kNoteBarColor);
    }
  }
  EndGraph(inner);
  fScrollBar.Draw();
}
