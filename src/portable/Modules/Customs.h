#pragma once
// The small controls some module types carry: a drum preset selector,
// partial steppers for the slave and sine-bank oscillators, clear and random
// buttons for the sequencers, minimum and maximum for the filter bank, band
// maps for the vocoder, and the envelope's trigger arrow.
//
// Each rewrites a group of its module's parameters through its
// dependencies only: a press sets up the answers and asks the module to
// collect them, so every press is one real-time bubble with one undo step,
// like a knob turn. None of them holds custom data.

#include <cstdint>
#include <string>

#include "portable/Panel/ButtonUI.h"
#include "portable/Panel/TextViewUI.h"
#include "portable/Panel/panelCustom.h"

// Where the note sequencer's "Rnd" draws its notes from: the note range its
// graph shows. Filled by the note sequencer module.
class CRndRangeSourceInterface {
 public:
  // low <= high, both 0..127.
  virtual void GetRndRange(unsigned char& low, unsigned char& high) = 0;

 protected:
  ~CRndRangeSourceInterface() = default;
};

// What the button items share: clicks go to the sub-view under the point,
// and the answer cursor that hands out one change per written parameter.
class CPnlGroupEditABC : public CPnlCustom {
 public:
  bool OnClick(short x, short y) override;
  bool OnSecondClick(short x, short y) override;
  bool GetRequestedChange(unsigned char index, unsigned char& value) override;

  // The next dependency index to answer; fIdleCount between presses.
  unsigned char fRequestedChangesCount;

 protected:
  // `written`: how many dependencies, from index 0 on, a press rewrites.
  CPnlGroupEditABC(NSRavlin::CGroupView* module, int x, int y, unsigned char dependencies, unsigned char written,
                   unsigned char idle);
  // Has the module collect one answer per written parameter, in order.
  void CollectAll();
  // One collection when `button` reports a press, with `request` set while
  // it runs; a random one reseeds first.
  void CollectFor(CTextPushButton& button, bool& request, bool random = false);
  // The new value of the written dependency `index`.
  virtual unsigned char Answer(unsigned char index) = 0;

  const unsigned char fWritten;
  const unsigned char fIdleCount;
};

// ---------------------------------------------------------------- drum presets

class CPnlDrumPresetSelector : public CPnlGroupEditABC {
 public:
  static constexpr unsigned char kDependencies = 15;
  static constexpr unsigned char kPresetCount = 30;
  static const char fNames[kPresetCount][8];
  static const unsigned char fValues[kPresetCount][kDependencies];

  CPnlDrumPresetSelector(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlDrumPresetSelector() override;

  void UpdateGraphics() override;
  void HandleChangeRequests() override;
  void SetupState() override;
  void PositionSubViews() override;

  CTextView fView;
  CUpDownButton fUpDn;
  unsigned char fPreset = 0;
  bool fIsPreset = false;
  unsigned char fNoOfDontCareValues = 0;

 private:
  unsigned char Answer(unsigned char index) override;
  void ApplyPreset();
};

// ---------------------------------------------------------------- partial steppers

// Moves an oscillator's coarse and fine detune (0..127, 64 unison) to the
// next harmonic or subharmonic partial, 1:32 to 32:1.
class CPnlPartialIncDecABC : public CPnlGroupEditABC {
 public:
  static constexpr unsigned char kDependencies = 2;

  void UpdateGraphics() override;
  void HandleChangeRequests() override;
  void PositionSubViews() override;
  bool GetRequestedChange(unsigned char index, unsigned char& value) override;

  // The semitones and 128ths of a semitone of numerator : denominator.
  static void FindParams(double numerator, double denominator, short& semi, short& fine);
  // Steps the tuning copy to the next partial (down: below); false and
  // unchanged when there is none.
  bool FreqEditClick(bool down);

  CIncDecButtonABC* fBtn = nullptr;  // made and deleted by the derived class
  unsigned char fCoarseFreq = 64;
  unsigned char fFineFreq = 64;
  bool fRequestCoarse = false;
  bool fRequestFine = false;

 protected:
  CPnlPartialIncDecABC(NSRavlin::CGroupView* module, int x, int y);
  // Sizes the item to its button, once the derived class made it.
  void TakeButton(CIncDecButtonABC* button);

