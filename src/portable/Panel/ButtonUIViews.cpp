// The standalone controls of the button painters.
#include <algorithm>

#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Foundation/Timer.h"
#include "Core/Interface/View.h"
#include "portable/Panel/ButtonUI.h"
#include "portable/Panel/TextViewUI.h"
#include "portable/Panel/globalAppearance.h"

using namespace NSRavlin;

namespace {

constexpr const char* kAssertFile = "portable/GUI/ButtonUI";

// Coordinate sums are computed as int, so they are narrowed back here; nothing checks the range,
// and callers must keep results within 16 bits.
int16_t S16(int v) { return static_cast<int16_t>(v); }

// Reads a one-shot flag and clears it.
bool TakeFlag(bool& flag) {
  const bool was = flag;
  flag = false;
  return was;
}

// Whether the ms clock has passed `deadline`. The clock wraps: compared by
// difference, so a deadline just past the wrap still lies in the future.
bool IsPast(int32_t now, int32_t deadline) {
  // The subtraction is unsigned because signed overflow is undefined in C++. The sign of the
  // result is right as long as both times lie less than 2^31 ms (about 24 days) apart. Equal times
  // give 0, which does not count as past.
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(deadline)) > 0;
}

// Wraps in the same way as the clock: 2147483600 plus 100 becomes -2147483596. IsPast still sees
// that deadline as 60 ms ahead when the clock reads 2147483640.
int32_t AddMS(int32_t time, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}

}  // namespace

// ---------------------------------------------------------------- shared

CButtonControlView::CButtonControlView(CGroupView* parent, const std::string& toolTip)
    : CControlView(parent) {
  SetToolTipText(toolTip.c_str());
}

CButtonControlView::CButtonControlView(CGroupView* item) : CControlView(item), fOnModule(true) {
  SetInvalidateMode(kInvalidateNothing);
}

// Callers must write their request fields before this call, because the owner reads them while it
// runs.
void CButtonControlView::Notify() {
  if (!fOnModule) {
    ForceSetup();
    return;
  }
  // The item goes first so that anything it writes into this control in answer is already there
  // when UpdateGraphics compares wanted and shown state.
  if (CGroupView* item = GetSuperView()) item->HandleChangeRequests();
  UpdateGraphics();
}

// ---------------------------------------------------------------- push buttons

CTextPushButton::CTextPushButton(CGroupView* parent, const std::string& label,
                                 const std::string& toolTip)
    : CButtonControlView(parent, toolTip), fGUI(this, label) {}

CTextPushButton::CTextPushButton(CGroupView* item, const std::string& label)
    : CButtonControlView(item), fGUI(this, label) {}

bool CTextPushButton::GetRequestedChange() { return TakeFlag(fChangeRequested); }

// Nothing is reported unless the view gets the mouse capture. The capture also marks the press as
// ours until Release.
void CTextPushButton::Click(const CClickSpec& click) {
  if (!BeginMouseCapture()) return;
  fUp = false;
  fChangeRequested = true;
  Notify();
  CButtonControlView::Click(click);
}

void CTextPushButton::Release() {
  if (DoesViewHaveMouseCapture()) {
    EndMouseCapture();
    // The release notifies so that the raised picture appears, but it sets no request: one press
    // and release gives one report.
    fUp = true;
    Notify();
  }
  CButtonControlView::Release();
}

void CTextPushButton::Draw() { fGUI.Draw(GetRect()); }

void CTextPushButton::UpdateGraphics() {
  // fUp is the wanted state and fGUI.fIsUp the one last shown. Comparing them keeps update passes
  // that change nothing from causing a redraw.
  if (fUp == fGUI.fIsUp) return;
  fGUI.fIsUp = fUp;
  Invalidate(true);
}

// Follows the same press and release course as CTextPushButton, but sits directly on CControlView.
// It has no in-item form and therefore runs the update cycle itself instead of going through
// Notify.
CBitmapPushButton::CBitmapPushButton(CGroupView* parent, unsigned long bitmapID,
                                     const std::string& toolTip)
    : CControlView(parent), fGUI(this, bitmapID) {
  SetToolTipText(toolTip.c_str());
}

