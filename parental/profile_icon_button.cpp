/*
 * Keeps the two flags apart from the images, so that each change, and the creation itself, redraws
 * the picture from both flags.
 */
#include "parental/profile_icon_button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

void ProfileIconButton::Awake() {
  for (engine::ui::Image* image : GetComponentsInChildren<engine::ui::Image>(true)) {
    // The search also returns the button's own image, which must not be taken for the marker.
    if (&image->sceneObject() == &sceneObject()) continue;
    selectedIcon = engine::Ref<engine::ui::Image>(image);
    break;
  }
  iconRenderer = engine::Ref<engine::ui::Image>(sceneObject().GetComponent<engine::ui::Image>());
  Apply();
}

void ProfileIconButton::SetActive(bool active) {
  isActive = active;
  Apply();
}

void ProfileIconButton::SetSelected(bool selected) {
  isSelected = selected;
  Apply();
}

void ProfileIconButton::Apply() {
  if (engine::ui::Image* marker = selectedIcon.get()) marker->sceneObject().SetActive(isSelected);
  if (engine::ui::Image* picture = iconRenderer.get()) {
    const std::shared_ptr<engine::Sprite>& sprite = isActive ? activeSprite : inactiveSprite;
    // Without a sprite for the state, the picture keeps the one it has.
    if (sprite) picture->sprite = sprite;
  }
}
