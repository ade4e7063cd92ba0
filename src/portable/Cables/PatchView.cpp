/*
 * Turns input on one patch's window into requests that later passes carry out. A drag or a button
 * push in the splitter leaves a wished position behind; the window's HandleChangeRequests fetches
 * it, limits it and writes it into the patch header, and layout reads it back from there, so the
 * header holds the split and the views do not. SetupState and UpdateGraphics go the other way:
 * they compare the patch with what was shown last and touch the window only on a difference. A
 * locked patch shuts out clicks, idle work, keys other than Escape and the patch's own menu
 * commands. Clipboard, dialogs and key handler are optional services, tested for null before use.
 */
#include "portable/Cables/PatchView.h"

#include <algorithm>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Graphics/RGBColor.h"
#include "Core/Interface/ScrollbarBase.h"
#include "portable/Cables/PatchCanvas.h"
#include "portable/Cables/PatchCanvasServices.h"
#include "portable/File/PatchFileOperations.h"
#include "portable/Panel/Panel.h"
#include "portable/Patch/Patch.h"
#include "portable/BubbleAndMolecules/PatchHeader.h"
#include "portable/Patch/PatchManager.h"
#include "portable/Port/PortManager.h"
#include "portable/Synth/Synth.h"

using namespace NSRavlin;

namespace {
constexpr const char* kSource = "PatchView";
// Equal to kSplitterHeight, so a square button fills the height of the band; the three together
// take 33 pixels.
constexpr int16_t kButtonSize = 11;
// Undo to Clear must stay one unbroken run, 200 to 205: HandleMenuSelection recognises them by
// that range and ends running drags for them.
constexpr uint32_t kCmdSave = 103, kCmdSaveAs = 104, kCmdUndo = 200, kCmdRedo = 201, kCmdCut = 202,
                   kCmdCopy = 203, kCmdPaste = 204, kCmdClear = 205, kCmdSettings = 300,
                   kCmdSendToSlot = 304, kCmdStoreInSynth = 305, kCmdSnapshot = 404;

// Holds a dialog's "open" flag for as long as the dialog runs, and lets it
// go however the dialog ends (a failure inside it must not leave the flag,
// or every later dialog would answer busy and no window could close).
class CFlagWhileOpen {
 public:
  // The end clears the flag and does not restore an earlier value, so a nested use on the same
  // flag would clear it too soon. SaveAlert and OpenNameDlg therefore test their flag before they
  // get here.
  explicit CFlagWhileOpen(bool& flag) : fFlag(flag) { fFlag = true; }
  ~CFlagWhileOpen() { fFlag = false; }
  // A copy would clear the flag in its own destructor while the dialog still runs.
  CFlagWhileOpen(const CFlagWhileOpen&) = delete;
  CFlagWhileOpen& operator=(const CFlagWhileOpen&) = delete;

 private:
  bool& fFlag;
};

// Looks the command up first, so a null bar or one without this command is left alone. The menu
// and index found are not needed further.
void Enable(CMenuBar* bar, uint32_t id, bool on) {
  CMenu* menu = nullptr;
  uint16_t index = 0;
  if (bar != nullptr && bar->CommandIDToMenu(id, &menu, &index)) bar->SetMenuItemEnable(id, on);
}
}  // namespace

// ----------------------------------------------------------- direction button

CPatchView::CDirectionButton::CDirectionButton(CGroupView* parent, const TBitmapID& bitmap)
    : CView(parent), fGUI(this, bitmap) {}

// Pressing only changes the picture; the push counts when the mouse is released.
void CPatchView::CDirectionButton::Click(const CClickSpec&) {
  fDown = true;
  BeginMouseCapture();
  UpdateGraphics();
}

// Leaves the push in fClick, where it waits until the splitter's HandleChangeRequests fetches it.
// ForceSetup is called so that this need not wait for other input.
void CPatchView::CDirectionButton::Release() {
  fClick = true;
  fDown = false;
  EndMouseCapture();
  CApplication::ForceSetup();
}

