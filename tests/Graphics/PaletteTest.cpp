// Palettes and the graphic manager: layouts, seeds, screens, the super
// port's switching and the main screen's destination.

#include <gtest/gtest.h>

#include <memory>

#include "Core/Interface/HeadlessWindow.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Graphics/GraphicsTestSupport.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;
using namespace gfxtest;

// Entries 0 to 4 are fixed greys, 5 to 240 the 236 free colours in the order given, and 241 to 255
// fixed again: 5 + 236 + 15 = 256. Most indexes checked are the edges of these ranges.
TEST(PaletteTest, LayoutAroundTheFixedGreys) {
  std::vector<CRGBColor> free(236, CRGBColor(1, 2, 3));
  CPalette p(free.data());
  EXPECT_TRUE(p.GetColor(5).IsEqual(CRGBColor(1, 2, 3)));
  EXPECT_TRUE(p.GetColor(240).IsEqual(CRGBColor(1, 2, 3)));
  EXPECT_TRUE(p.GetColor(0).IsEqual(CRGBColor::kWhite));
  EXPECT_TRUE(p.GetColor(4).IsEqual(CRGBColor(0x3333, 0x3333, 0x3333)));
  EXPECT_TRUE(p.GetColor(241).IsEqual(CRGBColor(0xEEEE, 0xEEEE, 0xEEEE)));
  EXPECT_TRUE(p.GetColor(255).IsEqual(CRGBColor::kBlack));
  std::vector<CRGBColor> all(256);
  p.GetPaletteArray(all.data());
  EXPECT_TRUE(all[250].IsEqual(CRGBColor(0x1111, 0x1111, 0x1111)));
  std::unique_ptr<CColorTable> a(p.MacCreateColorTable()), b(p.MacCreateColorTable());
  // Each table gets a seed of its own, even when both come from one palette, and the caller owns
  // the table.
  EXPECT_NE(a->fSeed, b->fSeed);
  EXPECT_NE(a->fSeed, 0u);
}

// 236 free colours of three bytes make 708. Each byte becomes the high byte of a 16-bit channel:
// 0x80 gives 0x8000, not 0x8080.
TEST(PaletteTest, RcolTripletsAndShortData) {
  std::vector<unsigned char> rcol(708, 0);
  rcol[0] = 0xFF;
  rcol[1] = 0x80;
  std::unique_ptr<CPalette> p(CPalette::MakeFromRCOL(rcol.data(), 708));
  EXPECT_TRUE(p->GetColor(5).IsEqual(CRGBColor(0xFF00, 0x8000, 0x0000)));
  testsupport::AssertionRecorder rec;
  // Four bytes hold one whole triplet: entry 5 is still read, entry 6 comes out black, and the
  // short size raises an assertion instead of an exception.
  std::unique_ptr<CPalette> s(CPalette::MakeFromRCOL(rcol.data(), 4));
  EXPECT_GE(rec.Count(), 1);
  EXPECT_TRUE(s->GetColor(5).IsEqual(CRGBColor(0xFF00, 0x8000, 0x0000)));
  EXPECT_TRUE(s->GetColor(6).IsEqual(CRGBColor::kBlack));
}

TEST(PaletteTest, LoadsRcolFromTheResourceFile) {
  MemoryAppResFile resources;
  std::vector<unsigned char> rcol(708, 0x10);
  resources.Set("RCOL", 5, rcol);
  std::unique_ptr<CPalette> p(CPalette::LoadRavlinRCOL(5));
  EXPECT_TRUE(p->GetColor(100).IsEqual(CRGBColor(0x1000, 0x1000, 0x1000)));
}

class GraphicManagerTest : public GraphicsFixture {};

TEST_F(GraphicManagerTest, StandardGreyPalette) {
  const CPalette* p = CGraphicManager::gGraphicMgr->GetStandardPalette();
  EXPECT_TRUE(p->GetColor(5).IsEqual(CRGBColor(0, 0, 0)));
  // The free entries checked lie on a grey ramp, (index - 5) * 65535 / 236 rounded down: 123 gives
  // 118 / 236, half of 65535, so 32767, and 240 gives 65257. The divisor is 236 and not 235, so
  // the ramp stops short of white.
  EXPECT_TRUE(p->GetColor(123).IsEqual(CRGBColor(32767, 32767, 32767)));
  EXPECT_TRUE(p->GetColor(240).IsEqual(CRGBColor(65257, 65257, 65257)));
  EXPECT_TRUE(p->GetColor(0).IsEqual(CRGBColor::kWhite));
  EXPECT_TRUE(p->GetColor(255).IsEqual(CRGBColor::kBlack));
}

