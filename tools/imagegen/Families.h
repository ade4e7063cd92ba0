#pragma once
// The image families: one drawing function per family of images the
// program needs (icons, and later knob and button frames, panel faces,
// cursors, icon strips). Each family keeps its sizes, ids and frame layouts
// as data in its own source file and adds its images to the set.
//
// A new family: write `void DrawXxx(CImageSet&)` in XxxFamily.cpp, declare
// it here and add it to kFamilies (Families.cpp).

#include "ImageSet.h"

namespace imagegen {

struct SFamily {
  const char* fName;
  void (*fDraw)(CImageSet& images);
};

// Icons 1000 and 1001: the browser's flash rows (a stored program, a bank).
void DrawFlashIcons(CImageSet& images);
// The knobs, pointer frames, arrow strips, slider and indicator strip.
void DrawKnobImages(CImageSet& images);
// The button frame sheet, big-button ends, steppers and splitter icons.
void DrawButtonImages(CImageSet& images);
// Panel frame edges, connectors, LEDs, the meter sheet and panel faces.
void DrawPanelImages(CImageSet& images);
// The editor's own bitmaps: canvas tile, module icon strip, keyboard,
// splash, toolbar, knob floater, browser buttons and item images.
void DrawAppBitmaps(CImageSet& images);
// The module types' images: the faces of the types (400 to 415 and 419 to
// 508), the icons of the panels' bitmap buttons (301 to 313) and the
// palette's icon strip (264).
void DrawModuleImages(CImageSet& images);
// Cursors 128 to 135 and 138: cable and module drags, the note graph's zoom
// in (132) and out (138), splitter, copy and no-drop.
void DrawCursors(CImageSet& images);
// Icons 1002 to 1005: the browser's disk rows (volume, folder, patch file,
// any other file).
void DrawFileIcons(CImageSet& images);
// The note graph's scroll bar and the envelope trigger arrow.
void DrawGraphImages(CImageSet& images);

extern const SFamily kFamilies[];
extern const int kFamilyCount;

}  // namespace imagegen
