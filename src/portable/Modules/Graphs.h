#pragma once
// The small curve graphs of module panels: a filter's response, an
// envelope's shape, an LFO's wave, a shaper's transfer curve, a dynamics
// characteristic, the steps of a note sequencer. Each is a custom item that
// depends on some of its module's parameters and redraws when one changes.
//
// All graphs draw into one shared 200 x 100 scratch bitmap (made once at
// start-up by Graph::InitBitmaps) and copy its top-left block to the panel,
// so a redraw allocates nothing.

#include <cstdint>
#include <initializer_list>

#include "Core/Interface/ControlView.h"
#include "Core/Graphics/RGBColor.h"
#include "portable/Panel/TextViewUI.h"
#include "portable/Panel/panelCustom.h"
#include "portable/Utility/Pixel.h"

namespace NSRavlin {
class CBitmap32;
}

namespace Graph {
void InitBitmaps();
void DisposeBitmaps();
}  // namespace Graph

class CPnlGraphABC : public CPnlCustom {
 public:
  static constexpr int16_t kScratchWidth = 200;
  static constexpr int16_t kScratchHeight = 100;

  static const NSRavlin::CRGBColor kGraphBorderLineColor;
  static const NSRavlin::CRGBColor kGraphSingleLineColor;
  static const NSRavlin::CRGBColor kGraphBackLineColor;
  static const NSRavlin::CRGBColor kGraphShadeColor;
  static const NSRavlin::CRGBColor kGraphFillColor;
  static const NSRavlin::CRGBColor kGraphBackColor;

  // `module`: the owning module's panel, a custom container.
  CPnlGraphABC(NSRavlin::CGroupView* module, int x, int y, unsigned char dependencies);
  ~CPnlGraphABC() override;

  static void InitBitmaps();
  static void DisposeBitmaps();
  static NSRavlin::CBitmap32* GetScratchPad() { return fScratchPad; }

  // --- pen and lines, on the scratch bitmap
  void MoveTo(short x, short y);
  void LineTo(short x, short y, const NSRavlin::CRGBColor& color);
  void SingleLineTo(short x, short y) { LineTo(x, y, kGraphSingleLineColor); }
  void BorderLineTo(short x, short y) { LineTo(x, y, kGraphBorderLineColor); }
  void BackLineTo(short x, short y) { LineTo(x, y, kGraphBackLineColor); }
  void ShadedLineTo(short x, short y, const NSRavlin::CRGBColor& color) { LineTo(x, y, color); }

  // --- cubic Bezier chains of ten straight pieces per segment
  void Bezier(const TPixel* points, const NSRavlin::CRGBColor& color);
  void SingleBezier(const TPixel* points) { Bezier(points, kGraphSingleLineColor); }
  void BorderBezier(const TPixel* points) { Bezier(points, kGraphBorderLineColor); }
  void BezierTo(const TPixel* points, const NSRavlin::CRGBColor& color);
  void SingleBezierTo(const TPixel* points) { BezierTo(points, kGraphSingleLineColor); }
  void BorderBezierTo(const TPixel* points) { BezierTo(points, kGraphBorderLineColor); }
  // count = 3k + 1
  void PolyBezier(const TPixel* points, unsigned char count, const NSRavlin::CRGBColor& color);
  void SinglePolyBezier(const TPixel* points, unsigned char count) { PolyBezier(points, count, kGraphSingleLineColor); }
  void BorderPolyBezier(const TPixel* points, unsigned char count) { PolyBezier(points, count, kGraphBorderLineColor); }
  // count = 3k, from the pen position
  void PolyBezierTo(const TPixel* points, unsigned char count, const NSRavlin::CRGBColor& color);
  void SinglePolyBezierTo(const TPixel* points, unsigned char count) {
    PolyBezierTo(points, count, kGraphSingleLineColor);
  }
  void BorderPolyBezierTo(const TPixel* points, unsigned char count) {
    PolyBezierTo(points, count, kGraphBorderLineColor);
  }

