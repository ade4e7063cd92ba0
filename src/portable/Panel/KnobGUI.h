#pragma once
// Painters of the round knobs and the vertical slider. A painter holds what
// to show (value, morph range and group, focus, arrow buttons) and draws it
// at the top-left of a rectangle of its view; it decides and reports
// nothing. A round knob is composed pixel by pixel from a knob bitmap (mask,
// plain face, one tinted face per morph group) and a strip of 64 pointer
// frames, in a scratch pad of its size, then copied once to the view.

#include <cstdint>

#include "Core/Foundation/Rect.h"
#include "portable/Panel/PanelTypes.h"
#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CView;
class CBitmap1;
class CBitmap32;
class CCanvas;
}  // namespace NSRavlin

namespace KnobGUI {
// Loads every knob bitmap (at start-up); on a failure all are released and
// the exception passes on.
void InitBitmaps();
// Safe when some were never loaded.
void DisposeBitmaps();
}  // namespace KnobGUI

class CABCKnobGUI {
 public:
  // The first value whose pointer lies in the right half of the knob.
  static constexpr int kMiddleValue = 32;

  // The geometry of one round knob size.
  struct SRoundKnob {
    int16_t fWidth;
    int16_t fHeight;
    int16_t fTopOfUpDown;
    int16_t fSquare;       // N: knob frames are N x N
    int16_t fFrameOffset;  // the window's offset in a pointer frame
    int16_t fPadColumn;    // scratch-pad column of knob column 0
    uint32_t fArrowStrip;  // framework bitmap of the arrow images
  };

  explicit CABCKnobGUI(NSRavlin::CView* view);
  virtual ~CABCKnobGUI() = default;
  CABCKnobGUI(const CABCKnobGUI&) = delete;
  CABCKnobGUI& operator=(const CABCKnobGUI&) = delete;

  virtual void Draw(const NSRavlin::CLocalRect& rect) = 0;

  void SetValue(int value);
  void SetMorphStartValue(int value);
  void SetMorphEndValue(int value);
  void SetUpDownState(bool hovered) { fUpDownState = hovered; }
  void SetFocused(bool focused) { fFocused = focused; }
  void SetClickedUpDown(PanelTypes::EClickedUpDown clicked) { fClickedUpDown = clicked; }

  int GetValue() const { return fValue; }
  int GetMorphStartValue() const { return fMorphStartValue; }
  int GetMorphEndValue() const { return fMorphEndValue; }
  uint8_t GetMorphState() const { return fMorphState; }

  // Draws part of a cached framework image (a slider track, an arrow or
  // indicator strip) without its background, the colour of the image's
  // bottom-left pixel, so the panel under it shows through.
  static void DrawOnPanel(NSRavlin::CCanvas& canvas, int16_t x, int16_t y, uint32_t bitmapID, int16_t sourceX,
                          int16_t sourceY, int16_t width, int16_t height);

  // The pointer frames: 64 frames of 29 x 29 side by side, red = pointer.
  static void InitBitmaps();
  static void DisposeBitmaps();
  static NSRavlin::CBitmap32* fSequence;
  // Which scratch-pad pixels a draw shows, remade at each draw: one for
  // every size, as large as the largest pad, so a draw makes nothing.
  static NSRavlin::CBitmap1* fShownMask;

  NSRavlin::CView* fView;
  int fValue = 0;
  int fMorphStartValue = 0;
  int fMorphEndValue = 0;
  TMorphGroup fMorphGroup = 4;  // 4: none; the owner writes it
  uint8_t fMorphState = 0;      // follows start and end
  PanelTypes::EClickedUpDown fClickedUpDown = PanelTypes::kNotClicked;
  bool fFocused = false;
  bool fUpDownState = false;  // the mouse is over the knob

 protected:
  void DrawRoundKnob(const NSRavlin::CLocalRect& rect, const SRoundKnob& size,
                     NSRavlin::CBitmap32* knob, NSRavlin::CBitmap32* scratchPad);

 private:
  void UpdateMorphState();
};

class CBigKnobGUI : public CABCKnobGUI {
 public:
  static constexpr uint16_t kWidth = 29;
  static constexpr uint16_t kHeight = 32;
  static constexpr int16_t kTopOfUpDown = 24;

  explicit CBigKnobGUI(NSRavlin::CView* view) : CABCKnobGUI(view) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;

  static void InitBitmaps();
  static void DisposeBitmaps();
  static NSRavlin::CBitmap32* fKnob;
  static NSRavlin::CBitmap32* fScratchPad;
};

class CMediumKnobGUI : public CABCKnobGUI {
 public:
  static constexpr uint16_t kWidth = 23;
  static constexpr uint16_t kHeight = 25;
  static constexpr int16_t kTopOfUpDown = 17;

  explicit CMediumKnobGUI(NSRavlin::CView* view) : CABCKnobGUI(view) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;

  static void InitBitmaps();
  static void DisposeBitmaps();
  static NSRavlin::CBitmap32* fKnob;
  static NSRavlin::CBitmap32* fScratchPad;
};

class CSmallKnobGUI : public CABCKnobGUI {
 public:
  static constexpr uint16_t kWidth = 21;
  static constexpr uint16_t kHeight = 23;
  static constexpr int16_t kTopOfUpDown = 16;

  explicit CSmallKnobGUI(NSRavlin::CView* view) : CABCKnobGUI(view) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;

  static void InitBitmaps();
  static void DisposeBitmaps();
  static NSRavlin::CBitmap32* fKnob;
  static NSRavlin::CBitmap32* fScratchPad;
};

// Assembled from cached framework bitmaps: track, handle and arrows.
class CVerticalSliderGUI : public CABCKnobGUI {
 public:
  static constexpr uint16_t kWidth = 12;
  static constexpr uint16_t kHeight = 63;
  static constexpr uint16_t kTopOfUpButton = 47;
  static constexpr uint16_t kTopOfDownButton = 55;

  explicit CVerticalSliderGUI(NSRavlin::CView* view) : CABCKnobGUI(view) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;
};
