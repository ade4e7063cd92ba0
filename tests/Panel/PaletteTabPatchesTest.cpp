// One patch per palette tab holding one module of every type of the tab,
// drawn at 1:1 on a real patch canvas with the resource file's images, under
// the palette showing that tab. Each patch runs a cable from the first
// module with an output to the next one with an input.
//
// For every tab: each module stands at the place it was put, its frame and
// face are drawn inside its rectangle and the canvas background everywhere
// outside the panels; the cable runs from the one connector to the other
// and is drawn along its path in its colour; and the whole picture matches
// the reference tests/resources/pictures/palette-tab-<tab>.png. Legends may
// change a little of a panel (a quarter of its pixels at most); a missing
// module or cable changes far more, and the exact checks above catch it
// anyway. On a mismatch the picture drawn is written as
// palette-tab-<tab>-actual.png in the working folder; after a deliberate
// change of the look, QUORVEX_REFRESH_PICTURES=1 writes the references
// anew (support/Pictures.h).

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Graphics/Canvas.h"
#include "Panel/PanelItemTestSupport.h"
#include "Patch/StandInPatchUI.h"
#include "portable/BubbleAndMolecules/Connector.h"
#include "portable/Cables/PatchBkgBitmap.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Cables/RenderStraightLine.h"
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
#include "support/Pictures.h"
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
constexpr int kColumnWidth = 256, kRowHeight = 15;
constexpr int kFrame = 3;  // the panel frame's width
constexpr int kNameWidth = 84, kNameHeight = 13;  // the name strip at the top-left
// Some items paint the panel's grey a pixel or two past their rectangles.
constexpr int kItemBorder = 2;
// The frame's images: its top, bottom, left and right edges.
constexpr uint32_t kFrameTop = 257, kFrameBottom = 258, kFrameLeft = 255, kFrameRight = 256;

// How much of a panel may differ from its reference: legends that change
// touch a few hundred of a panel's several thousand pixels; a missing or
// other module changes most of them.
constexpr double kPanelTolerance = 0.25;
// Outside the panels only the cable and the palette's strip are drawn.
constexpr double kOutsideTolerance = 0.02;

const SModuleTypeTable* TableOf(unsigned char type) {
  for (const SModuleTypeTable* table : CModuleTypeCatalog::kEditorTypes)
    if (table != nullptr && table->fType == type) return table;
  return nullptr;
}

