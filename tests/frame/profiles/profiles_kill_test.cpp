// A process killed (SIGKILL) at random moments while it records played games keeps every
// record older than one second, and its store always reads: a whole profile text, never a
// part of one. ZIBBO_KILL_SEED replays a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "frame/profiles/profiles_xml.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;
using Ticks = PlayedGameInfo::DateTime::duration;
using World = engine::testing::World;

constexpr int kRounds = 4;
// Per profile. The property holds at 1,000 too (the writer needs about 50 ms for a save
// there); fewer keep a sanitizer build on a busy machine well inside the second.
constexpr int kSeedRecords = 300;

std::string ProbePath() {
#ifdef ZIBBO_PROFILES_KILL_PROBE_PATH
  return ZIBBO_PROFILES_KILL_PROBE_PATH;
#else
  return "";
#endif
}

struct Reported {
  size_t place;
  PlayedGameInfo::DateTime date;
};

class ProfilesKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = ProbePath();
    ASSERT_EQ(::access(probe.c_str(), X_OK), 0) << "no kill probe: " << probe;
    data = world.dataDir() + "/probe";
    scratch = world.dataDir() + "/tmp";
    fs::create_directories(data);
    fs::create_directories(scratch);
  }

  // Starts the probe with its stdout on a pipe; the read end, or -1.
  int Spawn(pid_t& pid) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    // The probe's leftover world folders land in the scratch folder, removed with the test's.
    std::string tmp = "TMPDIR=" + scratch;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
    env.push_back(tmp.data());
    env.push_back(nullptr);
    std::string seeds = std::to_string(kSeedRecords);
    std::vector<char*> argv = {probe.data(), data.data(), seeds.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    int rc = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
      ::close(fds[0]);
      return -1;
    }
    return fds[0];
  }

  // Collects the probe's reports until the time after its first record, then kills it;
  // the reports read by then.
  std::vector<Reported> RunAndKill(std::chrono::milliseconds afterFirstRecord) {
    pid_t pid = -1;
    int out = Spawn(pid);
    EXPECT_GE(out, 0);
    if (out < 0) return {};
    std::vector<Reported> reports;
    std::string buffer;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool started = false;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out, POLLIN, 0};
      int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
      if (::poll(&p, 1, std::max(wait, 0)) <= 0) break;
      char chunk[4096];
      ssize_t n = ::read(out, chunk, sizeof chunk);
      if (n <= 0) break;  // the probe ended: a failure, reported below
      buffer.append(chunk, static_cast<size_t>(n));
      for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
        unsigned long long place = 0;
        long long ticks = 0;
        if (std::sscanf(buffer.c_str(), "%llu %lld", &place, &ticks) == 2)
          reports.push_back({place, PlayedGameInfo::DateTime(Ticks(ticks))});
      }
      if (!started && !reports.empty()) {
        started = true;
        deadline = std::chrono::steady_clock::now() + afterFirstRecord;
      }
    }
    EXPECT_TRUE(started) << "the probe recorded nothing";
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the probe ended by itself";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(out);
    return reports;
  }

  World world;
  std::string probe, data, scratch;
};

TEST_F(ProfilesKillTest, EveryRecordOlderThanASecondSurvivesAKill) {
  unsigned seed = std::random_device{}();
  if (const char* env = std::getenv("ZIBBO_KILL_SEED")) seed = std::strtoul(env, nullptr, 10);
  SCOPED_TRACE("ZIBBO_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  // Past one second, so that every round has records old enough to be owed, at a random
  // moment of the writer's work.
  std::uniform_int_distribution<int> afterMs(1050, 1600);

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Reported> reports = RunAndKill(std::chrono::milliseconds(afterMs(random)));
    const PlayedGameInfo::DateTime killed =
        std::chrono::floor<Ticks>(Clock::now()) - std::chrono::seconds(1);

    ASSERT_TRUE(engine::Prefs::Open(data + "/prefs.sqlite"));
    std::vector<ProfileInfo> stored;
    ASSERT_NO_THROW(stored = ProfilesXml::Read(engine::Prefs::GetString("ProfilesInfo")));
    EXPECT_EQ(engine::Prefs::GetString("ActiveProfileInfoName"), "Zibbo");
    engine::Prefs::Close();

    ASSERT_EQ(stored.size(), 5u);
    for (size_t i = 1; i < stored.size(); ++i)
      EXPECT_EQ(stored[i].PlayedGames.size(), static_cast<size_t>(kSeedRecords));
    // A prefix of what was recorded, in order, with nothing torn out of the middle.
    const std::vector<PlayedGameInfo>& games = stored[0].PlayedGames;
    ASSERT_GE(games.size(), static_cast<size_t>(kSeedRecords));
    for (size_t i = 0; i < games.size(); ++i) ASSERT_EQ(games[i].SceneId, "r" + std::to_string(i));
    size_t owed = 0;
    for (const Reported& r : reports) {
      if (r.date >= killed) continue;
      ++owed;
      EXPECT_LT(r.place, games.size())
          << "a record " << (killed - r.date).count() / 10000 << " ms older than a second was lost";
    }
    EXPECT_GT(owed, 0u);
  }
}

}  // namespace
