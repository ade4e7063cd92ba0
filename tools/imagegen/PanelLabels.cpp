#include "PanelLabels.h"

#include <QSize>
#include <algorithm>
#include <array>
#include <cctype>

#include "portable/Modules/Infos.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Modules/ModuleTypeTable.h"
#include "portable/Panel/ButtonUI.h"
#include "portable/Panel/KnobGUI.h"
#include "portable/Panel/PanelButton.h"
#include "portable/Panel/PanelHole.h"
#include "portable/Panel/PanelKnob.h"
#include "portable/Panel/PanelLed.h"
#include "portable/Panel/PanelMeter.h"

namespace imagegen {

namespace {

// ---------------------------------------------------------------- the font

// Rows of three pixels, top row first; bit 2 is the left column.
struct SGlyph {
  char fChar;
  std::array<uint8_t, 5> fRows;
};
constexpr SGlyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'#', {5, 7, 5, 7, 5}}, {'-', {0, 0, 7, 0, 0}}, {'+', {0, 2, 7, 2, 0}}, {'.', {0, 0, 0, 0, 2}},
    {'/', {1, 1, 2, 4, 4}}, {':', {0, 2, 0, 2, 0}}, {'&', {2, 5, 2, 5, 3}}, {'%', {5, 1, 2, 4, 5}},
};
constexpr int kGlyphWidth = 3;
constexpr int kSpaceWidth = 2;

const SGlyph* GlyphOf(char c) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const SGlyph& glyph : kGlyphs)
    if (glyph.fChar == upper) return &glyph;
  return nullptr;
}

// ---------------------------------------------------------------- items

using enum EPanelItemClass;

QSize GraphSize(EPanelItemClass kind) {
  switch (kind) {
    case kLFOAGraph:
    case kLFOBGraph:
    case kSlaveLFOAGraph: return {49, 20};
    case kNormalFilterGraph: return {56, 36};
    case kClassicFilterGraph: return {56, 36};
    case kPhaserGraph: return {64, 34};
    case kEqMidGraph:
    case kEqHiLoGraph:
    case kAmpProcGraph: return {56, 31};
    case kVocoderGraph: return {194, 47};
    case kNoteSeqGraph: return {204, 72};
    case kADSRGraph:
    case kModEnvGraph: return {70, 28};
    case kADEnvGraph: return {41, 25};
    case kAHDEnvGraph: return {72, 28};
    case kMultiEnvGraph: return {84, 28};
    case kDistAGraph:
    case kDistBGraph:
    case kWrapGraph: return {39, 39};
    case kCompressorGraph:
    case kExpanderGraph: return {47, 47};
    default: return {0, 0};
  }
}

QSize CustomSize(ECustomItem custom) {
  switch (custom) {
    case ECustomItem::kDrumPresetSelector: return {64, 21};
    case ECustomItem::kPartialUpDown: return {CUpDownButtonGUI::kWidth, CUpDownButtonGUI::kHeight};
    case ECustomItem::kPartialLeftRight: return {CLeftRightButtonGUI::kWidth, CLeftRightButtonGUI::kHeight};
    case ECustomItem::kSeqClrRnd:
    case ECustomItem::kSeqRangeClrRnd: return {21, 30};
    case ECustomItem::kSeqClr:
    case ECustomItem::kEventSeqClr: return {21, 15};
    case ECustomItem::kFltBankPreset: return {50, 15};
    case ECustomItem::kVocoderPreset: return {154, 15};
    case ECustomItem::kTrigArrow: return {3, 11};
    case ECustomItem::kNone: break;
  }
  return {0, 0};
}

