#pragma once
// Painters of the editor's buttons: on/off buttons with text, icon or
// image, radio groups, two-half steppers and bevelled separators. A painter
// holds what to show and draws it into a rectangle of its view; its owner
// writes the fields and decides when to draw. Most buttons take their edges
// and strips from one frame bitmap of 50-pixel sections (one per morph
// colour) and fill the face with a colour that tells the morph group.
//
// The standalone controls that wear these painters follow below them.

#include <cstdint>
#include <string>

#include "Core/Graphics/BitmapID.h"
#include "Core/Interface/ControlView.h"
#include "Core/Foundation/Rect.h"
#include "portable/Panel/PanelTypes.h"
#include "portable/Utility/CheckedEnum.h"

namespace NSRavlin {
class CABCBitmap;
class CABCCanvas;
class CGroupView;
class CRGBColor;
class CView;
}  // namespace NSRavlin

class CPnlCustom;

namespace ButtonGUI {
// Loads the frame bitmap (at start-up); a failure releases it and passes on.
void InitBitmaps();
void DisposeBitmaps();
}  // namespace ButtonGUI

class CABCButtonBaseGUI {
 public:
  CABCButtonBaseGUI() = default;
  virtual ~CABCButtonBaseGUI() = default;
  CABCButtonBaseGUI(const CABCButtonBaseGUI&) = delete;
  CABCButtonBaseGUI& operator=(const CABCButtonBaseGUI&) = delete;

  virtual void Draw(const NSRavlin::CLocalRect& rect) = 0;

  static void InitBitmaps();
  static void DisposeBitmaps();
  // The frame: sections 50 pixels wide, section 0 without a morph group.
  static NSRavlin::CABCBitmap* fSmallFrameBitmap;

  // How a frame joins its neighbour in a group (the index of its layout).
  enum class EFrameKind : uint8_t { kAlone, kFurtherHorizontal, kFurtherVertical };

 protected:
  // Draws the frame pieces of `section` raised or pressed, and fills the
  // face with `face` when one is given.
  static void DrawFrame(NSRavlin::CABCCanvas& canvas, const NSRavlin::CLocalRect& rect,
                        int16_t section, bool isUp, EFrameKind kind, const NSRavlin::CRGBColor* face);
  // The section and face colours of a morph group (4: none) and whether its
  // morph changes the button.
  static int16_t SectionOf(int group, bool active);
  static NSRavlin::CRGBColor FaceOf(int group, bool active, bool isUp);
};

class CABCButtonGUI : public CABCButtonBaseGUI {
 public:
  enum EMorphState : uint8_t { kActive = 0, kInactive = 1 };

  explicit CABCButtonGUI(NSRavlin::CView* view) : fMotherView(view) {}

  NSRavlin::CView* fMotherView;
  bool fIsUp = true;
  bool fIsFocused = false;
  TMorphGroup fMorphGroup = 4;
  EMorphState fMorphState = kInactive;
};

// The 15-pixel frame button.
class CABCSmallButtonGUI : public CABCButtonGUI {
 public:
  explicit CABCSmallButtonGUI(NSRavlin::CView* view) : CABCButtonGUI(view) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;

 protected:
  void DrawSmallFrame(NSRavlin::CABCCanvas& canvas, const NSRavlin::CLocalRect& rect);
};

class CTextButtonGUI : public CABCSmallButtonGUI {
 public:
  CTextButtonGUI(NSRavlin::CView* view, const std::string& caption)
      : CABCSmallButtonGUI(view), fCaption(caption) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;

  std::string fCaption;
};

// An icon of the application, drawn so that white leaves the face.
class CBitmapButtonGUI : public CABCSmallButtonGUI {
 public:
  CBitmapButtonGUI(NSRavlin::CView* view, unsigned long id)
      : CABCSmallButtonGUI(view), fBitmap(static_cast<uint32_t>(id), 1) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;

  NSRavlin::TBitmapID fBitmap;
};

// A framework image on the plain frame, without face fill.
class CJpegButtonGUI : public CABCButtonGUI {
 public:
  CJpegButtonGUI(NSRavlin::CView* view, unsigned long id)
      : CABCButtonGUI(view), fBitmap(static_cast<uint32_t>(id)) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;

  NSRavlin::TBitmapID fBitmap;
};

// A 21-pixel-high button with bitmap ends and grey lines.
class CABCBigButtonGUI : public CABCButtonGUI {
 public:
  explicit CABCBigButtonGUI(NSRavlin::CView* view) : CABCButtonGUI(view) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;
};

// ---------------------------------------------------------------- radio groups

class CABCRadioButtonGUI : public CABCButtonBaseGUI {
 public:
  static constexpr int16_t kButtonHeight = 14;
  static constexpr int16_t kTopExtra = 1;
  static constexpr int16_t kLeftExtra = 1;

