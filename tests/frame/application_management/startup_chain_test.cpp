/*
 * Runs the application start-up chain from JSON resources written by each test and checks which
 * steps ran, in what order, and when the initialise events fired. The recording steps and the
 * event subscribers write to one global trace, so a single comparison covers both presence and
 * order. Each test writes the resource first, subscribes if it needs the code event, and then
 * starts the chain. Both managers keep static state, which the fixture resets around each test; a
 * test that swaps the resource resets the application manager itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_event.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "frame/application_management/application_manager.h"
#include "frame/application_management/application_starting_manager.h"
#include "frame/application_management/logging_settings.h"
#include "frame/register_frame_types.h"

using namespace BrasswickStudios::ApplicationManagement;
using World = engine::testing::World;
using engine::LogCapture;
using engine::LogType;
using nlohmann::json;

namespace {

// Shared by steps that are created from JSON and by lambdas without captures, which is why it is
// global. It is cleared in SetUp and by the tests that loop over cases.
std::vector<std::string> g_trace;

// A start-up step of the tests' own: records its label, then calls back at once, later
// (held), or never.
class RecordingStep : public engine::Component, public IApplicationStartup {
 public:
  std::string label;
  std::string mode = "now";  // "now", "hold" or "never"
  // Static, so a test can call it without finding the instance created from the resource. It keeps
  // just the latest held callback, and SetUp empties it.
  static inline std::function<void()> held;
  void ExecuteStartupAction(std::function<void()> callback) override {
    g_trace.push_back(label);
    if (mode == "now") callback();
    if (mode == "hold") held = callback;
    // Written after the callback, so its place in the trace shows whether the rest of the chain
    // ran inside this call or later.
    g_trace.push_back(label + " returned");
  }
};

class EventTarget : public engine::Behaviour {
 public:
  void Fired() { g_trace.push_back("scene event"); }
};

// Makes a reference to a component by object name and type. It resolves only if an object of that
// name is written into the same resource.
json Record(const std::string& object, const std::string& type) {
  return {{"ref", object}, {"component", type}};
}

// The name is used twice: as the object name that Record refers to and as the label that appears
// in the trace.
json Step(const std::string& name, const std::string& mode = "now") {
  return {{"name", name},
          {"components", json::array({{{"type", "RecordingStep"}, {"label", name}, {"mode", mode}}})}};
}

class StartupChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFrameTypes(engine::TypeRegistry::Global());
    // The step exists only in this test, so it must be registered before a resource naming it is
    // loaded. The field names are the JSON keys that Step writes.
    engine::TypeRegistry::Global()
        .Component<RecordingStep>("RecordingStep")
        .Field("label", &RecordingStep::label)
        .Field("mode", &RecordingStep::mode);
    engine::TypeRegistry::Global()
        .Component<EventTarget, engine::Behaviour>("EventTarget")
        .Method("Fired", &EventTarget::Fired);
    g_trace.clear();
    RecordingStep::held = nullptr;
    // Lies inside the world's own data directory, so the tests do not read the application's real
    // resources.
    resources = world.dataDir() + "/resources";
    std::filesystem::create_directories(resources);
    engine::Paths::SetResourcesPath(resources);
    ApplicationManager::ResetForTests();
    ApplicationStartingManager::ResetForTests();
  }
  void TearDown() override {
    ApplicationManager::ResetForTests();
    ApplicationStartingManager::ResetForTests();
  }

  // Writes an "ApplicationManager" resource with one current environment.
  void WriteEnvironment(json startup, json custom, json extraChildren = json::array(),
                        bool withEnvironment = true) {
    // The two lists stay separate parameters because a record may be a custom setting, a start-up
    // step, or both, and the tests tell these cases apart.
    json env = {{"name", "Env"},
                {"components",
                 json::array({{{"type", "EnvironmentSettings"},
                               {"environmentID", "test"},
                               {"allCustomSettingsList", custom},
                               {"applicationStartupOrderedList", startup}}})}};
    json children = json::array({env});
    // Steps and settings become siblings of the environment, under the same root, where its
    // references can find them.
    for (auto& c : extraChildren) children.push_back(c);
    json manager = {{"type", "ApplicationManager"}};
    // Without this key the Env object is still written but not selected, which gives the case of a
    // null current environment.
    if (withEnvironment) manager["currentEnvironment"] = Record("Env", "EnvironmentSettings");
    json doc = {{"name", "ApplicationManager"}, {"components", json::array({manager})}, {"children", children}};
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the chain reads it.
    std::ofstream(resources + "/ApplicationManager.json") << doc.dump(2);
  }

  int subscriber = 0;
  void Subscribe() {
    subscriber = ApplicationStartingManager::OnInitializeEvents.Add(
        [] { g_trace.push_back("code event"); });
  }

  World world;
  std::string resources;
};

TEST_F(StartupChainTest, WithoutStepsTheEventsFireAtOnce) {
  // Neither list gives the chain anything to wait for: the first is empty, and the second holds a
  // settings record that does not act as a step.
  for (json startup : {json::array(), json::array({Record("Logging", "LoggingSettings")})}) {
    g_trace.clear();
    ApplicationManager::ResetForTests();
    // Needed in each round, because a second chain is refused. It also drops the earlier
    // subscriber; otherwise the second round would record "code event" twice.
    ApplicationStartingManager::ResetForTests();
    WriteEnvironment(startup, json::array(),
                     json::array({{{"name", "Logging"}, {"components", json::array({{{"type", "LoggingSettings"}}})}}}));
    Subscribe();
    LogCapture log;
    ApplicationStartingManager::Initialize();
    EXPECT_TRUE(log.Contains(LogType::Log, "Starting application initialization"));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"code event"})) << startup.dump();
  }
}

TEST_F(StartupChainTest, StepsRunInOrderAndEmptySlotsAreDropped) {
  // The null entry between A and B stands for an empty slot, which must neither stop the chain nor
  // shift the order.
  WriteEnvironment(json::array({Record("A", "RecordingStep"), nullptr, Record("B", "RecordingStep")}),
                   json::array(), json::array({Step("A"), Step("B")}));
  Subscribe();
  ApplicationStartingManager::Initialize();
  // A synchronous callback starts the next step inside the call.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"A", "B", "code event", "B returned", "A returned"}));
}

TEST_F(StartupChainTest, SceneEventsFireBeforeCodeSubscribersAndLateSubscribersAreLeftOut) {
  // A holds its callback, which keeps the chain open so that the test can act between its start
  // and its end.
  WriteEnvironment(json::array({Record("A", "RecordingStep")}), json::array(),
                   json::array({Step("A", "hold")}));
  engine::SceneObject* host = world.Create("Starter");
  EventTarget* target = host->AddComponent<EventTarget>();
  auto* manager = host->AddComponent<ApplicationStartingManager>();
  // Keeps the component from starting the chain itself; the explicit Initialize call below is then
  // the only start.
  manager->initializeOnStart = false;
  manager->defaultOnInitializeEvents.Add([] { g_trace.push_back("scene event"); });
  (void)target;
  Subscribe();
  ApplicationStartingManager::Initialize();
  // Added while A is still holding. Its absence from the trace shows that the code subscribers are
  // fixed when the chain starts, not when it ends.
  ApplicationStartingManager::OnInitializeEvents.Add([] { g_trace.push_back("late"); });
  // Calling an empty std::function throws, so the test stops here if the step never ran.
  ASSERT_TRUE(RecordingStep::held);
  RecordingStep::held();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"A", "A returned", "scene event", "code event"}));
}

TEST_F(StartupChainTest, AStepThatNeverCallsBackEndsTheChain) {
  WriteEnvironment(json::array({Record("A", "RecordingStep"), Record("B", "RecordingStep")}),
                   json::array(), json::array({Step("A", "never"), Step("B")}));
  Subscribe();
  ApplicationStartingManager::Initialize();
  // Neither B nor the code event appears: the callback is the sole way on, with no timeout to
  // replace it.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"A", "A returned"}));
}

TEST_F(StartupChainTest, ASecondChainIsRefused) {
  WriteEnvironment(json::array({Record("A", "RecordingStep")}), json::array(), json::array({Step("A")}));
  ApplicationStartingManager::Initialize();
  // Created after the first start, so the error can only come from the second one.
  LogCapture log;
  ApplicationStartingManager::Initialize();
  // A called back at once, so the first chain had already finished. The second start is refused
  // all the same, and A is recorded once.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"A", "A returned"}));
  EXPECT_TRUE(log.Contains(LogType::Error, "Impossible to start the application initialization"));
}

TEST_F(StartupChainTest, MissingEnvironmentOrResourceIsReported) {
  LogCapture log;
  Subscribe();
  // With no file to load, the manager makes empty settings and goes on, so the missing environment
  // is reported as a second, separate message.
  ApplicationStartingManager::Initialize();  // no resource at all
  EXPECT_TRUE(log.Contains(LogType::Log, "Created new Application Manager settings"));
  EXPECT_TRUE(log.Contains(LogType::Error, "current environment is null"));
  EXPECT_FALSE(ApplicationManager::CurrentEnvironmentID().has_value());

  ApplicationManager::ResetForTests();
  WriteEnvironment(json::array(), json::array(), json::array(), /*withEnvironment=*/false);
  // The same error was logged in the first half; without clearing, the check below would pass on
  // the old message.
  log.Clear();
  ApplicationStartingManager::Initialize();
  EXPECT_TRUE(log.Contains(LogType::Error, "current environment is null"));
  EXPECT_TRUE(g_trace.empty()) << "no event fires without an environment";
}

