// The editor's resource file holds what the editor's code reads: every
// dialog with the item numbers and kinds its code builds on, the bitmaps
// at the sizes and layouts the drawing code copies from, the cursors, the
// menus with their command ids, the texts and alerts; and every text,
// dialog and cursor id written in the program's sources.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Graphics/Bitmap.h"
#include "Core/Graphics/BitmapDest.h"
#include "Core/Graphics/BitmapUtils.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Interface/PortMenu.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "Core/Foundation/StringResource.h"
#include "portable/Modules/ModuleTypeCatalog.h"
#include "portable/Toolbar/TabView.h"
#include "portable/Utility/CursorResourceFormat.h"
#include "support/AssertionRecorder.h"
#include "support/TestResources.h"

using namespace NSRavlin;

namespace {

uint32_t TypeCode(const char* type) {
  return uint32_t(uint8_t(type[0])) << 24 | uint32_t(uint8_t(type[1])) << 16 | uint32_t(uint8_t(type[2])) << 8 |
         uint32_t(uint8_t(type[3]));
}

const std::vector<unsigned char>* Find(const char* type, int16_t id) {
  return MacFindResource(MacGetApplicationResFile(), TypeCode(type), id);
}

class EditorResources : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::UseApplicationResourceFile()); }
};

// ---------------------------------------------------------------- dialogs

// Item kinds, one letter per item from item 1: B push button, C check box,
// R radio button, S static text (group boxes too: their title), E edit
// field, I icon; user items: P pop-up, A up-down arrows, G progress bar,
// U list or frame drawn by the dialog.
struct SDialogCase {
  int16_t fID;
  const char* fWhat;
  std::string fKinds;
};

std::string Repeat(const std::string& kinds, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += kinds;
  return out;
}

const SDialogCase kDialogs[] = {
    {128, "bank upload", "BBBBSPUGSSB"},
    {129, "bank download", "BBBBSPUGSSBSSB"},
    {130, "about box", "BSSS"},
    // 3 voices group, 4..7 requested text, edit, arrows, current voices; 8..14
    // velocity range; 15..21 key range; 22..24 pedal; 25..28 bend; 29..34
    // portamento; 35..40 octave shift; 41..47 load; 48..50 retrigger; 51.
    {131, "patch settings",
     "BB" "SSEAS" "SSEASEA" "SSEASEA" "SRR" "SEAS" "SRRSEA" "SRRRRR" "SSSSSSS" "SCC" "B"},
    // 3, 4 name; 5..14 clock; 15..19 master tune; 20..22 keyboard mode; 23, 24;
    // 25..27 knob mode; 28..30 pedal; 31..33 program change; 34..40 velocity;
    // 41 channels group, then per slot text, edit, arrows, check box.
    {132, "synth settings",
     "BB" "SE" "SRRSEASEAS" "SEASS" "SRR" "CC" "SRR" "SRR" "SCC" "SSEASEA" "S" + Repeat("SEAC", 4)},
    {133, "options", "BBSRRRSRRRCCCR"},
    {134, "save in synth", "SPSSPBBUS"},
    {135, "save patch alert", "BBBBSI"},
    // 1..3 buttons, 4, 5 column labels, then per port label, input, output,
    // enable, status label, status text.
    {136, "MIDI setup", "BBBSS" + Repeat("SPPCSS", 4)},
    {137, "MIDI controller", "BBBU"},
};

struct SKindRule {
  char fLetter;
  CDialogItemInfo::EType fType;
  int fWidth;   // 0: any
  int fHeight;  // 0: any
};

const SKindRule kKindRules[] = {
    {'B', CDialogItemInfo::kPushButton, 0, 20}, {'C', CDialogItemInfo::kCheckBox, 0, 16},
    {'R', CDialogItemInfo::kRadioButton, 0, 16}, {'S', CDialogItemInfo::kStaticText, 0, 0},
    {'E', CDialogItemInfo::kEditText, 0, 16},   {'I', CDialogItemInfo::kIcon, 0, 0},
    {'P', CDialogItemInfo::kUserItem, 0, 20},   {'A', CDialogItemInfo::kUserItem, 13, 24},
    {'G', CDialogItemInfo::kUserItem, 0, 12},   {'U', CDialogItemInfo::kUserItem, 0, 0},
};

