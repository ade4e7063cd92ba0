// The toolbar window of the running editor, offscreen: what it draws of
// its own (captions, bevel, separators, the load mark), the focused morph
// group's frame, the right edge following the window, and the patch name
// that opens the top window's rename dialog.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Interface/InputSource.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Graphics/QtGrafPort.h"
#include "Core/ShellTestSupport.h"
#include "portable/Application/EditorApp.h"
#include "portable/Application/TBWindow.h"
#include "portable/Cables/PatchCanvasServices.h"
#include "portable/Cables/PatchView.h"
#include "portable/File/PrefManager.h"
#include "portable/Patch/Patch.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Panel/globalAppearance.h"
#include "support/TempHome.h"

using namespace NSRavlin;

namespace {

uint32_t Packed(const CRGBColor& c) {
  return (uint32_t(c.fRed >> 8) << 16) | (uint32_t(c.fGreen >> 8) << 8) | uint32_t(c.fBlue >> 8);
}

// The patch window dialogs, answering the name dialog with a set name.
class CRecordingDialogs : public CPatchWindowDialogsABC {
 public:
  void RunPatchSettings(CPatchView&) override {}
  bool RunSlotDialog(CPatchView&, const std::string&, SSlotChoice&) override { return false; }
  void RunSaveInSynth(CPatchView&, const std::string&, unsigned char, unsigned char) override {}
  bool RunNameDialog(CPatchView& window, const std::string& title, std::string& name, std::size_t maxLength,
                     TPixel point) override {
    fWindows.push_back(&window);
    fTitles.push_back(title + ":" + name + ":" + std::to_string(maxLength));
    fPoints.push_back(point);
    name = fAnswer;
    return true;
  }
  ESaveAnswer RunSaveAlert(const std::string&, bool) override { return kDontSave; }

  std::string fAnswer = "Renamed";
  std::vector<CPatchView*> fWindows;
  std::vector<std::string> fTitles;
  std::vector<TPixel> fPoints;
};

class ToolbarWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::EnsureQApplication();
    shelltest::ApplicationResources();
    std::filesystem::create_directories(testsupport::TestHome() / ".config");
    std::filesystem::remove(testsupport::TestHome() / ".config" / CPrefManager::kPrefName);
    CEventQueue::Reset();
    static const CApplicationStartupInfo info("Toolbar Test", shelltest::ProgramFile());
    fApp = std::make_unique<CEditorApp>(&info);
    fApp->Initialize();
    ASSERT_NE(CTBWindow::gToolbar, nullptr);
  }
  void TearDown() override {
    // Quitting with the stand-in dialogs still in place; the clean-up
    // takes the services away.
    if (fApp != nullptr) {
      fApp->SaveAllPriorToCloseAll();
      shelltest::DeleteAllWindows();
      fApp->CleanUp();
      fApp.reset();
    }
    shelltest::DeleteAllWindows();
    CEventQueue::Reset();
  }

  CTBWindow& Toolbar() { return *CTBWindow::gToolbar; }
  void Paint() {
    Toolbar().SetupState();
    Toolbar().DrawComplete();
  }
  uint32_t Pixel(int x, int y) {
    CGrafPort* port = Toolbar().MacGetGrafPort();
    const CPixelPoint o = port->GetOrigin();
    return port->GetPixelRGB(x - o.fX, y - o.fY) & 0xFFFFFF;
  }
  int CountPixels(const CLocalRect& r, uint32_t colour) {
    int count = 0;
    for (int y = r.fTop; y < r.fBottom; ++y)
      for (int x = r.fLeft; x < r.fRight; ++x) count += Pixel(x, y) == colour ? 1 : 0;
    return count;
  }
  // File New, its window brought to the front as a click would.
  CPatchView* NewPatchInFront() {
    fApp->HandleMenuSelection(fApp->GetMenuBar(), CEditorApp::kCmdNew);
    for (int i = 0; i < CABCWindow::CountWindows(); ++i)
      if (auto* view = dynamic_cast<CPatchView*>(CABCWindow::GetEnumWindow(static_cast<uint16_t>(i)))) {
        view->Activate();
        return view;
      }
    return nullptr;
  }

  std::unique_ptr<CEditorApp> fApp;
  CRecordingDialogs fDialogs;
};

TEST_F(ToolbarWindowTest, CaptionsStandBlackAtTheirPlacesAndNowhereElse) {
  Paint();
  const uint32_t black = 0x000000;
  CBitmap32 measure(1, 1);
  for (const CTBWindow::SLabel& label : CTBWindow::kLabels) {
    const int16_t width = measure.GetTextWidth(label.fText, Font::kTBWindowFont);
    // The caption's box over its baseline, and the same box just left of it.
    const CLocalRect box(label.fX, static_cast<int16_t>(label.fY - 11), static_cast<int16_t>(label.fX + width),
                         static_cast<int16_t>(label.fY + 1));
    EXPECT_GT(CountPixels(box, black), 3) << label.fText;
  }
  // Between the patch name and "Voices:" there is only background.
  EXPECT_EQ(CountPixels(CLocalRect(139, 4, 141, 18), black), 0);
}

