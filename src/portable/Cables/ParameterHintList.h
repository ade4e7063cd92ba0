#pragma once
// The small framed text boxes a patch canvas shows next to a parameter
// control or a module: a value, an assignment or a name. One list per
// canvas, keyed by parameter, so a parameter has at most one hint.
//
// A hint is pending (delayed: shown once the mouse has rested long
// enough), static (stays until removed) or timed (goes by itself
// kHintTimeOut ticks after its last refresh). Boxes are in the canvas's
// view coordinates; the canvas moves them when it scrolls or a module
// moves. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Core/Foundation/Rect.h"
#include "portable/BubbleAndMolecules/ParamSpec.h"
#include "portable/Utility/EditorEnums.h"
#include "portable/Utility/Pixel.h"

namespace NSRavlin {
class CABCCanvas;
class CGroupView;
}

class CHintView {
 public:
  CHintView(NSRavlin::CGroupView* superView, const std::string& text, int16_t x, int16_t y);

  void DrawHint(NSRavlin::CABCCanvas& canvas) const;
  void Transpose(const TPixel& shift);
  // The box grows to hold a longer text and never shrinks.
  void SetHintText(NSRavlin::CABCCanvas& canvas, const std::string& text);
  void MakeTimeout();
  void Invalidate(NSRavlin::CGroupView* superView) const;
  // The box for the text centred on (x, y).
  NSRavlin::CLocalRect GetTextRect(NSRavlin::CABCCanvas& canvas, const std::string& text, int16_t x,
                                   int16_t y) const;

  NSRavlin::CLocalRect fRect;
  std::string fText;
  // 0: static; else the system tick of the last refresh.
  uint32_t fTick = 0;
};

class CDelayedHint {
 public:
  CDelayedHint(const std::string& text, int16_t x, int16_t y, const CParamSpec& id);
  void Transpose(const TPixel& shift);

  std::string fText;
  int16_t fX;
  int16_t fY;
  CParamSpec fID;
  // The tick at which it is shown.
  uint32_t fTick;
};

class CHintViewList {
 public:
  static constexpr uint32_t kHintTimeOut = 50;  // ticks

  explicit CHintViewList(NSRavlin::CGroupView* superView);
  ~CHintViewList();
  CHintViewList(const CHintViewList&) = delete;
  CHintViewList& operator=(const CHintViewList&) = delete;

  void InsertDelayedHint(const std::string& text, int16_t x, int16_t y, const CParamSpec& spec);
  CHintView* InsertStaticHint(const std::string& text, int16_t x, int16_t y, const CParamSpec& spec);
  CHintView* InsertTimeoutHint(const std::string& text, int16_t x, int16_t y, const CParamSpec& spec,
                               bool force);
  void ConvertToTimeoutHint(const CParamSpec& spec);
  void RemoveHint(const CParamSpec& spec);
  void RemoveAllHints();
  void Idle();
  void Draw(NSRavlin::CABCCanvas& canvas) const;
  void InvalidateHints() const;
  void InvalidateSingleHint(const CParamSpec& spec) const;
  void InvalidateHintsInModule(EContext context, unsigned char moduleID) const;
  void Transpose(const TPixel& shift);
  void TransposeHintsInModule(const TPixel& shift, EContext context, unsigned char moduleID);
  void AdjustHintPosition(const CParamSpec& spec, CHintView* hint);

  // Queries for the canvas and tests.
  const CHintView* GetHint(const CParamSpec& spec) const;
  const CDelayedHint* GetDelayedHint() const { return fDelayedHint.get(); }
  std::size_t GetHintCount() const { return fList.size(); }
  uint16_t GetTimeoutHintCount() const { return fNoTimeoutHints; }
  NSRavlin::CGroupView* GetSuperView() const { return fSuperView; }
  void SetSuperView(NSRavlin::CGroupView* superView) { fSuperView = superView; }

 private:
  using TMap = std::map<CParamSpec, std::unique_ptr<CHintView>>;
  // The hints of one module: parameters 0 to 64.
  std::pair<TMap::const_iterator, TMap::const_iterator> ModuleRange(EContext context,
                                                                    unsigned char moduleID) const;
  void MakeTimed(CHintView& hint);

  NSRavlin::CGroupView* fSuperView;
  std::unique_ptr<CDelayedHint> fDelayedHint;
  uint16_t fNoTimeoutHints = 0;
  TMap fList;
};
