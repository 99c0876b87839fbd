/*
 * Serves the episode's scene packages from a temporary folder and drives the host scene that loads
 * them. Recipes are read once per suite. BuildScenes and BuildVariant turn them into packages plus
 * a catalogue, and SetUp points the bundles manager at that folder through a file URL. A test then
 * builds what it needs, calls OpenHost, starts a scene and waits with WaitForScene before it
 * touches objects or plays a script. The folder, recipes and built list are file-level state
 * shared by the tests of a suite, while SetUp resets the managers for each test.
 */
#include "tests/episodes/episode01_fixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <unistd.h>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "demo_content/builder/content_builder.h"
#include "engine/assets/data_asset.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/analytics.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/storage/files.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/plugin/speech_recognition.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/host/host_links.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"

namespace fs = std::filesystem;

namespace {
const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);
std::string served;
// Filled by SetUpTestSuite and left unchanged by the builders, so a variant can be undone by
// building from here again.
std::vector<demo_content::PackageRecipe> recipes;
// Packages whose real form now lies in the served folder; a variant is kept out of it.
std::vector<demo_content::PackageRecipe> built;

// Reaches the host's protected scene load the way its previous and next buttons do.
struct HostOpener : InteractiveEpisode01Manager {
  // Static, so no HostOpener is ever created. Naming LoadScene through the derived class satisfies
  // the protected access rule, yet the resulting pointer belongs to the base type and can be
  // applied to a plain host. The load runs as a routine on the host, so the scene is not up when
  // this returns.
  static void Open(InteractiveEpisode01Manager* host, int index) {
    auto load = &HostOpener::LoadScene;
    host->StartRoutine((host->*load)(index, false));
  }
};
}  // namespace

void Episode01Test::SetUpTestSuite() {
  // The process id keeps test programs running side by side out of each other's folder.
  served = (fs::temp_directory_path() / ("zibbo-episode01-" + std::to_string(getpid()))).string();
  fs::remove_all(served);
  fs::create_directories(served);
  // Emptied along with the folder: a key left here would make BuildScenes skip a package that is
  // no longer on disk.
  built.clear();
  auto all = demo_content::ContentBuilder::ReadRecipes((kRoot / "demo_content").string());
  ASSERT_TRUE(all);
  recipes.clear();
  for (const auto& r : *all)
    if (r.key.starts_with(kPackagePrefix))
      recipes.push_back(r);
}

void Episode01Test::TearDownTestSuite() {
  // With an error code, remove_all reports a failed removal there instead of throwing out of the
  // teardown.
  std::error_code ignored;
  fs::remove_all(served, ignored);
}

std::vector<std::string> Episode01Test::EpisodeTemplates() {
  // Scene 04 takes two places, so in this list Scene03 is at index 2, Scene04P2 at 4 and Scene05
  // at 5, sixteen names in all.
  std::vector<std::string> names = {"Scene01", "Scene02", "Scene03", "Scene04P1", "Scene04P2"};
  for (int i = 5; i <= 15; ++i) names.push_back((i < 10 ? "Scene0" : "Scene") + std::to_string(i));
  return names;
}

void Episode01Test::BuildScenes(const std::vector<std::string>& templates) {
  for (const std::string& name : templates) {
    const std::string key = std::string(kPackagePrefix) + name;
    if (std::any_of(built.begin(), built.end(), [&](const auto& r) { return r.key == key; }))
      continue;
    auto it = std::find_if(recipes.begin(), recipes.end(),
                           [&](const auto& r) { return r.key == key; });
    ASSERT_NE(it, recipes.end()) << "no recipe for " << key;
    ASSERT_TRUE(demo_content::ContentBuilder::BuildPackage(*it, served));
    built.push_back(*it);
  }
  // Written even when every package was skipped as already built, which also drops an entry that
  // BuildVariant listed for another scene.
  ASSERT_TRUE(engine::Files::WriteText(served + "/BundlesVersions.txt",
                                       demo_content::ContentBuilder::CatalogueText(built)));
}

void Episode01Test::BuildVariant(const std::string& name,
                                 const std::function<void(demo_content::PackageRecipe&)>& change) {
  const std::string key = std::string(kPackagePrefix) + name;
  auto it = std::find_if(recipes.begin(), recipes.end(), [&](const auto& r) { return r.key == key; });
  ASSERT_NE(it, recipes.end()) << "no recipe for " << key;
  // A copy, so the change never reaches the shared recipe.
  demo_content::PackageRecipe variant = *it;
  change(variant);
  // Forgetting the real package before the build makes the next BuildScenes of this scene rebuild
  // it, even if the variant's build fails.
  std::erase_if(built, [&](const auto& r) { return r.key == key; });
  ASSERT_TRUE(demo_content::ContentBuilder::BuildPackage(variant, served));
  // The variant goes into a temporary list only: the catalogue names it now, but the next
  // catalogue written from the built list does not.
  std::vector<demo_content::PackageRecipe> listed = built;
  listed.push_back(variant);
  ASSERT_TRUE(engine::Files::WriteText(served + "/BundlesVersions.txt",
                                       demo_content::ContentBuilder::CatalogueText(listed)));
}

