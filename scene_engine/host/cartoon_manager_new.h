// CartoonManagerNew: the cartoon tile's host. Plays the cached video package as a
// full-screen movie; when the app resumes after at least 10 s of play it offers the end
// popup. It records no played game.
#pragma once

#include <string>

#include "scene_engine/host/base_scene_manager.h"

class CartoonManagerNew : public BaseSceneManager {
 public:
  std::string cartoonBundleName = "Cartoon01";

  // Read by tests and tools.
  const std::string& resolvedVideoPath() const { return videoPath; }

 protected:
  void OnStart() override;
  void OnPlay(bool tutorialRequested) override;
  void OnPause(bool isPause) override;
  // Replay chosen in the popup of the back key plays the movie again, as after a movie.
  engine::Routine LoadScene(int index, bool showTutorial) override;

 private:
  engine::Routine GetVidePath();
  void ProcessResult();

  // Real seconds on the engine's monotonic clock: a change of the wall clock cannot fake or
  // hide the 10 s.
  double playStartedTime = 0;
  bool playClicked = false;
  std::string videoPath;
};