class DialogLayout : public EditorResources, public ::testing::WithParamInterface<SDialogCase> {};

TEST_P(DialogLayout, ItemsHaveTheNumbersAndKindsTheCodeBuildsOn) {
  const SDialogCase& c = GetParam();
  CDialogResource layout(nullptr, c.fID);
  ASSERT_EQ(layout.CountItems(), c.fKinds.size()) << c.fWhat;
  const CGlobalRect window = layout.GetClientRect();
  for (size_t i = 0; i < c.fKinds.size(); ++i) {
    const int16_t number = int16_t(i + 1);
    const CDialogItemInfo* item = layout.GetDialogItemInfo(number);
    ASSERT_NE(item, nullptr) << c.fWhat << " item " << number;
    const SKindRule* rule = nullptr;
    for (const SKindRule& r : kKindRules)
      if (r.fLetter == c.fKinds[i]) rule = &r;
    ASSERT_NE(rule, nullptr) << c.fKinds[i];
    EXPECT_EQ(item->fItemID, number);
    EXPECT_EQ(item->fType, rule->fType) << c.fWhat << " item " << number << " should be " << rule->fLetter;
    if (rule->fHeight) {
      EXPECT_EQ(item->fRect.GetHeight(), rule->fHeight) << c.fWhat << " item " << number;
    }
    if (rule->fWidth) {
      EXPECT_EQ(item->fRect.GetWidth(), rule->fWidth) << c.fWhat << " item " << number;
    }
    // Every item lies inside the window.
    EXPECT_LE(item->fRect.fRight, window.fRight - window.fLeft) << c.fWhat << " item " << number;
    EXPECT_LE(item->fRect.fBottom, window.fBottom - window.fTop) << c.fWhat << " item " << number;
  }
}

INSTANTIATE_TEST_SUITE_P(EditorDialogs, DialogLayout, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param.fID); });

// Group boxes are built from static texts and need their title.
TEST_F(EditorResources, GroupBoxesHaveTitles) {
  const struct {
    int16_t fDialog;
    std::vector<int16_t> fGroups;
  } groups[] = {
      {131, {3, 8, 15, 22, 25, 29, 35, 41, 48}},
      {132, {5, 15, 20, 25, 28, 31, 34, 41}},
      {133, {3, 7}},
  };
  for (const auto& g : groups) {
    CDialogResource layout(nullptr, g.fDialog);
    for (int16_t number : g.fGroups) {
      const CDialogItemInfo* item = layout.GetDialogItemInfo(number);
      ASSERT_NE(item, nullptr);
      EXPECT_NE(item->fString[0], 0) << "dialog " << g.fDialog << " group " << number;
    }
  }
}

// ---------------------------------------------------------------- bitmaps

struct SSize {
  int fWidth = 0;
  int fHeight = 0;
};

// The frame size of a baseline or progressive JPEG; 0 x 0 when unreadable.
SSize JpegSize(const std::vector<unsigned char>& data) {
  size_t at = 2;
  while (at + 9 < data.size()) {
    if (data[at] != 0xFF) return {};
    const unsigned char marker = data[at + 1];
    const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
    if (marker >= 0xC0 && marker <= 0xC2) {
      return {int(data[at + 7]) << 8 | data[at + 8], int(data[at + 5]) << 8 | data[at + 6]};
    }
    at += 2 + length;
  }
  return {};
}

struct SBitmapCase {
  int16_t fID;
  const char* fWhat;
  int fWidth, fHeight;
};

const SBitmapCase kBitmaps[] = {
    {254, "patch canvas tile", 256, 126},
    {274, "keyboard: 75 keys of 9 pixels", 676, 32},
    {317, "splash and about picture", 312, 227},
    {316, "knob floater icons and numbers", 99, 47},
    {212, "knob floater LED on", 7, 7},
    {217, "knob floater LED off", 7, 7},
    {265, "meter sheet: load strips at rows 0 and 6, meter strips at rows 12 to 34", 100, 35},
    {240, "cable toggle", 15, 15},
    {242, "cable toggle", 15, 15},
    {243, "cable toggle", 15, 15},
    {244, "cable toggle", 15, 15},
    {245, "cable toggle", 15, 15},
    {268, "cable toggle", 15, 15},
    {269, "cable toggle", 15, 15},
};

