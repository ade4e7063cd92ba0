#pragma once
// A musician's session against the real editor program: an X server of its
// own (Xvfb), a JACK server on the dummy driver, simulated synthesizers as
// programs with their own ports, the editor with its home in a fresh
// folder. The scenario drives the editor through real X input (xdotool),
// writes a PNG of the screen after each step and reads the state on both
// sides: the editor's files and trace, and each synthesizer's own dump.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/JackServer.h"
#include "support/SimSynthProgram.h"
#include "support/Xvfb.h"

struct _XDisplay;

namespace e2e {

using Clock = std::chrono::steady_clock;

// Polls `ready` every 20 ms until it holds or `limit` has passed.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit);

std::string ReadWholeFile(const std::filesystem::path& path);

inline bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct SWindow {
  unsigned long fId = 0;
  std::string fName;
  int fX = 0, fY = 0, fWidth = 0, fHeight = 0;  // on the screen
};

class CScenario {
 public:
  // `name` tells this scenario's PNG files apart: e2e-<name>-<step>.png.
  explicit CScenario(std::string name);
  ~CScenario();
  CScenario(const CScenario&) = delete;
  CScenario& operator=(const CScenario&) = delete;

  // Empty on success, else why the scenario cannot run here. `screen` is
  // WIDTHxHEIGHTxDEPTH.
  std::string StartDisplay(const std::string& screen = "1024x768x24");
  std::string StartJack(int periodFrames = testsupport::JackServer::kQuickPeriod,
                        testsupport::JackServer::ELateClient late = testsupport::JackServer::ELateClient::kLeftBehind);
  // Both, for the scenarios with synthesizers.
  std::string StartDisplayAndJack(
      testsupport::JackServer::ELateClient late = testsupport::JackServer::ELateClient::kLeftBehind);
  // A simulated synthesizer on JACK with its state file; returns its index.
  std::string StartSynth(const std::vector<std::string>& args, int* index = nullptr);
  void StopSynth(int index);
  // The synthesizer's state dump, fresh (empty when it gave none in time).
  std::string SynthState(int index);
  // Front-panel commands for a synthesizer started with --control-file
  // `controlFile`, one a line; true once it has done them.
  bool SynthFrontPanel(int index, const std::filesystem::path& controlFile, const std::string& commands);

  // From now on the editor and each synthesizer started dump their MIDI
  // traffic ("PrintMidi"): the editor into its output, synthesizer N into
  // synth-N-output.txt. When the test has failed, the scenario's folder is
  // kept and its end says where, and what became of the editor's
  // unanswered requests.
  void DumpMidi() { fDumpMidi = true; }
  // For each synthesizer, the editor's requests to it that were not
  // answered: whether each reached it, whether its answer left it and
  // whether that answer reached the editor.
  std::string UnansweredRequests();

  // Starts the editor and waits for the end of its start-up.
  std::string StartEditor(const std::vector<std::string>& args = {});
  // Asks the running editor to end (its own Quit through keys is a step of
  // the scenario; this waits for the process). True for a clean exit 0.
  bool WaitEditorEnd(std::chrono::milliseconds limit);
  bool EditorRunning();
  // The running editor's process (-1 when none): to send it a signal.
  pid_t EditorPid() const { return fEditor; }
  std::string EditorOutput() const { return ReadWholeFile(fEditorLog); }
  // Waits for `text` in the editor's output after `from` characters.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit, size_t from = 0);

  // X input. Keys go to the window with the input focus: there is no
  // window manager to give it on a click. Each key typed is recorded with
  // the window that held the focus then (see TypedKeys).
  void Focus(const SWindow& window);
  void Key(const std::string& keys);      // e.g. "ctrl+n", "Return"
  void Type(const std::string& text);
  // Each key typed so far, the window that held X's focus as it was typed,
  // and what the editor's trace says of the keys it took (the window in
  // front, a name confirmed): where typed text went, should a step fail.
  std::string TypedKeys();
  void MoveTo(int x, int y);
  void Click(int x, int y, int button = 1);
  void Drag(int fromX, int fromY, int toX, int toY);
  // The editor's visible top-level windows, topmost last.
  std::vector<SWindow> Windows();
  // The first visible window whose name holds `part` (waits up to `limit`).
  bool FindWindow(const std::string& part, SWindow* found,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));
  // `count` windows are tied to a synthesizer's slot ("<-->" in their
  // names) and none is still reading: the editor has found the
  // synthesizers and read their slots. A version request the synthesizer
  // received is not yet found: its answer can be lost on the way.
  bool SlotWindowsRead(size_t count);
  // Waits until the screen has stopped changing (two equal grabs) so a
  // step's picture and checks see its end.
  void Settle();
  // Writes e2e-<name>-<step>.png in the build's tests folder.
  void Snapshot(const std::string& step);
  // The colour of one pixel on the screen (0xRRGGBB).
  unsigned long Pixel(int x, int y);
  // The pixels of a rectangle of the screen, row by row (empty when it
  // does not lie on the screen): to tell whether a part has changed.
  std::vector<unsigned char> Grab(int x, int y, int width, int height);

