// ProfileIconButton: a character picture of the profile carousels. Shows its active picture
// for a created profile and its inactive one otherwise, and its marker (the first image
// below it) only for the app's selected profile. Calls made before the picture's own
// creation take effect when it is created.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace engine::ui {
class Image;
}

class ProfileIconButton : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> activeSprite;
  std::shared_ptr<engine::Sprite> inactiveSprite;
  engine::Ref<engine::ui::Image> selectedIcon;
  engine::Ref<engine::ui::Image> iconRenderer;
  bool isSelected = false;
  bool isActive = false;

  void Awake() override;
  void SetActive(bool active);
  void SetSelected(bool selected);

 private:
  void Apply();
};