// fDrawnDown follows fDown here and nowhere else, so each change of state invalidates the button
// once.
void CPatchView::CDirectionButton::UpdateGraphics() {
  if (fDrawnDown != fDown) {
    fDrawnDown = fDown;
    Invalidate(true);
  }
}

// Paints from fDrawnDown, not fDown, so the picture agrees with the state the last invalidation
// was made for.
void CPatchView::CDirectionButton::Draw() {
  if (fDrawnDown)
    fGUI.SetDown();
  else
    fGUI.SetUp();
  fGUI.Draw(GetRect());
}

// The buttons are plain clickable pictures: the arrow, not the band's cursor.
void CPatchView::CDirectionButton::SetMouseCursor() { CMouse::SetArrowShape(); }

// Reading clears the push: one press gives one request, however many passes follow.
bool CPatchView::CDirectionButton::GetRequestedChange() {
  const bool click = fClick;
  fClick = false;
  return click;
}

// ------------------------------------------------------------------ splitter

CPatchView::CSplitterView::CSplitterView(CGroupView* parent)
    : CGroupView(parent),
      fShowMono(this, CSeparatorButtonGUI::kSplitUp),
      fShowPoly(this, CSeparatorButtonGUI::kSplitDown),
      fRestoreSplit(this, CSeparatorButtonGUI::kSplitRestoreUD),
      fGUI(this) {
  // A provisional size; the band gets its real rectangle from the window's PositionSubViews.
  SetSize(kButtonSize, 100);
  SetInvalidateMode(kInvalidateAllViewOnResize);
  SetTransparentMode(kViewRectAllTransparent);
}

// Lays the buttons side by side from the left end. With the band at 0 they start at 0, 11 and 22,
// and the part that can be dragged begins at 33. DrawExceptSubViews and Click count with the same
// 3 * kButtonSize, so a fourth button means changing all three.
void CPatchView::CSplitterView::PositionSubViews() {
  const CLocalRect r = GetRect();
  CDirectionButton* buttons[3] = {&fShowMono, &fShowPoly, &fRestoreSplit};
  for (int i = 0; i < 3; ++i) {
    const auto left = static_cast<int16_t>(r.fLeft + i * kButtonSize);
    const CLocalRect b(left, r.fTop, static_cast<int16_t>(left + kButtonSize),
                       static_cast<int16_t>(r.fTop + kButtonSize));
    buttons[i]->Position(&b);
  }
  CGroupView::PositionSubViews();
}

void CPatchView::CSplitterView::DrawExceptSubViews() {
  CLocalRect band = GetRect();
  band.fLeft = static_cast<int16_t>(band.fLeft + 3 * kButtonSize);
  // In a window too narrow for more than the buttons, no band is left to paint.
  if (band.fLeft < band.fRight) fGUI.Draw(band);
}

void CPatchView::CSplitterView::SetMouseCursor() { CMouse::SetUserShape(kCursorID); }

// At this edge the upper area has no height and the mono canvas has all the room the band leaves.
bool CPatchView::CSplitterView::IsAtMonoEdge() const {
  return GetSuperView() != nullptr && GetRect().fTop == GetSuperView()->GetInnerRect().fTop;
}

// Compares bottoms, because the band stays visible: its lowest place ends at the bottom of the
// window and does not start there.
bool CPatchView::CSplitterView::IsAtPolyEdge() const {
  return GetSuperView() != nullptr && GetRect().fBottom == GetSuperView()->GetInnerRect().fBottom;
}

// The left 33 pixels belong to the buttons; a click further right starts a drag. With the band at
// 0, x = 32 still goes to a button and x = 33 grabs the band.
void CPatchView::CSplitterView::Click(const CClickSpec& click) {
  const CLocalRect r = GetRect();
  if (click.GetX() < r.fLeft + 3 * kButtonSize) {
    CGroupView::Click(click);
    return;
  }
  // An edge is not worth remembering: Restore would then bring back the very place it is meant to
  // leave.
  if (!IsAtEdge()) fRestorePos = r.fTop;
  fMoving = true;
  fGrabPos = fRequestedChange = click.GetY();
  BeginMouseCapture();
}

// With fMoving off, GetRequestedChange answers for button pushes only.
void CPatchView::CSplitterView::Release() {
  EndMouseCapture();
  fMoving = false;
}