namespace {
class ToolbarClient : public CGraphicsClient {
 public:
  CABCBitmap* GetBitmap(const CBitmapDest*, TBitmapID) override { return nullptr; }
  void FlushBitmap(TBitmapID) override {}
  void ScreenBitmapDestChanged(const CBitmapDest* dest) override {
    ++fChanged;
    fLastDest = dest;
  }
  bool GetToolbarFrameHeight(int16_t* height) const override {
    *height = 41;
    return fHasToolbar;
  }
  bool fHasToolbar = false;
  int fChanged = 0;
  const CBitmapDest* fLastDest = nullptr;
};
}  // namespace

TEST_F(GraphicManagerTest, ScreensAndTheDesktopArea) {
  CGraphicManager* m = CGraphicManager::gGraphicMgr;
  EXPECT_EQ(m->CountScreens(), 1);
  EXPECT_EQ(m->GetMainScreenIndex(), 0);
  EXPECT_EQ(m->GetMainScreenBitDepth(), 32);
  CScreenInfo info = m->GetScreenInfo(0);
  EXPECT_TRUE(info.fMainScreenFlag);
  EXPECT_EQ(info.fDesktopArea.fTop, 20);
  EXPECT_EQ(info.fCompleteRect.fBottom, 1024);
  ToolbarClient client;
  client.fHasToolbar = true;
  CGraphicsClient::SetCurrent(&client);
  info = m->GetScreenInfo(0);
  EXPECT_TRUE(info.fHasApplicationToolbarFlag);
  // The menu bar's 20 and the toolbar frame's 41 give 61, but the desktop starts one pixel higher,
  // at 60.
  EXPECT_EQ(info.fDesktopArea.fTop, 60);
  CGraphicsClient::SetCurrent(nullptr);
  testsupport::AssertionRecorder rec;
  // The only screen has index 0, so 1 is out of range: an assertion is recorded and the info comes
  // back without a depth or the main screen flag.
  CScreenInfo none = m->GetScreenInfo(1);
  EXPECT_GE(rec.Count(), 1);
  EXPECT_EQ(none.fBitDepth, 0);
  EXPECT_FALSE(none.fMainScreenFlag);
}

TEST_F(GraphicManagerTest, SwitchesPortsOnlyWhenTheyDiffer) {
  CGraphicManager* m = CGraphicManager::gGraphicMgr;
  CBitmap32 a(2, 2), b(2, 2);
  CMacSuperPort pa = a.MacGetMacPort(), pb = b.MacGetMacPort();
  m->MacSetSuperPort(&pa);
  const uint32_t count = m->SetGWorldCallCount();
  m->MacSetSuperPort(&pa);
  EXPECT_EQ(m->SetGWorldCallCount(), count);
  m->MacSetSuperPort(&pb);
  EXPECT_EQ(m->SetGWorldCallCount(), count + 1);
  EXPECT_TRUE(m->MacGetSuperPort().IsEqual(&pb));
  // Someone switched behind the mirror's back: found out, mirror repaired.
  MacSetGWorld(pa.GetPort(), nullptr);
  // The check repairs what it finds: the first call reports the mismatch and brings the mirror
  // back in step, so the second succeeds. One more call ahead of these two would hide the
  // mismatch.
  EXPECT_FALSE(m->DebugMacIsSuperPortInSync());
  EXPECT_TRUE(m->DebugMacIsSuperPortInSync());
}

TEST_F(GraphicManagerTest, AWindowClosedWhileItsPortIsCurrentLeavesNoStaleRecord) {
  CGraphicManager* m = CGraphicManager::gGraphicMgr;
  CBitmap32 other(2, 2);
  CMacSuperPort otherPort = other.MacGetMacPort();
  auto window = std::make_unique<CHeadlessWindow>(SNativeWindowSpec{});
  // The window serves as a super port itself. Closing it below must also clear the manager's
  // record, which would otherwise go on naming a port that is gone.
  m->MacSetSuperPort(window.get());
  testsupport::AssertionRecorder assertions;
  window.reset();
  // The next switch finds the manager's record in step with the platform.
  EXPECT_TRUE(m->DebugMacIsSuperPortInSync());
  m->MacSetSuperPort(&otherPort);
  // The message is evaluated only when the check fails, and then there is at least one; front() on
  // an empty list would be undefined.
  EXPECT_TRUE(assertions.None()) << assertions.Messages().front();
  EXPECT_TRUE(m->MacGetSuperPort().IsEqual(&otherPort));
}

