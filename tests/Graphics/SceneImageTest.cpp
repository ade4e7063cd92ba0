// One scene with every drawing primitive, written as a picture for a
// person to look at (raster_scene.png in the working folder).

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>

#include "Core/Graphics/GraphicUtils.h"
#include "Graphics/GraphicsTestSupport.h"

using namespace NSRavlin;
using namespace gfxtest;

// Paints a 480 x 320 scene back to front on one 32-bit bitmap, then saves it as a PNG. Later calls
// paint over earlier ones, so the order of the calls decides what stays visible. Almost all of the
// result is left to the eye; the code itself checks that the save worked and that one pixel is
// red.
TEST(SceneImage, EveryPrimitiveInOnePicture) {
  CBitmap32 scene(480, 320);
  scene.Erase(CRGBColor::GetMetallicBackground());
  // Fills and frames.
  CLocalRect panel(10, 10, 230, 150);
  scene.DrawRect(&panel, CRGBColor::kLightGray);
  DrawOutwardButtonStyleMetallicFrame(&scene, &panel);
  // Lies inside the panel (10..230 by 10..150), so it must be drawn after the panel's fill or that
  // fill would cover it.
  CLocalRect sunk(20, 60, 220, 140);
  DrawThickInwardMetallicFrame(&scene, &sunk);
  CLocalRect box(30, 70, 90, 130);
  scene.DrawRect(&box, CRGBColor::kRed);
  // Same rectangle as the fill, so the black border replaces the outermost red pixels; drawn the
  // other way round, the fill would hide it.
  scene.DrawFrame(&box, CRGBColor::kBlack);
  // Lines in every direction.
  for (int i = 0; i < 12; ++i)
    scene.DrawLine(160, 100, static_cast<int16_t>(160 + 50 * ((i % 4) - 1.5)),
                   static_cast<int16_t>(100 + 12 * ((i / 4) - 1) * 3), CRGBColor::kBlue);
  // The fixed coordinate comes first, then the range: x = 240 from y 10 to 150 here, and y = 160
  // from x 10 to 470 in the next call.
  DrawEtchedVerticalLine(&scene, 240, 10, 150);
  DrawEtchedHorizontalLine(&scene, 160, 10, 470);
  // Text.
  CFontSpec font("Geneva", 12), bold("Geneva", 12, true, false, false),
      under("Chicago", 12, false, false, true), mono("Monaco", 10);
  scene.DrawText(20, 30, "Quorvex raster: Geneva 12 \xA5 \x8A", font, CRGBColor::kBlack);
  scene.DrawText(20, 48, "Bold Geneva, underlined Chicago", bold, CRGBColor::kDarkGreen);
  scene.DrawText(250, 30, "Chicago underlined", under, CRGBColor::kBlack);
  scene.DrawText(250, 48, "Monaco 10: 0123456789", mono, CRGBColor::kVeryDarkGray);
  CLocalRect centred(250, 60, 470, 90);
  scene.DrawFrame(&centred, CRGBColor::kDarkGray);
  scene.DrawCentredText(&centred, "centred text", font, CRGBColor::kBlue);
  CLocalRect left(250, 95, 470, 120);
  scene.DrawFrame(&left, CRGBColor::kDarkGray);
  scene.DrawTextAtLeftMiddle(&left, "left middle", font, CRGBColor::kRed);
  CLocalRect wrapped(250, 170, 470, 240);
  scene.DrawFrame(&wrapped, CRGBColor::kDarkGray);
  scene.DrawWrappedText(wrapped,
                        "Wrapped text breaks at word boundaries to fit the width of its "
                        "rectangle and is clipped to it.",
                        CFontSpec("Geneva", 10), CRGBColor::kBlack);
  // Bitmaps: a copy, a transparent copy, and a 16-bit one.
  CBitmap32 tile(40, 40);
  tile.Erase(CRGBColor(0xFF00, 0xFF00, 0));  // yellow, the transparent colour
  CLocalRect dot(10, 10, 30, 30);
  tile.DrawRect(&dot, CRGBColor::kGreen);
  // Runs from top left to bottom right, so the bottom-left corner (0, 39) stays yellow.
  tile.DrawLine(0, 0, 39, 39, CRGBColor::kBlack);
  tile.DrawLine(0, 38, 0, 38, CRGBColor(0xFF00, 0xFF00, 0));
  scene.DrawBitmap(20, 180, &tile);
  scene.DrawTransparentBitmap(80, 180, &tile);
  CBitmap16 tile16(40, 40);
  // Drawing the 32-bit tile into a 16-bit bitmap converts the pixels, and drawing that one into
  // the scene converts them back, so both directions are exercised.
  tile16.DrawBitmap(0, 0, &tile);
  scene.DrawBitmap(140, 180, &tile16);
  // Rubber band: inverted over everything.
  CLocalRect band(15, 170, 190, 230);
  scene.DrawFrameXOR(&band, CRGBColor::kBlack);
  scene.DrawLineXOR(15, 250, 470, 310, CRGBColor::kBlack);

  const std::string path = (std::filesystem::current_path() / "raster_scene.png").string();
  QImage image = scene.MacGetPixMapHandle()->ToImage();
  // Qt picks the PNG format from the file's suffix. A failed save, for instance in a read-only
  // folder, ends the test here.
  ASSERT_TRUE(image.save(QString::fromStdString(path)));
  std::printf("scene written to %s\n", path.c_str());
  // The mask drops the alpha byte. (50, 100) is inside the red box and clear of the blue lines,
  // whose leftmost end is x = 160 - 75 = 85.
  EXPECT_EQ(image.pixel(50, 100) & 0xFFFFFF, 0xFF0000u);
}
