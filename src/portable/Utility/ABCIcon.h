#pragma once
// An icon that a browser row carries: a share of a platform icon.
//
// Copies share the icon; neither a copy nor the destructor lets go of it,
// only Destroy does (the one owner calls it). The platform icon is
// implicitly shared, so Destroy drops only this holder's share and no other
// holder is left dangling. Main thread only.

#include <QIcon>

class CABCIcon {
 public:
  CABCIcon() = default;  // no icon
  CABCIcon(const CABCIcon&) = default;
  CABCIcon& operator=(const CABCIcon&) = default;
  ~CABCIcon() = default;  // lets go of nothing

  void SetIcon(const QIcon& icon) { fIconRef = icon; }
  void Destroy() { fIconRef = QIcon(); }
  const QIcon& GetIcon() const { return fIconRef; }

 private:
  QIcon fIconRef;
};
