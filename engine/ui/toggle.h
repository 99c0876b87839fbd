// Toggle: an on/off control; a tap flips isOn. `graphic` (the check mark) shows while on.
// onValueChanged runs only when the value really changes.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {
class TypeRegistry;
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace engine

namespace engine::ui {

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void OnPointerClick(const PointerEventData& e) override;
  void OnEnable() override;

 private:
  friend void engine::RegisterUiTypes(TypeRegistry& registry);
  void Set(bool value, bool notify);
  void UpdateGraphic();
  bool isOn_ = true;
};

}  // namespace engine::ui
