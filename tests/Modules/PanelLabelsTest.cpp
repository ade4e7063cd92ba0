// The legends the image generator prints on the panel faces, checked
// against the panels the program builds from the same type tables: the
// generator sees every item where the panel builds it; every legend lies on
// the face, a pixel clear of its edge, of every item the built panel holds,
// of the name strip and of the other legends, clearly nearer its own item
// than any other; no legend repeats its button's caption; connectors are
// spelt alike; legends print whole words or the table's short names and
// read as written at 1:1; every connector is named; the names left out are
// known; no item draws outside its panel.

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "LegendNames.h"
#include "Panel/PanelItemTestSupport.h"
#include "PanelLabels.h"
#include "portable/Modules/Module.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Modules/ModuleTypeDescriptor.h"

using namespace NSRavlin;

namespace {

// The built panel's items, in face coordinates: a panel's rectangle starts
// at (-1, -1) and its face at the panel's (3, 3). The items draw clipped to
// their rectangles (the group view clips each sub-view), so these hold
// every caption and read-out text as the panel draws it.
std::vector<QRect> BuiltItemRects(const CModule& module) {
  std::vector<QRect> rects;
  const CLocalRect panel = module.GetRect();
  for (uint16_t i = 0; i < module.CountSubViews(); ++i) {
    const CLocalRect r = module.GetSubView(i)->GetRect();
    rects.emplace_back(r.fLeft - panel.fLeft - 3, r.fTop - panel.fTop - 3, r.GetWidth(), r.GetHeight());
  }
  return rects;
}

std::vector<QRect> BuiltItemRects(const SModuleTypeTable& type) {
  CModuleTypeDescriptor descriptor(type);
  std::unique_ptr<CModule> module(descriptor.BuildNewModule());
  return module != nullptr ? BuiltItemRects(*module) : std::vector<QRect>{};
}

int FaceHeight(const SModuleTypeTable& type) { return type.fPanelHight * 15 - 6; }

// The blank pixels between two rectangles across and down, squared: how
// near a reader sees them.
int Distance2(const QRect& a, const QRect& b) {
  const int dx = std::max(0, std::max(a.left(), b.left()) - std::min(a.right(), b.right()) - 1);
  const int dy = std::max(0, std::max(a.top(), b.top()) - std::min(a.bottom(), b.bottom()) - 1);
  return dx * dx + dy * dy;
}

// How far a reader sees a legend at `r` from an item: from its rectangle,
// or for a knob from its round body, as wide as the knob at its top (below
// the lamp of a knob with a centre indicator), or from that lamp, whichever
// is nearer: a legend off a knob rectangle's corner stands far from the
// knob, and beside the lamp the rectangle is bare face.
double SeenDistance(const QRect& r, EPanelItemClass kind, const QRect& item) {
  if (kind > EPanelItemClass::kIndicatorKnob) return std::sqrt(double(Distance2(r, item)));
  const bool lamp = kind == EPanelItemClass::kIndicatorKnob;
  const int top = lamp ? CPnlIndicatorKnob::kIndicatorHeight : 0;
  const double cx = item.left() + (item.width() - 1) / 2.0, cy = item.top() + top + (item.width() - 1) / 2.0;
  const double dx = std::max({0.0, r.left() - cx, cx - r.right()}), dy = std::max({0.0, r.top() - cy, cy - r.bottom()});
  double seen = std::max(0.0, std::hypot(dx, dy) - item.width() / 2.0);
  if (lamp) {
    const int left = CPnlIndicatorKnob::kIndicatorLeft;
    seen = std::min(seen, std::sqrt(double(Distance2(r, QRect(item.left() + left, item.top(), item.width() - 2 * left, top)))));
  }
  return seen;
}

// Whether a legend at `r` stands over two items side by side below it (or
// above it, or beside it on one side), over the second's middle or a third
// of it: it would read as either's.
bool OverBoth(const QRect& r, const QRect& a, const QRect& b) {
  const QPoint middle = b.center();
  auto third = [](int from, int to, int start, int end) {
    return 3 * (std::min(to, end) - std::max(from, start) + 1) >= end - start + 1;
  };
  const bool sideBySide = b.top() <= a.bottom() && b.bottom() >= a.top();
  const bool stacked = b.left() <= a.right() && b.right() >= a.left();
  const bool below = a.top() > r.bottom() && b.top() > r.bottom(), above = a.bottom() < r.top() && b.bottom() < r.top();
  const bool right = a.left() > r.right() && b.left() > r.right(), left = a.right() < r.left() && b.right() < r.left();
  if (sideBySide && (below || above))
    return (middle.x() >= r.left() && middle.x() <= r.right()) || third(r.left(), r.right(), b.left(), b.right());
  if (stacked && (right || left))
    return (middle.y() >= r.top() && middle.y() <= r.bottom()) || third(r.top(), r.bottom(), b.top(), b.bottom());
  return false;
}

// Whether a legend at `r` stands where one of `item` would: within `near`
// pixels above, below or beside it, over its middle.
bool WhereALegendOf(const QRect& r, const QRect& item, double near = 3) {
  const int x = item.center().x(), y = item.center().y();
  const bool overMiddleX = x >= r.left() && x <= r.right(), besideMiddleY = y >= r.top() && y <= r.bottom();
  const bool aboveOrBelow = r.bottom() < item.top() ? item.top() - r.bottom() - 1 <= near
                            : r.top() > item.bottom() ? r.top() - item.bottom() - 1 <= near
                                                      : false;
  const bool beside = r.right() < item.left() ? item.left() - r.right() - 1 <= near
                      : r.left() > item.right() ? r.left() - item.right() - 1 <= near
                                                : false;
  return (overMiddleX && aboveOrBelow) || (besideMiddleY && beside);
}

std::string Upper(const std::string& text) {
  std::string upper;
  for (char c : text)
    if (c != ' ') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The captions a control shows on its own face: a check button's, each of
// a radio group's.
std::vector<std::string> Captions(const SPanelItemRow& row) {
  std::vector<std::string> captions;
  std::string caption;
  for (const char* c = row.fCaption; *c != 0; ++c) {
    if (*c == ',') {
      captions.push_back(Upper(caption));
      caption.clear();
    } else {
      caption += *c;
    }
  }
  captions.push_back(Upper(caption));
  return captions;
}

// The items a legend names: a control with the read-outs that show its
// value (their first dependency), or a connector alone.
std::set<size_t> NamedItems(const SModuleTypeTable& type, size_t row) {
  std::set<size_t> items{row};
  if (type.fItems[row].fClass > EPanelItemClass::kVerticalBitmapRadioButton) return items;
  int param = 0;
  for (size_t i = 0; i < row; ++i) param += type.fItems[i].fClass <= EPanelItemClass::kVerticalBitmapRadioButton;
  for (size_t i = 0; i < type.fItems.size(); ++i) {
    const SPanelItemRow& item = type.fItems[i];
    if (item.fClass >= EPanelItemClass::kDefaultText && item.fClass <= EPanelItemClass::kSlaveLfoText &&
        !item.fDeps.empty() && item.fDeps[0] == param)
      items.insert(i);
  }
  return items;
}

bool IsNamed(EPanelItemClass kind) {
  return kind <= EPanelItemClass::kSlaveOutHole ||
         (kind >= EPanelItemClass::kDefaultText && kind <= EPanelItemClass::kSlaveLfoText);
}

bool IsConnector(EPanelItemClass kind) {
  return kind >= EPanelItemClass::kAudioInHole && kind <= EPanelItemClass::kSlaveOutHole;
}

// A connector's legend: "IN" or "OUT" alone, or with its number joined
// ("IN2"), "MASTER" or "SLAVE".
bool IsConnectorSpelling(const std::string& text) {
  if (text == "MASTER" || text == "SLAVE") return true;
  for (const std::string stem : {"IN", "OUT"}) {
    if (text.rfind(stem, 0) != 0) continue;
    const std::string number = text.substr(stem.size());
    if (number.empty()) return true;
    if (number[0] != '0' && std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return true;
  }
  return false;
}

// A legend's words: each a whole word of the name it prints, or a whole
// word or short name of the table; a closing number may be joined to its
// word ("LEV1"). A clipped word of a name ("COARS") is never printed.
bool IsWholeWordsOf(const std::string& label, const std::string& name, std::string* bad) {
  std::set<std::string> allowed, clipped;
  for (const imagegen::SLegendWord& entry : imagegen::LegendWords()) {
    for (const char* text : {entry.fWhole, entry.fShort})
      for (const std::string& word : imagegen::LegendNameWords(text)) allowed.insert(word);
    if (std::string(entry.fName) != entry.fWhole)
      for (const std::string& word : imagegen::LegendNameWords(entry.fName)) clipped.insert(word);
  }
  for (const std::string& word : imagegen::LegendNameWords(name))
    if (clipped.count(word) == 0) allowed.insert(word);
  for (std::string word : imagegen::LegendNameWords(label)) {
    if (allowed.count(word) == 0) {
      while (!word.empty() && std::isdigit(static_cast<unsigned char>(word.back()))) word.pop_back();
      if (allowed.count(word) == 0) {
        *bad = word;
        return false;
      }
    }
  }
  return true;
}

// The generator places legends by the item sizes it knows; the panel the
// program builds from the same table must have its items at the same
// rectangles, one for one, or a legend could sit on an item.
TEST(PanelLabels, TheGeneratorSeesEveryItemWhereThePanelBuildsIt) {
  ctltest::EnsureApplication();
  int types = 0;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    ++types;
    const std::vector<QRect> built = BuiltItemRects(*type);
    const std::vector<QRect> assumed = imagegen::PanelItemRects(*type);
    ASSERT_EQ(built.size(), assumed.size()) << type->fDefName;
    for (size_t i = 0; i < built.size(); ++i)
      EXPECT_EQ(built[i], assumed[i]) << type->fDefName << " " << type->fItems[i].fMember;
  }
  EXPECT_EQ(109, types);
}

// How many names each type leaves out: where no side of an item has a
// place for even the short name that is nearer its item than any other
// (the step rows of the sequencers, the knob and input rows of the mixers).
// A new omission fails here, with its names; a count falls when a panel
// makes room.
const std::map<std::string, int> kLeftOut = {
    {"1-4 Switch", 2}, {"3 inputs mixer", 2},
    {"4-1 Switch", 3}, {"8 inputs mixer", 8}, {"ADSR env. with modulation", 4},
    {"AHD env. with modulation", 2}, {"Clip", 1},
    {"Compressor", 2}, {"Control sequencer", 16},
    {"Control signal mixer", 5}, {"Digitizer", 2}, {"Drumsound synthesizer", 5},
    {"Event sequencer", 34}, {"Expander", 2}, {"Filter C, 12dB static multimode filter", 1},
    {"Filter D, 12dB multimode filter", 1}, {"Filter E, 24dB filter", 5},
    {"Filter F, 24dB classic LP filter", 3}, {"FilterBank", 13}, {"Formant Osc", 3},
    {"Hi and lo shelving eq", 1}, {"Key quantizer", 1}, {"LFO A", 1}, {"LFO B", 2},
    {"LFO C", 1}, {"LFO Slave A", 1}, {"LFO Slave B", 1}, {"LFO Slave C", 1}, {"LFO Slave D", 1},
    {"LFO Slave E", 1}, {"Master Oscillator", 2}, {"Multistage Envelope", 8},
    {"Note and Vel Scaler", 2}, {"Note quantizer", 1}, {"Note sequencer A", 19},
    {"Note sequencer B", 19}, {"OSC A", 3}, {"OSC B", 2}, {"OSC C", 2}, {"OSC Sine Bank", 16},
    {"OSC Slave A", 2}, {"OSC Slave B", 1}, {"OSC Slave E", 1}, {"Osc Slave FM", 1}, {"Overdrive", 1},
    {"Parametric Eq", 2}, {"Percussion OSC", 2}, {"Phaser", 3},
    {"PortamentoA", 1}, {"PortamentoB", 1}, {"Random generator", 1}, {"Random step generator", 1},
    {"Ring and amplitude modulator", 1}, {"Spectral Osc", 4}, {"Vocal filter", 3},
    {"Vocoder", 17}, {"Wave Wrapper", 1},
};

// Every legend of every type's panel, against the panel the program builds:
// on the face, off the name strip, a pixel clear of every item (captions
// and read-outs included) and of every other legend, clearly nearer its own
// item than any other; no legend repeats its button's caption, and
// connectors are spelt alike.
TEST(PanelLabels, EveryLegendStandsBesideItsItemAndClearOfAllElse) {
  ctltest::EnsureApplication();
  int types = 0, legends = 0;
  std::map<std::string, std::vector<std::string>> leftOut;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    ++types;
    const QRect face(0, 0, 250, FaceHeight(*type));
    const std::vector<QRect> items = BuiltItemRects(*type);
    ASSERT_EQ(items.size(), type->fItems.size()) << type->fDefName;
    std::vector<std::string> missing;
    const std::vector<imagegen::SPanelLabel> labels = imagegen::LayOutPanelLabels(*type, face.height(), &missing);
    for (const std::string& name : missing) leftOut[type->fHintText].push_back(name);
    legends += int(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      const imagegen::SPanelLabel& label = labels[i];
      const QRect r = label.fRect;
      const std::string what = std::string(type->fDefName) + " \"" + label.fText + "\"";
      ASSERT_LT(label.fRow, items.size()) << what;
      const SPanelItemRow& row = type->fItems[label.fRow];
      EXPECT_EQ(items[label.fRow], label.fItem) << what;
      // A pixel of the face between a legend and anything else.
      const QRect around = r.adjusted(-1, -1, 1, 1);
      // A connector's legend may touch the face's edge where nothing else
      // left it a place.
      const bool connector = IsConnector(row.fClass);
      EXPECT_TRUE((connector ? face : face.adjusted(1, 1, -1, -1)).contains(r)) << what << " leaves the face";
      EXPECT_FALSE(around.intersects(QRect(0, 0, 82, 11))) << what << " on the name strip";
      EXPECT_EQ(imagegen::LabelTextBounds(label.fText).size(), r.size()) << what;
      // Nearer its own items than any other as a reader sees them, so that
      // a reader can tell which one it names: by two pixels than an item
      // with a name of its own to be taken for (a control, a connector, a
      // read-out), by one than a display; not over two such items side by
      // side, nor where a legend of another would stand.
      const std::set<size_t> named = NamedItems(*type, label.fRow);
      auto seen = [&](size_t k) { return SeenDistance(r, type->fItems[k].fClass, items[k]); };
      size_t own = label.fRow;
      for (size_t k : named)
        if (seen(k) < seen(own)) own = k;
      for (size_t k = 0; k < items.size(); ++k) {
        EXPECT_FALSE(around.intersects(items[k])) << what << " touches " << type->fItems[k].fMember;
        if (named.count(k) != 0) continue;
        const bool nameable = IsNamed(type->fItems[k].fClass);
        // A connector's legend need only stand strictly nearer its
        // connector, where the full margin left it without a place, and
        // may stand as near a button (which shows its caption) as to its
        // connector when it stands where the connector's legend would.
        const EPanelItemClass other = type->fItems[k].fClass;
        const bool button = other >= EPanelItemClass::kUpDownButton && other <= EPanelItemClass::kVerticalBitmapRadioButton;
        const double margin = connector && button && WhereALegendOf(r, items[own]) ? 0 : connector ? 0.01 : nameable ? 2 : 1;
        EXPECT_GE(seen(k), seen(own) + margin)
            << what << " is nearly as near to " << type->fItems[k].fMember << " as to its " << row.fMember;
        if (nameable) {
          EXPECT_FALSE(OverBoth(r, items[own], items[k]))
              << what << " stands over " << type->fItems[k].fMember << " as over its " << row.fMember;
          // Away from where its own item's legend would stand, it reads as
          // the legend of another it stands over, unless that one is
          // clearly (eight pixels) farther.
          const double reach = WhereALegendOf(r, items[own]) ? 3 : std::max(3.0, seen(own) + 8);
          EXPECT_FALSE(WhereALegendOf(r, items[k], reach))
              << what << " stands where a legend of " << type->fItems[k].fMember << " would";
        }
      }
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(around.intersects(labels[j].fRect)) << what << " touches \"" << labels[j].fText << "\"";
      const std::vector<std::string> words = imagegen::LegendNameWords(label.fText);
      for (const std::string& caption : Captions(row)) {
        EXPECT_NE(caption, Upper(label.fText)) << what << " repeats its button's caption";
        EXPECT_NE(caption, Upper(words.back())) << what << " ends in its button's caption";
      }
      if (IsConnector(row.fClass)) EXPECT_TRUE(IsConnectorSpelling(label.fText)) << what;
      else EXPECT_FALSE(IsConnectorSpelling(label.fText)) << what << " names a control like a connector";
    }
  }
  EXPECT_EQ(109, types);
  EXPECT_GT(legends, 400);
  std::map<std::string, int> counts;
  for (const auto& [type, names] : leftOut) {
    counts[type] = int(names.size());
    const auto known = kLeftOut.find(type);
    std::string list;
    for (const std::string& name : names) list += " \"" + name + "\"";
    EXPECT_LE(int(names.size()), known != kLeftOut.end() ? known->second : 0) << type << " leaves out" << list;
  }
  for (const auto& [type, count] : kLeftOut) EXPECT_EQ(count, counts[type]) << type << " places more now";
}

// The legends that still stand less than two pixels nearer their own item
// than another (most of them a connector's, boxed in by a neighbour, placed
// by the generator's looser rules for connectors). A new one fails below,
// naming it and the other item; the list shrinks as panels make room.
const std::set<std::string> kShortOfTwoPixels = {
    "AHD-Env fIInp2", "AHD-Env fIInp3", "EqShelving fIInp0", "EqShelving fOOut0", "EventSeq fIInp1", "Expander fOOut0",
    "FilterE fCSlope", "FilterE fOOut0", "FilterF fCSlope", "FilterF fOOut0", "OscC fOOut0",
};

// Every legend is at least two pixels nearer the item it names (a control
// or a read-out showing its value, a connector) than any other item of the
// panel, whatever that is, as a reader sees them: the blank pixels between
// the legend and the item (a knob by its round body). Between two
// connectors, whose middles a reader compares, its middle is also two
// pixels nearer its own connector's middle: a legend between two jacks can
// be a pixel from one and three from the other yet stand midway between.
TEST(PanelLabels, EveryLegendIsTwoPixelsNearerItsOwnItemThanAnyOther) {
  ctltest::EnsureApplication();
  constexpr double kClearlyNearer = 2;
  int legends = 0;
  std::set<std::string> shortOf;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    const std::vector<QRect> items = BuiltItemRects(*type);
    ASSERT_EQ(items.size(), type->fItems.size()) << type->fDefName;
    for (const imagegen::SPanelLabel& label : imagegen::LayOutPanelLabels(*type, FaceHeight(*type))) {
      ++legends;
      const QRect& r = label.fRect;
      const std::string key = std::string(type->fDefName) + " " + type->fItems[label.fRow].fMember;
      const std::set<size_t> named = NamedItems(*type, label.fRow);
      auto seen = [&](size_t k) { return SeenDistance(r, type->fItems[k].fClass, items[k]); };
      auto middles = [&](size_t k) {
        const QRect& item = items[k];
        return std::hypot(r.left() + r.width() / 2.0 - item.left() - item.width() / 2.0,
                          r.top() + r.height() / 2.0 - item.top() - item.height() / 2.0);
      };
      double own = 1e9;
      for (size_t k : named) own = std::min(own, seen(k));
      const bool connector = IsConnector(type->fItems[label.fRow].fClass);
      for (size_t k = 0; k < items.size(); ++k) {
        if (named.count(k) != 0) continue;
        const bool clear = seen(k) >= own + kClearlyNearer &&
                           !(connector && IsConnector(type->fItems[k].fClass) && middles(k) < middles(label.fRow) + kClearlyNearer);
        if (clear) continue;
        shortOf.insert(key);
        EXPECT_EQ(1u, kShortOfTwoPixels.count(key))
            << type->fDefName << " \"" << label.fText << "\" stands " << own << " blank pixels from its " << type->fItems[label.fRow].fMember
            << " (middles " << middles(label.fRow) << " apart) and " << seen(k) << " from " << type->fItems[k].fMember
            << " (middles " << middles(k) << " apart)";
      }
    }
  }
  EXPECT_GT(legends, 400);
  for (const std::string& key : kShortOfTwoPixels) EXPECT_EQ(1u, shortOf.count(key)) << key << " stands clear now";
}

