#pragma once
// A view's super view seen as one of its owner's interfaces, kept from one
// ask to the next while the super view stays the same. Panel items and
// modules ask their owner on every set-up pass, and a dynamic_cast across
// the panel classes' many bases costs more than the call it serves.
//
// Main thread only.

#include "Core/Interface/View.h"

template <typename Owner>
class TSuperViewCast {
 public:
  Owner* Get(const NSRavlin::CView& view) const {
    NSRavlin::CGroupView* super = view.GetSuperView();
    if (super != fOf || super == nullptr) {
      fOf = super;
      fCast = dynamic_cast<Owner*>(super);
    }
    return fCast;
  }
  // For a view taken out of its super view: a later one may be built at
  // the same address.
  void Forget() {
    fOf = nullptr;
    fCast = nullptr;
  }

 private:
  mutable NSRavlin::CGroupView* fOf = nullptr;
  mutable Owner* fCast = nullptr;
};