void CPatchView::CSplitterView::Idle() {
  if (fMoving) {
    const CMouse::CLocalState mouse = GetMouseState();
    if (mouse.fY != fRequestedChange) {
      // Half the band's height is taken off so that its middle lies under the mouse: at y = 205
      // the top becomes 200 and the rows run from 200 to 210.
      fRequestedChange = static_cast<int16_t>(mouse.fY - 5);
      CApplication::ForceSetup();
    }
  }
  CGroupView::Idle();
}

// Turns at most one push per pass into a position, in the order mono, poly, restore. The tests
// stop at the first hit, so a real click on a later button keeps its flag for the next pass, while
// the virtual pushes are all cleared at the end.
void CPatchView::CSplitterView::HandleChangeRequests() {
  CGroupView::HandleChangeRequests();
  const CLocalRect enclosing = GetSuperView() ? GetSuperView()->GetInnerRect() : CLocalRect();
  if (fShowMono.GetRequestedChange() || fVirtualMonoClick) {
    if (!IsAtEdge()) fRestorePos = GetRect().fTop;
    fRequestedChange = enclosing.fTop;
    fButtonReq = true;
  } else if (fShowPoly.GetRequestedChange() || fVirtualPolyClick) {
    if (!IsAtEdge()) fRestorePos = GetRect().fTop;
    // Deliberately lower than the band can go; the window limits it. With an inner bottom of 650
    // the request is 650 and the band lands at 639, which IsAtPolyEdge recognises.
    fRequestedChange = enclosing.fBottom;
    fButtonReq = true;
  } else if (fRestoreSplit.GetRequestedChange() || fVirtualRestoreClick) {
    // Zero stands for no remembered place, and the push then does nothing.
    if (fRestorePos != 0) {
      fRequestedChange = fRestorePos;
      fButtonReq = true;
    }
  }
  fVirtualMonoClick = fVirtualPolyClick = fVirtualRestoreClick = false;
}

// Serves two kinds of request. A drag is reported as long as it differs from the current top and
// is not used up; a button request is handed over once and then forgotten. False leaves
// newPosition untouched.
bool CPatchView::CSplitterView::GetRequestedChange(int16_t current, int16_t& newPosition) {
  if (fMoving) {
    if (fRequestedChange == current) return false;
    newPosition = fRequestedChange;
    return true;
  }
  if (!fButtonReq) return false;
  fButtonReq = false;
  newPosition = fRequestedChange;
  return true;
}

// Acts as a toggle: when the mono area already fills the window, the same call restores the split.
// The flag takes the same path as a click on the real button.
void CPatchView::CSplitterView::VirtualPushShowMono() {
  if (IsAtMonoEdge()) return VirtualPushRestore();
  fVirtualMonoClick = true;
  CApplication::ForceSetup();
}

// The counterpart for the poly area, with the same way back when the band is already at the
// bottom.
void CPatchView::CSplitterView::VirtualPushShowPoly() {
  if (IsAtPolyEdge()) return VirtualPushRestore();
  fVirtualPolyClick = true;
  CApplication::ForceSetup();
}

void CPatchView::CSplitterView::VirtualPushRestore() {
  fVirtualRestoreClick = true;
  CApplication::ForceSetup();
}

// -------------------------------------------------------------------- window

CPatchView::CPatchView(CPatch* patch, CPatchCanvas* polyBkg, CPatchCanvas* monoBkg,
                       const CGlobalRect* position)
    : CDocumentWindow(kFreeSizeableDocument, "Patch"),
      fMonoBkg(monoBkg),
      fPolyBkg(polyBkg),
      fMonoContainer(GetRootView(), CScrollViewContainer::kBottom),
      fPolyContainer(GetRootView(), CScrollViewContainer::kTop),
      fSplitterView(GetGroupView()),
      fPatch(patch) {
  fZOrderIndex = 10000;
  ConnectPatch();
  // Without a given place the window is 600 by 650 and stacked by the framework.
  const CGlobalRect place = position ? *position : SuggestStackedPositionClient(kDefaultWidth, kDefaultHeight);
  SetPositionRecommendedByClass(&place);
  // "Maximize windows" fills the screen below the toolbar, the window
  // manager's title bar included, whatever the place. Else the default
  // place, stacked from the desktop's top-left corner, lies on the
  // toolbar: its top moves below it, title bar included; a recycled
  // window's place stays as it was.
  if (CPrefManager::gPrefManager && CPrefManager::gPrefManager->fPrefData.fMaximizeWindows)
    MaximizeWindow();
  else if (position == nullptr)
    MacAvoidIllegalWindowPositions(this);
}

