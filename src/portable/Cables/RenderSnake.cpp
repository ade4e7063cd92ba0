/*
 * Turns a cable between two points into a chain of short straight pieces along a curve. A derived
 * constructor calls Build, which has BuildSegmentList choose the curve parameters and control
 * values, then hands each piece to a callback that appends it as a shaded or a slim drawer. The
 * curve is worked out relative to F and followed from T towards F; Build adds F back to get
 * absolute pieces. The curve itself is not kept, just the pieces and their combined bounding box.
 */
#include "portable/Cables/RenderSnake.h"

#include <algorithm>
#include <cmath>

#include "Core/Foundation/Debug.h"

namespace {

constexpr float kPiThird = 1.0471976f;
constexpr float kTwoPiThirds = 2.0943952f;
constexpr float kHalfPi = 1.5707964f;

// Halves go up for negative values too: -2.5 becomes -2.
float Round(float v) { return static_cast<float>(std::floor(v + 0.5)); }

}  // namespace

// The shake number is not used here; the derived constructors pass it to Build.
CRenderSnakeABC::CRenderSnakeABC(const CCableSpec& spec, ECableColor color, unsigned char)
    : CRenderSegmentLineABC(spec, color) {}

unsigned short CRenderSnakeABC::GetPointCount(float length) {
  // A length of 130 gives 13 points, and 30 gives 3, raised to 5. The limit of 20 keeps the list
  // within kTListSize.
  return static_cast<unsigned short>(std::clamp(static_cast<int32_t>(length / 10), 5, 20));
}

float CRenderSnakeABC::GetBezier(float t, float p1, float p2, float p3) {
  const float u = 1 - t;
  // The fourth Bezier term is left out because its point is F, the origin of these relative
  // coordinates. So t = 0 gives p3 and t = 1 gives 0.
  return 3 * t * t * u * p1 + 3 * t * u * u * p2 + u * u * u * p3;
}

