/*
 * Builds the strings that the panel read-outs show. Each GetText fetches its parameter values by
 * dependency index, picks a formatter by the current fMode where the type has several modes, and
 * writes the result into the caller's string. The order in which a module adds dependencies
 * therefore decides which value counts as coarse and which as fine.
 */
#include "portable/Modules/Infos.h"

#include "portable/Modules/Module.h"
#include "portable/Modules/ParamText.h"
#include "portable/Utility/AssortedUtils.h"

namespace Infos {

template <unsigned char Modes, int Height>
CInfoText<Modes, Height>::CInfoText(CModule* module, int x, int y, int width)
    : CPnlInfoTextABC(module, x, y, Modes, width, Height) {
  // Coarse and fine, and whatever further parameters the module lets the
  // text follow.
  fDependencyParams.reserve(kMaxDependencies);
}

// The constructor template is defined only in this source file, so a read-out with another mode
// count or height needs its own line here or it will not link.
template class CInfoText<1, 14>;
template class CInfoText<1, 15>;
template class CInfoText<2, 15>;
template class CInfoText<3, 15>;

namespace {
// A dependency's value; 0 when the module added fewer.
unsigned char Dep(const CPnlCustom& item, unsigned char index) {
  // The size test must come first, so that an index past the end is never looked up.
  return index < item.GetDependencies().size() ? static_cast<unsigned char>(item.GetParamValue(index)) : 0;
}
// Stored 64 is the centre: 0 gives -64 and 127 gives 63.
int16_t Offset(unsigned char value) { return static_cast<int16_t>(int(value) - 64); }
}  // namespace

// Without a dependency the caller's string stays as it was.
void CDefaultText::GetText(std::string& text) const {
  if (!GetDependencies().empty()) GetParamHintText(0, text);
}

void CSmallDefaultText::GetText(std::string& text) const {
  if (!GetDependencies().empty()) GetParamHintText(0, text);
}

void CFilterText::GetText(std::string& text) const {
  text = fMode == 0 ? ParamText::FilterCutOff(Dep(*this, 0)) : ParamText::SemitoneFilter(Dep(*this, 0));
}

void CMasterOscText::GetText(std::string& text) const {
  text = fMode == 0 ? ParamText::OscFreq(Dep(*this, 0), Dep(*this, 1)) : ParamText::SemitoneKey(Dep(*this, 0));
}

void CSmallSlaveOscText::GetText(std::string& text) const {
  text = ParamText::SmallSlaveMult(Offset(Dep(*this, 0)), Offset(Dep(*this, 1)), 3);
}

std::string SemitoneOffset(unsigned char coarse) {
  const int d = int(coarse) - 64;
  std::string text = (d > 0 ? "+" : "") + Utils::IntToStr(d);
  // Adding 120, a multiple of 12, keeps the remainder non-negative for downward offsets: coarse 59
  // gives d = -5, 115 % 12 = 7, hence "-5 (5th)".
  switch ((d + 120) % 12) {
    case 0: return text + " (Oct)";
    case 7: return text + " (5th)";
    case 10: return text + " (7th)";
    default: return text;
  }
}

void CSlaveOscText::GetText(std::string& text) const {
  const unsigned char a = Dep(*this, 0), b = Dep(*this, 1);
  if (fMode == 0) text = ParamText::SlaveMult(Offset(a), Offset(b), 3);
  else if (fMode == 1) text = SemitoneOffset(a);
  else text = ParamText::OscFreq(a, b);
}

void CSlaveLfoText::GetText(std::string& text) const {
  text = fMode == 0 ? ParamText::LfoRateMult(Dep(*this, 0)) : ParamText::LFOFreq(Dep(*this, 0), 1);
}

}  // namespace Infos
