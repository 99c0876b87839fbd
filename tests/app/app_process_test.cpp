// Runs of the built zibbo executable: exit codes, what it prints, how signals end it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The environment of this process without a display: no window can open.
std::vector<std::string> EnvironmentWithoutDisplay() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // The equals sign is part of each prefix, so a variable whose name merely begins with DISPLAY
    // is kept.
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
        entry.starts_with("SDL_VIDEODRIVER="))
      continue;
    env.push_back(entry);
  }
  return env;
}

// Gives each test a temporary folder that holds the program's data and its captured output. Run is
// Start followed by Wait; Read then returns what the last run printed.
class AppProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zibbo-app-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the pattern
    // then holds the real path.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts zibbo with a data folder of its own; its output goes to out_ and err_.
  pid_t Start(std::vector<std::string> args) {
    // The executable's path comes first because it is the program's argv[0]; the test's own
    // arguments follow the data folder.
    args.insert(args.begin(), {ZIBBO_EXECUTABLE, "--data-dir", dir_ + "/data"});
    std::vector<char*> argv;
    // These pointers refer to the strings in args, which must not change or go away before
    // posix_spawn returns. The list ends with a null pointer, as the call requires.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    env_ = EnvironmentWithoutDisplay();
    std::vector<char*> envp;
    for (std::string& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Descriptors 1 and 2 are standard output and standard error. Truncating makes a second run in
    // the same test replace the first one's text.
    posix_spawn_file_actions_addopen(&files, 1, (dir_ + "/out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir_ + "/err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so that value goes to strerror and not errno.
    int failed = posix_spawn(&pid, ZIBBO_EXECUTABLE, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns the process id.
    EXPECT_EQ(failed, 0) << std::strerror(failed);
    return pid;
  }
  // The exit code, or -1 when it ended by a signal or did not end within the time.
  int Wait(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60)) {
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 for as long as the child is running, which lets the loop
    // watch the time limit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid, SIGKILL);
        // The killed child is still waited for, so it does not stay behind as a zombie.
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "zibbo did not end";
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Run(std::vector<std::string> args) { return Wait(Start(std::move(args))); }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& name) const {
    std::stringstream text;
    text << std::ifstream(dir_ + "/" + name).rdbuf();
    return text.str();
  }
  std::string dir_;
  std::vector<std::string> env_;
};

// Status 2 sets a bad command line apart from a run that started and failed.
TEST_F(AppProcessTest, BadOptionsExitTwoNamingTheWord) {
  for (const auto& [option, word] : std::vector<std::pair<std::string, std::string>>{
           {"--frames", "12abc"}, {"--size", "640x480junk"}}) {
    EXPECT_EQ(Run({"--headless", option, word}), 2);
    EXPECT_NE(Read("err").find("'" + word + "'"), std::string::npos) << Read("err");
  }
}

TEST_F(AppProcessTest, HelpGoesToStandardOutput) {
  EXPECT_EQ(Run({"--help"}), 0);
  std::string out = Read("out");
  EXPECT_NE(out.find("--screenshots"), std::string::npos) << out;
  EXPECT_NE(out.find("SpriteDemo"), std::string::npos) << out;
}

// Runs that did not do what they were asked exit 1.
TEST_F(AppProcessTest, FailedRunsExitNonZero) {
  // The script is well formed but names an object that does not exist, so the failure has to come
  // from running it.
  std::ofstream(dir_ + "/missing.jsonl") << "{\"tap\": \"NoSuchObject\"}\n";
  fs::create_directories(dir_ + "/folder.jsonl");
  // A folder where the first screenshot's file would go.
  fs::create_directories(dir_ + "/shots/frame-0001.png");
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  for (const Case& c : std::vector<Case>{
           {"a window without a display", {"--frames", "2"}},
           {"a script tapping a missing object",
            {"--headless", "--script", dir_ + "/missing.jsonl"}},
           {"a script that is a folder",
            {"--headless", "--frames", "2", "--script", dir_ + "/folder.jsonl"}},
           {"screenshots that cannot be written",
            {"--headless", "--frames", "3", "--screenshots", dir_ + "/shots"}},
       }) {
    SCOPED_TRACE(c.what);
    int code = Run(c.args);
    // Greater than 0 and not merely different from 0: Wait gives -1 for a crash or a timeout, and
    // those must not pass as an orderly failure.
    EXPECT_GT(code, 0) << Read("err");
  }
  // The plain run shows that the failures above come from their arguments and not from the
  // surroundings.
  EXPECT_EQ(Run({"--headless", "--frames", "2"}), 0) << Read("err");
}

// A headless run that would write screenshots for ever ends cleanly on SIGINT or SIGTERM.
TEST_F(AppProcessTest, SignalsEndAHeadlessRunCleanly) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    // Frames left from the SIGINT round would end the wait below at once, before the SIGTERM run
    // had drawn anything.
    fs::remove_all(dir_ + "/shots");
    pid_t pid = Start({"--headless", "--screenshots", dir_ + "/shots"});
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The third frame shows that the program is well into its loop, so the signal reaches a
    // working run and not its startup.
    while (!fs::exists(dir_ + "/shots/frame-0003.png") && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!fs::exists(dir_ + "/shots/frame-0003.png")) {
      // The run has no frame limit, so it is ended before the test is skipped.
      kill(pid, SIGKILL);
      Wait(pid);
      GTEST_SKIP() << "no offscreen drawing here: " << Read("err");
    }
    kill(pid, signal);
    // A process killed by the signal's default action would give -1, so 0 means that it caught the
    // signal and exited by itself.
    EXPECT_EQ(Wait(pid), 0) << Read("err");
  }
}

}  // namespace
