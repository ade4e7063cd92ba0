#pragma once
// The transfer log of a bank upload or download: the log's lines in a
// terminal view with a vertical scroll bar, and a "Close" button. Built in
// code as a modal dialog over the dialog that owns the log; it only reads
// the log.

#include <string>

#include "Core/Interface/PushButtonView.h"
#include "Core/Foundation/Rect.h"
#include "Core/Interface/ScrollbarView.h"
#include "Core/Interface/TerminalView.h"
#include "Core/Interface/WindowKinds.h"

class CDialogLog : public NSRavlin::CModalDialog {
 public:
  static constexpr int16_t kClientSize = 300;

  // Made with new, centred (PrimeAtCentre) and run with DoModalDialog; the
  // framework deletes it when it closes. The log must outlive it.
  CDialogLog(NSRavlin::CABCWindow* parent, NSRavlin::CStringList& log, const std::string& title);
  ~CDialogLog() override;

  void Draw() override;
  void HandleChangeRequests() override;
  void SetupState() override;
  // Every key scrolls (Home, End, Page Up, Page Down); none reaches the
  // buttons, so Return and Escape leave the dialog open.
  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override;
  void PositionSubViews() override;

  NSRavlin::CTerminalView& GetTextView() { return fTextView; }
  NSRavlin::CPushButtonView& GetCloseButton() { return fClose; }
  NSRavlin::CScrollBarView& GetScrollBar() { return fScrollBar; }
  const NSRavlin::CLocalRect& GetScrollTextRect() const { return fScrollTextRect; }

 private:
  NSRavlin::CTerminalView fTextView;
  NSRavlin::CPushButtonView fClose;
  NSRavlin::CScrollBarView fScrollBar;
  // The text and its bar, grown by 2 for the sunken frame round them.
  NSRavlin::CLocalRect fScrollTextRect;
};
