// A full redraw of a patch area's cables: 150 cables of typical lengths in
// the default shaded curved style onto a 1600 x 1000 32-bit bitmap. Beside
// it, the same curves as antialiased 3-pixel polylines drawn by QPainter
// into a QImage of the same size and depth; BM_CablesAgainstQPainter
// reports our time over QPainter's as "ratio". Goal: a full redraw under
// 8 ms, at or below QPainter's time.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

#include "Core/Graphics/Bitmap.h"
#include "portable/Cables/CableRenderer.h"
#include "portable/Cables/RenderSnake.h"

using namespace NSRavlin;

namespace {

constexpr int16_t kWidth = 1600;
constexpr int16_t kHeight = 1000;
constexpr int kCables = 150;

// Connector pairs as a patch lays them: mostly short hops to a
// neighbouring module, some across the area.
void AddCables(CCableRenderer& renderer) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> x(20, kWidth - 20), y(20, kHeight - 20), near(-180, 180),
      far(0, 9), colour(0, 6);
  for (int i = 0; i < kCables; ++i) {
    const int x0 = x(random), y0 = y(random);
    int x1, y1;
    if (far(random) < 2) {
      x1 = x(random);
      y1 = y(random);
    } else {
      x1 = std::clamp(x0 + near(random), 0, kWidth - 1);
      y1 = std::clamp(y0 + near(random), 0, kHeight - 1);
    }
    renderer.Add(CConnector(static_cast<unsigned char>(i), 0, true), TPixel{int16_t(x0), int16_t(y0)},
                 CConnector(static_cast<unsigned char>(i), 1, false), TPixel{int16_t(x1), int16_t(y1)},
                 static_cast<ECableColor>(colour(random)));
  }
}

// The curve points of every cable, and its colour.
struct TPolyline {
  QPolygon points;
  QColor colour;
};
std::vector<TPolyline> Polylines(const CCableRenderer& renderer) {
  std::vector<TPolyline> lines;
  for (const auto& cable : renderer.GetCables()) {
    const auto* snake = dynamic_cast<const CRenderSegmentLineABC*>(cable.get());
    if (snake == nullptr) continue;
    TPolyline line;
    const CRGBColor c = CRenderABC::GetRGBColor(cable->GetColor());
    line.colour = QColor(c.fRed >> 8, c.fGreen >> 8, c.fBlue >> 8);
    for (const auto& entry : snake->GetSegments())
      if (const auto* piece = dynamic_cast<const CRenderLineABC*>(entry.get())) {
        if (line.points.isEmpty()) line.points << QPoint(piece->GetSpec().fXFrom, piece->GetSpec().fYFrom);
        line.points << QPoint(piece->GetSpec().fXTo, piece->GetSpec().fYTo);
      }
    lines.push_back(line);
  }
  return lines;
}

void DrawOurs(const CCableRenderer& renderer, CBitmap32& bitmap) {
  renderer.Render(CLocalRect(0, 0, kWidth, kHeight), &bitmap);
}

void DrawQPainter(const std::vector<TPolyline>& lines, QImage& image) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const TPolyline& line : lines) {
    painter.setPen(QPen(line.colour, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line.points);
  }
}

struct TFixture {
  TFixture() : bitmap(kWidth, kHeight), image(kWidth, kHeight, QImage::Format_RGB32) {
    std::srand(7);
    renderer.SetRenderStyle(CCableRenderer::k3DSnake);
    AddCables(renderer);
    lines = Polylines(renderer);
    bitmap.Erase(CRGBColor(0x8000, 0x8000, 0x8000));
    image.fill(QColor(0x80, 0x80, 0x80));
  }
  CCableRenderer renderer;
  std::vector<TPolyline> lines;
  CBitmap32 bitmap;
  QImage image;
};

void BM_Cables3DSnakeRedraw(benchmark::State& state) {
  TFixture f;
  for (auto _ : state) {
    DrawOurs(f.renderer, f.bitmap);
    benchmark::DoNotOptimize(f.bitmap.GetPixelPtr());
  }
}
BENCHMARK(BM_Cables3DSnakeRedraw)->Unit(benchmark::kMillisecond);

void BM_CablesQPainterPolylines(benchmark::State& state) {
  TFixture f;
  for (auto _ : state) {
    DrawQPainter(f.lines, f.image);
    benchmark::DoNotOptimize(f.image.bits());
  }
}
BENCHMARK(BM_CablesQPainterPolylines)->Unit(benchmark::kMillisecond);

// Both in turn; "ratio" is our time over QPainter's (below 1: faster).
void BM_CablesAgainstQPainter(benchmark::State& state) {
  TFixture f;
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, theirs{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    DrawOurs(f.renderer, f.bitmap);
    const auto t1 = Clock::now();
    DrawQPainter(f.lines, f.image);
    const auto t2 = Clock::now();
    ours += t1 - t0;
    theirs += t2 - t1;
    benchmark::DoNotOptimize(f.bitmap.GetPixelPtr());
    benchmark::DoNotOptimize(f.image.bits());
  }
  state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / state.iterations();
  state.counters["qpainter_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / state.iterations();
  state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
}
BENCHMARK(BM_CablesAgainstQPainter)->Unit(benchmark::kMillisecond);

// Building the drawers (a style change or a shake rebuilds them all).
void BM_Cables3DSnakeBuild(benchmark::State& state) {
  for (auto _ : state) {
    CCableRenderer renderer;
    AddCables(renderer);
    benchmark::DoNotOptimize(renderer.GetCables().data());
  }
}
BENCHMARK(BM_Cables3DSnakeBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
