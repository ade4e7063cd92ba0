#pragma once
// A fixed-size ring of text lines used as a log (CStringList): writers
// append lines, the oldest is overwritten when the ring is full, and
// readers address lines by age, 0 being the newest. CTerminalView shows
// the newest lines of such a list in the tiny font, bottom-aligned like a
// terminal, at a scroll position its owner drives from a scroll bar.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Interface/View.h"

namespace NSRavlin {

class CStringList {
 public:
  // At least one slot and one character per line.
  CStringList(uint16_t maxLineCount, int32_t maxCharsPerLine);
  ~CStringList();
  CStringList(const CStringList&) = delete;
  CStringList& operator=(const CStringList&) = delete;

  // Keeps at most the maximum number of characters of the text.
  void AddString(const char* text);
  void Clear();
  // Lines written since construction or the last Clear (past the ring size).
  int32_t GetTotalWriteCount() const { return fWriteLineIndex; }
  int32_t CountStrings() const;
  // The line of that age (0 = newest); an age outside the lines held is
  // reported and gives an empty text.
  const char* GetString(int32_t index) const;
  // Copies the line into a buffer of the maximum line length + 1 bytes.
  void GetString(int32_t index, char* buffer) const;
  int32_t GetMaxCharsPerLine() const { return fMaxCharsPerLine; }
  int32_t GetMaxLineCount() const { return fMaxLineCount; }

 private:
  int32_t fWriteLineIndex = 0;
  int32_t fMaxLineCount;
  int32_t fMaxCharsPerLine;
  std::vector<std::unique_ptr<char[]>> fLineArray;
};

class CTerminalView : public CView {
 public:
  // The list is not owned and must outlive the view.
  CTerminalView(CGroupView* parent, CStringList* list);
  ~CTerminalView() override;

  void Idle() override;
  void HandleKeyDownUp(const CKeySpec* key) override;
  void Draw() override;
  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;

  void AddLine(const char* text);
  void Clear();
  // The view's height over the tiny font's text height, rounded up.
  int32_t CalcLinesThatFitInView() const;
  int32_t GetTotalAvailableLines() const;
  int32_t GetMaxScrollPos() const;
  int32_t GetScrollPos() const { return fScrollPos; }
  void SetScrollPos(int32_t pos);
  // Lines that fit per thousand lines held; 1000 for an empty list.
  int32_t GetVisiblePromille() const;

 private:
  CStringList* fStringList;
  int32_t fScrollPos = 0;
  int32_t fShownScrollPos = 0;
  int32_t fShownTotalWriteCount = 0;
};

}  // namespace NSRavlin
