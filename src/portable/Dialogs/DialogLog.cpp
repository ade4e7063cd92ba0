/*
 * Shows a log in a text view that is scrolled by a bar beside it. Mouse and keys leave a change
 * request on the bar; SetupState turns it into a scroll position of the text and then sets the bar
 * from that position, so the text view holds the one true offset. PositionSubViews also leaves
 * behind the rectangle that Draw frames.
 */
#include "portable/Dialogs/DialogLog.h"

#include "Core/Graphics/Canvas.h"
#include "Core/Graphics/GraphicUtils.h"

using namespace NSRavlin;

namespace {

constexpr int16_t kMarginH = 13;
constexpr int16_t kMarginTop = 15;
constexpr int16_t kMarginBottom = 57;
constexpr int16_t kButtonWidth = 58;
constexpr int16_t kButtonHeight = 26;
constexpr int16_t kButtonGap = 16;
constexpr int16_t kFrameWidth = 2;

}  // namespace

CDialogLog::CDialogLog(CABCWindow* parent, CStringList& log, const std::string& title)
    : CModalDialog(parent, kNonMovable, title.c_str()),
      fTextView(GetRootView(), &log),
      fClose(GetRootView(), "Close"),
      fScrollBar(GetRootView(), CScrollBarView::kVertical) {
  SetDefaultItem(&fClose);
  SetCancelItem(&fClose);
  AddToEndOfTabOrder(&fClose);

  CGlobalRect frame;
  CGlobalRect client;
  GetFrameRect(&frame);
  GetClientRect(&client);
  // The height adds what the frame takes beyond the client area: a frame of 128 round a client of
  // 100 gives 328. The width is that of the frame itself.
  frame.SetSize(kClientSize,
                static_cast<int16_t>(frame.GetHeight() - client.GetHeight() + kClientSize));
  SetPositionRecommendedByClass(&frame);
}

CDialogLog::~CDialogLog() = default;

void CDialogLog::PositionSubViews() {
  const int16_t w = CScrollBarView::GetSystemScrollBarWidth();
  const CLocalRect inner = GetInnerRect();
  // Computed afresh from the inner rectangle on each call, so the growing below does not add up.
  // An inner rectangle of 0, 0, 300, 300 gives 13, 15, 287, 243, and the button then starts at
  // 229, 259.
  fScrollTextRect = CLocalRect(static_cast<int16_t>(inner.fLeft + kMarginH),
                               static_cast<int16_t>(inner.fTop + kMarginTop),
                               static_cast<int16_t>(inner.fRight - kMarginH),
                               static_cast<int16_t>(inner.fBottom - kMarginBottom));

  CLocalRect text = fScrollTextRect;
  text.fRight = static_cast<int16_t>(text.fRight - w);
  fTextView.Position(&text);

  CLocalRect bar = fScrollTextRect;
  bar.fLeft = static_cast<int16_t>(bar.fRight - w);
  fScrollBar.Position(&bar);

  CLocalRect button(static_cast<int16_t>(fScrollTextRect.fRight - kButtonWidth),
                    static_cast<int16_t>(fScrollTextRect.fBottom + kButtonGap), 0, 0);
  button.SetSize(kButtonWidth, kButtonHeight);
  fClose.Position(&button);

  // Has to come last: text, bar and button are placed from the rectangle before it grows.
  fScrollTextRect.Grow(kFrameWidth);
  CModalDialog::PositionSubViews();
}

void CDialogLog::SetupState() {
  const int32_t fit = fTextView.CalcLinesThatFitInView();
  const int32_t total = fTextView.GetTotalAvailableLines();
  const int32_t max = fTextView.GetMaxScrollPos();

  CScrollBarView::CChange change;
  // The request is applied before the bar is set, so the bar shows the new position in the same
  // pass.
  if (fScrollBar.GetRequestedChange(&change)) {
    uint32_t index = 0;
    int16_t barPosition = 0;
    // A log that became shorter can leave the position beyond the new maximum; the step starts
    // from the maximum then.
    const uint32_t current = static_cast<uint32_t>(std::min(fTextView.GetScrollPos(), max));
    if (CScrollBarView::ChangeToPos(&change, current, 1, static_cast<uint32_t>(fit),
                                    static_cast<uint32_t>(max + 1), &index, &barPosition))
      fTextView.SetScrollPos(static_cast<int32_t>(index));
  }

  const int32_t pos = fTextView.GetScrollPos();
  // Even when all lines fit, the bar stays on while the text is scrolled, so that the user can get
  // back to the top.
  if (pos < 1 && total <= fit) {
    fScrollBar.SetEnabled(false);
    fScrollBar.SetPos(0);
  } else {
    fScrollBar.SetEnabled(true);
    // A log emptied while scrolled has nothing left to scroll: no division.
    fScrollBar.SetPos(max > 0 ? static_cast<int16_t>(pos * 999 / max) : 0);
  }
  CModalDialog::SetupState();
}

void CDialogLog::HandleChangeRequests() {
  if (fClose.IsActionRequested()) TryClosing();
  CModalDialog::HandleChangeRequests();
}

void CDialogLog::HandleKeyDownUp(const CKeySpec* key) { fScrollBar.RequestFromKeySpec(key); }

void CDialogLog::Draw() {
  CModalDialog::Draw();
  CCanvas canvas(GetCanvasSpec());
  // Drawn after the dialog's own drawing, which could otherwise cover it.
  DrawInwardMetallicFrame(&canvas, &fScrollTextRect);
}
