// spritetest: a diagnostic that logs the properties of the texture shown by the engine
// sprite renderer on its object and writes the texture's raw RGBA pixels into a folder.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

class spritetest : public engine::Behaviour {
 public:
  // Where "<texture name or 'texture'>.rgba" is written; nothing is written when empty.
  std::string outputFolder;

  void Start() override;
};
