#pragma once
// The drag engine shared by the module clipboard and the cable drags.
//
// While a drag runs the engine view sits in the drag window's root view and
// holds the mouse and keyboard capture; each idle pass follows the mouse
// across the registered targets (enter, move, leave) and the mouse release
// drops on the target under the mouse. The geometry of a target (is the
// mouse over it, where in its coordinates, which window) is asked through
// the hooks, so any kind of target pointer works.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Interface/PortWindow.h"
#include "Core/Interface/View.h"

// The window drags run in: the top patch's, found through its areas'
// views; null when there is no top patch or it has no window.
NSRavlin::CABCWindow* GetTopPatchWindow();

template <class TTarget, class TSource, class TOwner>
class CDragDrop : public NSRavlin::CView {
 public:
  enum EDelay : uint8_t { kDragDelayed = 0, kDragDirect = 1 };
  enum EEcho : uint8_t { kEchoRelease = 0, kEchoNothing = 1 };
  // The mouse must move further than this before a delayed drag is live.
  static constexpr int kDragThreshold = 5;

  CDragDrop(int16_t noDropID, TOwner owner)
      : NSRavlin::CView(nullptr), fContainerView(owner), fNoDropID(noDropID) {}
  ~CDragDrop() override {
    if (!fDragDropList.empty()) _Trace("Error Unremoved drop listner");
  }

  // Targets are searched in registration order.
  void RegisterDropListner(TTarget target) { fDragDropList.push_back(target); }
  void RemoveDropListner(TTarget target) {
    fDragDropList.remove(target);
    if (fTarget == target) fTarget = nullptr;
  }

  bool IsDragging() const { return fIsDragging; }
  TTarget GetTarget() const { return fTarget; }
  bool HasPassedThreshold() const { return fDelay == kDragDirect; }
  TSource GetSource() const { return fSource; }
  TOwner GetOwner() const { return fContainerView; }

  bool BeginDrag(TSource source, EDelay delay, EEcho echo) {
    if (fIsDragging) return false;  // one drag at a time
    if (GetSuperView()) {
      _Assert("editordragdrop", __LINE__);
      return false;
    }
    fSource = source;
    fDelay = delay;
    fEcho = echo;
    if (AttachForDrag()) {
      gms = ReadGlobalMouse();
      fTarget = nullptr;
      fIsDragging = true;
      return true;
    }
    if (fEcho == kEchoRelease) EchoRelease();
    fSource = nullptr;
    return false;
  }

  void Idle() override {
    if (!fIsDragging) return;
    if (fDelay == kDragDelayed) {
      const NSRavlin::CMouse::CGlobalState now = ReadGlobalMouse();
      if (std::abs(now.fX - gms.fX) > kDragThreshold || std::abs(now.fY - gms.fY) > kDragThreshold)
        fDelay = kDragDirect;
      return;
    }
    Moving();
    if (!fIsDragging) return;
    NSRavlin::CABCWindow* window = GetDragWindow();
    if (!window) return;
    TTarget found = nullptr;
    for (TTarget t : fDragDropList)
      if (TargetWindow(t) == window && IsMouseOverTarget(t)) {
        found = t;
        break;
      }
    if (!found) {
      if (fTarget) {
        TTarget old = fTarget;
        fTarget = nullptr;
        LeaveTarget(old);
      }
      return;
    }
    const NSRavlin::CMouse::CLocalState local = LocalMouseIn(found);
    if (found != fTarget) {
      if (fTarget) LeaveTarget(fTarget);
      fTarget = found;
      mouse = local;
      EnterTarget(found, local.fX, local.fY);
    } else if (local.fX != mouse.fX || local.fY != mouse.fY) {
      mouse = local;
      MovingOverTarget(found, local.fX, local.fY);
    }
  }

  void Release() override {
    if (!fIsDragging) return;
    if (DoesViewHaveMouseCapture()) EndMouseCapture();
    if (fEcho == kEchoRelease) EchoRelease();
    EndDrag();
  }