TEST_F(StartupChainTest, CustomSettingsLookUpTheFirstRecordOfTheCustomListOnly) {
  // The two records differ in their filter, Warning and Error, so the value found tells which of
  // them was picked.
  json logging = json::array({
      {{"name", "L1"}, {"components", json::array({{{"type", "LoggingSettings"}, {"filterLogType", "Warning"}}})}},
      {{"name", "L2"}, {"components", json::array({{{"type", "LoggingSettings"}, {"filterLogType", "Error"}}})}},
  });
  WriteEnvironment(json::array(), json::array({Record("L1", "LoggingSettings"), Record("L2", "LoggingSettings")}),
                   logging);
  auto* found = ApplicationManager::CurrentEnvironment()->GetCustomSettings<LoggingSettings>();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->filterLogType, LogType::Warning);
  EXPECT_EQ(ApplicationManager::CurrentEnvironmentID(), "test");

  ApplicationManager::ResetForTests();
  // L1 is present and referenced, but from the start-up list alone, so the lookup must return
  // null.
  WriteEnvironment(json::array({Record("L1", "LoggingSettings")}), json::array(), logging);
  EXPECT_EQ(ApplicationManager::CurrentEnvironment()->GetCustomSettings<LoggingSettings>(), nullptr)
      << "a record only in the start-up list is not a custom setting";
}