  // An arc of the ellipse inscribed in the box, between the angles of the
  // start and end points, joined to the pen and to the final point.
  void ArcTo(double left, double top, double right, double bottom, double startX, double startY, double endX,
             double endY, double finalX, double finalY);

  // Everything under the first black or shade pixel of each column of the
  // top-left width x height block becomes fill colour.
  void FillUnderGraph(unsigned short width, unsigned short height);

  // --- numeric helpers
  static int round(float v) { return static_cast<int>(v + 0.5); }
  static double Exp(float x, unsigned char n);
  static unsigned short Faculty(unsigned char n);
  static float Choose(unsigned short n, unsigned short k);
  static float Bernstein(float t, unsigned char i);
  static double Mult(double a, double b) { return a * b; }
  static double Div(double a, double b) { return a / b; }

  TPixel GetPenPosition() const { return fCurPos; }
  // Straight pieces drawn since start-up; lets tests count a curve's pieces.
  static uint32_t GetLineCount() { return gLineCount; }

 protected:
  // The common frame of a Draw: the frame painter on `rect`, W and H its
  // full size, the inner block of the scratch bitmap filled with `back`.
  // Answers the inner rectangle.
  NSRavlin::CLocalRect BeginGraph(NSRavlin::CLocalRect rect, const NSRavlin::CRGBColor& back);
  NSRavlin::CLocalRect BeginGraph() { return BeginGraph(GetRect(), kGraphBackColor); }
  // Copies the inner block to the panel.
  void EndGraph(const NSRavlin::CLocalRect& inner);
  // The inner block as far as the scratch bitmap holds it.
  static int16_t ScratchWidth(const NSRavlin::CLocalRect& inner);
  static int16_t ScratchHeight(const NSRavlin::CLocalRect& inner);
  void FillUnderInner(const NSRavlin::CLocalRect& inner);
  // Clears the change flag; false when no dependency had changed.
  bool TakeExternalChange();
  // When a dependency changed: dependency i into fields[i] (or values[i]),
  // then a redraw. False when nothing changed.
  bool ReadDependencies(std::initializer_list<unsigned char*> fields);
  bool ReadDependencies(unsigned char* values, unsigned char count);

  CGraphGUI fGUI;
  TPixel fCurPos{0, 0};
  // Where the pen's (0, 0) lies in the scratch bitmap: lines are drawn
  // moved by it, the pen position is not.
  TPixel fOrigin{0, 0};
  float fViewWidth = 0;  // the full view size of the last Draw
  float fViewHeight = 0;

  static NSRavlin::CBitmap32* fScratchPad;
  static uint32_t gLineCount;
};

// ---------------------------------------------------------------- filters, EQ, phaser, vocoder

class CPnlFilterGraphABC : public CPnlGraphABC {
 public:
  CPnlFilterGraphABC(NSRavlin::CGroupView* module, int x, int y, unsigned char dependencies);
  void Draw() override;

  unsigned char fComp = 0;
  unsigned char fResonance = 0;
  unsigned char fCutOff = 0;
  unsigned char fType = 0;
  unsigned char fRollOff = 0;
  unsigned char fSort = 0;
  unsigned char fBypass = 0;
};

class CPnlNormalFilterGraph : public CPnlFilterGraphABC {
 public:
  CPnlNormalFilterGraph(NSRavlin::CGroupView* module, int x, int y);
  void UpdateGraphics() override;
};

class CPnlClassicFilterGraph : public CPnlFilterGraphABC {
 public:
  CPnlClassicFilterGraph(NSRavlin::CGroupView* module, int x, int y);
  void UpdateGraphics() override;
};

class CPnlPhaserGraph : public CPnlGraphABC {
 public:
  CPnlPhaserGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fPeaks = 0;
  unsigned char fSpread = 0;
  unsigned char fFeedback = 0;
};

