#pragma once
// The abstract base of every window: one platform window, the root of a
// view tree, the keyboard focus and tab order, placement on the screen,
// deferred deletion, and the drawing support (canvas link, pending update
// area, clipping, complete drawing, scrolling).
//
// All windows of the process are kept in one list in creation order; the
// event loop finds windows through it, drives their idle calls and deletes
// windows marked for closing through it, so that no window is deleted
// while one of its own handlers is running.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Interface/NativeWindow.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Graphics/RGBColor.h"
#include "Core/Foundation/Rect.h"
#include "Core/Interface/View.h"

namespace NSRavlin {

class CABCBitmap;
class CCanvasToWindowLink;
class CDialogItemInfo;
class CDialogResource;
class CGrafPort;
class CMenuBar;
class CPalette;

class CABCWindow {
 public:
  class CWindowSizeBoxView;
  class CWindowRootGroupView;
  class CClipRect;

  virtual ~CABCWindow();
  CABCWindow(const CABCWindow&) = delete;
  CABCWindow& operator=(const CABCWindow&) = delete;

  // --- the window list
  static uint16_t CountWindows();
  static CABCWindow* GetEnumWindow(uint16_t index);  // creation order
  static bool IsWindow(const CABCWindow* window);
  static CABCWindow* FromNative(const CNativeWindow* native);
  static uint16_t CountWindowsWhoWantsToBeOnWindowList();
  // The framework window of the front-most platform window, or null.
  static CABCWindow* GetSelected();
  static CABCWindow* GetNonFloatingSelected();
  // The window whose content area lies under the screen point, or null.
  static CABCWindow* FindWindowAtCoord(int16_t x, int16_t y);
  static CABCWindow* GetWindowUnderMouseCursor();
  static void IdleAll();
  static void CloseAllMarkedForClosing();
  static void CloseAll();
  // The quit: false when the application or any window refused.
  static bool TryClosingAllWindows();
  static void UpdateAll();
  static void ActivateApplicationWindows();
  static void DeactivateApplicationWindows();
  static void AdjustMouse();
  static void ReleaseMouseButton();
  static bool ValidateWindowList();

  // --- virtual slots
  virtual void Position(const CGlobalRect* frame);
  virtual void UnPrime();
  virtual void MarkForClosing();
  virtual void PrimeAtPos(const CGlobalRect* frame);
  virtual uint32_t GetContextHelpID();
  virtual void Click(const CClickSpec& click);
  virtual void Drop(const CDropSpec& drop);
  // The wheel over the window: the view under the mouse takes it, or the
  // nearest enclosing view that scrolls; nothing while a view holds the
  // mouse.
  virtual void Wheel(const CWheelSpec& wheel);
  virtual void Draw();
  virtual void HandleChangeRequests();
  virtual void SetupState();
  virtual void UpdateGraphics();
  virtual void DoContextMenu(const CLocalPoint& point);
  virtual void HandleKeyDownUp(const CKeySpec* key);
  virtual void SetupMenus(CMenuBar* menuBar);
  virtual void HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID);
  virtual void Idle();
  virtual bool IsCloseOK();
  virtual void Activate();
  virtual void Deactivate();
  // Client size; the zoom size.
  virtual void GetApplicationRecommendedSize(int16_t* width, int16_t* height);
  // Client sizes.
  virtual void GetMinMaxSize(int16_t* minWidth, int16_t* minHeight, int16_t* maxWidth,
                             int16_t* maxHeight);
  virtual void PositionSubViews();
  virtual bool WantsToBeOnWindowsMenu() const;
  virtual bool WantsCloseMenu() const;
  virtual bool WantsToBeActive() const;

  // --- priming and placement
  void Prime();
  void PrimeAtCentre();
  void PrimeAtSuggestedStackedPositionFrame(int16_t width, int16_t height);
  void PrimeAtSuggestedStackedPositionClient(int16_t width, int16_t height);
  void PrimeAtSuggestedCenterPositionFrame(int16_t width, int16_t height);
  void PrimeAtSuggestedCenterPositionClient(int16_t width, int16_t height);
  CGlobalRect SuggestStackedPositionFrame(int16_t width, int16_t height) const;
  CGlobalRect SuggestStackedPositionClient(int16_t width, int16_t height) const;
  CGlobalRect SuggestCenterPositionFrame(int16_t width, int16_t height) const;
  CGlobalRect SuggestCenterPositionClient(int16_t width, int16_t height) const;
  // Moves and sizes the platform window only: no view placement, no update
  // passes. For constructors, before the window is primed.
  void SetPositionRecommendedByClass(const CGlobalRect* frame);
  void SetCenterPositionRecommendedByClass();
  // Builds the window from a dialog layout: title (the application's name
  // when the layout has none) and client size, centred on the main screen.
  // A missing or malformed layout throws the layout's exception.
  void InitFromDialogResource(int16_t resID);
  // The layout's item with this 1-based id; asserts that there is a layout.
  CDialogItemInfo* GetDialogItemInfo(int16_t itemID);
  CDialogResource* GetDialogResource() const { return fDialogResource.get(); }