// The legends that do not yet pair with their own jack alone, by the
// measure below. A new one fails, naming what it does; the list shrinks as
// panels make room.
const std::set<std::string> kNotPairedAlone = {
    "AHD-Env fOOut1", "Compressor fIInp0", "CtrlSeq fIInp1", "CtrlSeq fOOut0", "CtrlSeq fOOut2", "EqShelving fIInp0",
    "EqShelving fOOut0", "Expander fIInp0", "Mixer fIInp0", "Mixer fIInp1", "Mixer fIInp2", "Mod-Env fIInp0",
    "Mod-Env fOOut1", "NoteSeqA fIInp1", "NoteSeqA fOOut0", "NoteSeqA fOOut3", "NoteSeqB fIInp1", "NoteSeqB fOOut0",
    "NoteSeqB fOOut3", "NoteVelScal fIInp1", "OscA fIInp2", "OscB fIInp1", "Sample&Hold fIInp0",
};

// Each legend pairs with its own jack at a glance:
// - no legend stands in the gap between two jacks (in one row or column,
//   at most 45 pixels apart, nothing between them) but its own jack's, and
//   there it stands eight blank pixels or more from the other jack, so it
//   reads as standing by its own rather than between the two;
// - a gap between two jacks holds one legend: two there read as a pair
//   ("IN OUT") between the jacks, or one stacked over the other;
// - no two legends read as one: side by side on a line they stand more
//   than a word space apart (five blank columns), one above the other three
//   blank rows apart;
// - none stands flush on the face's lower edge.
TEST(PanelLabels, EveryLegendPairsWithItsOwnJackAlone) {
  ctltest::EnsureApplication();
  constexpr int kPairedJacks = 45, kClearlyFarther = 8, kApartOnLine = 5, kApartStacked = 3;
  std::set<std::string> notPaired;
  int gaps = 0;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    const int height = FaceHeight(*type);
    const std::vector<QRect> items = BuiltItemRects(*type);
    ASSERT_EQ(items.size(), type->fItems.size()) << type->fDefName;
    struct SGap {
      QRect fRect;
      size_t fA, fB;
    };
    std::vector<SGap> jackGaps;
    for (size_t a = 0; a < items.size(); ++a)
      for (size_t b = a + 1; b < items.size(); ++b) {
        if (!IsConnector(type->fItems[a].fClass) || !IsConnector(type->fItems[b].fClass)) continue;
        const QRect gap = imagegen::GapBetweenJacks(items[a], items[b]);
        if (gap.isEmpty() || Distance2(items[a], items[b]) > kPairedJacks * kPairedJacks) continue;
        if (std::none_of(items.begin(), items.end(), [&](const QRect& item) { return item.intersects(gap); }))
          jackGaps.push_back({gap, a, b});
      }
    gaps += int(jackGaps.size());
    const std::vector<imagegen::SPanelLabel> labels = imagegen::LayOutPanelLabels(*type, height);
    for (size_t i = 0; i < labels.size(); ++i) {
      const QRect& r = labels[i].fRect;
      const std::string key = std::string(type->fDefName) + " " + type->fItems[labels[i].fRow].fMember;
      const std::string what = std::string(type->fDefName) + " \"" + labels[i].fText + "\"";
      std::vector<std::string> faults;
      if (r.bottom() >= height - 1) faults.push_back("stands flush on the face's lower edge");
      for (const SGap& gap : jackGaps) {
        if (!gap.fRect.intersects(r)) continue;
        const std::string pair = std::string(type->fItems[gap.fA].fMember) + " and " + type->fItems[gap.fB].fMember;
        if (labels[i].fRow != gap.fA && labels[i].fRow != gap.fB) {
          faults.push_back("stands between " + pair);
          continue;
        }
        const size_t other = labels[i].fRow == gap.fA ? gap.fB : gap.fA;
        if (Distance2(r, items[other]) < kClearlyFarther * kClearlyFarther)
          faults.push_back("stands between " + pair + ", nearly as near " + type->fItems[other].fMember);
        for (size_t j = 0; j < labels.size(); ++j)
          if (j != i && gap.fRect.intersects(labels[j].fRect))
            faults.push_back("shares the gap between " + pair + " with \"" + labels[j].fText + "\"");
      }
      for (size_t j = 0; j < labels.size(); ++j) {
        if (j == i) continue;
        const QRect& o = labels[j].fRect;
        const bool line = o.top() <= r.bottom() && o.bottom() >= r.top();
        const bool stacked = o.left() <= r.right() && o.right() >= r.left();
        const int blank = int(std::lround(std::sqrt(double(Distance2(r, o)))));
        if ((line && blank < kApartOnLine) || (stacked && blank < kApartStacked))
          faults.push_back("reads as one with \"" + labels[j].fText + "\", " + std::to_string(blank) + " pixels apart");
      }
      if (faults.empty()) continue;
      notPaired.insert(key);
      if (kNotPairedAlone.count(key) != 0) continue;
      for (const std::string& fault : faults) ADD_FAILURE() << what << " (" << key << ") " << fault;
    }
  }
  EXPECT_GT(gaps, 100);
  for (const std::string& key : kNotPairedAlone) EXPECT_EQ(1u, notPaired.count(key)) << key << " pairs with its jack alone now";
}