 private:
  unsigned char Answer(unsigned char) override { return 0; }
};

class CPnlPartialUpDown : public CPnlPartialIncDecABC {
 public:
  CPnlPartialUpDown(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlPartialUpDown() override;
};

class CPnlPartialLeftRight : public CPnlPartialIncDecABC {
 public:
  CPnlPartialLeftRight(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlPartialLeftRight() override;
};

// ---------------------------------------------------------------- sequencers

// "Clr" above "Rnd" over the 16 steps of a sequencer; the derived class
// answers with the clear or the random value.
class CPnlSeqClrRndABC : public CPnlGroupEditABC {
 public:
  void HandleChangeRequests() override;
  void PositionSubViews() override;

  CTextPushButton fClr;
  CTextPushButton fRnd;
  bool fRequestClr = false;
  bool fRequestRnd = false;

 protected:
  CPnlSeqClrRndABC(NSRavlin::CGroupView* module, int x, int y, unsigned char dependencies);
};

// The control sequencer's 16 levels; dependency 16 is its polarity, which
// chooses the clear value and is never written.
class CPnlSeqClrRnd : public CPnlSeqClrRndABC {
 public:
  static constexpr unsigned char kDependencies = 17;

  CPnlSeqClrRnd(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlSeqClrRnd() override;

  void UpdateGraphics() override;

  bool fIsUni = false;

 private:
  unsigned char Answer(unsigned char index) override;
};

// The note sequencer's 16 notes; random notes fall in the range its module
// shows (a CRndRangeSourceInterface).
class CPnlSeqRangeClrRnd : public CPnlSeqClrRndABC {
 public:
  static constexpr unsigned char kDependencies = 16;

  CPnlSeqRangeClrRnd(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlSeqRangeClrRnd() override;

 private:
  unsigned char Answer(unsigned char index) override;
  // The module's range; the whole range when the module has none.
  void GetRange(unsigned char& low, unsigned char& high);
};

class CPnlSeqClrABC : public CPnlGroupEditABC {
 public:
  void HandleChangeRequests() override;
  void PositionSubViews() override;

  CTextPushButton fBtn;
  const unsigned char fNoOfParams;
  const unsigned char fClearValue;

 protected:
  CPnlSeqClrABC(NSRavlin::CGroupView* module, int x, int y, int params, int clearValue);

 private:
  unsigned char Answer(unsigned char) override { return fClearValue; }
};

class CPnlSeqClr : public CPnlSeqClrABC {
 public:
  static constexpr unsigned char kDependencies = 16;
  CPnlSeqClr(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlSeqClr() override;
};

class CPnlEventSeqClr : public CPnlSeqClrABC {
 public:
  static constexpr unsigned char kDependencies = 32;
  CPnlEventSeqClr(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlEventSeqClr() override;
};

// ---------------------------------------------------------------- filter bank, vocoder

class CPnlFltBankPreset : public CPnlGroupEditABC {
 public:
  static constexpr unsigned char kDependencies = 14;

  CPnlFltBankPreset(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlFltBankPreset() override;

  void HandleChangeRequests() override;
  void PositionSubViews() override;

  CTextPushButton fMin;
  CTextPushButton fMax;
  bool fRequestMin = false;
  bool fRequestMax = false;

 private:
  unsigned char Answer(unsigned char) override { return fRequestMax ? 127 : 0; }
};

// Band i + 1 of the vocoder takes the band its parameter names, 0 off.
class CPnlVocoderPreset : public CPnlGroupEditABC {
 public:
  static constexpr unsigned char kDependencies = 16;

  CPnlVocoderPreset(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlVocoderPreset() override;

  void HandleChangeRequests() override;
  void PositionSubViews() override;

  CTextPushButton fDec2, fDec, fClr, fInc, fInc2, fInv, fRnd;
  bool fRequestDec2 = false, fRequestDec = false, fRequestClr = false, fRequestInc = false, fRequestInc2 = false,
       fRequestInv = false, fRequestRnd = false;

 private:
  unsigned char Answer(unsigned char index) override;
};

// ---------------------------------------------------------------- trigger arrow

// Shows bitmap 315 while the envelope's type switch is 0, else nothing.
class CPnlTrigArrow : public CPnlCustom {
 public:
  static constexpr unsigned char kDependencies = 1;
  static constexpr int16_t kArrowBitmap = 315;

  CPnlTrigArrow(NSRavlin::CGroupView* module, int x, int y);
  ~CPnlTrigArrow() override;

  void Draw() override;
  void UpdateGraphics() override;

  unsigned char fTrig = 0;
};
