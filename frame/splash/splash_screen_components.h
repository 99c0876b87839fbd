// Components the first scene carries that do nothing in this build.
#pragma once

#include "engine/core/behaviour.h"

class iPhoneSpeaker : public engine::Behaviour {
 public:
  static void ForceToSpeaker() {}
};

class splashScreen : public engine::Behaviour {};

class SceneBootstrap : public engine::Behaviour {};

namespace AssemblyCSharp {
class EmptyClass {};
}  // namespace AssemblyCSharp
