// Starts the real editor program offscreen with no MIDI device, an empty
// home and a runtime folder of its own, asks it to quit, and requires a
// clean end without assertions.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/TempHome.h"

namespace {

const char kStartedLine[] = "Editor started";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EditorSmokeTest, StartsWithoutSynthAndQuitsOnTerm) {
  const testsupport::TempDir home;
  const std::string folder = home.Path().string();
  const std::string log = (home / "out.txt").string();
  const std::string runtime = testsupport::MakePrivateFolder(home / "runtime").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QUORVEX_TRACE", "1", 1);
    std::freopen(log.c_str(), "w", stderr);
    std::freopen(log.c_str(), "a", stdout);
    execl(QUORVEX_EDITOR_PROGRAM, QUORVEX_EDITOR_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait for the end of start-up (its trace line), polling up to a
  // deadline; then ask the program to quit.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool started = false;
  while (!started && std::chrono::steady_clock::now() < deadline) {
    started = ReadFile(log).find(kStartedLine) != std::string::npos;
    int status = 0;
    if (!started && waitpid(child, &status, WNOHANG) == child) FAIL() << "ended early: " << ReadFile(log);
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(started) << ReadFile(log);
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const std::string output = ReadFile(log);
  EXPECT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output.find("Assertion failed"), std::string::npos) << output;
  EXPECT_EQ(output.find("cannot start"), std::string::npos) << output;
}

}  // namespace
