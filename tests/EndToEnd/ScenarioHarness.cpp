// Qt and the test framework before Xlib: Xlib defines names they use.
#include <QImage>
#include <gtest/gtest.h>

#include "ScenarioHarness.h"
#include "ScreenPlaces.h"
#include "support/MidiRoundTrips.h"
#include "support/TempHome.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

// Polls every 20 ms and tests the condition before the deadline, so even a limit of zero gives one
// full look; FindWindow with 0 ms relies on that. A slow condition is not cut short, so the wait
// can run past its limit by the length of one call.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// file.
std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {
// A window may go between listing and asking about it: Xlib's default
// handler would end the test process on that BadWindow.
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }
}  // namespace

// mkdtemp fills in the X's of the pattern in place. If it fails, fHome stays empty, which
// StartDisplay reports and the destructor takes as nothing to keep or remove.
CScenario::CScenario(std::string name) : fName(std::move(name)) {
  std::string pattern = (fs::temp_directory_path() / "quorvex-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) != nullptr) fHome = pattern;
  fEditorLog = fHome / "editor-output.txt";
}

// The clients go before what they depend on: first the editor, then the synthesizers, then the
// JACK server they play through, and the connection to the display last. Only then is the output
// read for the report, when nothing writes to it any more.
CScenario::~CScenario() {
  if (fEditor > 0) testsupport::StopProcess(fEditor);
  fSynths.clear();
  fJack.reset();
  if (fX != nullptr) XCloseDisplay(fX);
  if (fHome.empty()) return;
  if (::testing::Test::HasFailure()) {
    std::printf("The scenario's folder is kept: %s (the editor's output, jack-output.txt%s)\n", fHome.c_str(),
                fDumpMidi ? ", each synthesizer's synth-N-output.txt" : "");
    if (fDumpMidi) std::printf("%s", UnansweredRequests().c_str());
    std::printf("%s", TypedKeys().c_str());
    std::fflush(stdout);
    return;
  }
  // The error_code form of remove_all reports a failed removal there instead of throwing, which in
  // a destructor would end the process. QUORVEX_E2E_KEEP keeps the folder by merely being set,
  // whatever its value.
  std::error_code ignored;
  if (std::getenv("QUORVEX_E2E_KEEP") == nullptr) fs::remove_all(fHome, ignored);
}

namespace {
// The dumps' clock, in ms.
double MonotonicMS() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 12 s and 345,678,901 ns give 12345.678901 ms.
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}
}  // namespace

// Sets the editor's one MIDI dump against the dump of each synthesizer in turn, so a request is
// looked for only in the time when that synthesizer was the latest one started.
std::string CScenario::UnansweredRequests() {
  const testsupport::MidiDump editor = testsupport::ParseMidiDump(EditorOutput());
  std::string report;
  for (size_t i = 0; i < fSynthOutputs.size(); ++i) {
    // Synthesizers started while fDumpMidi was off have an empty path here and left no dump to
    // compare.
    if (fSynthOutputs[i].empty()) continue;
    // The editor's requests while this synthesizer was the one running.
    const double until = i + 1 < fSynthStartMS.size() ? fSynthStartMS[i + 1] : 1e300;
    // With starts at 1000 and 5000 ms, synthesizer 0 answers for 1000 to 5000 and synthesizer 1
    // for everything from 5000 on, 1e300 standing for no end.
    const auto trips = testsupport::TraceRoundTrips(editor, testsupport::ParseMidiDump(ReadWholeFile(fSynthOutputs[i])),
                                                    fSynthStartMS[i], until);
    report += "The editor's unanswered requests to synthesizer " + std::to_string(i) + ":\n" +
              testsupport::DescribeUnanswered(trips);
  }
  // A client late in its cycle holds up the whole server: no MIDI moves.
  std::istringstream jack(ReadWholeFile(fHome / "jack-output.txt"));
  // Counts lines, not occurrences, and a line holding both texts adds to both counts.
  int late = 0, processErrors = 0;
  for (std::string line; std::getline(jack, line);) {
    late += Holds(line, "was not finished") ? 1 : 0;
    processErrors += Holds(line, "Process error") ? 1 : 0;
  }
  report += "JACK's log: " + std::to_string(late) + " clients not finished in their cycle, " +
            std::to_string(processErrors) + " process errors\n";
  return report;
}

