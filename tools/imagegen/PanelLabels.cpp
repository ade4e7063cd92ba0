#include "PanelLabels.h"

#include <QSize>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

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
bool IsJack(EPanelItemClass kind) { return IsInput(kind) || IsOutput(kind); }
// A read-out shows the value of its first dependency.
bool IsReadOut(EPanelItemClass kind) { return kind >= kDefaultText && kind <= kSlaveLfoText; }

// The panel's (x, y) is (x - 3, y - 3) on its face.
constexpr int kFrame = 3;
QRect FaceRect(const SPanelItemRow& row) {
  const QSize size = ItemSize(row);
  return QRect(row.fX - kFrame, row.fY - kFrame, size.width(), size.height());
}

// The name strip, 83 x 12 at the panel's (1, 1).
const QRect kNameStrip(0, 0, 82, 11);

// Inputs and outputs by number, spelt alike on every panel: "IN" alone,
// "IN1", "IN2" ... of several; a slave input takes its master, a slave
// output feeds slaves.
std::string ConnectorName(EPanelItemClass kind, int number, int count) {
  if (kind == kSlaveInHole) return "MASTER";
  if (kind == kSlaveOutHole) return "SLAVE";
  const std::string stem = IsInput(kind) ? "IN" : "OUT";
  return count > 1 ? stem + std::to_string(number + 1) : stem;
}

std::string Squeezed(const std::string& text) {
  std::string squeezed;
  for (char c : text)
    if (c != ' ') squeezed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return squeezed;
}

}  // namespace

// ---------------------------------------------------------------- layout

std::vector<QRect> PanelItemRects(const SModuleTypeTable& type) {
  std::vector<QRect> rects;
  for (const SPanelItemRow& row : type.fItems) rects.push_back(FaceRect(row));
  return rects;
}

QRect GapBetweenJacks(const QRect& a, const QRect& b) {
  const int top = std::max(a.top(), b.top()), bottom = std::min(a.bottom(), b.bottom());
  const int left = std::max(a.left(), b.left()), right = std::min(a.right(), b.right());
  if (top <= bottom && (b.left() > a.right() + 1 || a.left() > b.right() + 1))
    return QRect(QPoint(std::min(a.right(), b.right()) + 1, top), QPoint(std::max(a.left(), b.left()) - 1, bottom));
  if (left <= right && (b.top() > a.bottom() + 1 || a.top() > b.bottom() + 1))
    return QRect(QPoint(left, std::min(a.bottom(), b.bottom()) + 1), QPoint(right, std::max(a.top(), b.top()) - 1));
  return QRect();
}