float CRenderSnakeABC::GetLength(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// a1 is the direction from point 1 to point 2, a2 the opposite one, wrapped back to at most pi.
// atan covers just the right half plane, hence the shift by pi for dx < 0: (0, 0) to (-10, 10)
// gives -pi/4 + pi = 3pi/4, and a2 = -pi/4.
void CRenderSnakeABC::GetAngels(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float* a1,
                                float* a2) {
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  float a;
  if (dx == 0) {
    a = dy < 1 ? -kHalfPi : kHalfPi;
  } else {
    a = static_cast<float>(std::atan(static_cast<float>(dy) / static_cast<float>(dx)));
    if (dx < 0 && dy >= 0)
      a = static_cast<float>(a + M_PI);
    else if (dx < 0 && dy < 0)
      a = static_cast<float>(a - M_PI);
  }
  float b = static_cast<float>(a + M_PI);
  if (b > M_PI) b = static_cast<float>(b - 2 * M_PI);
  *a1 = a;
  *a2 = b;
}

float CRenderSnakeABC::TwistAngel(float angle, float twist) {
  const auto pi = static_cast<float>(M_PI);
  float v = angle + twist;
  while (v < -pi) v += 2 * pi;
  while (v > pi) v -= 2 * pi;
  // A zigzag without jumps over the wrapped v: 0 at -pi, -pi/3 at -pi/2, pi/3 at 0, -pi/3 at pi/2
  // and 0 at pi. The result thus stays within 60 degrees of the given angle, whatever the twist.
  float f;
  if (v < -kHalfPi)
    f = (-kPiThird) * (v + pi) / kHalfPi;
  else if (v < 0)
    f = -kPiThird + kTwoPiThirds * (v + kHalfPi) / kHalfPi;
  else if (v < kHalfPi)
    f = kPiThird + (-kTwoPiThirds) * v / kHalfPi;
  else
    f = -kPiThird + kPiThird * (v - kHalfPi) / kHalfPi;
  return angle + f;
}

void CRenderSnakeABC::MovePoint(int32_t x, int32_t y, float angle, float distance, int32_t* outX,
                                int32_t* outY) {
  *outX = static_cast<int32_t>(std::floor(distance * std::cos(double(angle)) + x + 0.5));
  *outY = static_cast<int32_t>(std::floor(distance * std::sin(double(angle)) + y + 0.5));
}

void CRenderSnakeABC::GetControlpoints(int32_t* c1x, int32_t* c1y, int32_t* c2x, int32_t* c2y,
                                       unsigned char shake) const {
  const int64_t ex = int64_t(fSpec.fXFrom) - fSpec.fXTo;
  const int64_t ey = int64_t(fSpec.fYFrom) - fSpec.fYTo;
  const float length = std::sqrt(static_cast<float>(ex * ex + ey * ey));
  float aF, aT;
  GetAngels(fSpec.fXFrom, fSpec.fYFrom, fSpec.fXTo, fSpec.fYTo, &aF, &aT);
  // How far the control points stand from their ends: 10 for a length of 30, 29 for a length of
  // 100.
  const float distance = length < 45 ? length / 3 : 9 + length / 5;
  const int32_t s = fSpec.fXFrom + fSpec.fYFrom + fSpec.fXTo + fSpec.fYTo + shake;
  // The sum is taken as radians, so a change of one in a coordinate or in shake can turn the curve
  // quite differently.
  const auto twist = static_cast<float>(2 * M_PI * std::sin(double(s)));
  if (length < 100) {
    // Short cables get a weaker turn: a length of 80 applies 0.64 of it, and anything below about
    // 70 applies half.
    float w = (length / 100) * (length / 100);
    if (w < 0.5f) w = 0.5f;
    aF = aF * (1 - w) + w * TwistAngel(aF, twist);
    aT = aT * (1 - w) + w * TwistAngel(aT, twist);
  } else {
    aF = TwistAngel(aF, twist);
    aT = TwistAngel(aT, twist);
  }
  MovePoint(fSpec.fXFrom, fSpec.fYFrom, aF, distance, c1x, c1y);
  MovePoint(fSpec.fXTo, fSpec.fYTo, aT, distance, c2x, c2y);
}

void CRenderSnakeABC::BuildSegmentList(float* t, unsigned short& n, int32_t* control,
                                       unsigned char shake) const {
  const int32_t xF = fSpec.fXFrom, yF = fSpec.fYFrom, xT = fSpec.fXTo, yT = fSpec.fYTo;
  if (xF == xT && yF == yT) {
    _Assert("renderSnake", 227);
    // With n = 0 the loop in Build adds no piece. Returning here also avoids dividing by a zero
    // length below.
    n = 0;
    return;
  }
  const float length = GetLength(float(xF), float(yF), float(xT), float(yT));
  n = GetPointCount(length);
  float a = -kHalfPi;
  for (int i = 0; i <= n - 2; ++i) {
    // Even steps through a sine put the parameters closer together near T: five points start at
    // about 0, 0.10, 0.35 and 0.65, and the last is set to 1.
    t[i] = static_cast<float>((std::sin(double(a)) + 1) * 0.5);
    a = a + static_cast<float>(M_PI / n);
  }
  t[n - 1] = 1.0f;

  int32_t c1x, c1y, c2x, c2y;
  GetControlpoints(&c1x, &c1y, &c2x, &c2y, shake);
  const float p1x = float(c1x - xF), p2x = float(c2x - xF), p3x = float(xT - xF);
  const float p1y = float(c1y - yF), p2y = float(c2y - yF), p3y = float(yT - yF);
  auto bx = [&](float u) { return GetBezier(u, p1x, p2x, p3x); };
  auto by = [&](float u) { return GetBezier(u, p1y, p2y, p3y); };

  // Each inner parameter moves a little so that its point falls near a
  // whole pixel.
  const float step = static_cast<float>(1 / (5 * GetLength(0, 0, p3x, p3y)));
  for (int i = 1; i <= n - 2; ++i) {
    // The search stays between the midpoints to both neighbours, so the parameters keep their
    // rising order although t[i - 1] has already moved. It tries offsets of 0 to 4 steps on both
    // sides; on equal errors the smaller shift wins.
    const float lo = (t[i - 1] + t[i]) * 0.5f;
    const float hi = (t[i] + t[i + 1]) * 0.5f;
    float bestError = 1000.0f;
    float best = t[i];
    float offset = 0;
    for (int pass = 0; pass < 5 && lo < t[i] - offset && t[i] + offset < hi; ++pass) {
      for (const float u : {t[i] - offset, t[i] + offset}) {
        const float ex = Round(bx(u)) - bx(u);
        const float ey = Round(by(u)) - by(u);
        const float error = ex * ex + ey * ey;
        if (error < bestError) {
          bestError = error;
          best = u;
        }
      }
      offset += step;
    }
    t[i] = best;
  }

  // Consecutive points at least 4 pixels apart.
  int j = 1;
  while (j < n) {
    const float d = GetLength(Round(bx(t[j - 1])), Round(by(t[j - 1])), Round(bx(t[j])), Round(by(t[j])));
    if (d >= 4.0f) {
      ++j;
    } else if (n <= 2) {
      break;
    } else {
      // Drops point j and tests the one that moves into its place against the same predecessor.
      // Two points are kept however close they are.
      std::copy(t + j + 1, t + n, t + j);
      --n;
    }
  }
  control[0] = c1x - xF;
  control[1] = c2x - xF;
  control[2] = xT - xF;
  control[3] = c1y - yF;
  control[4] = c2y - yF;
  control[5] = yT - yF;
}

template <typename Add>
void CRenderSnakeABC::Build(unsigned char shake, const Add& add) {
  float t[kTListSize];
  unsigned short n = 0;
  int32_t c[6] = {};
  try {
    BuildSegmentList(t, n, c, shake);
    const int32_t xF = fSpec.fXFrom;
    const int32_t yF = fSpec.fYFrom;
    // The chain starts at T. A skipped point leaves px and py alone, so the next piece still joins
    // the last one.
    int32_t px = c[2];
    int32_t py = c[5];
    for (int i = 1; i < n; ++i) {
      const auto x = static_cast<int32_t>(Round(GetBezier(t[i], float(c[0]), float(c[1]), float(c[2]))));
      const auto y = static_cast<int32_t>(Round(GetBezier(t[i], float(c[3]), float(c[4]), float(c[5]))));
      if (x == px && y == py) continue;  // no piece of zero length
      add(CCableSpec(CConnector(), CConnector(), xF + px, yF + py, xF + x, yF + y));
      px = x;
      py = y;
    }
  } catch (...) {
    ClearSegmentList();
    throw;
  }
  // Render tests this box before it draws, so it is set once all pieces exist.
  fBoundingBox = GetBoundingRectFromSegments();
}

CRender3DSnake::CRender3DSnake(const CCableSpec& spec, ECableColor color, unsigned char shake)
    : CRenderSnakeABC(spec, color, shake) {
  // Carries the direction from piece to piece, so that a joint can be put at a bend; the first
  // piece gets none.
  ESegmentDir previous = kNoSegmentDir;
  Build(shake, [&](const CCableSpec& piece) { previous = Add3DSegmentLine(piece, color, previous); });
}

CRenderSlimSnake::CRenderSlimSnake(const CCableSpec& spec, ECableColor color, unsigned char shake)
    : CRenderSnakeABC(spec, color, shake) {
  Build(shake, [&](const CCableSpec& piece) { AddSlimSegmentLine(piece, color); });
}