  CABCRadioButtonGUI(NSRavlin::CView* view, unsigned char count, short width)
      : fButtonCount(count), fButtonWidth(width), fMotherView(view) {}

  virtual int16_t GetTotalWidth() const { return static_cast<int16_t>(kLeftExtra + fButtonWidth); }
  virtual int16_t GetTotalHeight() const { return static_cast<int16_t>(kTopExtra + kButtonHeight); }

  CRange<unsigned char, 0, 127, TagDefaultType> fValue = 0;
  CRange<unsigned char, 0, 127, TagDefaultType> fMorphStartValue = 0;
  CRange<unsigned char, 0, 127, TagDefaultType> fMorphEndValue = 0;
  TMorphGroup fMorphGroup = 4;
  bool fIsFocused = false;
  uint8_t fButtonCount;
  int16_t fButtonWidth;
  NSRavlin::CView* fMotherView;

 protected:
  // One button of the group.
  struct SButton {
    NSRavlin::CLocalRect fRect;
    EFrameKind fKind;
    bool fIsUp;
  };
  virtual SButton GetButton(const NSRavlin::CLocalRect& rect, int index) const = 0;
  // Draws every frame and calls `content` for each button after its frame.
  template <typename TContent>
  void DrawButtons(NSRavlin::CABCCanvas& canvas, const NSRavlin::CLocalRect& rect, TContent content);
};

class CABCHorizontalRadioButtonGUI : public CABCRadioButtonGUI {
 public:
  using CABCRadioButtonGUI::CABCRadioButtonGUI;
  int16_t GetTotalWidth() const override {
    return static_cast<int16_t>(kLeftExtra + fButtonWidth * fButtonCount);
  }

 protected:
  SButton GetButton(const NSRavlin::CLocalRect& rect, int index) const override;
};

class CABCVerticalRadioButtonGUI : public CABCRadioButtonGUI {
 public:
  using CABCRadioButtonGUI::CABCRadioButtonGUI;
  int16_t GetTotalHeight() const override {
    return static_cast<int16_t>(kTopExtra + kButtonHeight * fButtonCount);
  }

 protected:
  SButton GetButton(const NSRavlin::CLocalRect& rect, int index) const override;
};

// Label i of a comma-separated caption; after the last label the first
// comes again. Captions are cut to 255 characters.
std::string RadioButtonLabel(const std::string& caption, int index);

class CHorizontalTextRadioButtonGUI : public CABCHorizontalRadioButtonGUI {
 public:
  CHorizontalTextRadioButtonGUI(NSRavlin::CView* view, unsigned char count, short width,
                                const std::string& labels)
      : CABCHorizontalRadioButtonGUI(view, count, width), fCaption(labels) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;
  std::string fCaption;
};

class CVerticalTextRadioButtonGUI : public CABCVerticalRadioButtonGUI {
 public:
  CVerticalTextRadioButtonGUI(NSRavlin::CView* view, unsigned char count, short width,
                              const std::string& labels)
      : CABCVerticalRadioButtonGUI(view, count, width), fCaption(labels) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;
  std::string fCaption;
};

// Icons of 9 rows per button stacked in one application bitmap.
class CHorizontalBmpRadioButtonGUI : public CABCHorizontalRadioButtonGUI {
 public:
  CHorizontalBmpRadioButtonGUI(NSRavlin::CView* view, unsigned char count, short width,
                               unsigned long id)
      : CABCHorizontalRadioButtonGUI(view, count, width), fBitmap(static_cast<uint32_t>(id), 1) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;
  NSRavlin::TBitmapID fBitmap;
};

class CVerticalBmpRadioButtonGUI : public CABCVerticalRadioButtonGUI {
 public:
  CVerticalBmpRadioButtonGUI(NSRavlin::CView* view, unsigned char count, short width,
                             unsigned long id)
      : CABCVerticalRadioButtonGUI(view, count, width), fBitmap(static_cast<uint32_t>(id), 1) {}
  void Draw(const NSRavlin::CLocalRect& rect) override;
  NSRavlin::TBitmapID fBitmap;
};

// ---------------------------------------------------------------- steppers

class CIncDecButtonGUIABC {
 public:
  explicit CIncDecButtonGUIABC(NSRavlin::CView* view) : fMotherView(view) {}
  virtual ~CIncDecButtonGUIABC() = default;
  CIncDecButtonGUIABC(const CIncDecButtonGUIABC&) = delete;
  CIncDecButtonGUIABC& operator=(const CIncDecButtonGUIABC&) = delete;

  virtual void Draw(const NSRavlin::CLocalRect& rect) = 0;