TEST_F(EditorResources, BitmapsHaveTheSizesTheDrawingCopiesFrom) {
  for (const SBitmapCase& c : kBitmaps) {
    const auto* jpeg = Find("JPEG", c.fID);
    ASSERT_NE(jpeg, nullptr) << c.fID << " " << c.fWhat;
    const SSize size = JpegSize(*jpeg);
    EXPECT_EQ(size.fWidth, c.fWidth) << c.fID << " " << c.fWhat;
    EXPECT_EQ(size.fHeight, c.fHeight) << c.fID << " " << c.fWhat;
  }
}

TEST_F(EditorResources, EveryNamedBitmapExists) {
  std::vector<int16_t> ids = {241, 314, 318, 319};
  for (int16_t id = 307; id <= 313; ++id) ids.push_back(id);   // module item images
  for (int16_t id = 419; id <= 508; ++id) ids.push_back(id);   // type bitmaps; 478 a spare
  for (int16_t id : ids) {
    const auto* jpeg = Find("JPEG", id);
    ASSERT_NE(jpeg, nullptr) << id;
    const SSize size = JpegSize(*jpeg);
    EXPECT_GT(size.fWidth, 0) << id;
    EXPECT_GT(size.fHeight, 0) << id;
  }
  EXPECT_NE(Find("RVTB", 318), nullptr);
  EXPECT_NE(Find("RVTB", 319), nullptr);
}

// Every picture the program draws, the splash among them, decodes within
// the decoder's limits (frame size, scans) at the frame size it declares.
TEST_F(EditorResources, EveryJpegDecodes) {
  int pictures = 0;
  for (int id = -32768; id <= 32767; ++id) {
    const auto* jpeg = Find("JPEG", int16_t(id));
    if (jpeg == nullptr) continue;
    ++pictures;
    const SSize size = JpegSize(*jpeg);
    for (uint8_t depth : {16, 32}) {
      CBitmapDest dest(depth, nullptr);
      std::unique_ptr<CABCBitmap> bitmap;
      EXPECT_NO_THROW(
          bitmap.reset(CBitmapUtils::LoadBitmapFromJPEGResource(&dest, TBitmapID(uint32_t(id)))))
          << id << " at " << int(depth);
      if (!bitmap) continue;
      EXPECT_EQ(bitmap->GetWidth(), size.fWidth) << id;
      EXPECT_EQ(bitmap->GetHeight(), size.fHeight) << id;
    }
  }
  EXPECT_GT(pictures, 100);
}

// ---------------------------------------------------------------- module type images

// A 24-bit BMP as the bitmap reader takes it ("RVTB"); empty when it is not one.
struct SBmp {
  int fWidth = 0, fHeight = 0;
  const std::vector<unsigned char>* fData = nullptr;
  size_t fPixels = 0, fRowBytes = 0;
  bool fBottomUp = true;

  explicit SBmp(const std::vector<unsigned char>* data) {
    if (data == nullptr || data->size() < 54) return;
    const std::vector<unsigned char>& b = *data;
    auto le32 = [&](size_t at) { return int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24); };
    if (b[0] != 'B' || b[1] != 'M' || (b[28] | b[29] << 8) != 24 || le32(30) != 0) return;
    const int w = le32(18), h = le32(22);
    fRowBytes = (size_t(w) * 3 + 3) & ~size_t(3);
    fPixels = size_t(le32(10));
    if (w <= 0 || h == 0 || fPixels + fRowBytes * size_t(std::abs(h)) > b.size()) return;
    fWidth = w;
    fHeight = std::abs(h);
    fBottomUp = h > 0;
    fData = data;
  }
  bool IsWhite(int x, int y) const {
    const size_t row = size_t(fBottomUp ? fHeight - 1 - y : y);
    const unsigned char* p = fData->data() + fPixels + row * fRowBytes + size_t(x) * 3;
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  }
};