// Returns an empty string on success, else the reason. It has to come before the editor starts:
// DISPLAY is set in this process, and xdotool and the forked editor inherit it from here.
std::string CScenario::StartDisplay(const std::string& screen) {
  if (fHome.empty()) return "no temporary folder";
  if (testsupport::FindProgram("xdotool").empty()) return "xdotool is not installed";
  if (!fXvfb.Start("/usr/bin/Xvfb", screen)) return "Xvfb does not start";
  ::setenv("DISPLAY", fXvfb.Display().c_str(), 1);
  fX = XOpenDisplay(fXvfb.Display().c_str());
  // The handler holds for the whole process. With errors ignored, a call on a vanished window just
  // returns zero, and the callers below test for that.
  XSetErrorHandler(&IgnoreXError);
  return fX != nullptr ? std::string() : "cannot open the display";
}

std::string CScenario::StartJack(int periodFrames, testsupport::JackServer::ELateClient late) {
  fJack.reset();  // a server started before goes first
  // Assignment alone would build the new server object while the old one still existed, hence the
  // separate reset above.
  fJack = std::make_unique<testsupport::JackServer>("quorvex-e2e");
  return fJack->Start(fHome / "jack-output.txt", periodFrames, late);
}

// JACK is started only if the display came up; otherwise the display's reason is returned.
std::string CScenario::StartDisplayAndJack(testsupport::JackServer::ELateClient late) {
  const std::string why = StartDisplay();
  return why.empty() ? StartJack(testsupport::JackServer::kQuickPeriod, late) : why;
}

// The synthesizer's index is its place in fSynths, counted from 0, and also numbers its files. A
// failed start adds nothing, so the next attempt takes the same number and file names.
std::string CScenario::StartSynth(const std::vector<std::string>& args, int* index) {
  const fs::path state = fHome / ("synth-" + std::to_string(fSynths.size()) + ".txt");
  std::vector<std::string> all{"--api", "jack", "--state-file", state.string()};
  all.insert(all.end(), args.begin(), args.end());
  auto synth = std::make_unique<testsupport::SimSynthProgram>(QUORVEX_SIMSYNTH_PROGRAM);
  fs::path output;
  // PrintMidi is set only around the start, for the new program to inherit, and taken away again
  // so that programs started later do not get it by accident. ExecEditor sets it for the editor
  // itself.
  if (fDumpMidi) {
    output = fHome / ("synth-" + std::to_string(fSynths.size()) + "-output.txt");
    ::setenv("PrintMidi", "1", 1);
  }
  // Taken before the start, so that requests the editor sends while the synthesizer is still
  // coming up count as sent to this one.
  const double startMS = MonotonicMS();
  const std::string why = synth->Start(all, output.string());
  ::unsetenv("PrintMidi");
  if (!why.empty()) return why;
  if (index != nullptr) *index = static_cast<int>(fSynths.size());
  // These four lists share one index and must grow together.
  fSynths.push_back(std::move(synth));
  fStateFiles.push_back(state);
  fSynthOutputs.push_back(output);
  fSynthStartMS.push_back(startMS);
  return {};
}

// The stopped synthesizer keeps its entry, so the indexes of the others do not shift. An unknown
// index throws.
void CScenario::StopSynth(int index) { fSynths.at(index)->Stop(); }

// Asks the running synthesizer for a fresh dump with SIGUSR1. The old file is removed first, so
// that the file being there means the signal was answered. The result is empty if the signal
// cannot be sent or no file comes within 5 s.
std::string CScenario::SynthState(int index) {
  const fs::path& file = fStateFiles.at(index);
  std::error_code ignored;
  fs::remove(file, ignored);
  if (::kill(fSynths.at(index)->Pid(), SIGUSR1) != 0) return {};
  WaitUntil([&] { return fs::exists(file); }, std::chrono::seconds(5));
  return ReadWholeFile(file);
}

