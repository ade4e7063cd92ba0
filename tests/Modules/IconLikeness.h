#pragma once
// How much two palette icons look alike to someone who does not read the
// tool tip: two measures on the drawing (the dark pixels inside the
// icon's frame), each 0 for the same drawing and 1 for drawings with
// nothing in common.
//
// - Out of focus: both drawings blurred as seen from a little farther
//   away, one laid over the other at the best offset of up to two columns
//   and a row. A figure moved by a pixel, or bent a little, stays close.
// - Stretched: the columns of one drawing matched in order to the columns
//   of the other, each column as many times as fits best, as the same
//   figure drawn earlier, later, wider or narrower would match: a pulse
//   early or late, short or long, is still a pulse.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace iconlikeness {

// The drawing inside a 16 x 15 icon's frame: columns 2 to 13, rows 2 to 12.
constexpr int kColumns = 12, kRows = 11;
using TInk = std::array<std::array<double, kColumns>, kRows>;  // [row][column], 1 inked

// The drawing of the icon whose top-left pixel is (left, top); `dark`
// tells an inked pixel from (x, y).
template <typename TIsDark>
TInk InkOf(int left, int top, TIsDark dark) {
  TInk ink{};
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) ink[y][x] = dark(left + 2 + x, top + 2 + y) ? 1 : 0;
  return ink;
}

inline double Mass(const TInk& ink) {
  double sum = 0;
  for (const auto& row : ink)
    for (double v : row) sum += v;
  return sum;
}

inline TInk Blurred(const TInk& ink) {
  constexpr int kRadius = 2;
  constexpr double kSigma = 1.0;
  TInk out{};
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      if (ink[y][x] == 0) continue;
      for (int dy = -kRadius; dy <= kRadius; ++dy)
        for (int dx = -kRadius; dx <= kRadius; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx >= 0 && yy >= 0 && xx < kColumns && yy < kRows)
            out[yy][xx] += std::exp(-(dx * dx + dy * dy) / (2 * kSigma * kSigma));
        }
    }
  return out;
}

inline double OutOfFocus(const TInk& a, const TInk& b) {
  const TInk fa = Blurred(a), fb = Blurred(b);
  const double mass = Mass(fa) + Mass(fb);
  if (mass == 0) return 0;
  auto at = [](const TInk& ink, int x, int y) {
    return x >= 0 && y >= 0 && x < kColumns && y < kRows ? ink[y][x] : 0.0;
  };
  double best = std::numeric_limits<double>::max();
  for (int sy = -1; sy <= 1; ++sy)
    for (int sx = -2; sx <= 2; ++sx) {
      double apart = 0;
      for (int y = -1; y < kRows + 1; ++y)
        for (int x = -2; x < kColumns + 2; ++x) apart += std::abs(at(fa, x, y) - at(fb, x - sx, y - sy));
      best = std::min(best, apart);
    }
  return best / mass;
}

inline double Stretched(const TInk& a, const TInk& b) {
  // Each column as its ink blurred up and down, so a row's offset costs
  // less than a different figure.
  constexpr double kSigma = 0.7;
  using TColumns = std::array<std::array<double, kRows>, kColumns>;
  auto columns = [](const TInk& ink) {
    TColumns c{};
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x)
        if (ink[y][x] != 0)
          for (int r = 0; r < kRows; ++r)
            c[x][r] += std::exp(-(r - y) * (r - y) / (2 * kSigma * kSigma));
    return c;
  };
  const TColumns ca = columns(a), cb = columns(b);
  double mass = 0;
  for (int x = 0; x < kColumns; ++x)
    for (int r = 0; r < kRows; ++r) mass += ca[x][r] + cb[x][r];
  if (mass == 0) return 0;
  // The cheapest matching of the columns in order (each at least once).
  constexpr double kNone = std::numeric_limits<double>::max();
  std::array<std::array<double, kColumns + 1>, kColumns + 1> cost;
  for (auto& row : cost) row.fill(kNone);
  cost[0][0] = 0;
  for (int i = 1; i <= kColumns; ++i)
    for (int j = 1; j <= kColumns; ++j) {
      double step = 0;
      for (int r = 0; r < kRows; ++r) step += std::abs(ca[i - 1][r] - cb[j - 1][r]);
      cost[i][j] = step + std::min({cost[i - 1][j - 1], cost[i - 1][j], cost[i][j - 1]});
    }
  return cost[kColumns][kColumns] / mass;
}

}  // namespace iconlikeness
