#pragma once
// The canvas of one patch area: a scrolling view on which the area's module
// panels lie and its cables are drawn. Every change to the area becomes
// visible here (the model side lives in CPatchBackground); the canvas also
// selects modules with a rubber band, offers the background menu, keeps
// the LED animation of its blinking modules and paints itself through the
// one shared offscreen tile.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "portable/Cables/CableDragDropManager.h"
#include "portable/Cables/CableRenderer.h"
#include "portable/Cables/PatchBackgroundHints.h"
#include "portable/Cables/PatchCanvasServices.h"
#include "portable/Modules/ModuleOwnerInterfaces.h"
#include "portable/Panel/PanelAreaInterface.h"
#include "portable/Patch/PatchBackground.h"
#include "portable/Cables/ScrollViewWithBars.h"

class CModule;

class CPatchCanvas : public CScrollViewEx,
                     public CPatchBackground,
                     public CModuleAreaInterface,
                     public CPanelAreaInterface {
 public:
  enum EMouseMode : uint8_t { kNormal = 0, kBoundingBox = 1 };
  static constexpr std::size_t kMaxBlinkModules = 40;
  // The rubber band's inner frame, 16-bit grey.
  static constexpr uint16_t kBandGrey = 10240;
  // The background tile (bitmap 254), 256 x 126 pixels.
  static constexpr uint32_t kBackgroundTileID = 254;
  static constexpr int16_t kTileWidth = 256;
  static constexpr int16_t kTileHeight = 126;

  CPatchCanvas(CPatch* patch, EContext context, NSRavlin::CGroupView* parent = nullptr);
  ~CPatchCanvas() override;

  using CPatchBackground::GetPatch;
  // A module taken out forgets this area.
  void RemoveSubView(NSRavlin::CView* view) override;
  bool HasView() const;
  void UpdateQuorvexGraphics();
  CCableRenderer& GetCableRenderer() { return fCableRenderer; }
  CPatchBackgroundHints& GetHints() { return fHintView; }
  CHintViewList& GetHintView() { return fHintView.GetList(); }
  CCableDragDropManager& GetCDDManager() { return fCDDManager; }
  EMouseMode GetMouseMode() const { return fMouseMode; }
  // Tiles painted so far through the shared offscreen.
  uint32_t GetTilesPainted() const { return fTilesPainted; }
  const NSRavlin::CLocalRect& GetBoundingBox() const { return fBRect; }
  const std::vector<CModule*>& GetMultiBitBlinkModules() const { return fMultiBitBlinkModuleVector; }
  const std::vector<CModule*>& GetDualBitBlinkModules() const { return fDualBitBlinkModuleVector; }

  // ---- changes (the model half is the base's)
  CPatchModuleABC* PrfNewModule(unsigned char type, unsigned char id, unsigned char x,
                                unsigned char y, EModuleColor color, EModuleABCode code) override;
  void PrfMoveModule(unsigned char id, unsigned char x, unsigned char y) override;
  void PrfCableConnect(const CCableSegmentSpec& cable) override;
  void PrfCableDelete(const CCableSegmentSpec& cable) override;
  void PrfCableRecolor(const CCableSegmentSpec& cable) override;
  void PrfSetSelected(unsigned char id);
  void PrfGraphicalUpdate(unsigned char id);

  // ---- LEDs
  void AddBlinkModule(CModule* module);
  void RemoveBlinkModule(CModule* module);
  void UpdateBlink(const CLedBlinkData& data, unsigned char& dualIndex,
                   unsigned char& multiIndex) override;

  // ---- cables
  void SetCableStyle(unsigned char style) override;
  void ShakeCables() override;
  void SetCableColorVisibility(ECableColor color, bool visible) override;
  void CableHighLight(const CConnectorSpec& connector) override;
  void CableRemoveHighLight() override;
  void AdjustPixelToScroll(TPixel& point) const;

  // ---- the model's hooks
  bool IsParamMorphable(const CParamSpec& param) const override;
  CPatchModuleABC* CreateModule(unsigned char type) override;
  void InvalidateModule(CPatchModuleABC& module) override;
  void DisposeModule(CPatchModuleABC* module) override;
  void InvalidateCables() override {}
  void UpdateParamHint(unsigned char id, unsigned char paramNo) override;
  void ReleaseAllDragOperations() override;
  CScrollViewEx* GetAreaView() const override { return const_cast<CPatchCanvas*>(this); }

  // ---- view
  void Idle() override;
  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void SetMouseCursor() override;
  void Draw() override;
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override;
  void HandleChangeRequests() override {}
  void PositionSubViews() override;
  void DrawExceptSubViews() override;
  void PreScroll() override;
  void PostScroll() override;

  void ClickHandler(const NSRavlin::CClickSpec& click);
  void DrawBoundingBox();
  void InvalidateBoundingBox() { DrawBoundingBox(); }
  void InvalidateAndSetNewPosBoundingBox();
  void DrawHints();
  // Carries out a chosen background menu item; false for an unknown kind.
  bool PerformContextMenuItem(uint32_t itemID);

  // ---- what the module panels ask of their area
  CModulePatchInterface* GetModulePatch() override;
  SAreaRect GetAbsOuterRect() override;
  void InsertStaticParamHint(unsigned char moduleID, unsigned char paramNo) override;
  void InsertDelayedParamHint(unsigned char moduleID, unsigned char paramNo) override;
  void ConvertToTimeoutParamHint(unsigned char moduleID, unsigned char paramNo) override;
  void RemoveParamHint(unsigned char moduleID, unsigned char paramNo) override;
  void InsertTimeoutHint(const std::string& text, short x, short y, const CParamSpec& key) override;
  void BeginCableDrag(CPnlHole* hole) override;
  void BeginCableMove(CPnlHole* hole) override;
  void RegisterDropListner(CPnlHole* hole) override;
  void RemoveDropListner(CPnlHole* hole) override;
  CConnectorSpec GetCableChainID(const CConnectorSpec& connector) override;
  bool IsInTree(const CConnectorSpec& connector) override;
  bool IsLeafNode(const CConnectorSpec& connector) override;

  void AddToSelection(CPanel* panel) override;
  void RemoveFromSelection(CPanel* panel) override;
  void ClearSelection() override;
  void TriggCopyDragSelection(CPanel* panel, short x, short y) override;
  void InternalDeleteSelection() override;
  void UserBubbleOutput(CBubble& bubble) override;
  bool HasPatchView() override;
  bool OpenPanelNameDlg(std::string& name, TPixel position) override;

 private:
  CModule* ModuleOf(unsigned char id) const;
  std::vector<CModule*>& BlinkArrayFor(const CModule& module);
  // A drawer for the segment at the connectors' present centres.
  void AddCableDrawer(const CConnector& a, const CConnector& b, ECableColor color);
  void InvalidateCable(const CConnector& a, const CConnector& b);
  void DrawXOROverlays();

  std::vector<CModule*> fMultiBitBlinkModuleVector;
  std::vector<CModule*> fDualBitBlinkModuleVector;
  CPatchBackgroundHints fHintView;
  CCableDragDropManager fCDDManager;
  CCableRenderer fCableRenderer;
  TPixel fOldCableTransposeOrigo{0, 0};
  NSRavlin::CLocalRect fBRect;
  EMouseMode fMouseMode = kNormal;
  uint32_t fTilesPainted = 0;
};