  PanelTypes::EClickedUpDown fState = PanelTypes::kNotClicked;
  NSRavlin::CView* fMotherView;
  bool fFocus = false;
  TMorphGroup fMorphGroup = 4;

 protected:
  // The image's place along the strip: section plus state offset; -1 for a
  // state that shows nothing.
  int16_t ImageOffset(int16_t upOffset, int16_t downOffset) const;
};

class CUpDownButtonGUI : public CIncDecButtonGUIABC {
 public:
  static constexpr int16_t kWidth = 11;
  static constexpr int16_t kHeight = 21;
  static constexpr int16_t kTopDown = 10;
  using CIncDecButtonGUIABC::CIncDecButtonGUIABC;
  void Draw(const NSRavlin::CLocalRect& rect) override;
};

class CLeftRightButtonGUI : public CIncDecButtonGUIABC {
 public:
  static constexpr int16_t kWidth = 21;
  static constexpr int16_t kHeight = 11;
  static constexpr int16_t kTopDown = 10;
  using CIncDecButtonGUIABC::CIncDecButtonGUIABC;
  void Draw(const NSRavlin::CLocalRect& rect) override;
};

// ---------------------------------------------------------------- separators

class CSeparatorButtonGUI {
 public:
  // The patch window's splitter images (application bitmaps).
  static const NSRavlin::TBitmapID kSplitUp;
  static const NSRavlin::TBitmapID kSplitDown;
  static const NSRavlin::TBitmapID kSplitLeft;
  static const NSRavlin::TBitmapID kSplitRight;
  static const NSRavlin::TBitmapID kSplitRestoreLR;
  static const NSRavlin::TBitmapID kSplitRestoreUD;

  // The id 0 with for-application value 0 is no bitmap.
  CSeparatorButtonGUI(NSRavlin::CView* view, NSRavlin::TBitmapID bitmap)
      : fMotherView(view), fBitmap(bitmap) {}
  virtual ~CSeparatorButtonGUI() = default;
  CSeparatorButtonGUI(const CSeparatorButtonGUI&) = delete;
  CSeparatorButtonGUI& operator=(const CSeparatorButtonGUI&) = delete;

  virtual void SetUp() { fIsUp = true; }
  virtual void SetDown() { fIsUp = false; }
  virtual void Draw(const NSRavlin::CLocalRect& rect);
  bool IsUp() const { return fIsUp; }

  NSRavlin::CView* fMotherView;
  NSRavlin::TBitmapID fBitmap;
  bool fIsUp = true;
};

// A separator without bitmap that is always raised.
class CSeparatorGUI : public CSeparatorButtonGUI {
 public:
  explicit CSeparatorGUI(NSRavlin::CView* view)
      : CSeparatorButtonGUI(view, NSRavlin::TBitmapID(0)) {}
  void SetUp() override {}
  void SetDown() override {}
};

// ---------------------------------------------------------------- standalone controls
//
// Controls that are views of their own. A mouse action records a one-shot
// report and runs the update cycle; the owner reads the report (once) in
// its change-request pass and sets what to show in its set-up pass. The
// in-item form, inside a custom item of a module panel, does not run the
// global cycle: it lets its item handle the request at once and redraws.

// What the controls share: the in-item flag and the notification.
class CButtonControlView : public NSRavlin::CControlView {
 public:
  CButtonControlView(NSRavlin::CGroupView* parent, const std::string& toolTip);
  // The in-item form: `item` is the custom item that holds the control.
  explicit CButtonControlView(NSRavlin::CGroupView* item);

 protected:
  // The update cycle (standalone) or the item's change requests and this
  // view's redraw (in-item).
  void Notify();

  bool fOnModule = false;
};

class CTextPushButton : public CButtonControlView {
 public:
  CTextPushButton(NSRavlin::CGroupView* parent, const std::string& label, const std::string& toolTip);
  // In-item form.
  CTextPushButton(NSRavlin::CGroupView* item, const std::string& label);

  // True once per press.
  bool GetRequestedChange();

  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;

  CTextButtonGUI fGUI;
  bool fUp = true;
  bool fChangeRequested = false;
};

class CTextCheckButton : public NSRavlin::CControlView {
 public:
  CTextCheckButton(NSRavlin::CGroupView* parent, const std::string& label, const std::string& toolTip);

  // True once per click, with the checked state the click asks for.
  bool GetRequestedChange(bool& requestedDown);

  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;

  CTextButtonGUI fGUI;
  bool fDown = false;  // written by the owner
  bool fChangeRequested = false;
  bool fRequestedDown = false;
};

class CBitmapPushButton : public NSRavlin::CControlView {
 public:
  CBitmapPushButton(NSRavlin::CGroupView* parent, unsigned long bitmapID, const std::string& toolTip);