std::string FileNameOf(const char* tab, const char* suffix = "") {
  std::string name;
  for (const char* c = tab; *c != 0; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += static_cast<char>(std::tolower(*c));
  return "palette-tab-" + name + suffix + ".png";
}

// Any of the program's rectangles (right and bottom exclusive).
template <typename TRect>
QRect QRectOf(const TRect& r) {
  return QRect(int(r.fLeft), int(r.fTop), int(r.fRight - r.fLeft), int(r.fBottom - r.fTop));
}

// Where one module of a tab goes.
struct SPlace {
  unsigned char fType;
  int fColumn, fRow, fRows;
};

// Types go down the columns in palette order, each column filled to about
// a third of the tab's rows.
std::vector<SPlace> LayOut(const ModulePalette::SCategory& category) {
  int total = 0;
  for (unsigned char type : category.fPlaces)
    if (const SModuleTypeTable* table = type != ModulePalette::kGap ? TableOf(type) : nullptr)
      total += table->fPanelHight;
  const int perColumn = (total + kColumns - 1) / kColumns;
  std::vector<SPlace> places;
  int column = 0, row = 0;
  for (unsigned char type : category.fPlaces) {
    const SModuleTypeTable* table = type != ModulePalette::kGap ? TableOf(type) : nullptr;
    if (table == nullptr) continue;
    if (row > 0 && row + table->fPanelHight > perColumn + 2 && column + 1 < kColumns) {
      ++column;
      row = 0;
    }
    places.push_back({type, column, row, table->fPanelHight});
    row += table->fPanelHight;
  }
  return places;
}

// An image as the panels draw it, from the application's cache.
QImage ImageOf(uint32_t id) {
  CABCBitmap* image = CCanvas::GetCachedBitmap(TBitmapID(id));
  return image != nullptr ? image->MacGetPixMapHandle()->ToImage().convertToFormat(QImage::Format_RGB32)
                          : QImage();
}

// The pixels in `at`, except those `covered`, that are not as `image` is
// from its top-left corner.
int PixelsUnlike(const QImage& drawn, const QRect& at, const QImage& image, const QRegion& covered) {
  int unlike = 0;
  for (const QRect& part : QRegion(at) - covered)
    for (int y = part.top(); y <= part.bottom(); ++y)
      for (int x = part.left(); x <= part.right(); ++x) {
        const QPoint inImage(x - at.left(), y - at.top());
        unlike += !image.valid(inImage) || drawn.pixel(x, y) != image.pixel(inImage);
      }
  return unlike;
}

// A pixel of a cable of colour `cable`: the shaded cable scales the colour
// down from its full brightness at the middle.
bool IsCablePixel(QRgb p, const CRGBColor& cable) {
  const int c[3] = {cable.fRed >> 8, cable.fGreen >> 8, cable.fBlue >> 8};
  const int v[3] = {qRed(p), qGreen(p), qBlue(p)};
  const int strongest = int(std::max_element(c, c + 3) - c);
  if (v[strongest] < c[strongest] / 3) return false;  // too dark to tell
  const double scale = double(v[strongest]) / c[strongest];
  for (int i = 0; i < 3; ++i)
    if (std::abs(v[i] - c[i] * scale) > 4) return false;
  return true;
}

// A pixel within `reach` of (x, y) that differs between the two pictures
// and has the cable's colour.
bool CableDrawnNear(const QImage& with, const QImage& without, int x, int y, const CRGBColor& cable,
                    int reach = 2) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (with.valid(x + dx, y + dy) && with.pixel(x + dx, y + dy) != without.pixel(x + dx, y + dy) &&
          IsCablePixel(with.pixel(x + dx, y + dy), cable))
        return true;
  return false;
}

