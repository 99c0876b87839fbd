// MinigameManager: the content host of a minigame tile. Plays the game by instantiating
// one object template under the host scene and handing the new object to the concrete
// host (SetupMinigame) with the decision whether the game starts in tutorial mode.
// At most one game object exists under a host: every load destroys the previous one first.
#pragma once

#include <memory>

#include "engine/assets/template.h"
#include "engine/core/ref.h"
#include "scene_engine/host/base_scene_manager.h"

class MinigameEndTutorialPopup;

class MinigameManager : public BaseSceneManager {
 public:
  // Scene fields.
  std::shared_ptr<engine::Template> minigameTemplate;
  engine::Ref<MinigameEndTutorialPopup> endTutorialPopup;

  // Asks the host to play again (a game's end of tutorial): the first minigame host among
  // the loaded scenes gets PlayOnClick(false), logging "Found minigame manager! GO TO NEXT
  // SCENE!"; without one only "FAKE GO TO NEXT SCENE!" is logged.
  static void PlayAgainWithoutTutorial();

 protected:
  engine::Routine LoadScene(int sceneIndex, bool showTutorial) override;
  // Called once per load, right after the template is instantiated.
  virtual void SetupMinigame(engine::SceneObject& minigameObject, bool showTutorial) {
    (void)minigameObject;
    (void)showTutorial;
  }

 private:
  engine::Routine LoadFailed();
};
