#pragma once
// The view tree: every element shown in a window is a view; group views
// hold other views.
//
// All view rectangles of one window share window-local coordinates: a sub
// view's rectangle is not relative to its super view. A group view lists
// its sub views but does not own them; whoever creates a view deletes it,
// and a view takes itself out of its group when it is destroyed. Views can
// be built and driven without a window (the top of such a tree has no
// mother window); whatever needs a window then does nothing.
//
// Views never call their owners while handling input: they record a
// request and run the update cycle, in whose first pass the owners poll
// the request.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Foundation/Point.h"
#include "Core/Graphics/PortRegion.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Graphics/RGBColor.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {

class CABCWindow;
class CABCDragDrop;
class CCanvasToWindowLink;
class CGroupView;
class CMenu;
class CMenuBar;

// Where a view built from a layout item lies.
class CViewItemInfo {
 public:
  CViewItemInfo() = default;
  explicit CViewItemInfo(const CLocalRect& rect) : fRect(rect) {}
  CLocalRect fRect;
};

// A view's tooltip text: up to 79 characters.
class CMacToolTip {
 public:
  static constexpr int kMaxLength = 79;
  CMacToolTip() { fText[0] = 0; }
  char fText[kMaxLength + 1];
};

// Layout hints; stored and handed back, read by no layout code.
class CSizerInfo {
 public:
  enum ESizeProperty : uint8_t { kGrow = 0, kKeep = 1 };
  enum EAlign : uint8_t { kAlignBegin = 0, kAlignCenter = 1, kAlignEnd = 2 };

  ESizeProperty fFrameSizeProp = kGrow;
  ESizeProperty fViewSizeProp = kGrow;
  EAlign fVerticalAlign = kAlignBegin;
  EAlign fHorizontalAlign = kAlignBegin;
  int16_t fVerticalBorder = 0;
  int16_t fHorizontalBorder = 0;
  CLocalRect fMinViewSize;
};

class CView {
 public:
  // How much of its rectangle a view paints itself.
  enum ETransparentMode : uint8_t {
    kViewRectAllTransparent = 0,
    kViewRectAllOpaque = 1,
    kViewRectRectOpaque = 2,  // GetUsedRectangle()
    kViewRectMixed = 3        // CreateUsedRegion()
  };
  // What is invalidated when the rectangle changes.
  enum EInvalidateMode : uint8_t {
    kInvalidateNothing = 0,
    kInvalidateAllViewOnResize = 1,
    kInvalidateNewArea = 2,
    kInvalidateCustom = 3  // CustomInvalidate()
  };

  explicit CView(CGroupView* superView);
  CView(CGroupView* superView, const CViewItemInfo* itemInfo);
  virtual ~CView();
  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

