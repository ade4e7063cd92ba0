#pragma once
// Curved cables: a cable hangs as a cubic Bezier curve between its ends,
// whose inner control points are turned by an angle that depends on the
// ends and on the renderer's shake number, so that cables look loosely
// laid and a shake rearranges them. The curve is sampled at 5 to 20
// points snapped towards whole pixels, and the straight pieces between
// them go to the segment drawers. The same ends, colour and shake number
// always give the same pixels.

#include "portable/Cables/RenderStraightLine.h"

class CRenderSnakeABC : public CRenderSegmentLineABC {
 public:
  static constexpr int kTListSize = 21;

  CRenderSnakeABC(const CCableSpec& spec, ECableColor color, unsigned char shake);

  // The curve's parameters t[0..n) from the end T (t = 0) to F (t = 1),
  // and the control values c1x, c2x, dx, c1y, c2y, dy relative to F.
  void BuildSegmentList(float* t, unsigned short& n, int32_t* control, unsigned char shake) const;
  // The control points next to F and next to T, absolute.
  void GetControlpoints(int32_t* c1x, int32_t* c1y, int32_t* c2x, int32_t* c2y,
                        unsigned char shake) const;

  // How many curve points a cable of this length starts with: 5 to 20.
  static unsigned short GetPointCount(float length);
  static void GetAngels(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float* a1, float* a2);
  static void MovePoint(int32_t x, int32_t y, float angle, float distance, int32_t* outX,
                        int32_t* outY);
  static float TwistAngel(float angle, float twist);
  static float GetBezier(float t, float p1, float p2, float p3);
  static float GetLength(float x1, float y1, float x2, float y2);

 protected:
  // Builds the pieces with `add(piece)` and sets the bounding box; on a
  // failure the pieces made so far are deleted and the failure passes on.
  template <typename Add>
  void Build(unsigned char shake, const Add& add);
};

class CRender3DSnake : public CRenderSnakeABC {
 public:
  CRender3DSnake(const CCableSpec& spec, ECableColor color, unsigned char shake);
};

class CRenderSlimSnake : public CRenderSnakeABC {
 public:
  CRenderSlimSnake(const CCableSpec& spec, ECableColor color, unsigned char shake);
};