  // --- coordinates
  void ClientToFrame(const CGlobalRect* client, CGlobalRect* frame) const;
  void FrameToClient(const CGlobalRect* frame, CGlobalRect* client) const;
  // The frame's right and bottom edge for a client of this size at (0, 0).
  void ClientToFrame(int16_t* width, int16_t* height) const;
  void GetClientRect(CGlobalRect* client) const;
  void GetFrameRect(CGlobalRect* frame) const;
  // The client area in window-local coordinates: what the root view covers.
  CLocalRect GetInnerRect() const;

  // --- state
  CGroupView* GetGroupView() const;
  CGroupView* GetRootView() const;
  CWindowRootGroupView* GetRootGroupView() const { return fRootGroupView.get(); }
  void TryClosing();
  bool IsMarkedForClosing() const { return fCloseFlag; }
  bool IsModal() const { return fModalFlag; }
  void SetModalFlag(bool modal) { fModalFlag = modal; }
  void SetContextHelpID(uint32_t helpID) { fContextHelpID = helpID; }
  void SetWindowIsControlWindow() { fWindowIsControlWindow = true; }
  bool IsWindowIsControlWindow() const { return fWindowIsControlWindow; }

  // --- keyboard focus and tab order
  CView* GetFocusView() const;
  void SetFocusView(CView* view);
  void SetNoFocus();
  void LoseViewFocus();
  CView* GetFocusViewPtr() const { return fFocusView; }
  void SetFocusViewPtr(CView* view) { fFocusView = view; }
  void AddToEndOfTabOrder(CView* view);
  void RemoveFromTabOrder(CView* view);
  void AddToEndOfTabOrderList(CView* view);
  void RemoveFromTabOrderList(CView* view);
  void FirstFocusItem();
  void LastFocusItem();
  void NextFocusItem();
  void PreviousFocusItem();
  // A view is going away: the window must not keep pointing to it.
  void ForgetView(CView* view);

  // --- activation and captures
  void DoActivate();
  void DoDeactivate();
  void DoDeactivateBeforeDelete();
  void GetRidOfCaptures();
  void DriveIdle();
  CMouse::CLocalState GetMouseState() const;
  void SetWindowHasSizeBox();
  void MacSetWindowSizeBoxBig(bool big);
  // Hooks of the view side of the mouse capture; they do nothing.
  void BeginMouseCapture(CView* view);
  void EndMouseCapture(CView* view);

  // --- the platform window
  void Show();
  void Hide();
  bool IsShown() const;
  // False when the window already is in front, or a modal window is.
  bool Select();
  void SetTitle(const char* title);
  // Marks the title as that of a document with unsaved changes.
  void SetModified(bool modified);
  bool IsModified() const;
  // Up to 255 characters and a terminator.
  void GetTitle(char* title) const;
  void SetPalette(CPalette* palette) { fPalette = palette; }
  CPalette* GetPalette() const { return fPalette; }
  CNativeWindow* GetNative() const { return fNativeWindow.get(); }
  // Takes ownership of the platform window.
  void SetNative(CNativeWindow* native);
  // The view of the native control that holds the platform typing focus.
  CView* MacGetKeyboardFocus() const { return fMacKeyboardFocus; }
  void MacSetKeyboardFocus(CView* control);
  void MacClearKeyboardFocus();

  // --- drawing support
  // The current drawing link, created or attached: every caller hands it to
  // a CCanvas, whose destructor detaches it.
  CCanvasToWindowLink* GetCanvasSpec() const;
  CCanvasToWindowLink* GetCanvasToWindowLink() const { return fCanvasToWindowLink; }
  // The platform window's port; null without platform window.
  CGrafPort* MacGetGrafPort() const;
  void AttachOffscreen(CABCBitmap* bitmap);
  void DetachOffscreen();
  CABCBitmap* GetOffscreen() const { return fOffscreenBitmap; }
  CRGBColor GetBackgroundColor() const { return fBackgroundColor; }
  // The pending update area: what must be drawn again.
  void Invalidate(const CLocalRect* rect);
  void Invalidate(const CRegion* region);
  void Invalidate();
  void Validate(const CLocalRect* rect);
  void Validate(const CRegion* region);
  void Validate();
  bool HasUpdateArea() const;
  const CRegion* GetUpdateRegion() const { return &fUpdateRegion; }
  // Draws the whole view tree inside the rectangle now.
  void DrawComplete(CLocalRect* rect);
  void DrawComplete();
  // Draws the pending update area now and empties it.
  void ForcePaint();
  // Moves the pixels inside the rectangle and invalidates what they
  // uncover.
  void ScrollRect(CLocalRect rect, int16_t dx, int16_t dy);
  // Whether any part of the rectangle lies inside the port's clip.
  bool IsVisible(CLocalRect rect) const;
  CLocalRect GetClipRect() const;
  // The standard scroll-bar places along the bottom and right edges of the
  // inner rectangle: they overlap its outer edge by one pixel and leave the
  // corner square free.
  void GetDefaultScrollbarPositions(CLocalRect* horizontal, CLocalRect* vertical) const;

