/*
 * Answers which packages a scene needs and whether its download is running, from one shared state.
 * The lookups and the flag calls go through Get, which builds that state on the first call and
 * returns the same object afterwards. The screen is therefore measured once, and the suffix and
 * the table rows agree until ResetForTests drops the state.
 */
#include "content/bundles_data_manager.h"

#include <memory>

#include "engine/core/log.h"
#include "frame/screen_helper.h"

namespace {

std::unique_ptr<BundlesDataManager::State> g_state;

}  // namespace

BundlesDataManager::State& BundlesDataManager::Get() {
  if (g_state) return *g_state;
  g_state = std::make_unique<State>();
  State* state = g_state.get();
  const std::string s =
      ScreenHelper::GetScreenResolution() == ScreenHelper::Xga ? "Ld" : "Hd";
  state->suffix = s;
  // With the suffix "Hd", the row of Minigame02 holds "Minigame02Package" and
  // "Minigame02VideoHdPackage".
  state->sceneNameToBundleKeys = {
      {"Cartoon01", {"Cartoon01"}},
      {"Cartoon02", {"Cartoon02"}},
      {"Gift01", {"Gift01"}},
      {"InteractiveEpisode01", {"InteractiveEpisode01Package"}},
      {"InteractiveEpisode02",
       {"InteractiveEpisode02" + s + "Package", "InteractiveEpisode02Package"}},
      {"Minigame01", {"Minigame01Sprites"}},
      {"Minigame02", {"Minigame02Package", "Minigame02Video" + s + "Package"}},
      {"Minigame03", {"minigame03_scene03", "Minigame03Video" + s + "Package"}},
      {"Minigame04",
       {"minigame04_scene01", "minigame04_scene02", "minigame04_scene03", "minigame04_scene04",
        "minigame04_scene05", "minigame04_scene06", "Minigame04Video" + s + "Package"}},
  };
  return *state;
}

// The pointer leads into the shared state, so it must not be kept across ResetForTests.
const std::vector<std::string>* BundlesDataManager::GetSceneBundleKeys(
    const std::string& sceneName) {
  State& state = Get();
  auto it = state.sceneNameToBundleKeys.find(sceneName);
  if (it == state.sceneNameToBundleKeys.end()) {
    engine::Log::Info("Error: Could not find bundle keys for scene " + sceneName);
    return nullptr;
  }
  return &it->second;
}

std::string BundlesDataManager::GetScreenResolutionSuffix() {
  return Get().suffix;
}

void BundlesDataManager::SetIsDownloadInProgress(const std::string& sceneName, bool inProgress) {
  Get().sceneNameToDownloadInProgressFlag[sceneName] = inProgress;
}

bool BundlesDataManager::IsDownloadInProgress(const std::string& sceneName) {
  State& state = Get();
  // A find rather than operator[], so that asking about an unknown name adds no entry.
  auto it = state.sceneNameToDownloadInProgressFlag.find(sceneName);
  return it != state.sceneNameToDownloadInProgressFlag.end() && it->second;
}

void BundlesDataManager::ResetForTests() {
  g_state.reset();
}
