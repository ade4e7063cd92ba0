// The legends the image generator prints on the panel faces, checked
// against the panels the program builds from the same type tables: every
// legend lies on the face, clear of every item the built panel holds, of
// the name strip and of the other legends.

#include <gtest/gtest.h>

#include <QRect>
#include <memory>
#include <string>

#include "Panel/PanelItemTestSupport.h"
#include "PanelLabels.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Modules/ModuleTypeDescriptor.h"

using namespace NSRavlin;

namespace {

// The built panel's items, in face coordinates: a panel's rectangle starts
// at (-1, -1) and its face at the panel's (3, 3).
std::vector<QRect> BuiltItemRects(const CModule& module) {
  std::vector<QRect> rects;
  const CLocalRect panel = module.GetRect();
  for (uint16_t i = 0; i < module.CountSubViews(); ++i) {
    const CLocalRect r = module.GetSubView(i)->GetRect();
    rects.emplace_back(r.fLeft - panel.fLeft - 3, r.fTop - panel.fTop - 3, r.GetWidth(), r.GetHeight());
  }
  return rects;
}

TEST(PanelLabels, EveryLegendIsOnTheFaceAndClearOfTheBuiltItems) {
  ctltest::EnsureApplication();
  int labelled = 0, legends = 0;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    if (type->fItems.empty()) continue;
    CModuleTypeDescriptor descriptor(*type);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    ASSERT_NE(nullptr, module) << type->fDefName;
    const int faceHeight = type->fPanelHight * 15 - 6;
    const QRect face(0, 0, 250, faceHeight);
    const std::vector<QRect> items = BuiltItemRects(*module);
    const std::vector<imagegen::SPanelLabel> labels = imagegen::LayOutPanelLabels(*type, faceHeight);
    if (!labels.empty()) ++labelled;
    legends += int(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      const QRect r = labels[i].fRect;
      const std::string what = std::string(type->fDefName) + " \"" + labels[i].fText + "\"";
      EXPECT_TRUE(face.contains(r)) << what;
      EXPECT_FALSE(r.intersects(QRect(0, 0, 82, 11))) << what << " on the name strip";
      EXPECT_EQ(imagegen::LabelTextWidth(labels[i].fText), r.width()) << what;
      for (const QRect& item : items) EXPECT_FALSE(r.intersects(item)) << what << " on an item";
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(r.intersects(labels[j].fRect)) << what << " on \"" << labels[j].fText << "\"";
    }
  }
  // Most panels carry legends; crowded ones may have some left out.
  EXPECT_GT(labelled, 80);
  EXPECT_GT(legends, 300);
}

// Names come from the tables: the ADSR envelope's knobs carry their
// parameter names (or their short forms), its jacks IN and OUT names.
TEST(PanelLabels, NamesComeFromTheTypeTable) {
  const SModuleTypeTable* adsr = imagegen::TypeOfFace(442);
  ASSERT_NE(nullptr, adsr);
  EXPECT_EQ(20, adsr->fType);
  std::vector<std::string> texts;
  for (const imagegen::SPanelLabel& label : imagegen::LayOutPanelLabels(*adsr, adsr->fPanelHight * 15 - 6))
    texts.push_back(label.fText);
  auto has = [&](const std::string& prefix) {
    for (const std::string& t : texts)
      if (t.rfind(prefix, 0) == 0) return true;
    return false;
  };
  for (const char* name : {"ATT", "DEC", "SUS", "REL", "IN", "OUT"}) EXPECT_TRUE(has(name)) << name;
  EXPECT_EQ(nullptr, imagegen::TypeOfFace(478));  // a face no type wears
}

TEST(PanelLabels, PixelFontKeepsItsMeasure) {
  EXPECT_EQ(3, imagegen::LabelTextWidth("A"));
  EXPECT_EQ(11, imagegen::LabelTextWidth("OUT"));
  EXPECT_EQ(10, imagegen::LabelTextWidth("A B"));  // a blank is two columns, then a gap
  QImage image(12, 6, QImage::Format_RGB32);
  image.fill(Qt::white);
  imagegen::DrawLabelText(image, 0, 0, "IN", qRgb(0, 0, 0));
  // I: a full top row; N: a left column.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(qRgb(0, 0, 0), image.pixel(x, 0)) << x;
  for (int y = 0; y < 5; ++y) EXPECT_EQ(qRgb(0, 0, 0), image.pixel(4, y)) << y;
  EXPECT_EQ(qRgb(255, 255, 255), image.pixel(3, 2));  // the gap between letters
  EXPECT_EQ(qRgb(255, 255, 255), image.pixel(0, 5));  // five rows high
}

}  // namespace
