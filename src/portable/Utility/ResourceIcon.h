#pragma once
// An icon of the application's resource file, by id: the colour icon of
// that id, else its black-and-white icon, else nothing (layouts in
// IconResourceFormat.h). Main thread only.

#include <cstdint>

#include "Core/Graphics/Icon.h"
#include "Core/Foundation/Rect.h"

class CCanvasEx;

class CResourceIcon {
 public:
  CResourceIcon() = default;
  explicit CResourceIcon(int16_t resourceID) : fMacResourceID(resourceID) {}

  void SetResourceID(int16_t resourceID) { fMacResourceID = resourceID; }
  int16_t GetResourceID() const { return fMacResourceID; }

  // Draws the icon into the rectangle of the canvas; `selected` changes
  // nothing. A damaged icon resource is reported and not drawn.
  void DrawIcon(CCanvasEx& canvas, const NSRavlin::CLocalRect& rect, bool selected) const;

  // The icon; no icon when the resource file has neither kind of the id,
  // or the one found is damaged.
  static NSRavlin::CIcon LoadIcon(int16_t resourceID);

 private:
  int16_t fMacResourceID = 0;
};
