// A process killed (SIGKILL) at random points of downloading and unpacking must leave every
// package either complete under a served version or not cached at all.
// ZIBBO_KILL_ROUNDS sets the number of kills (default 20), ZIBBO_KILL_SEED replays a run,
// ZIBBO_KILL_PROBE names the probe executable when the build does not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/files.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/world.h"
#include "tests/content/package_fixtures.h"
#include "tests/support/zip_builder.h"

extern char** environ;

using engine::Files;
using World = engine::testing::World;
namespace fs = std::filesystem;

namespace {

struct Package {
  std::string key;
  std::string extension;  // ".unity3d", ".mp4" or ".zip" (a sprite stream)
  size_t bytes;           // package size, or the number of frames of a sprite stream
};

// Big enough that transfers and unpacking take a measurable part of a run.
const std::vector<Package> kPackages = {
    {"Home", ".unity3d", 3 << 20},     {"Gallery", ".unity3d", 2 << 20},
    {"Episodes/One", ".mp4", 3 << 20}, {"Stickers", ".zip", 1500},
    {"Letters", ".zip", 1000},
};

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Bytes that differ for every package and version, so a mix-up of versions shows.
std::string Noise(const std::string& key, int version, const std::string& part, size_t size) {
  uint64_t state = std::hash<std::string>{}(key + "/" + part) * 1000003u + version;
  std::string out(size, '\0');
  for (size_t i = 0; i < size; i += 8) {
    uint64_t v = SplitMix(state);
    for (size_t j = 0; j < 8 && i + j < size; ++j) out[i + j] = static_cast<char>(v >> (8 * j));
  }
  return out;
}

// The entries of a sprite stream's archive.
std::map<std::string, std::string> StreamEntries(const Package& p, int version) {
  std::map<std::string, std::string> entries;
  std::string rows;
  size_t frameBytes = 1024;
  for (size_t i = 0; i < p.bytes; ++i) {
    std::string name = "f" + std::to_string(i) + ".png";
    rows += "<SpriteBundleInfo startPos=\"" + std::to_string(i * frameBytes) + "\" size=\"" +
            std::to_string(frameBytes) + "\" folder=\"frames\" fileName=\"" + name + "\"/>";
    entries["frames/" + std::to_string(i % 10) + "/" + name] =
        Noise(p.key, version, name, frameBytes);
  }
  entries["content/metadata.xml"] = "<SpriteBundle>" + rows + "</SpriteBundle>";
  entries["metadata.xml"] = entries["content/metadata.xml"];
  entries["data.dat"] = Noise(p.key, version, "data", p.bytes * frameBytes);
  entries["database.xml"] = "<db version=\"" + std::to_string(version) + "\"/>";
  return entries;
}

// Every package passes the install check: an engine package with one large asset, a real
// clip padded to size, a sprite stream. Made once per version, as archives carry a time.
std::string ServedFile(const Package& p, int version) {
  static std::map<std::pair<std::string, int>, std::string> made;
  auto [it, fresh] = made.try_emplace({p.key, version});
  if (!fresh) return it->second;
  if (p.extension == ".mp4") {
    it->second = package_fixtures::Video(p.bytes + version);
  } else if (p.extension == ".unity3d") {
    it->second = package_fixtures::EnginePackage(
        "v" + std::to_string(version), {{"blob.bin", Noise(p.key, version, "bundle", p.bytes)}});
  } else {
    it->second = package_fixtures::AsText(test_support::MakeZip(StreamEntries(p, version)));
  }
  return it->second;
}

std::string FileName(const Package& p, int version) {
  std::string flat = p.key;
  for (char& c : flat)
    if (c == '/') c = '_';
  return flat + "_v" + std::to_string(version) + p.extension;
}

// What a kill may leave beside a package's files: the temporary of an atomic write.
bool IsWriteTemporary(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name.find(".tmp") != std::string::npos;
}

std::string ProbePath() {
  if (const char* env = std::getenv("ZIBBO_KILL_PROBE")) return env;
#ifdef ZIBBO_KILL_PROBE_PATH
  return ZIBBO_KILL_PROBE_PATH;
#else
  return "";
#endif
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class KillSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = ProbePath();
    ASSERT_FALSE(probe.empty())
        << "no kill probe: build content_kill_probe or set ZIBBO_KILL_PROBE to its path";
    ASSERT_EQ(::access(probe.c_str(), X_OK), 0) << "the kill probe is not executable: " << probe;
    served = world.dataDir() + "/server";
    data = world.dataDir() + "/probe";
    scratch = world.dataDir() + "/tmp";
    ASSERT_TRUE(Files::CreateDirectory(served));
    ASSERT_TRUE(Files::CreateDirectory(scratch));
    server = std::make_unique<engine::testing::HttpTestServer>(served);
    // Slow enough that kills land inside transfers too, not only around them.
    server->SlowBody(64 << 10, 0.004);
  }