TEST_F(StartupChainTest, LoggingSetUpAppliesTheEnvironmentOrTheDefaults) {
  json logging = json::array({{{"name", "L"},
                               {"components", json::array({{{"type", "LoggingSettings"},
                                                            {"logEnabled", true},
                                                            {"filterLogType", "Warning"}}})}}});
  WriteEnvironment(json::array(), json::array({Record("L", "LoggingSettings")}), logging);
  LoggingSettings::Initialize();
  EXPECT_EQ(engine::Log::Filter(), LogType::Warning);
  // With the filter at Warning, plain log messages are held back.
  EXPECT_FALSE(engine::Log::Passes(LogType::Log));

  ApplicationManager::ResetForTests();
  WriteEnvironment(json::array(), json::array());
  LoggingSettings::Initialize();
  // The filter was Warning a moment ago, so reading Log here proves that the defaults are applied
  // and not just left in place.
  EXPECT_EQ(engine::Log::Filter(), LogType::Log);
  EXPECT_TRUE(engine::Log::IsEnabled());
}

TEST_F(StartupChainTest, OnlyTheFirstManagerRunsTheChainAtStart) {
  WriteEnvironment(json::array({Record("A", "RecordingStep")}), json::array(), json::array({Step("A")}));
  engine::SceneObject* first = world.Create("first");
  first->AddComponent<ApplicationStartingManager>();
  // Held by reference because this object is expected to destroy itself during the step below.
  engine::Ref<engine::SceneObject> second(world.Create("second"));
  second->AddComponent<ApplicationStartingManager>();
  world.Step();
  EXPECT_FALSE(second) << "the second manager destroys its own object";
  EXPECT_EQ(ApplicationStartingManager::instance(), first->GetComponent<ApplicationStartingManager>());
  // A single run of A shows that the second manager did not start a chain, which would also have
  // been refused with an error.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"A", "A returned"}));
}

TEST_F(StartupChainTest, CanvasHideCallsBackAndDestroysOnlyWhenAsked) {
  for (bool destroyOnHide : {false, true}) {
    g_trace.clear();
    engine::Ref<engine::SceneObject> object(world.Create("canvas"));
    auto* canvas = object->AddComponent<ApplicationStartingCanvas>();
    canvas->destroyOnHide = destroyOnHide;
    canvas->Show([] { g_trace.push_back("closed"); });
    // Must call the callback given to Show in both rounds; the flag decides just whether the
    // object outlives the hide.
    canvas->Hide();
    world.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"closed"}));
    // The reference is still true after the step when destroyOnHide is false, and false when it is
    // true.
    EXPECT_EQ(static_cast<bool>(object), !destroyOnHide);
  }
}

}  // namespace
