/*
 * Checks that a label component looks up its key when it starts and hands the text to its target,
 * optionally in upper case. The fixture's target stores each text it receives in `shown`, so an
 * empty list means that the target was never called. Problems with the key, the value or the
 * target are reported in the log, which names the object.
 */
#include "frame/localization/ui_localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "frame/localization/localization.h"

namespace {

namespace fs = std::filesystem;
using World = engine::testing::World;
using engine::LogType;

class UILocalizationTest : public ::testing::Test {
 protected:
  UILocalizationTest() {
    std::string pattern = (fs::temp_directory_path() / "ui_localization_test_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    fs::create_directories(root_ / "Localization");
    std::ofstream(root_ / "Localization" / "AppResources.xml")
        << "<root><data name=\"Title\"><value>Hình vuông straße</value></data>"
           "<data name=\"Empty\"><value></value></data></root>";
    engine::Paths::SetResourcesPath(root_.string());
    engine::Device::SetLanguageOverride("en");
    // Drops any table left by an earlier test, so the first lookup reads the folder set above.
    Tollivar::Localization::ResetForTests();
  }
  ~UILocalizationTest() override {
    Tollivar::Localization::ResetForTests();
    engine::Device::ResetForTests();
    engine::Paths::ResetForTests();
    fs::remove_all(root_);
  }

  // A label whose target records every text it is given.
  UILocalization* Label(const std::string& key, bool upper = false) {
    auto* label = world.CreateWith<UILocalization>("Label");
    label->ResourceKey = key;
    label->ToUpperCase = upper;
    // Set before the first step, because Start already delivers the text.
    label->textTarget = [this](const std::string& text) { shown.push_back(text); };
    return label;
  }

  fs::path root_;
  World world;
  engine::LogCapture log;
  std::vector<std::string> shown;
};

TEST_F(UILocalizationTest, StartPutsTheLocalizedTextIntoTheTarget) {
  Label("Title");
  EXPECT_TRUE(shown.empty());  // not before Start
  world.Step();
  EXPECT_EQ(shown, std::vector<std::string>{"Hình vuông straße"});
}

// The sharp s becomes "SS", so the result has more letters than the source, and accented letters
// are converted too. A conversion byte by byte would manage neither.
TEST_F(UILocalizationTest, UpperCaseUsesUnicodeRules) {
  Label("Title", true);
  world.Step();
  EXPECT_EQ(shown, std::vector<std::string>{"HÌNH VUÔNG STRASSE"});
}

TEST_F(UILocalizationTest, ChangingTheKeyAndUpdatingShowsTheNewText) {
  UILocalization* label = Label("Missing");
  world.Step();
  EXPECT_EQ(shown, std::vector<std::string>{"Missing"});  // the key stands in, with a warning
  EXPECT_TRUE(log.Contains(LogType::Warning, "Localization for Missing not found."));
  label->ResourceKey = "Title";
  // The new text arrives within this call, without another step.
  label->UpdateLabel();
  EXPECT_EQ(shown.back(), "Hình vuông straße");
}

TEST_F(UILocalizationTest, FailuresAreReportedAndTheTargetIsLeftAlone) {
  Label("");
  world.Step();
  EXPECT_TRUE(log.Contains(LogType::Error, "No localized key for: Label Key:"));

  // Here the key exists but its text is empty, which gives a warning and not an error, and the
  // target still gets nothing.
  Label("Empty");
  world.Step();
  EXPECT_TRUE(log.Contains(LogType::Warning, "Label null value for Label ResourceKey:Empty"));
  EXPECT_TRUE(shown.empty());

  UILocalization* unbound = Label("Title");
  // Cleared before the step, so Start finds a valid key but nowhere to put the text.
  unbound->textTarget = nullptr;
  world.Step();
  EXPECT_TRUE(log.Contains(LogType::Error, "UILocalization attached to a wrong object: Label"));
  EXPECT_TRUE(shown.empty());
}

}  // namespace