  bool GetRequestedChange();

  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;

  CBitmapButtonGUI fGUI;
  bool fUp = true;
  bool fChangeRequested = false;
};

class CBitmapCheckButton : public NSRavlin::CControlView {
 public:
  CBitmapCheckButton(NSRavlin::CGroupView* parent, unsigned long jpegID, const std::string& toolTip);

  bool GetRequestedChange(bool& requestedDown);

  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;

  CJpegButtonGUI fGUI;
  bool fDown = false;
  bool fChangeRequested = false;
  bool fRequestedDown = false;
};

// Two halves with auto-repeat: the held half is reported at the press,
// 400 ms later and then every 100 ms, and kNotClicked at the release.
class CIncDecButtonABC : public CButtonControlView {
 public:
  static constexpr int32_t kFirstRepeatMS = 400;
  static constexpr int32_t kRepeatMS = 100;

  ~CIncDecButtonABC() override;

  // True once per press, repeat step and release, with the half.
  bool GetRequestedChange(PanelTypes::EClickedUpDown& half);
  // The half to show pressed.
  void SetState(PanelTypes::EClickedUpDown half) { fNewState = half; }

  void Idle() override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;

  CIncDecButtonGUIABC* fGUI = nullptr;  // made and sized by the derived class
  PanelTypes::EClickedUpDown fReqState = PanelTypes::kNotClicked;
  bool fReqChange = false;
  PanelTypes::EClickedUpDown fNewState = PanelTypes::kNotClicked;
  int32_t fNextTime = 0;

 protected:
  using CButtonControlView::CButtonControlView;
  // A press on `half`: report it and start the repeat clock.
  void Press(const NSRavlin::CClickSpec& click, PanelTypes::EClickedUpDown half);
};

class CUpDownButton : public CIncDecButtonABC {
 public:
  CUpDownButton(NSRavlin::CGroupView* parent, const std::string& toolTip);
  explicit CUpDownButton(NSRavlin::CGroupView* item);  // in-item form
  void Click(const NSRavlin::CClickSpec& click) override;
};

class CLeftRightButton : public CIncDecButtonABC {
 public:
  CLeftRightButton(NSRavlin::CGroupView* parent, const std::string& toolTip);
  explicit CLeftRightButton(NSRavlin::CGroupView* item);  // in-item form
  void Click(const NSRavlin::CClickSpec& click) override;
};

class CSlotButton : public NSRavlin::CControlView {
 public:
  // Where a hidden slot button waits.
  static constexpr int16_t kHiddenPlace = -10000;

  CSlotButton(NSRavlin::CGroupView* parent, const std::string& label, const std::string& toolTip);

  // True once per click: the selection asked for, and whether shift was held.
  bool GetRequestedChange(bool& requestedState, bool& toggle);

  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;
  void PositionChanged(const NSRavlin::CLocalRect* oldRect, const NSRavlin::CLocalRect* newRect) override;

  CTextButtonGUI fGUI;
  NSRavlin::CLocalRect fOrgRect;
  bool fHidden = false;  // the owner writes these three
  bool fFocused = false;
  bool fState = false;
  bool fReqState = false;
  bool fReqToggle = false;
  bool fRequestPending = false;
};

class CMorphButton : public NSRavlin::CControlView {
 public:
  CMorphButton(NSRavlin::CGroupView* parent, unsigned long jpegID, const std::string& caption,
               const std::string& toolTip);

  // True only during the update passes that its click runs.
  bool GetRequestedChange() const { return fRequestChangeFlag; }
  void Select();
  void DeSelect();
  void Show() { fDrawFlag = true; }
  void Hide() { fDrawFlag = true; }
  void SetFocusOn() { fDrawFlag = true; }
  void SetFocusOff() { fDrawFlag = true; }

  void Click(const NSRavlin::CClickSpec& click) override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;

  CJpegButtonGUI fGUI;
  bool fDrawFlag = false;
  std::string fCaption;
  bool fRequestChangeFlag = false;
};

// The DSP load of one patch area: a text over a bar, 50 x 17 as built.
class CLoadMeter : public NSRavlin::CControlView {
 public:
  CLoadMeter(NSRavlin::CGroupView* parent, const std::string& toolTip);

  // Each marks a redraw only when the value changes.
  void SetLoad(unsigned char percent);
  void SetString(const std::string& text);
  void SetOutOfResources(bool outOfResources);

  void Draw() override;
  void UpdateGraphics() override;

  NSRavlin::CGroupView* fMotherView;
  bool fDrawFlag = false;
  uint8_t fLoad = 0;
  bool fOutOfResources = false;
  std::string fText;
};
