// UILayer: a UIComponent with no behaviour of its own. Switching its isEnabled off makes
// every UIComponent on its object and below it ignore input.
#pragma once

#include "toolkit/widgets/ui_component.h"

class UILayer : public UIComponent {
 public:
  UILayer() = default;

  void OnStartCore() override {}
  void OnUpdateCore() override {}
  void OnDestroyCore() override {}
};