CPatchView::~CPatchView() {
  // The settings and name dialogs work on this window by reference, so it must not go while one is
  // open.
  if (!IsCloseable()) _Assert(kSource, __LINE__);
  if (fMonoBkg == nullptr || fPolyBkg == nullptr) _Assert(kSource, __LINE__);
  CPatchCanvas* canvases[2] = {fMonoBkg, fPolyBkg};
  CScrollViewContainer* containers[2] = {&fMonoContainer, &fPolyContainer};
  // The canvases outlive the window, so every tie to them is cut: first their drags end, then each
  // leaves its container, which is a member and is destroyed after this body, and last the
  // clipboard forgets it as a drop target. A null canvas was reported above and is skipped.
  for (int i = 0; i < 2; ++i) {
    if (canvases[i] == nullptr) continue;
    canvases[i]->ReleaseAllDragOperations();
    containers[i]->RemoveScrollView();
    if (CPatchCanvasServices::gClipboard) CPatchCanvasServices::gClipboard->RemoveDropListner(canvases[i]);
  }
  // The patch is told last, when its canvases no longer hang in this window.
  if (fPatch) fPatch->HandlePatchViewDestruction();
}

// Undone step by step in the destructor; whatever is added here needs its counterpart there. A
// second call is reported and ignored, so no canvas is added or registered twice.
void CPatchView::ConnectPatch() {
  if (fConnected) {
    _Assert(kSource, __LINE__);
    return;
  }
  fConnected = true;
  fMonoContainer.AddScrollView(fMonoBkg);
  fPolyContainer.AddScrollView(fPolyBkg);
  if (CPatchCanvasServices::gClipboard) {
    CPatchCanvasServices::gClipboard->RegisterDropListner(fMonoBkg);
    CPatchCanvasServices::gClipboard->RegisterDropListner(fPolyBkg);
  }
}

// A null patch is reported but still returned, so a caller that may meet one has to test the
// result, as GetContextHelpID does.
CPatch* CPatchView::GetPatch() const {
  if (fPatch == nullptr) _Assert(kSource, __LINE__);
  return fPatch;
}

bool CPatchView::IsLocked() const { return GetPatch()->IsLocked(); }
bool CPatchView::IsPatchConnected() const { return GetPatch()->IsConnected(); }
bool CPatchView::IsSlotEnabled() const { return GetPatch()->IsSlotEnabled(); }
const CPatchHeader& CPatchView::GetRequestPatchHeader() const { return GetPatch()->GetRequestedPatchHeader(); }
uint32_t CPatchView::GetRequestPatchHeaderTimeStamp() const {
  return GetPatch()->GetRequestPatchHeaderTimeStamp();
}
void CPatchView::RequestPatchHeaderChange(const CPatchHeader& header) {
  GetPatch()->RequestPatchHeaderChange(header);
}
unsigned char CPatchView::GetCurrentNumberOfVoices(bool& known) const {
  return GetPatch()->GetCurrentNumberOfVoices(known);
}
CPatchLoad& CPatchView::GetPatchLoad() const { return GetPatch()->GetPatchLoad(); }
void CPatchView::PatchMarkCurrentNotesAsDirty() { GetPatch()->MarkCurrentNotesAsDirty(); }

// ---------------------------------------------------------------- layout

int16_t CPatchView::SplitterTop() const {
  const CLocalRect r = CABCWindow::GetInnerRect();
  const int32_t stored = GetPatch()->GetRequestedPatchHeader().GetSplitterPos();
  // Only the place on screen is limited; the stored value stays. A position of 400 in a window
  // with an inner bottom of 300 shows the band at 289, and once the window is 650 high again the
  // band is back at 400.
  return static_cast<int16_t>(std::min<int32_t>(stored, r.fBottom - kSplitterHeight));
}

