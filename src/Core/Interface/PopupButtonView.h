#pragma once
// A pop-up button showing the items of a menu that its owner connects and
// keeps. The pop-up only shows the menu and reports the item the user
// chose; the owner accepts a choice by setting the selection in SetupState.
// The control's value is the item index + 1 (0 shows no item).

#include "Core/Interface/NativeControlView.h"

namespace NSRavlin {

class CMenu;

// The menu id a pop-up shows while it has no items.
constexpr int16_t kMacDummyMenu = 667;

// A view rectangle's control rectangle: one pixel less at the bottom.
CLocalRect ViewRectToMacControlRect(CLocalRect rect);

class CPopupButtonView : public CNativeControlView {
 public:
  static constexpr int16_t kHeight = 21;

  explicit CPopupButtonView(CGroupView* parent);
  // A user item 20 high; the view is one pixel taller.
  CPopupButtonView(CGroupView* parent, const CDialogItemInfo* item);
  ~CPopupButtonView() override;

  void Click(const CClickSpec& click) override;
  void UpdateGraphics() override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  CLocalRect GetUsedRectangle() override;
  void MacControlClicked(int16_t part) override;

  // The menu stays the owner's; null disconnects. The selection becomes -1.
  void ConnectMenu(CMenu* menu);
  void DisconnectMenu() { ConnectMenu(nullptr); }
  // After the menu's items changed.
  void MenuChanged() { ConnectMenu(fMenu); }
  CMenu* GetConnectedMenu() const { return fMenu; }
  int16_t GetSelectedIndex() const;
  // Shown at the next update pass.
  void SetSelectedIndex(int16_t index);
  void RequestIndex(int16_t index);
  // True once per request, with the chosen index.
  bool GetRequestedSelection(int16_t* index);
  bool IsEmpty() const;
  int16_t CountItems() const;
  int16_t GetRequestedIndexField() const { return fRequestedSelectedIndex; }

  void MacBuildPopupControl();

 private:
  CMenu* fMenu = nullptr;
  int16_t fSelectedIndex = -1;
  int16_t fRequestedSelectedIndex = -1;
  bool fChangeRequestFlag = false;
  bool fMenuChangedFlag = false;
};

}  // namespace NSRavlin