namespace {

// Legends side by side keep more than a blank apart, so they never read as
// one; one above the other, a legend's height nearly.
constexpr int kApartX = 5, kApartY = 5;
// Side by side on one line, even a connector's legend keeps this many blank
// columns from another: a word space is two or three.
constexpr int kApartOnLine = 5;
// Two legends stand at least twice as far apart as each from its own item,
// and two pixels more, so that two never read as one legend of two lines.
constexpr double kLegendSeparation = 2.0;
// What a candidate's shortcomings cost, against one another: a shorter
// form, a place by the control's read-out rather than the control, a less
// usual side, a gap other than two pixels, a slide off the item's middle,
// another item nearly as near as its own.
constexpr int kShorterFormCost = 100, kReadOutCost = 120;
// A legend is this many pixels nearer its own item than any other item it
// could be taken for (a control, a connector, a read-out), and this many
// nearer than a display (a graph, an LED, a meter).
constexpr double kNearerNamed = 2.0, kNearer = 1.0;
// Where a connector has no such place, its legend may stand a pixel nearer
// its own connector than any other item, at this cost on top: a connector
// is named before the rules keep their full margin.
constexpr double kConnectorNearer = 1.0;
constexpr int kConnectorNearerCost = 500;
// Where even that leaves a connector without a place (a corner boxed in by
// a button, a LED or a switch column), its legend may stand any amount
// nearer its own connector than any other item, and touch the face's edge.
constexpr double kConnectorStrictlyNearer = 0.01;
constexpr int kConnectorLastResortCost = 800;
// Where even the last resort leaves no place that pairs a connector's
// legend with its jack alone (off the gap between two jacks, apart from
// other legends, off the face's lower edge), its legend stands as the last
// resort would without those rules, rather than be left out.
constexpr int kConnectorUnpairedCost = 3000;
// Leaving a legend out costs less where the item names itself: a button
// shows its caption or icon; a knob's legend is all that tells it on the
// panel; a connector's is all that tells a reader where to plug a cable,
// so controls' legends give way to it.
constexpr int kLeftOutCost = 1000, kButtonLeftOutCost = 400, kConnectorLeftOutCost = 5000;

// The squared distance between two rectangles, as a reader sees how near
// they are: the blank pixels between them across and down.
int GapSquared(const QRect& a, const QRect& b) {
  const int dx = std::max({0, a.left() - b.right() - 1, b.left() - a.right() - 1});
  const int dy = std::max({0, a.top() - b.bottom() - 1, b.top() - a.bottom() - 1});
  return dx * dx + dy * dy;
}

// The round body of a knob, which a reader sees and not its rectangle: a
// legend off the rectangle's corner stands far from the body.
struct SBody {
  double fX = 0, fY = 0, fRadius = -1;  // none while negative
};

// How far a legend at `r` is seen from a round body: the blank pixels
// between the body's edge and the nearest pixel of the legend.
double GapToBody(const QRect& r, const SBody& body) {
  const double dx = std::max({0.0, r.left() - body.fX, body.fX - r.right()});
  const double dy = std::max({0.0, r.top() - body.fY, body.fY - r.bottom()});
  return std::max(0.0, std::sqrt(dx * dx + dy * dy) - body.fRadius);
}

// The parts of an item a reader sees, where its rectangle holds more: a
// knob shows a round body as wide as the knob at its top (its arrows show
// only under the mouse); a knob with a centre indicator shows the lamp
// above that body, and nothing beside the lamp.
std::vector<QRect> VisibleParts(EPanelItemClass kind, const QRect& item, SBody* body) {
  if (kind > kIndicatorKnob) return {item};
  const int top = kind == kIndicatorKnob ? CPnlIndicatorKnob::kIndicatorHeight : 0;
  const int w = item.width();
  *body = {item.left() + (w - 1) / 2.0, item.top() + top + (w - 1) / 2.0, w / 2.0};
  if (kind != kIndicatorKnob) return {};
  const int lamp = CMediumKnobGUI::kWidth - 2 * CPnlIndicatorKnob::kIndicatorLeft;
  return {QRect(item.left() + CPnlIndicatorKnob::kIndicatorLeft, item.top(), lamp, CPnlIndicatorKnob::kIndicatorHeight)};
}

// Whether a legend at `r` stands over (or under, or beside) both `own` and
// `other`, side by side on the same side of it, over the middle of the
// other or a third of it: a reader could read it as either's.
bool FacesBoth(const QRect& r, const QRect& own, const QRect& other) {
  auto spans = [](int from, int to, int at) { return from <= at && at <= to; };
  auto covers = [](int from, int to, int start, int end) {
    return 3 * (std::min(to, end) - std::max(from, start) + 1) >= end - start + 1;
  };
  const bool rows = other.top() <= own.bottom() && other.bottom() >= own.top();
  const bool columns = other.left() <= own.right() && other.right() >= own.left();
  if (rows && ((own.top() > r.bottom() && other.top() > r.bottom()) || (own.bottom() < r.top() && other.bottom() < r.top())))
    return spans(r.left(), r.right(), other.center().x()) || covers(r.left(), r.right(), other.left(), other.right());
  if (columns && ((own.left() > r.right() && other.left() > r.right()) || (own.right() < r.left() && other.right() < r.left())))
    return spans(r.top(), r.bottom(), other.center().y()) || covers(r.top(), r.bottom(), other.top(), other.bottom());
  return false;
}

// Whether a legend at `r` stands where a legend of `item` would: above,
// below or beside it within `near` pixels, over its middle.
constexpr int kNear = 3;
// A legend that does not stand so by its own item reads as the legend of
// another it stands so by, unless that one is this much farther than its
// own item.
constexpr double kClearlyFarther = 8;
bool ReadsAsLegendOf(const QRect& r, const QRect& item, double near = kNear) {
  const QPoint middle = item.center();
  const bool column = item.left() <= r.right() && item.right() >= r.left();
  const bool row = item.top() <= r.bottom() && item.bottom() >= r.top();
  const int dx = std::max(item.left() - r.right(), r.left() - item.right()) - 1;
  const int dy = std::max(item.top() - r.bottom(), r.top() - item.bottom()) - 1;
  return (column && dy <= near && middle.x() >= r.left() && middle.x() <= r.right()) ||
         (row && dx <= near && middle.y() >= r.top() && middle.y() <= r.bottom());
}

struct SCandidate {
  QRect fRect;
  size_t fForm;
  int fCost;
  double fOwnGap;  // to the nearest of its own items
  bool fTight = false;  // a connector's place by the looser rules
  bool fUnpaired = false;  // a connector's place where the rules pairing legends with jacks left none
  std::vector<size_t> fGaps;  // the gaps between two jacks it stands in (CLegendGround::fJackGaps)
};

// How far the rules give way for a candidate: not, for a connector a pixel,
// for a connector to its last resort.
enum class ERules { kFull, kConnector, kLastResort, kUnpaired };

// Whether two legends may stand at `a` and `b` together.
bool Clash(const SCandidate& a, const SCandidate& b) {
  // A connector's legend where the pairing rules left it no place keeps
  // only two blank pixels.
  if (a.fUnpaired || b.fUnpaired) return a.fRect.adjusted(-3, -3, 3, 3).intersects(b.fRect);
  // One gap between two jacks holds one legend, or the two read as a pair
  // between them.
  for (size_t gap : a.fGaps)
    if (std::find(b.fGaps.begin(), b.fGaps.end(), gap) != b.fGaps.end()) return true;
  // A connector's legend by the looser rules keeps more than a word space
  // from another on its line, and three blank pixels from one elsewhere.
  if (a.fTight || b.fTight)
    return a.fRect.adjusted(-kApartOnLine, 0, kApartOnLine, 0).intersects(b.fRect) ||
           a.fRect.adjusted(-3, -3, 3, 3).intersects(b.fRect);
  if (a.fRect.adjusted(-kApartX, -kApartY, kApartX, kApartY).intersects(b.fRect)) return true;
  return std::sqrt(double(GapSquared(a.fRect, b.fRect))) < 2 * std::max(a.fOwnGap, b.fOwnGap) + kLegendSeparation;
}

// An item that carries a legend, and the places its legend may take.
struct SNamedItem {
  size_t fRow;
  QRect fItem;
  std::string fName;
  std::vector<std::string> fForms;
  std::vector<SCandidate> fCandidates;  // cheapest first
  int fLeftOutCost;
  std::string fFamily;  // see FamilyOf
};

// Jacks this near with nothing between them read as a pair: a legend in
// the gap between them reads as either's.
constexpr int kPairedJacks = 45;

struct SJackGap {
  QRect fGap;
  size_t fA, fB;  // the two jacks' rows
};

// The panel's items and its face, as the places of legends see them.
class CLegendGround {
 public:
  CLegendGround(const SModuleTypeTable& type, int faceHeight)
      : fItems(PanelItemRects(type)), fFace(0, 0, 250, faceHeight) {
    for (size_t i = 0; i < type.fItems.size(); ++i) {
      const EPanelItemClass kind = type.fItems[i].fClass;
      fNamed.push_back(IsControl(kind) || IsInput(kind) || IsOutput(kind) || IsReadOut(kind));
      fButtons.push_back(kind >= kUpDownButton && kind <= kVerticalBitmapRadioButton);
      SBody body;
      fShapes.push_back(VisibleParts(kind, fItems[i], &body));
      fBodies.push_back(body);
    }
    for (size_t a = 0; a < fItems.size(); ++a)
      for (size_t b = a + 1; b < fItems.size(); ++b) {
        if (!IsJack(type.fItems[a].fClass) || !IsJack(type.fItems[b].fClass)) continue;
        const QRect gap = GapBetweenJacks(fItems[a], fItems[b]);
        if (gap.isEmpty() || std::sqrt(double(GapSquared(fItems[a], fItems[b]))) > kPairedJacks) continue;
        if (std::none_of(fItems.begin(), fItems.end(), [&](const QRect& item) { return item.intersects(gap); }))
          fJackGaps.push_back({gap, a, b});
      }
  }