// Every legend prints whole words of its item's name or of the table.
TEST(PanelLabels, LegendsAreWholeWordsOrShortNames) {
  ctltest::EnsureApplication();
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    for (const imagegen::SPanelLabel& label :
         imagegen::LayOutPanelLabels(*type, type->fPanelHight * 15 - 6)) {
      std::string bad;
      const bool whole = IsWholeWordsOf(label.fText, label.fName, &bad);
      EXPECT_TRUE(whole) << type->fDefName << " \"" << label.fText << "\": " << bad;
    }
  }
}

// The table's forms of names the panels print.
TEST(PanelLabels, NamesTakeTheirWholeWordsThenTheirShortNames) {
  const struct {
    const char* fName;
    std::vector<std::string> fForms;
  } kCases[] = {
      {"Freq coars", {"FREQ COARSE", "FREQ CRS"}},
      {"Pulse wdth", {"PULSE WIDTH", "PW"}},
      {"Pulse w MA", {"PULSE WIDTH MOD", "PW MOD"}},
      {"FM amount", {"FM AMOUNT", "FM AMT"}},
      {"Level 3", {"LEVEL 3", "LEV3"}},
      {"Note Bb", {"NOTE Bb"}},
      {"Slope", {"SLOPE", "SLP"}},
      {"Freq MA 1", {"FREQ MOD 1", "FREQ MOD1"}},
      {"Freq fine", {"FREQ FINE", "FINE"}},
      {"In:Level", {"IN LEVEL", "IN LEV"}},
      {"Mute", {"MUTE"}},
      {"IN 2", {"IN 2", "IN2"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.fForms, imagegen::LegendForms(c.fName)) << c.fName;
}

// Names come from the tables: the ADSR envelope's controls carry their
// parameter names, in one of the names' forms, every one of its four
// knobs too, its jacks their numbers.
TEST(PanelLabels, NamesComeFromTheTypeTable) {
  ctltest::EnsureApplication();
  const SModuleTypeTable* adsr = imagegen::TypeOfFace(442);
  ASSERT_NE(nullptr, adsr);
  EXPECT_EQ(20, adsr->fType);
  std::map<std::string, std::string> printed;
  for (const imagegen::SPanelLabel& label : imagegen::LayOutPanelLabels(*adsr, FaceHeight(*adsr))) {
    const std::vector<std::string> forms = imagegen::LegendForms(label.fName);
    EXPECT_NE(forms.end(), std::find(forms.begin(), forms.end(), label.fText)) << label.fName;
    printed[label.fName] = label.fText;
  }
  for (const char* name : {"Atk type", "Attack", "Decay", "Sustain", "Release", "Invert"})
    EXPECT_EQ(1u, printed.count(name)) << name;
  for (const char* name : {"IN1", "IN2", "IN3", "IN4", "OUT1", "OUT2"}) EXPECT_EQ(name, printed[name]);
  EXPECT_EQ(nullptr, imagegen::TypeOfFace(478));  // a face no type wears
}

// A button whose caption says its name carries no legend repeating it: the
// LFO's "Mono", the mixer's "-6dB", the key quantizer's "Bb" (its "Note
// Bb"); one whose caption is short for its name keeps its legend (the
// filter's "GC", gain compensation).
TEST(PanelLabels, AButtonShowingItsNameCarriesNoLegend) {
  ctltest::EnsureApplication();
  const struct {
    uint32_t fFace;
    const char* fName;
    bool fWanted;  // placed, or left out for want of room
  } kCases[] = {{461, "Mono", false}, {475, "-6dB", false}, {492, "Note Bb", false}, {402, "Gain comp", true}};
  for (const auto& c : kCases) {
    const SModuleTypeTable* type = imagegen::TypeOfFace(c.fFace);
    ASSERT_NE(nullptr, type) << c.fFace;
    std::vector<std::string> leftOut;
    bool wanted = false;
    for (const imagegen::SPanelLabel& label : imagegen::LayOutPanelLabels(*type, FaceHeight(*type), &leftOut))
      wanted = wanted || label.fName == c.fName;
    const std::string whole = imagegen::LegendForms(c.fName).front();
    wanted = wanted || std::find(leftOut.begin(), leftOut.end(), whole) != leftOut.end();
    EXPECT_EQ(c.fWanted, wanted) << type->fDefName << " " << c.fName;
  }
}

// The legends are in the panels' small text face, readable at 1:1: capitals
// at least six pixels high, drawn inside the bounds the layout reserves.
TEST(PanelLabels, LegendFaceIsReadableAndInkStaysInItsBounds) {
  ctltest::EnsureApplication();
  const QRect bounds = imagegen::LabelTextBounds("FREQ MOD 1");
  EXPECT_GE(bounds.height(), 6);
  EXPECT_GT(imagegen::LabelTextWidth("OUT"), imagegen::LabelTextWidth("IN"));
  QImage image(bounds.width() + 4, bounds.height() + 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  imagegen::DrawLabelText(image, 2, 2, "FREQ MOD 1", qRgb(0, 0, 0));
  QRect inked;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 0)) inked |= QRect(x, y, 1, 1);
  EXPECT_EQ(QRect(QPoint(2, 2), bounds.size()), inked);
}


// A text as the legend face prints it: its ink, one row of characters per
// pixel row, '#' inked.
std::vector<std::string> Ink(const std::string& text) {
  const QRect bounds = imagegen::LabelTextBounds(text);
  QImage image(bounds.width(), bounds.height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  imagegen::DrawLabelText(image, 0, 0, text, qRgb(0, 0, 0));
  std::vector<std::string> rows(size_t(image.height()), std::string(size_t(image.width()), '.'));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 0)) rows[size_t(y)][size_t(x)] = '#';
  return rows;
}

