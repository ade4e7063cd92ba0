// A patch window's redraw drawn two ways in one process: through our own
// raster (the canvas on a 32-bit bitmap) and with QPainter into a QImage of
// format RGB32 of the same size, with the same shapes. Each kind of drawing
// is timed alone (fills, blits, masked blits, each with and without a clip
// of several rectangles, lines), then the whole scene: a 1600 x 1000 window
// of 100 module panels as image blits and 150 cables as lines. Goals: the
// scene under 8 ms, and ours at or below QPainter's time for every kind.
// After the runs a table gives the ratio ours / QPainter per kind.
//
// Times are the processor time of the whole process (QPainter may hand
// work to helper threads), so that other work on a shared machine counts
// less. Run on one core, best of several repetitions:
//   taskset -c 0 bench_patch_window --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Graphics/PortGraphic.h"

using namespace NSRavlin;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kPanelWidth = 256;
const int kPanelHeights[] = {60, 75, 90, 105, 120};

// A small deterministic generator, so both sides get the same shapes.
class CSequence {
 public:
  explicit CSequence(uint32_t seed) : fState(seed) {}
  int Next(int lo, int hi) {  // lo..hi inclusive
    fState = fState * 1664525u + 1013904223u;
    return lo + static_cast<int>((fState >> 8) % static_cast<uint32_t>(hi - lo + 1));
  }

 private:
  uint32_t fState;
};

struct SFill {
  QRect fRect;
  QRgb fColor;
};
struct SBlit {
  int fX, fY, fPanel;
};
struct SLine {
  int fX1, fY1, fX2, fY2;
  QRgb fColor;
};

CRGBColor ToColor(QRgb c) {
  return CRGBColor(static_cast<uint16_t>(qRed(c) * 257), static_cast<uint16_t>(qGreen(c) * 257),
                   static_cast<uint16_t>(qBlue(c) * 257));
}

CLocalRect ToLocal(const QRect& r) {
  return CLocalRect(static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
                    static_cast<int16_t>(r.right() + 1), static_cast<int16_t>(r.bottom() + 1));
}

// Everything both sides draw.
struct SScene {
  std::vector<SFill> fFills;
  std::vector<SBlit> fBlits;
  std::vector<SLine> fLines;
  QRegion fClip;  // several rectangles: what a partly covered window repaints

  // Our panels (plain, and with the mask of their transparent colour), and
  // the same pixels as QImages: RGB32, and premultiplied ARGB32 with the
  // mask as alpha.
  std::vector<std::unique_ptr<CBitmap32>> fPanels;
  std::vector<std::unique_ptr<CTransparentBitmap>> fMasked;
  std::vector<QImage> fImages;
  std::vector<QImage> fMaskedImages;

  SScene() {
    CSequence seq(12345);
    const QRgb palette[] = {qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x90), qRgb(0x20, 0x40, 0x80),
                            qRgb(0xF0, 0xE0, 0xB0), qRgb(0x10, 0x10, 0x10), qRgb(0xE0, 0x30, 0x30)};
    // Module panels: 255 wide, 45 to 400 high; then small ones (knobs,
    // LEDs, value boxes).
    for (int i = 0; i < 100; ++i)
      fFills.push_back({QRect(seq.Next(0, kWidth - 255), seq.Next(0, kHeight - 400), 255,
                              seq.Next(45, 400)),
                        palette[i % 6]});
    for (int i = 0; i < 400; ++i)
      fFills.push_back({QRect(seq.Next(0, kWidth - 24), seq.Next(0, kHeight - 24), seq.Next(3, 24),
                              seq.Next(3, 24)),
                        palette[(i + 3) % 6]});
    for (int i = 0; i < 100; ++i)
      fBlits.push_back({seq.Next(-20, kWidth - kPanelWidth + 20), seq.Next(-20, kHeight - 100),
                        i % 5});
    // Cables: mostly long, some short, every direction.
    for (int i = 0; i < 150; ++i) {
      const int x1 = seq.Next(0, kWidth - 1), y1 = seq.Next(0, kHeight - 1);
      const int len = i % 3 == 0 ? 40 : 400;
      fLines.push_back({x1, y1, std::clamp(x1 + seq.Next(-len, len), 0, kWidth - 1),
                        std::clamp(y1 + seq.Next(-len, len), 0, kHeight - 1), palette[(i + 2) % 6]});
    }
    fClip = QRegion(0, 0, kWidth, kHeight)
                .subtracted(QRegion(100, 80, 420, 300))
                .subtracted(QRegion(700, 400, 500, 260))
                .subtracted(QRegion(1300, 50, 200, 700))
                .subtracted(QRegion(300, 700, 300, 200));