  // Narrows the window port's clip for the length of a scope; nested
  // scopes restore in reverse order.
  class CClipRect {
   public:
    CClipRect(CABCWindow* window, CLocalRect rect);
    CClipRect(CABCWindow* window, const CRegion* region);
    ~CClipRect();
    CClipRect(const CClipRect&) = delete;
    CClipRect& operator=(const CClipRect&) = delete;

   private:
    void Narrow(const CRegion& area);

    CABCWindow* fWindow = nullptr;
    std::optional<CPixelRegion> fPreviousClipRegion;
  };

  // Keeps the bottom-right corner free for the platform's grow box.
  class CWindowSizeBoxView : public CView {
   public:
    explicit CWindowSizeBoxView(CGroupView* superView);
    void SetSize(bool big) { fBigSize = big; }
    bool IsBigSize() const { return fBigSize; }
    void Click(const CClickSpec&) override {}
    void Draw() override {}
    void SetMouseCursor() override {}

   private:
    bool fBigSize = true;
  };

  // The top of every window's view tree.
  class CWindowRootGroupView : public CGroupView {
   public:
    explicit CWindowRootGroupView(CABCWindow* owningWindow);
    ~CWindowRootGroupView() override;

    CABCWindow* GetMotherWindow() const override { return fOwningWindow; }
    CRGBColor GetBackgroundColor() const override;
    void HandleKeyDownUp(const CKeySpec* key) override;
    void SetupMenus(CMenuBar* menuBar) override;
    void HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) override;
    uint32_t GetContextHelpID() override;
    // The window's background behind every view that does not paint its
    // own (a transparent text that changed is drawn on a clean area).
    void DrawExceptSubViews() override;
    void PositionSubViews() override;

    CWindowSizeBoxView* GetSizeBoxView() const { return fWindowSizeBoxView.get(); }
    void CreateSizeBoxView();

   private:
    CABCWindow* fOwningWindow = nullptr;
    std::unique_ptr<CWindowSizeBoxView> fWindowSizeBoxView;
  };

 protected:
  CABCWindow();
  // Makes the platform window of the kind through the window system,
  // takes the background colour and measures the frame thickness. Throws
  // std::bad_alloc when no platform window can be made.
  void CreateNative(const SNativeWindowSpec& spec);
  // Enters the window at the end of the list (the end of a kind's
  // constructor).
  void AddWindow();
  void RemoveWindow();
  // The rest of a window kind's constructor: the platform window of the
  // spec, its size box when asked for, the dialog layout when one is named,
  // then the window list. Without a spec (a style the kind does not know,
  // reported by assertion) the window stays without a platform window.
  void BuildKind(const std::optional<SNativeWindowSpec>& spec, bool sizeBox, std::optional<int16_t> layoutID);

 private:
  friend class CCanvasToWindowLink;

  void Dispose();
  // Moves and sizes the platform window to the frame rectangle.
  void PositionNative(const CGlobalRect* frame);
  void MacStoreWindowBorderThickness();
  bool IsEligibleForFocus(const CView* view) const;
  void GiveFocusTo(CView* view);

  bool fWindowIsControlWindow = false;
  std::unique_ptr<CDialogResource> fDialogResource;
  std::vector<CView*> fTabOrderList;
  std::unique_ptr<CNativeWindow> fNativeWindow;
  CPalette* fPalette = nullptr;
  bool fCloseFlag = false;
  std::unique_ptr<CWindowRootGroupView> fRootGroupView;
  CView* fFocusView = nullptr;
  bool fModalFlag = false;
  uint32_t fContextHelpID = 0;
  CABCBitmap* fOffscreenBitmap = nullptr;
  CRGBColor fBackgroundColor;
  CCanvasToWindowLink* fCanvasToWindowLink = nullptr;
  int16_t fLeftWidth = 0;
  int16_t fRightWidth = 0;
  int16_t fTopWidth = 0;
  int16_t fBottomWidth = 0;
  CView* fMacKeyboardFocus = nullptr;
  CRegion fUpdateRegion;
};

}  // namespace NSRavlin