class CPnlEqMidGraph : public CPnlGraphABC {
 public:
  CPnlEqMidGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fFreq = 0;
  unsigned char fGain = 0;
  unsigned char fBW = 0;
};

class CPnlEqHiLoGraph : public CPnlGraphABC {
 public:
  CPnlEqHiLoGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fFreq = 0;
  unsigned char fGain = 0;
  unsigned char fType = 0;
};

class CPnlVocoderGraph : public CPnlGraphABC {
 public:
  CPnlVocoderGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fPatch[16] = {};
};

// ---------------------------------------------------------------- envelopes

class CPnlADSRGraphABC : public CPnlGraphABC {
 public:
  static const NSRavlin::CRGBColor kSustainColor;

  CPnlADSRGraphABC(NSRavlin::CGroupView* module, int x, int y, unsigned char dependencies);
  void Draw() override;

  unsigned char fA = 0;
  unsigned char fD = 0;
  unsigned char fS = 0;
  unsigned char fR = 0;
  unsigned char fAt = 0;
  unsigned char fInvert = 0;

 private:
  // The shape's margin inside the inner area, and the size it is laid out in.
  static constexpr short kShapeMargin = 2;
  float ShapeWidth() const;
  float ShapeHeight() const;
  void DrawNormal();
  void DrawInverted();
};

class CPnlADSRGraph : public CPnlADSRGraphABC {
 public:
  CPnlADSRGraph(NSRavlin::CGroupView* module, int x, int y);
  void UpdateGraphics() override;
};

class CPnlModEnvGraph : public CPnlADSRGraphABC {
 public:
  CPnlModEnvGraph(NSRavlin::CGroupView* module, int x, int y);
  void UpdateGraphics() override;
};

class CPnlADEnvGraph : public CPnlGraphABC {
 public:
  CPnlADEnvGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fA = 0;
  unsigned char fD = 0;
};

class CPnlAHDEnvGraph : public CPnlGraphABC {
 public:
  CPnlAHDEnvGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fA = 0;
  unsigned char fH = 0;
  unsigned char fD = 0;
};

class CPnlMultiEnvGraph : public CPnlGraphABC {
 public:
  CPnlMultiEnvGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fL1 = 0, fL2 = 0, fL3 = 0, fL4 = 0;
  unsigned char fT1 = 0, fT2 = 29, fT3 = 29, fT4 = 29, fT5 = 0;
  unsigned char fSP = 3;
  unsigned char fP = 2;
};

// ---------------------------------------------------------------- LFO, shapers, dynamics

class CPnlLFOGraphABC : public CPnlGraphABC {
 public:
  CPnlLFOGraphABC(NSRavlin::CGroupView* module, int x, int y, unsigned char dependencies);
  void Draw() override;
  // The stored phase: the drawing starts one to two periods left of the edge.
  static unsigned char ShiftPhase(unsigned char phase) {
    return static_cast<unsigned char>(phase >= 64 ? phase + 64 : phase + 192);
  }

  unsigned char fWidth = 0;
  float fFreq = 0;
  unsigned char fPhase = 0;
  unsigned char fType = 0;
};

class CPnlLFOAGraph : public CPnlLFOGraphABC {
 public:
  CPnlLFOAGraph(NSRavlin::CGroupView* module, int x, int y);
  void UpdateGraphics() override;
};

class CPnlLFOBGraph : public CPnlLFOGraphABC {
 public:
  CPnlLFOBGraph(NSRavlin::CGroupView* module, int x, int y);
  void UpdateGraphics() override;
};

class CPnlSlaveLFOAGraph : public CPnlLFOGraphABC {
 public:
  CPnlSlaveLFOAGraph(NSRavlin::CGroupView* module, int x, int y);
  void UpdateGraphics() override;
};

class CPnlDistAGraph : public CPnlGraphABC {
 public:
  CPnlDistAGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fSymmetric = 0;
  unsigned char fLevel = 0;
};

