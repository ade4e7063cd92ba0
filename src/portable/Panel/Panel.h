#pragma once
// The module panel: a view one grid column wide and a few rows high with
// a bevelled frame, the type's face or a colour fill, the module name at
// the top-left, and its items. It dispatches clicks to its items, handles
// selection and renaming, and is the items' container; the module that
// derives from it answers the container interfaces.

#include <string>

#include "Core/Interface/View.h"
#include "portable/Panel/ContainerInterfaces.h"
#include "portable/Patch/PatchModuleABC.h"
#include "portable/Utility/ContextMenu.h"

class CBuildModule;
class CPanelAreaInterface;

class CPanel : public NSRavlin::CGroupView,
               public CControlContainerInterface,
               public CCustomContainerInterface,
               public CHoleContainerInterface,
               public CPatchModuleABC {
 public:
  static constexpr int32_t kWidthQuant = 256;
  static constexpr int32_t kHeightQuant = 15;
  static constexpr int32_t kTextWidth = 84;
  static constexpr int32_t kTextHeight = 13;

  class CPanelMenu : public CContextMenu {
   public:
    CPanelMenu();
    ~CPanelMenu() override;
    NSRavlin::CMenu* fColorMenu;
  };

  // `bitmapID`: the type's panel face, 0 for none.
  CPanel(NSRavlin::CGroupView* area, const CBuildModule& builder, uint32_t bitmapID, int column, int row);
  ~CPanel() override;

  // --- view
  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override;
  void PositionChanged(const NSRavlin::CLocalRect* oldRect, const NSRavlin::CLocalRect* newRect) override;
  void DrawExceptSubViews() override;

  virtual void PanelClick(short x, short y);
  virtual void PanelSecondClick(short x, short y);
  virtual void PanelNameClick(short x, short y);

  // The area as the panel's super-view sees it; null off an area.
  CPanelAreaInterface* GetArea() const;
  CPatchAreaABC* GetBkg() const override;
  void ConvCoordToAbs(TPixel& point) const;
  void SetQuantHeight(unsigned char rows);

  // Stores the first 16 characters with disallowed ones replaced; throws
  // XPOutOfRange (kName) after storing when it had to change the name.
  void SetName(const std::string& name);
  void SetColor(EModuleColor color);
  void SetABCode(EModuleABCode code);
  void SetSelectedAndInvalidate(bool selected) override;
  void SendABCodeMolecule(EModuleABCode code);
  void ChangePanelNameDialog();
  uint32_t GetBitmapID() const { return fBitmapID; }

  bool fRedraw = true;
  const CBuildModule* fBuilder;
  bool fIsSelectedDrawn = false;
  bool fUpdateDrawnName = false;

  static bool gPanelWasJustAddedToSelection;

 protected:
  void InvalidatePanel() override { fRedraw = true; }

 private:
  NSRavlin::CLocalRect NameStrip() const;
  void SelectOnly();

  uint32_t fBitmapID;
};
