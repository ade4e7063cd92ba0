#pragma once
// The cables of one patch canvas: one drawer per cable, in drawing order
// (later over earlier). The render style chooses the kind of drawer; a
// per-colour switch hides cables, and the shake number varies the curves.
// The canvas adds, removes, recolours and invalidates drawers as cables
// change, moves them all when it scrolls and calls Render for each tile of
// its offscreen bitmap after the module panels, so cables lie on top.
//
// Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "portable/Cables/RenderABC.h"
#include "portable/File/PrefManager.h"

class CCableRenderer {
 public:
  // One type with the preferences' cable style.
  using ERenderStyle = CPrefManager::ERenderStyle;
  static constexpr ERenderStyle kStraight3DLine = CPrefManager::kStraight3DLine;
  static constexpr ERenderStyle k3DSnake = CPrefManager::k3DSnake;
  static constexpr ERenderStyle kStraightSlimLine = CPrefManager::kStraightSlimLine;
  static constexpr ERenderStyle kSlimSnake = CPrefManager::kSlimSnake;

  using CCableSpec = CRenderLineABC::CCableSpec;
  using CCableList = std::vector<std::unique_ptr<CRenderLineABC>>;

  // Style k3DSnake, every colour visible, a shake number from rand().
  CCableRenderer();
  ~CCableRenderer();
  CCableRenderer(const CCableRenderer&) = delete;
  CCableRenderer& operator=(const CCableRenderer&) = delete;

  void Render(const NSRavlin::CLocalRect& rect, NSRavlin::CBitmap32* bitmap) const;
  void ClearCableList();
  void RemoveAll() { ClearCableList(); }

  void Add(const CConnector& a, const TPixel& pa, const CConnector& b, const TPixel& pb,
           ECableColor color);
  // A new drawer in the current style; the caller owns it. A style outside
  // the four is reported and makes none.
  CRenderLineABC* MakeNewCable(const CCableSpec& spec, ECableColor color) const;
  CRenderLineABC* MakeNewCable(const CRenderLineABC& old) const {
    return MakeNewCable(old.GetSpec(), old.GetColor());
  }
  void Remove(const CConnector& a, const CConnector& b);
  void Transpose(const TPixel& delta);

  void Invalidate(const CConnector& a, const CConnector& b, NSRavlin::CABCWindow& window) const;
  void InvalidateAll(NSRavlin::CABCWindow& window) const;
  void InvalidateAllQuick(NSRavlin::CABCWindow& window) const;
  void InvalidateAllHighlighted(NSRavlin::CABCWindow& window) const;
  void InvalidateColor(NSRavlin::CABCWindow& window, ECableColor color) const;

  void SetColor(const CConnector& a, const CConnector& b, ECableColor color);
  void Highlight(const CConnector& a, const CConnector& b);
  bool IsHighlighted(const CConnector& a, const CConnector& b) const;
  void DeHighlightAll();

  CRenderLineABC* FindCable(const CCableSpec& spec) const;
  bool FindCable(const CCableSpec& spec, CCableList::iterator& position);

  void SetRenderStyle(ERenderStyle style);
  ERenderStyle GetRenderStyle() const { return fRenderStyle; }
  bool IsCurrentStyleShakeable() const { return fRenderStyle == k3DSnake || fRenderStyle == kSlimSnake; }
  void Shake();
  void RebuildAll();
  unsigned char GetShakeNr() const { return fShakeNr; }

  void ShowColor(ECableColor color);
  void HideColor(ECableColor color);
  bool IsColorVisible(ECableColor color) const;

  const CCableList& GetCables() const { return fCables; }

 private:
  static CCableSpec SpecOf(const CConnector& a, const CConnector& b) {
    return CCableSpec(a, b, 0, 0, 0, 0);
  }

  CCableList fCables;
  ERenderStyle fRenderStyle = k3DSnake;
  std::array<bool, 7> fCableVisible;
  unsigned char fShakeNr;
};