bool CBitmapPushButton::GetRequestedChange() { return TakeFlag(fChangeRequested); }

void CBitmapPushButton::Click(const CClickSpec& click) {
  if (!BeginMouseCapture()) return;
  fUp = false;
  fChangeRequested = true;
  ForceSetup();
  CControlView::Click(click);
}

void CBitmapPushButton::Release() {
  if (DoesViewHaveMouseCapture()) {
    EndMouseCapture();
    fUp = true;
    ForceSetup();
  }
  CControlView::Release();
}

void CBitmapPushButton::Draw() { fGUI.Draw(GetRect()); }

void CBitmapPushButton::UpdateGraphics() {
  if (fUp == fGUI.fIsUp) return;
  fGUI.fIsUp = fUp;
  Invalidate(true);
}

// ---------------------------------------------------------------- check buttons

namespace {

// A check button's click: it asks for the opposite of what it shows.
template <typename TButton>
void CheckClick(TButton& button, const CClickSpec& click) {
  if (!button.BeginMouseCapture()) return;
  // fDown itself is left alone, since it belongs to the owner. With fDown false the click asks for
  // true, and the button stays raised until the owner writes fDown and an update pass runs.
  button.fRequestedDown = !button.fDown;
  button.fChangeRequested = true;
  CControlView::ForceSetup();
  // The qualified name calls the base version directly. A plain Click would reach the button's own
  // override, which leads back into this template and would recurse without end.
  button.CControlView::Click(click);
}

// Makes no request on release, because the click has already asked for the change.
template <typename TButton>
void CheckRelease(TButton& button) {
  if (button.DoesViewHaveMouseCapture()) button.EndMouseCapture();
  button.CControlView::Release();
}

template <typename TButton>
void CheckUpdate(TButton& button) {
  // fIsUp and fDown have opposite senses, so the picture is current when one equals the negation
  // of the other.
  if (button.fGUI.fIsUp == !button.fDown) return;
  button.fGUI.fIsUp = !button.fDown;
  button.Invalidate(true);
}

// requestedDown is written only when a request was pending; on false the caller's variable keeps
// its old value.
template <typename TButton>
bool CheckReport(TButton& button, bool& requestedDown) {
  if (!TakeFlag(button.fChangeRequested)) return false;
  requestedDown = button.fRequestedDown;
  return true;
}

}  // namespace

CTextCheckButton::CTextCheckButton(CGroupView* parent, const std::string& label,
                                   const std::string& toolTip)
    : CControlView(parent), fGUI(this, label) {
  SetToolTipText(toolTip.c_str());
}

bool CTextCheckButton::GetRequestedChange(bool& requestedDown) {
  return CheckReport(*this, requestedDown);
}
void CTextCheckButton::Click(const CClickSpec& click) { CheckClick(*this, click); }
void CTextCheckButton::Release() { CheckRelease(*this); }
void CTextCheckButton::Draw() { fGUI.Draw(GetRect()); }
void CTextCheckButton::UpdateGraphics() { CheckUpdate(*this); }

CBitmapCheckButton::CBitmapCheckButton(CGroupView* parent, unsigned long jpegID,
                                       const std::string& toolTip)
    : CControlView(parent), fGUI(this, jpegID) {
  SetToolTipText(toolTip.c_str());
}

bool CBitmapCheckButton::GetRequestedChange(bool& requestedDown) {
  return CheckReport(*this, requestedDown);
}
void CBitmapCheckButton::Click(const CClickSpec& click) { CheckClick(*this, click); }
void CBitmapCheckButton::Release() { CheckRelease(*this); }
void CBitmapCheckButton::Draw() { fGUI.Draw(GetRect()); }
void CBitmapCheckButton::UpdateGraphics() { CheckUpdate(*this); }

// ---------------------------------------------------------------- steppers

CIncDecButtonABC::~CIncDecButtonABC() {
  // The derived constructors allocate the painter with new and this class owns it, so a derived
  // class must not delete it as well.
  delete fGUI;
  fGUI = nullptr;
}

