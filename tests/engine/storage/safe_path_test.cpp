/*
 * Runs tables of paths through SafePath and checks three calls: the test of a relative path, the
 * join to a base folder, and the test whether one path lies inside another. The first two refuse
 * dot parts and empty parts outright, while the third resolves the dots first and then compares.
 */
#include "engine/storage/safe_path.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

using namespace std::string_literals;

TEST(SafePathTest, RefusesPathsThatCouldLeaveTheFolder) {
  // The last row needs its s suffix: a plain literal would end at the NUL and test just "a".
  const std::string cases[] = {
      "/etc/passwd", "..",  "../x", "a/../b", "a/..", "",   "a//b",
      "./a",         "a/.", ".",    "a\\b",   "a/",   "/a", "..\\x",
      "a\0b"s,  // a NUL would cut the path short at the OS call
  };
  for (const std::string& relative : cases) {
    SCOPED_TRACE(relative);
    LogCapture log;
    EXPECT_FALSE(SafePath::IsSafeRelative(relative));
    // The check itself logs nothing and Join does, so this count has to be read before Join runs.
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(SafePath::Join("/data", relative), std::nullopt);
    EXPECT_TRUE(log.Contains(LogType::Error, "Refused a path that leaves its folder: " + relative));
  }
}

TEST(SafePathTest, JoinsNormalNestedParts) {
  struct Case {
    std::string base, relative, expected;
  } cases[] = {
      {"/data", "Episode1/Scene01", "/data/Episode1/Scene01"},
      {"/data/", "file.txt", "/data/file.txt"},
      {"/data", "..hidden/a...b", "/data/..hidden/a...b"},
      {"/data", "Grüße/日本", "/data/Grüße/日本"},
      {"rel", "x", "rel/x"},
  };
  // Dots inside a longer name, as in "..hidden" or "a...b", are ordinary characters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    LogCapture log;
    EXPECT_TRUE(SafePath::IsSafeRelative(c.relative));
    EXPECT_EQ(SafePath::Join(c.base, c.relative), c.expected);
    EXPECT_EQ(log.Count(LogType::Error), 0);
  }
}

TEST(SafePathTest, IsInsideComparesWholePartsAfterNormalising) {
  struct Case {
    std::string base, path;
    bool inside;
  } cases[] = {
      {"/data/app", "/data/app", true},
      {"/data/app/", "/data/app", true},
      {"/data/app", "/data/app/x/y", true},
      {"/data/app", "/data/app/./x/../y", true},
      {"/data/app", "/data/app/x/../../other", false},
      {"/data/app", "/data/application", false},  // a string prefix is not a folder prefix
      {"/data/app", "/data", false},
      {"/data/app", "/", false},
      {"/", "/anything", true},
      {"/data/app", "", false},
      {"rel/base", "rel/base/inner", true},
      {"rel/base", "rel/other", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + " | " + c.path);
    // Resolving turns /data/app/x/../../other into /data/other, which lies outside /data/app.
    EXPECT_EQ(SafePath::IsInside(c.base, c.path), c.inside);
  }
}

}  // namespace
}  // namespace engine