// A printed text read back as a reader reads it at 1:1: glyphs are the runs
// of inked columns, words part at two blank columns or more; each glyph is
// the character whose own print it matches pixel for pixel, and no other
// character of the face is within a pixel of it.
std::string ReadBack(const std::vector<std::string>& ink, const std::string& alphabet) {
  std::map<char, std::vector<std::string>> prints;
  for (char c : alphabet) prints[c] = Ink(std::string(1, c));
  const size_t width = ink.empty() ? 0 : ink[0].size();
  auto blank = [&](size_t x) {
    return std::all_of(ink.begin(), ink.end(), [&](const std::string& row) { return row[x] == '.'; });
  };
  std::string text;
  size_t x = 0, gap = 0;
  while (x < width) {
    if (blank(x)) {
      ++gap;
      ++x;
      continue;
    }
    if (!text.empty() && gap >= 2) text += ' ';
    gap = 0;
    size_t end = x;
    while (end < width && !blank(end)) ++end;
    char best = '?';
    int bestDiff = 1 << 20, secondDiff = 1 << 20;
    for (const auto& [c, print] : prints) {
      int diff = 0;
      if (print[0].size() != end - x || print.size() > ink.size()) {
        diff = 1 << 10;
      } else {
        for (size_t y = 0; y < ink.size(); ++y)
          for (size_t k = 0; k < end - x; ++k) {
            const size_t top = ink.size() - print.size();  // prints stand on the baseline
            const char want = y >= top ? print[y - top][k] : '.';
            diff += ink[y][x + k] != want;
          }
      }
      if (diff < bestDiff) {
        secondDiff = bestDiff;
        bestDiff = diff;
        best = c;
      } else {
        secondDiff = std::min(secondDiff, diff);
      }
    }
    text += bestDiff == 0 && secondDiff >= 2 ? best : '?';
    x = end;
  }
  return text;
}

