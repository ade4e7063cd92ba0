// Scenario 3, banks: a full flash bank of the simulated synthesizer
// uploads through the editor's bank upload dialog into a folder of patch
// files and a patch list, and that list downloads into another bank
// through the bank download dialog. Each step is checked on both sides:
// the dialogs and files of the editor, and the synthesizer's state dump.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "ScenarioHarness.h"
#include "ScreenPlaces.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e::Holds;

constexpr int kPrograms = 99;

// Places in the dialogs, window-local (both dialogs share the upper part).
using e2e::places::SPoint;
constexpr SPoint kBankPopup{142, 26};
// The bank pop-up's menu opens below it, one item each 22 pixels.
constexpr SPoint kBankItem2{115, 68};
constexpr SPoint kBrowse{391, 124};
constexpr SPoint kUploadStart{315, 228};
constexpr SPoint kUploadExit{405, 228};
constexpr SPoint kDownloadStart{315, 278};
constexpr SPoint kDownloadExit{405, 278};
constexpr SPoint kDownloadMore{55, 278};
// The line that shows the patch being moved, then the result.
constexpr int kResultX = 28, kResultY = 86, kResultW = 404, kResultH = 16;

// One bank of the state dump: for each place, its "flash B P NAME" line
// and its "flash-patch B P ..." lines, without the bank.
using BankContents = std::map<int, std::multiset<std::string>>;

BankContents Bank(const std::string& state, int bank) {
  BankContents contents;
  std::istringstream in(state);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    int b = -1, program = -1;
    if (!(words >> kind >> b >> program) || b != bank) continue;
    if (kind != "flash" && kind != "flash-patch") continue;
    std::string rest;
    std::getline(words, rest);
    contents[program].insert(kind + rest);
  }
  return contents;
}

std::string NameAt(const BankContents& bank, int program) {
  auto place = bank.find(program);
  if (place == bank.end()) return {};
  for (const std::string& fact : place->second)
    if (fact.rfind("flash ", 0) == 0) return fact.substr(6);
  return {};
}

// How many places of `bank` hold what they hold in `want`.
int SamePlaces(const BankContents& bank, const BankContents& want) {
  int same = 0;
  for (const auto& [program, facts] : want) {
    auto place = bank.find(program);
    if (place != bank.end() && place->second == facts) ++same;
  }
  return same;
}

// Waits until `done`, as long as the transfer moves: `moved` (a count that
// grows as it goes) grew within the last kTransferStallLimit. On a loaded
// machine under the sanitizers a bank takes minutes, and a fixed limit
// failed a transfer that was only slow. Once a second: asking the
// synthesizer for its state costs it time too.
constexpr auto kTransferStallLimit = std::chrono::seconds(45);
constexpr auto kTransferLimit = std::chrono::minutes(6);
bool WaitWhileMoving(const std::function<bool()>& done, const std::function<int()>& moved) {
  int last = -1;
  auto lastMove = std::chrono::steady_clock::now();
  const auto deadline = lastMove + kTransferLimit;
  for (;;) {
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (const int count = moved(); count > last) {
      last = count;
      lastMove = now;
    }
    if (now - lastMove > kTransferStallLimit || now > deadline) return false;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
}

// How many pixels of a grab differ from its first one (the background).
int Ink(const std::vector<unsigned char>& grab) {
  int ink = 0;
  for (size_t i = 4; i + 3 < grab.size(); i += 4)
    if (grab[i] != grab[0] || grab[i + 1] != grab[1] || grab[i + 2] != grab[2]) ++ink;
  return ink;
}

class BankScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // A transfer ends at the first answer lost, since a write is never sent
    // twice, and a default JACK server under load loses what a client late
    // in its period does not take. The scenario checks the transfers whole,
    // so its server waits for late clients; the fault scenarios keep the
    // default server and check what a loss does.
    ASSERT_EQ(fScenario.StartDisplayAndJack(testsupport::JackServer::ELateClient::kWaitedFor), "")
        << "Xvfb, xdotool and jackd2 must run here (scripts/install-deps)";
    ASSERT_EQ(fScenario.StartSynth({"--model", "rack", "--fill-bank", "0", "--fill-bank", "1"}), "");
  }

  void Click(const e2e::SWindow& window, SPoint p) { fScenario.Click(window.fX + p.fX, window.fY + p.fY); }

  std::vector<unsigned char> Result(const e2e::SWindow& dialog) {
    return fScenario.Grab(dialog.fX + kResultX, dialog.fY + kResultY, kResultW, kResultH);
  }

  e2e::CScenario fScenario{"bank"};
};

