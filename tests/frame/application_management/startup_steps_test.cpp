// The consent, advice, spawner and service start-up steps against environments written for
// each case: what they store, which canvas they show, and where they stop the chain.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "frame/application_management/ads_settings.h"
#include "frame/application_management/application_manager.h"
#include "frame/application_management/application_starting_manager.h"
#include "frame/application_management/ar_settings.h"
#include "frame/application_management/gdpr_settings.h"
#include "frame/application_management/prefab_spawner_settings.h"
#include "frame/register_frame_types.h"
#include "frame/register_startup_types.h"

using namespace BrasswickStudios::ApplicationManagement;
using engine::LogCapture;
using engine::LogType;
using engine::Prefs;
using nlohmann::json;

namespace {

// Points to a component by the name of its object and its type, the form in which the
// environment's lists and the manager refer to records.
json Ref(const std::string& object, const std::string& type) {
  return {{"ref", object}, {"component", type}};
}

json Object(const std::string& name, json component) {
  return {{"name", name}, {"components", json::array({component})}};
}

// Writes canvas templates and a small environment for each case, so that a step can be run by
// itself, outside the chain. Both managers are reset before and after each test, and again after
// every new environment.
class StartupStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterFrameTypes(engine::TypeRegistry::Global());
    RegisterStartupTypes(engine::TypeRegistry::Global());
    resources = world.dataDir() + "/resources";
    // Creates the template folder as well, since opening a file for writing does not create
    // missing directories.
    std::filesystem::create_directories(resources + "/T");
    engine::Paths::SetResourcesPath(resources);
    Reset();
    // Templates: one of each canvas, and one without any canvas.
    for (const char* type : {"GDPRCanvas", "AdsConsentCanvas", "ApplicationStartingCanvas"})
      Write("T/" + std::string(type), Object(type, {{"type", type}}));
    // Has no component at all, so it can be spawned but fails where a step looks for its canvas.
    Write("T/Plain", {{"name", "Plain"}});
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    ApplicationManager::ResetForTests();
    ApplicationStartingManager::ResetForTests();
  }
  void Write(const std::string& name, const json& doc) {
    std::ofstream(resources + "/" + name + ".json") << doc.dump(2);
  }

  // One environment listing the records both as custom settings and as steps.
  void WriteEnvironment(std::vector<json> records, bool withEnvironment = true) {
    // Records get the names R0, R1 and so on by position, so two records of the same type can
    // stand in one environment without a name clash.
    json refs = json::array(), children = json::array();
    for (size_t i = 0; i < records.size(); ++i) {
      const std::string name = "R" + std::to_string(i);
      refs.push_back(Ref(name, records[i]["type"]));
      children.push_back(Object(name, records[i]));
    }
    // The same references fill both lists: Run looks a step up among the custom settings, while
    // the start-up list makes it a step of the chain.
    children.push_back(Object("Env", {{"type", "EnvironmentSettings"},
                                      {"allCustomSettingsList", refs},
                                      {"applicationStartupOrderedList", refs}}));
    json manager = {{"type", "ApplicationManager"}};
    // Left out on request, which gives a null current environment although Env itself is in the
    // file.
    if (withEnvironment) manager["currentEnvironment"] = Ref("Env", "EnvironmentSettings");
    Write("ApplicationManager", {{"name", "ApplicationManager"},
                                 {"components", json::array({manager})},
                                 {"children", children}});
    // Drops the settings loaded from the previous file, so that the next access reads this one.
    // Stored preferences are not touched here, which the consent tests rely on.
    Reset();
  }

  // Defaults to the version date 5 March 2021. The default URL carries blanks and line breaks on
  // purpose, for the link test at the end.
  static json Gdpr(json prefab = {{"asset", "T/GDPRCanvas"}}, int day = 5, int month = 3) {
    return {{"type", "GDPRSettings"},
            {"day", day},
            {"month", month},
            {"year", 2021},
            {"gdprCanvasPrefab", prefab},
            {"privacyPolicyUrls",
             {{"DefaultUrl", " https://zibbo.example/pri\nvacy \r"},
              {"LanguageUrls",
               json::array({{{"Language", "en"}, {"Url", "https://zibbo.example/en"}}})}}}};
  }
  static json Ads(json prefab = {{"asset", "T/AdsConsentCanvas"}}) {
    return {{"type", "AdsSettings"}, {"adsConsentCanvasPrefab", prefab}};
  }
  static json Advice(json prefab = {{"asset", "T/ApplicationStartingCanvas"}}) {
    return {{"type", "ARSettings"}, {"arAdviseCanvasPrefab", prefab}};
  }

  // Runs one step of the current environment; true when it called back (at once).
  template <class T>
  static bool Run() {
    bool called = false;
    // The lookup result is used without a check, so the environment written before must contain a
    // T.
    T* step = ApplicationManager::CurrentEnvironment()->GetCustomSettings<T>();
    step->ExecuteStartupAction([&] { called = true; });
    // True means that the step went on within the call. False means that it is waiting for its
    // canvas or has stopped.
    return called;
  }
  template <class T>
  static T* Shown() {
    // Returns the last canvas found, or null when there is none, so it serves for checks that a
    // canvas is shown and that it is gone.
    auto all = engine::FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.back();
  }

  engine::testing::World world;
  std::string resources;
};