// There is one pending slot, not a queue. If a press is not read before the release, the release
// overwrites fReqState and the owner sees kNotClicked alone.
bool CIncDecButtonABC::GetRequestedChange(PanelTypes::EClickedUpDown& half) {
  if (!TakeFlag(fReqChange)) return false;
  half = fReqState;
  return true;
}

void CIncDecButtonABC::Press(const CClickSpec& click, PanelTypes::EClickedUpDown half) {
  if (!BeginMouseCapture()) return;
  fReqState = half;
  fReqChange = true;
  // The clock starts before Notify, so time spent in the owner's handling counts towards the
  // delay. A press at 5000 sets 5400, and the first Idle after that reports a repeat.
  fNextTime = AddMS(CTimer::GetSystemMS(), kFirstRepeatMS);
  Notify();
  CButtonControlView::Click(click);
}

void CIncDecButtonABC::Idle() {
  // The capture stands for the held button. fReqState still holds the half from Press, so a repeat
  // step needs just the flag.
  if (!DoesViewHaveMouseCapture()) return;
  const int32_t now = CTimer::GetSystemMS();
  if (!IsPast(now, fNextTime)) return;
  fReqChange = true;
  // Counts from now and not from the missed deadline, so a late call gives no burst of steps. With
  // a deadline of 5400 and an Idle at 5730 there is one step, and the next is due after 5830.
  fNextTime = AddMS(now, kRepeatMS);
  Notify();
}

void CIncDecButtonABC::Release() {
  if (DoesViewHaveMouseCapture()) {
    EndMouseCapture();
    // Tells the owner that the half was let go; the flag must be set with it, or the owner would
    // never read this state.
    fReqState = PanelTypes::kNotClicked;
    fReqChange = true;
    Notify();
  }
  CButtonControlView::Release();
}

void CIncDecButtonABC::Draw() {
  if (fGUI != nullptr) fGUI->Draw(GetRect());
}

void CIncDecButtonABC::UpdateGraphics() {
  // A press does not change the picture by itself: the owner passes the half to show through
  // SetState, and this brings the painter into line.
  if (fGUI == nullptr || fGUI->fState == fNewState) return;
  fGUI->fState = fNewState;
  Invalidate(true);
}

CUpDownButton::CUpDownButton(CGroupView* parent, const std::string& toolTip)
    : CIncDecButtonABC(parent, toolTip) {
  fGUI = new CUpDownButtonGUI(this);
  SetSize(CUpDownButtonGUI::kWidth, CUpDownButtonGUI::kHeight);
}

CUpDownButton::CUpDownButton(CGroupView* item) : CIncDecButtonABC(item) {
  fGUI = new CUpDownButtonGUI(this);
  SetSize(CUpDownButtonGUI::kWidth, CUpDownButtonGUI::kHeight);
}

void CUpDownButton::Click(const CClickSpec& click) {
  // With the top at 100, y 109 is still the upper half and y 110 the lower, which splits the 21
  // rows into 10 and 11.
  const bool upper = click.GetY() < GetRect().fTop + CUpDownButtonGUI::kTopDown;
  Press(click, upper ? PanelTypes::kUpClicked : PanelTypes::kDownClicked);
}

CLeftRightButton::CLeftRightButton(CGroupView* parent, const std::string& toolTip)
    : CIncDecButtonABC(parent, toolTip) {
  fGUI = new CLeftRightButtonGUI(this);
  SetSize(CLeftRightButtonGUI::kWidth, CLeftRightButtonGUI::kHeight);
}

CLeftRightButton::CLeftRightButton(CGroupView* item) : CIncDecButtonABC(item) {
  fGUI = new CLeftRightButtonGUI(this);
  SetSize(CLeftRightButtonGUI::kWidth, CLeftRightButtonGUI::kHeight);
}

// The middle column belongs to the left half: with the left edge at 50, x 60 decreases and x 61
// increases.
void CLeftRightButton::Click(const CClickSpec& click) {
  // The right half increases.
  const bool right = click.GetX() > GetRect().fLeft + CLeftRightButtonGUI::kTopDown;
  Press(click, right ? PanelTypes::kUpClicked : PanelTypes::kDownClicked);
}