// The three rectangles share their edges and leave no gap. With the splitter at 400 and an inner
// rectangle from 0 to 650, poly takes 0 to 400, the band 400 to 411 and mono 411 to 650.
void CPatchView::PositionSubViews() {
  const CLocalRect r = CABCWindow::GetInnerRect();
  const int16_t s = SplitterTop();
  const CLocalRect poly(r.fLeft, r.fTop, r.fRight, s);
  const CLocalRect split(r.fLeft, s, r.fRight, static_cast<int16_t>(s + kSplitterHeight));
  const CLocalRect mono(r.fLeft, static_cast<int16_t>(s + kSplitterHeight), r.fRight, r.fBottom);
  fPolyContainer.Position(&poly);
  fSplitterView.Position(&split);
  fMonoContainer.Position(&mono);
  CDocumentWindow::PositionSubViews();
}

// The canvases lie one above the other, so the wider one sets the width while the heights add up,
// with a scroll bar for each and the band between. The sums are 32-bit and capped at the end:
// 40,000 gives 32,767, where a plain cast would give a negative size.
void CPatchView::GetApplicationRecommendedSize(int16_t* width, int16_t* height) {
  const SAreaRect c = fMonoBkg->GetContextRect();
  const SAreaRect v = fPolyBkg->GetContextRect();
  const int32_t bar = CScrollBarBase::GetSystemScrollBarWidth();
  int32_t w = std::max(c.fRight - c.fLeft, v.fRight - v.fLeft) + bar;
  int32_t h = (c.fBottom - c.fTop) + (v.fBottom - v.fTop) + 2 * bar + kSplitterHeight;
  w = std::max<int32_t>(w, CPanel::kWidthQuant + bar);
  h = std::max<int32_t>(h, 10 * CPanel::kHeightQuant);
  *width = static_cast<int16_t>(std::min<int32_t>(w, 32767));
  *height = static_cast<int16_t>(std::min<int32_t>(h, 32767));
}

void CPatchView::MaximizeWindow() {
  const CGlobalRect area = MacDocumentAreaBelowToolbar(this);
  // An empty area means there is no place to fill, and the window stays where it is.
  if (!area.IsEmpty()) Position(&area);
}

// ---------------------------------------------------------- update passes

void CPatchView::HandleChangeRequests() {
  // Goes first, so that a push the splitter handles during the base pass can be fetched below in
  // the same pass.
  CDocumentWindow::HandleChangeRequests();
  CPatchHeader header = GetPatch()->GetRequestedPatchHeader();
  int16_t position = 0;
  if (fSplitterView.GetRequestedChange(fSplitterView.GetRect().fTop, position)) {
    const CLocalRect r = CABCWindow::GetInnerRect();
    // Drags and the poly button can ask for places outside the window. With an inner bottom of 650
    // the result lies between 0 and 639, so the band stays within reach of the mouse.
    position = static_cast<int16_t>(std::clamp<int32_t>(position, 0, r.fBottom - kSplitterHeight));
    header.SetSplitterPos(position);
    // Must come before PositionSubViews, which reads the position from the requested header and
    // would otherwise lay out the old split.
    GetPatch()->RequestPatchHeaderChange(header);
    PositionSubViews();
  }
}

void CPatchView::UpdateGraphics() {
  const int32_t pos = GetPatch()->GetRequestedPatchHeader().GetSplitterPos();
  // Keeps the band from being invalidated on every pass; it is done once for each new position in
  // the header.
  if (pos != fDrawnSplitterViewPos) {
    fDrawnSplitterViewPos = pos;
    fSplitterView.Invalidate(true);
  }
  CDocumentWindow::UpdateGraphics();
}