class CPnlDistBGraph : public CPnlGraphABC {
 public:
  CPnlDistBGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  double fLevel = 0;
};

class CPnlWrapGraph : public CPnlGraphABC {
 public:
  CPnlWrapGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  double fGain = 1.0;
};

class CPnlAmpProcGraph : public CPnlGraphABC {
 public:
  CPnlAmpProcGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;

  unsigned char iParam[3] = {};
};

class CPnlCompressorGraph : public CPnlGraphABC {
 public:
  CPnlCompressorGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;
  static float RatioConvert(unsigned short value);

  unsigned char iParam[9] = {};
};

class CPnlExpanderGraph : public CPnlGraphABC {
 public:
  CPnlExpanderGraph(NSRavlin::CGroupView* module, int x, int y);
  void Draw() override;
  void UpdateGraphics() override;
  static float RatioConvert(unsigned short value) { return CPnlCompressorGraph::RatioConvert(value); }

  unsigned char iParam[9] = {};
};

// ---------------------------------------------------------------- note sequencer

class CPnlNoteSeqGraph;

// The small scroll bar at the note graph's right edge: bitmap 271, track
// rows 0..71, an 11 x 11 thumb at rows 72..82.
class CSeqScrollBar : public NSRavlin::CControlView {
 public:
  static constexpr unsigned char kMaxValue = 41;

  explicit CSeqScrollBar(CPnlNoteSeqGraph* graph);
  ~CSeqScrollBar() override;

  void SetValue(int value);
  unsigned char GetValue() const { return fValue; }

  void Idle() override;
  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void SetMouseCursor() override;
  void Draw() override;

  unsigned char fValue = 0;
  CPnlNoteSeqGraph* fMamaMia;
  int16_t fGrabY = 0;
  int16_t fDrawnY = 0;
};

// Sixteen step notes as black bars; a vertical zoom (pixels per semitone)
// and scroll position are the item's custom data, zoom first.
class CPnlNoteSeqGraph : public CPnlGraphABC {
 public:
  static constexpr int16_t kZoomInCursor = 132;
  static constexpr int16_t kZoomOutCursor = 138;
  static const NSRavlin::CRGBColor kNoteBackColor;
  static const NSRavlin::CRGBColor kNoteBarColor;

  // `owner`: the sequencer module's panel.
  CPnlNoteSeqGraph(NSRavlin::CGroupView* owner, int x, int y);
  ~CPnlNoteSeqGraph() override;

  void SetMouseCursor() override;
  void Draw() override;
  void UpdateGraphics() override;
  void DoContextMenu(const NSRavlin::CLocalPoint& point) override;
  void PositionSubViews() override;
  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;
  bool GetCustomRequestedChange(CCustomData& data) override;
  void SetCustomData(const CCustomData& data) override;
  void GetCustomData(CCustomData& data) const override;

  // Whether a point lies on the scroll bar (no menu is shown anywhere).
  bool IsOnScrollBar(const NSRavlin::CLocalPoint& point) const;
  void StepZoom(short d);
  void StepScroll(short d);
  void Scroll(short d);
  void BarScroll(unsigned char v);
  void EndOfScroll();
  unsigned char GetScrollValue() const;
  void GetRndRange(unsigned char& low, unsigned char& high) const;

  // The zoom and scroll that drawing and gestures use: stored bytes may
  // come from files or the synthesizer, so they are limited to 1..6 and
  // 0..Smax here.
  int Zoom() const;
  int ScrollPos() const;
  int MaxScroll() const { return 128 - 70 / Zoom(); }

  unsigned char fZoom = 3;
  unsigned char fScroll = 52;
  unsigned char fNote[16] = {};
  CSeqScrollBar fScrollBar;
  bool fDrawFlag = false;
  bool fRequestChangeFlag = false;

 private:
  void UpdateScrollBar();
  void RequestStore();
  // Scroll by d; true when the position changed and was stored.
  bool ScrollBy(int d);
};
