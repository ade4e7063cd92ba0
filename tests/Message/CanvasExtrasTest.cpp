// Canvas extras: names shortened with ".." to fit (widths from the font
// engine), bitmaps that only darken, platform icons and icons of the
// resource file; and one picture of everything for a person to look at
// (canvas-extras.png in the working folder).

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Graphics/GraphicsClient.h"
#include "Core/Foundation/PortString.h"
#include "Core/Interface/PortWindow.h"
#include "Core/ShellTestSupport.h"
#include "Graphics/GraphicsTestSupport.h"
#include "portable/Utility/ABCIcon.h"
#include "portable/Utility/CanvasEx.h"
#include "portable/Utility/IconResourceFormat.h"
#include "portable/Utility/ResourceIcon.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

// Runs during static initialisation, before main, because googletest only takes global
// environments registered before the tests are run. The framework owns the object and deletes it,
// so nothing here may; the variable exists only to make the call happen.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

constexpr uint32_t kWhite = 0xFFFFFF;

// Widens 0xRRGGBB to 16 bits a channel. Multiplying by 0x101 repeats the byte, so 0x80 becomes
// 0x8080 and 0xFF becomes the full 0xFFFF; a plain shift by 8 would stop at 0xFF00. The mask drops
// the higher channels still present after the shifts.
CRGBColor Color8(uint32_t rgb) {
  auto channel = [](uint32_t c) { return static_cast<uint16_t>((c & 0xFF) * 0x101); };
  return CRGBColor(channel(rgb >> 16), channel(rgb >> 8), channel(rgb));
}

class DrawWindow : public CABCWindow {
 public:
  DrawWindow(int16_t width, int16_t height) {
    SNativeWindowSpec spec;
    spec.fTitle = "canvas extras";
    // The native window has to exist before GetNative() is used for the size below.
    CreateNative(spec);
    AddWindow();
    GetNative()->Size(width, height);
  }
};

// Bitmaps by id, as the application's cache serves them.
class BitmapClient : public CGraphicsClient {
 public:
  // Lends the bitmap and keeps ownership. An id that was never added gives null, which the test of
  // the missing bitmap relies on.
  CABCBitmap* GetBitmap(const CBitmapDest*, TBitmapID id) override {
    auto found = fBitmaps.find(id.GetID());
    return found != fBitmaps.end() ? found->second.get() : nullptr;
  }
  void FlushBitmap(TBitmapID) override {}
  void ScreenBitmapDestChanged(const CBitmapDest*) override {}
  bool GetToolbarFrameHeight(int16_t*) const override { return false; }

  // Adding an id again destroys the bitmap it had, so a pointer returned earlier for that id must
  // not be used any more. The returned pointer is borrowed and lets a test draw into the bitmap
  // before it is used.
  CBitmap32* Add(uint32_t id, int16_t width, int16_t height, uint32_t fill) {
    auto& bitmap = fBitmaps[id];
    bitmap = std::make_unique<CBitmap32>(width, height);
    bitmap->Erase(Color8(fill));
    return bitmap.get();
  }

 private:
  // The bitmaps live on the heap, so pointers handed out stay valid while other ids are added.
  std::map<uint32_t, std::unique_ptr<CBitmap32>> fBitmaps;
};

class CanvasExtras : public gfxtest::GraphicsFixture {
 protected:
  // The order matters: Port() goes through fWindow, so the window must be there before the port is
  // erased. Erasing gives each test a white start, which the checks against kWhite need.
  void SetUp() override {
    GraphicsFixture::SetUp();
    fWindow = std::make_unique<DrawWindow>(360, 240);
    Port()->EraseRect(Port()->GetPortRect());
    CGraphicsClient::SetCurrent(&fClient);
  }
  // Undoes SetUp in reverse. The current client is a plain pointer to a member of this fixture, so
  // it is cleared before the fixture goes away, and the window is gone before the base class tears
  // down.
  void TearDown() override {
    CGraphicsClient::SetCurrent(nullptr);
    fWindow.reset();
    GraphicsFixture::TearDown();
  }

