// What scenes 09 and 10 share: the wide room that pans sideways under the finger, the
// nine room objects that answer taps, and the drag-to-place block for one object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene_engine/actions/scene_action_base.h"

namespace episode01 {

// The names of the room objects, in registration order.
const std::vector<std::string>& RoomObjectNames();

// The room's pan limits for the current screen: 4:3 class, 16:9 class below 19:9, 19:9.
struct PanBounds {
  float minX, maxX;
};
PanBounds RoomPanBounds(float maxX16by9);

}  // namespace episode01