QSize ItemSize(const SPanelItemRow& row) {
  const int w = row.fWidth, n = row.fCount;
  switch (row.fClass) {
    case kBigKnob: return {CBigKnobGUI::kWidth, CBigKnobGUI::kHeight};
    case kMediumKnob: return {CMediumKnobGUI::kWidth, CMediumKnobGUI::kHeight};
    case kSmallKnob: return {CSmallKnobGUI::kWidth, CSmallKnobGUI::kHeight};
    case kIndicatorKnob: return {CMediumKnobGUI::kWidth, CPnlIndicatorKnob::kIndicatorHeight + CMediumKnobGUI::kHeight};
    case kVerticalSlider: return {CVerticalSliderGUI::kWidth, CVerticalSliderGUI::kHeight};
    case kUpDownButton: return {CUpDownButtonGUI::kWidth, CUpDownButtonGUI::kHeight};
    case kLeftRightButton: return {CLeftRightButtonGUI::kWidth, CLeftRightButtonGUI::kHeight};
    case kCheckButton:
    case kCheckBitmapButton: return {w, CPnlButtonABC::kHeight};
    case kHorizontalRadioButton:
    case kHorizontalBitmapRadioButton:
      return {CABCRadioButtonGUI::kLeftExtra + w * n, CABCRadioButtonGUI::kTopExtra + CABCRadioButtonGUI::kButtonHeight};
    case kVerticalRadioButton:
    case kVerticalBitmapRadioButton:
      return {CABCRadioButtonGUI::kLeftExtra + w, CABCRadioButtonGUI::kTopExtra + CABCRadioButtonGUI::kButtonHeight * n};
    case kAudioInHole:
    case kControlInHole:
    case kLogicInHole:
    case kSlaveInHole:
    case kAudioOutHole:
    case kControlOutHole:
    case kLogicOutHole:
    case kSlaveOutHole: return {CPnlHole::kSize, CPnlHole::kSize};
    case kGreenLed:
    case kClipLed: return {CPnlLed::kSize, CPnlLed::kSize};
    case kClipVUMeter:
    case kCompMeter:
    case kExpanderMeter: return {CPnlVUMeterABC::kWidth, CPnlVUMeterABC::kHeight};
    case kDefaultText: return {w, Infos::CDefaultText::kHeight};
    case kSmallDefaultText: return {w, Infos::CSmallDefaultText::kHeight};
    case kFilterText: return {w, Infos::CFilterText::kHeight};
    case kMasterOscText: return {w, Infos::CMasterOscText::kHeight};
    case kSmallSlaveOscText: return {w, Infos::CSmallSlaveOscText::kHeight};
    case kSlaveOscText: return {w, Infos::CSlaveOscText::kHeight};
    case kSlaveLfoText: return {w, Infos::CSlaveLfoText::kHeight};
    case kCustom: return CustomSize(row.fCustom);
    default: return GraphSize(row.fClass);
  }
}

bool IsControl(EPanelItemClass kind) { return kind <= kVerticalBitmapRadioButton; }
bool IsInput(EPanelItemClass kind) { return kind >= kAudioInHole && kind <= kSlaveInHole; }
bool IsOutput(EPanelItemClass kind) { return kind >= kAudioOutHole && kind <= kSlaveOutHole; }
bool IsKnob(EPanelItemClass kind) { return kind <= kIndicatorKnob; }

// The panel's (x, y) is (x - 3, y - 3) on its face.
constexpr int kFrame = 3;
QRect FaceRect(const SPanelItemRow& row) {
  const QSize size = ItemSize(row);
  return QRect(row.fX - kFrame, row.fY - kFrame, size.width(), size.height());
}

// The name strip, 83 x 12 at the panel's (1, 1).
const QRect kNameStrip(0, 0, 82, 11);

std::string Upper(const std::string& text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A name, then shorter forms of it, longest first; none under two letters.
std::vector<std::string> NameForms(const std::string& name) {
  std::string full = Upper(name);
  while (!full.empty() && full.back() == ' ') full.pop_back();
  std::vector<std::string> forms;
  auto add = [&](std::string form) {
    if (form.size() >= 2 && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  };
  add(full);
  const size_t space = full.find(' ');
  if (space != std::string::npos) {
    add(full.substr(0, space));
  }
  // "LEVEL 1": the first word's start and the last word, "LEV1".
  const size_t last = full.rfind(' ');
  if (space != std::string::npos) add(full.substr(0, std::min<size_t>(space, 3)) + full.substr(last + 1));
  std::string compact;
  for (char c : full)
    if (c != ' ') compact += c;
  add(compact.substr(0, 4));
  add(compact.substr(0, 3));
  // Last, a numbered name's initial and number: "L1".
  if (space != std::string::npos && std::isdigit(static_cast<unsigned char>(full.back())))
    add(full.substr(0, 1) + full.substr(last + 1));
  return forms;
}

// Inputs and outputs by number: "IN" alone, "IN1", "IN2" ... of several;
// a slave input takes its master ("MST"), a slave output feeds slaves.
std::string ConnectorName(EPanelItemClass kind, int number, int count) {
  if (kind == kSlaveInHole) return "MST";
  if (kind == kSlaveOutHole) return "SLV";
  const std::string stem = IsInput(kind) ? "IN" : "OUT";
  return count > 1 ? stem + std::to_string(number + 1) : stem;
}

// A connector's name, then its initial and number ("O2"): never a form
// that drops the number.
std::vector<std::string> ConnectorForms(EPanelItemClass kind, int number, int count) {
  const std::string name = ConnectorName(kind, number, count);
  std::vector<std::string> forms{name};
  if (count > 1 && kind != kSlaveInHole && kind != kSlaveOutHole)
    forms.push_back(name.substr(0, 1) + std::to_string(number + 1));
  return forms;
}

}  // namespace

// ---------------------------------------------------------------- font

int LabelTextWidth(const std::string& text) {
  int width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    width += GlyphOf(text[i]) != nullptr ? kGlyphWidth : kSpaceWidth;
    if (i + 1 < text.size()) width += 1;
  }
  return width;
}