TEST_F(StartupStepsTest, ConsentIsAskedUntilAgreedAndAgainWhenTheVersionDateMovesOn) {
  WriteEnvironment({Gdpr()});
  EXPECT_FALSE(Run<GDPRSettings>());
  GDPRCanvas* canvas = Shown<GDPRCanvas>();
  ASSERT_NE(canvas, nullptr);
  bool continued = false;
  // Takes the place of the callback the step gave to the canvas, so the test itself sees the
  // moment of closing.
  canvas->closeEvents = [&] { continued = true; };
  canvas->OnAgreeButtonClick();
  EXPECT_TRUE(continued);
  // What is stored is the version date from the settings, not the day of agreeing, padded to two
  // digits: day 5 and month 3 become "05/03/2021".
  EXPECT_EQ(Prefs::GetString("GDPRVersionDate"), "05/03/2021");
  // The canvas goes away with the next frame, not inside the click.
  world.Step();
  EXPECT_EQ(Shown<GDPRCanvas>(), nullptr) << "the canvas stays after agreeing";

  EXPECT_TRUE(Run<GDPRSettings>()) << "asked again for the same date";
  // 1 June is later than 5 March although its day is smaller. As text "01/06/2021" would sort
  // before "05/03/2021", so the dates must be compared as dates. The stored consent is still the
  // one from above.
  WriteEnvironment({Gdpr({{"asset", "T/GDPRCanvas"}}, 1, 6)});
  EXPECT_FALSE(Run<GDPRSettings>()) << "a later version date must ask again";
}

// Accepted means that the stored date equals the configured one or is later: against 5 March, the
// 5th and 6th pass and the 4th does not. The stored text must also have the exact form, so
// "5/3/2021" and a trailing blank are refused, as is 31 February.
TEST_F(StartupStepsTest, StoredAndConfiguredDatesThatAreNoDates) {
  struct Case {
    const char* stored;
    int day, month;
    bool accepted;
  } cases[] = {
      {"05/03/2021", 5, 3, true},
      {"06/03/2021", 5, 3, true},
      {"04/03/2021", 5, 3, false},
      {"5/3/2021", 5, 3, false},
      {"31/02/2021", 5, 3, false},
      {"05/03/2021 ", 5, 3, false},
      // A configured date that is no date never counts as accepted.
      {"05/03/2021", 0, 3, false},
      {"05/03/2021", 31, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " against " + std::to_string(c.day) + "/" +
                 std::to_string(c.month));
    WriteEnvironment({Gdpr({{"asset", "T/GDPRCanvas"}}, c.day, c.month)});
    // Written directly, without the canvas, because the canvas could never store most of these
    // texts.
    Prefs::SetString("GDPRVersionDate", c.stored);
    LogCapture log;
    EXPECT_EQ(GDPRSettings::CheckValidExistingGDPRAcceptance(), c.accepted);
    // The error is about the configured date alone. In this table that means day 0 and day 31; a
    // bad stored date is refused without this message.
    EXPECT_EQ(log.Contains(LogType::Error, "the GDPRSettings version date is not a valid date"),
              c.day == 0 || c.day == 31);
  }
}