  const std::filesystem::path& Home() const { return fHome; }
  // The runtime folder (XDG_RUNTIME_DIR) of every editor this scenario
  // starts, private and the scenario's own: the editors of a scenario meet
  // through their instance link, never an editor the user runs beside.
  std::filesystem::path RuntimeFolder() const;
  const std::string& Display() const { return fXvfb.Display(); }
  // The X server's process: what the editor asks of it costs its time.
  pid_t DisplayPid() const { return fXvfb.Pid(); }

  // Another start of the editor beside the running one, with the same home
  // and output; waits for it to end and gives its exit code (-1 when it
  // did not end in time, or not by itself).
  int RunAnotherEditor(const std::vector<std::string>& args, std::chrono::milliseconds limit);
  // The synthesizer's process: to stop (SIGSTOP) or kill it mid-step.
  pid_t SynthPid(int index) const;
  // Another program takes the input focus (a small window of the test's
  // own): the editor goes to the background until a window of its own is
  // focused again. Returns once the editor has noticed.
  void FocusElsewhere();
  // The editor's process held (SIGSTOP) for `pause`, then let go: its main
  // loop busy for a while, as when it opens many windows at once.
  void HoldEditor(std::chrono::milliseconds pause);
  // Types the full path into the file dialog named `title` and confirms;
  // true once the dialog has gone.
  bool AnswerFileDialog(const std::string& title, const std::filesystem::path& path);
  // A menu of the menu bar (its title at `titleX`), then its item `downs`
  // places down, by keys (the open menu takes them).
  void MenuItem(int titleX, int downs);
  // Waits until no window named with `title` is left.
  bool WaitGone(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // MIDI setup: port 1 enabled on synthesizer `synth`'s devices, found by
  // their names; a PNG `step` with the port enabled; true once the
  // synthesizer has been asked who it is (again, when the port was enabled
  // on it before).
  bool OpenPortOne(int synth, const std::string& step);
  // MIDI setup: port 1 no longer in use; a PNG `step` with the port
  // disabled; true once the dialog has gone.
  bool ClosePortOne(const std::string& step);

 private:
  std::string RunXdotool(const std::vector<std::string>& args);
  // Notes `keys` as typed now, with the window X has the focus on.
  void NoteTyped(const std::string& keys);
  // MIDI setup opened and port 1's "Enabled" clicked, then a PNG `step`.
  bool ClickPortOneEnabled(const std::string& step, SWindow* setup);
  // The MIDI setup's OK; true once the dialog has gone.
  bool ConfirmSetup(const SWindow& setup);
  std::vector<unsigned char> GrabScreen(int* width, int* height);
  // In a forked child: the editor's environment, then the program.
  [[noreturn]] void ExecEditor(const std::vector<std::string>& args);

  std::string fName;
  std::filesystem::path fHome;
  std::filesystem::path fEditorLog;
  testsupport::CXvfb fXvfb;
  _XDisplay* fX = nullptr;
  std::unique_ptr<testsupport::JackServer> fJack;
  std::vector<std::unique_ptr<testsupport::SimSynthProgram>> fSynths;
  std::vector<std::filesystem::path> fStateFiles;
  bool fDumpMidi = false;
  std::vector<std::filesystem::path> fSynthOutputs;  // of a dumping synthesizer, else empty
  std::vector<double> fSynthStartMS;                 // on the dumps' clock
  pid_t fEditor = -1;
  int fEditorStatus = -1;
  unsigned long fElsewhere = 0;  // the window FocusElsewhere focuses
  std::string fTyped;            // one line a key, see TypedKeys
};

}  // namespace e2e
