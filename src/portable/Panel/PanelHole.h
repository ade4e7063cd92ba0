#pragma once
// Connectors: the sockets where cables plug. A connector draws one of two
// frames of its kind's bitmap (unplugged, plugged) and turns presses,
// releases and context-menu requests into calls on its owner; cables and
// nets live in the patch.

#include "Core/Graphics/BitmapID.h"
#include "portable/Panel/PanelItem.h"
#include "portable/Panel/SuperViewCast.h"
#include "portable/Patch/PatchModuleABC.h"
#include "portable/Utility/ContextMenu.h"

class CPnlHole : public CPanelItem {
 public:
  static constexpr int16_t kSize = 13;

  // The connector's context menu: the cable-colour submenu hangs on the
  // main menu's item 1025.
  class CConnectorMenu {
   public:
    CConnectorMenu();
    ~CConnectorMenu();
    NSRavlin::CMenu fColorSubMenu;
    CContextMenu fMain;
  };

  CPnlHole(NSRavlin::CGroupView* parent, int x, int y);

  void Release() override;
  void UpdateGraphics() override;
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override;
  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;

  virtual bool IsOutput() const = 0;
  virtual EConnectorColor GetColor() const = 0;

  CHoleContainerInterface* GetContainer() const;
  CConnectorSpec GetConnectorSpec() const;
  CConnectorSpec GetCableChainID() const;
  bool IsInTree() const;
  bool IsLeafNode() const;
  bool IsForced2ACode() const;
  // The net holds an output connector.
  bool HasSignal() const;

  bool fIsDrawnPlugged = false;
  bool fIsForced2ACode = false;

 protected:
  // Draws frame 0 (unplugged) or 1 (plugged) of the bitmap.
  void DrawFrame(NSRavlin::TBitmapID bitmap);

 private:
  TSuperViewCast<CHoleContainerInterface> fContainer;
};

class CPnlInHole : public CPnlHole {
 public:
  CPnlInHole(NSRavlin::CGroupView* parent, int x, int y);
  bool IsOutput() const override { return false; }
  virtual const NSRavlin::TBitmapID& GetBitMap() const { return fBitmap; }
  void Draw() override { DrawFrame(GetBitMap()); }

  NSRavlin::TBitmapID fBitmap{0};
};

class CPnlOutHole : public CPnlHole {
 public:
  CPnlOutHole(NSRavlin::CGroupView* parent, int x, int y);
  bool IsOutput() const override { return true; }
  virtual const NSRavlin::TBitmapID& GetBitMap() const { return fBitmap; }
  void Draw() override { DrawFrame(GetBitMap()); }

  NSRavlin::TBitmapID fBitmap{0};
};

class CPnlAudioInHole : public CPnlInHole {
 public:
  CPnlAudioInHole(NSRavlin::CGroupView* parent, int x, int y);
  EConnectorColor GetColor() const override { return kAudio; }
};

class CPnlAudioOutHole : public CPnlOutHole {
 public:
  CPnlAudioOutHole(NSRavlin::CGroupView* parent, int x, int y);
  EConnectorColor GetColor() const override { return kAudio; }
};

// Control connectors carry audio while their module is forced to the A code.
class CPnlControlInHole : public CPnlInHole {
 public:
  CPnlControlInHole(NSRavlin::CGroupView* parent, int x, int y);
  EConnectorColor GetColor() const override { return fIsForced2ACode ? kAudio : kControl; }
  const NSRavlin::TBitmapID& GetBitMap() const override { return fIsForced2ACode ? fBitmapForced2ACode : fBitmap; }
  NSRavlin::TBitmapID fBitmapForced2ACode{0};
};

class CPnlControlOutHole : public CPnlOutHole {
 public:
  CPnlControlOutHole(NSRavlin::CGroupView* parent, int x, int y);
  EConnectorColor GetColor() const override { return fIsForced2ACode ? kAudio : kControl; }
  const NSRavlin::TBitmapID& GetBitMap() const override { return fIsForced2ACode ? fBitmapForced2ACode : fBitmap; }
  NSRavlin::TBitmapID fBitmapForced2ACode{0};
};

class CPnlLogicInHole : public CPnlInHole {
 public:
  CPnlLogicInHole(NSRavlin::CGroupView* parent, int x, int y);
  EConnectorColor GetColor() const override { return kLogic; }
};

class CPnlLogicOutHole : public CPnlOutHole {
 public:
  CPnlLogicOutHole(NSRavlin::CGroupView* parent, int x, int y);
  EConnectorColor GetColor() const override { return kLogic; }
};

class CPnlSlaveInHole : public CPnlInHole {
 public:
  CPnlSlaveInHole(NSRavlin::CGroupView* parent, int x, int y);
  EConnectorColor GetColor() const override { return kMstSlv; }
};

class CPnlSlaveOutHole : public CPnlOutHole {
 public:
  CPnlSlaveOutHole(NSRavlin::CGroupView* parent, int x, int y);
  EConnectorColor GetColor() const override { return kMstSlv; }
};