  // Usable only between SetUp and TearDown, as it dereferences fWindow.
  CGrafPort* Port() const { return fWindow->MacGetGrafPort(); }
  uint32_t Pixel(int x, int y) const { return Port()->GetPixelRGB(x, y); }
  // A snapshot of the whole port, row by row, so pixel (x, y) is at y * width + x. Comparing two
  // of them shows that nothing changed anywhere, not just at a few sampled points.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> all;
    for (int y = 0; y < Port()->GetHeight(); ++y)
      for (int x = 0; x < Port()->GetWidth(); ++x) all.push_back(Pixel(x, y));
    return all;
  }
  // Right and bottom are excluded: 0, 0, 40, 40 covers pixels 0 to 39 both ways.
  void Fill(int16_t left, int16_t top, int16_t right, int16_t bottom, uint32_t rgb) {
    CCanvasEx canvas(fWindow->GetCanvasSpec());
    CLocalRect r(left, top, right, bottom);
    canvas.DrawRect(&r, Color8(rgb));
  }

  BitmapClient fClient;
  std::unique_ptr<DrawWindow> fWindow;
};

// Measuring and drawing must use the same font, or the rooms worked out from text widths would not
// match what is drawn.
const CFontSpec kFont("Geneva", 9);

}  // namespace

// ---------------------------------------------------------------- abbreviation

