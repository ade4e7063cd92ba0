// The framework's font names and the installed families that draw them:
// the narrow sans-serif names the layouts were measured in draw with
// Liberation Sans, whose widths are Arial's, and a text measures the same
// whichever of those names asks for it.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstring>

#include "Core/Interface/QtControl.h"
#include "Core/Graphics/QtFontEngine.h"
#include "Core/Graphics/QtGrafPort.h"

using namespace NSRavlin;

namespace {

TEST(FontMappingTest, EveryNameDrawsWithItsFamily) {
  struct {
    const char* fName;
    const char* fFamily;
  } const cases[] = {
      {"Arial", "Liberation Sans"},   {"Helvetica", "Liberation Sans"}, {"Geneva", "Liberation Sans"},
      {"Chicago", "Liberation Sans"}, {"Lucida Grande", "Liberation Sans"}, {"Charcoal", "Liberation Sans"},
      {"Times", "Liberation Serif"},  {"New York", "Liberation Serif"},     {"Courier", "Liberation Mono"},
      {"Monaco", "Liberation Mono"},  {"Verdana", "DejaVu Sans"},          {"DejaVu Sans", "DejaVu Sans"},
  };
  for (const auto& c : cases) {
    const int16_t number = CFontFace::FontNumberOf(c.fName);
    ASSERT_GE(number, 0) << c.fName;
    EXPECT_STREQ(CFontFace::FamilyOf(number), c.fFamily) << c.fName;
  }
  // An unknown number is the system font's.
  EXPECT_STREQ(CFontFace::FamilyOf(999), CFontFace::FamilyOf(0));
}

TEST(FontMappingTest, ArialTextsHaveArialWidths) {
  // Arial's advance widths in units of its 2048-unit em.
  struct {
    const char* fText;
    int fUnits;
  } const cases[] = {
      {"3.136kHz", 1139 * 4 + 569 + 1024 + 1479 + 1024},
      {"Hz", 1479 + 1024},
      {"Quorvex Rack Out", 1593 + 1139 + 1139 + 682 + 1024 + 1139 + 1024 + 569 + 1479 + 1139 + 1024 + 1024 + 569 +
                               1593 + 1139 + 569},
  };
  const int16_t verdana = CFontFace::FontNumberOf("Verdana");
  for (const char* name : {"Arial", "Helvetica", "Geneva", "Chicago"}) {
    for (int16_t size : {9, 10, 12}) {
      const CFontFace* face = CFontFace::Get(CFontFace::FontNumberOf(name), 0, size);
      for (const auto& c : cases) {
        const auto length = static_cast<int32_t>(std::strlen(c.fText));
        const double arial = c.fUnits * size / 2048.0;
        // Whole pixels a glyph: at most half a pixel off each.
        EXPECT_NEAR(face->TextWidth(c.fText, length), arial, length / 2.0) << name << " " << size << " " << c.fText;
        // The wide face the names were drawn with before is wider (on
        // more than a glyph or two).
        if (length > 2) {
          EXPECT_GT(CFontFace::Get(verdana, 0, size)->TextWidth(c.fText, length), face->TextWidth(c.fText, length))
              << name << " " << size << " " << c.fText;
        }
      }
    }
  }
}

// A pop-up's title too long for it (a MIDI device's name) ends in an
// ellipsis and fits; one that fits stays whole.
TEST(FontMappingTest, TextsTooLongForTheirControlEndInAnEllipsis) {
  CGrafPort port(10, 10, 32);
  port.SetTextFont(CFontFace::FontNumberOf("Chicago"));
  port.SetTextSize(12);
  // A pop-up 142 pixels wide leaves 116 pixels for the name.
  constexpr int kRoom = 116;
  const std::string fits = "Quorvex Rack Out";
  EXPECT_EQ(MacTruncateText(&port, fits, kRoom), fits);
  const std::string tooLong = "Quorvex Rack Out:midi with a long port name";
  const std::string shown = MacTruncateText(&port, tooLong, kRoom);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(static_cast<unsigned char>(shown.back()), 0xC9);
  EXPECT_EQ(tooLong.compare(0, shown.size() - 1, shown, 0, shown.size() - 1), 0) << shown;
  EXPECT_LE(port.TextWidth(shown.data(), static_cast<int32_t>(shown.size())), kRoom);
  EXPECT_GT(shown.size(), fits.size()) << "as much of the name as there is room for";
  // No room at all: the ellipsis alone.
  EXPECT_EQ(MacTruncateText(&port, tooLong, 0), std::string(1, static_cast<char>(0xC9)));
}

}  // namespace