  // The places for the legend of the items `own` (a control and the
  // read-outs that show its value, or a connector): on the face and off
  // the name strip, a pixel clear of every item, and nearer its own items
  // than any other. Below, left, right, above each of them; slid along it
  // as far as the legend still faces its middle; two pixels from it, else
  // one or three. A knob's legend beside it lines up with its round body,
  // not its arrows. A legend keeps two pixels from a button's or a
  // read-out's frame, or it would read as run into it.
  std::vector<SCandidate> Candidates(const std::vector<size_t>& own, EPanelItemClass kind,
                                     const std::vector<std::string>& forms) const {
    const bool knob = IsKnob(kind), button = kind >= kCheckButton && kind <= kVerticalBitmapRadioButton;
    const bool connector = IsInput(kind) || IsOutput(kind);
    std::vector<SCandidate> candidates;
    for (const ERules rules : {ERules::kFull, ERules::kConnector, ERules::kLastResort, ERules::kUnpaired}) {
    const bool tight = rules != ERules::kFull;
    if (tight && !connector) break;
    // The last resort only where the looser rules found no place.
    if (rules == ERules::kLastResort && !candidates.empty()) continue;
    for (size_t form = 0; form < forms.size(); ++form) {
      const QRect bounds = LabelTextBounds(forms[form]);
      const int w = bounds.width(), h = bounds.height();
      for (size_t member = 0; member < own.size(); ++member) {
        const QRect& item = fItems[own[member]];
        const int baseCost = int(form) * kShorterFormCost + (member > 0 ? kReadOutCost : 0);
        const int bodyHeight = knob && member == 0 ? std::min(item.height(), item.width()) : item.height();
        const int centreX = item.left() + (item.width() - w) / 2, slideX = (std::max(w, item.width()) + 1) / 2;
        const int middleY = item.top() + (bodyHeight - h) / 2, slideY = (std::max(h, bodyHeight) + 1) / 2;
        for (int gap = button || member > 0 ? 2 : 1; gap <= 3; ++gap) {
          const int gapCost = gap == 2 ? 0 : gap == 1 ? 10 : 3;
          auto add = [&](int x, int y, int sideCost, int slide) {
            SCandidate c{QRect(x, y, w, h), form, 0, 0, tight, rules == ERules::kUnpaired, {}};
            SCandidate stricter = c;
            const int ambiguity = Ambiguity(own, c, rules);
            if (ambiguity >= 0 && (!tight || rules == ERules::kUnpaired || Ambiguity(own, stricter, ERules::kFull) < 0)) {
              c.fCost = baseCost + sideCost + gapCost + slide + ambiguity +
                        (rules == ERules::kConnector   ? kConnectorNearerCost
                         : rules == ERules::kUnpaired ? kConnectorUnpairedCost
                         : tight                      ? kConnectorLastResortCost
                                                      : 0);
              candidates.push_back(c);
            }
          };
          for (int d = -slideX; d <= slideX; ++d) {
            add(centreX + d, item.bottom() + 1 + gap, 0, std::abs(d));
            add(centreX + d, item.top() - gap - h, 6, std::abs(d));
          }
          for (int d = -slideY; d <= slideY; ++d) {
            add(item.left() - gap - w, middleY + d, 3, std::abs(d));
            add(item.right() + 1 + gap, middleY + d, 3, std::abs(d));
          }
        }
      }
    }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SCandidate& a, const SCandidate& b) { return a.fCost < b.fCost; });
    return candidates;
  }