  // --- virtual slots
  virtual CABCWindow* GetMotherWindow() const;
  virtual void Idle();
  virtual void Click(const CClickSpec& click);
  virtual void Drop(const CDropSpec& drop);
  // The mouse button went up while this view held the mouse capture.
  virtual void Release();
  virtual void MouseEntered();
  virtual void MouseExited();
  virtual void HandleKeyDownUp(const CKeySpec* key);
  virtual void CaptureLost();
  virtual void SetMouseCursor();
  virtual void HandleFocusLost();
  virtual void HandleFocusRecieved();
  virtual void SetupMenus(CMenuBar* menuBar);
  virtual void HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID);
  virtual bool WantsDrag(const char* typeName);
  virtual void HandleDrag(const char* typeName, int32_t byteCount, const unsigned char* bytes);
  virtual void Draw();
  virtual void UpdateGraphics();
  virtual CRGBColor GetBackgroundColor() const;
  virtual void DoContextMenu(const CLocalPoint& point);
  virtual void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect);
  virtual CLocalRect GetUsedRectangle();
  // A new region owned by the caller, or null for nothing.
  virtual CRegion* CreateUsedRegion();
  virtual void PunchOutDrawingAreaFromRegion(CRegion* region);
  virtual void CustomInvalidate(const CLocalRect* oldRect, const CLocalRect* newRect);
  virtual void Primed();
  virtual CLocalRect GetInvalidateLimitRect() const;
  // The native control behind the view; null for framework views.
  virtual void* GetNative() const;
  virtual uint32_t GetContextHelpID();
  virtual void SetToolTipText(const char* text);
  virtual void MouseCaptureLost();
  virtual void KeyboardCaptureLost();
  virtual void HandleChangeRequests();
  virtual void SetupState();
  virtual void AddToEndOfTabOrder();
  virtual void RemoveFromTabOrder();
  virtual void FWSetFocusToThisView();
  virtual void FWSetNoFocus();
  virtual CView* GetViewAtCoord(int16_t x, int16_t y);
  // The wheel turned over the view: true when it scrolled. A view that
  // does not scroll leaves it to the views around it (Wheel passes it up).
  virtual bool Wheel(const CWheelSpec& wheel);
  // The wheel turned over another view of this view's group that did not
  // scroll: a scroll bar scrolls by it; false when nothing moved.
  virtual bool WheelInGroup(const CWheelSpec& wheel);

  // --- tree
  CGroupView* GetSuperView() const { return fSuperView; }
  // The mother window's drawing link; asserts a mother window.
  CCanvasToWindowLink* GetCanvasSpec() const;

  // --- geometry (window-local)
  CLocalRect GetRect() const { return fRect; }
  // Writing through it changes the rectangle without notice or
  // invalidation.
  CLocalRect* GetRectPtr() { return &fRect; }
  void Position(const CLocalRect* rect);
  void PositionXY(int16_t x, int16_t y);
  void SetSize(int16_t width, int16_t height);
  // Relative to the super view's inner rectangle.
  void PositionRelative(int16_t x, int16_t y, int16_t width, int16_t height);
  void PositionRelative(int16_t x, int16_t y);
  bool IsPointInView(int16_t x, int16_t y) const { return fRect.IsPointIn(x, y); }
  bool IsCoordInView(int16_t x, int16_t y) const { return fRect.IsPointIn(x, y); }

  // --- invalidation; nothing happens while the window is not shown
  void Invalidate(bool limitToSuperViews);
  void Invalidate(const CLocalRect* rect, bool limitToSuperViews);
  void Invalidate(const CRegion* region, bool limitToSuperViews);
  void Validate();
  void Validate(const CLocalRect* rect);
  // Cuts by every ancestor's limit rectangle; false as soon as nothing is
  // left.
  bool LimitRectToSuperViews(CLocalRect* rect) const;
  bool LimitRegionToSuperViews(CRegion* region) const;
  void SetInvalidateMode(EInvalidateMode mode) { fInvalidateMode = mode; }
  EInvalidateMode GetInvalidateMode() const { return fInvalidateMode; }
  void InvalidateFromPositionChange(const CLocalRect* oldRect, const CLocalRect* newRect);

  // --- painting
  void SetTransparentMode(ETransparentMode mode) { fTransparentMode = mode; }
  ETransparentMode GetTransparentMode() const { return fTransparentMode; }
  void EraseRect(CLocalRect* rect) const;
  void Erase() const;
  void DeepDrawPartial(CLocalRect* rect);

  // --- enabling, focus, tab order
  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  // As IsEnabled, but for the window's root, which is disabled only while
  // its window is inactive.
  bool IsEnabledWhenActive() const;
  bool CanHaveFocus() const { return fCanHaveFocusFlag; }
  void SetCanHaveFocus(bool canHaveFocus) { fCanHaveFocusFlag = canHaveFocus; }
  void SetFocus();
  bool HasFocus() const;
  bool DoesThisOrSubViewHaveFocus() const;
  bool DoesSuperViewDecideFocus() const { return fDoesSuperViewDecideFocus; }
  void SetDoesSuperViewDecideFocus() { fDoesSuperViewDecideFocus = true; }

  // --- mouse
  CMouse::CLocalState GetMouseState() const;
  bool IsMouseInsideView() const;
  bool BeginMouseCapture();
  void EndMouseCapture();
  bool DoesViewHaveMouseCapture() const { return gMouseCaptureOwner == this; }
  static CView* GetMouseCaptureOwner() { return gMouseCaptureOwner; }
  static void SetMouseView(CView* view);
  static CView* GetMouseView() { return gMouseCursorView; }
  static CABCDragDrop* GetDragDropManager() { return gDragDropManager; }
  bool BeginDragDrop(CABCDragDrop* dragDrop);
  void EndDragDrop(CABCDragDrop* dragDrop);

  // --- keyboard capture
  bool BeginKeyboardCapture();
  void EndKeyboardCapture();
  bool DoesViewHaveKeyboardCapture() const { return gKeyboardCaptureOwner == this; }
  static CView* GetKeyboardCaptureOwner() { return gKeyboardCaptureOwner; }

  // --- context menus, help, tooltips
  // True once per request, only during the request's own update cycle.
  bool IsContextMenuRequested(CLocalPoint& point);
  // Pops the menu up at the point; the chosen item (666 when none) and its
  // menu come back through the out-parameters.
  bool DoContextMenuUtil(const CLocalPoint& point, CMenu* menu, uint16_t* chosenItem,
                         CMenu** chosenMenu);
  void SetContextHelpID(uint32_t helpID) { fContextHelpID = helpID; }
  // Reads the text by string id through the string manager (a hook set by
  // the string resources).
  void SetToolTipTextID(int32_t stringID);
  using TToolTipStringReader = void (*)(int32_t stringID, char* text, int maxLength);
  static TToolTipStringReader SetToolTipStringReader(TToolTipStringReader reader);
  const char* GetToolTipText() const { return fToolTipID ? fToolTipID->fText : nullptr; }

  // --- tool tips on the screen. The tip of the view under the mouse (or of
  // the nearest enclosing view that has one) shows once the mouse has been
  // over that view for kToolTipDelayMS. It goes when the mouse leaves the
  // view or a button goes down, and after a press it comes back only when
  // the mouse has left the view and come again.
  static constexpr uint32_t kToolTipDelayMS = 700;
  // Each mouse pass: `under` is the view under the mouse, null when no view
  // may show a tip now (none there, a capture or a drag running).
  static void TrackToolTip(CView* under);
  // A mouse button went down, or the program went to the background.
  static void DismissToolTip();
  // The view whose tip is on the screen; null when none shows.
  static const CView* GetShownToolTipView();

  // --- dragged data from outside
  void SetDragTarget() { fIsDragTargetFlag = true; }
  bool IsDragTarget() const { return fIsDragTargetFlag; }

  // --- layout hints
  void SetSizerInfo(const CSizerInfo& info);
  const CSizerInfo* GetSizerInfo() const { return fSizerInfo.get(); }

  // A visual check: draws the view at every position along the window.
  void FlabberGhast();

 protected:
  // Set by the constructor; derived views keep it in step in their
  // UpdateGraphics.
  bool fDrawnEnabledFlag = true;

 private:
  friend class CGroupView;

  bool fRequestContextMenu = false;
  CLocalPoint fRequestContextMenuPosition;
  CLocalRect fRect;
  CGroupView* fSuperView = nullptr;
  bool fCanHaveFocusFlag = false;
  bool fDoesSuperViewDecideFocus = false;
  uint32_t fContextHelpID = 0;
  ETransparentMode fTransparentMode = kViewRectAllOpaque;
  EInvalidateMode fInvalidateMode = kInvalidateAllViewOnResize;
  bool fEnabledFlag = true;
  std::unique_ptr<CMacToolTip> fToolTipID;
  bool fIsDragTargetFlag = true;
  std::unique_ptr<CSizerInfo> fSizerInfo;

  static CView* gMouseCaptureOwner;
  static CView* gKeyboardCaptureOwner;
  static CView* gMouseCursorView;
  static CABCDragDrop* gDragDropManager;
};

