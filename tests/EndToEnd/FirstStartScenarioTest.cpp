// The first start, as `make run` does it: the editor started through
// scripts/run-editor from the build folder, with nothing in its environment
// but the display, a home and a runtime folder of its own (no resource
// folder, no trace, no MIDI server; no other editor of the user's to hand
// over to). It must find its resource file by itself, stay up, show its
// windows and a first patch window, and say nothing about the missing MIDI
// system on standard error.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ScenarioHarness.h"
#include "support/JackServer.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class FirstStartScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(fScenario.StartDisplay(), "") << "Xvfb and xdotool must run here (scripts/install-deps)";
  }
  void TearDown() override {
    if (fEditor > 0) testsupport::StopProcess(fEditor);
  }

  // Starts scripts/run-editor on this build with only DISPLAY, HOME and
  // XDG_RUNTIME_DIR set.
  void StartAsMakeRunDoes() {
    const fs::path home = fScenario.Home() / "first-home";
    fs::create_directories(home);
    const std::string display = "DISPLAY=" + fScenario.Display();
    const std::string homeVariable = "HOME=" + home.string();
    const std::string runtimeVariable = "XDG_RUNTIME_DIR=" + fScenario.RuntimeFolder().string();
    fEditor = ::fork();
    ASSERT_GE(fEditor, 0);
    if (fEditor == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int log = ::open(fLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
      if (::chdir(QUORVEX_SOURCE_DIR) != 0) ::_exit(126);
      char* const argv[] = {const_cast<char*>("/bin/bash"), const_cast<char*>("scripts/run-editor"),
                            const_cast<char*>(QUORVEX_BUILD_DIR), nullptr};
      char* const envp[] = {const_cast<char*>(display.c_str()), const_cast<char*>(homeVariable.c_str()),
                            const_cast<char*>(runtimeVariable.c_str()), nullptr};
      ::execve(argv[0], argv, envp);
      ::_exit(127);
    }
  }

  bool Running() {
    int status = 0;
    if (fEditor <= 0 || ::waitpid(fEditor, &status, WNOHANG) != fEditor) return fEditor > 0;
    fEditor = -1;
    return false;
  }

  std::string Output() const { return e2e::ReadWholeFile(fLog); }

  e2e::CScenario fScenario{"firststart"};
  fs::path fLog = fScenario.Home() / "first-start-output.txt";
  pid_t fEditor = -1;
};

TEST_F(FirstStartScenario, RunEditorStartsTheEditorWithItsResourcesAndQuietly) {
  StartAsMakeRunDoes();
  // Its menu bar and toolbar: two windows of its own on a display where
  // nothing else runs. An ended program ends the wait at once.
  const bool shown = e2e::WaitUntil([&] { return !Running() || fScenario.Windows().size() >= 2; }, 120s);
  ASSERT_TRUE(Running()) << "the editor ended at start:\n" << Output();
  ASSERT_TRUE(shown) << "the editor showed no window:\n" << Output();
  // Its instance link listens in the test's runtime folder, where no editor
  // of the user's can be found or find it.
  EXPECT_TRUE(fs::exists(fScenario.RuntimeFolder() / "quorvex-editor.socket")) << Output();
  fScenario.Settle();
  fScenario.Snapshot("01-started");

  // Its first patch window, from File New. The splash screen may still be
  // up, taking the key: File New is asked again until the window is there.
  e2e::SWindow patchWindow;
  const bool opened = e2e::WaitUntil(
      [&] {
        if (!Running()) return false;
        fScenario.Focus(fScenario.Windows().back());
        fScenario.Key("ctrl+n");
        return fScenario.FindWindow("NoName", &patchWindow, 3s);
      },
      90s);
  ASSERT_TRUE(opened) << "no patch window:\n" << Output();
  fScenario.Settle();
  fScenario.Snapshot("02-first-patch-window");
  ASSERT_TRUE(Running()) << Output();

  // Without a MIDI device or server the start is quiet: neither the MIDI
  // library nor the ALSA and JACK client libraries speak on standard error.
  const std::string output = Output();
  for (const char* noise : {"ALSA", "JACK", "jack", "Jack", "RtMidi", "Midi", "server", "resource file"}) {
    EXPECT_FALSE(e2e::Holds(output, noise)) << "\"" << noise << "\" on standard error:\n" << output;
  }
}

}  // namespace