// ---------------------------------------------------------------- slot button

CSlotButton::CSlotButton(CGroupView* parent, const std::string& label, const std::string& toolTip)
    : CControlView(parent), fGUI(this, label) {
  SetToolTipText(toolTip.c_str());
}

bool CSlotButton::GetRequestedChange(bool& requestedState, bool& toggle) {
  if (!TakeFlag(fRequestPending)) return false;
  requestedState = fReqState;
  toggle = fReqToggle;
  return true;
}

void CSlotButton::Click(const CClickSpec& click) {
  if (!BeginMouseCapture()) return;
  fReqState = !fState;
  // Shift is sampled at the click and kept with the request, so the owner gets the key state of
  // the click itself.
  fReqToggle = CModifierKeyStatus::GetCurrentStatus().IsShiftKeyDown();
  fRequestPending = true;
  ForceSetup();
  CControlView::Click(click);
}

void CSlotButton::Release() {
  if (DoesViewHaveMouseCapture()) EndMouseCapture();
  CControlView::Release();
}

void CSlotButton::Draw() { fGUI.Draw(GetRect()); }

void CSlotButton::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  // Moves to the hidden place are not recorded, so fOrgRect keeps the last visible place to return
  // to. Just the left edge is tested, so kHiddenPlace must never be a real left position.
  if (newRect != nullptr && newRect->fLeft != kHiddenPlace) fOrgRect = *newRect;
  CControlView::PositionChanged(oldRect, newRect);
}

void CSlotButton::UpdateGraphics() {
  // Whether the button is hidden now is read from its position, not from a flag of its own.
  const bool shownHidden = GetRect().fLeft == kHiddenPlace;
  if (fState == !fGUI.fIsUp && fFocused == fGUI.fIsFocused && fHidden == shownHidden) return;
  if (fHidden) {
    PositionXY(kHiddenPlace, kHiddenPlace);
  } else {
    // PositionChanged writes fOrgRect, so the move gets a copy and not a pointer to a member that
    // may change under it.
    const CLocalRect place = fOrgRect;
    Position(&place);
  }
  fGUI.fIsUp = !fState;
  fGUI.fIsFocused = fFocused;
  Invalidate(true);
}

// ---------------------------------------------------------------- morph button

CMorphButton::CMorphButton(CGroupView* parent, unsigned long jpegID, const std::string& caption,
                           const std::string& toolTip)
    : CControlView(parent), fGUI(this, jpegID), fCaption(caption) {
  SetToolTipText(toolTip.c_str());
}

// Changes the painter at once but leaves the redraw to the next UpdateGraphics, through fDrawFlag.
// Selecting a pressed button does nothing.
void CMorphButton::Select() {
  if (!fGUI.fIsUp) return;
  fGUI.fIsUp = false;
  fDrawFlag = true;
}

void CMorphButton::DeSelect() {
  if (fGUI.fIsUp) return;
  fGUI.fIsUp = true;
  fDrawFlag = true;
}

void CMorphButton::Click(const CClickSpec&) {
  // A button that is already pressed ignores the click, so the selected morph is not requested
  // again.
  if (!fGUI.fIsUp || !BeginMouseCapture()) return;
  // The flag is raised just around the cycle and reading does not clear it, so repeated reads
  // within the cycle see the same request. An owner that looks later finds nothing.
  fRequestChangeFlag = true;
  ForceSetup();
  fRequestChangeFlag = false;
}

void CMorphButton::Release() {
  if (DoesViewHaveMouseCapture()) EndMouseCapture();
}

void CMorphButton::Draw() {
  const CLocalRect rect = GetRect();
  fGUI.Draw(rect);
  CLocalRect textRect = rect;
  // The raised caption sits one pixel up and left, so it appears to move down and right with the
  // press.
  if (fGUI.fIsUp) textRect.Offset(-1, -1);
  CCanvas canvas(GetCanvasSpec());
  canvas.DrawCentredText(&textRect, fCaption.c_str(), Font::kBigButton, CRGBColor::kBlack);
}