// A type's bitmap is the face of its uncoloured panels, drawn over the
// inside of the panel frame: 250 x (rows * 15 - 6) for a type of `rows`.
int FaceHeight(int rows) { return rows * 15 - 6; }
constexpr int kFaceWidth = 250;

TEST_F(EditorResources, TypeBitmapsCoverTheirPanelsInside) {
  const struct {
    int16_t fID;
    int fRows;
  } faces[] = {
      {400, 5}, {401, 4}, {402, 6}, {403, 2}, {404, 2}, {405, 6}, {406, 6}, {407, 6}, {408, 4}, {409, 3},
      {410, 3}, {411, 3}, {412, 3}, {413, 4}, {414, 10}, {415, 3}, {416, 3}, {417, 3}, {418, 3}, {509, 2},
  };
  for (const auto& f : faces) {
    const auto* jpeg = Find("JPEG", f.fID);
    ASSERT_NE(jpeg, nullptr) << "type bitmap " << f.fID;
    EXPECT_EQ(JpegSize(*jpeg).fWidth, kFaceWidth) << f.fID;
    EXPECT_EQ(JpegSize(*jpeg).fHeight, FaceHeight(f.fRows)) << f.fID;
  }
}

// Every type of the editor's tables, against the faces the generator draws:
// an uncoloured panel paints its type's bitmap whole from the inside's
// corner, so a smaller one leaves the inside half painted and a larger one
// runs over the frame.
TEST_F(EditorResources, EveryTypeBitmapIsTheFaceOfItsPanel) {
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    if (type->fBitmapID == 0) continue;  // a panel without a face
    const auto* jpeg = Find("JPEG", int16_t(type->fBitmapID));
    ASSERT_NE(jpeg, nullptr) << type->fHintText << " bitmap " << type->fBitmapID;
    const SSize size = JpegSize(*jpeg);
    EXPECT_EQ(size.fWidth, kFaceWidth) << type->fHintText << " bitmap " << type->fBitmapID;
    EXPECT_EQ(size.fHeight, FaceHeight(type->fPanelHight))
        << type->fHintText << " bitmap " << type->fBitmapID << ", " << int(type->fPanelHight) << " rows";
  }
}

// The icons of the panels' bitmap buttons, drawn onto the button face (15
// rows: the face has 8 under its 3 top rows, the icon moves one pixel right
// and down when pressed). A radio group's bitmap stacks one 9-row icon per
// button, icon i in rows 9i to 9i + 8, whose last row falls on the bottom
// edge and must stay white (white leaves the face); an on/off button's is
// one icon drawn 4 rows down, so at most 7 rows. Either fits a face of
// button width - 5 columns.
constexpr int kIconCellRows = 9, kOnOffIconRows = 7, kFaceMargin = 5;

struct SButtonIconCase {
  int16_t fID;
  const char* fWhat;
  int fButtons;      // radio group's buttons; 0: an on/off button
  int fButtonWidth;  // 0: the module type chooses
};

const SButtonIconCase kButtonIcons[] = {
    {301, "oscillator waveforms", 4, 22},
    {302, "LFO waveforms", 5, 19},
    {303, "multistage envelope polarity", 3, 22},
    {304, "ADSR attack shape", 3, 22},
    {305, "envelope invert", 0, 25},
    {306, "vocoder voice", 0, 22},
    {307, "gain controller level shift", 0, 0},
    {308, "level shifter shift", 3, 0},
    {309, "diode type", 3, 0},
    {310, "shaper curve", 5, 0},
    {311, "sequencer loop", 0, 25},
    {312, "sequencer record", 0, 21},
    {313, "sequencer stop", 0, 21},
};

