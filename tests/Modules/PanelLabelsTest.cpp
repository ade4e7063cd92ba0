// The legends the image generator prints on the panel faces, checked
// against the panels the program builds from the same type tables: every
// legend lies on the face, a pixel clear of its edge, of every item the
// built panel holds, of the name strip and of the other legends; it prints
// whole words or the table's short names; the names left out are known.

#include <gtest/gtest.h>

#include <QRect>
#include <cctype>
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
// at (-1, -1) and its face at the panel's (3, 3).
std::vector<QRect> BuiltItemRects(const CModule& module) {
  std::vector<QRect> rects;
  const CLocalRect panel = module.GetRect();
  for (uint16_t i = 0; i < module.CountSubViews(); ++i) {
    const CLocalRect r = module.GetSubView(i)->GetRect();
    rects.emplace_back(r.fLeft - panel.fLeft - 3, r.fTop - panel.fTop - 3, r.GetWidth(), r.GetHeight());
  }
  return rects;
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

// How many names each type leaves out: where no side of an item has room
// even for the short name (the step rows of the sequencers, the knob rows
// of the mixers and banks). A new omission fails here, with its names; a
// count falls when a panel makes room.
const std::map<std::string, int> kLeftOut = {
    {"1-4Switch", 1},    {"2to1Fade", 1},     {"4-1Switch", 2},   {"AD-Env", 2},      {"ADSR-Env", 3},
    {"AHD-Env", 5},      {"Clip", 1},         {"ClkDiv", 2},      {"ClkDivFix", 2},   {"Compressor", 7},
    {"ControlMixer", 7}, {"CtrlSeq", 17},     {"Delay", 1},       {"Digitizer", 4},   {"DrumSynth", 7},
    {"EqMid", 2},        {"EqShelving", 2},   {"EventSeq", 36},   {"Expander", 8},    {"Filter Bank", 6},
    {"FilterA", 1},      {"FilterB", 1},      {"FilterC", 1},     {"FilterD", 1},     {"FilterE", 6},
    {"FilterF", 4},      {"FormantOsc", 4},   {"KeyQuant", 10},   {"KeybSplit", 1},   {"LFOA", 3},
    {"LFOB", 3},         {"LFOC", 2},         {"LFOSlvA", 3},     {"LFOSlvB", 1},     {"LFOSlvC", 1},
    {"LFOSlvD", 1},      {"LFOSlvE", 1},      {"LogicProc", 1},   {"MasterOsc", 4},   {"Mixer", 9},
    {"Mod-Env", 6},      {"Multi-Env", 7},    {"NoteDetect", 2},  {"NoteQuant", 2},   {"NoteScaler", 1},
    {"NoteSeqA", 24},    {"NoteSeqB", 23},    {"NoteVelScal", 5}, {"OscA", 5},        {"OscB", 4},
    {"OscC", 3},         {"OscSineBank", 16}, {"OscSlvA", 4},     {"OscSlvB", 3},     {"OscSlvE", 1},
    {"OscSlvFM", 3},     {"Overdrive", 1},    {"PartialGen", 1},  {"PatternGen", 1},  {"PercOsc", 2},
    {"Phaser", 6},       {"PortamentoA", 1},  {"PortamentoB", 1}, {"RandomGen", 1},   {"RingMod", 1},
    {"RndStepGen", 1},   {"Smooth", 1},       {"SpectralOsc", 8}, {"VocalFilter", 3}, {"Vocoder", 15},
    {"WaveWrap", 1},
};

TEST(PanelLabels, EveryLegendIsOnTheFaceClearOfItemsAndOtherLegends) {
  ctltest::EnsureApplication();
  int types = 0, legends = 0;
  std::map<std::string, std::vector<std::string>> leftOut;
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    ++types;
    CModuleTypeDescriptor descriptor(*type);
    std::unique_ptr<CModule> module(descriptor.BuildNewModule());
    ASSERT_NE(nullptr, module) << type->fDefName;
    const int faceHeight = type->fPanelHight * 15 - 6;
    const QRect face(0, 0, 250, faceHeight);
    std::vector<QRect> items = BuiltItemRects(*module);
    for (const QRect& item : imagegen::PanelItemRects(*type)) items.push_back(item);
    std::vector<std::string> missing;
    const std::vector<imagegen::SPanelLabel> labels =
        imagegen::LayOutPanelLabels(*type, faceHeight, &missing);
    for (const std::string& name : missing) leftOut[type->fDefName].push_back(name);
    legends += int(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      const QRect r = labels[i].fRect;
      // A pixel of the face between a legend and anything else.
      const QRect around = r.adjusted(-1, -1, 1, 1);
      const std::string what = std::string(type->fDefName) + " \"" + labels[i].fText + "\"";
      EXPECT_TRUE(face.adjusted(1, 1, -1, -1).contains(r)) << what << " touches the face's edge";
      EXPECT_FALSE(around.intersects(QRect(0, 0, 82, 11))) << what << " on the name strip";
      EXPECT_EQ(imagegen::LabelTextBounds(labels[i].fText).size(), r.size()) << what;
      for (const QRect& item : items)
        EXPECT_FALSE(around.intersects(item)) << what << " touches an item";
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(around.intersects(labels[j].fRect))
            << what << " touches \"" << labels[j].fText << "\"";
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
    EXPECT_LE(int(names.size()), known != kLeftOut.end() ? known->second : 0)
        << type << " leaves out" << list;
  }
  for (const auto& [type, count] : kLeftOut)
    EXPECT_EQ(count, counts[type]) << type << " places more now";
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
      {"Level 3", {"LEVEL 3", "LEV 3", "LEV3"}},
      {"Slope", {"SLOPE", "SLP"}},
      {"Freq MA 1", {"FREQ MOD 1", "FREQ MOD1"}},
      {"In:Level", {"IN LEVEL", "IN LEV"}},
      {"Mute", {"MUTE"}},
      {"IN 2", {"IN 2", "IN2"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.fForms, imagegen::LegendForms(c.fName)) << c.fName;
}

// Names come from the tables: the ADSR envelope's controls carry their
// parameter names, its jacks IN and OUT names. Its decay and sustain knobs
// sit between read-outs and knobs with no room for a legend (see kLeftOut).
TEST(PanelLabels, NamesComeFromTheTypeTable) {
  ctltest::EnsureApplication();
  const SModuleTypeTable* adsr = imagegen::TypeOfFace(442);
  ASSERT_NE(nullptr, adsr);
  EXPECT_EQ(20, adsr->fType);
  std::vector<std::string> texts;
  for (const imagegen::SPanelLabel& label : imagegen::LayOutPanelLabels(*adsr, adsr->fPanelHight * 15 - 6))
    texts.push_back(label.fText);
  auto has = [&](const std::string& prefix) {
    for (const std::string& t : texts)
      if (t.rfind(prefix, 0) == 0) return true;
    return false;
  };
  for (const char* name : {"ATTACK TYPE", "ATTACK", "RELEASE", "INVERT", "IN 2", "OUT 1"})
    EXPECT_TRUE(has(name)) << name;
  EXPECT_EQ(nullptr, imagegen::TypeOfFace(478));  // a face no type wears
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

}  // namespace
