// Module panels as a musician first sees them, drawn with the generated
// images of the resource file: the ADSR envelope's curve from its default
// values and from loaded ones, knobs on their panel's own colour, one
// palette icon per type. Writes panel-faces.png and palette-icons.png in
// the working folder for a person to look at.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Core/Graphics/BMPUtils.h"
#include "Core/Foundation/OpenResourceFile.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Modules/IconLikeness.h"
#include "Panel/PanelItemTestSupport.h"
#include "portable/Modules/Graphs.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModulePalette.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Modules/ModuleTypeDescriptor.h"
#include "portable/Modules/TableModule.h"

using namespace NSRavlin;
using namespace paneltest;

namespace {

const SModuleTypeTable& TypeWithFace(uint32_t bitmapID) {
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes)
    if (type->fBitmapID == bitmapID) return *type;
  throw std::runtime_error("no type wears that face");
}

int16_t S(int v) { return static_cast<int16_t>(v); }

// Panels of the given faces on one window, drawn with the resource file's
// images.
class PanelFaces : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::EnsureApplication();
    ASSERT_TRUE(testsupport::UseApplicationResourceFile()) << "the built resource file must be in QUORVEX_RESOURCE_DIR";
    app = std::make_unique<CScreenPainterApplication>();
    KnobGUI::InitBitmaps();
    ButtonGUI::InitBitmaps();
    Graph::InitBitmaps();
    window = std::make_unique<ctltest::CTestWindow>(540, 420);
    ground = std::make_unique<CSolidColorGroupView>(window->GetRootView());
    ground->SetBackgroundColor(CRGBColor(0x6000, 0x6600, 0x7000));
    const CLocalRect all(0, 0, 540, 420);
    ground->Position(&all);
    area = std::make_unique<CRecordingArea>(ground.get());
    area->Position(&all);
  }
  void TearDown() override {
    modules.clear();
    descriptors.clear();
    area.reset();
    ground.reset();
    window.reset();
    Graph::DisposeBitmaps();
    KnobGUI::DisposeBitmaps();
    ButtonGUI::DisposeBitmaps();
    app.reset();
  }
  // A module of the type wearing `face`, its panel's top-left at (x, y).
  CModule& Add(uint32_t face, int x, int y) {
    const SModuleTypeTable& type = TypeWithFace(face);
    descriptors.push_back(std::make_unique<CModuleTypeDescriptor>(type));
    modules.emplace_back(descriptors.back()->BuildNewModule());
    CModule& m = *modules.back();
    area->AddSubView(&m);
    m.SetQuantHeight(type.fPanelHight);
    const CLocalRect r(S(x), S(y), S(x + 256), S(y + type.fPanelHight * 15));
    m.Position(&r);
    return m;
  }
  void Paint() {
    window->GetRootView()->UpdateGraphics();
    window->Paint();
  }
  Rgb At(int x, int y) { return WindowPixel(*window, x, y); }

  std::unique_ptr<CScreenPainterApplication> app;
  std::unique_ptr<ctltest::CTestWindow> window;
  std::unique_ptr<CSolidColorGroupView> ground;
  std::unique_ptr<CRecordingArea> area;
  std::vector<std::unique_ptr<CModuleTypeDescriptor>> descriptors;
  std::vector<std::unique_ptr<CModule>> modules;
};

const Rgb kCurveGreen{0x00, 0xFF, 0x00};
const Rgb kSustain{0xC8, 0xC8, 0x00};

// The ADSR envelope shows its curve at once: from the default values (a
// gate: straight up, full sustain, straight down) and from values that
// arrive as a loaded patch's do.
TEST_F(PanelFaces, AdsrCurveShowsFromTheDefaultsAndFromLoadedValues) {
  CModule& adsr = Add(442, 4, 4);
  Paint();
  const CLocalRect graph = dynamic_cast<CTableModule&>(adsr).GetItem(12)->GetRect();
  ASSERT_EQ(70, graph.GetWidth());
  const int left = graph.fLeft + 1, top = graph.fTop + 1;  // the inner area, 68 x 26
  int attack = 0, release = 0, plateau = 0;
  for (int y = top; y < top + 26; ++y) {
    attack += At(left + 3, y) == kCurveGreen;
    release += At(left + 64, y) == kCurveGreen;
  }
  for (int x = left; x < left + 68; ++x) plateau += At(x, top + 3) == kSustain;
  EXPECT_GE(attack, 20);
  EXPECT_GE(release, 20);
  EXPECT_GE(plateau, 60);

  // A loaded patch sets the values: attack 60, sustain 64, release 60.
  adsr.SetParam(1, static_cast<unsigned char>(60));
  adsr.SetParam(3, static_cast<unsigned char>(64));
  adsr.SetParam(4, static_cast<unsigned char>(60));
  Paint();
  int green = 0, sustain = 0;
  for (int y = top; y < top + 26; ++y)
    for (int x = left; x < left + 68; ++x) {
      green += At(x, y) == kCurveGreen;
      sustain += At(x, y) == kSustain;
    }
  EXPECT_GT(green, 30);
  EXPECT_GT(sustain, 10);
  EXPECT_EQ(0, [&] {
    int onTop = 0;
    for (int x = left; x < left + 68; ++x) onTop += At(x, top + 3) == kSustain;
    return onTop;
  }()) << "the plateau left the top row";
}