 private:
  // -1 where a legend at `c` may not stand; else what it costs that another
  // item comes near: the nearer, the more, so each legend reads as its own
  // items'. Sets the candidate's gap to its own items.
  int Ambiguity(const std::vector<size_t>& own, SCandidate& c, ERules rules) const {
    const QRect& r = c.fRect;
    const bool unpaired = rules == ERules::kUnpaired, lastResort = rules == ERules::kLastResort || unpaired;
    const double nearerNamed = lastResort ? kConnectorStrictlyNearer : rules == ERules::kConnector ? kConnectorNearer : kNearerNamed;
    const double nearer = lastResort ? kConnectorStrictlyNearer : kNearer;
    // A pixel clear of the face's edges; a connector's last resort may touch
    // its top or sides, and only where no rule left a place its lower edge.
    const QRect face = fFace.adjusted(1, 1, -1, -1).adjusted(lastResort ? -1 : 0, lastResort ? -1 : 0, lastResort ? 1 : 0, unpaired ? 1 : 0);
    if (!face.contains(r) || r.intersects(kNameStrip.adjusted(0, 0, 1, 1))) return -1;
    const QRect around = r.adjusted(-1, -1, 1, 1);
    size_t nearest = own.front();
    for (size_t i : own)
      if (SeenGap(r, i) < SeenGap(r, nearest)) nearest = i;
    c.fOwnGap = SeenGap(r, nearest);
    const double reach = ReadsAsLegendOf(r, fItems[nearest]) ? kNear : std::max<double>(kNear, c.fOwnGap + kClearlyFarther);
    // In the gap between two jacks a legend stands by one of them, its own,
    // and clearly farther from the other; a gap holds one legend.
    c.fGaps.clear();
    for (size_t g = 0; g < fJackGaps.size() && !unpaired; ++g) {
      const SJackGap& gap = fJackGaps[g];
      if (!gap.fGap.intersects(r)) continue;
      const bool ownA = std::find(own.begin(), own.end(), gap.fA) != own.end();
      const bool ownB = std::find(own.begin(), own.end(), gap.fB) != own.end();
      if (!ownA && !ownB) return -1;
      if (SeenGap(r, ownA ? gap.fB : gap.fA) < kClearlyFarther) return -1;
      c.fGaps.push_back(g);
    }
    int cost = 0;
    for (size_t i = 0; i < fItems.size(); ++i) {
      if (around.intersects(fItems[i])) return -1;
      if (std::find(own.begin(), own.end(), i) != own.end()) continue;
      // Nearer its own item, or a reader could not tell which one it
      // names; six pixels read as clearly apart.
      const double margin = SeenGap(r, i) - c.fOwnGap;
      // A button shows its caption, so a connector's legend centred on its
      // connector may stand as near one as to the connector.
      const bool besideButton = nearerNamed < kNearerNamed && fButtons[i] && ReadsAsLegendOf(r, fItems[nearest]);
      if (margin < (besideButton ? 0.0 : fNamed[i] ? nearerNamed : nearer)) return -1;
      if (fNamed[i] && (FacesBoth(r, fItems[nearest], fItems[i]) || ReadsAsLegendOf(r, fItems[i], reach))) return -1;
      cost = std::max(cost, int(std::max(0.0, 6 - margin) * 8));
    }
    return cost;
  }

