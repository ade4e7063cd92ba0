// One patch per palette tab holding one module of every type of the tab,
// drawn at 1:1 on a real patch canvas with the resource file's images, under
// the palette showing that tab, into palette-tab-<tab>.png in the working
// folder, for a person to look at (copies are kept in
// tests/EndToEnd/screens). Each patch runs a cable from the first module
// with an output to the next one with an input, so plugged connectors show
// too.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Panel/PanelItemTestSupport.h"
#include "Patch/StandInPatchUI.h"
#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/Cables/PatchBkgBitmap.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModulePalette.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Panel/globalAppearance.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Toolbar/PaletteBuilder.h"
#include "portable/Toolbar/TBTabsView.h"
#include "portable/Toolbar/TabView.h"
#include "support/TestResources.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

// Patches whose canvases are real; their windows are not needed.
class CCanvasApp : public standin::CPatchApp {
 public:
  CPatchBackground* CreatePatchArea(CPatch& patch, EContext context) override {
    return new CPatchCanvas(&patch, context);
  }
};

constexpr int kColumns = 3;  // module columns of 256 pixels
constexpr int kRowHeight = 15;

const SModuleTypeTable* TableOf(unsigned char type) {
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes)
    if (table != nullptr && table->fType == type) return table;
  return nullptr;
}

std::string FileNameOf(const char* tab) {
  std::string name;
  for (const char* c = tab; *c != 0; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += static_cast<char>(std::tolower(*c));
  return "palette-tab-" + name + ".png";
}

TEST(PaletteTabPatches, EveryTypeOfATabOnOnePatch) {
  ctltest::EnsureApplication();
  if (!testsupport::UseApplicationResourceFile()) GTEST_SKIP() << "no resource file built";
  CScreenPainterApplication images;
  KnobGUI::InitBitmaps();
  ButtonGUI::InitBitmaps();
  Graph::InitBitmaps();
  {
    CPatchBkgBitmap tile;
    CCanvasApp app;
    CModuleFactory factory;
    CPatchManager manager;
    CModuleFactory::gFactory = &factory;
    CPatchManager::gManager = &manager;
    // The palette on the toolbar's grey, as the toolbar window holds it.
    constexpr int16_t kMargin = 4;
    ctltest::CTestWindow paletteWindow(CTBTabsView::kWidth + 2 * kMargin,
                                       CTBTabsView::kHeight + 2 * kMargin);
    CSolidColorGroupView back(paletteWindow.GetRootView());
    const CLocalRect paletteAll(0, 0, CTBTabsView::kWidth + 2 * kMargin,
                                CTBTabsView::kHeight + 2 * kMargin);
    back.Position(&paletteAll);
    back.SetBackgroundColor(Color::kToolbarBack);
    ctltest::COwnerView owner(&back);
    CTBTabsView palette(&owner);
    const CLocalRect palettePlace(kMargin, kMargin, kMargin + CTBTabsView::kWidth,
                                  kMargin + CTBTabsView::kHeight);
    palette.Position(&palettePlace);
    BuildModulePalette(palette, factory);
    CControlView::ForceSetup();
    int tabs = 0;
    for (const ModulePalette::SCategory& category : ModulePalette::kCategories) {
      manager.CreateEmptyLocalPatch();
      CPatch* patch = manager.GetPatchList().back();
      auto& canvas = static_cast<CPatchCanvas&>(*patch->GetBkg(kPoly));
      // Types go down the columns in palette order, each column filled to
      // about a third of the tab's rows.
      int total = 0;
      for (unsigned char type : category.fPlaces)
        if (const SModuleTypeTable* table = type != ModulePalette::kGap ? TableOf(type) : nullptr)
          total += table->fPanelHight;
      const int perColumn = (total + kColumns - 1) / kColumns;
      int column = 0, row = 0, deepest = 0;
      unsigned char id = 1, from = 0, to = 0;
      for (unsigned char type : category.fPlaces) {
        const SModuleTypeTable* table = type != ModulePalette::kGap ? TableOf(type) : nullptr;
        if (table == nullptr) continue;
        if (row > 0 && row + table->fPanelHight > perColumn + 2 && column + 1 < kColumns) {
          ++column;
          row = 0;
        }
        auto* module = dynamic_cast<CModule*>(
            canvas.PrfNewModule(type, id++, static_cast<unsigned char>(column),
                                static_cast<unsigned char>(row), kModuleColorNone, kABCodeNormal));
        ASSERT_NE(nullptr, module) << category.fName << " type " << int(type);
        if (from == 0 && !module->fOutHoleList.empty())
          from = module->fID;
        else if (from != 0 && to == 0 && !module->fInHoleList.empty())
          to = module->fID;
        row += table->fPanelHight;
        deepest = std::max(deepest, row);
      }
      if (to != 0) {
        const CConnector out(from, 0, true);
        canvas.PrfCableConnect(CCableSegmentSpec(
            out, CConnector(to, 0, false), canvas.GetModuleList().MapConnectorColorToCableColor(out)));
      }

      const auto width = static_cast<int16_t>(kColumns * 256 + 8);
      const auto height = static_cast<int16_t>(deepest * kRowHeight + 8);
      {
        ctltest::CTestWindow window(width, height);
        window.GetRootView()->AddSubView(&canvas);
        const CLocalRect place(0, 0, width, height);
        canvas.Position(&place);
        canvas.PositionSubViews();
        window.GetRootView()->UpdateGraphics();
        window.Paint();
        dynamic_cast<CTabView&>(*palette.GetTabBar().GetSubView(static_cast<uint16_t>(tabs)))
            .Click(ctltest::ClickAt(0, 0));
        paletteWindow.Paint();
        EXPECT_EQ(tabs, palette.GetTabBar().GetSelectedTabID()) << category.fName;
        const QImage strip = paletteWindow.Port()->ToImage();
        QImage picture(std::max(int(width), strip.width()), strip.height() + height,
                       QImage::Format_RGB32);
        picture.fill(strip.pixel(0, 0));
        QPainter painter(&picture);
        painter.drawImage(0, 0, strip);
        painter.drawImage(0, strip.height(), window.Port()->ToImage());
        painter.end();
        const std::string path = (std::filesystem::current_path() / FileNameOf(category.fName)).string();
        // Compressed hardest: the copies are kept in the repository.
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG", 0)) << path;
        std::printf("wrote %s\n", path.c_str());
        window.GetRootView()->RemoveSubView(&canvas);
      }
      app.CloseView(*patch);
      ++tabs;
    }
    EXPECT_EQ(10, tabs);
    manager.DeleteAll();
    CPatchManager::gManager = nullptr;
    CModuleFactory::gFactory = nullptr;
  }
  Graph::DisposeBitmaps();
  KnobGUI::DisposeBitmaps();
  ButtonGUI::DisposeBitmaps();
}

}  // namespace
