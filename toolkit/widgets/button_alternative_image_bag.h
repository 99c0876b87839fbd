// ButtonAlternativeImageBag: a button's two alternative pictures, for screens that show a
// button in an active or an inactive look.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

class ButtonAlternativeImageBag : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> activeSprite;
  std::shared_ptr<engine::Sprite> inactiveSprite;
};