// Every legend reads as written at 1:1: each of its characters is one the
// face draws, and its print read back glyph by glyph gives the legend,
// with no character nearly another ("TIME5" not "TIMES", "IN3" not "IN8").
TEST(PanelLabels, EveryLegendReadsAsWrittenAtOneToOne) {
  ctltest::EnsureApplication();
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789b+-/#.:";
  int digits = 0;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    for (const imagegen::SPanelLabel& label : imagegen::LayOutPanelLabels(*type, FaceHeight(*type))) {
      for (char c : label.fText) EXPECT_TRUE(imagegen::LegendFaceHas(c)) << type->fDefName << " \"" << label.fText << "\"";
      std::string squeezed;  // stems of several blanks read as one
      for (char c : label.fText)
        if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
      EXPECT_EQ(squeezed, ReadBack(Ink(label.fText), alphabet)) << type->fDefName;
      digits += std::any_of(label.fText.begin(), label.fText.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    }
  }
  EXPECT_GT(digits, 100);
  for (const char* text : {"TIME5", "TIMES", "IN3", "IN8", "REL", "AEL", "S5", "O0", "I1", "B8", "Z2"})
    EXPECT_EQ(text, ReadBack(Ink(text), alphabet));
  // What tells the characters a small outline face printed alike: a pixel
  // of the glyph's ink box inked in one and blank in the other.
  const struct {
    char fInked, fBlank;
    int fX, fY;
  } kTells[] = {
      {'5', 'S', 0, 0},  // the 5's square corner
      {'5', 'S', 0, 2},  // and its straight stroke down to the bowl
      {'8', '3', 0, 1},  // the 8's closed left side
      {'R', 'A', 0, 0},
      {'0', 'O', 2, 2},
  };
  for (const auto& tell : kTells) {
    EXPECT_EQ('#', Ink(std::string(1, tell.fInked))[size_t(tell.fY)][size_t(tell.fX)]) << tell.fInked;
    EXPECT_EQ('.', Ink(std::string(1, tell.fBlank))[size_t(tell.fY)][size_t(tell.fX)]) << tell.fBlank;
  }
}

