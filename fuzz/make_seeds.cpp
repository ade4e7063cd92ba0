// Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from
// the tests' fixtures: the molecule samples of every kind, frames packed by
// the frame code, the text samples, a preferences file as the program
// saves it, patch files (complete dumps as the writer saves them, version
// 2.10 files), resource files, dialog layouts, small images, cursors and
// icons, patch lists, handed-over documents, folder items and raw MIDI.
// Run by hand when a reader's format changes:
//   build/asan/fuzz/bin/fuzz_make_seeds fuzz/corpus [compiled test resource file]

#include <stdlib.h>

#include <QBuffer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Core/Platform/PosixInstanceLink.h"
#include "Core/Foundation/PosixResourceFile.h"
#include "File/PatchFileTestSupport.h"
#include "Message/MessageKindSamples.h"
#include "Robustness/ImageSamples.h"
#include "Robustness/ResourceFileSamples.h"
#include "portable/BubbleAndMolecules/MoleculeFactory.h"
#include "portable/File/PrefManager.h"
#include "portable/Port/SysexFrame.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

fs::path gRoot;

void Put(const std::string& target, const std::string& name, const Bytes& prefix, const Bytes& bytes) {
  fs::create_directories(gRoot / target);
  std::ofstream out(gRoot / target / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(prefix.data()), std::streamsize(prefix.size()));
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes Frame(const Bytes& payload, bool code, bool sum, TSlotNumber slot) {
  Bytes frame(size_t(CSysexFrame::FramedSize(int32_t(payload.size()), code, sum)));
  frame.resize(size_t(CSysexFrame::Pack(payload.data(), int32_t(payload.size()), frame.data(), int32_t(frame.size()),
                                        code, sum, true, true, slot, 5, false)));
  return frame;
}

Bytes Blink(int slot, bool multi) {
  Bytes m{0xF0, 0x33, uint8_t(0x50 | slot), 0x06, 0x40,
          multi ? CSysexFrame::kMesBlinkMultiBit : CSysexFrame::kMesBlinkDualBit, 3};
  for (unsigned char b : {0x11, 0x7F, 0x00, 0x40, 0x22, 0x01}) m.push_back(b);
  unsigned int sum = 0;
  for (unsigned char b : m) sum += b;
  m.push_back(uint8_t(sum & 0x7F));
  m.push_back(0xF7);
  return m;
}

// Molecule bodies, id first: every kind's sample, as the synthesizer sends
// it where the sample says.
std::vector<std::pair<unsigned, Bytes>> Bodies() {
  moltest::CTestParamLayout layout;
  CMoleculeFactory factory;
  std::vector<std::pair<unsigned, Bytes>> bodies;
  for (const moltest::SKindSample& sample : moltest::KindSamples()) {
    if (!sample.fSent.empty()) {
      bodies.emplace_back(sample.fId, sample.fSent);
    } else if (sample.fMake) {
      bodies.emplace_back(sample.fId, moltest::Body(*sample.fMake()));
    } else if (std::unique_ptr<CMolecule> made{factory.CreateMoleculeFromID(sample.fId)}) {
      bodies.emplace_back(sample.fId, moltest::Body(*made));
    }
  }
  return bodies;
}

void MoleculeAndFrameSeeds() {
  Bytes patch;
  Bytes allFrames;
  int n = 0;
  for (const auto& [id, body] : Bodies()) {
    const std::string name = "kind-" + std::to_string(id) + "-" + std::to_string(n++);
    Put("molecule", name, {}, body);
    if (CMoleculeFactory().GetDestination(static_cast<unsigned char>(id)) == CMoleculeBuilder::kPatch)
      patch = moltest::Concat(patch, body);
    const Bytes frame = Frame(body, n % 2 == 0, true, TSlotNumber(n % 4));
    Put("sysex_frame", name, {}, frame);
    allFrames.insert(allFrames.end(), frame.begin(), frame.end());
    if (n % 5 == 0) allFrames.push_back(0xF8);  // a real-time byte between messages
  }
  Put("molecule", "patch-payload", {}, patch);
  Put("sysex_frame", "patch-plain", {}, Frame(patch, false, true, TSlotNumber(1)));
  Put("sysex_frame", "patch-coded", {}, Frame(patch, true, true, TSlotNumber(2)));
  Put("sysex_frame", "version-answer", {}, {0xF0, 0x33, 0x7F, 0x06, 0x01, 0x03, 0x00, 0x05, 0x10, 0x00, 0xF7});
  Put("sysex_frame", "blink", {}, Blink(1, true));
  // Repeat count, fragment seed, stream.
  Put("sysex_assembly", "frames", {0, 0x12, 0x34}, allFrames);
  Put("sysex_assembly", "frames-repeated", {7, 0x56, 0x78}, Frame(patch, true, true, TSlotNumber(0)));
  Put("sysex_assembly", "cut-short", {0, 0, 1}, {0xF0, 0x33, 0x01, 0x90, 0x40, 0xF0, 0x33, 0xF7, 0xFE});
  // Slot count 4, message.
  for (int slot = 0; slot < 4; ++slot)
    for (bool multi : {false, true})
      Put("led_blink", "slot" + std::to_string(slot) + (multi ? "-multi" : "-dual"), {5}, Blink(slot, multi));
}

const char* const kPatchText =
    "[Header]\r\nVersion=Zelk Quorvex patch 3.0\r\n0 127 0 127 2 0 0 4 64 2 1 1 1 1 1 1 1 1 1 1 1 1 1 \r\n"
    "[/Header]\r\n[ModuleDump]\r\n1 \r\n1 7 0 0 \r\n2 4 1 3 \r\n[/ModuleDump]\r\n[CableDump]\r\n1 \r\n"
    "0 1 0 1 2 0 0 \r\n[/CableDump]\r\n[ParameterDump]\r\n1 \r\n1 7 3 10 20 127 \r\n[/ParameterDump]\r\n"
    "[NameDump]\r\n1 \r\n1 Osc 1\r\n2 \r\n[/NameDump]\r\n[Notes]\r\n!first\r\nlast\r\n[/Notes]\r\n";
const char* const kOlderPatchText =
    "[Header]\r\nVersion=Zelk Quorvex patch 2.10\r\nKbRangeMin=0\r\nVoices=4\r\nSustain=1\r\n"
    "[Module 1]\r\nType=7\r\nName=Osc A\r\nX=0\r\nY=70\r\nP0=64\r\nB0=5\r\nI1=2\r\nS=65\r\nC=1\r\n"
    "[Controllers]\r\nM7=1\r\nP=2\r\n[Knobs]\r\nM0=1\r\nP=0\r\n[Voices]\r\nV1=4210752\r\n";

void TextSeeds() {
  // The preferences as the program saves them.
  const fs::path config = fs::temp_directory_path() / "quorvex-seeds";
  fs::create_directories(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  {
    CPrefManager prefs;
    prefs.fPrefData.fMIDIPortOn[0] = true;
    prefs.fPrefData.fMIDIPortIn[0] = "In 1";
    prefs.fPrefData.fMIDIPortOut[1] = "Out 2";
    prefs.SetKeyboardFloaterData(int32_t(64), int32_t(2));
    prefs.SaveFile();
  }
  const Bytes prefs = ReadWhole(config / CPrefManager::kPrefName);
  fs::remove_all(config);
  Put("preferences", "saved", {}, prefs);
  // Files not read whole: cut short, of a newer version, garbage.
  Put("preferences", "cut-half", {}, Bytes(prefs.begin(), prefs.begin() + std::ptrdiff_t(prefs.size() / 2)));
  Bytes newer = prefs;
  newer[std::string(newer.begin(), newer.end()).find("11")] = '2';  // "Version 21"
  Put("preferences", "newer-version", {}, newer);
  Put("preferences", "garbage", {}, Text(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
  // Mode (pattern, bit 7 through a file), eight read choices, text.
  const Bytes choices = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const std::pair<const char*, Bytes> texts[] = {
      {"patch", Text(kPatchText)}, {"older-patch", Text(kOlderPatchText)}, {"preferences", prefs}};
  for (const auto& [name, text] : texts) {
    for (uint8_t mode : {0, 1, 2, 0x80}) {
      Bytes prefix = {mode};
      prefix.insert(prefix.end(), choices.begin(), choices.end());
      Put("text_file", std::string(name) + "-" + std::to_string(mode), prefix, text);
    }
  }
}

// A patch file seed and its twin ("-lf") whose line ends another program
// changed to LF alone on the way, which the reader takes as the same file.
void PutWithLfTwin(const std::string& target, const std::string& name, const std::string& text) {
  Put(target, name, {}, Text(text));
  std::string lineFeeds = text;
  for (size_t at = lineFeeds.find("\r\n"); at != std::string::npos; at = lineFeeds.find("\r\n", at))
    lineFeeds.erase(at, 1);
  Put(target, name + "-lf", {}, Text(lineFeeds));
}

// Complete dumps as the writer saves them; 2.10 files, for the patch file
// target whole and for the converter's target after their version line;
// each also with line ends of LF alone.
void PatchFileSeeds() {
  const fs::path folder = fs::temp_directory_path() / "quorvex-patch-seeds";
  fs::create_directories(folder);
  struct SDump {
    const char* fName;
    unsigned fModules, fValues, fCables;
    bool fRichNotes;
  } dumps[] = {{"complete", 6, 5, 4, false}, {"one-module", 1, 0, 0, false}, {"large", 12, 19, 29, true}};
  for (const SDump& d : dumps) {
    patchfiletest::SContainer container;
    patchfiletest::FillCompleteDump(container.fBubble, d.fModules, d.fValues, d.fCables);
    container.fNotes = d.fRichNotes ? patchfiletest::RichNotes() : "short\rnotes";
    PutWithLfTwin("patch_file", d.fName, patchfiletest::SaveTo(folder / "seed.pch", container));
  }
  // Shapes the reader refuses: a whole file cut inside the common area's
  // names, and inside its notes.
  {
    patchfiletest::SContainer container;
    patchfiletest::FillCompleteDump(container.fBubble);
    container.fNotes = "short\rnotes";
    const std::string whole = patchfiletest::SaveTo(folder / "seed.pch", container);
    const size_t names = whole.rfind("[NameDump]");
    PutWithLfTwin("patch_file", "cut-in-names", whole.substr(0, whole.find("\r\n", names + 16) + 2));
    PutWithLfTwin("patch_file", "cut-in-notes", whole.substr(0, whole.find("short") + 7));
  }
  // Just under the bound, but more than it as written again: every notes
  // line then gets its "!".
  {
    std::string text = kPatchText;
    text.insert(text.find("[/Notes]"), std::string(CFileManager2::kMaxFileSize - text.size() - 2, '\r'));
    Put("patch_file", "grows-past-the-bound", {}, Text(text));
  }
  fs::remove_all(folder);
  PutWithLfTwin("patch_file", "hand-written", kPatchText);

  const std::string head = std::string("[Header]\r\n") + CPatchFilePort::kVersion210Start + "\r\n";
  const auto module = [](int number, int type, const std::string& more) {
    return "[Module " + std::to_string(number) + "]\r\nType=" + std::to_string(type) + "\r\nName=M" +
           std::to_string(number) + "\r\nXPos=1\r\nYPos=" + std::to_string(number * 3) + "\r\n" + more;
  };
  const std::pair<const char*, std::string> older[] = {
      {"every-section",
       "KbRangeMin=3\r\nVoices=4\r\nSustain=1\r\nOctShift=3\r\nRetrig=1\r\nCable2=0\r\nMorph1=0\r\n[/Header]\r\n" +
           module(1, 4, "P0=7\r\nP1=0\r\nIN1=2\r\nC=3\r\nK=1\r\n") + module(2, 6, "P0=10\r\nP1=20\r\nP2=30\r\nP3=40\r\n") +
           module(3, 17, "P0=9\r\nB0=5\r\nIN2=1\r\nC=65\r\nK=2\r\n") + module(4, 91, "B0=33\r\n") +
           "[Controllers]\r\nM7=1\r\nP=33\r\nM126=2\r\nP=1\r\n[Knobs]\r\nM0=1\r\nP=0\r\nM4=2\r\nP=40\r\n"
           "[Morphs]\r\nM0=1\r\nP=1\r\nG=2\r\nD=-4\r\n[Voices]\r\nV0=197440\r\nV1=60\r\n"
           "[Notes]\r\nCount=2\r\nL0=first line\r\nL1= [second]\r\n"},
      {"modules", module(1, 15, "") + module(2, 1, "IN2=5\r\nC=65\r\nK=2\r\nIN0=6\r\nC=64\r\nK=1\r\n") +
                      module(60, 2, "") + module(100, 108, "P0=127\r\nB0=4294967295\r\n") +
                      "[Knobs]\r\nM2=100\r\nP=35\r\n"},
      {"text-sample", std::string(kOlderPatchText).substr(head.size())},
      // A module whose values the repair makes one more than a module holds.
      {"split-128-values", module(1, 4, [] {
         std::string values;
         for (int i = 0; i < 128; ++i) values += "P" + std::to_string(i) + "=1\r\n";
         return values;
       }())},
      // Notes cut short of their count.
      {"cut-notes", module(1, 2, "") + "[Notes]\r\nCount=3\r\nL0=one\r\nL1=two\r\n"},
      {"stray-lines", "stray line\r\n[Whatever]\r\nA=1\r\n[Module x]\r\nType=1\r\n" + module(1, 2, "")}};
  for (const auto& [name, body] : older) {
    PutWithLfTwin("patch_file", std::string("v210-") + name, head + body);
    PutWithLfTwin("patch_file_210", name, body);
  }
}

Bytes Dialog(int16_t listID, const std::string& title) {
  Bytes d = {0, 40, 0, 50, 0, 240, 1, 0xC2, 0, 1, 1, 0, 1, 0, 0x12, 0x34, 0x56, 0x78,
             uint8_t(listID >> 8), uint8_t(listID), uint8_t(title.size())};
  d.insert(d.end(), title.begin(), title.end());
  return d;
}

Bytes ItemList() {
  struct SItem {
    uint8_t fType;
    Bytes fData;
  } items[] = {{0x04, Text("OK")},         {0x84, Text("Stop")},   {0x05, Text("Check me")}, {0x06, Text("Radio")},
               {0x08, Text("Static text")}, {0x10, Text("ab")},     {0x20, {0, 128}},         {0x40, {0xFF, 0xFD}},
               {0x80, {}}};
  const uint16_t count = sizeof items / sizeof items[0] - 1;
  Bytes d = {uint8_t(count >> 8), uint8_t(count)};
  int16_t top = 10;
  for (const SItem& item : items) {
    const Bytes fixed = {0, 0, 0, 0, 0, uint8_t(top), 0, 20, 0, uint8_t(top + 16), 1, 0x90, item.fType,
                         uint8_t(item.fData.size())};
    d.insert(d.end(), fixed.begin(), fixed.end());
    d.insert(d.end(), item.fData.begin(), item.fData.end());
    if ((14 + item.fData.size()) & 1) d.push_back(0);
    top = int16_t(top + 20);
  }
  return d;
}

void ResourceSeeds(const char* compiledFile) {
  const Bytes vers = {0x01, 0x00, 0x80, 0x01, 0, 0, 3, '1', '.', '0', 4, 'l', 'o', 'n', 'g'};
  const Bytes list = {0, 2, 3, 'O', 'n', 'e', 3, 'T', 'w', 'o'};
  const Bytes strings = ReadWhole(fs::path(QUORVEX_SOURCE_DIR) / "tests/resources/strings/RSTR-1000.txt");
  Bytes small = samples::BuildFile({{"DLOG", 128, Dialog(128, "Title")},
                    {"DITL", 128, ItemList()},
                    {"RSTR", 1000, strings},
                    {"STR#", 128, list},
                    {"vers", 1, vers},
                    {"JPEG", 7, {}}});
  samples::FixChecksum(small);
  Put("resource_file", "small", {1}, small);
  if (compiledFile) Put("resource_file", "compiled-test-resources", {0}, ReadWhole(compiledFile));

  // Choice byte (entry and length), resource.
  for (const char* path : {"tests/resources/strings/RSTR-1000.txt", "tests/resources/strings/RALR-1.txt",
                           "tests/resources/strings/RMNU-1.txt", "resources/editor/strings/RSTR-128.txt"}) {
    Put("string_resource", fs::path(path).filename().string(), {0x80}, ReadWhole(fs::path(QUORVEX_SOURCE_DIR) / path));
  }
  Put("string_resource", "vers", {0x82}, vers);
  Put("string_resource", "string-list", {0x03}, list);

  // Template length (16-bit), template, item list.
  for (const auto& [name, dialog] : {std::pair<const char*, Bytes>{"dialog", Dialog(3101, "Test Dialog")},
                                     {"untitled", Dialog(3101, "")}}) {
    Bytes prefix = {uint8_t(dialog.size() >> 8), uint8_t(dialog.size())};
    prefix.insert(prefix.end(), dialog.begin(), dialog.end());
    Put("dialog_layout", name, prefix, ItemList());
  }
  // An alert: bounds, item list id, stages.
  const Bytes alert = {0, 40, 0, 50, 0, 140, 1, 0x90, 0x0C, 0x1D, 0x55, 0x55};
  Put("dialog_layout", "alert", {0, uint8_t(alert.size())}, moltest::Concat(alert, ItemList()));
}

void ImageSeeds() {
  for (const auto& [width, height] : {std::pair{13, 7}, std::pair{4, 3}}) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    samples::TestPicture(width, height).save(&buffer, "BMP");
    const std::string name = std::to_string(width) + "x" + std::to_string(height);
    const Bytes bmp(data.begin(), data.end());
    Put("bmp", name, {0}, bmp);
    // The same images as the program's own bitmaps of each kind.
    Put("app_bitmap", "rvtb-" + name, {0}, bmp);
    Put("app_bitmap", "bbmp-" + name, {1}, bmp);
    Put("app_bitmap", "bmp-" + name, {2}, bmp);
  }
  Bytes colours(708);
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = uint8_t(i * 7);
  Put("app_bitmap", "rcol", {3}, colours);
  using samples::EJpegKind;
  const std::pair<const char*, EJpegKind> kinds[] = {{"baseline", EJpegKind::kBaseline},
                                                     {"progressive", EJpegKind::kProgressive},
                                                     {"grey", EJpegKind::kGrey},
                                                     {"restarts", EJpegKind::kRestarts},
                                                     {"arithmetic", EJpegKind::kArithmetic}};
  for (const auto& [name, kind] : kinds)
    for (uint8_t depth = 0; depth < 3; ++depth)
      Put("jpeg", std::string(name) + "-" + std::to_string(depth), {depth}, samples::EncodeJpeg(kind, 24, 16));
  // Frames larger than any picture drawn, in a header of arithmetic coding
  // or with filler read as Huffman-coded blocks; a large progressive frame
  // of many scans; a large sequential frame followed by many empty scans,
  // in each coding.
  Put("jpeg", "arithmetic-4096-header", {2}, samples::CutHeader(EJpegKind::kArithmetic, 4096, 4096, 0));
  Put("jpeg", "huffman-1024-filler", {2}, samples::CutHeader(EJpegKind::kBaseline, 1024, 1024, 32768));
  Put("jpeg", "progressive-512-scans", {2}, samples::ManyScans(40, 512));
  Put("jpeg", "huffman-512-empty-scans", {2}, samples::EmptyScans(EJpegKind::kBaseline, 8192));
  Put("jpeg", "arithmetic-512-empty-scans", {2}, samples::EmptyScans(EJpegKind::kArithmetic, 8192));
}

// An arrow cursor with its mask, hot spot (1, 1); a colour icon and a
// black and white one.
void IconSeeds() {
  Bytes cursor;
  uint16_t rows[16] = {};
  for (int y = 0; y < 11; ++y) rows[y] = uint16_t((0xFFFFu << (15 - y)) & 0x7FFF);
  for (uint16_t row : rows) cursor.insert(cursor.end(), {uint8_t(row >> 8), uint8_t(row)});
  for (uint16_t row : rows) {
    const uint16_t mask = uint16_t(row | row >> 1 | row << 1);
    cursor.insert(cursor.end(), {uint8_t(mask >> 8), uint8_t(mask)});
  }
  cursor.insert(cursor.end(), {0, 1, 0, 1});
  Put("icon_resource", "cursor", {0}, cursor);
  Bytes colour;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) colour.insert(colour.end(), {uint8_t((x + y) % 5 ? 0xFF : 0), uint8_t(x * 16), uint8_t(y * 16), 128});
  Put("icon_resource", "cicn", {1}, colour);
  Put("icon_resource", "icon", {2}, Bytes(cursor.begin(), cursor.begin() + 64));
}

// Patch lists as the list tests use them, a folder's names, a patch name
// as the synthesizer sends it; documents handed over by a second start;
// folder items named in UTF-8 and not; raw MIDI mixing short messages,
// stray bytes and cut messages.
void ListAndInputSeeds() {
  const char* const lists[] = {"1 \r\nA.pch\r\nB.pch\r\nC.pch\r\n7 \r\nG.pch\r\n", "3 \r\nLead.pch\r\n",
                               "97 \r\nX.pch\r\nY.pch\r\nZ.pch\r\nW.pch\r\n",
                               "\r\n\r\n 12 junk\r\n../up.pch\r\n\r\n99\r\nlast.pch"};
  for (size_t i = 0; i < std::size(lists); ++i) Put("patch_list", "list" + std::to_string(i), {0}, Text(lists[i]));
  Put("patch_list", "list-file", {1}, Text(lists[0]));
  static const char kFolder[] = "Bass.pch\0Lead.pch\0notes.txt\0.pch\0A.pch";
  const std::string folder(kFolder, sizeof kFolder - 1);
  Put("patch_list", "folder", {2}, Text(folder));
  Put("patch_list", "patch-name", {4}, Text("Pad 1/2: slow"));
  // Names with leading and trailing spaces read back as written; patch
  // names with line breaks, split at 0xFF.
  Put("patch_list", "spaced-names", {0}, Text("1 \r\n Pad.pch\r\nTrailing .pch\r\n  Two.pch\r\n"));
  Put("patch_list", "bank-names", {4}, Text(" Pad\xffPad\xff" "Ba\rss\xff\xff\r\nLead\xff \xff/..:"));

  const QByteArray two = NSRavlin::CInstanceLink::EncodeRequest({"/home/user/Lead.pch", "/tmp/bank/Bass.pch"});
  Put("instance_request", "two", {0x80}, Bytes(two.begin(), two.end()));
  const QByteArray none = NSRavlin::CInstanceLink::EncodeRequest({});
  Put("instance_request", "none", {0x40}, Bytes(none.begin(), none.end()));

  Put("folder_listing", "file", {0}, Text("Lead Synth.pch"));
  Put("folder_listing", "folder", {1}, Text("Bank 1"));
  Put("folder_listing", "utf8", {0}, Text("Caf\xc3\xa9 \xe2\x99\xab.pch"));
  Put("folder_listing", "latin1", {0}, Text("\xff\xfe bad utf8.pch"));
  // A folder of 300 more items, changed while it is scanned.
  Put("folder_listing", "many-changed", {2, 0x01, 0x2C}, Text("Lead Synth.pch"));

  Put("midi_input", "mixed", {0, 7, 16},
      {0x90, 60, 100, 0xF0, 0x33, 0x50, 0x06, 0x40, 0x01, 0x02, 0xF7, 0x05, 0xF0, 0x33, 0x01, 0xB0, 7, 127, 0xF0,
       0x7E, 0x7F, 0x06, 0x02, 0xF7});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s corpus-folder [compiled test resource file]\n", argv[0]);
    return 2;
  }
  gRoot = argv[1];
  MoleculeAndFrameSeeds();
  TextSeeds();
  PatchFileSeeds();
  ResourceSeeds(argc > 2 ? argv[2] : nullptr);
  ImageSeeds();
  IconSeeds();
  ListAndInputSeeds();
  return 0;
}
