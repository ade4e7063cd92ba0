#pragma once
// An icon: a small picture with alpha that a canvas draws (CABCCanvas::
// DrawIcon, DrawImage). Copies share one picture, which never changes once
// made, so letting go of one copy leaves the others whole. Main thread only.

#include <cstdint>
#include <memory>

namespace NSRavlin {

class CIcon {
 public:
  CIcon() = default;  // no icon
  // A picture of width x height pixels 0xAARRGGBB (alpha not premultiplied),
  // row by row from the top left. An empty size gives no icon.
  CIcon(int16_t width, int16_t height, const uint32_t* pixels);

  bool IsNull() const { return fMacIcon == nullptr; }

  // The platform's picture (Core/Platform/QtIcon.h); null for no icon.
  struct CMacIcon;
  const CMacIcon* MacGetIcon() const { return fMacIcon.get(); }

 private:
  std::shared_ptr<const CMacIcon> fMacIcon;
};

}  // namespace NSRavlin