// Whether the icons of bitmap `id` fit `buttons` buttons (0: an on/off
// button) of `width` (0: any); adds a failure naming `what` when not.
void ExpectButtonIconsFit(int16_t id, int buttons, int width, const std::string& what) {
  const SBmp bmp(Find("RVTB", id));
  ASSERT_NE(bmp.fData, nullptr) << "button bitmap " << id << " " << what;
  if (width > 0) {
    EXPECT_LE(bmp.fWidth, width - kFaceMargin) << id << " " << what;
  }
  if (buttons == 0) {
    EXPECT_LE(bmp.fHeight, kOnOffIconRows) << id << " " << what;
    return;
  }
  ASSERT_EQ(bmp.fHeight, kIconCellRows * buttons) << id << " " << what;
  for (int i = 0; i < buttons; ++i) {
    const int last = kIconCellRows * i + kIconCellRows - 1;
    bool inked = false;
    for (int x = 0; x < bmp.fWidth; ++x) {
      EXPECT_TRUE(bmp.IsWhite(x, last)) << id << " icon " << i << " column " << x;
      for (int y = last - kIconCellRows + 1; y < last; ++y) inked |= !bmp.IsWhite(x, y);
    }
    EXPECT_TRUE(inked) << id << " icon " << i << " is empty";
  }
}

TEST_F(EditorResources, EveryButtonBitmapHoldsAnIconPerButton) {
  for (const SButtonIconCase& c : kButtonIcons) ExpectButtonIconsFit(c.fID, c.fButtons, c.fButtonWidth, c.fWhat);
}

// The editor's type tables as written: each type's bitmap, and each bitmap
// button's icons for the count and width its row gives.
TEST_F(EditorResources, EveryImageTheModuleTypesNameFitsItsItem) {
  for (const SModuleTypeTable* type : CModuleTypeCatalog::kEditorTypes) {
    const std::string what = std::string("type ") + type->fHintText;
    EXPECT_NE(Find("JPEG", int16_t(type->fBitmapID)), nullptr) << what << " bitmap " << type->fBitmapID;
    for (const SPanelItemRow& row : type->fItems) {
      const std::string item = what + " " + row.fMember;
      switch (row.fClass) {
        case EPanelItemClass::kCheckBitmapButton:
          ExpectButtonIconsFit(int16_t(row.fBitmap), 0, row.fWidth, item);
          break;
        case EPanelItemClass::kHorizontalBitmapRadioButton:
        case EPanelItemClass::kVerticalBitmapRadioButton:
          ExpectButtonIconsFit(int16_t(row.fBitmap), row.fCount, row.fWidth, item);
          break;
        default:
          break;
      }
    }
  }
}

// The module icon strip: 16 x 15 icons, ten per row, type t at column t % 10
// and row t / 10; the highest type id 127 must fit.
TEST_F(EditorResources, ModuleIconStripHoldsACellForEveryType) {
  const auto* strip = Find("RVTB", 264);
  ASSERT_NE(strip, nullptr);
  ASSERT_GE(strip->size(), 54u);
  const std::vector<unsigned char>& b = *strip;
  auto le32 = [&](size_t at) { return int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24); };
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(b[28] | b[29] << 8, 24);  // 24-bit colours
  EXPECT_EQ(le32(30), 0);             // uncompressed
  constexpr int highestType = 127;
  EXPECT_EQ(le32(18), 10 * 16);
  EXPECT_GE(std::abs(le32(22)), (highestType / 10 + 1) * 15);
}

// ---------------------------------------------------------------- cursors

TEST_F(EditorResources, CursorsHaveAShapeAndAHotSpotInside) {
  namespace format = CursorResourceFormat;
  for (int16_t id : {128, 129, 130, 131, 132, 133, 134, 135, 138}) {
    const auto* cursor = Find(format::kCursorType, id);
    ASSERT_NE(cursor, nullptr) << id;
    ASSERT_EQ(cursor->size(), format::kCursorBytes) << id;
    bool anyDrawn = false;
    for (size_t i = format::kMaskOffset; i < format::kHotSpotOffset; ++i) anyDrawn |= (*cursor)[i] != 0;
    EXPECT_TRUE(anyDrawn) << id;
    const int v = (*cursor)[format::kHotSpotOffset] << 8 | (*cursor)[format::kHotSpotOffset + 1];
    const int h = (*cursor)[format::kHotSpotOffset + 2] << 8 | (*cursor)[format::kHotSpotOffset + 3];
    EXPECT_LT(v, format::kCursorSize) << id;
    EXPECT_LT(h, format::kCursorSize) << id;
  }
}

// ---------------------------------------------------------------- menus and texts