std::string Episode01Test::ServedFolder() {
  return served;
}

void Episode01Test::BuildAllScenes() {
  BuildScenes(EpisodeTemplates());
}

void Episode01Test::SetUp() {
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  // Saved before the path is replaced; TearDown puts it back.
  previousResources = engine::Paths::ResourcesPath();
  engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
  engine::Analytics::ResetForTests();
  BundlesManager::ResetForTests();
  Singleton<ProfileManager>::ResetForTests();
  // The error panel of an earlier test went with its world.
  Singleton<ErrorPanelManager>::ResetForTests();
  // Has to follow the reset above and come before a scene asks for a package.
  BundlesManager::Instance().SetBaseUrl("file://" + served + "/");
  engine::InputScript::SetSpeechHandler(
      [](const std::string& word) { Tollivar::SpeechRecognition::Recognize(word); });

  ProfileManager* profiles = ProfileManager::Instance();
  profiles->Initialize();
  // The age is set before the profile is selected; scores depend on it, and the hand-worked ones
  // assume 3.
  profiles->GetProfiles()[0].Age = 3;
  profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
}

// Runs while the world member still exists, since members are destroyed after TearDown.
void Episode01Test::TearDown() {
  HostLinks::ResetForTests();
  engine::InputScript::SetSpeechHandler(nullptr);
  BundlesManager::ResetForTests();
  engine::Paths::SetResourcesPath(previousResources);
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
}

void Episode01Test::OpenHost() {
  ASSERT_TRUE(world.LoadScene("InteractiveEpisode01MainMenu"));
  world.Step();
  ASSERT_NE(Host(), nullptr);
}

InteractiveEpisode01Manager* Episode01Test::Host() const {
  return engine::FindObjectOfType<InteractiveEpisode01Manager>();
}

void Episode01Test::StartScene(int index) {
  ASSERT_NE(Host(), nullptr);
  HostOpener::Open(Host(), index);
}

void Episode01Test::StartTemplate(const std::string& templateName) {
  ASSERT_NE(Host(), nullptr);
  nlohmann::json config = {{"name", "OneScene"},
                           {"components",
                            {{{"type", "StreamedSceneEpisodeConfig"},
                              {"ScenesPrefab", {templateName}},
                              {"SceneBundles", {std::string(kPackagePrefix) + templateName}}}}}};
  // The host's own scene list is replaced by a list of one, so the template is started, and waited
  // for, as index 0.
  Host()->sceneConfiguration = engine::DataAsset::FromJson(config, "OneScene", "one_scene.json");
  HostOpener::Open(Host(), 0);
}

bool Episode01Test::WaitForScene(int index, int maxFrames) {
  auto shown = [&] {
    InteractiveEpisode01Manager* host = Host();
    return host && !host->loading() && host->content() && host->sceneIndex() == index &&
           SceneManagerBase::CurrentSceneManager();
  };
  // Package loads finish on worker threads, which a busy machine slows down: past
  // `maxFrames`, the wait goes on in real time, up to a minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The check comes before the first step, so a scene already up costs no frame. Failure needs
  // both limits passed: with 600 frames used up after a few seconds, stepping still goes on until
  // the minute is over.
  for (int frame = 0;; ++frame) {
    if (shown()) return true;
    if (frame >= maxFrames && std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    world.Step();
  }
}

SceneManagerBase* Episode01Test::Scene() const {
  return SceneManagerBase::CurrentSceneManager();
}

bool Episode01Test::PlayScript(const std::string& file, int maxFrames) {
  const fs::path path = kRoot / "demo_content/scene_scripts/episode01" / file;
  if (!engine::InputScript::LoadFile(path.string())) return false;
  // False can mean an unreadable script, one still playing after maxFrames, or one that ended with
  // failed lines.
  return world.RunUntil([] { return !engine::InputScript::isPlaying(); }, maxFrames) &&
         engine::InputScript::failedLines() == 0;
}

bool Episode01Test::PlayScriptText(const std::string& text, int maxFrames) {
  if (!engine::InputScript::LoadText(text)) return false;
  return world.RunUntil([] { return !engine::InputScript::isPlaying(); }, maxFrames) &&
         engine::InputScript::failedLines() == 0;
}

bool Episode01Test::WaitForRecords(size_t count, int maxFrames) {
  // Counts at least this many, including records from scenes played earlier in the same test.
  return world.RunUntil([&] { return Records().size() >= count; }, maxFrames);
}

const std::vector<PlayedGameInfo>& Episode01Test::Records() const {
  return ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
}

std::vector<std::string> Episode01Test::EventNames() const {
  std::vector<std::string> names;
  for (const auto& e : engine::Analytics::Events()) names.push_back(e.name);
  return names;
}

engine::SceneObject* Episode01Test::Object(const std::string& name) const {
  return engine::SceneObject::Find(name);
}

engine::Vector2 Episode01Test::ScreenOf(float x, float y) const {
  engine::SceneObject* cameraObject = engine::SceneObject::Find("Main Camera");
  auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  // Without a main camera the world point is returned unconverted.
  if (!camera) return engine::Vector2(x, y);
  return engine::InputScript::WorldToScreenPoint(*camera, engine::Vector3(x, y, 0));
}
