/*
 * Keeps log lines in a ring of preallocated buffers and paints the part of it that a scroll
 * position selects. AddLine writes into the shared CStringList, whose running write count tells
 * the view that something changed: Idle forces a setup when that count differs from the shown one,
 * and UpdateGraphics records the count and the scroll position and invalidates the view. Draw
 * works from the recorded position, not from the requested one. Scroll position 0 is the oldest
 * end of the list, and GetMaxScrollPos is the newest.
 */
#include "Core/Interface/TerminalView.h"

#include <algorithm>
#include <cstring>

#include "Core/Interface/ABCApplication.h"
#include "Core/Graphics/Canvas.h"
#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Graphics/QtFontEngine.h"

namespace NSRavlin {

namespace {

const FontInfo& TinyFontInfo() {
  const CFontSpec font = CABCCanvas::GetDefaultTinyFontSpec();
  return CFontFace::Get(MacGetFNum(font.fName), font.GetStyle(), font.fSize)->GetInfo();
}

int32_t TinyTextHeight() {
  const FontInfo& info = TinyFontInfo();
  // At least 1, because CalcLinesThatFitInView divides by it.
  return std::max(1, info.ascent + info.descent);
}

}  // namespace

// ---------------------------------------------------------------- CStringList

CStringList::CStringList(uint16_t maxLineCount, int32_t maxCharsPerLine)
    : fMaxLineCount(maxLineCount), fMaxCharsPerLine(maxCharsPerLine) {
  if (fMaxLineCount < 1 || fMaxCharsPerLine < 1) {
    _Assert(__FILE__, __LINE__);
    fMaxLineCount = std::max(fMaxLineCount, 1);
    fMaxCharsPerLine = std::max(fMaxCharsPerLine, 1);
  }
  fLineArray.resize(static_cast<size_t>(fMaxLineCount));
  for (auto& line : fLineArray) {
    line = std::make_unique<char[]>(static_cast<size_t>(fMaxCharsPerLine) + 1);
    line[0] = 0;
  }
}

CStringList::~CStringList() = default;

void CStringList::AddString(const char* text) {
  if (text == nullptr) {
    _Assert(__FILE__, __LINE__);
    text = "";
  }
  // The count modulo the ring size picks the slot: with 100 slots, a count of 250 writes slot 50.
  // At 2147483647 the slot is 47 and the count restarts at 148, so the next line goes to slot 48
  // and the ring still counts as full.
  char* line = fLineArray[static_cast<size_t>(fWriteLineIndex % fMaxLineCount)].get();
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(fMaxCharsPerLine));
  std::memcpy(line, text, length);
  line[length] = 0;
  // The count keeps going past the ring size; it wraps only after two
  // thousand million lines, and then restarts in step with the slots.
  if (fWriteLineIndex == INT32_MAX)
    fWriteLineIndex = fMaxLineCount + (fWriteLineIndex % fMaxLineCount) + 1;
  else
    ++fWriteLineIndex;
}

void CStringList::Clear() {
  fWriteLineIndex = 0;
  for (auto& line : fLineArray) line[0] = 0;
}

int32_t CStringList::CountStrings() const { return std::min(fWriteLineIndex, fMaxLineCount); }

const char* CStringList::GetString(int32_t index) const {
  if (index < 0 || index >= CountStrings()) {
    _Assert(__FILE__, __LINE__);
    return "";
  }
  // The last line written is one before the write index: with 3 slots and 5 lines written, age 0
  // is slot 4 % 3 = 1 and age 2 is slot 2.
  return fLineArray[static_cast<size_t>((fWriteLineIndex - 1 - index) % fMaxLineCount)].get();
}

void CStringList::GetString(int32_t index, char* buffer) const {
  const char* line = GetString(index);
  const size_t length = std::min(std::strlen(line), static_cast<size_t>(fMaxCharsPerLine));
  std::memcpy(buffer, line, length);
  buffer[length] = 0;
}

// ---------------------------------------------------------------- CTerminalView

CTerminalView::CTerminalView(CGroupView* parent, CStringList* list) : CView(parent), fStringList(list) {
  if (list == nullptr) _Assert(__FILE__, __LINE__);
}

