#pragma once
// An icon that a browser row carries: a share of a framework icon.
//
// Copies share the icon; neither a copy nor the destructor lets go of it,
// only Destroy does (the one owner calls it). The framework icon is
// shared, so Destroy drops only this holder's share and no other holder is
// left dangling. Main thread only.

#include "Core/Graphics/Icon.h"

class CABCIcon {
 public:
  CABCIcon() = default;  // no icon
  CABCIcon(const CABCIcon&) = default;
  CABCIcon& operator=(const CABCIcon&) = default;
  ~CABCIcon() = default;  // lets go of nothing

  void SetIcon(const NSRavlin::CIcon& icon) { fIconRef = icon; }
  void Destroy() { fIconRef = NSRavlin::CIcon(); }
  const NSRavlin::CIcon& GetIcon() const { return fIconRef; }

 private:
  NSRavlin::CIcon fIconRef;
};
