// Links of the controls demo: the slider drives the progress bar (and writes its value),
// and a stretched line follows two draggable dots.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class UIHorizontalSlider;
class Preloader;
class StretchToPositions;
namespace engine::ui {
class Text;
}

class SliderProgress : public engine::Behaviour {
 public:
  engine::Ref<UIHorizontalSlider> slider;
  engine::Ref<Preloader> preloader;
  engine::Ref<engine::ui::Text> valueText;

  void Start() override;
};

class StretchBetween : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> from;
  engine::Ref<engine::SceneObject> to;
  engine::Ref<StretchToPositions> line;

  void Update() override;
};