    const CRGBColor transparent(0xFFFF, 0, 0xFFFF);
    for (int h : kPanelHeights) {
      auto panel = std::make_unique<CBitmap32>(static_cast<int16_t>(kPanelWidth), static_cast<int16_t>(h));
      panel->Erase(transparent);
      CLocalRect body(2, 0, kPanelWidth - 2, static_cast<int16_t>(h - 1));
      panel->DrawRect(&body, CRGBColor(0xC000, 0xC000, 0xC800));
      panel->DrawFrame(&body, CRGBColor::kBlack);
      for (int k = 0; k < 8; ++k) {
        CLocalRect knob(static_cast<int16_t>(12 + k * 30), 20, static_cast<int16_t>(34 + k * 30), 42);
        panel->DrawRect(&knob, CRGBColor(0x3000, 0x3000, 0x3800));
        CLocalRect hole(static_cast<int16_t>(20 + k * 30), static_cast<int16_t>(h - 14),
                        static_cast<int16_t>(28 + k * 30), static_cast<int16_t>(h - 6));
        panel->DrawRect(&hole, transparent);  // a jack: see-through
      }
      panel->DrawText(8, 12, "Osc A", CFontSpec("Geneva", 9), CRGBColor::kBlack);
      auto masked = std::make_unique<CTransparentBitmap>(panel.get(), 0, 0, kPanelWidth,
                                                         static_cast<int16_t>(h));
      QImage image = panel->MacGetPixMapHandle()->ToImage();
      QImage alpha(kPanelWidth, h, QImage::Format_ARGB32_Premultiplied);
      const CGrafPort* mask = masked->GetMask()->MacGetPixMapHandle();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < kPanelWidth; ++x)
          alpha.setPixel(x, y, mask->GetPixelValue(x, y) ? image.pixel(x, y) : 0u);
      fPanels.push_back(std::move(panel));
      fMasked.push_back(std::move(masked));
      fImages.push_back(image);
      fMaskedImages.push_back(alpha);
    }
  }
};

SScene& Scene() {
  static SScene scene;
  return scene;
}

enum class EKind { kFills, kFillsClipped, kBlits, kBlitsClipped, kMasks, kMasksClipped, kLines, kWindow };

struct SKind {
  EKind fKind;
  const char* fName;
};
const SKind kKinds[] = {
    {EKind::kFills, "fills"},         {EKind::kFillsClipped, "fills clipped"},
    {EKind::kBlits, "CopyBits"},      {EKind::kBlitsClipped, "CopyBits clipped"},
    {EKind::kMasks, "CopyMask"},      {EKind::kMasksClipped, "CopyMask clipped"},
    {EKind::kLines, "lines"},         {EKind::kWindow, "patch window"},
};

bool IsClipped(EKind k) {
  return k == EKind::kFillsClipped || k == EKind::kBlitsClipped || k == EKind::kMasksClipped;
}

void DrawOurs(EKind kind, CBitmap32& target) {
  const SScene& s = Scene();
  CGrafPort* port = target.MacGetPixMapHandle();
  port->SetClip(CPixelRegion(IsClipped(kind) ? s.fClip : QRegion(-32767, -32767, 65534, 65534)));
  switch (kind) {
    case EKind::kFills:
    case EKind::kFillsClipped:
      for (const SFill& f : s.fFills) {
        const CLocalRect r = ToLocal(f.fRect);
        target.DrawRect(&r, ToColor(f.fColor));
      }
      break;
    case EKind::kBlits:
    case EKind::kBlitsClipped:
      for (const SBlit& b : s.fBlits)
        target.DrawBitmap(static_cast<int16_t>(b.fX), static_cast<int16_t>(b.fY), s.fPanels[b.fPanel].get());
      break;
    case EKind::kMasks:
    case EKind::kMasksClipped:
      for (const SBlit& b : s.fBlits)
        target.DrawTransparentBitmap(static_cast<int16_t>(b.fX), static_cast<int16_t>(b.fY),
                                     s.fMasked[b.fPanel].get());
      break;
    case EKind::kLines:
      for (const SLine& l : s.fLines)
        target.DrawLine(static_cast<int16_t>(l.fX1), static_cast<int16_t>(l.fY1), static_cast<int16_t>(l.fX2),
                        static_cast<int16_t>(l.fY2), ToColor(l.fColor));
      break;
    case EKind::kWindow: {
      const CLocalRect all(0, 0, kWidth, kHeight);
      target.DrawRect(&all, CRGBColor(0x8000, 0x8000, 0x8800));
      for (const SBlit& b : s.fBlits)
        target.DrawBitmap(static_cast<int16_t>(b.fX), static_cast<int16_t>(b.fY), s.fPanels[b.fPanel].get());
      for (const SLine& l : s.fLines)
        target.DrawLine(static_cast<int16_t>(l.fX1), static_cast<int16_t>(l.fY1), static_cast<int16_t>(l.fX2),
                        static_cast<int16_t>(l.fY2), ToColor(l.fColor));
      break;
    }
  }
}