void CPatchView::SetupState() {
  CPatch* patch = GetPatch();
  const bool focused = patch->IsTrulyFocused();
  if (focused != fIsDrawnTrulyFocused) {
    // Off: every LED dark; on: the slot is asked for its LED data again.
    // What the slot held is forgotten first, so that values sent again
    // equal to the old ones still light their LEDs.
    if (focused) {
      patch->GetSynth()->ZeroLedBlinkData(patch->GetSlotNumber());
      patch->ClearBlinkSyncronized();
    } else {
      patch->ZeroLedBlinkData();
    }
    fIsDrawnTrulyFocused = focused;
  }
  if (patch->GetWindowName() != fWindowTitle) {
    fWindowTitle = patch->GetWindowName();
    CABCWindow::SetTitle(fWindowTitle.c_str());
  }
  // fWasEdited starts at -1, which equals neither value, so the first pass sets the modified mark
  // whatever the patch's state.
  const int32_t edited = patch->IsEdited() ? 1 : 0;
  if (edited != fWasEdited) {
    fWasEdited = edited;
    SetModified(edited != 0);
  }
  CDocumentWindow::SetupState();
}

void CPatchView::UpdateQuorvexGraphics() {
  if (fMonoBkg == nullptr || fPolyBkg == nullptr) {
    _Assert(kSource, __LINE__);
    return;
  }
  fMonoBkg->UpdateQuorvexGraphics();
  fPolyBkg->UpdateQuorvexGraphics();
}

void CPatchView::ReleaseAllDragOperations() {
  // Release also ends the mouse capture, so it is called only while the splitter is being dragged.
  if (fSplitterView.IsMoving()) fSplitterView.Release();
}

void CPatchView::KeyAbortDragOperations() { GetPatch()->AbortUserActions(); }

// ------------------------------------------------------------ input

uint32_t CPatchView::GetContextHelpID() {
  // A patch with no parameter in focus has no help of its own: the
  // framework then asks the window's other sources.
  CPatch* patch = GetPatch();
  return patch != nullptr && patch->HasFocusedParam() ? patch->GetContextIdForFocus() : 0;
}

void CPatchView::Click(const CClickSpec& click) {
  if (IsLocked()) return;
  CDocumentWindow::Click(click);
}

void CPatchView::DoContextMenu(const CLocalPoint& point) {
  if (IsLocked()) return;
  CDocumentWindow::DoContextMenu(point);
}

// While the patch is locked neither its own idle work nor the window's is run.
void CPatchView::Idle() {
  if (IsLocked()) return;
  GetPatch()->Idle();
  CDocumentWindow::Idle();
}

// The order matters. Escape comes before the lock test, so a drag can be ended even in a locked
// patch. Then the shortcut handler gets the key, and the framework sees only what that handler did
// not use. The release of Escape takes the ordinary way.
void CPatchView::HandleKeyDownUp(const CKeySpec* key) {
  if (key == nullptr) return;
  if (key->fVirtualKey == CKeySpec::kEscape && key->fState == CKeySpec::kDown) {
    KeyAbortDragOperations();
    return;
  }
  if (IsLocked()) return;
  if (CPatchCanvasServices::gKeys && CPatchCanvasServices::gKeys->HandleShortcutKey(*this, *key)) {
    return;
  }
  CDocumentWindow::HandleKeyDownUp(key);
}

// The base class sets its items first and the patch's commands are enabled or disabled on top. For
// a locked patch the items stay as the base class left them.
void CPatchView::SetupMenus(CMenuBar* menuBar) {
  CDocumentWindow::SetupMenus(menuBar);
  if (IsLocked()) return;
  CPatch* patch = GetPatch();
  CPatchClipboardABC* clipboard = CPatchCanvasServices::gClipboard;
  const bool selection = !patch->IsSelectionEmpty();
  const bool anyPort = CPortManager::gManager && CPortManager::gManager->GetActivePortCount() > 0;
  Enable(menuBar, kCmdSave, true);
  Enable(menuBar, kCmdSaveAs, true);
  Enable(menuBar, kCmdUndo, patch->AnyUndo());
  Enable(menuBar, kCmdRedo, patch->AnyRedo());
  Enable(menuBar, kCmdCut, selection);
  Enable(menuBar, kCmdCopy, selection);
  Enable(menuBar, kCmdPaste, clipboard && !clipboard->IsEmpty());
  Enable(menuBar, kCmdClear, selection);
  Enable(menuBar, kCmdSettings, true);
  Enable(menuBar, kCmdSendToSlot, anyPort);
  // Storing needs the patch to be in a synth already, whereas sending it to a slot only needs an
  // active port.
  Enable(menuBar, kCmdStoreInSynth, anyPort && patch->IsConnected());
  Enable(menuBar, kCmdSnapshot, patch->IsConnected() && patch->IsSlotEnabled());
}