  // Serves this version of every package; the catalogue is replaced last and whole.
  void Serve(int version) {
    ServeFiles(version);
    catalogues.push_back(*Files::ReadText(served + "/BundlesVersions.txt"));
  }
  void ServeFiles(int version) {
    std::string catalogue;
    for (const Package& p : kPackages) {
      if (version > 1) Files::DeleteRecursive(served + "/" + FileName(p, version - 1));
      std::string body = ServedFile(p, version);
      ASSERT_TRUE(Files::WriteBytes(served + "/" + FileName(p, version),
                                    std::vector<uint8_t>(body.begin(), body.end())));
      catalogue += p.key + " " + FileName(p, version) + " " + std::to_string(version) + "\n";
    }
    ASSERT_TRUE(Files::WriteText(served + "/BundlesVersions.txt", catalogue));
  }

  pid_t Spawn() {
    std::string tmp = "TMPDIR=" + scratch;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
    env.push_back(tmp.data());
    env.push_back(nullptr);
    std::string url = server->baseUrl();
    std::vector<char*> argv = {probe.data(), data.data(), url.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }

  // Waits for the probe to end by itself, within a bound; its exit status, or -1 when it
  // had to be killed.
  int WaitForExit(pid_t pid, std::chrono::seconds bound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }

  // Waits until the probe writes the package (a write temporary in its folder) or unpacks
  // one (an entry in the staging folder), or for the bound.
  void WaitUntilStoring(const Package& p, std::chrono::milliseconds bound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    std::string folder = data + "/Bundles/" + p.key;
    std::string staging = data + "/Bundles/.unpacking";
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code ec;
      // Sprite streams unpack and clips are checked in the staging folder.
      if (p.extension != ".unity3d") {
        if (fs::exists(staging, ec) && !fs::is_empty(staging, ec)) return;
      } else {
        for (auto& e : fs::directory_iterator(folder, ec))
          if (IsWriteTemporary(e.path().filename().string())) return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  enum class State { Absent, Old, Current };

  // Checks one package after a kill; `latest` is the newest version served so far.
  State Check(const Package& p, int latest) {
    std::string folder = data + "/Bundles/" + p.key;
    auto info = Files::ReadText(folder + "/info.txt");
    if (!info) return State::Absent;
    int version = std::atoi(info->c_str());
    EXPECT_TRUE(version >= 1 && version <= latest && std::to_string(version) == *info)
        << p.key << " is cached under a version never served: '" << *info << "'";
    if (version < 1 || version > latest) return State::Absent;
    if (p.extension != ".zip") {
      std::string bundle = folder + "/bundle" + p.extension;
      auto bytes = Files::ReadBytes(bundle);
      std::string expected = ServedFile(p, version);
      EXPECT_TRUE(bytes && std::string(bytes->begin(), bytes->end()) == expected)
          << p.key << " is cached under version " << version << " but its file differs ("
          << (bytes ? bytes->size() : 0) << " of " << expected.size() << " bytes)";
    } else {
      std::set<std::string> expected = {"info.txt"};
      auto entries = StreamEntries(p, version);
      for (const auto& [name, content] : entries) {
        if (name.rfind("content/", 0) == 0) continue;
        expected.insert(name);
        auto bytes = Files::ReadBytes(folder + "/" + name);
        EXPECT_TRUE(bytes && std::string(bytes->begin(), bytes->end()) == content)
            << p.key << " is cached under version " << version << " but " << name
            << (bytes ? " differs" : " is missing");
      }
      std::set<std::string> found;
      std::error_code ec;
      for (auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file() && !IsWriteTemporary(e.path().filename().string()))
          found.insert(e.path().lexically_relative(folder).generic_string());
      EXPECT_EQ(found, expected) << p.key << " holds other files than version " << version;
    }
    return version == latest ? State::Current : State::Old;
  }

  // The stored catalogue copy, once a run has stored one, is a whole served catalogue.
  void CheckCatalogueCopy() {
    auto copy = Files::ReadText(data + "/Bundles/BundlesCrcCache.txt");
    ASSERT_TRUE(copy) << "the stored catalogue copy is gone";
    EXPECT_NE(std::find(catalogues.begin(), catalogues.end(), *copy), catalogues.end())
        << "the stored catalogue copy is no served catalogue: '" << *copy << "'";
  }

  // The write temporaries below the cache: how many and their bytes.
  std::pair<int, uintmax_t> Temporaries() {
    int count = 0;
    uintmax_t bytes = 0;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(data + "/Bundles", ec)) {
      if (!Files::IsWriteTemporary(e.path().filename().string())) continue;
      ++count;
      if (e.is_regular_file(ec)) bytes += e.file_size(ec);
    }
    return {count, bytes};
  }

  std::unique_ptr<engine::testing::HttpTestServer> server;
  World world;
  std::string probe, served, data, scratch;
  std::vector<std::string> catalogues;
};

TEST_F(KillSafetyTest, KilledDownloadsLeaveEveryPackageCompleteOrAbsent) {
  const int rounds = EnvInt("ZIBBO_KILL_ROUNDS", 20);
  const unsigned seed = static_cast<unsigned>(EnvInt("ZIBBO_KILL_SEED", 20261226));
  std::mt19937 random(seed);

  // A first run left alone measures how long a whole run takes on this machine; kills are
  // spread over that span, so they land in start-up, the catalogue, transfers and unpacking.
  Serve(1);
  auto started = std::chrono::steady_clock::now();
  pid_t first = Spawn();
  ASSERT_GT(first, 0) << "cannot start " << probe;
  ASSERT_EQ(WaitForExit(first, std::chrono::seconds(60)), 0) << "the probe's first run failed";
  int fullRunMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - started)
                                       .count());
  for (const Package& p : kPackages) ASSERT_EQ(Check(p, 1), State::Current) << p.key;
  std::uniform_int_distribution<int> delayMs(0, fullRunMs);