TEST_F(CanvasExtras, AbbreviatesStepByStepWithTheFontsWidths) {
  CCanvasEx canvas(fWindow->GetCanvasSpec());
  // Rooms in the table are computed from measured widths, so the cases hold whatever the font
  // engine's exact widths are.
  auto width = [&](const std::string& s) { return canvas.GetTextWidth(s.c_str(), kFont); };
  // The whole text is kept only if it is narrower than the room, hence the + 1 in the first case.
  // A shortened text may be exactly as wide: with room for "Fil.." the steps stop at "Fil..". The
  // first step only inserts the dots, then one character at a time goes from in front of them. A
  // number at the end stays, with a letter that follows it, as "12a" does. Room 0 never fits, so
  // it runs down to the shortest form, which is returned although it is too wide.
  const struct {
    const char* what;
    std::string text;
    int16_t room;
    std::vector<std::string> steps;  // every text measured, in order
    std::string shown;
  } cases[] = {
      {"fits", "Osc", int16_t(width("Osc") + 1), {"Osc"}, "Osc"},
      {"two letters down to ..", "ab", 0, {"ab", "ab..", "a..", ".."}, ".."},
      {"no digits at the end", "Filter", width("Fil.."),
       {"Filter", "Filter..", "Filte..", "Filt..", "Fil.."}, "Fil.."},
      {"a word, a space and 2", "Osc 2", 0,
       {"Osc 2", "Osc ..2", "Osc..2", "Os..2", "O..2", "..2"}, "..2"},
      {"the number stays", "Osc 2", width("Os..2"), {"Osc 2", "Osc ..2", "Osc..2", "Os..2"}, "Os..2"},
      {"a digit before the last one", "Mix 12a", 0,
       {"Mix 12a", "Mix ..12a", "Mix..12a", "Mi..12a", "M..12a", "..12a"}, "..12a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> measured;
    // This form takes the measuring function as an argument, so the lambda can note each candidate
    // in the order it is tried. That pins down the sequence of steps as well as the result.
    const std::string shown = CCanvasEx::AbbreviateText(c.text, c.room, [&](const std::string& s) {
      measured.push_back(s);
      return width(s);
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(measured, c.steps);
  }
}

TEST_F(CanvasExtras, ATextAsWideAsTheRoomIsAbbreviated) {
  CCanvasEx canvas(fWindow->GetCanvasSpec());
  // The boundary itself: a room equal to the width counts as too small for the whole text, and one
  // pixel more, tried at the end, is enough.
  const int16_t room = canvas.GetTextWidth("Osc", kFont);
  const std::string shown = canvas.AbbreviateText("Osc", room, kFont);
  EXPECT_NE(shown, "Osc");
  // "Osc" has no digits to keep, so the dots come last.
  EXPECT_EQ(shown.substr(shown.size() - 2), "..");
  EXPECT_LE(canvas.GetTextWidth(shown.c_str(), kFont), room);
  EXPECT_EQ(canvas.AbbreviateText("Osc", int16_t(room + 1), kFont), "Osc");
}

// The left-aligned form has 2 pixels less room: a text 2 pixels narrower
// than the rectangle is shortened there and drawn whole when centred. What
// each drew is compared with the plain text drawing of the expected text.
TEST_F(CanvasExtras, LeftAlignedHasTwoPixelsLessRoomThanCentred) {
  CCanvasEx canvas(fWindow->GetCanvasSpec());
  const std::string text = "Envelope";
  // With a text 40 pixels wide the rectangle is 42. The left-aligned form then has room for 40,
  // which is not more than the text, and shortens it; the centred form has 42 and keeps it whole.
  const int16_t width = static_cast<int16_t>(canvas.GetTextWidth(text.c_str(), kFont) + 2);
  // The four rectangles share their x range and height and lie 30 pixels apart, so each drawn row
  // is compared with the row 30 further down.
  const CLocalRect left(10, 10, static_cast<int16_t>(10 + width), 30);
  const CLocalRect leftExpected(10, 40, static_cast<int16_t>(10 + width), 60);
  const CLocalRect centred(10, 70, static_cast<int16_t>(10 + width), 90);
  const CLocalRect centredExpected(10, 100, static_cast<int16_t>(10 + width), 120);
  canvas.DrawLeftAbbreviatedText(left, text, kFont, CRGBColor::kRed);
  canvas.DrawTextAtLeftMiddle(&leftExpected, canvas.AbbreviateText(text, int16_t(width - 2), kFont).c_str(),
                              kFont, CRGBColor::kBlack);
  canvas.DrawCentredAbbreviatedText(centred, text, kFont, CRGBColor::kRed);
  canvas.DrawCentredText(&centredExpected, text.c_str(), kFont, CRGBColor::kBlack);
  // Without this check the pixel comparison would also pass if neither side had been shortened.
  EXPECT_NE(canvas.AbbreviateText(text, int16_t(width - 2), kFont), text);

  int inked = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(Pixel(10 + x, 10 + y), Pixel(10 + x, 40 + y)) << x << "," << y;
      EXPECT_EQ(Pixel(10 + x, 70 + y), Pixel(10 + x, 100 + y)) << x << "," << y;
      // Always black, whatever colour is asked for.
      for (int row : {10, 70}) {
        const uint32_t p = Pixel(10 + x, row + y);
        // Only pure white and pure black are accepted, so a grey edge pixel fails as well as a red
        // one.
        EXPECT_TRUE(p == kWhite || p == 0) << std::hex << p;
        inked += p == 0;
      }
    }
  }
  // Blank rectangles would satisfy every comparison above, so some black must have been drawn.
  EXPECT_GT(inked, 0);
}

// ---------------------------------------------------------------- and-bitmaps

TEST_F(CanvasExtras, AnAndBitmapOnlyDarkens) {
  // The result is the bitwise AND of the two colours, not the darker of them. For the grey case,
  // 0x80 & 0xFF is 0x80, 0x80 & 0xC0 is 0x80, and 0x80 & 0x40 is 0x00, where a minimum would have
  // left 0x40.
  const struct {
    const char* what;
    uint32_t bitmap, below, expected;
  } cases[] = {
      {"white changes nothing", 0xFFFFFF, 0x3366CC, 0x3366CC},
      {"black blackens", 0x000000, 0x3366CC, 0x000000},
      {"grey darkens", 0x808080, 0xFFC040, 0x808000},
      {"each channel on its own", 0xF0F00F, 0x0FF0FF, 0x00F00F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Painted anew for each case, because AND can only clear bits and the result of the case
    // before would otherwise show through.
    Fill(0, 0, 40, 40, c.below);
    fClient.Add(5, 8, 8, c.bitmap);
    {
      CCanvasEx canvas(fWindow->GetCanvasSpec());
      canvas.DrawAndBitmap(10, 10, TBitmapID(5), 0, 0, 8, 8);
    }
    // The first and last pixels covered: 8 pixels from 10 end at 17. The two checks after these
    // look at the neighbours just outside, at 9 and 18.
    EXPECT_EQ(Pixel(10, 10), c.expected);
    EXPECT_EQ(Pixel(17, 17), c.expected);
    EXPECT_EQ(Pixel(9, 10), c.below);
    EXPECT_EQ(Pixel(18, 17), c.below);
  }
}

TEST_F(CanvasExtras, AnAndBitmapCopiesFromItsSourceOffset) {
  Fill(0, 0, 40, 40, 0x808080);
  // Columns 0..2 white, 3..5 black.
  CBitmap32* bitmap = fClient.Add(6, 6, 3, 0xFFFFFF);
  CLocalRect black(3, 0, 6, 3);
  bitmap->DrawRect(&black, CRGBColor::kBlack);
  {
    CCanvasEx canvas(fWindow->GetCanvasSpec());
    // Takes columns 2 to 4 and rows 1 to 2 of the bitmap. Column 2 is white and leaves x 20 grey;
    // columns 3 and 4 are black and land on x 21 and 22. An ignored offset would leave all three
    // grey.
    canvas.DrawAndBitmap(20, 20, TBitmapID(6), 2, 1, 3, 2);
  }
  const uint32_t grey = 0x808080;
  const uint32_t expected[3][5] = {
      {grey, grey, grey, grey, grey},  // row 19: above
      {grey, grey, 0, 0, grey},        // row 20: x 19..23
      {grey, grey, 0, 0, grey},        // row 21
  };
  // Starts one pixel above and to the left of the target and ends one to the right, so drawing
  // past those edges is caught too.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 5; ++column)
      EXPECT_EQ(Pixel(19 + column, 19 + row), expected[row][column]) << column << "," << row;
  EXPECT_EQ(Pixel(21, 22), grey);  // below the two rows
}

TEST_F(CanvasExtras, AMissingAndBitmapIsReportedAndDrawsNothing) {
  Fill(0, 0, 40, 40, 0x3366CC);
  // Taken after the fill, so the only thing that could change it is the call under test.
  const std::vector<uint32_t> before = Pixels();
  testsupport::AssertionRecorder recorder;
  {
    CCanvasEx canvas(fWindow->GetCanvasSpec());
    // No bitmap was added under 99, so the client answers null.
    canvas.DrawAndBitmap(10, 10, TBitmapID(99), 0, 0, 8, 8);
  }
  EXPECT_EQ(recorder.Count(), 1);
  EXPECT_EQ(Pixels(), before);
}

// ---------------------------------------------------------------- platform icons

// A 16 x 16 icon all of opaque red.
CIcon RedIcon() {
  // Each value is alpha, red, green and blue from the top byte down, so the leading FF makes the
  // pixel opaque.
  const std::vector<uint32_t> red(16 * 16, 0xFFFF0000u);
  return CIcon(16, 16, red.data());
}

TEST_F(CanvasExtras, PlatformIconsDrawNormalOrSelectedAndShareOneIcon) {
  CABCIcon empty;
  CABCIcon icon;
  icon.SetIcon(RedIcon());
  // Copied before Destroy(), so that two objects refer to the icon. Destroy() must then empty only
  // the one it is called on.
  CABCIcon copy = icon;
  icon.Destroy();  // the copy keeps its share
  EXPECT_TRUE(icon.GetIcon().IsNull());
  // Three 16 x 16 places with gaps between them, so that one drawing cannot hide another.
  const CLocalRect normal(10, 10, 26, 26), selected(40, 10, 56, 26), none(70, 10, 86, 26);
  {
    CCanvasEx canvas(fWindow->GetCanvasSpec());
    canvas.DrawIcon(normal, copy, false);
    canvas.DrawIcon(selected, copy, true);
    canvas.DrawIcon(none, empty, false);
  }
  EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(25, 25), 0xFF0000u);
  // The right edge of the rectangle is excluded, so x 26 is the first pixel past the icon.
  EXPECT_EQ(Pixel(26, 25), kWhite);
  // The exact selected colour is left open; it only has to differ from the plain icon and from the
  // background.
  EXPECT_NE(Pixel(40, 10), 0xFF0000u);  // the selected look
  EXPECT_NE(Pixel(40, 10), kWhite);
  for (int y = 10; y < 26; ++y)
    for (int x = 70; x < 86; ++x) EXPECT_EQ(Pixel(x, y), kWhite);
}

TEST_F(CanvasExtras, IconsAreDrawnThroughTheClip) {
  CABCIcon icon;
  icon.SetIcon(RedIcon());
  {
    CCanvasEx canvas(fWindow->GetCanvasSpec());
    // CPixelRect takes x, y, width and height, unlike CLocalRect with its four edges. The clip
    // therefore covers x 10 to 17, and the icon must stop before x 18.
    Port()->SetClip(CPixelRegion(CPixelRect(10, 10, 8, 16)));  // the icon's left half
    canvas.DrawIcon(CLocalRect(10, 10, 26, 26), icon, false);
    Port()->SetClip(CPixelRegion(Port()->GetPortRect()));
  }
  EXPECT_EQ(Pixel(17, 20), 0xFF0000u);
  EXPECT_EQ(Pixel(18, 20), kWhite);
}

// ---------------------------------------------------------------- resource icons

namespace {

// A 'cicn' whose left half is drawn in `rgb` and right half is not drawn.
std::vector<unsigned char> ColourIcon(uint32_t rgb) {
  // Four bytes a pixel, row by row: first whether it is drawn, then red, green and blue; 16 * 16 *
  // 4 = 1024 bytes.
  std::vector<unsigned char> data;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool drawn = x < 8;
      data.push_back(drawn ? 0xFF : 0x00);
      // The colour is also written for pixels that are not drawn. A reader that ignored the first
      // byte would paint the right half, and the check at column 14 would fail.
      data.push_back(static_cast<unsigned char>(rgb >> 16));
      data.push_back(static_cast<unsigned char>(rgb >> 8));
      data.push_back(static_cast<unsigned char>(rgb));
    }
  return data;
}

// An 'ICON': the top 8 rows black, the rest white; the left 12 columns drawn.
std::vector<unsigned char> BlackAndWhiteIcon() {
  // One bit a pixel, two bytes a row: 16 rows of image, then 16 rows of mask, 64 bytes in all. A
  // set image bit is black, a set mask bit means drawn.
  std::vector<unsigned char> data;
  for (int y = 0; y < 16; ++y) {
    data.push_back(y < 8 ? 0xFF : 0x00);
    data.push_back(y < 8 ? 0xFF : 0x00);
  }
  for (int y = 0; y < 16; ++y) {
    data.push_back(0xFF);
    // 0xFF and 0xF0 set 12 bits. In the top rows the image is black in columns 12 to 15 too, but
    // the mask keeps them from being drawn.
    data.push_back(0xF0);
  }
  return data;
}

}  // namespace