TEST_F(StartupStepsTest, AdsConsentIsAskedOncePerInstallation) {
  WriteEnvironment({Ads()});
  EXPECT_FALSE(Run<AdsSettings>());
  AdsConsentCanvas* canvas = Shown<AdsConsentCanvas>();
  ASSERT_NE(canvas, nullptr);
  canvas->OnButtonClick(1);
  // The default of -1 cannot be mistaken for a stored answer, so the check fails if nothing was
  // written.
  EXPECT_EQ(Prefs::GetInt("AdsConsentStatus", -1), 1);
  // Lets the answered canvas disappear; otherwise the null check below would find it and not a new
  // one.
  world.Step();

  LogCapture log;
  // With 1 stored, the step goes on at once, leaves the status as it was, logs a warning and shows
  // no canvas.
  EXPECT_TRUE(Run<AdsSettings>());
  EXPECT_EQ(Prefs::GetInt("AdsConsentStatus", -1), 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "ads"));
  EXPECT_EQ(Shown<AdsConsentCanvas>(), nullptr);

  Prefs::SetInt("AdsConsentStatus", 2);  // unknown: asked again
  EXPECT_FALSE(Run<AdsSettings>());
  EXPECT_NE(Shown<AdsConsentCanvas>(), nullptr);
}

TEST_F(StartupStepsTest, TheAdviceShowsEveryTimeAndGoesOnWhenItHides) {
  WriteEnvironment({Advice()});
  // The second round repeats the first in the same environment. It must show the canvas again, so
  // nothing about having seen the advice is remembered.
  for (int start = 0; start < 2; ++start) {
    EXPECT_FALSE(Run<ARSettings>());
    ApplicationStartingCanvas* canvas = Shown<ApplicationStartingCanvas>();
    ASSERT_NE(canvas, nullptr);
    bool continued = false;
    canvas->closeEvents = [&] { continued = true; };
    canvas->Hide();
    EXPECT_TRUE(continued);
    world.Step();
  }
}

