// The episode hosts: an interactive episode is a chain of scenes, each a content package
// holding one object template whose root carries the scene's manager. The host loads one
// package, instantiates its template and, when the scene ends (or the child taps previous
// or next), destroys it, unloads its package and loads the next. At most one scene
// package is loaded at a time. StreamedSceneEpisodeConfig lists the scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "scene_engine/host/base_scene_manager.h"

namespace engine {
class DataAsset;
}

// A data asset's root component: one template name and one package key per scene, in
// play order.
class StreamedSceneEpisodeConfig : public engine::Behaviour {
 public:
  std::vector<std::string> ScenesPrefab;
  std::vector<std::string> SceneBundles;
};

class InteractiveEpisodeManager : public BaseSceneManager {
 public:
  // Scene fields.
  std::shared_ptr<engine::DataAsset> sceneConfiguration;
  engine::Ref<engine::SceneObject> endSceneChime;

  // Called by the scene-ending reaction once it has recorded the scene's scores: the next
  // scene, or after the last one the end popup and the menu. Ignored while loading.
  virtual void LoadNextScene();
  // What the previous and next buttons do.
  void GoPrev() { GoPrevSceneClick(); }
  void GoNext() { GoNextSceneClick(); }

 protected:
  virtual void OnSceneLoading(int sceneIndex, bool showTutorial) {
    (void)sceneIndex;
    (void)showTutorial;
  }
  void AttachEventsListener() override;
  void OnStart() override;
  engine::Routine LoadScene(int sceneIndex, bool showTutorial) override;

  // How the two episodes differ: the version check, the template's name and the start
  // event.
  virtual bool IgnoreVersion() const = 0;
  virtual std::string TemplateName(int sceneIndex, const std::string& key) const = 0;
  virtual void SendStartEvent(int sceneIndex, const std::string& key) const = 0;

  int SceneCount() const;
  // "01" ... "09", "10" ...
  static std::string TwoDigits(int number);

 private:
  const StreamedSceneEpisodeConfig* Config() const;
  void GoPrevSceneClick();
  void GoNextSceneClick();
  engine::Routine LoadFailed(std::string key);
};

// Episode 1: the template is named after the key with its package prefix removed; its
// scenes 10 and 11 show a zoomed camera.
class InteractiveEpisode01Manager : public InteractiveEpisodeManager {
 public:
  static constexpr float kZoom169 = 360.3351f;
  static constexpr float kZoom43 = 358.6426f;

 protected:
  void OnStart() override;
  void OnSceneLoading(int sceneIndex, bool showTutorial) override;
  void UnloadSceneCleanup() override;
  bool IgnoreVersion() const override { return false; }
  std::string TemplateName(int sceneIndex, const std::string& key) const override;
  void SendStartEvent(int sceneIndex, const std::string& key) const override;

 private:
  // The camera size override of each screen class; 0 keeps the size the camera had.
  void SetCameraOverrides(float over169, float over43);
  float baseCameraSize_ = 0;
};

// Episode 2: packages load without the version check and the template is "Ep02_SceneNN".
class InteractiveEpisode02Manager : public InteractiveEpisodeManager {
 protected:
  bool IgnoreVersion() const override { return true; }
  std::string TemplateName(int sceneIndex, const std::string& key) const override;
  void SendStartEvent(int sceneIndex, const std::string& key) const override;
};
