#include "PanelLabels.h"

#include <QSize>
#include <algorithm>
#include <cctype>

#include "Core/Graphics/QtFontEngine.h"
#include "LegendNames.h"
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

// The panels' small texts' face (the small buttons', the knob floater's),
// at the size whose capitals are six pixels high.
constexpr int16_t kLegendSize = 8;
constexpr int kLegendSpacingX = 5, kLegendSpacingY = 1;
const NSRavlin::CFontFace& LegendFace() {
  return *NSRavlin::CFontFace::Get(NSRavlin::CFontFace::FontNumberOf("Arial"), 0, kLegendSize);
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

// Inputs and outputs by number: "IN" alone, "IN 1", "IN 2" ... of several;
// a slave input takes its master, a slave output feeds slaves.
std::string ConnectorName(EPanelItemClass kind, int number, int count) {
  if (kind == kSlaveInHole) return "MASTER";
  if (kind == kSlaveOutHole) return "SLAVE";
  const std::string stem = IsInput(kind) ? "IN" : "OUT";
  return count > 1 ? stem + " " + std::to_string(number + 1) : stem;
}

}  // namespace

// ---------------------------------------------------------------- font

QRect LabelTextBounds(const std::string& text) {
  const NSRavlin::CFontFace& face = LegendFace();
  int pen = 0, left = 0, top = 0, right = 0, bottom = 0;
  bool inked = false;
  for (char c : text) {
    const NSRavlin::CFontFace::SGlyph& glyph = face.GetGlyph(static_cast<unsigned char>(c));
    if (glyph.fWidth > 0) {
      const int l = pen + glyph.fLeft, t = glyph.fTop, r = l + glyph.fWidth, b = t + glyph.fHeight;
      left = inked ? std::min(left, l) : l;
      top = inked ? std::min(top, t) : t;
      right = inked ? std::max(right, r) : r;
      bottom = inked ? std::max(bottom, b) : b;
      inked = true;
    }
    pen += glyph.fAdvance;
  }
  return inked ? QRect(left, top, right - left, bottom - top) : QRect();
}

int LabelTextWidth(const std::string& text) { return LabelTextBounds(text).width(); }

void DrawLabelText(QImage& image, int x, int y, const std::string& text, QRgb ink) {
  const NSRavlin::CFontFace& face = LegendFace();
  const QRect bounds = LabelTextBounds(text);
  int pen = x - bounds.left();
  const int baseline = y - bounds.top();
  for (char c : text) {
    const NSRavlin::CFontFace::SGlyph& glyph = face.GetGlyph(static_cast<unsigned char>(c));
    for (int row = 0; row < glyph.fHeight; ++row)
      for (int column = 0; column < glyph.fWidth; ++column)
        if (glyph.fBits[size_t(row * glyph.fWidth + column)] != 0) {
          const int px = pen + glyph.fLeft + column, py = baseline + glyph.fTop + row;
          if (image.rect().contains(px, py)) image.setPixel(px, py, ink);
        }
    pen += glyph.fAdvance;
  }
}

// ---------------------------------------------------------------- layout

std::vector<QRect> PanelItemRects(const SModuleTypeTable& type) {
  std::vector<QRect> rects;
  for (const SPanelItemRow& row : type.fItems) rects.push_back(FaceRect(row));
  return rects;
}

std::vector<SPanelLabel> LayOutPanelLabels(const SModuleTypeTable& type, int faceHeight,
                                           std::vector<std::string>* leftOut) {
  const std::vector<QRect> items = PanelItemRects(type);
  const QRect face(0, 0, 250, faceHeight);
  std::vector<SPanelLabel> labels;
  // Whether a legend there stays on the face, off the name strip and a
  // pixel clear of every item and the face's edge.
  auto isFree = [&](const QRect& r) {
    if (!face.adjusted(1, 1, -1, -1).contains(r) || r.intersects(kNameStrip.adjusted(0, 0, 1, 1))) return false;
    const QRect around = r.adjusted(-1, -1, 1, 1);
    for (const QRect& item : items)
      if (around.intersects(item)) return false;
    // Legends side by side keep more than a blank apart, so they never read
    // as one; one above the other, a clear row.
    const QRect apart = r.adjusted(-kLegendSpacingX, -kLegendSpacingY, kLegendSpacingX, kLegendSpacingY);
    for (const SPanelLabel& label : labels)
      if (apart.intersects(label.fRect)) return false;
    return true;
  };
  // Below, left, right, above: centred on the item, else slid along it as
  // far as the legend still faces the item's middle; two pixels from the
  // item, else one. A knob's legend beside it lines up with its round body,
  // not its arrows.
  auto place = [&](const QRect& item, bool knob, const std::string& name) {
    const std::vector<std::string> forms = LegendForms(name);
    const int bodyHeight = knob ? std::min(item.height(), item.width()) : item.height();
    for (const std::string& text : forms) {
      const QRect bounds = LabelTextBounds(text);
      const int w = bounds.width(), h = bounds.height();
      const int centreX = item.left() + (item.width() - w) / 2,
                slideX = (std::max(w, item.width()) + 1) / 2;
      const int middleY = item.top() + (bodyHeight - h) / 2, slideY = (std::max(h, bodyHeight) + 1) / 2;
      for (int gap = 2; gap >= 1; --gap) {
        std::vector<QRect> candidates;
        for (int d = 0; d <= slideX; ++d)
          for (int x : {centreX - d, centreX + d})
            candidates.emplace_back(x, item.bottom() + 1 + gap, w, h);
        for (int left : {item.left() - gap - w, item.right() + 1 + gap})
          for (int d = 0; d <= slideY; ++d)
            for (int y : {middleY - d, middleY + d}) candidates.emplace_back(left, y, w, h);
        for (int d = 0; d <= slideX; ++d)
          for (int x : {centreX - d, centreX + d})
            candidates.emplace_back(x, item.top() - gap - h, w, h);
        for (const QRect& at : candidates)
          if (isFree(at)) {
            labels.push_back({at, text, item, name});
            return;
          }
      }
    }
    if (leftOut != nullptr) leftOut->push_back(forms.front());
  };
  int inputs = 0, outputs = 0;
  for (const SPanelItemRow& row : type.fItems) {
    if (IsInput(row.fClass)) ++inputs;
    if (IsOutput(row.fClass)) ++outputs;
  }
  // Knobs first, so every knob is named where any side has room; then the
  // outputs, which sit on the panel's right edge with room on their left
  // only; then the other controls and the inputs.
  struct SNamed {
    size_t fRow;
    bool fKnob;
    std::string fName;
  };
  std::vector<SNamed> passes[3];
  int param = 0, input = 0, output = 0;
  for (size_t i = 0; i < type.fItems.size(); ++i) {
    const SPanelItemRow& row = type.fItems[i];
    if (IsControl(row.fClass)) {
      if (size_t(param) < type.fParams.size()) {
        const bool knob = IsKnob(row.fClass);
        passes[knob ? 0 : 2].push_back({i, knob, type.fParams[size_t(param)].fName});
      }
      ++param;
    } else if (IsInput(row.fClass)) {
      passes[2].push_back({i, false, ConnectorName(row.fClass, input++, inputs)});
    } else if (IsOutput(row.fClass)) {
      passes[1].push_back({i, false, ConnectorName(row.fClass, output++, outputs)});
    }
  }
  for (const std::vector<SNamed>& pass : passes)
    for (const SNamed& named : pass) place(items[named.fRow], named.fKnob, named.fName);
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
