// Draws the palette with each category's strip shown, with the program's
// own icon strip, into palette.png in the working folder, for a person to
// look at.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>

#include "Toolbar/ToolbarTestSupport.h"

namespace {

using namespace toolbartest;

class PaletteGalleryTest : public PaletteFixture {};

TEST_F(PaletteGalleryTest, WritesEveryCategorysPalette) {
  const uint16_t count = palette->GetButtonStack().CountButtonBars();
  ASSERT_GT(count, 0);
  const int rowHeight = CTBTabsView::kHeight + 10;
  QImage picture(CTBTabsView::kWidth + 20, rowHeight * count + 10, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  for (uint16_t c = 0; c < count; ++c) {
    Tab(c).Click(ctltest::ClickAt(0, 0));
    window->Paint();
    ASSERT_EQ(palette->GetButtonStack().GetSelectedSubView(), &Strip(c));
    const QImage shot = window->Port()->ToImage();
    painter.drawImage(QPoint(10, 5 + rowHeight * c), shot,
                      QRect(kPaletteLeft, kPaletteTop, CTBTabsView::kWidth, CTBTabsView::kHeight));
  }
  painter.end();
  const std::string path = (std::filesystem::current_path() / "palette.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  std::printf("palette written to %s\n", path.c_str());
}

}  // namespace