// Hands commands to the synthesizer through a file and SIGUSR2. True means the file was taken away
// within 5 s.
bool CScenario::SynthFrontPanel(int index, const fs::path& controlFile, const std::string& commands) {
  {
    // The inner block ends the stream's life, which flushes and closes the file before the signal
    // goes out; otherwise the synthesizer could find it empty.
    std::ofstream out(controlFile, std::ios::trunc);
    out << commands << "\n";
  }
  if (::kill(fSynths.at(index)->Pid(), SIGUSR2) != 0) return false;
  // The synthesizer removes the file once it has done what it says.
  return WaitUntil([&] { return !fs::exists(controlFile); }, std::chrono::seconds(5));
}

fs::path CScenario::RuntimeFolder() const { return testsupport::MakePrivateFolder(fHome / "runtime"); }

// Runs in the forked child and does not return: either execv replaces the process or _exit ends it
// with 127, without running the exit handlers copied from the parent. Every editor of a scenario
// gets the same home and runtime folder, so a second one meets the first one's settings.
void CScenario::ExecEditor(const std::vector<std::string>& args) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  const std::string home = fHome / "home";
  fs::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (fHome / "home/.config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (fHome / "home/.local/share").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", RuntimeFolder().c_str(), 1);
  ::setenv("QUORVEX_TRACE", "1", 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (fDumpMidi) ::setenv("PrintMidi", "1", 1);
  // Opened for appending, because all editors of the scenario write to this one log, and a
  // restarted editor must not wipe what the earlier one said.
  const int log = ::open(fEditorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ::dup2(log, STDOUT_FILENO);
  ::dup2(log, STDERR_FILENO);
  // execv wants pointers to non-const characters, though it does not change them, and a null
  // pointer to mark the end of the list.
  std::vector<char*> argv{const_cast<char*>(QUORVEX_EDITOR_PROGRAM)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

std::string CScenario::StartEditor(const std::vector<std::string>& args) {
  // The log may already hold "Editor started" from an earlier run, so the search begins where the
  // log ends now.
  const size_t from = EditorOutput().size();
  fEditor = ::fork();
  if (fEditor < 0) return "cannot fork";
  if (fEditor == 0) ExecEditor(args);
  fEditorStatus = -1;
  bool ended = false;
  const bool started = WaitUntil(
      [&] {
        // An end is noted at once, because EditorRunning collects the child and forgets its pid.
        // After a timeout the editor is left running, for the destructor to stop.
        if (!EditorRunning()) ended = true;
        return ended || EditorOutput().find("Editor started", from) != std::string::npos;
      },
      std::chrono::seconds(60));
  if (ended) return "the editor ended during start-up: " + EditorOutput();
  if (!started) return "the editor did not start in time: " + EditorOutput();
  Settle();
  return {};
}

// waitpid gives 0 while the child runs and its pid once, when it has ended. The status is stored
// at that moment and fEditor set to -1, so that later calls do not ask about a pid the system may
// have given to another process.
bool CScenario::EditorRunning() {
  if (fEditor <= 0) return false;
  int status = 0;
  if (::waitpid(fEditor, &status, WNOHANG) == fEditor) {
    fEditorStatus = status;
    fEditor = -1;
    return false;
  }
  return true;
}

// True only if the editor ended by itself with exit code 0. One that ended by a signal or with
// another code gives false, and one still running at the limit is stopped and gives false too.
bool CScenario::WaitEditorEnd(std::chrono::milliseconds limit) {
  WaitUntil([&] { return !EditorRunning(); }, limit);
  if (fEditor > 0) {
    testsupport::StopProcess(fEditor);
    fEditor = -1;
    return false;
  }
  return WIFEXITED(fEditorStatus) && WEXITSTATUS(fEditorStatus) == 0;
}

// The offset lets a caller skip output from before its own action, by passing the log's size from
// then.
bool CScenario::WaitForOutput(const std::string& text, std::chrono::milliseconds limit, size_t from) {
  return WaitUntil([&] { return EditorOutput().find(text, from) != std::string::npos; }, limit);
}

// ------------------------------------------------------------------ X input

std::string CScenario::RunXdotool(const std::vector<std::string>& args) {
  std::string command = "xdotool";
  for (const std::string& a : args) {
    command += " '";
    // The command goes through a shell, so each argument stands in single quotes. A quote inside
    // closes them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
    for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "'";
  }
  // Reading to the end of the output and then closing the pipe also waits for xdotool to finish,
  // so the input has been sent when this returns. If the pipe cannot be opened, the result is
  // empty.
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

// With --sync xdotool waits until the window has the focus, so that keys sent next do not go to
// the one before.
void CScenario::Focus(const SWindow& window) {
  RunXdotool({"windowfocus", "--sync", std::to_string(window.fId)});
}

// Called before the key is sent, so the record shows where the focus was as the key went out, not
// where the key moved it.
void CScenario::NoteTyped(const std::string& keys) {
  std::string where = "no display";
  if (fX != nullptr) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(fX, &focus, &revert);
    // The top-level window that holds the focus names it.
    ::Window top = focus, root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // None is 0 and PointerRoot is 1, neither a real window, so the climb runs only for larger
    // ids. It stops at the window whose parent is the root, or when the query fails because the
    // window has gone. Each query allocates a new list of children, which has to be freed.
    while (top > PointerRoot && XQueryTree(fX, top, &root, &parent, &children, &count) && parent != root) {
      if (children != nullptr) XFree(children);
      children = nullptr;
      top = parent;
    }
    // The query that ended the loop may have left a list that the loop's body did not free.
    if (children != nullptr) XFree(children);
    char* name = nullptr;
    if (focus == None) {
      where = "none";
    } else if (focus == PointerRoot) {
      where = "the pointer's window";
    } else {
      where = "window " + std::to_string(top);
      if (XFetchName(fX, top, &name) && name != nullptr) {
        where += " \"" + std::string(name) + "\"";
        XFree(name);
      }
    }
  }
  char when[32];
  std::snprintf(when, sizeof when, "%.3f", MonotonicMS());
  fTyped += std::string(when) + " typed " + keys + ", X's focus on " + where + "\n";
}

void CScenario::Key(const std::string& keys) {
  NoteTyped(keys);
  RunXdotool({"key", "--delay", "30", keys});
  Settle();
}

void CScenario::Type(const std::string& text) {
  // A key at a time, each noted with the focus it met.
  for (char c : text) {
    const std::string key(1, c);
    NoteTyped(key);
    RunXdotool({"type", "--delay", "20", key});
  }
  // Waits once for the whole text, not after each key.
  Settle();
}

// Puts the keys sent beside the keys the editor logged, so that a key lost on the way shows up as
// missing from the second list.
std::string CScenario::TypedKeys() {
  if (fTyped.empty()) return {};
  std::string record = "Keys typed (on the MIDI dumps' clock), and X's focus then:\n" + fTyped;
  // The editor's side: the window in front as it took each key, the
  // names its dialogs confirmed, and when it went to the background.
  std::istringstream output(EditorOutput());
  std::string took;
  for (std::string line; std::getline(output, line);)
    if (line.starts_with("trace: Key ") || line.starts_with("trace: Name dialog ") ||
        line.starts_with("trace: The program "))
      took += line + "\n";
  return record + "What the editor took of them:\n" + (took.empty() ? "nothing\n" : took);
}

void CScenario::MoveTo(int x, int y) { RunXdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

void CScenario::Click(int x, int y, int button) {
  MoveTo(x, y);
  // The editor gets time to react to the pointer's new place before the button goes down.
  Settle();
  RunXdotool({"click", std::to_string(button)});
  Settle();
}

void CScenario::Drag(int fromX, int fromY, int toX, int toY) {
  MoveTo(fromX, fromY);
  Settle();
  RunXdotool({"mousedown", "1"});
  Settle();
  // In small moves, as a hand does: the program follows the pointer.
  const int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the target. From (64, 72) to
    // (384, 130) the first move goes to (104, 79) and the eighth to (384, 130).
    MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  Settle();
  // Released only after the screen is still, so that the program has caught up with the pointer at
  // the place of the drop.
  RunXdotool({"mouseup", "1"});
  Settle();
}

// One title beginning with "Reading..." makes the answer false whatever the count. Otherwise the
// number of titles with "<-->" must match exactly; more is false as well.
bool CScenario::SlotWindowsRead(size_t count) {
  size_t read = 0;
  for (const SWindow& w : Windows()) {
    if (w.fName.rfind("Reading...", 0) == 0) return false;
    if (w.fName.find("<-->") != std::string::npos) ++read;
  }
  return read == count;
}

// Lists the root's visible children in X's stacking order, the lowest first and the topmost last.
// Windows without a name are listed with an empty one.
std::vector<SWindow> CScenario::Windows() {
  std::vector<SWindow> windows;
  if (fX == nullptr) return windows;
  ::Window root = DefaultRootWindow(fX), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(fX, root, &root, &parent, &children, &count)) return windows;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // A window that went away since the query gives zero here and is skipped, as are unmapped
    // ones.
    if (!XGetWindowAttributes(fX, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    SWindow w;
    w.fId = children[i];
    char* name = nullptr;
    if (XFetchName(fX, children[i], &name) && name != nullptr) {
      w.fName = name;
      XFree(name);
    }
    ::Window child = 0;
    // Gives the window's inner corner in screen coordinates, the ones Click and MoveTo take.
    XTranslateCoordinates(fX, children[i], root, 0, 0, &w.fX, &w.fY, &child);
    w.fWidth = attributes.width;
    w.fHeight = attributes.height;
    windows.push_back(w);
  }
  if (children != nullptr) XFree(children);
  return windows;
}

// Takes the first title containing the text, which is the lowest such window in the stack. The
// result is written only on a match, and a limit of zero looks just once.
bool CScenario::FindWindow(const std::string& part, SWindow* found, std::chrono::milliseconds limit) {
  return WaitUntil(
      [&] {
        for (const SWindow& w : Windows())
          if (w.fName.find(part) != std::string::npos) {
            *found = w;
            return true;
          }
        return false;
      },
      limit);
}

// ------------------------------------------------------------------ the screen

std::vector<unsigned char> CScenario::GrabScreen(int* width, int* height) {
  std::vector<unsigned char> pixels;
  // An empty result means no display or a failed grab; width and height are then left as the
  // caller set them.
  if (fX == nullptr) return pixels;
  const ::Window root = DefaultRootWindow(fX);
  XWindowAttributes attributes;
  XGetWindowAttributes(fX, root, &attributes);
  XImage* image = XGetImage(fX, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  *width = attributes.width;
  *height = attributes.height;
  pixels.resize(static_cast<size_t>(*width) * *height * 4);
  for (int y = 0; y < *height; ++y)
    for (int x = 0; x < *width; ++x) {
      // XGetPixel hides the image's byte order and row padding. A pixel 0x112233 is stored as the
      // bytes 33 22 11 ff, which is how QImage's Format_RGB32 lies in memory on a little-endian
      // machine.
      const unsigned long p = XGetPixel(image, x, y);
      unsigned char* out = &pixels[(static_cast<size_t>(y) * *width + x) * 4];
      out[0] = static_cast<unsigned char>(p & 0xff);          // B
      out[1] = static_cast<unsigned char>((p >> 8) & 0xff);   // G
      out[2] = static_cast<unsigned char>((p >> 16) & 0xff);  // R
      out[3] = 0xff;
    }
  XDestroyImage(image);
  return pixels;
}

// Waits until the screen stops changing, which makes each input step finish before the next. Four
// equal comparisons in a row take at least about 300 ms, the pauses of WaitUntil included. After 8
// s it returns without a word even if something still moves.
void CScenario::Settle() {
  int w = 0, h = 0;
  std::vector<unsigned char> last = GrabScreen(&w, &h);
  // Still for several grabs in a row: on a busy machine the program may not
  // have started drawing yet when the first two grabs are taken.
  int still = 0;
  WaitUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        std::vector<unsigned char> now = GrabScreen(&w, &h);
        // Each grab is compared with the one just before it, and any change starts the count again
        // from 0.
        still = now == last ? still + 1 : 0;
        last.swap(now);
        return still >= 4;
      },
      std::chrono::seconds(8));
}

void CScenario::Snapshot(const std::string& step) {
  int w = 0, h = 0;
  std::vector<unsigned char> pixels = GrabScreen(&w, &h);
  if (pixels.empty()) return;
  // QImage uses the pixels in place without copying, so the vector has to outlive it. Taking the
  // same step name twice overwrites the earlier picture.
  const QImage image(pixels.data(), w, h, w * 4, QImage::Format_RGB32);
  image.save(QString::fromStdString(std::string(QUORVEX_E2E_OUTPUT_DIR) + "/e2e-" + fName + "-" + step + ".png"),
             "PNG");
}

// Returns 0xRRGGBB, put together from the bytes in B, G, R order. A point off the screen gives 0,
// the same as black.
unsigned long CScenario::Pixel(int x, int y) {
  int w = 0, h = 0;
  std::vector<unsigned char> pixels = GrabScreen(&w, &h);
  if (pixels.empty() || x < 0 || y < 0 || x >= w || y >= h) return 0;
  const unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
  return (static_cast<unsigned long>(p[2]) << 16) | (p[1] << 8) | p[0];
}

std::vector<unsigned char> CScenario::Grab(int x, int y, int width, int height) {
  int w = 0, h = 0;
  const std::vector<unsigned char> pixels = GrabScreen(&w, &h);
  std::vector<unsigned char> part;
  // All or nothing: a rectangle reaching past the screen is not clipped but gives an empty result.
  // Ending exactly at the edge is allowed.
  if (pixels.empty() || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > w || y + height > h) return part;
  for (int row = y; row < y + height; ++row) {
    // The screen's rows are w pixels long, the result's only width, with no padding: 770 by 196
    // pixels give 603,680 bytes.
    const auto from = pixels.begin() + (static_cast<ptrdiff_t>(row) * w + x) * 4;
    part.insert(part.end(), from, from + static_cast<ptrdiff_t>(width) * 4);
  }
  return part;
}

// ------------------------------------------------------------------ more

int CScenario::RunAnotherEditor(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  const pid_t other = ::fork();
  if (other < 0) return -1;
  if (other == 0) ExecEditor(args);
  int status = 0;
  bool ended = false;
  // The wait stops at the first success, since an ended child can be collected only once.
  WaitUntil([&] { return ended = ::waitpid(other, &status, WNOHANG) == other; }, limit);
  if (!ended) {
    testsupport::StopProcess(other);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t CScenario::SynthPid(int index) const { return fSynths.at(index)->Pid(); }

// Takes the focus away from the editor as a switch to another program would, using a small window
// of the harness's own that is made at the first call and kept.
void CScenario::FocusElsewhere() {
  if (fX == nullptr) return;
  if (fElsewhere == 0) {
    // In the screen's corner, clear of the editor's menu bar and controls.
    fElsewhere = XCreateSimpleWindow(fX, DefaultRootWindow(fX), 1004, 748, 20, 20, 0, 0, 0);
    XStoreName(fX, fElsewhere, "Another program");
    XMapWindow(fX, fElsewhere);
    XSync(fX, False);
  }
  XSetInputFocus(fX, fElsewhere, RevertToParent, CurrentTime);
  // Xlib holds requests back in a buffer; without this the focus might move only with some later
  // call, after the pause below.
  XSync(fX, False);
  // The editor takes a change of its state as settled after 150 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

// Freezes the editor for the given time, as on a stalled machine, while this thread waits too.
// Input sent to its windows before then stays queued until it goes on.
void CScenario::HoldEditor(std::chrono::milliseconds pause) {
  if (fEditor <= 0 || ::kill(fEditor, SIGSTOP) != 0) return;
  std::this_thread::sleep_for(pause);
  ::kill(fEditor, SIGCONT);
}

bool CScenario::AnswerFileDialog(const std::string& title, const fs::path& path) {
  SWindow dialog;
  if (!FindWindow(title, &dialog)) return false;
  Focus(dialog);
  // Selects the name the dialog proposes, so that the typed path replaces it.
  Key("ctrl+a");
  Type(path.string());
  Key("Return");
  // The inner search looks once per round, which leaves the timing to the outer limit.
  return WaitUntil([&] { return !FindWindow(title, &dialog, std::chrono::milliseconds(0)); },
                   std::chrono::seconds(10));
}

// Only the title needs a place on the screen; the items are reached with the given number of Down
// keys before Return.
void CScenario::MenuItem(int titleX, int downs) {
  // The menu bar lies along the top of the screen.
  Click(titleX, 8);
  for (int i = 0; i < downs; ++i) Key("Down");
  Key("Return");
}

// Gone means that no visible window has the text in its title, which also holds if there never was
// one, so callers look for the window first.
bool CScenario::WaitGone(const std::string& title, std::chrono::milliseconds limit) {
  SWindow still;
  return WaitUntil([&] { return !FindWindow(title, &still, std::chrono::milliseconds(0)); }, limit);
}

// The click toggles the setting, which is why both opening and closing the port use it: the
// outcome depends on the state before. The dialog stays open, with its place in setup for
// ConfirmSetup.
bool CScenario::ClickPortOneEnabled(const std::string& step, SWindow* setup) {
  MenuItem(places::kSetupMenu, 2);  // Setup, "MIDI setup..."
  if (!FindWindow("MIDI setup", setup)) return false;
  Click(setup->fX + places::kSetupPort1Enabled.fX, setup->fY + places::kSetupPort1Enabled.fY);
  Snapshot(step);
  return true;
}

bool CScenario::ConfirmSetup(const SWindow& setup) {
  Click(setup.fX + places::kSetupOK.fX, setup.fY + places::kSetupOK.fY);
  return WaitGone("MIDI setup");
}

namespace {
// The count of version requests in a synthesizer's state dump (-1: none).
int VersionRequests(const std::string& state) {
  const std::string key = "version-requests ";
  // Takes the last mention if there are several. An empty dump, as from a synthesizer that did not
  // answer, gives -1 too.
  const size_t at = state.rfind(key);
  return at == std::string::npos ? -1 : std::atoi(state.c_str() + at + key.size());
}
}  // namespace

// Expects the port to be closed and proves the opening from the synthesizer's side. With 3 version
// requests before, the count must still be 3 after the click and reach 4 or more after OK.
bool CScenario::OpenPortOne(int synth, const std::string& step) {
  const int before = VersionRequests(SynthState(synth));
  SWindow setup;
  if (before < 0 || !ClickPortOneEnabled(step, &setup)) return false;
  // Nothing asks while the port is closed: only OK opens it.
  if (VersionRequests(SynthState(synth)) != before) return false;
  if (!ConfirmSetup(setup)) return false;
  // A dump that fails to come counts as -1, which is never above the earlier count, so it only
  // means another try.
  return WaitUntil([&] { return VersionRequests(SynthState(synth)) > before; },
                   std::chrono::seconds(20));
}

// Expects the port to be open. True says that the dialog was confirmed and went away; the
// synthesizer is not asked.
bool CScenario::ClosePortOne(const std::string& step) {
  SWindow setup;
  return ClickPortOneEnabled(step, &setup) && ConfirmSetup(setup);
}

}  // namespace e2e