  std::map<State, int> seen;
  int finishedEarly = 0, leftUnpacking = 0, temporaryFiles = 0;
  uintmax_t temporaryBytes = 0;
  for (int round = 0; round < rounds; ++round) {
    int version = round + 2;
    Serve(version);
    // Even rounds kill at any point of a run; odd rounds aim at the moment one package is
    // written or unpacked, which a spread over the whole run would seldom hit.
    const Package& aimed = kPackages[random() % kPackages.size()];
    int delay =
        round % 2 == 0 ? delayMs(random) : std::uniform_int_distribution<int>(0, 25)(random);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) +
                 (round % 2 == 0 ? ", kill after "
                                 : ", kill once " + aimed.key + " is being stored, after ") +
                 std::to_string(delay) + " ms");
    pid_t pid = Spawn();
    ASSERT_GT(pid, 0) << "cannot start " << probe;
    if (round % 2 == 1) WaitUntilStoring(aimed, std::chrono::milliseconds(2 * fullRunMs + 1000));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) ++finishedEarly;
    if (!Files::List(data + "/Bundles/.unpacking").empty()) ++leftUnpacking;
    auto [count, bytes] = Temporaries();
    temporaryFiles = std::max(temporaryFiles, count);
    temporaryBytes = std::max(temporaryBytes, bytes);
    CheckCatalogueCopy();
    for (const Package& p : kPackages) seen[Check(p, version)] += 1;
    if (HasFailure()) return;
  }
  std::printf(
      "[ kills    ] %d rounds, seed %u, a whole run %d ms: %d ended before the kill, %d "
      "left an unpacking behind; packages absent %d, old %d, current %d; at most %d write "
      "temporaries (%ju KiB) left by one kill\n",
      rounds, seed, fullRunMs, finishedEarly, leftUnpacking, seen[State::Absent], seen[State::Old],
      seen[State::Current], temporaryFiles, temporaryBytes / 1024);

  // A run left alone completes every package under the current version.
  server->Reset();
  pid_t pid = Spawn();
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(60)), 0) << "the probe's last run failed";
  for (const Package& p : kPackages)
    EXPECT_EQ(Check(p, rounds + 1), State::Current) << p.key << " is not complete after a full run";
  // What the kills left was removed when the cache opened.
  auto [count, bytes] = Temporaries();
  EXPECT_EQ(count, 0) << bytes << " bytes of write temporaries outlived a full run";
  EXPECT_TRUE(Files::List(data + "/Bundles/.unpacking").empty());
  CheckCatalogueCopy();
  std::printf("[ kills    ] after the last run: %d write temporaries, catalogue copy kept\n",
              count);
}

}  // namespace