CTerminalView::~CTerminalView() = default;

void CTerminalView::AddLine(const char* text) { fStringList->AddString(text); }

void CTerminalView::Clear() { fStringList->Clear(); }

int32_t CTerminalView::CalcLinesThatFitInView() const {
  const int32_t height = std::max<int32_t>(0, GetRect().GetHeight());
  const int32_t lineHeight = TinyTextHeight();
  // Rounds up, so a line that is only partly visible counts: 25 pixels at 12 per line give (25 +
  // 11) / 12 = 3.
  return (height + lineHeight - 1) / lineHeight;
}

int32_t CTerminalView::GetTotalAvailableLines() const { return fStringList->CountStrings(); }

int32_t CTerminalView::GetMaxScrollPos() const {
  return std::max(0, GetTotalAvailableLines() - CalcLinesThatFitInView());
}

void CTerminalView::SetScrollPos(int32_t pos) {
  if (pos < 0 || pos > GetMaxScrollPos()) {
    _Assert(__FILE__, __LINE__);
    pos = std::clamp(pos, 0, GetMaxScrollPos());
  }
  fScrollPos = pos;
}

int32_t CTerminalView::GetVisiblePromille() const {
  const int32_t held = GetTotalAvailableLines();
  if (held == 0) return 1000;
  // Not capped at 1000: 10 fitting lines over 5 held give 2000. The product is taken in 64 bits.
  return static_cast<int32_t>(static_cast<int64_t>(CalcLinesThatFitInView()) * 1000 / held);
}

void CTerminalView::Idle() {
  // New lines show without waiting for other input.
  if (fStringList->GetTotalWriteCount() != fShownTotalWriteCount) CABCApplication::ForceSetup();
}

void CTerminalView::UpdateGraphics() {
  if (fStringList->GetTotalWriteCount() != fShownTotalWriteCount || fScrollPos != fShownScrollPos) {
    fShownTotalWriteCount = fStringList->GetTotalWriteCount();
    fShownScrollPos = fScrollPos;
    Invalidate(true);
  }
}

void CTerminalView::PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) {
  CView::PositionChanged(oldRect, newRect);
  const int32_t maxPos = GetMaxScrollPos();
  // The rectangle is already the new one here, and a taller view has a smaller maximum position;
  // both positions are lowered so that they stay in range.
  fScrollPos = std::min(fScrollPos, maxPos);
  fShownScrollPos = std::min(fShownScrollPos, maxPos);
}

void CTerminalView::HandleKeyDownUp(const CKeySpec* key) { CView::HandleKeyDownUp(key); }

void CTerminalView::Draw() {
  CABCWindow* window = GetMotherWindow();
  if (window == nullptr) return;
  CCanvas canvas(GetCanvasSpec());
  CLocalRect rect = GetRect();
  // The fit count is rounded up, so the topmost line can reach above the view; the clip cuts it
  // off.
  CABCWindow::CClipRect clip(window, rect);
  canvas.DrawRect(&rect, GetBackgroundColor());
  const CFontSpec font = CABCCanvas::GetDefaultTinyFontSpec();
  const int32_t h = TinyTextHeight();
  const int32_t b = TinyFontInfo().ascent;
  const int32_t held = fStringList->CountStrings();
  const int32_t maxPos = GetMaxScrollPos();
  // A position left over from before the list shrank shows from the top.
  const int32_t shownPos = std::min(fShownScrollPos, maxPos);
  const int32_t count = std::min(held, CalcLinesThatFitInView());
  for (int32_t i = 0; i < count; ++i) {
    // Line i counts upwards from the bottom. With 50 lines held and 10 fitting, maxPos is 40:
    // position 40 shows ages 0 to 9, position 0 shows ages 40 to 49.
    const int32_t age = i + maxPos - shownPos;
    if (age < 0 || age >= held) continue;
    const int32_t baseline = b + (rect.fBottom - h) - i * h;
    canvas.DrawText(static_cast<int16_t>(rect.fLeft + 6), static_cast<int16_t>(baseline),
                    fStringList->GetString(age), font, CRGBColor::kBlack);
  }
}

}  // namespace NSRavlin