  void EndDrag() {
    if (fTarget)
      Drop(fTarget);
    else if (fContainerView)
      Drop(nullptr);
    if (fIsDragging) {
      DetachAfterDrag();
      fSource = nullptr;
      fTarget = nullptr;
      fIsDragging = false;
    }
  }

  virtual void Abort() {
    if (!fIsDragging) return;
    DetachAfterDrag();
    fSource = nullptr;
    fTarget = nullptr;
    fIsDragging = false;
  }

  void SetMouseCursor() override {
    if (fTarget) {
      SetDragMouseCursor();
    } else if (fContainerView && IsMouseOverOwner()) {
      SetDragMouseCursor();
    } else if (fDelay == kDragDirect) {
      ShowCursor(fNoDropID);
    }
  }

 protected:
  void EchoRelease() {
    if (fSource)
      fSource->Release();
    else
      _Assert("editordragdrop", __LINE__);
  }

  virtual void EnterTarget(TTarget, short, short) {}
  virtual void LeaveTarget(TTarget) {}
  virtual void MovingOverTarget(TTarget, short, short) {}
  virtual void Moving() {}
  // The view's own drop (of dragged files) stays reachable beside this one.
  using NSRavlin::CView::Drop;
  virtual void Drop(TTarget) {}
  virtual void SetDragMouseCursor() {}

  // ---- where the drag runs and how targets are seen
  // The window whose targets count; null: none.
  virtual NSRavlin::CABCWindow* GetDragWindow() const { return GetTopPatchWindow(); }
  virtual NSRavlin::CABCWindow* TargetWindow(TTarget target) const = 0;
  virtual bool IsMouseOverTarget(TTarget target) const = 0;
  // The mouse in the target's coordinates.
  virtual NSRavlin::CMouse::CLocalState LocalMouseIn(TTarget target) const = 0;
  // An owner that is a view answers itself; any other owner is asked
  // through an override.
  virtual bool IsMouseOverOwner() const {
    if constexpr (requires(TOwner o) { o->IsMouseInsideView(); })
      return fContainerView && fContainerView->GetMotherWindow() && fContainerView->IsMouseInsideView();
    else
      return false;
  }
  virtual NSRavlin::CMouse::CGlobalState ReadGlobalMouse() const { return NSRavlin::CMouse::GetState(); }
  // 0 is the arrow.
  virtual void ShowCursor(int16_t id) {
    if (id == 0)
      NSRavlin::CMouse::SetArrowShape();
    else
      NSRavlin::CMouse::SetUserShape(id);
  }

  // Joins the drag window's root view and takes both captures; undoes
  // what it took when one fails.
  virtual bool AttachForDrag() {
    NSRavlin::CABCWindow* window = GetDragWindow();
    if (!window || !window->GetRootView()) return false;
    window->GetRootView()->AddSubView(this);
    const bool mouseTaken = BeginMouseCapture();
    if (mouseTaken && BeginKeyboardCapture()) return true;
    if (mouseTaken) EndMouseCapture();
    window->GetRootView()->RemoveSubView(this);
    return false;
  }
  virtual void DetachAfterDrag() {
    if (DoesViewHaveMouseCapture()) EndMouseCapture();
    if (DoesViewHaveKeyboardCapture()) EndKeyboardCapture();
    if (NSRavlin::CGroupView* super = GetSuperView()) super->RemoveSubView(this);
  }

  TTarget fTarget = nullptr;
  TSource fSource = nullptr;
  TOwner fContainerView;
  bool fIsDragging = false;
  NSRavlin::CMouse::CLocalState mouse;
  EDelay fDelay = kDragDirect;
  EEcho fEcho = kEchoNothing;
  NSRavlin::CMouse::CGlobalState gms;
  std::list<TTarget> fDragDropList;
  int16_t fNoDropID;
};
