/*
 * Runs the file operations against a real folder: relative paths are resolved under one static
 * base path, and the results are compared with what the engine's own file functions see on disk.
 * Operations come back already completed, so the tests read the result at once, while a routine
 * may still wait on one. Failures take two forms: writes, reads and full paths throw, whereas
 * existence checks and folder deletion answer false. The base path outlives a test, so the fixture
 * resets it before and after each one.
 */
#include "frame/plugin/file_system_plugin.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"

namespace {

using World = engine::testing::World;
using Tollivar::IO::FileSystemPlugin;
using Tollivar::IO::IOException;

class FileSystemPluginTest : public ::testing::Test {
 protected:
  // The base folder stays for a run; every test world is a new run with its own folder.
  FileSystemPluginTest() { FileSystemPlugin::SetBasePath(""); }
  ~FileSystemPluginTest() override { FileSystemPlugin::SetBasePath(""); }

  // Counts lines, not occurrences: a line that holds the text twice still adds one.
  int CountLines(const std::string& text) const {
    int count = 0;
    for (const engine::LogLine& line : log.Lines())
      if (line.message.find(text) != std::string::npos) ++count;
    return count;
  }

  World world;
  engine::LogCapture log;
  // Has to stay below the world, because members are initialised in declaration order and this one
  // reads from it.
  const std::string& base = world.dataDir();
};

TEST_F(FileSystemPluginTest, BasePathIsThePersistentDataFolderFromTheFirstOperation) {
  EXPECT_EQ(FileSystemPlugin::BasePath(), "");
  // Called for its side effect: the first operation fills in the base path, and the answer does
  // not matter here.
  FileSystemPlugin::FileExists("x", false);
  EXPECT_EQ(FileSystemPlugin::BasePath(), base);

  FileSystemPlugin::SetBasePath("/data/app-files");
  FileSystemPlugin::SetupBasePath();  // an existing base is kept
  auto url = FileSystemPlugin::GetFullPath("Bundles/abc/bundle.zip", false);
  EXPECT_TRUE(url->Done());
  EXPECT_EQ(url->Result(), "file:////data/app-files/Bundles/abc/bundle.zip");
}

TEST_F(FileSystemPluginTest, NestedWriteCreatesEveryFolderWithOneLineEach) {
  auto write = FileSystemPlugin::WriteAllBytes({1, 2, 3}, "Bundles/abc/bundle.zip", false);
  EXPECT_TRUE(write->Done());
  EXPECT_TRUE(write->Result());
  EXPECT_EQ(engine::Files::ReadBytes(base + "/Bundles/abc/bundle.zip"),
            (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(log.Contains("FullPath:" + base + "/Bundles/abc/bundle.zip"));
  EXPECT_TRUE(log.Contains("Bundles -> " + base + "/Bundles"));
  EXPECT_TRUE(log.Contains("abc -> " + base + "/Bundles/abc"));
  // One line for Bundles and one for abc; the file name itself gets none.
  EXPECT_EQ(CountLines(" -> "), 2);

  // Backslashes are separators too; with no "/" there is no folder line.
  log.Clear();
  EXPECT_TRUE(FileSystemPlugin::WriteAllText("7", "Bundles\\xyz\\info.txt")->Result());
  EXPECT_EQ(engine::Files::ReadText(base + "/Bundles/xyz/info.txt"), "7");
  EXPECT_EQ(CountLines(" -> "), 0);
}

TEST_F(FileSystemPluginTest, TextRoundTripExistsAndDelete) {
  const std::string text = "Grüße\n1 2 3";
  FileSystemPlugin::WriteAllText(text, "Bundles/abc/info.txt");
  // The second write has to replace the first text, not add to it. The umlauts and the line break
  // show that the content comes back unaltered.
  FileSystemPlugin::WriteAllText("replaced " + text, "Bundles/abc/info.txt");
  auto read = FileSystemPlugin::ReadAllText("Bundles/abc/info.txt");
  EXPECT_TRUE(read->Done());
  EXPECT_EQ(read->Result(), "replaced " + text);

  EXPECT_TRUE(FileSystemPlugin::FileExists("Bundles/abc/info.txt", false)->Result());
  EXPECT_FALSE(FileSystemPlugin::FileExists("Bundles/abc", false)->Result());  // a folder
  EXPECT_FALSE(FileSystemPlugin::FileExists("Bundles/abc/none.txt", false)->Result());

  auto deleted = FileSystemPlugin::DeleteFolder("Bundles/abc");
  EXPECT_TRUE(deleted->Done());
  EXPECT_TRUE(deleted->Result());
  EXPECT_FALSE(engine::Files::Exists(base + "/Bundles/abc"));
  // Only the last folder of the path goes; its parent stays.
  EXPECT_TRUE(engine::Files::DirectoryExists(base + "/Bundles"));

  // Deleting a folder that is already gone completes with false, unlike reading a missing file,
  // which throws.
  auto again = FileSystemPlugin::DeleteFolder("Bundles/abc");
  EXPECT_TRUE(again->Done());
  EXPECT_FALSE(again->Result());
}

// Callers written as routines wait for an operation as if it could still be running.
class Reader : public engine::Behaviour {
 public:
  // The path is taken by value so that the coroutine keeps its own copy; a reference could outlive
  // the caller's temporary string.
  engine::Routine Read(std::string path) {
    auto operation = FileSystemPlugin::ReadAllText(path);
    co_await operation;
    text = operation->Result();
  }
  std::string text;
};

TEST_F(FileSystemPluginTest, ARoutineGoesOnAtItsNextCheckOfACompletedOperation) {
  FileSystemPlugin::WriteAllText("3", "Bundles/abc/info.txt");
  auto* reader = world.CreateWith<Reader>("reader");
  reader->StartRoutine(reader->Read("Bundles/abc/info.txt"));
  world.Step();
  EXPECT_EQ(reader->text, "3");
}

TEST_F(FileSystemPluginTest, ReadingAMissingFileThrows) {
  EXPECT_THROW(FileSystemPlugin::ReadAllText("Bundles/none/info.txt"), IOException);
}

TEST_F(FileSystemPluginTest, PathsLeavingTheBaseFolderAreRefused) {
  // Something outside the base that a bad key could reach.
  const std::string outside = base + "/../outside_" + std::to_string(::getpid());
  ASSERT_TRUE(engine::Files::WriteText(outside + "/keep.txt", "keep"));
  // Sits beside the base folder, and the process id keeps test processes running at the same time
  // from sharing it.
  const std::string outsideName = "outside_" + std::to_string(::getpid());

  // Covers climbing out directly, climbing out from inside, backslashes, an absolute path and an
  // empty segment. "Bundles/../../x.txt" goes one folder down and two up, so it would end one
  // above the base.
  for (const std::string& bad : std::vector<std::string>{
           "../" + outsideName + "/keep.txt", "Bundles/../../x.txt",
           "..\\" + outsideName + "\\keep.txt", "/etc/hostname", "", "Bundles//x.txt"}) {
    SCOPED_TRACE(bad);
    log.Clear();
    EXPECT_THROW(FileSystemPlugin::WriteAllText("bad", bad), IOException);
    EXPECT_THROW(FileSystemPlugin::WriteAllBytes({1}, bad, false), IOException);
    EXPECT_THROW(FileSystemPlugin::ReadAllText(bad), IOException);
    EXPECT_THROW(FileSystemPlugin::GetFullPath(bad, false), IOException);
    EXPECT_FALSE(FileSystemPlugin::FileExists(bad, false)->Result());
    // Five calls per path, each owing at least one error; the log was cleared at the start of the
    // round, so earlier paths cannot make up the number.
    EXPECT_GE(log.Count(engine::LogType::Error), 5);
  }
  // Here a wrong answer would be costly: ".." names the folder that contains the base, and
  // deletion is recursive.
  for (const std::string& bad : std::vector<std::string>{"../" + outsideName, "..", ""}) {
    SCOPED_TRACE(bad);
    auto deleted = FileSystemPlugin::DeleteFolder(bad);
    EXPECT_TRUE(deleted->Done());
    EXPECT_FALSE(deleted->Result());
  }
  EXPECT_EQ(engine::Files::ReadText(outside + "/keep.txt"), "keep");
  EXPECT_TRUE(engine::Files::DirectoryExists(base));
  // This folder is not under the base, so the test removes it itself.
  EXPECT_TRUE(engine::Files::DeleteRecursive(outside));
}

}  // namespace