// The panel's bounds, in face coordinates: the frame round the face is
// three pixels wide.
QRect PanelBounds(const SModuleTypeTable& type) { return QRect(-3, -3, 256, type.fPanelHight * 15); }

// No item draws outside its panel, and no button, with its frame and its
// caption, over the panel's frame, where the edge would cut it.
TEST(PanelLabels, EveryItemDrawsWithinItsPanel) {
  ctltest::EnsureApplication();
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    const std::vector<QRect> items = BuiltItemRects(*type);
    ASSERT_EQ(items.size(), type->fItems.size()) << type->fDefName;
    const QRect face(0, 0, 250, FaceHeight(*type));
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string what = std::string(type->fDefName) + " " + type->fItems[i].fMember;
      EXPECT_TRUE(PanelBounds(*type).contains(items[i])) << what << " draws outside the panel";
      const EPanelItemClass kind = type->fItems[i].fClass;
      if (kind >= EPanelItemClass::kUpDownButton && kind <= EPanelItemClass::kVerticalBitmapRadioButton) {
        EXPECT_TRUE(face.contains(items[i])) << what << " lies over the panel's frame";
      }
    }
  }
}

// Every connector of every type carries its legend: it is all that tells
// a reader where a cable goes.
TEST(PanelLabels, EveryConnectorHasALegend) {
  ctltest::EnsureApplication();
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    std::set<size_t> named;
    for (const imagegen::SPanelLabel& label : imagegen::LayOutPanelLabels(*type, FaceHeight(*type))) named.insert(label.fRow);
    for (size_t i = 0; i < type->fItems.size(); ++i)
      if (IsConnector(type->fItems[i].fClass)) {
        EXPECT_EQ(1u, named.count(i)) << type->fDefName << " " << type->fItems[i].fMember << " has no legend";
      }
  }
}

}  // namespace