void CPatchView::HandleMenuSelection(CMenuBar* menuBar, uint32_t id) {
  CPatch* patch = GetPatch();
  const bool ours = id == kCmdSave || id == kCmdSaveAs || (id >= kCmdUndo && id <= kCmdClear) ||
                    id == kCmdSettings || id == kCmdSendToSlot || id == kCmdStoreInSynth ||
                    id == kCmdSnapshot;
  // Commands of a locked patch are not swallowed but passed on like foreign ones.
  if (IsLocked() || !ours) {
    CDocumentWindow::HandleMenuSelection(menuBar, id);
    return;
  }
  const bool keepsDrags = id == kCmdSave || id == kCmdSaveAs || id == kCmdSettings ||
                          id == kCmdSendToSlot || id == kCmdStoreInSynth || id == kCmdSnapshot;
  // Of the commands handled here this leaves Undo to Clear. They act on the patch's contents or
  // selection, so a half-finished user action has to end before them.
  if (!keepsDrags) patch->AbortUserActions();
  CPatchClipboardABC* clipboard = CPatchCanvasServices::gClipboard;
  CPatchWindowDialogsABC* dialogs = CPatchCanvasServices::gDialogs;
  switch (id) {
    case kCmdSave: PatchFileOperations::SavePatch(*patch); break;
    case kCmdSaveAs: PatchFileOperations::SavePatchAs(*patch); break;
    case kCmdUndo: patch->Undo(); break;
    case kCmdRedo: patch->Redo(); break;
    case kCmdCut:
      // Copied before the deletion, since afterwards there is no selection left to copy.
      if (clipboard) clipboard->CopySelection(*patch);
      patch->InternalDeleteSelection();
      break;
    case kCmdCopy:
      if (clipboard) clipboard->CopySelection(*patch);
      break;
    case kCmdPaste:
      if (clipboard) clipboard->BeginKeybPasteOperation(GetRootView());
      break;
    case kCmdClear: patch->InternalDeleteSelection(); break;
    case kCmdSettings:
      if (dialogs) {
        // As long as this lives, IsCloseable is false and IsCloseOK refuses, so the window stays
        // while the dialog uses it.
        const CFlagWhileOpen open(fPatchSettingsDialogOpen);
        dialogs->RunPatchSettings(*this);
      }
      break;
    case kCmdSendToSlot: HandleMenuPatchDownLoad(); break;
    case kCmdStoreInSynth:
      // Tested again although the menu item depends on it: the connection can have gone since the
      // menu was set up.
      if (dialogs && patch->IsConnected()) {
        dialogs->RunSaveInSynth(*this, patch->GetFlashName(), patch->GetPortNumber(),
                                patch->GetSlotNumber());
      }
      break;
    case kCmdSnapshot: patch->SendControllerSnapCommandBubble(); break;
    default: break;
  }
}

// Asks for a target and acts on it: the local choice takes the patch out of its slot, any other
// sends it to the chosen one. A false answer from the dialog changes nothing.
void CPatchView::HandleMenuPatchDownLoad() {
  CPatchWindowDialogsABC* dialogs = CPatchCanvasServices::gDialogs;
  CPatchManager* manager = CPatchManager::gManager;
  if (dialogs == nullptr || manager == nullptr) return;
  CPatchWindowDialogsABC::SSlotChoice choice;
  if (!dialogs->RunSlotDialog(*this, GetPatch()->GetFlashName(), choice)) return;
  if (choice.fLocal) {
    manager->DisconnectPatch(GetPatch());
    return;
  }
  CPortManager* ports = CPortManager::gManager;
  // The choice is checked after the dialog, because a port can go away while it is open. The port
  // number is held against kPortCount before it is used to ask about the port; with four slots,
  // fSlot 0 to 3 pass. A choice that fails is dropped without a message.
  if (ports && choice.fPort < CPortManager::kPortCount && ports->IsPortActive(choice.fPort) &&
      choice.fSlot < ports->GetNumberOfSlots(choice.fPort)) {
    manager->DownLoadPatch(choice.fPort, choice.fSlot, GetPatch());
  }
}

