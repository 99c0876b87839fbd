// Small helpers the episode-1 scene managers share: finding the scene's named objects
// below the scene root, and the reactions most scenes build the same way.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "scene_engine/actions/scene_action_base.h"
#include "scene_engine/scene_manager_base.h"

namespace episode01 {

// The first object of that name below `root`, depth-first in sibling order, active or
// not; none, with an error naming the scene, when the scene description lacks it. An
// object whose sound source has no sound is reported with one warning.
engine::SceneObject* FindInScene(const SceneManagerBase& scene, const std::string& name);

}  // namespace episode01