// Around each knob the panel's own face shows, on the lilac envelope face
// and on the beige filter face: what the window holds there is the face
// image's pixel, never the painters' grey.
TEST_F(PanelFaces, KnobsSitOnThePanelFace) {
  struct Case {
    uint32_t face;
    int x, y;  // the panel's top-left on the window
  } cases[] = {{442, 4, 4}, {405, 270, 4}};
  for (const Case& c : cases) Add(c.face, c.x, c.y);
  Paint();
  for (const Case& c : cases) {
    const auto* face = dynamic_cast<const CBitmap32*>(CCanvas::GetCachedBitmap(TBitmapID(c.face)));
    ASSERT_NE(nullptr, face);
    const SModuleTypeTable& type = TypeWithFace(c.face);
    int knobs = 0;
    for (const SPanelItemRow& row : type.fItems) {
      if (row.fClass != EPanelItemClass::kMediumKnob && row.fClass != EPanelItemClass::kBigKnob &&
          row.fClass != EPanelItemClass::kSmallKnob)
        continue;
      ++knobs;
      const int size = row.fClass == EPanelItemClass::kBigKnob ? 29 : row.fClass == EPanelItemClass::kMediumKnob ? 21 : 19;
      // The corners of the knob's square lie outside its round face.
      for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{size - 1, 0}, std::pair{0, size - 1}}) {
        const int x = c.x + row.fX + dx, y = c.y + row.fY + dy;
        EXPECT_EQ(Get(*face, x - c.x - 3, y - c.y - 3), At(x, y))
            << "face " << c.face << " knob at " << row.fX << ", " << row.fY << " pixel " << dx << ", " << dy;
      }
    }
    EXPECT_GT(knobs, 2) << c.face;
  }
}

// Every item of every type draws inside its own rectangle, its button
// captions and read-out texts included: on a panel filled with one colour,
// every pixel outside the items, the frame and the name strip keeps that
// colour. The legends, laid out clear of the item rectangles, are thus
// clear of all the panel draws over its face.
TEST_F(PanelFaces, EveryItemDrawsInsideItsRectangle) {
  const Rgb fill{0xFF, 0x00, 0x00};
  int types = 0;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    ++types;
    CModule& module = Add(type->fBitmapID, 4, 4);
    module.SetColor(kModuleColorRed);
    Paint();
    const CLocalRect panel = module.GetRect();
    std::vector<CLocalRect> items;
    for (uint16_t i = 0; i < module.CountSubViews(); ++i) items.push_back(module.GetSubView(i)->GetRect());
    int stray = 0;
    for (int y = panel.fTop + 3; y < panel.fBottom - 3; ++y)
      for (int x = panel.fLeft + 3; x < panel.fRight - 3; ++x) {
        if (x <= panel.fLeft + 84 && y <= panel.fTop + 13) continue;  // the name strip
        const bool inItem = std::any_of(items.begin(), items.end(), [&](const CLocalRect& r) {
          return x >= r.fLeft && x < r.fRight && y >= r.fTop && y < r.fBottom;
        });
        if (!inItem && !(At(x, y) == fill)) ++stray;
      }
    EXPECT_EQ(0, stray) << type->fDefName << " draws outside its items";
    modules.pop_back();
    descriptors.pop_back();
  }
  EXPECT_EQ(109, types);
}

