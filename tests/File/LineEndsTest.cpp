// Every text file the editor reads is read the same whether its lines end
// in CR LF, in LF alone (line ends changed by a text editor, a version
// control checkout or a mail) or in a mix of both; written again, it has
// CR LF line ends as before.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "File/FileTestSupport.h"
#include "File/PatchFileTestSupport.h"
#include "portable/File/PatchList.h"
#include "portable/File/PrefManager.h"
#include "support/AssertionRecorder.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;

enum class ELineEnds { kCRLF, kLF, kMixed };

// The CR LF text with its line ends changed: all to LF, or every other one.
std::string WithLineEnds(const std::string& crlf, ELineEnds ends) {
  std::string text;
  bool lf = true;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (ends != ELineEnds::kCRLF && crlf.compare(i, 2, "\r\n") == 0) {
      if (ends == ELineEnds::kMixed) lf = !lf;
      if (lf) continue;  // the CR goes
    }
    text += crlf[i];
  }
  return text;
}

// Every LF follows a CR.
bool HasCrLfLineEndsOnly(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  return text.find("\r\n") != std::string::npos;
}

std::string PatchFileText() {
  patchfiletest::SContainer container;
  patchfiletest::FillCompleteDump(container.fBubble);
  container.fNotes = patchfiletest::RichNotes();
  testsupport::TempDir dir;
  return patchfiletest::SaveTo(dir / "seed.pch", container);
}

const char* const kPatchFile210 =
    "[Header]\r\nVersion=Zelk Quorvex patch 2.10\r\nKbRangeMin=3\r\nVoices=4\r\nSustain=1\r\nOctShift=3\r\n"
    "[Module 1]\r\nType=4\r\nName=Osc A\r\nXPos=1\r\nYPos=3\r\nP0=7\r\nP1=0\r\nIN1=2\r\nC=3\r\nK=1\r\n"
    "[Module 2]\r\nType=6\r\nName=Morph\r\nXPos=1\r\nYPos=6\r\nP0=10\r\nP1=20\r\nP2=30\r\nP3=40\r\n"
    "[Controllers]\r\nM7=1\r\nP=1\r\n[Knobs]\r\nM0=1\r\nP=0\r\n[Morphs]\r\nM0=1\r\nP=1\r\nG=2\r\nD=-4\r\n"
    "[Voices]\r\nV0=197440\r\n[Notes]\r\nCount=2\r\nL0=first line\r\nL1= [second]\r\n";

const char* const kPatchList = "1 \r\nA.pch\r\n Pad.pch\r\n\r\n7 \r\nG.pch\r\n98 \r\nLast one.pch\r\n";

// A file kind: how a text of it is read (a description of what was read,
// or the error) and written again after reading (the bytes written).
struct SFileKind {
  const char* fName;
  std::string fText;  // with CR LF line ends
  std::function<std::string(const std::string& text, std::string& written)> fReadAndWrite;
};

std::string ReadAndWritePatch(const std::string& text, std::string& written) {
  testsupport::TempDir dir;
  const std::string read = patchfiletest::LoadOutcome(text, dir / "read.pch");
  if (read.rfind("refused", 0) == 0) return read;
  patchfiletest::SContainer container;
  patchfiletest::LoadBytes(text, container);
  written = patchfiletest::SaveTo(dir / "written.pch", container);
  return read;
}

std::string ReadAndWriteList(const std::string& text, std::string& written) {
  testsupport::TempDir dir;
  filetest::WriteFixture(dir / "Bank1.pchList", text);
  std::vector<std::string> list;
  std::string error;
  if (!PatchList::ReadFile(patchfiletest::SpecOf(dir / "Bank1.pchList"), list, error)) return "refused " + error;
  if (!PatchList::WriteFile(patchfiletest::SpecOf(dir / "Again.pchList"), list, error)) return "not written " + error;
  written = filetest::Content(dir / "Again.pchList");
  std::string read;
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].empty()) read += std::to_string(i + 1) + "=\"" + list[i] + "\" ";
  return read;
}

std::string Describe(const NSRavlin::CGlobalRect& r) {
  std::ostringstream out;
  out << r.fLeft << ',' << r.fTop << ',' << r.fRight << ',' << r.fBottom;
  return out.str();
}

