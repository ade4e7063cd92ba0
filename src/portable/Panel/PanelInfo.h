#pragma once
// Info-text read-outs: a text computed from the module's parameters, in
// one of a few display modes that a click cycles through. The mode is the
// item's custom data (one byte, with two or more modes).

#include <string>

#include "portable/Panel/TextViewUI.h"
#include "portable/Panel/panelCustom.h"

class CPnlInfoTextABC : public CPnlCustom {
 public:
  CPnlInfoTextABC(NSRavlin::CGroupView* parent, int x, int y, unsigned char modeCount, int width, int height);

  void SetWidth(short width);

  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;
  bool GetCustomRequestedChange(CCustomData& data) override;
  void SetCustomData(const CCustomData& data) override;
  void GetCustomData(CCustomData& data) const override;
  void UpdateGraphics() override;
  void Draw() override;

  // The text of the current mode.
  virtual void GetText(std::string& text) const = 0;

  CTextViewGUI fGUI;
  bool fUpdateDrawnText = false;
  unsigned char fMode = 0;
  const unsigned char kModeCount;
  unsigned char fRequestedMode = 0;
};
