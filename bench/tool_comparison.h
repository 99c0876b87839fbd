// Side-by-side timing of our code against a standard command-line tool on the same input:
// temporary folders, timed child processes, medians and the comparison table.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// A fresh folder below the system's temporary folder, removed with the value.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double TimeIt(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return SecondsSince(start);
}

// Starts a program found on PATH; returns its pid. Throws when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
    throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

// Runs a tool to completion and returns the wall-clock seconds it took, process start
// included: that is what using the tool costs. Throws when it fails.
inline double RunTool(const std::vector<std::string>& argv) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = Spawn(argv);
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = SecondsSince(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " failed with status " + std::to_string(status));
  return seconds;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  if (n == 0) return 0;
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Bytes no compressor can shrink.
inline std::vector<uint8_t> RandomBytes(size_t size, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<uint8_t> out(size);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t v = random();
    for (int b = 0; b < 8; ++b) out[i + b] = static_cast<uint8_t>(v >> (8 * b));
  }
  for (; i < size; ++i) out[i] = static_cast<uint8_t>(random());
  return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    throw std::runtime_error("cannot write " + path);
}

// One row of the comparison: the timings of our code and of the tool on the same input.
struct Comparison {
  std::string name;
  std::string tool;
  std::vector<double> ours;
  std::vector<double> theirs;
  double OursMedian() const { return Median(ours); }
  double TheirsMedian() const { return Median(theirs); }
  // Our speed over theirs: above 1 means we are faster.
  double Ratio() const { return OursMedian() > 0 ? TheirsMedian() / OursMedian() : 0; }
};

inline constexpr double kTargetRatio = 0.9;

// Prints the table; returns false when a row misses the target ratio.
inline bool PrintTable(const std::string& title, size_t bytes, int runs,
                       const std::vector<Comparison>& rows) {
  std::printf("\n%s: %.1f MB, median of %d runs each\n", title.c_str(), bytes / 1e6, runs);
  std::printf("%-34s %10s %9s %-16s %10s %9s %7s\n", "ours", "median ms", "MB/s", "tool",
              "median ms", "MB/s", "ratio");
  bool met = true;
  for (const auto& row : rows) {
    double o = row.OursMedian(), t = row.TheirsMedian();
    bool ok = row.Ratio() >= kTargetRatio;
    met = met && ok;
    std::printf("%-34s %10.1f %9.0f %-16s %10.1f %9.0f %7.2f%s\n", row.name.c_str(), o * 1e3,
                bytes / 1e6 / o, row.tool.c_str(), t * 1e3, bytes / 1e6 / t, row.Ratio(),
                ok ? "" : "  (below 0.9)");
  }
  std::fflush(stdout);
  return met;
}

}  // namespace bench