// The preferences in their own folder, read as at start-up and saved again.
std::string ReadAndWritePreferences(const std::string& text, std::string& written) {
  testsupport::TempDir dir;
  const char* old = getenv("XDG_CONFIG_HOME");
  const std::string oldConfig = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  filetest::WriteFixture(dir / CPrefManager::kPrefName, text);
  std::ostringstream read;
  {
    CPrefManager prefs;
    prefs.ReadFile();
    const CPrefManager::SPreferenceData& d = prefs.fPrefData;
    for (int port = 0; port < 4; ++port)
      read << "port " << port << ' ' << d.fMIDIPortOn[port] << " \"" << d.fMIDIPortIn[port] << "\" \""
           << d.fMIDIPortOut[port] << "\"\n";
    read << "options " << int(d.fCableStyle) << ' ' << d.fHintTimeout << ' ' << int(d.fKnobMode) << ' '
         << d.fAutoUpload << d.fMaximizeWindows << d.fRecycleWindows << '\n'
         << "notes " << Describe(d.fNotesPosition) << ' ' << d.fNotesFloaterOpen << '\n'
         << "knobs " << Describe(d.fKnobFloaterPosition) << ' ' << d.fKnobFloaterOpen << '\n'
         << "keyboard " << Describe(d.fKeyboardFloaterPosition) << ' ' << d.fKeyboardFloaterOpen << ' '
         << int(d.fKeyboardFloaterLastNote) << ' ' << int(d.fKeyboardFloaterMode) << '\n'
         << "browser " << Describe(d.fBrowserPosition) << ' ' << d.fBrowserFloaterOpen << '\n';
    prefs.SaveFile();
  }
  written = filetest::Content(dir / CPrefManager::kPrefName);
  setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
  return read.str();
}

// Preferences unlike the defaults in every section, as the program saves
// them; a port name with a leading space.
const char* const kPreferences =
    "Version 11 \r\n[MIDI]\r\n1 0 1 0 \r\nIn 1\r\n\r\nIn 3\r\n Spaced In 4\r\nOut 1\r\n\r\n\r\nOut 4\r\n"
    "[/MIDI]\r\n[Options]\r\n2 750 2 0 1 0 [/Options]\r\n[Window Positions]\r\n10 20 300 400 1 \r\n"
    "-5 0 100 90 0 \r\n1 2 3 4 1 72 2 \r\n[/Window Positions]\r\n[Browser]\r\n50 60 700 800 1 \r\n[/Browser]\r\n";

TEST(TextFileLineEnds, EveryFileKindReadsTheSameWithCrLfLfAloneOrMixed) {
  testsupport::AssertionRecorder asserts;
  const SFileKind kinds[] = {
      {"patch 3.0", PatchFileText(), ReadAndWritePatch},
      {"patch 2.10", kPatchFile210, ReadAndWritePatch},
      {"patch list", kPatchList, ReadAndWriteList},
      {"preferences", kPreferences, ReadAndWritePreferences},
  };
  for (const SFileKind& kind : kinds) {
    SCOPED_TRACE(kind.fName);
    std::string writtenFromCrLf;
    const std::string fromCrLf = kind.fReadAndWrite(kind.fText, writtenFromCrLf);
    ASSERT_EQ(fromCrLf.rfind("refused", 0), std::string::npos) << fromCrLf;
    EXPECT_TRUE(HasCrLfLineEndsOnly(writtenFromCrLf));
    for (ELineEnds ends : {ELineEnds::kLF, ELineEnds::kMixed}) {
      SCOPED_TRACE(ends == ELineEnds::kLF ? "LF alone" : "mixed");
      const std::string text = WithLineEnds(kind.fText, ends);
      ASSERT_NE(text, kind.fText);
      std::string written;
      EXPECT_EQ(kind.fReadAndWrite(text, written), fromCrLf);
      EXPECT_EQ(written, writtenFromCrLf) << "written again with CR LF";
    }
  }
  EXPECT_EQ(asserts.Count(), 0);
}

// The file kinds tell what they read: the table above compares like with
// like only if the descriptions see the contents.
TEST(TextFileLineEnds, TheDescriptionsSeeTheContents) {
  std::string written;
  const std::string list = ReadAndWriteList(WithLineEnds(kPatchList, ELineEnds::kLF), written);
  EXPECT_EQ(list, "1=\"A.pch\" 2=\" Pad.pch\" 7=\"G.pch\" 98=\"Last one.pch\" ");
  const std::string prefs = ReadAndWritePreferences(WithLineEnds(kPreferences, ELineEnds::kLF), written);
  EXPECT_NE(prefs.find("port 3 0 \" Spaced In 4\" \"Out 4\""), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("browser 50,60,700,800 1"), std::string::npos) << prefs;
  const std::string older = ReadAndWritePatch(WithLineEnds(kPatchFile210, ELineEnds::kLF), written);
  EXPECT_NE(older.find("notes \"first line\r [second]\r\""), std::string::npos) << older;
}

}  // namespace