TEST_F(GraphicManagerTest, SeedChangeRenewsTheDestination) {
  CGraphicManager* m = CGraphicManager::gGraphicMgr;
  ToolbarClient client;
  CGraphicsClient::SetCurrent(&client);
  const CBitmapDest* before = m->GetBitmapDestForMainScreen();
  ASSERT_NE(before, nullptr);
  m->MacPollForSeedChange();
  EXPECT_EQ(client.fChanged, 0);
  // The screen goes to 8 bits with new colours.
  CGDevice* main = CGraphicManager::MacGetMainDevice();
  main->fPixelSize = 8;
  main->fColorTable.fSeed = CColorTable::NewSeed();
  m->MacPollForSeedChange();
  EXPECT_EQ(client.fChanged, 1);
  const CBitmapDest* dest = m->GetBitmapDestForMainScreen();
  EXPECT_EQ(client.fLastDest, dest);
  EXPECT_EQ(dest->fBitDepth, 8);
  // Bitmaps made for it carry the screen's seed.
  EXPECT_EQ(dest->fColorTable->fSeed, main->fColorTable.fSeed);
  std::unique_ptr<CABCBitmap> b(CBitmapUtils::CreateBitmap(2, 2, dest));
  EXPECT_TRUE(b->MacIsSeedSameAsMainDevice());
  main->fPixelSize = 16;
  // The depth changes but the seed does not, so the manager is told directly and not through the
  // poll.
  m->ScreenBitDepthOrPaletteChanged();
  EXPECT_EQ(m->GetBitmapDestForMainScreen()->fBitDepth, 16);
  CGraphicsClient::SetCurrent(nullptr);
}

TEST(PortUtilities, StateNullClipAndHelpers) {
  CMacGrafPortState a, b;
  EXPECT_EQ(a.fPenMode, 666);
  EXPECT_EQ(a.fTextSize, 666);
  EXPECT_TRUE(a.IsEqual(b));
  CPixelRect r;
  MacSetupRect(&r, 10, 20, 5, 6);
  CRect cr = r.ToRect();
  EXPECT_EQ(cr.fLeft, 10);
  EXPECT_EQ(cr.fTop, 20);
  EXPECT_EQ(cr.fRight, 15);
  EXPECT_EQ(cr.fBottom, 26);

  CBitmap32 bitmap(6, 6);
  bitmap.Erase(CRGBColor::kWhite);
  CGrafPort* port = bitmap.MacGetPixMapHandle();
  port->ClipRect(CPixelRect(1, 1, 3, 3));  // a clip smaller than the port
  // GetState and CMacNullClip take no port and work on the current one, so the bitmap's port must
  // be made current first.
  MacSetGWorld(port, nullptr);
  CMacGrafPortState state = CMacGrafPortState::GetState();
  EXPECT_EQ(state.fPenMode, kPatCopy);
  {
    CMacNullClip nothing;
    CLocalRect all(0, 0, 6, 6);
    bitmap.DrawRect(&all, CRGBColor::kBlack);
    EXPECT_EQ(Rgb(bitmap, 2, 2), 0xFFFFFFu);
  }
  // The end of the block brings back the clip that was there, pixels 1 to 3 each way, and not the
  // whole port: the next rectangle blackens 2,2 but not 0,0.
  EXPECT_EQ(port->GetClip(), CPixelRegion(CPixelRect(1, 1, 3, 3)));
  CLocalRect all(0, 0, 6, 6);
  bitmap.DrawRect(&all, CRGBColor::kBlack);
  EXPECT_EQ(Rgb(bitmap, 2, 2), 0u);
  EXPECT_EQ(Rgb(bitmap, 0, 0), 0xFFFFFFu);
  // The bitmap goes at the end of the test, so its port must not stay current.
  MacSetGWorld(nullptr, nullptr);
}