class PaletteTabPatches : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::EnsureApplication();
    ASSERT_TRUE(testsupport::UseApplicationResourceFile()) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
    fImages = std::make_unique<CScreenPainterApplication>();
    KnobGUI::InitBitmaps();
    ButtonGUI::InitBitmaps();
    Graph::InitBitmaps();
  }
  void TearDown() override {
    if (!fImages) return;
    Graph::DisposeBitmaps();
    KnobGUI::DisposeBitmaps();
    ButtonGUI::DisposeBitmaps();
  }

  // The canvas at 1:1 as its window shows it.
  static QImage Draw(ctltest::CTestWindow& window) {
    window.GetRootView()->UpdateGraphics();
    window.Paint();
    return window.Port()->ToImage();
  }

  // Every module of the tab at its place, its frame and face drawn in its
  // rectangle, the empty canvas's background outside every panel.
  static void ExpectModulesAtTheirPlaces(const std::vector<SPlace>& places,
                                         const std::vector<const CModule*>& modules, const QImage& drawn,
                                         const QImage& empty) {
    QRegion panels;
    for (size_t i = 0; i < places.size(); ++i) {
      const SPlace& place = places[i];
      const CModule& module = *modules[i];
      SCOPED_TRACE("type " + std::to_string(place.fType));
      EXPECT_EQ(place.fType, module.GetType());
      const QRect abs = QRectOf(module.GetAbsRect());
      EXPECT_EQ(QRect(place.fColumn * kColumnWidth, place.fRow * kRowHeight, kColumnWidth,
                      place.fRows * kRowHeight),
                abs);
      // The canvas shows its top-left corner: the panel's view is its place.
      const QRect rect = QRectOf(module.GetRect());
      EXPECT_EQ(abs, rect);
      panels += rect;

      // The frame's four edges and the face inside, as their images are,
      // wherever no item and not the name lies on them.
      QRegion covered(rect.left(), rect.top(), kNameWidth, kNameHeight);
      for (uint16_t item = 0; item < module.CountSubViews(); ++item)
        covered += QRectOf(module.GetSubView(item)->GetRect())
                       .adjusted(-kItemBorder, -kItemBorder, kItemBorder, kItemBorder);
      const QRect inside = rect.adjusted(kFrame, kFrame, -kFrame, -kFrame);
      const QImage face = ImageOf(module.GetBitmapID());
      EXPECT_EQ(inside.size(), face.size()) << "the face image";
      EXPECT_FALSE((QRegion(inside) - covered).isEmpty());
      EXPECT_EQ(0, PixelsUnlike(drawn, inside, face, covered)) << "pixels of the face not as its image";
      const int edge = rect.height() - 2 * kFrame;
      const struct {
        QRect fAt;
        uint32_t fImage;
      } frame[] = {{QRect(rect.left(), rect.top(), rect.width(), kFrame), kFrameTop},
                   {QRect(rect.left(), rect.bottom() + 1 - kFrame, rect.width(), kFrame), kFrameBottom},
                   {QRect(rect.left(), inside.top(), kFrame, edge), kFrameLeft},
                   {QRect(inside.right() + 1, inside.top(), kFrame, edge), kFrameRight}};
      for (const auto& part : frame)
        EXPECT_EQ(0, PixelsUnlike(drawn, part.fAt, ImageOf(part.fImage), covered)) << "frame image " << part.fImage;
      int emptyShows = 0;
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) emptyShows += drawn.pixel(x, y) == empty.pixel(x, y);
      EXPECT_LT(emptyShows, inside.width() * inside.height() / 20) << "the canvas shows through the panel";
    }
    int outsideDiffers = 0;
    for (const QRect& part : QRegion(drawn.rect()).subtracted(panels))
      for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) outsideDiffers += drawn.pixel(x, y) != empty.pixel(x, y);
    EXPECT_EQ(0, outsideDiffers) << "pixels drawn outside the panels";
  }

  // The cable runs between the two connectors' items and is drawn, in its
  // colour, along every piece of its path and nowhere else.
  static void ExpectCableDrawn(CPatchCanvas& canvas, const CPnlHole& outHole, const CConnector& out,
                               const CPnlHole& inHole, const CConnector& in, const QImage& with,
                               const QImage& without) {
    const CRenderLineABC* drawer = canvas.GetCableRenderer().FindCable(CCableRenderer::CCableSpec(out, in, 0, 0, 0, 0));
    ASSERT_NE(nullptr, drawer) << "no cable drawer";
    const CRenderLineABC::CCableSpec& spec = drawer->GetSpec();
    const bool fromOut = spec.fConnectorFrom == out;
    const QPoint outEnd = fromOut ? QPoint(spec.fXFrom, spec.fYFrom) : QPoint(spec.fXTo, spec.fYTo);
    const QPoint inEnd = fromOut ? QPoint(spec.fXTo, spec.fYTo) : QPoint(spec.fXFrom, spec.fYFrom);
    EXPECT_TRUE(QRectOf(outHole.GetRect()).contains(outEnd)) << outEnd.x() << "," << outEnd.y();
    EXPECT_TRUE(QRectOf(inHole.GetRect()).contains(inEnd)) << inEnd.x() << "," << inEnd.y();

    const CRGBColor colour = CRenderABC::GetRGBColor(drawer->GetColor());
    const auto* pieces = dynamic_cast<const CRenderSegmentLineABC*>(drawer);
    ASSERT_NE(nullptr, pieces) << "the cable is drawn in pieces";
    int checked = 0;
    for (const auto& piece : pieces->GetSegments()) {
      const auto* line = dynamic_cast<const CRenderLineABC*>(piece.get());
      if (line == nullptr) continue;  // a joint
      const CRenderLineABC::CCableSpec& s = line->GetSpec();
      const int x = (s.fXFrom + s.fXTo) / 2, y = (s.fYFrom + s.fYTo) / 2;
      if (!with.valid(x, y)) continue;  // a curve may swing out of the canvas
      EXPECT_TRUE(CableDrawnNear(with, without, x, y, colour)) << "no cable at " << x << "," << y;
      ++checked;
    }
    EXPECT_GT(checked, 0) << "no piece of the cable on the canvas";
    // The two connectors show that they are plugged.
    const QRegion area = QRegion(QRectOf(drawer->GetBoundingBox())) + QRectOf(outHole.GetRect()) +
                         QRectOf(inHole.GetRect());
    int outsideArea = 0;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        outsideArea += !area.contains(QPoint(x, y)) && with.pixel(x, y) != without.pixel(x, y);
    EXPECT_EQ(0, outsideArea) << "pixels changed away from the cable and its connectors";
  }

  // The picture against its reference, panel by panel and outside them;
  // writes it for a person to look at when they differ.
  static void ExpectLikeReference(const QImage& picture, const std::string& name,
                                  const std::vector<QRect>& panels, const std::string& actualName) {
    const std::string refresh = "QUORVEX_REFRESH_PICTURES=1 makes it from what the test draws";
    if (testsupport::RefreshingReferencePictures()) {
      const std::filesystem::path path = testsupport::ReferencePicturePath(name);
      EXPECT_TRUE(testsupport::SavePicture(picture, path)) << path;
      std::printf("wrote %s\n", path.c_str());
      return;
    }
    const QImage reference = testsupport::LoadReferencePicture(name);
    bool alike = !reference.isNull() && reference.size() == picture.size();
    if (reference.isNull())
      ADD_FAILURE() << "no reference picture " << testsupport::ReferencePicturePath(name) << "; " << refresh;
    else if (reference.size() != picture.size())
      ADD_FAILURE() << "the reference " << name << " is " << reference.width() << "x" << reference.height()
                    << ", the picture " << picture.width() << "x" << picture.height() << "; " << refresh;
    if (alike) {
      for (const QRect& panel : panels) {
        const double differing = testsupport::DifferingFraction(picture, reference, panel);
        EXPECT_LE(differing, kPanelTolerance) << "the panel at " << panel.x() << "," << panel.y();
        alike = alike && differing <= kPanelTolerance;
      }
      QRegion outsidePanels(picture.rect());
      for (const QRect& panel : panels) outsidePanels -= panel;
      const double outside = testsupport::DifferingFraction(picture, reference, outsidePanels);
      EXPECT_LE(outside, kOutsideTolerance) << "outside the panels";
      alike = alike && outside <= kOutsideTolerance;
    }
    if (!alike) {
      const std::filesystem::path path = std::filesystem::current_path() / actualName;
      EXPECT_TRUE(testsupport::SavePicture(picture, path)) << path;
      std::printf("the picture drawn: %s\n", path.c_str());
    }
  }

  std::unique_ptr<CScreenPainterApplication> fImages;
};

