// UILocalization: puts the localized text of its key into the text component of its object.
//
// Without a `textTarget` set by whoever placed it, the text goes to the first text component
// of its object in this order: a world text mesh, a UILabel, a screen-space text control.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"

class UILocalization : public engine::Behaviour {
 public:
  std::string ResourceKey;
  bool ToUpperCase = false;
  std::function<void(const std::string&)> textTarget;

  void Start() override { UpdateLabel(); }

  // Looks the key up (upper-cased with the invariant culture when ToUpperCase) and hands
  // the text to the target. No key, or no target, is logged as an error; an empty text as
  // a warning, and the target keeps what it showed.
  void UpdateLabel();

  // Upper case by language-neutral rules (never the Turkish dotted I); UTF-8 in and out.
  static std::string ToUpperInvariant(const std::string& text);

 private:
  void BindTextComponent();
};
