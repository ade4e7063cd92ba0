#pragma once
// The document window of one patch: the voice area's canvas on top, the
// common area's below, each in a scroll container, split by a bar with
// three buttons. It turns the patch menu commands and keys into calls on
// the patch and keeps title and modified mark in step with it. It never
// owns the patch or its canvases.

#include <memory>
#include <string>

#include "Core/Interface/WindowKinds.h"
#include "portable/Panel/ButtonUI.h"
#include "portable/Patch/PatchViewABC.h"
#include "portable/Cables/ScrollViewWithBars.h"
#include "portable/Utility/EditorEnums.h"
#include "portable/Utility/Pixel.h"

class CPatchCanvas;
class CPatchHeader;
class CPatchLoad;

class CPatchView : public NSRavlin::CDocumentWindow, public CPatchViewABC {
 public:
  static constexpr int16_t kSplitterHeight = 11;
  static constexpr int16_t kDefaultWidth = 600;
  static constexpr int16_t kDefaultHeight = 650;

  // One of the splitter's three buttons.
  class CDirectionButton : public NSRavlin::CView {
   public:
    CDirectionButton(NSRavlin::CGroupView* parent, const NSRavlin::TBitmapID& bitmap);
    void Click(const NSRavlin::CClickSpec& click) override;
    void Release() override;
    void UpdateGraphics() override;
    void Draw() override;
    void SetMouseCursor() override;
    bool GetRequestedChange();
    bool IsDown() const { return fDown; }
    const NSRavlin::TBitmapID& GetBitmap() const { return fGUI.fBitmap; }

   private:
    bool fClick = false;
    bool fDrawnDown = false;
    bool fDown = false;
    CSeparatorButtonGUI fGUI;
  };

  class CSplitterView : public NSRavlin::CGroupView {
   public:
    explicit CSplitterView(NSRavlin::CGroupView* parent);
    void PositionSubViews() override;
    void Click(const NSRavlin::CClickSpec& click) override;
    void Release() override;
    void Idle() override;
    void HandleChangeRequests() override;
    void DrawExceptSubViews() override;
    void SetMouseCursor() override;
    bool GetRequestedChange(int16_t current, int16_t& newPosition);
    void VirtualPushShowMono();
    void VirtualPushShowPoly();
    void VirtualPushRestore();
    bool IsAtMonoEdge() const;
    bool IsAtPolyEdge() const;
    bool IsMoving() const { return fMoving; }
    int16_t GetRestorePos() const { return fRestorePos; }

    // The user cursor shown over the band.
    static constexpr int16_t kCursorID = 133;

    CDirectionButton fShowMono;
    CDirectionButton fShowPoly;
    CDirectionButton fRestoreSplit;

   private:
    bool IsAtEdge() const { return IsAtMonoEdge() || IsAtPolyEdge(); }

    bool fVirtualMonoClick = false;
    bool fVirtualPolyClick = false;
    bool fVirtualRestoreClick = false;
    bool fButtonReq = false;
    int16_t fGrabPos = 0;
    int16_t fRequestedChange = 0;
    int16_t fRestorePos = 0;
    bool fMoving = false;
    CSeparatorGUI fGUI;
  };

  // `polyBkg`, `monoBkg`: the patch's canvases; `position` or null for the
  // stacked default place.
  CPatchView(CPatch* patch, CPatchCanvas* polyBkg, CPatchCanvas* monoBkg,
             const NSRavlin::CGlobalRect* position);
  ~CPatchView() override;

  // ---- the framework window
  uint32_t GetContextHelpID() override;
  void Click(const NSRavlin::CClickSpec& click) override;
  void HandleChangeRequests() override;
  void SetupState() override;
  void UpdateGraphics() override;
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override;
  void HandleKeyDownUp(const NSRavlin::CKeySpec* key) override;
  void SetupMenus(NSRavlin::CMenuBar* menuBar) override;
  void HandleMenuSelection(NSRavlin::CMenuBar* menuBar, uint32_t commandID) override;
  void Idle() override;
  bool IsCloseOK() override;
  void Activate() override;
  void Deactivate() override;
  void GetApplicationRecommendedSize(int16_t* width, int16_t* height) override;
  void PositionSubViews() override;

  // ---- what the patch needs of its window
  void UpdateQuorvexGraphics() override;
  void ReleaseAllDragOperations() override;
  CPatch* GetPatch() const override;
  void Prime() override { NSRavlin::CABCWindow::Prime(); }
  void Select() override { NSRavlin::CABCWindow::Select(); }
  void TryClosing() override { NSRavlin::CABCWindow::TryClosing(); }
  void SetTitle(const std::string& title) override { NSRavlin::CABCWindow::SetTitle(title.c_str()); }
  ESaveRequest SaveAlert(const std::string& name, bool allowSaveNone) override;

  // ---- for the patch settings and name dialogs
  bool IsLocked() const;
  bool IsPatchConnected() const;
  bool IsSlotEnabled() const;
  const CPatchHeader& GetRequestPatchHeader() const;
  uint32_t GetRequestPatchHeaderTimeStamp() const;
  void RequestPatchHeaderChange(const CPatchHeader& header);
  unsigned char GetCurrentNumberOfVoices(bool& known) const;
  CPatchLoad& GetPatchLoad() const;
  void PatchMarkCurrentNotesAsDirty();
  bool IsCloseable() const override { return !fPatchSettingsDialogOpen && !fNameDialogOpen; }
  bool OpenPanelNameDlg(std::string& name, TPixel point);
  bool OpenPatchNameDlg(TPixel point);
  void MaximizeWindow();
  // Escape: ends every drag of the window.
  void KeyAbortDragOperations();

  CSplitterView& GetSplitter() { return fSplitterView; }
  CPatchCanvas* GetCanvas(EContext context) const { return context == kMono ? fMonoBkg : fPolyBkg; }
  CScrollViewContainer& GetPolyContainer() { return fPolyContainer; }
  CScrollViewContainer& GetMonoContainer() { return fMonoContainer; }
  const std::string& GetWindowTitle() const { return fWindowTitle; }
  int32_t GetWasEdited() const { return fWasEdited; }

 private:
  void ConnectPatch();
  bool OpenNameDlg(const std::string& title, std::string& name, std::size_t maxLength, TPixel point);
  void HandleMenuPatchDownLoad();
  // Where the splitter lies: the header's position, kept inside the window.
  int16_t SplitterTop() const;

  CPatchCanvas* fMonoBkg;
  CPatchCanvas* fPolyBkg;
  CScrollViewContainer fMonoContainer;
  CScrollViewContainer fPolyContainer;
  bool fIsDrawnTrulyFocused = false;
  int32_t fDrawnSplitterViewPos = 400;
  CSplitterView fSplitterView;
  CPatch* fPatch;
  std::string fWindowTitle;
  int32_t fWasEdited = -1;
  bool fPatchSettingsDialogOpen = false;
  bool fNameDialogOpen = false;
  bool fConnected = false;

  static inline bool gSaveAlertOpen = false;
};
