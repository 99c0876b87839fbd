// Two plain buttons of the parents' screens: one that loads a scene (the home buttons) and
// one that shows an object kept hidden (the newsletter form of the Feedback section).
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "toolkit/widgets/ui_button_handler_base.h"

class LoadSceneButtonHandler : public UIButtonHandlerBase {
 public:
  std::string sceneName;
  void OnButtonClick() override;
};

class ShowObjectButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<engine::SceneObject> target;
  void OnButtonClick() override;
};
