// One 1280 x 1024 scene drawn into a 32-bit bitmap: fills, 1,000 lines,
// 200 bitmap copies and 200 texts. Target: under 5 ms per scene.
// A 4 x 3 BMP made into a colour icon, with each 8-bit port finding its
// own nearest-colour table (0) and with the table shared (1).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Foundation/Media.h"
#include "Core/Graphics/PortGraphic.h"
#include "Core/Graphics/QtGrafPort.h"

using namespace NSRavlin;

namespace {

void DrawScene(CBitmap32& scene, const CBitmap32& tile, const CFontSpec& font) {
  CLocalRect all(0, 0, 1280, 1024);
  scene.DrawRect(&all, CRGBColor::GetMetallicBackground());
  for (int i = 0; i < 40; ++i) {
    // Eight columns 155 apart and five rows 200 apart, each panel 140 x 180. The last, i = 39,
    // spans 1105..1245 by 820..1000 and so stays inside the scene.
    CLocalRect panel(static_cast<int16_t>(20 + (i % 8) * 155), static_cast<int16_t>(20 + (i / 8) * 200),
                     static_cast<int16_t>(160 + (i % 8) * 155), static_cast<int16_t>(200 + (i / 8) * 200));
    scene.DrawRect(&panel, CRGBColor::kLightGray);
    scene.DrawFrame(&panel, CRGBColor::kBlack);
  }
  for (int i = 0; i < 1000; ++i) {
    // The remainders scatter the ends the same way on every run and keep them inside the bitmap: i
    // = 100 runs from (1140, 908) to (480, 28).
    const int16_t x = static_cast<int16_t>((i * 37) % 1280), y = static_cast<int16_t>((i * 91) % 1024);
    const int16_t x2 = static_cast<int16_t>((i * 53 + 300) % 1280),
                  y2 = static_cast<int16_t>((i * 29 + 200) % 1024);
    scene.DrawLine(x, y, x2, y2, (i & 1) ? CRGBColor::kBlue : CRGBColor::kRed);
  }
  // 1216 and 960 are the scene's size less the 64-pixel tile, so each copy lands wholly inside the
  // bitmap.
  for (int i = 0; i < 200; ++i)
    scene.DrawBitmap(static_cast<int16_t>((i * 61) % 1216), static_cast<int16_t>((i * 47) % 960), &tile);
  for (int i = 0; i < 200; ++i)
    scene.DrawText(static_cast<int16_t>((i * 71) % 1150), static_cast<int16_t>(20 + (i * 43) % 1000),
                   "Osc A Pitch 64", font, CRGBColor::kBlack);
}

void BM_RasterScene(benchmark::State& state) {
  CBitmap32 scene(1280, 1024);
  CBitmap32 tile(64, 64);
  tile.Erase(CRGBColor::kGreen);
  CLocalRect knob(16, 16, 48, 48);
  tile.DrawRect(&knob, CRGBColor::kVeryDarkGray);
  const CFontSpec font("Geneva", 9);
  DrawScene(scene, tile, font);  // glyphs made once, before timing
  for (auto _ : state) {
    DrawScene(scene, tile, font);
    benchmark::DoNotOptimize(scene.GetPixelPtr());
  }
}
BENCHMARK(BM_RasterScene)->Unit(benchmark::kMillisecond);

// A 24-bit BMP of 4 x 3 pixels in as many colours.
std::vector<unsigned char> SmallBmp() {
  // Four pixels of three bytes make 12, already the multiple of four a BMP row needs, so no
  // padding. With the 14-byte file header and 40-byte info header the whole is 90 bytes.
  const int width = 4, height = 3, rowBytes = 12;
  std::vector<unsigned char> d(54 + rowBytes * height, 0);
  // BMP numbers are stored low byte first: 90 becomes 5A 00 00 00.
  auto put32 = [&d](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  d[0] = 'B';
  d[1] = 'M';
  put32(2, static_cast<uint32_t>(d.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  d[26] = 1;
  d[28] = 24;
  // Since 37 is odd, the 36 bytes all differ modulo 256, so no two pixels share a colour; the
  // first is 206, 243, 24.
  for (size_t i = 54; i < d.size(); ++i) d[i] = static_cast<unsigned char>(i * 37);
  return d;
}

void BM_ColourIconFromBmp(benchmark::State& state) {
  CGrafPort::ShareInverseTables(state.range(0) != 0);
  const std::vector<unsigned char> bmp = SmallBmp();
  for (auto _ : state) {
    CMemoryMedia media(static_cast<int32_t>(bmp.size()));
    std::memcpy(media.GetBufferPtr(), bmp.data(), bmp.size());
    std::unique_ptr<CMacColorIcon> icon(CBMPUtils::MacLoadBMP32IntoCIcon(&media));
    benchmark::DoNotOptimize(icon.get());
  }
  // The switch outlives the function, so sharing goes back on; otherwise the run with 0 would
  // leave it off for later benchmarks.
  CGrafPort::ShareInverseTables(true);
}
BENCHMARK(BM_ColourIconFromBmp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
