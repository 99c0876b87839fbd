#include "frame/file_helper.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"

namespace {

using World = engine::testing::World;

// The paths are built from world.dataDir(), so world must stay declared before them. The files are
// written in the constructor body, once all members exist.
class FileHelperTest : public ::testing::Test {
 protected:
  FileHelperTest() {
    EXPECT_TRUE(engine::Files::WriteBytes(file, content));
    EXPECT_TRUE(engine::Files::WriteText(apk, "PK"));
  }

  World world;
  engine::LogCapture log;
  // The zero byte and the final newline show that reading neither stops early nor alters the
  // content.
  const std::vector<uint8_t> content{'a', 0, 'b', '\n'};
  const std::string file = world.dataDir() + "/db.xml";
  const std::string apk = world.dataDir() + "/base.apk";
  const std::string missing = world.dataDir() + "/missing.xml";
  // "jar:file:///data/app/base.apk!/assets/db.xml" is how a packed file is addressed.
  const std::string packed = "jar:file://" + apk + "!/assets/db.xml";
};

TEST_F(FileHelperTest, ReadsPlainPathsAndJarUrlsOfPlainFiles) {
  for (const std::string& path : {file, "jar:file://" + file}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FileHelper::ReadFileContentAsByteArray(path), content);
    // The length is given because a string built from the literal alone would end at the zero
    // byte.
    EXPECT_EQ(FileHelper::ReadFileContentAsText(path), std::string("a\0b\n", 4));
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(FileHelperTest, MissingPlainFileGivesNoneWithTheEngineError) {
  EXPECT_EQ(FileHelper::ReadFileContentAsByteArray(missing), std::nullopt);
  EXPECT_EQ(FileHelper::ReadFileContentAsText(missing), std::nullopt);
  EXPECT_EQ(log.Count(engine::LogType::Error), 2);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, missing));
}

TEST_F(FileHelperTest, UnreadableJarUrlGivesNoneWithTheJarError) {
  // The archive is there, but "base.apk!" names nothing.
  const std::string reason = std::strerror(ENOENT);
  EXPECT_EQ(FileHelper::ReadFileContentAsByteArray(packed), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error reading file as byte from jar. Error:" +
                                                       reason + " Path: " + packed));
  EXPECT_EQ(FileHelper::ReadFileContentAsText(packed), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error reading file as txt from jar. Error:" +
                                                       reason + " Path: " + packed));
  // One error for each of the two reads: the jar message takes the place of the engine's error and
  // does not add to it.
  EXPECT_EQ(log.Count(engine::LogType::Error), 2);

  // A folder opens but cannot be read as a file.
  EXPECT_EQ(FileHelper::ReadFileContentAsText("jar:file://" + world.dataDir()), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, std::strerror(EISDIR)));
}

TEST_F(FileHelperTest, FileExistsLooksAlsoForJarUrls) {
  struct Case {
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {file, true},
      {missing, false},
      {world.dataDir(), false},  // a folder is not a file
      {"jar:file://" + file, true},
      {"jar:file://" + missing, false},
      {packed, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileHelper::FileExists(c.path), c.exists) << c.path;
}

}  // namespace
