#pragma once
// Text read-outs beside the knobs: one parameter's display text, a filter's
// cutoff, an oscillator's frequency or ratio, a slave LFO's rate. Each reads
// its dependencies (coarse first, fine second where there are two); a
// click cycles the modes of those that have several.

#include <string>

#include "portable/Panel/PanelInfo.h"

class CModule;

namespace Infos {

// A read-out with `Modes` display modes, `Height` pixels high.
template <unsigned char Modes, int Height>
class CInfoText : public CPnlInfoTextABC {
 public:
  static constexpr unsigned char kModes = Modes;
  static constexpr int kHeight = Height;
  static constexpr unsigned char kMaxDependencies = 8;
  CInfoText(CModule* module, int x, int y, int width);
};

// The parameter's own display text, as its hint shows it.
class CDefaultText : public CInfoText<1, 15> {
 public:
  using CInfoText::CInfoText;
  ~CDefaultText() override = default;
  void GetText(std::string& text) const override;
};

class CSmallDefaultText : public CInfoText<1, 14> {
 public:
  using CInfoText::CInfoText;
  ~CSmallDefaultText() override = default;
  void GetText(std::string& text) const override;
};

// Cutoff in Hz, or as a note.
class CFilterText : public CInfoText<2, 15> {
 public:
  using CInfoText::CInfoText;
  ~CFilterText() override = default;
  void GetText(std::string& text) const override;
};

// Frequency of coarse and fine, or the coarse pitch as a note.
class CMasterOscText : public CInfoText<2, 15> {
 public:
  using CInfoText::CInfoText;
  ~CMasterOscText() override = default;
  void GetText(std::string& text) const override;
};

// Ratio to the master.
class CSmallSlaveOscText : public CInfoText<1, 14> {
 public:
  using CInfoText::CInfoText;
  ~CSmallSlaveOscText() override = default;
  void GetText(std::string& text) const override;
};

// Ratio to the master, semitone offset, or frequency.
class CSlaveOscText : public CInfoText<3, 15> {
 public:
  using CInfoText::CInfoText;
  ~CSlaveOscText() override = default;
  void GetText(std::string& text) const override;
};

// Rate as a ratio to the master LFO, or in Hz.
class CSlaveLfoText : public CInfoText<2, 15> {
 public:
  using CInfoText::CInfoText;
  ~CSlaveLfoText() override = default;
  void GetText(std::string& text) const override;
};

// The semitone text of a slave oscillator's coarse value: "+7 (5th)" ...
std::string SemitoneOffset(unsigned char coarse);

}  // namespace Infos
