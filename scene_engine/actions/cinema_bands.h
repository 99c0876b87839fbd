// Cinema bands: two bands along the screen edges on the scene object "CinemaBands".
// CinemaBandsScript picks the pair that suits the screen; ManageCinemaBands sends the
// animator triggers that slide them in and out.
#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "frame/screen_helper.h"
#include "scene_engine/actions/scene_action_base.h"

namespace engine {
class Animator;
}

enum class CinemaBandsAnimation { Enter = 0, Exit = 1, EnterIphone = 2, ExitIphone = 3 };

const char* CinemaBandsTrigger(CinemaBandsAnimation animation);

class CinemaBandsScript : public engine::Behaviour {
 public:
  enum class Mode { Auto = 0, Vertical = 1, Horizontal = 2, Both = 3 };

  Mode mode = Mode::Auto;
  engine::Ref<engine::SceneObject> top;
  engine::Ref<engine::SceneObject> bottom;
  engine::Ref<engine::SceneObject> left;
  engine::Ref<engine::SceneObject> right;
  bool startWithEnter = true;

  void Start() override;
  void Update() override;

 private:
  std::optional<Mode> currentMode;
  ScreenHelper::AspectRatio currentAspectRatio = ScreenHelper::_4_over_3;
};

class ManageCinemaBands : public SceneReactionBase {
 public:
  // The target is the active object named "CinemaBands"; the screen class is read here,
  // once, and turns Enter and Exit into their 16:9 forms.
  explicit ManageCinemaBands(CinemaBandsAnimation animation, float delay = 0)
      : ManageCinemaBands(nullptr, animation, delay) {}
  // A null target also means the object named "CinemaBands".
  ManageCinemaBands(engine::SceneObject* target, CinemaBandsAnimation animation, float delay = 0);
  // The source is ignored and may be null (the minigames call it directly).
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "ManageCinemaBands"; }
  CinemaBandsAnimation Animation() const { return animation; }

 private:
  static CinemaBandsAnimation AdaptToScreenRatio(CinemaBandsAnimation animation);
  static engine::Routine Delayed(std::shared_ptr<SceneReactionBase> self, float delay);
  void SendNow();

  CinemaBandsAnimation animation;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Animator> animator;
  float delay;
};
