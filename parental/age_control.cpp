/*
 * Keeps a set of age toggles in step with one chosen number. Awake gathers the toggles and the
 * arrow, paints them and subscribes to value changes. A change either selects the age read from
 * the toggle's name or repaints the old choice. selectedAge is the source of truth, and the
 * toggles are redrawn from it.
 */
#include "parental/age_control.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "frame/audio/audio_extensions.h"

namespace {

// The age a toggle's name stands for: the name with every "Age" removed, as a decimal
// number; none when that is not a number.
std::optional<int> AgeOfName(std::string name) {
  for (size_t at = name.find("Age"); at != std::string::npos; at = name.find("Age"))
    name.erase(at, 3);
  int age = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, age);
  // The whole rest must be digits that fit an int: "Age7" gives 7, while "Age7b" stops before the
  // end and "Age" leaves nothing.
  if (name.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return age;
}

}  // namespace

void AgeControl::Awake() {
  buttons.clear();
  for (engine::ui::Toggle* toggle : GetComponentsInChildren<engine::ui::Toggle>(true))
    buttons.emplace_back(toggle);
  for (engine::ui::Image* image : GetComponentsInChildren<engine::ui::Image>(true))
    if (image->sceneObject().name == "FillAgeArrow") {
      fillAgeIndicator = engine::Ref<engine::ui::Image>(image);
      break;
    }
  created_ = true;
  SetButtonsState();
  for (auto& ref : buttons) {
    engine::ui::Toggle* toggle = ref.get();
    toggle->onValueChanged.Add(*this, [this, ref](bool on) {
      if (ref) OnButtonClick(*ref.get(), on);
    });
  }
}

void AgeControl::SetButtonsState() {
  // An age set before Awake is only stored; Awake paints it once the toggles are known.
  if (!created_) return;
  // The match is on the exact name, so a toggle called "Age07" would parse as 7 but not light up
  // for it.
  const std::string chosen = "Age" + std::to_string(selectedAge);
  for (auto& ref : buttons)
    if (engine::ui::Toggle* toggle = ref.get())
      toggle->SetIsOnWithoutNotify(toggle->sceneObject().name == chosen);
  if (engine::ui::Image* arrow = fillAgeIndicator.get())
    arrow->sceneObject().SetActive(selectedAge == -1);
}

void AgeControl::OnButtonClick(engine::ui::Toggle& toggle, bool on) {
  // Tapping the chosen toggle switches it off; the repaint turns it back on, so a tap cannot clear
  // the choice.
  if (!on) {
    SetButtonsState();
    return;
  }
  std::optional<int> age = AgeOfName(toggle.sceneObject().name);
  if (!age) {
    engine::Log::Error("AgeControl: the toggle " + toggle.sceneObject().name +
                           " does not name an age",
                       this);
    SetButtonsState();
    return;
  }
  // Choosing the same age again plays no sound.
  if (*age != selectedAge) SetSelectedAge(*age, true);
}

void AgeControl::SetSelectedAge(int age, bool playSound) {
  engine::Log::Info("New age:" + std::to_string(age));
  selectedAge = age;
  if (playSound) AudioExtensions::PlaySound(static_cast<engine::Component*>(this), false);
  SetButtonsState();
}
