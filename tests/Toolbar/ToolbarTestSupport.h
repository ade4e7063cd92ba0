#pragma once
// The module palette in a headless window: the painter test application
// (application bitmaps from "RVTB"), the editor's module factory and a
// palette built from it inside an owner view that answers requests the way
// the toolbar window will.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Panel/PanelTestSupport.h"
#include <deque>
#include <string>

#include "portable/Modules/ModuleFactory.h"
#include "portable/Modules/ModulePalette.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Toolbar/ModuleDragStarter.h"
#include "portable/Toolbar/PaletteBuilder.h"
#include "portable/Toolbar/TBTabsView.h"
#include "portable/Toolbar/TabButton.h"
#include "portable/Toolbar/TabButtonBar.h"
#include "portable/Toolbar/TabView.h"
#include "portable/Panel/globalAppearance.h"

namespace toolbartest {

using namespace NSRavlin;
using paneltest::Rgb;

// Stands in for the module clipboard's drag of a new module.
class CRecordingDragStarter : public CModuleDragStarter {
 public:
  void StartNewModuleDrag(CTabButton* button, uint8_t type) override {
    fButtons.push_back(button);
    fTypes.push_back(type);
  }
  std::vector<CTabButton*> fButtons;
  std::vector<uint8_t> fTypes;
};

// A plain type for every place of the editor's palette, hinted "Type t",
// since the palette shows whatever types the factory holds.
class CPaletteTypes {
 public:
  CPaletteTypes() {
    for (const ModulePalette::SCategory& category : ModulePalette::kCategories)
      for (unsigned char type : category.fPlaces) {
        if (type == ModulePalette::kGap) continue;
        const std::string& hint = fHints.emplace_back("Type " + std::to_string(type));
        fTables.push_back({type, 0, hint.c_str(), "Plain", 2, {.fACyc = 4, .fDynMem = 1}, {}, {}});
      }
    for (const SModuleTypeTable& table : fTables) fPointers.push_back(&table);
  }
  CModuleTypeCatalog Catalog() const { return CModuleTypeCatalog(fPointers); }

 private:
  std::deque<std::string> fHints;
  std::deque<SModuleTypeTable> fTables;
  std::vector<const SModuleTypeTable*> fPointers;
};

inline const CPaletteTypes& PaletteTypes() {
  static const CPaletteTypes types;
  return types;
}

constexpr int16_t kPaletteLeft = 10;
constexpr int16_t kPaletteTop = 5;

class PaletteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::EnsureApplication();
    app = std::make_unique<paneltest::CPainterTestApplication>();
    window = std::make_unique<ctltest::CTestWindow>(460, 60);
    back = std::make_unique<CSolidColorGroupView>(window->GetRootView());
    const CLocalRect all(0, 0, 460, 60);
    back->Position(&all);
    back->SetBackgroundColor(Color::kToolbarBack);
    owner = std::make_unique<ctltest::COwnerView>(back.get());
    palette = std::make_unique<CTBTabsView>(owner.get());
    const CLocalRect place(kPaletteLeft, kPaletteTop, kPaletteLeft + CTBTabsView::kWidth,
                           kPaletteTop + CTBTabsView::kHeight);
    palette->Position(&place);
    BuildModulePalette(*palette, factory);
    owner->fOnChangeRequests = [this] { StartRequestedModuleDrag(*palette, starter); };
    CControlView::ForceSetup();
  }
  void TearDown() override {
    palette.reset();
    owner.reset();
    back.reset();
    window.reset();
    app.reset();
  }

  CTabButtonBar& Strip(uint16_t category) { return *palette->GetButtonStack().GetButtonBar(category); }
  CTabView& Tab(uint16_t category) {
    return *dynamic_cast<CTabView*>(palette->GetTabBar().GetSubView(category));
  }
  Rgb At(int x, int y) { return paneltest::WindowPixel(*window, x, y); }

  CModuleFactory factory{PaletteTypes().Catalog()};
  CRecordingDragStarter starter;
  std::unique_ptr<paneltest::CPainterTestApplication> app;
  std::unique_ptr<ctltest::CTestWindow> window;
  std::unique_ptr<CSolidColorGroupView> back;
  std::unique_ptr<ctltest::COwnerView> owner;
  std::unique_ptr<CTBTabsView> palette;
};

}  // namespace toolbartest