// Each entry pairs a broken environment with the call that meets it. Whatever is missing, the call
// must log exactly one error with its own text and must not call back, so the chain stops instead
// of passing over the step.
TEST_F(StartupStepsTest, EveryCanvasStepThatCannotShowLogsWhyAndStopsTheChain) {
  // As a prefab value this gives an empty reference, a different failure from the plain template,
  // which exists but lacks the canvas component.
  const json none = nullptr;
  const json plain = {{"asset", "T/Plain"}};
  struct Case {
    std::vector<json> records;
    bool withEnvironment;
    // The entry points are called directly and not through Run, because Run needs the very
    // environment or record that some cases leave out.
    std::function<void(std::function<void()>)> run;
    std::string error;
  } cases[] = {
      {{Gdpr()},
       false,
       [](auto cb) { GDPRSettings::ShowGDPRCanvas(cb); },
       "Impossible to show GDPRCanvas: current environment is null. Select one environment from "
       "the list inside the Application Manager settings"},
      {{Ads()},
       true,
       [](auto cb) { GDPRSettings::ShowGDPRCanvas(cb); },
       "Impossible to show GDPRCanvas: current environment does not contain a GDPRSettings"},
      {{Gdpr(none)},
       true,
       [](auto cb) { GDPRSettings::ShowGDPRCanvas(cb); },
       "Impossible to show GDPRCanvas: GDPRCanvasPrefab in the GDPRSettings is null"},
      {{Gdpr(plain)},
       true,
       [](auto cb) { GDPRSettings::ShowGDPRCanvas(cb); },
       "Impossible to show GDPRCanvas: GDPRCanvasPrefab does not contain a GDPRCanvas component"},
      {{Ads()},
       true,
       [](auto cb) {
         // This check returns a bool and takes no callback. The wrapper turns true into a call, so
         // the shared test below that nothing was called also covers its result.
         if (GDPRSettings::CheckValidExistingGDPRAcceptance()) cb();
       },
       "Impossible to check valid existing GDPR acceptance: current environment does not contain "
       "a GDPRSettings"},
      {{Ads()},
       true,
       [](auto) { GDPRSettings::SetGDPRAcceptance(); },
       "Impossible to set GDPR acceptance: current environment does not contain a GDPRSettings"},
      {{Ads()},
       true,
       [](auto) { GDPRSettings::OpenTermsAndConditionsUrl(); },
       "Impossible to open Terms and Contitions url: current environment does not contain a "
       "GDPRSettings"},
      {{Ads()},
       false,
       [](auto) { GDPRSettings::OpenCookiePolicyUrl(); },
       "Impossible to open Cookie Policy url: current environment is null."},
      {{Gdpr()},
       true,
       [](auto cb) { AdsSettings::ShowAdsConsentCanvas(cb); },
       "Impossible to show AdsConsentCanvas: current environment does not contain an AdsSettings"},
      {{Ads(none)},
       true,
       [](auto cb) { AdsSettings::ShowAdsConsentCanvas(cb); },
       "Impossible to show AdsConsentCanvas: AdsConsentCanvasPrefab in the AdsSettings is null"},
      {{Ads(plain)},
       true,
       [](auto cb) { AdsSettings::ShowAdsConsentCanvas(cb); },
       "Impossible to show AdsConsentCanvas: AdsConsentCanvasPrefab does not contain an "
       "AdsConsentCanvas component"},
      {{Ads()},
       false,
       [](auto cb) { AdsSettings::ShowAdsConsentCanvas(cb); },
       "Impossible to show AdsConsentCanvas: current environment is null."},
      {{Gdpr()},
       true,
       [](auto cb) { ARSettings::ShowARAdviseCanvas(cb); },
       "Impossible to show ARAdviseCanvas: current environment does not contain an ARSettings"},
      {{Advice(none)},
       true,
       [](auto cb) { ARSettings::ShowARAdviseCanvas(cb); },
       "Impossible to show ARAdviseCanvas: ARAdviseCanvasPrefab in the ARSettings is null"},
      {{Advice(plain)},
       true,
       [](auto cb) { ARSettings::ShowARAdviseCanvas(cb); },
       "Impossible to show ARAdviseCanvas: ARAdviseCanvasPrefab does not contain an "
       "ApplicationStartingCanvas component"},
      {{Advice()},
       false,
       [](auto cb) { ARSettings::ShowARAdviseCanvas(cb); },
       "Impossible to show ARAdviseCanvas: current environment is null."},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.error);
    WriteEnvironment(c.records, c.withEnvironment);
    // Begins after the environment is written, so the count below covers the call under test
    // alone.
    LogCapture log;
    bool called = false;
    c.run([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(LogType::Error, c.error));
    // One failure gives one message; a second error would mean that the call went on after the
    // first.
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
}

TEST_F(StartupStepsTest, TheSpawnerSkipsAnEmptySlotAndGoesOn) {
  // The null slot stands between two valid ones, so the second spawn proves that the loop goes on
  // after the error.
  WriteEnvironment(
      {{{"type", "PrefabSpawnerSettings"},
        {"prefabs", json::array({{{"asset", "T/Plain"}}, nullptr, {{"asset", "T/GDPRCanvas"}}})}}});
  LogCapture log;
  // True although an error is logged: unlike the canvas steps, the spawner lets the chain continue
  // after an empty slot.
  EXPECT_TRUE(Run<PrefabSpawnerSettings>());
  // Spawned objects carry the template's name with "(Clone)" added, which is what the search has
  // to use.
  EXPECT_NE(engine::SceneObject::Find("Plain(Clone)"), nullptr);
  EXPECT_NE(engine::SceneObject::Find("GDPRCanvas(Clone)"), nullptr);
  EXPECT_TRUE(
      log.Contains(LogType::Error, "Impossible to spawn prefab at index 1: prefab is null"));
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(StartupStepsTest, LinksOpenTheDefaultUrlWithBlanksAndLineBreaksRemoved) {
  WriteEnvironment({Gdpr()});
  // Makes the device keep the commands for opening links so that they can be read back. It is
  // switched off again after the calls, before the list is checked.
  engine::Device::SetRecordOpenedURLs(true);
  LogCapture log;
  GDPRSettings::OpenPrivacyPolicyUrl();       // no language set: the default, although "en" exists
  GDPRSettings::OpenTermsAndConditionsUrl();  // no URL configured
  engine::Device::SetRecordOpenedURLs(false);
  // Blanks and line breaks go from the middle as well as the ends: "pri\nvacy \r" becomes
  // "privacy".
  EXPECT_TRUE(log.Contains(LogType::Log, "Open URL: https://zibbo.example/privacy"));
  EXPECT_TRUE(log.Contains(LogType::Error, "URL to open is empty"));
  const auto commands = engine::Device::RecordedOpenURLCommands();
  // Two links were requested, but the second has no URL and ends in the error above, so there is a
  // single command.
  ASSERT_EQ(commands.size(), 1u);
  // The command is a list of arguments with the URL last, already in its cleaned form.
  EXPECT_EQ(commands[0].back(), "https://zibbo.example/privacy");

  // "it" is listed twice, and the first entry wins, which gives "i". Codes are compared with their
  // case, so "IT" matches nothing and falls back to the default "d", as the empty code does.
  GDPRSettings::MultilanguageUrls urls{"d", {{"en", "e"}, {"it", "i"}, {"it", "i2"}}};
  EXPECT_EQ(urls.GetLanguageUrl(""), "d");
  EXPECT_EQ(urls.GetLanguageUrl("it"), "i");
  EXPECT_EQ(urls.GetLanguageUrl("IT"), "d");
}

}  // namespace
