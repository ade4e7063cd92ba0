// One module of each in/out type, drawn with the generated images of the
// resource file into module-gallery-sources.png in the working folder, for
// a person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "Panel/PanelItemTestSupport.h"
#include "Core/Graphics/BitmapDest.h"
#include "portable/Modules/InOutTypes.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleTypeDescriptor.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// Builds one module from each of ten in/out type tables, stacks them in two columns on a test
// window, paints the window once and saves the picture as a PNG. The application object comes
// first, then the bitmaps, then the modules, which are added as subviews to a recording area on a
// coloured ground. Window, views and modules live in an inner block, so they are gone before the
// bitmaps are disposed of.
class CGalleryApplication : public CPainterTestApplication {
 public:
  // A null destination is replaced by one shared default destination, so the base class gets a
  // non-null pointer. It is static so that the pointer stays valid after the call.
  CABCBitmap* GetBitmap(const CBitmapDest* dest, TBitmapID id) override {
    static const CBitmapDest screen;
    return CPainterTestApplication::GetBitmap(dest != nullptr ? dest : &screen, id);
  }
};

TEST(InOutGallery, OneModuleOfEachType) {
  ctltest::EnsureApplication();
  ASSERT_TRUE(testsupport::UseApplicationResourceFile()) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
  CGalleryApplication app;
  KnobGUI::InitBitmaps();
  ButtonGUI::InitBitmaps();
  {
    const SModuleTypeTable* const tables[] = {&kMidiType,  &kMidibType,  &kMidicType,   &kAudioType, &kPolyinType,
                                              &kOut1Type,  &kOut2Type,   &kOut4Type,    &kNotedetType, &kSplitType};
    ctltest::CTestWindow window(540, 260);
    CSolidColorGroupView ground(window.GetRootView());
    ground.SetBackgroundColor(CRGBColor(0x6000, 0x6600, 0x7000));
    const CLocalRect all(0, 0, 540, 260);
    ground.Position(&all);
    CRecordingArea area(&ground);
    area.Position(&all);
    std::vector<std::unique_ptr<CModuleTypeDescriptor>> descriptors;
    std::vector<std::unique_ptr<CModule>> modules;
    // Next free top edge of the two columns, both starting 4 pixels down.
    int y[2] = {4, 4};
    for (size_t i = 0; i < std::size(tables); ++i) {
      descriptors.push_back(std::make_unique<CModuleTypeDescriptor>(*tables[i]));
      modules.emplace_back(descriptors.back()->BuildNewModule());
      CModule& m = *modules.back();
      area.AddSubView(&m);
      const int column = i < 5 ? 0 : 1;
      // A row is 15 pixels high: a panel of 2 rows placed at 4 ends at 34, and the next one in
      // that column starts at 38.
      const int rows = tables[i]->fPanelHight;
      m.SetQuantHeight(static_cast<unsigned char>(rows));
      const CLocalRect r(static_cast<int16_t>(4 + column * 264), static_cast<int16_t>(y[column]),
                         static_cast<int16_t>(4 + column * 264 + 256),
                         static_cast<int16_t>(y[column] + rows * 15));
      m.Position(&r);
      y[column] += rows * 15 + 4;
    }
    window.GetRootView()->UpdateGraphics();
    window.Paint();
    const QImage picture = window.Port()->ToImage();
    const std::string path = (std::filesystem::current_path() / "module-gallery-sources.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    std::printf("wrote %s\n", path.c_str());
    // The modules go while their descriptors and the area that holds them still exist.
    modules.clear();
  }
  KnobGUI::DisposeBitmaps();
  ButtonGUI::DisposeBitmaps();
}

}  // namespace