// --------------------------------------------------------------- closing

bool CPatchView::IsCloseOK() {
  // Refused before the user is asked anything, because an open settings or name dialog still needs
  // the window.
  if (!IsCloseable()) return false;
  CPatch* patch = GetPatch();
  if (!patch->NeedToBeSaved()) return true;
  switch (SaveAlert(patch->GetFlashName(), false)) {
    // A save that does not succeed returns false and keeps the window open, so the changes are not
    // lost.
    case kSaveThis: return PatchFileOperations::SavePatch(*patch);
    case kDontSave: patch->ClearEditedFlag(); return true;
    // Not offered by this call, which passes false for it, and therefore reported.
    case kSaveNone: _Assert(kSource, __LINE__); return true;
    // Takes in kCancel and kAlertBussy: without a clear answer the window stays.
    default: return false;
  }
}

CPatchViewABC::ESaveRequest CPatchView::SaveAlert(const std::string& name, bool allowSaveNone) {
  // The flag is static, so there is one save alert at a time for all patch windows together; a
  // second request is reported and answered as busy.
  if (gSaveAlertOpen) {
    _Assert(kSource, __LINE__);
    return kAlertBussy;
  }
  CPatchWindowDialogsABC* dialogs = CPatchCanvasServices::gDialogs;
  // Without dialogs nobody can be asked, and cancelling is the answer that closes nothing.
  if (dialogs == nullptr) return kCancel;
  const CFlagWhileOpen open(gSaveAlertOpen);
  // The numbers RunSaveAlert returns must match ESaveRequest; the cast does not check them.
  return static_cast<ESaveRequest>(dialogs->RunSaveAlert(name, allowSaveNone));
}

bool CPatchView::OpenNameDlg(const std::string& title, std::string& name, std::size_t maxLength,
                             TPixel point) {
  // This flag belongs to the window, unlike the one for the save alert, and it also makes
  // IsCloseable false.
  if (fNameDialogOpen) {
    _Assert(kSource, __LINE__);
    return false;
  }
  CPatchWindowDialogsABC* dialogs = CPatchCanvasServices::gDialogs;
  if (dialogs == nullptr) return false;
  const CFlagWhileOpen open(fNameDialogOpen);
  // In the trace: which window a name typed is for.
  _Trace("Name dialog \"%s\" opened for \"%s\"", title.c_str(),
         GetNative() != nullptr ? GetNative()->GetTitle().c_str() : "");
  return dialogs->RunNameDialog(*this, title, name, maxLength, point);
}

bool CPatchView::OpenPanelNameDlg(std::string& name, TPixel point) {
  return OpenNameDlg("Panel name", name, 16, point);
}

// True means the dialog was confirmed, even with the name unchanged. The dialog edits a copy, so
// the old name is still there to compare and only a different one is sent.
bool CPatchView::OpenPatchNameDlg(TPixel point) {
  const std::string old = GetPatch()->GetFlashName();
  std::string name = old;
  if (!OpenNameDlg("Patch name", name, 16, point)) return false;
  if (name != old) GetPatch()->SendFlashNameDump(name);
  return true;
}

// ------------------------------------------------------------ activation

void CPatchView::Activate() {
  // The manager puts this window on top of its order before the framework handles the activation.
  if (CPatchManager::gManager) CPatchManager::gManager->ZMoveToTop(this);
  CDocumentWindow::Activate();
  CApplication::ForceSetup();
}

void CPatchView::Deactivate() {
  // A drag must not live on in a window that is no longer active, so it ends before the base class
  // is told.
  KeyAbortDragOperations();
  CDocumentWindow::Deactivate();
  CApplication::ForceSetup();
}