TEST_F(PaletteTabPatches, EveryTypeOfATabAtItsPlaceWithItsCableLikeTheReference) {
  CPatchBkgBitmap tile;
  CCanvasApp app;
  CModuleFactory factory;
  CPatchManager manager;
  CModuleFactory::gFactory = &factory;
  CPatchManager::gManager = &manager;
  // The palette on the toolbar's grey, as the toolbar window holds it.
  constexpr int16_t kMargin = 4;
  ctltest::CTestWindow paletteWindow(CTBTabsView::kWidth + 2 * kMargin, CTBTabsView::kHeight + 2 * kMargin);
  CSolidColorGroupView back(paletteWindow.GetRootView());
  const CLocalRect paletteAll(0, 0, CTBTabsView::kWidth + 2 * kMargin, CTBTabsView::kHeight + 2 * kMargin);
  back.Position(&paletteAll);
  back.SetBackgroundColor(Color::kToolbarBack);
  ctltest::COwnerView owner(&back);
  CTBTabsView palette(&owner);
  const CLocalRect palettePlace(kMargin, kMargin, kMargin + CTBTabsView::kWidth, kMargin + CTBTabsView::kHeight);
  palette.Position(&palettePlace);
  BuildModulePalette(palette, factory);
  CControlView::ForceSetup();

  // One tab's patch, shown in a window of its own; both go when it is done.
  auto checkTab = [&](const ModulePalette::SCategory& category, int tab) {
    const std::vector<SPlace> places = LayOut(category);
    ASSERT_FALSE(places.empty());
    int deepest = 0;
    for (const SPlace& place : places) deepest = std::max(deepest, place.fRow + place.fRows);

    // The cable's curve varies with a number the renderer draws from rand():
    // the same number for every run keeps the pictures comparable.
    std::srand(1);
    manager.CreateEmptyLocalPatch();
    CPatch* patch = manager.GetPatchList().back();
    auto& canvas = static_cast<CPatchCanvas&>(*patch->GetBkg(kPoly));
    const auto width = static_cast<int16_t>(kColumns * kColumnWidth + 8);
    const auto height = static_cast<int16_t>(deepest * kRowHeight + 8);
    struct SShown {
      ctltest::CTestWindow fWindow;
      CPatchCanvas& fCanvas;
      CCanvasApp& fApp;
      CPatch& fPatch;
      ~SShown() {
        fWindow.GetRootView()->RemoveSubView(&fCanvas);
        fApp.CloseView(fPatch);
      }
    } shown{ctltest::CTestWindow(width, height), canvas, app, *patch};
    ctltest::CTestWindow& window = shown.fWindow;
    window.GetRootView()->AddSubView(&canvas);
    const CLocalRect place(0, 0, width, height);
    canvas.Position(&place);
    canvas.PositionSubViews();
    const QImage empty = Draw(window);

    std::vector<const CModule*> modules;
    unsigned char id = 1;
    const CModule *from = nullptr, *to = nullptr;
    for (const SPlace& where : places) {
      auto* module = dynamic_cast<CModule*>(canvas.PrfNewModule(
          where.fType, id++, static_cast<unsigned char>(where.fColumn), static_cast<unsigned char>(where.fRow),
          kModuleColorNone, kABCodeNormal));
      ASSERT_NE(nullptr, module) << "type " << int(where.fType);
      modules.push_back(module);
      if (from == nullptr && !module->fOutHoleList.empty())
        from = module;
      else if (from != nullptr && to == nullptr && !module->fInHoleList.empty())
        to = module;
    }
    canvas.PositionSubViews();
    const QImage withoutCable = Draw(window);
    ExpectModulesAtTheirPlaces(places, modules, withoutCable, empty);

    QImage drawn = withoutCable;
    if (to != nullptr) {
      const CConnector out(from->fID, 0, true), in(to->fID, 0, false);
      canvas.PrfCableConnect(CCableSegmentSpec(out, in, canvas.GetModuleList().MapConnectorColorToCableColor(out)));
      drawn = Draw(window);
      ExpectCableDrawn(canvas, *from->fOutHoleList[0], out, *to->fInHoleList[0], in, drawn, withoutCable);
    }

    dynamic_cast<CTabView&>(*palette.GetTabBar().GetSubView(static_cast<uint16_t>(tab))).Click(ctltest::ClickAt(0, 0));
    paletteWindow.Paint();
    EXPECT_EQ(tab, palette.GetTabBar().GetSelectedTabID());
    const QImage strip = paletteWindow.Port()->ToImage();
    QImage picture(std::max(int(width), strip.width()), strip.height() + height, QImage::Format_RGB32);
    picture.fill(strip.pixel(0, 0));
    QPainter painter(&picture);
    painter.drawImage(0, 0, strip);
    painter.drawImage(0, strip.height(), drawn);
    painter.end();
    std::vector<QRect> panels;
    for (const CModule* module : modules) panels.push_back(QRectOf(module->GetRect()).translated(0, strip.height()));
    ExpectLikeReference(picture, FileNameOf(category.fName), panels, FileNameOf(category.fName, "-actual"));
  };

  int tabs = 0;
  for (const ModulePalette::SCategory& category : ModulePalette::kCategories) {
    SCOPED_TRACE(category.fName);
    checkTab(category, tabs++);
  }
  EXPECT_EQ(10, tabs);
  manager.DeleteAll();
  CPatchManager::gManager = nullptr;
  CModuleFactory::gFactory = nullptr;
}

}  // namespace