class CGroupView : public CView {
 public:
  explicit CGroupView(CGroupView* superView);
  CGroupView(CGroupView* superView, const CViewItemInfo* itemInfo);
  // Empties the list; sub views still listed are detached, not deleted.
  ~CGroupView() override;

  // --- slots added by group views
  virtual CLocalRect GetInnerRect() const;
  virtual void PositionSubViews();
  virtual void DrawExceptSubViews();
  virtual void AddSubView(CView* view);
  virtual void RemoveSubView(CView* view);

  // --- CView slots
  void Idle() override;
  void Click(const CClickSpec& click) override;
  void Drop(const CDropSpec& drop) override;
  void Draw() override;
  void UpdateGraphics() override;
  void DoContextMenu(const CLocalPoint& point) override;
  void PositionChanged(const CLocalRect* oldRect, const CLocalRect* newRect) override;
  void PunchOutDrawingAreaFromRegion(CRegion* region) override;
  void Primed() override;
  CLocalRect GetInvalidateLimitRect() const override;
  void HandleChangeRequests() override;
  void SetupState() override;
  CView* GetViewAtCoord(int16_t x, int16_t y) override;
  // Its scroll bars first, then the views around it.
  bool Wheel(const CWheelSpec& wheel) override;

  CLocalRect GetOuterRect() const { return GetRect(); }
  void DeleteAndRemoveSubViews();
  void DrawSubViewsOnly();
  // The group's rectangle minus what its visible sub views paint; owned by
  // the caller.
  CRegion* CreateSubViewClipRegion();

  uint16_t CountSubViews() const { return static_cast<uint16_t>(fSubViewList.size()); }
  CView* GetSubView(uint16_t index) const { return fSubViewList[index]; }
  bool IsSubView(const CView* view) const;

 protected:
  // The sub views in the order they were added.
  const std::vector<CView*>& GetSubViewList() const { return fSubViewList; }
  // Removes from the region what the visible sub views paint.
  void PunchOutSubViews(CRegion* region);

 private:
  std::vector<CView*> fSubViewList;
};

// A group view filled with one colour, which every view inside it erases
// with.
class CSolidColorGroupView : public CGroupView {
 public:
  explicit CSolidColorGroupView(CGroupView* superView);
  CSolidColorGroupView(CGroupView* superView, const CViewItemInfo* itemInfo);

  CRGBColor GetBackgroundColor() const override { return fBackgroundColor; }
  void DrawExceptSubViews() override;
  // Does not invalidate.
  void SetBackgroundColor(const CRGBColor& color) { fBackgroundColor = color; }

 private:
  CRGBColor fBackgroundColor;
};

}  // namespace NSRavlin
