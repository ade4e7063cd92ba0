// Starts the real editor program offscreen with no MIDI device and an empty
// home, asks it to quit, and requires a clean end without assertions.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>


namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EditorSmokeTest, StartsWithoutSynthAndQuitsOnTerm) {
  char folder[] = "/tmp/editorsmokeXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string log = std::string(folder) + "/out.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    std::freopen(log.c_str(), "w", stderr);
    std::freopen(log.c_str(), "a", stdout);
    execl(QUORVEX_EDITOR_PROGRAM, QUORVEX_EDITOR_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The program runs its loop until the quit request; wait for start-up
  // (splash screen at least 83 ticks) without depending on timing: the
  // quit request is queued whenever it arrives.
  sleep(4);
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
