#pragma once
// The editor's one-line text field: light text on a dark field inside a
// bevelled grey frame. CTextViewGUI paints it into any rectangle of a view;
// CTextView is the clickable view that wears it; CGraphGUI paints the same
// frame round the curve graphs of module panels.

#include <string>

#include "Core/Interface/ControlView.h"
#include "Core/Foundation/Rect.h"

namespace NSRavlin {
class CABCCanvas;
class CGroupView;
class CView;
}  // namespace NSRavlin

// The eleven lines of the bevelled frame round `rect`, later ones over
// earlier ones: four corner dots of the panel's grey, then the edges in
// `lines` (seven colours in drawing order). `bottomRightEnd` is where the
// bottom row's corner piece ends (right - 1 for text fields).
void DrawBevelFrame(NSRavlin::CABCCanvas& canvas, const NSRavlin::CLocalRect& rect,
                    const NSRavlin::CRGBColor* const lines[7], int16_t bottomRightEnd);
// The text-field edge colours in drawing order.
extern const NSRavlin::CRGBColor* const kTextViewLines[7];

class CTextViewGUI {
 public:
  CTextViewGUI(NSRavlin::CView* view, const std::string& text) : fMotherView(view), fText(text) {}
  virtual ~CTextViewGUI() = default;
  CTextViewGUI(const CTextViewGUI&) = delete;
  CTextViewGUI& operator=(const CTextViewGUI&) = delete;

  virtual void Draw(const NSRavlin::CLocalRect& rect);
  void SetString(const std::string& text) { fText = text; }
  void SetFocused(bool focused) { fIsFocused = focused; }
  const std::string& GetString() const { return fText; }
  bool IsFocused() const { return fIsFocused; }

  NSRavlin::CView* fMotherView;
  std::string fText;
  bool fIsFocused = false;
};

class CGraphGUI {
 public:
  explicit CGraphGUI(NSRavlin::CView* view) : fMotherView(view) {}
  virtual ~CGraphGUI() = default;
  CGraphGUI(const CGraphGUI&) = delete;
  CGraphGUI& operator=(const CGraphGUI&) = delete;

  virtual void Draw(const NSRavlin::CLocalRect& rect);

  NSRavlin::CView* fMotherView;
};

class CTextView : public NSRavlin::CControlView {
 public:
  CTextView(NSRavlin::CGroupView* parent, const std::string& text);
  ~CTextView() override;

  // True once after each click.
  bool IsClicked();
  void SetString(const std::string& text);
  const std::string& GetString() const { return fGUI.GetString(); }
  void SetFocused(bool focused);
  void Hide();
  void Show();
  bool IsHidden() const { return fHidden; }

  void Click(const NSRavlin::CClickSpec& click) override;
  void Draw() override;
  void UpdateGraphics() override;

 protected:
  NSRavlin::CLocalRect fShownRect;
  bool fHidden = false;
  CTextViewGUI fGUI;
  bool fDrawFlag = false;
  bool fClicked = false;
};
