/*
 * Checks where Paths places its folders, inside a fresh temporary directory for each test. Paths
 * keeps its results until it is reset, so a test changes the environment first, then calls
 * ResetForTests, then queries.
 */
#include "engine/platform/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/env_guard.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test_support::EnvGuard;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paths_test_XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters in place, so the pattern must be a
    // writable string, and it then holds the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    Paths::ResetForTests();
  }
  void TearDown() override {
    Paths::ResetForTests();
    fs::remove_all(root_);
  }

  fs::path root_;
  // As members, the guards exist before SetUp and outlive TearDown, so they span each environment
  // change a test makes.
  EnvGuard home_{"HOME"};
  EnvGuard xdg_{"XDG_DATA_HOME"};
};

TEST_F(PathsTest, OverridesAreUsedAndCreatedAndResetClearsThem) {
  // Two missing levels, so the setter has to create parents too.
  std::string data = (root_ / "deep" / "data").string();
  Paths::SetPersistentDataPath(data);
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(Paths::PersistentDataPath(), data);

  Paths::SetStreamingAssetsPath("/opt/assets");
  Paths::SetResourcesPath("/opt/resources");
  EXPECT_EQ(Paths::StreamingAssetsPath(), "/opt/assets");
  EXPECT_EQ(Paths::ResourcesPath(), "/opt/resources");

  // Set before the reset so that the next lookup lands in the temporary directory, not in the
  // user's own data folder.
  setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  Paths::ResetForTests();
  EXPECT_EQ(Paths::PersistentDataPath(), (root_ / "xdg" / "zibbo").string());
  EXPECT_EQ(Paths::StreamingAssetsPath(), Paths::ExecutableDir() + "/StreamingAssets");
  EXPECT_EQ(Paths::ResourcesPath(), Paths::ExecutableDir() + "/resources");
}

TEST_F(PathsTest, DataFolderFollowsXdgThenHomeAndIsCreated) {
  setenv("HOME", (root_ / "home").c_str(), 1);
  std::string fromHome = (root_ / "home" / ".local" / "share" / "zibbo").string();
  struct Case {
    // nullopt means the variable is unset, which is a separate case from set but empty.
    std::optional<std::string> xdg;
    std::string expected;
  } cases[] = {
      {(root_ / "xdg").string(), (root_ / "xdg" / "zibbo").string()},
      {std::nullopt, fromHome},
      {"", fromHome},
      // A relative value is invalid under the XDG rules and is ignored.
      {"relative/dir", fromHome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("<unset>"));
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    // Drops the previous case's folder; otherwise it could be returned again without reading the
    // new environment.
    Paths::ResetForTests();
    EXPECT_EQ(Paths::PersistentDataPath(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

TEST_F(PathsTest, ExecutableDirHoldsTheRunningExecutable) {
  fs::path dir = Paths::ExecutableDir();
  ASSERT_TRUE(dir.is_absolute());
  bool found = false;
  for (const auto& entry : fs::directory_iterator(dir))
    found = found || fs::equivalent(entry.path(), "/proc/self/exe");
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace engine
