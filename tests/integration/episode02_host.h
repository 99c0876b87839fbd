// The app with episode 2's host: packages served from a folder of the run's data folder, the
// first profile selected at age 3, and the waits a test plays the host's scenes with.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/bundles_manager.h"
#include "engine/assets/data_asset.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/integration/app_run.h"
#include "tests/support/episode02_content.h"
#include "tests/support/routine_runner.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace ep02_test {

// Appends the clip state the machine is in, unless it is the last one recorded.
inline void RecordClipState(const VideoClipStateMachine* machine,
                            std::vector<std::string>& states) {
  if (!machine || !machine->currentState()) return;
  const std::string& name = machine->currentState()->Name();
  if (states.empty() || states.back() != name) states.push_back(name);
}
// The same for the clip machine of the named video object.
inline void RecordClipState(const std::string& videoObject, std::vector<std::string>& states) {
  engine::SceneObject* video = engine::SceneObject::Find(videoObject);
  RecordClipState(video ? video->GetComponent<VideoClipStateMachine>() : nullptr, states);
}

class HostTest : public ::testing::Test {
 protected:
  // A test serves its packages into `served`, then points the downloads at it with Serving.
  void SetUp() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    BundlesManager::ResetForTests();
    served = app.world().dataDir() + "/server";
    ProfileManager* profiles = ProfileManager::Instance();
    profiles->Initialize();
    profiles->GetProfiles()[0].Age = 3;
    profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
  }
  void TearDown() override {
    BundlesManager::ResetForTests();
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
  }
  void Serving() { BundlesManager::Instance().SetBaseUrl("file://" + served + "/"); }

  InteractiveEpisode02Manager* Host() {
    return engine::FindObjectOfType<InteractiveEpisode02Manager>();
  }
  // Called in every frame the waits below step, before their condition.
  virtual void OnFrame() {}
  // Steps until the condition holds, for at most that many seconds of game time; tells
  // whether it holds.
  bool Run(const std::function<bool()>& until, float seconds) {
    return app.world().RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          OnFrame();
          return until();
        },
        static_cast<int>(seconds * 60));
  }
  // Steps until the condition holds for a load to end: 50 s of game time, and past them on
  // in real time up to a minute, since package loads finish on worker threads that a busy
  // machine slows down.
  bool RunForLoad(const std::function<bool()>& until) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int frame = 0;; ++frame) {
      OnFrame();
      if (until()) return true;
      if (frame >= 50 * 60 && std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      app.Step();
    }
  }
  // Steps until the condition holds: that many seconds of game time, and past them on in
  // real time up to five minutes. For a replay across several scenes, whose waits for each
  // package load run fast in game time while a busy machine slows the workers down.
  bool RunLong(const std::function<bool()>& until, float seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    for (int frame = 0;; ++frame) {
      OnFrame();
      if (until()) return true;
      if (frame >= seconds * 60 && std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      app.Step();
    }
  }
  // Until the host shows its scene of that index with the scene's manager running.
  bool WaitForScene(int index) {
    return RunForLoad([&] {
      InteractiveEpisode02Manager* host = Host();
      return host && !host->loading() && host->content() && host->sceneIndex() == index &&
             SceneManagerBase::CurrentSceneManager();
    });
  }
  // Until the scene on the host has gone: its manager is destroyed, the next not loaded yet.
  bool WaitForSceneGone() {
    return RunForLoad([&] { return !Host()->content(); });
  }
  // Until the host is back on its menu, nothing loading and no scene, within that many
  // seconds of game time.
  bool WaitForMenu(float seconds) {
    return Run([&] { return !Host()->loading() && !Host()->content(); }, seconds);
  }
  // The tile's download: the clip archive fetched into the package cache.
  void FetchClips() {
    test_support::RunToEnd(app.world(),
                           BundlesManager::DownloadAssetBundleIfNotCached(
                               kClipsLd,
                               app.world().CreateWith<test_support::RoutineRunner>("fetch"),
                               std::make_shared<DownloadStatus>()));
    ASSERT_FALSE(BundlesManager::Instance().hasError);
  }
  // The host menu, its episode made of these templates of the episode-2 package. Part of the
  // episode only: its end is not the episode's, so no next-episode popup.
  void OpenHostWith(const std::vector<std::string>& scenes) {
    ASSERT_TRUE(app.world().LoadScene("InteractiveEpisode02MainMenu"));
    app.Step();
    ASSERT_NE(Host(), nullptr);
    Host()->nextEpisodePanel = {};
    const std::vector<std::string> packages(scenes.size(), "InteractiveEpisode02Package");
    Host()->sceneConfiguration = engine::DataAsset::FromJson(
        {{"components",
          {{{"type", "StreamedSceneEpisodeConfig"},
            {"ScenesPrefab", scenes},
            {"SceneBundles", packages}}}}},
        "PartOfEpisode02", "part_of_episode02.json");
  }

  // Every warning and error, for a failure's message.
  static std::string Problems(const engine::LogCapture& log) {
    std::string out;
    for (const auto& line : log.Lines())
      if (line.type == engine::LogType::Error || line.type == engine::LogType::Warning)
        out += line.message + "\n";
    return out;
  }

  app_test::AppRun app;
  std::string served;
};

}  // namespace ep02_test