TEST_F(ToolbarWindowTest, BevelSeparatorsAndLoadMark) {
  Paint();
  const uint32_t white = Packed(CRGBColor::kWhite), dark = Packed(CRGBColor::kDarkGray);
  const uint32_t back = Packed(Color::kToolbarBack);
  const CLocalRect r = Toolbar().fBKView->GetRect();
  EXPECT_EQ(Pixel(300, 0), white);
  EXPECT_EQ(Pixel(0, 40), white);
  EXPECT_EQ(Pixel(r.fRight - 2, 40), dark);
  EXPECT_EQ(Pixel(r.fRight - 1, 40), 0u);
  EXPECT_EQ(Pixel(300, 64), dark);
  EXPECT_EQ(Pixel(300, 65), 0u);
  for (int x : {599, 725}) {
    EXPECT_EQ(Pixel(x, 30), dark) << x;
    EXPECT_EQ(Pixel(x + 1, 30), white) << x;
    EXPECT_EQ(Pixel(x, 63), back) << x << ": the separators end at 62";
  }
  // The load mark's tallest bar: dark on the toolbar's grey.
  const uint32_t mark = Pixel(393 + 5, 7 + 3);
  EXPECT_LT((mark >> 16) & 0xFF, 0x80u) << std::hex << mark;
  EXPECT_EQ(Pixel(392, 7), back);
}

TEST_F(ToolbarWindowTest, TheFocusFrameFollowsTheActiveGroup) {
  ASSERT_NE(NewPatchInFront(), nullptr);
  const uint32_t focus = Packed(Color::kTextViewFocusColor), back = Packed(Color::kToolbarBack);
  const CLocalRect morph = Toolbar().fMorphContainer->GetRect();
  // The frame's top left corner and the middle of its bottom line.
  auto frameOf = [&](int group) {
    const int left = morph.fLeft + 39 * group;
    return std::vector<uint32_t>{Pixel(left, morph.fTop), Pixel(left + 19, morph.fTop + 24),
                                 Pixel(left + 37, morph.fTop + 12)};
  };
  for (unsigned char active : {0, 2, 3}) {
    Toolbar().fFocusedMorphGroup = active;
    Paint();
    EXPECT_EQ(Toolbar().fMorphContainer->GetActiveGroup(), active);
    for (int g = 0; g < 4; ++g)
      for (uint32_t pixel : frameOf(g))
        EXPECT_EQ(pixel, g == active ? focus : back) << "active " << int(active) << ", group " << g;
  }
}

TEST_F(ToolbarWindowTest, TheRightEdgeIsRedrawnWhereTheBevelMoves) {
  Paint();
  CTBWindow::CTBBackView& back = *Toolbar().fBKView;
  const CLocalRect full = back.GetRect();
  const auto narrow = CLocalRect(full.fLeft, full.fTop, static_cast<int16_t>(full.fRight - 40), full.fBottom);
  Toolbar().Validate();
  back.Position(&narrow);
  EXPECT_TRUE(Toolbar().GetUpdateRegion()->IsPointIn(static_cast<int16_t>(narrow.fRight - 1), 30));
  EXPECT_TRUE(Toolbar().GetUpdateRegion()->IsPointIn(static_cast<int16_t>(narrow.fRight - 2), 30));
  Toolbar().Validate();
  back.Position(&full);
  EXPECT_TRUE(Toolbar().GetUpdateRegion()->IsPointIn(static_cast<int16_t>(narrow.fRight - 1), 30))
      << "the old edge's shadow is painted over";
  Toolbar().PositionSubViews();
}

TEST_F(ToolbarWindowTest, ClickingThePatchNameOpensTheTopWindowsRenameDialog) {
  CRecordingDialogs& dialogs = fDialogs;
  CPatchCanvasServices::gDialogs = &dialogs;

  // No patch: the click is consumed and nothing opens.
  const CLocalRect name = Toolbar().fPatch->GetRect();
  const CClickSpec click(CClickSpec::kClick, static_cast<int16_t>(name.fLeft + 5), static_cast<int16_t>(name.fTop + 5),
                         0, CModifierKeyStatus());
  Toolbar().fPatch->Click(click);
  Toolbar().HandleChangeRequests();
  EXPECT_TRUE(dialogs.fWindows.empty());
  EXPECT_FALSE(Toolbar().fPatch->IsClicked()) << "consumed";

  CPatchView* window = NewPatchInFront();
  ASSERT_NE(window, nullptr);
  NewPatchInFront();  // a second window; the first stays the top one when activated again
  window->Activate();
  ASSERT_EQ(window->GetPatch(), CPatchManager::gManager->GetTopPatch());
  Toolbar().SetupState();
  const std::string before = window->GetPatch()->GetFlashName();
  {
    // While the button is down the dialog waits: its loop would take the
    // release away from the click.
    CScriptedInput mouse;
    mouse.Press();
    Toolbar().fPatch->Click(click);
    Toolbar().HandleChangeRequests();
    Toolbar().Idle();
    EXPECT_TRUE(dialogs.fWindows.empty());
    mouse.Release();
    Toolbar().Idle();
  }
  ASSERT_EQ(dialogs.fWindows.size(), 1u);
  EXPECT_EQ(dialogs.fWindows[0], window);
  EXPECT_EQ(dialogs.fTitles[0], "Patch name:" + before + ":16");
  int16_t x = 0, y = 0;
  CCanvas canvas(Toolbar().fPatch->GetCanvasSpec());
  canvas.LocalToGlobal(name.fLeft, name.fTop, &x, &y);
  EXPECT_EQ(dialogs.fPoints[0].x, x);
  EXPECT_EQ(dialogs.fPoints[0].y, y);
  EXPECT_EQ(window->GetPatch()->GetFlashName(), "Renamed");
  Toolbar().SetupState();
  EXPECT_EQ(Toolbar().fPatch->GetString(), "Renamed");
}

}  // namespace