  // How far a legend at `r` is seen from item `i`: from the nearest of the
  // parts it shows.
  double SeenGap(const QRect& r, size_t i) const {
    double gap = fBodies[i].fRadius >= 0 ? GapToBody(r, fBodies[i]) : 1e9;
    for (const QRect& part : fShapes[i]) gap = std::min(gap, std::sqrt(double(GapSquared(r, part))));
    return gap;
  }

  std::vector<QRect> fItems;
  std::vector<bool> fNamed;  // controls, connectors, read-outs: items a legend could be taken for
  std::vector<bool> fButtons;  // they show their captions
  std::vector<std::vector<QRect>> fShapes;  // see VisibleParts
  std::vector<SBody> fBodies;
  std::vector<SJackGap> fJackGaps;  // between jacks that read as a pair
  QRect fFace;
};

// The forms of a button's legend that would say what its own caption says:
// the whole legend, or the word that closes it ("Bb" of "NOTE Bb", "MON"
// of "SC MON"). The caption names the button; a legend only adds to it.
void DropCaptionRepeats(const SPanelItemRow& row, std::vector<std::string>& forms) {
  if (row.fClass != kCheckButton) return;
  const std::string caption = Squeezed(row.fCaption);
  std::erase_if(forms, [&](const std::string& form) {
    const std::vector<std::string> words = LegendNameWords(form);
    return Squeezed(form) == caption || (!words.empty() && Squeezed(words.back()) == caption);
  });
}

