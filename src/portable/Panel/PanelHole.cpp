/*
 * Passes a socket's input, and its questions about the net, on to the container that fContainer
 * finds, with the socket itself as the argument where the answer depends on it. UpdateGraphics
 * copies two of the answers into fIsDrawnPlugged and fIsForced2ACode, and drawing works from those
 * copies without asking the container again. The classes for each kind of connector only choose
 * bitmaps, and the in and out bases register the socket with the container.
 */
#include "portable/Panel/PanelHole.h"

#include "Core/Foundation/Debug.h"
#include "Core/Graphics/Canvas.h"
#include "portable/Panel/KnobGUI.h"

using namespace NSRavlin;

namespace {
constexpr const char* kFile = "PanelHole";
constexpr int32_t kConnectorMenuScript = 600128021;
constexpr int32_t kCableColorMenuScript = 600128022;
constexpr uint32_t kColorSubMenuCommand = 1025;
}  // namespace

CPnlHole::CConnectorMenu::CConnectorMenu() : fColorSubMenu(kCableColorMenuScript), fMain() {
  fMain.AddItemsFromScript(kConnectorMenuScript);
  CMenu* menu = nullptr;
  uint16_t index = 0;
  // The script's items must be loaded before this lookup, which resolves the command to the menu
  // holding it and its index there. If no item has that command, the code asserts and the colour
  // submenu stays unattached.
  if (fMain.CommandIDToMenu(kColorSubMenuCommand, &menu, &index)) menu->SetSubMenu(index, &fColorSubMenu);
  else _Assert(kFile, __LINE__);
}

// The main menu goes first (members go in reverse order), so the submenu
// it holds outlives it.
CPnlHole::CConnectorMenu::~CConnectorMenu() = default;

CPnlHole::CPnlHole(CGroupView* parent, int x, int y) : CPanelItem(parent, x, y) {
  SetSize(kSize, kSize);
  // A connector is round: it leaves out the grey around it, and whatever
  // holds it draws its own face there first.
  SetTransparentMode(kViewRectAllTransparent);
}

// A null result is asserted but still returned, which is why the in and out constructors test it
// before registering.
CHoleContainerInterface* CPnlHole::GetContainer() const {
  CHoleContainerInterface* container = fContainer.Get(*this);
  if (container == nullptr) _Assert(kFile, __LINE__);
  return container;
}

bool CPnlHole::OnClick(short x, short y) {
  GetContainer()->HoleClick(this, x, y);
  GetContainer()->HoleBeginCableDrag(this);
  return true;
}

// Differs from OnClick in asking for a cable move instead of a cable drag. Release sends the same
// HoleRelease after either, so the container must remember which one it began.
bool CPnlHole::OnSecondClick(short x, short y) {
  GetContainer()->HoleClick(this, x, y);
  GetContainer()->HoleBeginCableMove(this);
  return true;
}

void CPnlHole::Release() { GetContainer()->HoleRelease(this); }

// A request that arrives while the mouse is over some other view is dropped.
void CPnlHole::DoContextMenu(const CLocalPoint& point) {
  if (CView::GetMouseView() == this) GetContainer()->HoleDoContextMenu(this, point.fX, point.fY);
}

// Each copy is updated before the repaint is requested, because Draw reads the copies and would
// otherwise show the old state.
void CPnlHole::UpdateGraphics() {
  const bool plugged = IsInTree();
  if (plugged != fIsDrawnPlugged) {
    fIsDrawnPlugged = plugged;
    Invalidate(true);
  }
  const bool forced = IsForced2ACode();
  if (forced != fIsForced2ACode) {
    fIsForced2ACode = forced;
    Invalidate(true);
  }
}

void CPnlHole::DrawFrame(TBitmapID bitmap) {
  CCanvas canvas(GetCanvasSpec());
  const CLocalRect r = GetRect();
  // The two frames lie side by side in the bitmap: a plugged socket is copied from source x 13, an
  // unplugged one from 0.
  CABCKnobGUI::DrawOnPanel(canvas, r.fLeft, r.fTop, bitmap.GetID(), fIsDrawnPlugged ? kSize : 0, 0,
                           kSize, kSize);
}

CConnectorSpec CPnlHole::GetConnectorSpec() const { return GetContainer()->HoleGetConnectorSpec(this); }
CConnectorSpec CPnlHole::GetCableChainID() const { return GetContainer()->HoleGetCableChainID(this); }
bool CPnlHole::IsInTree() const { return GetContainer()->HoleIsInTree(this); }
bool CPnlHole::IsLeafNode() const { return GetContainer()->HoleIsLeafNode(this); }
// No connector is passed, so the answer holds for the whole container and its control connectors
// change over together.
bool CPnlHole::IsForced2ACode() const { return GetContainer()->HoleIsForced2ACode(); }
// Relies on the container naming a net by its output connector whenever the net has one.
bool CPnlHole::HasSignal() const { return GetCableChainID().fIsOutput; }

// AddInHole runs while the object is still only a CPnlInHole: GetColor is pure virtual at this
// point and fBitmap is still 0, so registration must use neither.
CPnlInHole::CPnlInHole(CGroupView* parent, int x, int y) : CPnlHole(parent, x, y) {
  if (CHoleContainerInterface* container = GetContainer()) container->AddInHole(this);
}

CPnlOutHole::CPnlOutHole(CGroupView* parent, int x, int y) : CPnlHole(parent, x, y) {
  if (CHoleContainerInterface* container = GetContainer()) container->AddOutHole(this);
}

CPnlAudioInHole::CPnlAudioInHole(CGroupView* parent, int x, int y) : CPnlInHole(parent, x, y) { fBitmap = TBitmapID(209); }
CPnlAudioOutHole::CPnlAudioOutHole(CGroupView* parent, int x, int y) : CPnlOutHole(parent, x, y) {
  fBitmap = TBitmapID(208);
}
// The second bitmap, 209, is the audio input's own, so a forced control input looks just like an
// audio input. The output below does the same with 208.
CPnlControlInHole::CPnlControlInHole(CGroupView* parent, int x, int y) : CPnlInHole(parent, x, y) {
  fBitmap = TBitmapID(225);
  fBitmapForced2ACode = TBitmapID(209);
}
CPnlControlOutHole::CPnlControlOutHole(CGroupView* parent, int x, int y) : CPnlOutHole(parent, x, y) {
  fBitmap = TBitmapID(219);
  fBitmapForced2ACode = TBitmapID(208);
}
CPnlLogicInHole::CPnlLogicInHole(CGroupView* parent, int x, int y) : CPnlInHole(parent, x, y) { fBitmap = TBitmapID(224); }
CPnlLogicOutHole::CPnlLogicOutHole(CGroupView* parent, int x, int y) : CPnlOutHole(parent, x, y) {
  fBitmap = TBitmapID(218);
}
CPnlSlaveInHole::CPnlSlaveInHole(CGroupView* parent, int x, int y) : CPnlInHole(parent, x, y) { fBitmap = TBitmapID(227); }
CPnlSlaveOutHole::CPnlSlaveOutHole(CGroupView* parent, int x, int y) : CPnlOutHole(parent, x, y) {
  fBitmap = TBitmapID(226);
}
