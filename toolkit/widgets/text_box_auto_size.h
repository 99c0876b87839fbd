// TextBoxAutoSize: keeps a screen-space text's rectangle 63 units high per line of text,
// checked every 0.2 s of real time while the object is active.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine::ui {
class Text;
}

class TextBoxAutoSize : public engine::Behaviour {
 public:
  static constexpr float kRowHeight = 63;

  engine::Ref<engine::ui::Text> textComponent;
  int currentRowCount = 0;

  void Start() override;
  void OnEnable() override;

 private:
  engine::Routine CheckSize();
  bool started_ = false;
};
