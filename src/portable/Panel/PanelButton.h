/*
 * Declares three families of clickable controls on top of CPnlControl, each paired with a separate
 * painter object held by pointer. The abstract bases carry the press, release, update and draw
 * overrides, and the concrete classes below them add constructors and, for the steppers, the hit
 * test. A radio group turns a point into a value through MapToButton, and a stepper chooses its
 * half through IsUpHalf, so the input code in the bases needs no knowledge of the layout. Radio
 * groups and steppers also take idle calls, while the on/off buttons do not.
 */
#pragma once
// Panel buttons: on/off buttons, radio groups (one button per value) and
// two steppers. Like the knobs they only ask their container for changes
// and redraw from what it reports; a click with the drag-copy key edits
// the parameter's morph instead of its value.

#include <string>

#include "portable/Panel/ButtonUI.h"
#include "portable/Panel/PanelItem.h"

// The constructor takes no painter, so the derived class has to supply one that suits its label or
// bitmap.
class CPnlButtonABC : public CPnlControl {
 public:
  static constexpr int16_t kHeight = 15;

  ~CPnlButtonABC() override;

  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;
  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;

  CABCButtonGUI* GetGUI() const { return fGui; }

 protected:
  CPnlButtonABC(NSRavlin::CGroupView* parent, int x, int y, int16_t width);
  void OnClickHandler();
  void DeleteGui();

  // CPnlControl's constructor registers the item with its container before this field is even
  // initialised, so nothing called from that registration may reach the painter.
  CABCButtonGUI* fGui = nullptr;
};

class CPnlCheckButton : public CPnlButtonABC {
 public:
  CPnlCheckButton(NSRavlin::CGroupView* parent, int x, int y, int16_t width, const std::string& label);
  ~CPnlCheckButton() override;
};

class CPnlCheckBitmapButton : public CPnlButtonABC {
 public:
  CPnlCheckBitmapButton(NSRavlin::CGroupView* parent, int x, int y, int16_t width, uint32_t bitmapID);
  ~CPnlCheckBitmapButton() override;
};

class CPnlRadioButtonABC : public CPnlControl {
 public:
  ~CPnlRadioButtonABC() override;

  void Idle() override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;
  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;

  // The value of the button under the point.
  virtual unsigned char MapToButton(short x, short y) = 0;

  CABCRadioButtonGUI* GetGUI() const { return fGui; }

  signed char fDrawnMrpDel = 0;

 protected:
  CPnlRadioButtonABC(NSRavlin::CGroupView* parent, int x, int y);
  void InitSize();
  void DeleteGui();
  bool Press(short x, short y);

  CABCRadioButtonGUI* fGui = nullptr;
};

// Holds the one hit test that the text and the bitmap variant of a vertical group both inherit, so
// a change to MapToButton moves the hit areas of both.
class CPnlVerticalRadioButtonABC : public CPnlRadioButtonABC {
 public:
  unsigned char MapToButton(short x, short y) override;

 protected:
  using CPnlRadioButtonABC::CPnlRadioButtonABC;
};

// The same sharing for groups laid out in a row: both horizontal variants depend on this
// MapToButton.
class CPnlHorizontalRadioButtonABC : public CPnlRadioButtonABC {
 public:
  unsigned char MapToButton(short x, short y) override;

 protected:
  using CPnlRadioButtonABC::CPnlRadioButtonABC;
};

class CPnlVerticalRadioButton : public CPnlVerticalRadioButtonABC {
 public:
  CPnlVerticalRadioButton(NSRavlin::CGroupView* parent, int x, int y, unsigned char count, int16_t width,
                          const std::string& labels);
  ~CPnlVerticalRadioButton() override;
};

class CPnlVerticalBitmapRadioButton : public CPnlVerticalRadioButtonABC {
 public:
  CPnlVerticalBitmapRadioButton(NSRavlin::CGroupView* parent, int x, int y, unsigned char count,
                                int16_t width, uint32_t bitmapID);
  ~CPnlVerticalBitmapRadioButton() override;
};

class CPnlHorizontalRadioButton : public CPnlHorizontalRadioButtonABC {
 public:
  CPnlHorizontalRadioButton(NSRavlin::CGroupView* parent, int x, int y, unsigned char count, int16_t width,
                            const std::string& labels);
  ~CPnlHorizontalRadioButton() override;
};

class CPnlHorizontalBitmapRadioButton : public CPnlHorizontalRadioButtonABC {
 public:
  CPnlHorizontalBitmapRadioButton(NSRavlin::CGroupView* parent, int x, int y, unsigned char count,
                                  int16_t width, uint32_t bitmapID);
  ~CPnlHorizontalBitmapRadioButton() override;
};

// The steppers share everything but the split between their halves.
class CPnlStepperABC : public CPnlControl {
 public:
  ~CPnlStepperABC() override;

  void Idle() override;
  void Release() override;
  void Draw() override;
  void UpdateGraphics() override;
  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;

  CIncDecButtonGUIABC* GetGUI() const { return fGUI; }

  // Starts as kNotClicked, meaning that neither half is held down.
  PanelTypes::EClickedUpDown fUpDown = PanelTypes::kNotClicked;

 protected:
  CPnlStepperABC(NSRavlin::CGroupView* parent, int x, int y, CIncDecButtonGUIABC* gui, int16_t width,
                 int16_t height);
  // Whether the point lies on the up (or right) half.
  virtual bool IsUpHalf(short x, short y) const = 0;

  // Unlike the painter pointers of the other two bases this one has no initialiser, so the
  // constructor must set it from its gui argument before anything reads it.
  CIncDecButtonGUIABC* fGUI;
};

class CPnlUpDownButton : public CPnlStepperABC {
 public:
  CPnlUpDownButton(NSRavlin::CGroupView* parent, int x, int y);

 protected:
  bool IsUpHalf(short x, short y) const override;
};

// By the base's contract the right half answers true in IsUpHalf, so right counts as up and left
// as down.
class CPnlLeftRightButton : public CPnlStepperABC {
 public:
  CPnlLeftRightButton(NSRavlin::CGroupView* parent, int x, int y);

 protected:
  bool IsUpHalf(short x, short y) const override;
};
