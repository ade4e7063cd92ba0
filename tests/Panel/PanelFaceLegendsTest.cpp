// The legends as the panels show them: each module type's face, read from
// the program's resource file as a panel draws it, holds the legends the
// generator lays out for that type, ink for ink. The legend ink is the only
// dark colour on a face (a face is a flat light tint), so each legend's
// box must hold at least a pixel of ink in every column its glyphs ink,
// its ink must stand where the printed legend's does, and no ink may stand
// outside the legends' boxes. A face printed without its legends, or with
// them at other places, fails here; the palette tab pictures allow far more
// than a legend's pixels to differ.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "Core/Graphics/Canvas.h"
#include "LegendFace.h"
#include "Panel/PanelItemTestSupport.h"
#include "PanelLabels.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "support/TestResources.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// Ink is far darker than any face tint; the JPEG faces blur an edge by a few
// levels, never across the middle.
bool IsInk(QRgb pixel) { return qGray(pixel) < 0x70; }

class PanelFaceLegends : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::EnsureApplication();
    ASSERT_TRUE(testsupport::UseApplicationResourceFile()) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
    fImages = std::make_unique<CScreenPainterApplication>();
  }

  static QImage FaceOf(uint32_t id) {
    CABCBitmap* image = CCanvas::GetCachedBitmap(TBitmapID(id));
    return image != nullptr ? image->MacGetPixMapHandle()->ToImage().convertToFormat(QImage::Format_RGB32)
                            : QImage();
  }

  std::unique_ptr<CScreenPainterApplication> fImages;
};

// The columns of a legend's box its glyphs ink: all but the blanks between
// words and the letter gaps, counted from the face's own glyph boxes so that
// the count does not depend on the printing under test.
int InkedColumns(const std::string& text) {
  int columns = 0;
  for (char c : text)
    if (c != ' ') columns += imagegen::LabelTextWidth(std::string(1, c));
  return columns;
}

TEST_F(PanelFaceLegends, EveryFaceShowsItsLegendsAndNoOtherInk) {
  int faces = 0, legends = 0;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    const QImage face = FaceOf(type->fBitmapID);
    if (face.isNull()) continue;
    ++faces;
    const std::vector<imagegen::SPanelLabel> labels = imagegen::LayOutPanelLabels(*type, face.height());
    // What the face's ink should be: each legend printed at its place.
    QImage printed(face.size(), QImage::Format_RGB32);
    printed.fill(Qt::white);
    for (const imagegen::SPanelLabel& label : labels)
      imagegen::DrawLabelText(printed, label.fRect.left(), label.fRect.top(), label.fText, qRgb(0, 0, 0));
    int wrong = 0, stray = 0;
    for (const imagegen::SPanelLabel& label : labels) {
      ++legends;
      const QRect& r = label.fRect;
      int inkedColumns = 0;
      for (int x = r.left(); x <= r.right(); ++x) {
        bool inked = false;
        for (int y = r.top(); y <= r.bottom(); ++y) {
          inked = inked || IsInk(face.pixel(x, y));
          wrong += IsInk(face.pixel(x, y)) != IsInk(printed.pixel(x, y));
        }
        inkedColumns += inked;
      }
      EXPECT_EQ(InkedColumns(label.fText), inkedColumns)
          << type->fDefName << " \"" << label.fText << "\" at " << r.x() << "," << r.y() << " is not shown whole";
    }
    for (int y = 0; y < face.height(); ++y)
      for (int x = 0; x < face.width(); ++x) {
        bool inLegend = false;
        for (const imagegen::SPanelLabel& label : labels) inLegend = inLegend || label.fRect.contains(x, y);
        stray += !inLegend && IsInk(face.pixel(x, y));
      }
    EXPECT_EQ(0, wrong) << type->fDefName << ": legend pixels unlike the printed legends";
    EXPECT_EQ(0, stray) << type->fDefName << ": ink outside the legends";
  }
  EXPECT_GT(faces, 100);
  EXPECT_GT(legends, 400);
}

}  // namespace
