/*
 * Runs the file helpers against a real temporary folder that each test gets for itself. Paths are
 * built with At, so what a test writes stays under that folder, apart from the move across file
 * systems. The tests pair each result with its side effects: what is on disk afterwards, and
 * whether an error naming the path was logged.
 */
#include "engine/storage/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the six X characters in place and creates the folder, so it needs a writable
// buffer, and pattern holds the real name afterwards. An empty path means failure.
fs::path MakeTempDir(const fs::path& parent) {
  std::string pattern = (parent / "files_test_XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempDir(fs::temp_directory_path());
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string At(const std::string& relative) const { return (root_ / relative).string(); }

  fs::path root_;
};

TEST_F(FilesTest, WritesCreateFoldersAndReadBack) {
  // Zero bytes, 0xFF and both line-end characters would reveal any text translation or a stop at
  // the first zero.
  std::vector<uint8_t> bytes = {0, 1, 0xFF, '\n', '\r', 0, 42};
  ASSERT_TRUE(Files::WriteBytes(At("a/b/c/data.bin"), bytes));
  EXPECT_EQ(Files::ReadBytes(At("a/b/c/data.bin")), bytes);

  ASSERT_TRUE(Files::WriteText(At("x/y/note.txt"), "first, longer text\n"));
  // The second text is shorter, 8 bytes against 19, so a write that did not replace the whole file
  // would leave a tail of the first.
  ASSERT_TRUE(Files::WriteText(At("x/y/note.txt"), "Grüße\n"));
  EXPECT_EQ(Files::ReadText(At("x/y/note.txt")), "Grüße\n");

  ASSERT_TRUE(Files::WriteBytes(At("empty.bin"), {}));
  // An empty file yields an empty vector; nullopt is kept for failures.
  EXPECT_EQ(Files::ReadBytes(At("empty.bin")), std::vector<uint8_t>{});

  // A file larger than one read chunk.
  std::string large(300 * 1024 + 7, 'q');
  ASSERT_TRUE(Files::WriteText(At("large.txt"), large));
  EXPECT_EQ(Files::ReadText(At("large.txt")), large);
}

TEST_F(FilesTest, WriteLeavesNoTemporaryFileBehind) {
  ASSERT_TRUE(Files::WriteText(At("d/settings.xml"), "<a/>"));
  ASSERT_TRUE(Files::WriteText(At("d/settings.xml"), "<b/>"));
  // The exact list matters: a leftover temporary file in the folder would show up as a second
  // name.
  EXPECT_EQ(Files::List(At("d")), std::vector<std::string>{"settings.xml"});

  // Failed writes clean up too: the target is a folder, or a file stands where a folder must.
  ASSERT_TRUE(Files::CreateDirectory(At("d/folder")));
  ASSERT_TRUE(Files::WriteText(At("plain"), "x"));
  LogCapture log;
  EXPECT_FALSE(Files::WriteText(At("d/folder"), "y"));
  EXPECT_TRUE(log.Contains(LogType::Error, At("d/folder")));
  EXPECT_FALSE(Files::WriteText(At("plain/inner.txt"), "y"));
  EXPECT_TRUE(log.Contains(LogType::Error, At("plain/inner.txt")));
  // Neither failed write may change what was there: the folder stays a folder, nothing is left
  // beside it, and the plain file keeps its text.
  EXPECT_EQ(Files::List(At("d")), (std::vector<std::string>{"folder", "settings.xml"}));
  EXPECT_EQ(Files::ReadText(At("plain")), "x");
}

TEST_F(FilesTest, ReadOfMissingFileGivesNoneWithErrorLog) {
  LogCapture log;
  EXPECT_EQ(Files::ReadBytes(At("missing.bin")), std::nullopt);
  EXPECT_TRUE(log.Contains(LogType::Error, At("missing.bin")));
  EXPECT_TRUE(log.Contains(LogType::Error, "No such file"));
  log.Clear();
  EXPECT_EQ(Files::ReadText(root_.string()), std::nullopt);  // a folder is not readable text
  EXPECT_TRUE(log.Contains(LogType::Error, root_.string()));
}

TEST_F(FilesTest, ExistenceQueries) {
  ASSERT_TRUE(Files::WriteText(At("f.txt"), "x"));
  ASSERT_TRUE(Files::CreateDirectory(At("p/q/r")));
  // The last row asks for something below a regular file. That is a plain "no" like a missing
  // path, and none of the queries may log an error.
  struct Case {
    std::string path;
    bool exists, file, directory;
  } cases[] = {
      {At("f.txt"), true, true, false},
      {At("p/q/r"), true, false, true},
      {At("none"), false, false, false},
      {At("f.txt/below"), false, false, false},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Files::Exists(c.path), c.exists);
    EXPECT_EQ(Files::FileExists(c.path), c.file);
    EXPECT_EQ(Files::DirectoryExists(c.path), c.directory);
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // Creating a folder that exists counts as success, but a file under that name is a failure.
  EXPECT_TRUE(Files::CreateDirectory(At("p/q/r")));  // already there
  EXPECT_FALSE(Files::CreateDirectory(At("f.txt")));
  EXPECT_TRUE(log.Contains(LogType::Error, At("f.txt")));
}

TEST_F(FilesTest, DeleteRecursiveRemovesATreeAndAcceptsNothing) {
  ASSERT_TRUE(Files::WriteText(At("tree/a/1.txt"), "1"));
  ASSERT_TRUE(Files::WriteText(At("tree/a/b/2.txt"), "2"));
  ASSERT_TRUE(Files::CreateDirectory(At("tree/empty")));
  EXPECT_TRUE(Files::DeleteRecursive(At("tree")));
  EXPECT_FALSE(Files::Exists(At("tree")));
  // The tree is already gone, and that is still success: the call promises absence, not that it
  // removed something. Files::Delete differs and reports a missing path as an error.
  EXPECT_TRUE(Files::DeleteRecursive(At("tree")));
}

TEST_F(FilesTest, DeleteRemovesOneFileOrEmptyFolder) {
  ASSERT_TRUE(Files::WriteText(At("full/f.txt"), "x"));
  ASSERT_TRUE(Files::CreateDirectory(At("empty")));
  LogCapture log;
  // A folder with content is refused, so a wrong path cannot take a tree with it; that needs
  // DeleteRecursive.
  EXPECT_FALSE(Files::Delete(At("full")));
  EXPECT_TRUE(log.Contains(LogType::Error, At("full")));
  EXPECT_TRUE(Files::Delete(At("full/f.txt")));
  EXPECT_TRUE(Files::Delete(At("empty")));
  EXPECT_FALSE(Files::Exists(At("full/f.txt")));
  EXPECT_FALSE(Files::Exists(At("empty")));
  log.Clear();
  EXPECT_FALSE(Files::Delete(At("empty")));
  EXPECT_TRUE(log.Contains(LogType::Error, At("empty")));
}

TEST_F(FilesTest, ListGivesSortedNamesOfFilesAndFolders) {
  for (const char* name : {"b.txt", "a.txt", "C.txt", "a2.txt"})
    ASSERT_TRUE(Files::WriteText(At(std::string("dir/") + name), name));
  ASSERT_TRUE(Files::CreateDirectory(At("dir/sub")));
  // Names sort by character code: "C" comes before "a", and "a.txt" before "a2.txt" because the
  // dot is below the digit 2. Folders are mixed in with files.
  EXPECT_EQ(Files::List(At("dir")),
            (std::vector<std::string>{"C.txt", "a.txt", "a2.txt", "b.txt", "sub"}));

  LogCapture log;
  // An empty result alone does not tell an empty folder from a missing one; only the log does.
  EXPECT_TRUE(Files::List(At("nothing")).empty());
  EXPECT_TRUE(log.Contains(LogType::Error, At("nothing")));
}

TEST_F(FilesTest, MoveRenamesIntoNewFoldersAndReplacesFiles) {
  ASSERT_TRUE(Files::WriteText(At("src.txt"), "new"));
  ASSERT_TRUE(Files::WriteText(At("dst/old.txt"), "old"));
  EXPECT_TRUE(Files::Move(At("src.txt"), At("dst/old.txt")));
  EXPECT_EQ(Files::ReadText(At("dst/old.txt")), "new");
  EXPECT_FALSE(Files::Exists(At("src.txt")));

  ASSERT_TRUE(Files::WriteText(At("tree/x/1.txt"), "1"));
  // The folders moved/here do not exist yet, so Move has to create them before it can place the
  // tree.
  EXPECT_TRUE(Files::Move(At("tree"), At("moved/here/tree")));
  EXPECT_EQ(Files::ReadText(At("moved/here/tree/x/1.txt")), "1");

  LogCapture log;
  EXPECT_FALSE(Files::Move(At("gone"), At("elsewhere")));
  EXPECT_TRUE(log.Contains(LogType::Error, At("gone")));
  EXPECT_FALSE(Files::Exists(At("elsewhere")));
}

// A rename cannot cross file systems, so Move needs another way to get the data over. /dev/shm is
// usually a memory file system on Linux and serves as the second one.
TEST_F(FilesTest, MoveWorksAcrossFileSystems) {
  struct stat tmpInfo {
  }, shmInfo{};
  // Equal st_dev values mean both folders are on one file system, where the test would prove
  // nothing. It is also skipped where /dev/shm does not exist.
  if (stat(root_.c_str(), &tmpInfo) != 0 || stat("/dev/shm", &shmInfo) != 0 ||
      tmpInfo.st_dev == shmInfo.st_dev)
    GTEST_SKIP() << "no second file system to move across";
  fs::path other = MakeTempDir("/dev/shm");
  ASSERT_FALSE(other.empty());
  ASSERT_TRUE(Files::WriteText((other / "tree/a/1.txt").string(), "1"));
  ASSERT_TRUE(Files::WriteText((other / "file.txt").string(), "f"));

  EXPECT_TRUE(Files::Move((other / "tree").string(), At("tree")));
  EXPECT_TRUE(Files::Move((other / "file.txt").string(), At("file.txt")));
  EXPECT_EQ(Files::ReadText(At("tree/a/1.txt")), "1");
  EXPECT_EQ(Files::ReadText(At("file.txt")), "f");
  // The sources must be gone, otherwise the move was only a copy.
  EXPECT_TRUE(Files::List(other.string()).empty());
  EXPECT_EQ(Files::List(root_.string()), (std::vector<std::string>{"file.txt", "tree"}));
  // This folder is not under root_, so TearDown does not remove it.
  fs::remove_all(other);
}

}  // namespace
}  // namespace engine