// The names of a row of like items differ only in their closing number
// ("Level 1", "Level 2"): their stem, or empty for a name of no number.
std::string FamilyOf(const std::string& name) {
  std::vector<std::string> words = LegendNameWords(name);
  if (words.size() < 2 || words.back().find_first_not_of("0123456789") != std::string::npos) return {};
  words.pop_back();
  std::string stem;
  for (const std::string& word : words) stem += word + " ";
  return stem;
}

// Chooses one place for each legend, or none where no place is left.
class CLegendPlacer {
 public:
  explicit CLegendPlacer(std::vector<SNamedItem> named) : fNamed(std::move(named)), fChosen(fNamed.size(), kNone) {}

  // First the legend with the fewest places left, to the place that costs
  // it and the legends still open the least; then each legend left out
  // takes a place that one or two others make room for by moving; then
  // each legend moves to a cheaper place where one is free; last, a row of
  // like items takes one form where it can.
  void Place() {
    PlaceGreedily();
    // Each room made lowers what the legends left out or unpaired cost, so
    // this ends.
    while (MakeRoom()) {}
    for (int pass = 0; pass < 4 && Improve(); ++pass) {}
    Unify();
  }

  std::vector<SPanelLabel> Labels() const {
    std::vector<SPanelLabel> labels;
    for (size_t i = 0; i < fNamed.size(); ++i)
      if (fChosen[i] != kNone) {
        const SNamedItem& n = fNamed[i];
        const SCandidate& c = n.fCandidates[fChosen[i]];
        labels.push_back({c.fRect, n.fForms[c.fForm], n.fItem, n.fName, n.fRow});
      }
    return labels;
  }

