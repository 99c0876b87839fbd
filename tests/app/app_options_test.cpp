/*
 * Checks the command-line parser in three ways: bad words must be refused with an error that names
 * them, one full command line must fill each field, and the usage text must mention each option
 * and scene.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

namespace {

struct Bad {
  std::vector<std::string> args;
  std::string named;  // the word the error must name
};

// Covers values that a lenient number parser would let through, such as "12abc", a leading space
// or sign, a capital X, and 99999999999, which is above the 32-bit limit of 2147483647.
TEST(AppOptionsTest, NumbersAndSizesMustBeWholeWords) {
  for (const Bad& c : std::vector<Bad>{
           {{"--frames", "abc"}, "'abc'"},
           {{"--frames", "12abc"}, "'12abc'"},
           {{"--frames", "0"}, "'0'"},
           {{"--frames", "-3"}, "'-3'"},
           {{"--frames", " 12"}, "' 12'"},
           {{"--frames", "99999999999"}, "'99999999999'"},
           {{"--frames", ""}, "''"},
           {{"--size", "640x480junk"}, "'640x480junk'"},
           {{"--size", "640"}, "'640'"},
           {{"--size", "x480"}, "'x480'"},
           {{"--size", "640x0"}, "'640x0'"},
           {{"--size", "640X480"}, "'640X480'"},
           {{"--size", "+640x480"}, "'+640x480'"},
           {{"--size", "100000x10"}, "'100000x10'"},
           {{"--frames"}, "--frames"},
           {{"--script", ""}, "--script"},
           {{"--headles"}, "'--headles'"},
           {{"--seed", "-1"}, "'-1'"},
           {{"--seed", "x"}, "'x'"},
           {{"--content-url", "ftp://host/"}, "'ftp://host/'"},
           {{"--content-url", "/srv/content"}, "'/srv/content'"},
           {{"--content-url", "http://"}, "'http://'"},
       }) {
    // Fresh for each case, so a message left by the previous one cannot satisfy the search.
    std::string error;
    // A case may hold the option alone, with its value missing, so the second word is added only
    // when there is one.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    EXPECT_FALSE(ParseAppOptions(c.args, error));
    // Most expected words include their quotes, so an error naming only part of the word, such as
    // 'junk', does not pass.
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST(AppOptionsTest, ReadsEveryOption) {
  std::string error;
  auto o = ParseAppOptions(
      {"--headless", "--frames", "12", "--size", "640x480", "--fullscreen", "--data-dir", "/d",
       "--scene", "SpriteDemo", "--script", "s.jsonl", "--screenshots", "/shots", "--seed", "7",
       "--content-url", "file:///srv/c"},
      error);
  // Stops the test on a failed parse, since the lines below dereference the result.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->fullscreen);
  EXPECT_FALSE(o->help);
  EXPECT_EQ(o->frames, 12);
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 480);
  EXPECT_EQ(o->dataDir, "/d");
  EXPECT_EQ(o->firstScene, "SpriteDemo");
  EXPECT_EQ(o->script, "s.jsonl");
  EXPECT_EQ(o->screenshots, "/shots");
  EXPECT_EQ(o->seed, 7);
  EXPECT_EQ(o->contentUrl, "file:///srv/c");
}

TEST(AppOptionsTest, HelpListsEveryOptionAndTheScenes) {
  std::string error;
  ASSERT_TRUE(ParseAppOptions({"--help"}, error)->help);
  // The scene names are handed in by the caller, so the test can look for exactly these two.
  std::string usage = AppUsage({"InteractionDemo", "SplashScreen"});
  for (const char* word :
       {"--headless", "--frames", "--size", "--fullscreen", "--data-dir", "--scene", "--script",
        "--screenshots", "--seed", "--content-url", "--help", "InteractionDemo", "SplashScreen"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