std::vector<uint32_t> CommandIDs(const char* script) {
  std::vector<uint32_t> ids;
  std::string item(std::strlen(script) + 1, '\0');
  const char* rest = CMenu::GetNextScriptItem(script, item.data());  // the title
  while (rest) {
    rest = CMenu::GetNextScriptItem(rest, item.data());
    const CMenuItemInfo info = CMenu::ParseScriptItem(item.c_str());
    if (info.fItemType != CMenuItemInfo::kTypeDivider) ids.push_back(info.fCommandID);
  }
  return ids;
}

TEST_F(EditorResources, MenusCarryTheCommandIDsTheApplicationHandles) {
  const struct {
    uint16_t fIndex;
    const char* fWhat;
    std::vector<uint32_t> fCommands;
  } menus[] = {
      {11, "File", {100, 101, 102, 103, 104, 105, 106, 115}},
      {2, "Edit", {200, 201, 202, 203, 204, 205}},
      {3, "Patch", {300, 304, 305, 404}},
      {4, "Synth", {400, 402, 403, 406}},
      {5, "Setup", {500, 501}},
      {10, "Tools", {1000, 1001, 1002, 1003}},
      {8, "Window (the window list is added at run time)", {}},
  };
  CStringResource scripts("RMNU", 128);
  for (const auto& m : menus) {
    ASSERT_TRUE(scripts.DebugDoesExist(m.fIndex)) << m.fWhat;
    char script[kMaxResourceStringLength + 1];
    scripts.GetString(m.fIndex, script, kMaxResourceStringLength);
    EXPECT_EQ(CommandIDs(script), m.fCommands) << m.fWhat << ": " << script;
  }
}

// Whether text id kind * 100000000 + resource * 1000 + index has a text.
bool TextExists(int32_t id) {
  static const char* const kTypes[] = {"RSTR", "RALR", "RMNU"};
  const int kind = id / 100000000;
  if (kind < 4 || kind > 6) return false;
  try {
    CStringResource resource(kTypes[kind - 4], int16_t(id / 1000 % 100000));
    return resource.DebugDoesExist(uint16_t(id % 1000));
  } catch (const XNotFound&) {
    return false;
  }
}

TEST_F(EditorResources, EveryNamedTextAndAlertExists) {
  std::vector<int32_t> ids = {400128015, 400128040, 400128041, 400128060, 400128061, 400128063, 400128070,
                              400128100, 400128101, 500128001, 500128003, 500128004, 500128006, 500128007,
                              500128008, 600128002, 600128003, 600128004, 600128005, 600128008, 600128010,
                              600128011};
  for (int32_t id = 400128020; id <= 400128034; ++id) ids.push_back(id);
  for (int32_t id : ids) EXPECT_TRUE(TextExists(id)) << id;
}

// The browser's two tabs share a row 77 pixels wide; each is as wide as
// its caption plus the margin, so both captions must fit it together.
TEST_F(EditorResources, TheBrowsersTabCaptionsFitTheirRow) {
  constexpr int kTabRowWidth = 77;
  CBitmap32 measure(1, 1);
  int width = 0;
  for (int32_t id : {400128061, 400128063}) {
    char caption[101] = {0};
    GetMaxedResourceString(id, caption, 100);
    EXPECT_NE(caption[0], 0) << id;
    width += measure.GetTextWidth(caption, kTabViewFont) + CTabView::kCaptionMargin;
  }
  EXPECT_LE(width, kTabRowWidth) << "the second tab is cut off";
}

// ---------------------------------------------------------------- ids the code uses

// The program's source folder: the first folder above the test program
// that holds src/ and tests/ (the build lies inside the source tree).
std::filesystem::path SourceFolder() {
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "src" / "Core") && std::filesystem::is_directory(dir / "tests" / "Core"))
      return dir / "src";
  }
  return {};
}