TEST_F(CanvasExtras, ResourceIconsTakeColourThenBlackAndWhiteThenNothing) {
  const uint32_t below = 0x3366CC;
  // An empty vector means that the resource is not installed. Three bytes stand for damaged data:
  // that kind is reported once and passed over, so a good black and white icon is still drawn
  // after a damaged colour one.
  const struct {
    const char* what;
    std::vector<unsigned char> colour, blackAndWhite;
    uint32_t topLeft, bottomLeft, right;  // at (0, 0), (0, 15) and (14, 0) of the icon
    int assertions;
  } cases[] = {
      {"unknown id", {}, {}, below, below, below, 0},
      {"colour", ColourIcon(0x11AA22), {}, 0x11AA22, 0x11AA22, below, 0},
      {"colour before black and white", ColourIcon(0x11AA22), BlackAndWhiteIcon(), 0x11AA22, 0x11AA22, below, 0},
      {"black and white", {}, BlackAndWhiteIcon(), 0x000000, kWhite, below, 0},
      {"damaged colour, then black and white", {1, 2, 3}, BlackAndWhiteIcon(), 0x000000, kWhite, below, 1},
      {"damaged black and white", {}, {1, 2, 3}, below, below, below, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so that no resource of one case is found by the next.
    gfxtest::MemoryAppResFile file;
    if (!c.colour.empty()) file.Set(IconResourceFormat::kColorIconType, 300, c.colour);
    if (!c.blackAndWhite.empty()) file.Set(IconResourceFormat::kBlackAndWhiteIconType, 300, c.blackAndWhite);
    Fill(0, 0, 60, 60, below);
    const std::vector<uint32_t> before = Pixels();
    testsupport::AssertionRecorder recorder;
    {
      CCanvasEx canvas(fWindow->GetCanvasSpec());
      // The icon's (0, 0) falls on pixel (20, 20), its (0, 15) on (20, 35) and its (14, 0) on (34,
      // 20), which are the points read below.
      CResourceIcon(300).DrawIcon(canvas, CLocalRect(20, 20, 36, 36), false);
    }
    EXPECT_EQ(recorder.Count(), c.assertions);
    EXPECT_EQ(Pixel(20, 20), c.topLeft);
    EXPECT_EQ(Pixel(20, 35), c.bottomLeft);
    EXPECT_EQ(Pixel(34, 20), c.right);
    // An untouched top left corner marks the cases in which nothing may be drawn, so there the
    // whole port has to be unchanged.
    if (c.topLeft == below) {
      EXPECT_EQ(Pixels(), before);
    }
  }
}

TEST_F(CanvasExtras, TheResourceFileHoldsBothKindsOfTheFlashIcons) {
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  const int16_t file = MacGetApplicationResFile();
  for (int16_t id : {1000, 1001}) {
    const auto* colour = MacFindResource(file, PackStringToLong("cicn"), id);
    const auto* blackAndWhite = MacFindResource(file, PackStringToLong("ICON"), id);
    // These two stop the test instead of going on, since the pointers are dereferenced right
    // after.
    ASSERT_NE(colour, nullptr) << id;
    ASSERT_NE(blackAndWhite, nullptr) << id;
    EXPECT_EQ(colour->size(), IconResourceFormat::kColorIconBytes);
    EXPECT_EQ(blackAndWhite->size(), IconResourceFormat::kBlackAndWhiteIconBytes);
    EXPECT_FALSE(CResourceIcon::LoadIcon(id).IsNull());
  }
}

// ---------------------------------------------------------------- the picture

TEST_F(CanvasExtras, OnePictureOfEverything) {
  ASSERT_TRUE(testsupport::UseApplicationResourceFile());
  // Black-and-white only copies of the flash icons under ids of their own.
  const int16_t file = MacGetApplicationResFile();
  for (int16_t id : {1000, 1001}) {
    const auto* blackAndWhite = MacFindResource(file, PackStringToLong("ICON"), id);
    ASSERT_NE(blackAndWhite, nullptr);
    // Ids 2000 and 2001 get no colour icon here, so drawing them falls back to black and white
    // even though the originals have both kinds.
    testsupport::InstallResource("ICON", static_cast<int16_t>(id + 1000),
                                 std::string(blackAndWhite->begin(), blackAndWhite->end()));
  }
  // A bitmap: a grey ramp from white to black with a black ring.
  CBitmap32* ramp = fClient.Add(8, 120, 36, 0xFFFFFF);
  for (int16_t x = 0; x < 120; ++x) {
    // Runs from 255 at x 0 to 0 at x 119. In between the division rounds down: x 60 gives 15300 /
    // 119 = 128, so the level is 127.
    const uint32_t level = 255 - x * 255 / 119;
    CLocalRect column(x, 0, static_cast<int16_t>(x + 1), 36);
    // The multiplication copies the level into all three channels, 127 becoming 0x7F7F7F.
    ramp->DrawRect(&column, Color8(level * 0x010101));
  }
  CLocalRect ring(44, 4, 76, 32);
  ramp->DrawFrame(&ring, CRGBColor::kBlack);

  CCanvasEx canvas(fWindow->GetCanvasSpec());
  const CFontSpec label("Geneva", 9);
  Fill(0, 0, 360, 240, 0xECECEC);
  // Abbreviated texts, left-aligned and centred, in narrowing boxes.
  const int16_t widths[] = {110, 64, 44, 30, 14};
  int16_t x = 8;
  for (int16_t width : widths) {
    CLocalRect left(x, 8, static_cast<int16_t>(x + width), 24);
    CLocalRect centred(x, 28, static_cast<int16_t>(x + width), 44);
    canvas.DrawRect(&left, CRGBColor::kWhite);
    canvas.DrawRect(&centred, CRGBColor::kWhite);
    canvas.DrawLeftAbbreviatedText(left, "Oscillator 12", label, CRGBColor::kRed);
    canvas.DrawCentredAbbreviatedText(centred, "Filter Bank", label, CRGBColor::kRed);
    x = static_cast<int16_t>(x + width + 6);
  }
  // The ramp over a pattern of coloured stripes.
  const uint32_t stripes[] = {0xFF4040, 0x40C040, 0x4060FF, 0xFFD020};
  // Sixteen stripes of 10 pixels, from x 8 to 168; the colours repeat every four.
  for (int16_t i = 0; i < 16; ++i) Fill(static_cast<int16_t>(8 + 10 * i), 56, static_cast<int16_t>(18 + 10 * i), 104, stripes[i % 4]);
  // Covers x 28 to 147 and y 62 to 97, so bare stripes stay visible on all sides for comparison.
  canvas.DrawAndBitmap(28, 62, TBitmapID(8), 0, 0, 120, 36);
  // Icons: colour and black and white, normal and selected, then four times
  // the size; a platform icon made of the colour icon, normal and selected.
  int16_t left = 8;
  for (int16_t id : {1000, 1001, 2000, 2001}) {
    for (bool selected : {false, true}) {
      CResourceIcon(id).DrawIcon(canvas, CLocalRect(left, 116, static_cast<int16_t>(left + 16), 132), selected);
      left = static_cast<int16_t>(left + 22);
    }
  }
  // The position is not reset: eight icons at 22 pixels each have moved it from 8 to 184, and
  // these four go on in the same row.
  for (int16_t id : {1000, 1001}) {
    CABCIcon icon;
    icon.SetIcon(CResourceIcon::LoadIcon(id));
    for (bool selected : {false, true}) {
      canvas.DrawIcon(CLocalRect(left, 116, static_cast<int16_t>(left + 16), 132), icon, selected);
      left = static_cast<int16_t>(left + 22);
    }
  }
  left = 8;
  for (int16_t id : {1000, 1001, 2000, 2001}) {
    // The rectangle is 64 pixels wide and high for a 16 pixel icon, which shows how each kind is
    // scaled.
    CResourceIcon(id).DrawIcon(canvas, CLocalRect(left, 144, static_cast<int16_t>(left + 64), 208), false);
    left = static_cast<int16_t>(left + 72);
  }

  const std::string path = (std::filesystem::current_path() / "canvas-extras.png").string();
  // Qt picks the PNG format from the file extension. Saving is the only thing checked about the
  // picture; if it fails, for example in a folder that cannot be written, the test stops before
  // printing the path.
  ASSERT_TRUE(Port()->ToImage().save(QString::fromStdString(path)));
  std::printf("picture written to %s\n", path.c_str());
}