void DrawLabelText(QImage& image, int x, int y, const std::string& text, QRgb ink) {
  for (char c : text) {
    const SGlyph* glyph = GlyphOf(c);
    if (glyph == nullptr) {
      x += kSpaceWidth + 1;
      continue;
    }
    for (int row = 0; row < kLabelHeight; ++row)
      for (int column = 0; column < kGlyphWidth; ++column)
        if ((glyph->fRows[size_t(row)] >> (kGlyphWidth - 1 - column)) & 1) {
          const int px = x + column, py = y + row;
          if (px >= 0 && py >= 0 && px < image.width() && py < image.height()) image.setPixel(px, py, ink);
        }
    x += kGlyphWidth + 1;
  }
}

// ---------------------------------------------------------------- layout

std::vector<QRect> PanelItemRects(const SModuleTypeTable& type) {
  std::vector<QRect> rects;
  for (const SPanelItemRow& row : type.fItems) rects.push_back(FaceRect(row));
  return rects;
}

std::vector<SPanelLabel> LayOutPanelLabels(const SModuleTypeTable& type, int faceHeight) {
  const std::vector<QRect> items = PanelItemRects(type);
  const QRect face(0, 0, 250, faceHeight);
  std::vector<SPanelLabel> labels;
  // Whether a legend there stays on the face, off the name strip and a
  // pixel clear of every item and legend.
  auto isFree = [&](const QRect& r) {
    if (!face.adjusted(1, 1, -1, -1).contains(r) || r.intersects(kNameStrip.adjusted(0, 0, 1, 1))) return false;
    const QRect around = r.adjusted(-1, -1, 1, 1);
    for (const QRect& item : items)
      if (around.intersects(item)) return false;
    for (const SPanelLabel& label : labels)
      if (around.intersects(label.fRect)) return false;
    return true;
  };
  auto place = [&](const QRect& item, bool knob, const std::vector<std::string>& forms) {
    // A knob's legend lines up with its round body, not its arrows.
    const int bodyHeight = knob ? std::min(item.height(), item.width()) : item.height();
    const int middle = item.top() + bodyHeight / 2 - kLabelHeight / 2;
    const int gap = 2;
    for (const std::string& text : forms) {
      const int w = LabelTextWidth(text);
      const int centre = item.left() + (item.width() - w) / 2;
      const QRect below(centre, item.bottom() + 1 + gap, w, kLabelHeight);
      const QRect right(item.right() + 1 + gap, middle, w, kLabelHeight);
      const QRect left(item.left() - gap - w, middle, w, kLabelHeight);
      const QRect above(centre, item.top() - gap - kLabelHeight, w, kLabelHeight);
      for (const QRect& at : {below, left, right, above})
        if (isFree(at)) {
          labels.push_back({at, text, item});
          return;
        }
    }
  };
  int inputs = 0, outputs = 0;
  for (const SPanelItemRow& row : type.fItems) {
    if (IsInput(row.fClass)) ++inputs;
    if (IsOutput(row.fClass)) ++outputs;
  }
  // The names by the table's numbering; the outputs, which sit on the
  // panel's right edge with room on their left only, are placed first.
  struct SNamed {
    size_t fRow;
    bool fKnob;
    std::vector<std::string> fForms;
  };
  std::vector<SNamed> first, then;
  int param = 0, input = 0, output = 0;
  for (size_t i = 0; i < type.fItems.size(); ++i) {
    const SPanelItemRow& row = type.fItems[i];
    if (IsControl(row.fClass)) {
      if (size_t(param) < type.fParams.size())
        then.push_back({i, IsKnob(row.fClass), NameForms(type.fParams[size_t(param)].fName)});
      ++param;
    } else if (IsInput(row.fClass)) {
      then.push_back({i, false, ConnectorForms(row.fClass, input++, inputs)});
    } else if (IsOutput(row.fClass)) {
      first.push_back({i, false, ConnectorForms(row.fClass, output++, outputs)});
    }
  }
  for (const std::vector<SNamed>* pass : {&first, &then})
    for (const SNamed& named : *pass) place(items[named.fRow], named.fKnob, named.fForms);
  return labels;
}

const SModuleTypeTable* TypeOfFace(uint32_t bitmapID) {
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes)
    if (type != nullptr && type->fBitmapID == bitmapID) return type;
  return nullptr;
}

void PrintPanelLabels(QImage& face, uint32_t bitmapID) {
  const SModuleTypeTable* type = TypeOfFace(bitmapID);
  if (type == nullptr) return;
  const QRgb ink = qRgb(0x20, 0x24, 0x2C);
  for (const SPanelLabel& label : LayOutPanelLabels(*type, face.height()))
    DrawLabelText(face, label.fRect.left(), label.fRect.top(), label.fText, ink);
}

}  // namespace imagegen