// Around each connector the panel's own face shows, on tinted faces with
// inputs and outputs of every signal kind: the round inputs leave out what
// lies outside their ring, the outputs their cut corners, and the window
// holds the face image's pixel there, never a grey square.
TEST_F(PanelFaces, ConnectorsSitOnThePanelFace) {
  struct Case {
    uint32_t face;
    int x, y;  // the panel's top-left on the window
  } cases[] = {{442, 4, 4}, {405, 270, 4}, {409, 4, 90}, {420, 270, 100}, {445, 4, 140}};
  for (const Case& c : cases) Add(c.face, c.x, c.y);
  Paint();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const auto* face = dynamic_cast<const CBitmap32*>(CCanvas::GetCachedBitmap(TBitmapID(c.face)));
    ASSERT_NE(nullptr, face);
    std::vector<std::pair<CPnlHole*, bool>> holes;
    for (CPnlHole* hole : modules[i]->fInHoleList) holes.emplace_back(hole, false);
    for (CPnlHole* hole : modules[i]->fOutHoleList) holes.emplace_back(hole, true);
    EXPECT_GE(holes.size(), 2u) << c.face;
    for (const auto& [hole, output] : holes) {
      const CLocalRect r = hole->GetRect();
      int outside = 0;
      for (int dy = 0; dy < 13; ++dy)
        for (int dx = 0; dx < 13; ++dx) {
          const int ax = std::abs(dx - 6), ay = std::abs(dy - 6);
          if (output ? ax + ay < 11 : std::hypot(ax, ay) <= 6.4) continue;
          ++outside;
          const int x = r.fLeft + dx, y = r.fTop + dy;
          EXPECT_EQ(Get(*face, x - c.x - 3, y - c.y - 3), At(x, y))
              << "face " << c.face << (output ? " output" : " input") << " at " << r.fLeft - c.x << ", "
              << r.fTop - c.y << " pixel " << dx << ", " << dy;
        }
      EXPECT_EQ(output ? 12 : 40, outside);
      EXPECT_NE(Get(*face, r.fLeft - c.x + 3, r.fTop - c.y + 3), At(r.fLeft + 6, r.fTop + 6))
          << "face " << c.face << ": no connector drawn";
    }
  }
}

// The palette's icon strip from the resource file.
std::unique_ptr<CBitmap32> IconStrip() {
  COpenResourceFile resources(MacGetApplicationResFile());
  std::unique_ptr<CMedia> media(resources.Read("RVTB", 264));
  return std::unique_ptr<CBitmap32>(CBMPUtils::UnpackBMPTo32Bit(media.get()));
}

// The drawing of type t's icon: its black ink, not the category's colour.
iconlikeness::TInk InkOf(const CBitmap32& strip, int t) {
  return iconlikeness::InkOf(16 * (t % 10), 15 * (t / 10), [&](int x, int y) {
    const Rgb p = Get(strip, x, y);
    return p.r + p.g + p.b < 240;
  });
}

// The palette's icon strip: one icon per registered type, no two alike.
TEST_F(PanelFaces, EveryTypeHasAnIconOfItsOwn) {
  const std::unique_ptr<CBitmap32> strip = IconStrip();
  ASSERT_NE(nullptr, strip);
  std::map<std::vector<int>, int> seen;
  std::vector<int> types;
  for (const ModulePalette::SCategory& category : ModulePalette::kCategories)
    for (unsigned char t : category.fPlaces)
      if (t != ModulePalette::kGap) types.push_back(t);
  ASSERT_GT(types.size(), 100u);
  QImage sheet(16 * 10 * 3, 15 * 13 * 3, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  for (int t : types) {
    std::vector<int> pixels;
    const int x0 = 16 * (t % 10), y0 = 15 * (t / 10);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) {
        const Rgb p = Get(*strip, x0 + x, y0 + y);
        pixels.insert(pixels.end(), {p.r, p.g, p.b});
        for (int k = 0; k < 9; ++k) sheet.setPixel(3 * (x0 + x) + k % 3, 3 * (y0 + y) + k / 3, qRgb(p.r, p.g, p.b));
      }
    const auto [at, fresh] = seen.emplace(pixels, t);
    EXPECT_TRUE(fresh) << "types " << at->second << " and " << t << " share an icon";
  }
  sheet.save(QString::fromStdString((std::filesystem::current_path() / "palette-icons.png").string()));
}

// Any two icons of a tab lie this far apart out of focus.
constexpr double kApartInATab = 0.2;
// Types of a tab that do kindred jobs, which a musician tells apart by the
// icon alone, lie this far apart out of focus and stretched.
constexpr double kKindredApart = 0.3, kKindredStretchedApart = 0.35;

// The measures see through what does not make another figure: a drawing
// moved by a pixel, a pulse early or late, short or long.
TEST(IconLikeness, AMovedOrStretchedFigureIsTheSameFigure) {
  using iconlikeness::TInk;
  auto gate = [](int rise, int fall, int shiftDown) {
    TInk ink{};
    for (int x = 0; x < iconlikeness::kColumns; ++x) ink[(x >= rise && x < fall ? 1 : 9) + shiftDown][x] = 1;
    for (int y = 1; y <= 9; ++y) ink[y + shiftDown][rise] = ink[y + shiftDown][fall] = 1;
    return ink;
  };
  EXPECT_DOUBLE_EQ(0.0, iconlikeness::OutOfFocus(gate(3, 6, 0), gate(3, 6, 0)));
  EXPECT_LT(iconlikeness::OutOfFocus(gate(3, 6, 0), gate(4, 7, 1)), kApartInATab);
  EXPECT_LT(iconlikeness::Stretched(gate(1, 4, 0), gate(6, 10, 0)), kKindredStretchedApart);
  // A gate and a flat line are other figures.
  TInk line{};
  for (int x = 0; x < iconlikeness::kColumns; ++x) line[5][x] = 1;
  EXPECT_GT(iconlikeness::OutOfFocus(gate(3, 6, 0), line), kKindredApart);
  EXPECT_GT(iconlikeness::Stretched(gate(3, 6, 0), line), kKindredStretchedApart);
}