TEST_F(BankScenario, FullBankUploadedToFilesAndDownloadedIntoAnotherBank) {
  // The synthesizer's flash before the editor: two full banks, each
  // place its own patch.
  const std::string atStart = fScenario.SynthState(0);
  const BankContents first = Bank(atStart, 0);
  ASSERT_EQ(first.size(), size_t(kPrograms)) << atStart;
  ASSERT_EQ(Bank(atStart, 1).size(), size_t(kPrograms)) << atStart;
  EXPECT_TRUE(Bank(atStart, 2).empty()) << atStart;
  EXPECT_EQ(NameAt(first, 0), "Fill 0-01");
  EXPECT_EQ(NameAt(first, 98), "Fill 0-99");
  EXPECT_TRUE(Holds(atStart, "flash-patch 0 41 param 1 1 42,0\n")) << atStart;
  EXPECT_TRUE(Holds(atStart, "flash-patch 0 41 mname 1 1 Level 42\n")) << atStart;
  EXPECT_NE(first, Bank(atStart, 1));

  ASSERT_EQ(fScenario.StartEditor(), "");
  ASSERT_GE(fScenario.Windows().size(), 2u);

  // MIDI setup: port 1 on the synthesizer's devices.
  ASSERT_TRUE(fScenario.OpenPortOne(0, "00-port-enabled")) << fScenario.EditorOutput();
  ASSERT_TRUE(e2e::WaitUntil([&] { return fScenario.SlotWindowsRead(4); }, 60s)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("01-connected");

  // Bank upload of bank 1 (the first) into a folder of the user's.
  const fs::path folder = fScenario.Home() / "home/Bank one";
  fs::create_directories(folder);
  const fs::path list = folder / "Bank1.pchList";
  fScenario.MenuItem(e2e::places::kSynthMenu, 3);  // Synth, "Bank upload..."
  e2e::SWindow upload;
  ASSERT_TRUE(fScenario.FindWindow("Bank Upload From", &upload)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("02-upload-dialog");
  const int blankInk = Ink(Result(upload));
  Click(upload, kBrowse);
  fScenario.Snapshot("03-upload-browse");
  ASSERT_TRUE(fScenario.AnswerFileDialog("Patch Bank file", list)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("04-upload-chosen");
  const size_t uploadFrom = fScenario.EditorOutput().size();
  Click(upload, kUploadStart);
  const auto patchFilesIn = [](const fs::path& place) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(place))
      if (entry.path().extension() == ".pch") names.insert(entry.path().filename().string());
    return names;
  };
  ASSERT_TRUE(WaitWhileMoving([&] { return fs::exists(list); },
                              [&] { return static_cast<int>(patchFilesIn(folder).size()); }))
      << "no patch list at " << list << "\n"
      << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("05-uploaded");

  // On disk: a patch file for each place and the list naming them in order.
  const std::set<std::string> patchFiles = patchFilesIn(folder);
  EXPECT_EQ(patchFiles.size(), size_t(kPrograms));
  EXPECT_TRUE(patchFiles.count("Fill 0-01.pch")) << *patchFiles.begin();
  EXPECT_TRUE(patchFiles.count("Fill 0-99.pch"));
  const std::string listText = e2e::ReadWholeFile(list);
  EXPECT_LT(listText.find("Fill 0-01.pch"), listText.find("Fill 0-02.pch")) << listText;
  EXPECT_LT(listText.find("Fill 0-98.pch"), listText.find("Fill 0-99.pch")) << listText;
  // The dialog's result line: the upload ended and said so.
  EXPECT_TRUE(fScenario.WaitForOutput("Bank transfer ended: Dump OK", 10s, uploadFrom)) << fScenario.EditorOutput();
  const std::vector<unsigned char> uploadResult = Result(upload);
  EXPECT_GT(Ink(uploadResult), blankInk) << "no result shown after the upload";
  // Uploading changed nothing in the synthesizer.
  EXPECT_EQ(Bank(fScenario.SynthState(0), 0), first);

  Click(upload, kUploadExit);
  ASSERT_TRUE(fScenario.WaitGone("Bank Upload From")) << "the bank upload dialog stayed open";

  // Bank download of that list into bank 2, whose patches it replaces.
  fScenario.MenuItem(e2e::places::kSynthMenu, 4);  // Synth, "Bank download..."
  e2e::SWindow download;
  ASSERT_TRUE(fScenario.FindWindow("Bank Download To", &download)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("06-download-dialog");
  Click(download, kBankPopup);
  fScenario.Settle();
  fScenario.Snapshot("07-bank-menu");
  Click(download, kBankItem2);
  fScenario.Snapshot("07-download-bank-2");
  Click(download, kBrowse);
  ASSERT_TRUE(fScenario.AnswerFileDialog("Patch Bank file", list)) << fScenario.EditorOutput();
  fScenario.Settle();
  fScenario.Snapshot("08-download-chosen");
  const size_t downloadFrom = fScenario.EditorOutput().size();
  Click(download, kDownloadStart);
  BankContents written;
  if (!WaitWhileMoving([&] { return written == first; },
                       [&] {
                         written = Bank(fScenario.SynthState(0), 1);
                         return SamePlaces(written, first);
                       })) {
    Click(download, kDownloadMore);
    fScenario.Settle();
    fScenario.Snapshot("09-download-log");
    FAIL() << "bank 2 does not hold bank 1:\n" << fScenario.SynthState(0) << fScenario.EditorOutput();
  }
  fScenario.Settle();
  fScenario.Snapshot("09-downloaded");
  // The same result line as after the upload: "Dump OK" in both dialogs.
  EXPECT_TRUE(fScenario.WaitForOutput("Bank transfer ended: Dump OK", 10s, downloadFrom)) << fScenario.EditorOutput();
  EXPECT_EQ(Result(download), uploadResult) << "the download's result differs from the upload's";

  // Place by place, bank 2 now holds bank 1; the others are as they were.
  const std::string atEnd = fScenario.SynthState(0);
  const BankContents second = Bank(atEnd, 1);
  for (int program = 0; program < kPrograms; ++program)
    EXPECT_EQ(second.at(program), first.at(program)) << "place " << program + 1;
  EXPECT_EQ(Bank(atEnd, 0), first);
  EXPECT_TRUE(Bank(atEnd, 2).empty());

  Click(download, kDownloadExit);
  EXPECT_TRUE(fScenario.WaitGone("Bank Download To")) << "the bank download dialog stayed open";
  EXPECT_FALSE(Holds(fScenario.EditorOutput(), "Assertion failed")) << fScenario.EditorOutput();
}

}  // namespace