void CMorphButton::UpdateGraphics() {
  // Taking the flag merges several changes since the last pass into one redraw.
  if (!TakeFlag(fDrawFlag)) return;
  Invalidate(true);
}

// ---------------------------------------------------------------- load meter

CLoadMeter::CLoadMeter(CGroupView* parent, const std::string& toolTip)
    : CControlView(parent), fMotherView(parent) {
  SetToolTipText(toolTip.c_str());
}

// The value is stored as given, even above 100; Draw limits the bar.
void CLoadMeter::SetLoad(unsigned char percent) {
  if (percent == fLoad) return;
  fLoad = percent;
  fDrawFlag = true;
}

void CLoadMeter::SetString(const std::string& text) {
  if (text == fText) return;
  fText = text;
  fDrawFlag = true;
}

void CLoadMeter::SetOutOfResources(bool outOfResources) {
  if (outOfResources == fOutOfResources) return;
  fOutOfResources = outOfResources;
  fDrawFlag = true;
}

void CLoadMeter::Draw() {
  const CLocalRect rect = GetRect();
  const int16_t l = rect.fLeft, t = rect.fTop, r = rect.fRight, b = rect.fBottom;
  CCanvas canvas(GetCanvasSpec());
  // An empty rectangle skips the text part, while the frame and bar below are still drawn.
  if (rect.GetHeight() == 0 || rect.GetWidth() == 0) {
    _Assert(kAssertFile, __LINE__);
  } else {
    const CLocalRect textArea(S16(l + 1), S16(t + 1), S16(r - 1), S16(t + 11));
    canvas.DrawRect(&textArea, Color::kTextViewBackColor);
    const CLocalRect clip(S16(l + 2), S16(t + 1), S16(r - 1), S16(b - 1));
    CABCWindow* window = fMotherView != nullptr ? fMotherView->GetMotherWindow() : GetMotherWindow();
    // Lives until the end of this block, so it must stay in the same scope as DrawText.
    CABCWindow::CClipRect clipping(window, clip);
    const CFontSpec& font = Font::kSmallTextViewFont;
    const int16_t width = canvas.GetTextWidth(fText.c_str(), font);
    // Centres the text in the clip: a clip width of 47 and a text width of 21 give an indent of
    // 13. Wider text gets a negative indent and overhangs both sides, where the clip cuts it.
    canvas.DrawText(S16(clip.fLeft + (clip.GetWidth() - width) / 2), S16(t + 10), fText.c_str(), font,
                    Color::kTextViewTextColor);
  }
  DrawBevelFrame(canvas, rect, kTextViewLines, S16(r + 1));
  // This line is placed from the bottom, the text area and bar from the top. They meet at a height
  // of 17, where it lies on row 11 between the two; another height would pull them apart.
  canvas.DrawLine(S16(l + 1), S16(b - 6), S16(r - 1), S16(b - 6), CRGBColor::kLightGray);
  const int load = std::min<int>(fLoad, 100);
  const int barLeft = l + 1, barRight = r - 1;
  // For edges 0 and 50 the bar runs from 1 to 49, and a load of 50 gives 1 + 50 * 48 / 100 = 25.
  // Load 0 leaves the filled part empty and load 100 the rest.
  const float split = static_cast<float>(barLeft) +
                      static_cast<float>(load) * static_cast<float>(barRight - barLeft) / 100.0f;
  const int16_t x = static_cast<int16_t>(split);
  const CLocalRect filled(S16(barLeft), S16(t + 12), x, S16(t + 16));
  const CLocalRect rest(x, S16(t + 12), S16(barRight), S16(t + 16));
  // Running out of resources changes the colour alone; the length still shows the load.
  canvas.DrawRect(&filled, fOutOfResources ? CRGBColor::kRed : CRGBColor::kGreen);
  canvas.DrawRect(&rest, CRGBColor::kBlack);
}

void CLoadMeter::UpdateGraphics() {
  if (!TakeFlag(fDrawFlag)) return;
  Invalidate(true);
}