// Every source file of the program (tests may make up ids of their own).
std::vector<std::string> ProgramSources() {
  const std::filesystem::path src = SourceFolder();
  std::vector<std::string> texts;
  if (src.empty()) return texts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return texts;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Text ids of the editor's own lists: 9-digit numbers of kind 4, 5 or 6 and
// resource number 128 or above.
std::set<int32_t> TextIDs(const std::vector<std::string>& texts) {
  std::set<int32_t> ids;
  for (const std::string& text : texts) {
    for (size_t i = 0; i < text.size();) {
      if (!IsDigit(text[i]) || (i > 0 && IsWordChar(text[i - 1]))) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < text.size() && IsDigit(text[end])) ++end;
      if (end - i == 9 && (end == text.size() || !IsWordChar(text[end]))) {
        const int32_t id = std::stoi(text.substr(i, 9));
        const int kind = id / 100000000, resource = id / 1000 % 100000;
        if (kind >= 4 && kind <= 6 && resource >= 128 && resource < 1000) ids.insert(id);
      }
      i = end;
    }
  }
  return ids;
}

// The numbers written right after `opening` (spaces allowed) and followed
// by `closing` when it is not 0: `SetUserShape(` 133 `)`.
std::set<int32_t> NumbersAfter(const std::vector<std::string>& texts, const std::string& opening, char closing) {
  std::set<int32_t> ids;
  for (const std::string& text : texts) {
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
      size_t i = at + opening.size();
      while (i < text.size() && text[i] == ' ') ++i;
      const size_t first = i;
      while (i < text.size() && IsDigit(text[i])) ++i;
      const size_t last = i;
      while (i < text.size() && text[i] == ' ') ++i;
      if (last > first && (closing == 0 || (i < text.size() && text[i] == closing)))
        ids.insert(std::stoi(text.substr(first, last - first)));
    }
  }
  return ids;
}

// Layout ids written as the last argument of a dialog's base constructor.
std::set<int32_t> DialogIDs(const std::vector<std::string>& texts) {
  std::set<int32_t> ids;
  const std::string opening = "CModalDialog(";
  for (const std::string& text : texts) {
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
      const size_t close = text.find(')', at);
      const size_t comma = text.rfind(',', close);
      if (close == std::string::npos || comma == std::string::npos || comma < at) continue;
      const std::vector<std::string> one = {text.substr(comma, close - comma + 1)};
      for (int32_t id : NumbersAfter(one, ",", ')')) ids.insert(id);
    }
  }
  return ids;
}

TEST_F(EditorResources, EveryTextDialogAndCursorIdTheCodeUsesExists) {
  const std::vector<std::string> sources = ProgramSources();
  ASSERT_FALSE(sources.empty());
  // Text ids of the editor's own lists (resource numbers 128 and up).
  for (int32_t id : TextIDs(sources))
    EXPECT_TRUE(TextExists(id)) << "text " << id;
  // Dialogs built from a layout id written in the call.
  std::set<int32_t> dialogs = DialogIDs(sources);
  for (int32_t id = 128; id <= 137; ++id) dialogs.insert(id);
  for (int32_t id : dialogs) {
    EXPECT_NE(Find("DLOG", int16_t(id)), nullptr) << "dialog " << id;
    EXPECT_NE(Find("DITL", int16_t(id)), nullptr) << "dialog " << id;
  }
  for (int32_t id : NumbersAfter(sources, "SetUserShape(", ')'))
    EXPECT_NE(Find(CursorResourceFormat::kCursorType, int16_t(id)), nullptr) << "cursor " << id;
}

// Bitmap ids written in the program's drawing calls. The panel toolkit's
// images (button frames 229, steppers 249 and 267) come from the panel image
// families, which join the generator separately: enable this test with them.
TEST_F(EditorResources, EveryBitmapIdTheCodeUsesExists) {
  const std::vector<std::string> sources = ProgramSources();
  ASSERT_FALSE(sources.empty());
  for (int32_t id : NumbersAfter(sources, "TBitmapID(", ')')) {
    if (id == 0) continue;  // no bitmap
    EXPECT_TRUE(Find("JPEG", int16_t(id)) || Find("RVTB", int16_t(id))) << "bitmap " << id;
  }
  for (int32_t id : NumbersAfter(sources, "\"JPEG\",", 0))
    EXPECT_NE(Find("JPEG", int16_t(id)), nullptr) << "bitmap " << id;
  for (int32_t id : NumbersAfter(sources, "\"RVTB\",", 0))
    EXPECT_NE(Find("RVTB", int16_t(id)), nullptr) << "application bitmap " << id;
}

}  // namespace