void DrawQPainter(EKind kind, QImage& target) {
  const SScene& s = Scene();
  QPainter p(&target);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (IsClipped(kind)) p.setClipRegion(s.fClip);
  switch (kind) {
    case EKind::kFills:
    case EKind::kFillsClipped:
      for (const SFill& f : s.fFills) p.fillRect(f.fRect, QColor(f.fColor));
      break;
    case EKind::kBlits:
    case EKind::kBlitsClipped:
      for (const SBlit& b : s.fBlits) p.drawImage(b.fX, b.fY, s.fImages[b.fPanel]);
      break;
    case EKind::kMasks:
    case EKind::kMasksClipped:
      for (const SBlit& b : s.fBlits) p.drawImage(b.fX, b.fY, s.fMaskedImages[b.fPanel]);
      break;
    case EKind::kLines:
      for (const SLine& l : s.fLines) {
        p.setPen(QColor(l.fColor));
        p.drawLine(l.fX1, l.fY1, l.fX2, l.fY2);
      }
      break;
    case EKind::kWindow:
      p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(0x80, 0x80, 0x88));
      for (const SBlit& b : s.fBlits) p.drawImage(b.fX, b.fY, s.fImages[b.fPanel]);
      for (const SLine& l : s.fLines) {
        p.setPen(QColor(l.fColor));
        p.drawLine(l.fX1, l.fY1, l.fX2, l.fY2);
      }
      break;
  }
}

void BM_Ours(benchmark::State& state, EKind kind) {
  CBitmap32 target(kWidth, kHeight);
  DrawOurs(kind, target);
  for (auto _ : state) {
    DrawOurs(kind, target);
    benchmark::DoNotOptimize(target.GetPixelPtr());
    benchmark::ClobberMemory();
  }
}

void BM_QPainter(benchmark::State& state, EKind kind) {
  QImage target(kWidth, kHeight, QImage::Format_RGB32);
  target.fill(Qt::white);
  DrawQPainter(kind, target);
  for (auto _ : state) {
    DrawQPainter(kind, target);
    benchmark::DoNotOptimize(target.bits());
    benchmark::ClobberMemory();
  }
}

// What a window's paint event does with the redrawn window: its pixels as
// an image for the screen. No QPainter counterpart (QPainter draws into the
// image itself), so no ratio.
void BM_OursToScreen(benchmark::State& state) {
  CBitmap32 target(kWidth, kHeight);
  DrawOurs(EKind::kWindow, target);
  for (auto _ : state) {
    QImage image = target.MacGetPixMapHandle()->ToImage(CPixelRect(0, 0, kWidth, kHeight));
    benchmark::DoNotOptimize(image.constBits());
  }
}

// Pixels that differ between the two sides for one kind, from a white
// start: the shapes are the same, so fills and copies agree exactly; lines
// may differ where the two rasterisers break ties differently.
int DifferingPixels(EKind kind) {
  CBitmap32 ours(kWidth, kHeight);
  DrawOurs(kind, ours);
  QImage theirs(kWidth, kHeight, QImage::Format_RGB32);
  theirs.fill(Qt::white);
  DrawQPainter(kind, theirs);
  const QImage mine = ours.MacGetPixMapHandle()->ToImage();
  int differ = 0;
  for (int y = 0; y < kHeight; ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(mine.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(theirs.constScanLine(y));
    for (int x = 0; x < kWidth; ++x) differ += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
  }
  return differ;
}

// Keeps the console output and remembers each run's time per iteration.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        // The fastest repetition: the one least disturbed by other work.
        const std::string name = r.run_name.function_name;
        const auto it = fTimes.find(name);
        if (it == fTimes.end() || r.GetAdjustedCPUTime() < it->second) fTimes[name] = r.GetAdjustedCPUTime();
      } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        fTimes.try_emplace(r.run_name.function_name, r.GetAdjustedCPUTime());  // aggregates only
      }
  }
  std::map<std::string, double> fTimes;
};

std::string Name(const char* side, const SKind& k) { return std::string(side) + "/" + k.fName; }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Scene();  // images, masks and glyphs made before timing
  for (const SKind& k : kKinds) {
    benchmark::RegisterBenchmark(Name("ours", k).c_str(), BM_Ours, k.fKind)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(Name("QPainter", k).c_str(), BM_QPainter, k.fKind)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
  }
  benchmark::RegisterBenchmark("ours/window to screen image", BM_OursToScreen)
      ->Unit(benchmark::kMicrosecond)
      ->MeasureProcessCPUTime();
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nprocessor time per scene, best run\n%-18s %12s %12s %8s %14s\n", "kind", "ours us",
              "QPainter us", "ratio", "pixels differ");
  for (const SKind& k : kKinds) {
    const auto a = reporter.fTimes.find(Name("ours", k)), b = reporter.fTimes.find(Name("QPainter", k));
    if (a == reporter.fTimes.end() || b == reporter.fTimes.end()) continue;
    std::printf("%-18s %12.1f %12.1f %7.2fx %14d\n", k.fName, a->second, b->second, a->second / b->second,
                DifferingPixels(k.fKind));
  }
  benchmark::Shutdown();
  return 0;
}
