// The portable half of platform windows: geometry, visibility, title and
// the framework's own stacking order.

#include "Core/Interface/NativeWindow.h"

#include <algorithm>
#include <vector>

#include "Core/Foundation/Debug.h"
#include "Core/Graphics/GraphicDebug.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Interface/HeadlessWindow.h"
#include "Core/Graphics/QtGrafPort.h"

namespace NSRavlin {

namespace {

// Every platform window, front-most first; layers never interleave.
std::vector<CNativeWindow*>& ZOrder() {
  // Built on first use, so a window made during static initialization still finds it. The pointers
  // are not owned: the constructor adds a window and the destructor takes it out.
  static std::vector<CNativeWindow*> order;
  return order;
}

// In front of every window of its layer, behind every window of a higher
// layer.
void InsertAtFrontOfLayer(CNativeWindow* window) {
  auto& order = ZOrder();
  auto it = std::find_if(order.begin(), order.end(), [window](const CNativeWindow* other) {
    // Equal layers stop the search too, which puts the newcomer ahead of its peers. With layers 2,
    // 1, 1, 0 in the list, a new window of layer 1 goes in at index 1, behind the modal one and
    // before both floaters.
    return other->GetLayer() <= window->GetLayer();
  });
  order.insert(it, window);
}

void RemoveFromOrder(CNativeWindow* window) {
  auto& order = ZOrder();
  order.erase(std::remove(order.begin(), order.end(), window), order.end());
}

CWindowSystem* gInstalledWindowSystem = nullptr;

// Only a comparison with a remembered value means anything; the number itself does not, and it may
// wrap.
uint32_t gArrangementSerial = 0;

}  // namespace

CNativeWindow::CNativeWindow(const SNativeWindowSpec& spec)
    : fSpec(spec),
      fTitle(spec.fTitle),
      fPort(std::make_unique<CGrafPort>(fClientRect.GetWidth(), fClientRect.GetHeight(), 32)) {
  // Reads the layer from fSpec, which is set by now. No Platform operation is called in this
  // constructor, as the derived class that implements them does not exist yet.
  InsertAtFrontOfLayer(this);
  FollowClientRect();
  ++gArrangementSerial;
}

CNativeWindow::~CNativeWindow() {
  // The drawing port goes with the window. When it is the current one, the
  // graphic manager lets go of it first, so that its record never names a
  // deleted port.
  CGrafPort* current = nullptr;
  MacGetGWorld(&current, nullptr);
  if (current != nullptr && current == fPort.get() && CGraphicManager::gGraphicMgr != nullptr)
    CGraphicManager::gGraphicMgr->MacSetNoSuperPort();
  RemoveFromOrder(this);
  ++gArrangementSerial;
}

void CNativeWindow::GetClientRect(CGlobalRect* client) const { *client = fClientRect; }

// With a client area of (100, 100, 300, 200) and a frame of 4, 24, 4, 4 the result is (96, 76,
// 304, 204). The sums are computed as int and cast back to 16 bits.
void CNativeWindow::GetFrameRect(CGlobalRect* frame) const {
  *frame = CGlobalRect(static_cast<int16_t>(fClientRect.fLeft - fLeftWidth),
                       static_cast<int16_t>(fClientRect.fTop - fTopWidth),
                       static_cast<int16_t>(fClientRect.fRight + fRightWidth),
                       static_cast<int16_t>(fClientRect.fBottom + fBottomWidth));
}

// The platform is told last, so if it reports back through NoteClientRectChanged during the call,
// the new rectangle is already in place.
void CNativeWindow::Move(int16_t clientLeft, int16_t clientTop) {
  fClientRect.Position(clientLeft, clientTop);
  FollowClientRect();
  ++gArrangementSerial;
  PlatformSetClientRect(fClientRect);
}

void CNativeWindow::Size(int16_t width, int16_t height) {
  fClientRect.SetSize(width, height);
  // A port whose pixels were given back stays 0 x 0 here; TakePortPixelsBack later uses the size
  // recorded in fClientRect. Negative sizes become 0 for the port only.
  if (!fPortGivenBack) fPort->Resize(std::max<int16_t>(width, 0), std::max<int16_t>(height, 0));
  FollowClientRect();
  ++gArrangementSerial;
  PlatformSetClientRect(fClientRect);
}

void CNativeWindow::Show() {
  fShown = true;
  ++gArrangementSerial;
  PlatformShow(true);
}

void CNativeWindow::Hide() {
  fShown = false;
  ++gArrangementSerial;
  PlatformShow(false);
}

void CNativeWindow::SetTitle(const char* title) {
  // A null title counts as an empty one.
  const std::string text = title != nullptr ? title : "";
  if (text == fTitle) return;
  fTitle = text;
  PlatformSetTitle(fTitle.c_str());
}

void CNativeWindow::SetModified(bool modified) {
  if (modified == fModified) return;
  fModified = modified;
  PlatformSetModified(modified);
}

void CNativeWindow::Select() {
  // Taken out first, or the window would stand in the order twice. A selected document still ends
  // up behind shown floaters, since only its own layer is reordered.
  RemoveFromOrder(this);
  InsertAtFrontOfLayer(this);
  ++gArrangementSerial;
  PlatformRaise();
}

CNativeWindow* CNativeWindow::FrontWindow() {
  for (CNativeWindow* window : ZOrder()) {
    if (window->IsShown()) return window;
  }
  return nullptr;
}

// Modal windows count as non-floating and come first in the order, so a shown dialog is found
// before any document.
CNativeWindow* CNativeWindow::FrontNonFloatingWindow() {
  for (CNativeWindow* window : ZOrder()) {
    if (window->IsShown() && window->GetLayer() != ENativeWindowLayer::kFloating) return window;
  }
  return nullptr;
}

CNativeWindow* CNativeWindow::FindWindowAt(int16_t x, int16_t y) {
  for (CNativeWindow* window : ZOrder()) {
    if (!window->IsShown()) continue;
    CGlobalRect frame;
    window->GetFrameRect(&frame);
    if (!frame.IsPointIn(x, y)) continue;
    // Title bar and borders are not content.
    return window->fClientRect.IsPointIn(x, y) ? window : nullptr;
  }
  return nullptr;
}

// Cuts the frames in front out of the client area until nothing is left. Two windows can cover it
// together: for a client area 100 wide, frames over 0 to 60 and 50 to 100 at full height leave it
// empty after the second cut, though neither hides it alone.
bool CNativeWindow::IsCoveredByWindowsInFront() const {
  if (!fShown || IsHiddenByPlatform()) return true;
  if (!IsStackedAsOrdered()) return false;
  CRegion open(&fClientRect);
  for (const CNativeWindow* window : ZOrder()) {
    // The order runs front to back, so everything after this window lies behind it and cannot
    // cover it.
    if (window == this) break;
    if (!window->IsShown() || window->IsHiddenByPlatform() || !window->IsStackedAsOrdered()) continue;
    CGlobalRect frame;
    window->GetFrameRect(&frame);
    open.SubRectangle(&frame);
    if (open.IsEmpty()) return true;
  }
  return open.IsEmpty();
}

uint32_t CNativeWindow::GetArrangementSerial() { return gArrangementSerial; }

int CNativeWindow::CountWindows() { return static_cast<int>(ZOrder().size()); }

// An index holds only until the order changes: selecting a window can shift the others, so a loop
// over indices must not reorder windows.
CNativeWindow* CNativeWindow::GetWindowAt(int index) {
  auto& order = ZOrder();
  if (index < 0 || index >= static_cast<int>(order.size())) return nullptr;
  return order[static_cast<size_t>(index)];
}

void CNativeWindow::PresentDrawing() {
  // Taking the rectangle also resets it, so the same pixels are not handed over twice and a call
  // with nothing new drawn ends here.
  const CPixelRect dirty = fPort->TakeDirtyRect();
  if (dirty.IsEmpty()) return;
  PlatformRepaint(dirty.ToRect<CLocalRect>());
}

void CNativeWindow::GivePortPixelsBack() {
  if (fPortGivenBack) return;
  fPortGivenBack = true;
  fPort->Resize(0, 0);
  fPort->TakeDirtyRect();  // nothing of it is to be shown
}

void CNativeWindow::TakePortPixelsBack() {
  if (!fPortGivenBack) return;
  fPortGivenBack = false;
  // Uses the present client rectangle, so sizes changed while the pixels were away, by Size or by
  // the user, take effect now.
  fPort->Resize(std::max<int16_t>(fClientRect.GetWidth(), 0), std::max<int16_t>(fClientRect.GetHeight(), 0));
}

// Takes over a change the platform has already made, so no Platform operation is called and the
// report cannot echo back.
void CNativeWindow::NoteClientRectChanged(const CGlobalRect& client) {
  // Compared before fClientRect is overwritten. A plain move leaves the port's pixels alone and
  // only shifts its screen position.
  const bool resized = client.GetWidth() != fClientRect.GetWidth() ||
                       client.GetHeight() != fClientRect.GetHeight();
  fClientRect = client;
  ++gArrangementSerial;
  if (resized && !fPortGivenBack)
    fPort->Resize(std::max<int16_t>(client.GetWidth(), 0), std::max<int16_t>(client.GetHeight(), 0));
  FollowClientRect();
}

void CNativeWindow::FollowClientRect() {
  // The port converts between screen and window by this corner, whatever
  // the platform: a window that moved converts by where it is now.
  fPort->SetGlobalPosition(CPixelPoint(fClientRect.fLeft, fClientRect.fTop));
}

// Changes what GetFrameRect answers, and through it hit testing and the covering test; the client
// rectangle stays where it is.
void CNativeWindow::SetFrameThickness(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  fLeftWidth = left;
  fTopWidth = top;
  fRightWidth = right;
  fBottomWidth = bottom;
}

// ---------------------------------------------------------------- CWindowSystem

CWindowSystem::~CWindowSystem() {
  // Keeps Get from returning a deleted system. The one installed earlier does not come back: if B
  // replaced A and B is destroyed, the headless system serves until another Install.
  if (gInstalledWindowSystem == this) gInstalledWindowSystem = nullptr;
}

void CWindowSystem::ShowToolTip(const CGlobalPoint&, const char*) {}
void CWindowSystem::HideToolTip() {}

CWindowSystem* CWindowSystem::Get() {
  if (gInstalledWindowSystem != nullptr) return gInstalledWindowSystem;
  // Made the first time it is needed and kept until the process ends, so callers get a system even
  // before any Install.
  static CHeadlessWindowSystem headless;
  return &headless;
}

CWindowSystem* CWindowSystem::Install(CWindowSystem* system) {
  CWindowSystem* previous = gInstalledWindowSystem;
  gInstalledWindowSystem = system;
  return previous;
}

// The graphic manager's current port set to a native window's.
void CGraphicManager::MacSetSuperPort(const CNativeWindow* nativeWindow) {
  // The null case is handled here because GRAPHIC_REQUIRE checks the pointer only afterwards.
  CMacSuperPort superPort(nativeWindow != nullptr ? nativeWindow->GetPort() : nullptr);
  GRAPHIC_REQUIRE(nativeWindow != nullptr);
  MacSetSuperPort(&superPort);
}

}  // namespace NSRavlin