  std::vector<std::string> LeftOut() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < fNamed.size(); ++i)
      if (fChosen[i] == kNone) names.push_back(fNamed[i].fForms.front());
    return names;
  }

 private:
  static constexpr size_t kNone = SIZE_MAX;

  bool IsUnpaired(size_t who) const { return fChosen[who] != kNone && fNamed[who].fCandidates[fChosen[who]].fUnpaired; }

  // Whether `c` clashes with no placed legend but those of `skip`.
  bool IsFree(const SCandidate& c, const std::vector<size_t>& skip) const {
    for (size_t i = 0; i < fNamed.size(); ++i)
      if (fChosen[i] != kNone && std::find(skip.begin(), skip.end(), i) == skip.end() &&
          Clash(c, fNamed[i].fCandidates[fChosen[i]]))
        return false;
    return true;
  }

  void PlaceGreedily() {
    std::vector<std::vector<size_t>> open(fNamed.size());
    std::vector<size_t> waiting;
    for (size_t i = 0; i < fNamed.size(); ++i) {
      for (size_t c = 0; c < fNamed[i].fCandidates.size(); ++c) open[i].push_back(c);
      waiting.push_back(i);
    }
    while (!waiting.empty()) {
      // A connector's places where its legend pairs with it alone count:
      // the others are its fallback.
      auto paired = [&](size_t who) {
        return std::count_if(open[who].begin(), open[who].end(), [&](size_t c) { return !fNamed[who].fCandidates[c].fUnpaired; });
      };
      const auto next = std::min_element(waiting.begin(), waiting.end(), [&](size_t a, size_t b) { return paired(a) < paired(b); });
      const size_t who = *next;
      waiting.erase(next);
      if (open[who].empty()) continue;
      size_t best = kNone;
      int bestCost = 0;
      for (size_t c : open[who]) {
        const SCandidate& candidate = fNamed[who].fCandidates[c];
        if (best != kNone && candidate.fCost >= bestCost) break;  // cheapest first
        const int cost = candidate.fCost + CostToOthers(candidate, waiting, open);
        if (best == kNone || cost < bestCost) {
          best = c;
          bestCost = cost;
        }
      }
      fChosen[who] = best;
      const SCandidate& chosen = fNamed[who].fCandidates[best];
      for (size_t other : waiting)
        std::erase_if(open[other], [&](size_t c) { return Clash(fNamed[other].fCandidates[c], chosen); });
    }
  }

  // What placing `chosen` costs the legends still waiting: one left without
  // a place as much as leaving it out, one pushed to a shorter form as much
  // as that form.
  int CostToOthers(const SCandidate& chosen, const std::vector<size_t>& waiting,
                   const std::vector<std::vector<size_t>>& open) const {
    int cost = 0;
    for (size_t other : waiting) {
      if (open[other].empty()) continue;
      const std::vector<SCandidate>& candidates = fNamed[other].fCandidates;
      const size_t bestForm = candidates[open[other].front()].fForm;
      bool any = false, sameForm = false, unpaired = false;
      for (size_t c : open[other])
        if (!Clash(candidates[c], chosen)) {
          if (candidates[c].fUnpaired) {
            unpaired = true;
            continue;
          }
          any = true;
          sameForm = sameForm || candidates[c].fForm == bestForm;
          if (sameForm) break;
        }
      if (!any) cost += unpaired ? kConnectorUnpairedCost : fNamed[other].fLeftOutCost;
      else if (!sameForm) cost += kShorterFormCost;
    }
    return cost;
  }

  // One legend left out, or standing where the pairing rules left it no
  // place, takes a place whose one or two clashing legends move elsewhere,
  // or are left out where that costs less; true when one did.
  bool MakeRoom() {
    for (size_t who = 0; who < fNamed.size(); ++who) {
      if (fChosen[who] != kNone && !IsUnpaired(who)) continue;
      const int wanting = fChosen[who] == kNone ? fNamed[who].fLeftOutCost : kConnectorUnpairedCost;
      for (size_t c = 0; c < fNamed[who].fCandidates.size(); ++c) {
        const SCandidate& wanted = fNamed[who].fCandidates[c];
        if (wanted.fUnpaired) continue;
        std::vector<size_t> clashing;
        for (size_t i = 0; i < fNamed.size() && clashing.size() <= 2; ++i)
          if (i != who && fChosen[i] != kNone && Clash(wanted, fNamed[i].fCandidates[fChosen[i]])) clashing.push_back(i);
        if (clashing.size() > 2) continue;
        const std::vector<size_t> before = fChosen;
        fChosen[who] = c;
        for (size_t moved : clashing) fChosen[moved] = kNone;
        int lost = 0;
        for (size_t moved : clashing) {
          const std::vector<SCandidate>& candidates = fNamed[moved].fCandidates;
          size_t to = 0;
          while (to < candidates.size() && !IsFree(candidates[to], {moved})) ++to;
          if (to < candidates.size()) fChosen[moved] = to;
          lost += to == candidates.size() ? fNamed[moved].fLeftOutCost : IsUnpaired(moved) ? kConnectorUnpairedCost : 0;
        }
        if (lost < wanting) return true;
        fChosen = before;
      }
    }
    return false;
  }

  // Each placed legend moves to its cheapest free place; true when one moved.
  bool Improve() {
    bool moved = false;
    for (size_t who = 0; who < fNamed.size(); ++who) {
      if (fChosen[who] == kNone) continue;
      for (size_t c = 0; c < fChosen[who]; ++c)
        if (IsFree(fNamed[who].fCandidates[c], {who})) {
          fChosen[who] = c;
          moved = true;
          break;
        }
    }
    return moved;
  }

  // The legends of one family print the same form, the shortest any of
  // them had to take ("LEV1" beside "LEV2", not "LEVEL 2"), where each has
  // a free place for it; the others keep theirs.
  void Unify() {
    for (size_t who = 0; who < fNamed.size(); ++who) {
      if (fChosen[who] == kNone || fNamed[who].fFamily.empty()) continue;
      size_t form = 0;
      for (size_t i = 0; i < fNamed.size(); ++i)
        if (fChosen[i] != kNone && fNamed[i].fFamily == fNamed[who].fFamily)
          form = std::max(form, fNamed[i].fCandidates[fChosen[i]].fForm);
      const std::vector<SCandidate>& candidates = fNamed[who].fCandidates;
      if (candidates[fChosen[who]].fForm == form) continue;
      for (size_t c = 0; c < candidates.size(); ++c)
        if (candidates[c].fForm == form && IsFree(candidates[c], {who})) {
          fChosen[who] = c;
          break;
        }
    }
  }

  std::vector<SNamedItem> fNamed;
  std::vector<size_t> fChosen;  // the place of each legend, or kNone
};

}  // namespace