// Within a palette tab every icon tells itself apart at 1:1: any two differ
// in enough pixels to be a different drawing, not a speck or a tag, and
// stay apart when seen a little out of focus.
TEST_F(PanelFaces, IconsOfATabDifferInTheirDrawing) {
  constexpr int kEnoughPixels = 12;
  const std::unique_ptr<CBitmap32> strip = IconStrip();
  ASSERT_NE(nullptr, strip);
  auto differing = [&](int a, int b) {
    int count = 0;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) {
        const Rgb p = Get(*strip, 16 * (a % 10) + x, 15 * (a / 10) + y);
        const Rgb q = Get(*strip, 16 * (b % 10) + x, 15 * (b / 10) + y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 96) ++count;
      }
    return count;
  };
  int tabs = 0;
  for (const ModulePalette::SCategory& category : ModulePalette::kCategories) {
    ++tabs;
    std::vector<int> types;
    for (unsigned char t : category.fPlaces)
      if (t != ModulePalette::kGap) types.push_back(t);
    for (size_t i = 0; i < types.size(); ++i)
      for (size_t j = i + 1; j < types.size(); ++j) {
        EXPECT_GE(differing(types[i], types[j]), kEnoughPixels)
            << category.fName << ": types " << types[i] << " and " << types[j] << " look alike";
        EXPECT_GE(iconlikeness::OutOfFocus(InkOf(*strip, types[i]), InkOf(*strip, types[j])), kApartInATab)
            << category.fName << ": types " << types[i] << " and " << types[j] << " blur into one";
      }
  }
  EXPECT_EQ(10, tabs);
}

// Types of one tab that do kindred jobs wear figures of their own, not one
// figure moved, bent or stretched: the envelopes, the dynamics and the
// distortions, the edge and gate delays, the clock dividers, equalisers
// beside filters, the spectral oscillators, random steps beside patterns,
// the mixers and faders, the note scaler and quantizer, the sequencers.
TEST_F(PanelFaces, KindredTypesWearFiguresOfTheirOwn) {
  struct SPair {
    int a, b;
    const char* what;
  };
  const SPair kPairs[] = {
      {20, 23, "ADSR, ADSR with modulation"},   {20, 52, "ADSR, multistage"},
      {23, 52, "ADSR with modulation, multistage"},
      {21, 105, "compressor, expander"},         {61, 118, "clip, digitizer"},
      {62, 53, "overdrive, sample and hold"},    {62, 117, "overdrive, ring modulator"},
      {53, 117, "sample and hold, ring modulator"},
      {36, 64, "positive and negative edge delay"}, {38, 37, "pulse, logic delay"},
      {69, 77, "clock dividers"},                {51, 103, "filter E, parametric equaliser"},
      {87, 104, "filter B, shelving equaliser"}, {11, 13, "slave oscillators C and E"},
      {107, 106, "spectral oscillator, sine bank"}, {34, 99, "random steps, clocked pattern"},
      {19, 114, "3-input mixer, 2-to-1 fader"},  {72, 75, "note scaler, note quantizer"},
      {17, 90, "event sequencer, note sequencer B"},
  };
  const std::unique_ptr<CBitmap32> strip = IconStrip();
  ASSERT_NE(nullptr, strip);
  for (const SPair& pair : kPairs) {
    const iconlikeness::TInk a = InkOf(*strip, pair.a), b = InkOf(*strip, pair.b);
    EXPECT_GE(iconlikeness::OutOfFocus(a, b), kKindredApart) << pair.what;
    EXPECT_GE(iconlikeness::Stretched(a, b), kKindredStretchedApart) << pair.what;
  }
}

// Panels to look at: the lilac envelopes, a beige filter, an oscillator, a
// sequencer, with their legends.
TEST_F(PanelFaces, GalleryForAPersonToLookAt) {
  Add(442, 4, 4);     // ADSR envelope
  Add(441, 4, 86);    // multi-stage envelope
  Add(405, 4, 198);   // filter F
  Add(406, 270, 4);   // oscillator A
  Add(493, 270, 100); // note sequencer A
  Add(443, 270, 212); // AD envelope
  Add(460, 270, 262); // LFO A
  Paint();
  const QImage picture = window->Port()->ToImage();
  const std::string path = (std::filesystem::current_path() / "panel-faces.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  std::printf("wrote %s\n", path.c_str());
}

}  // namespace
