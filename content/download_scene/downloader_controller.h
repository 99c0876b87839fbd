// DownloaderController: taps on the download scene's props. Every prop under the finger
// pops: its collider goes off, its animator gets "Activate" and the pop sound plays.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class TapRecognizer;
}

class DownloaderController : public engine::Behaviour {
 public:
  // Objects with a 2D collider and an animator.
  std::vector<engine::Ref<engine::SceneObject>> props;
  // The object with the pop sound.
  engine::Ref<engine::SceneObject> AudioOk;

  void Start() override;
  void OnDestroy() override;
  void OnTap(engine::TapRecognizer& recognizer);

 private:
  std::shared_ptr<engine::TapRecognizer> tapRecognizer_;
};