std::vector<SPanelLabel> LayOutPanelLabels(const SModuleTypeTable& type, int faceHeight,
                                           std::vector<std::string>* leftOut) {
  const std::vector<QRect> items = PanelItemRects(type);
  const CLegendGround ground(type, faceHeight);
  int inputs = 0, outputs = 0;
  for (const SPanelItemRow& row : type.fItems) {
    if (IsInput(row.fClass)) ++inputs;
    if (IsOutput(row.fClass)) ++outputs;
  }
  // Each control carries its parameter's name, by the control or by the
  // read-outs that show its value; each connector its number.
  std::vector<SNamedItem> named;
  int param = 0, input = 0, output = 0;
  for (size_t i = 0; i < type.fItems.size(); ++i) {
    const SPanelItemRow& row = type.fItems[i];
    std::string name;
    std::vector<std::string> forms;
    std::vector<size_t> own{i};
    if (IsControl(row.fClass)) {
      if (size_t(param) < type.fParams.size()) {
        name = type.fParams[size_t(param)].fName;
        forms = LegendForms(name);
      }
      for (size_t k = 0; k < type.fItems.size(); ++k)
        if (IsReadOut(type.fItems[k].fClass) && !type.fItems[k].fDeps.empty() && type.fItems[k].fDeps[0] == param)
          own.push_back(k);
      ++param;
    } else if (IsInput(row.fClass)) {
      name = ConnectorName(row.fClass, input++, inputs);
      forms = {name};
    } else if (IsOutput(row.fClass)) {
      name = ConnectorName(row.fClass, output++, outputs);
      forms = {name};
    }
    DropCaptionRepeats(row, forms);
    if (forms.empty()) continue;
    const bool button = row.fClass >= kCheckButton && row.fClass <= kVerticalBitmapRadioButton;
    const int leftOutCost = IsInput(row.fClass) || IsOutput(row.fClass) ? kConnectorLeftOutCost
                            : button                                   ? kButtonLeftOutCost
                                                                       : kLeftOutCost;
    named.push_back({i, items[i], name, forms, ground.Candidates(own, row.fClass, forms), leftOutCost,
                     IsControl(row.fClass) ? FamilyOf(name) : std::string()});
  }
  CLegendPlacer placer(std::move(named));
  placer.Place();
  if (leftOut != nullptr)
    for (const std::string& name : placer.LeftOut()) leftOut->push_back(name);
  return placer.Labels();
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
