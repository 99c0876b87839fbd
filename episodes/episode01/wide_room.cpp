/*
 * Lists the tappable room objects and picks the horizontal pan limits from the screen's shape; the
 * caller's maxX16by9 counts only on screens that are neither 4:3 nor 19:9.
 */
#include "episodes/episode01/wide_room.h"

#include "frame/screen_helper.h"

namespace episode01 {

const std::vector<std::string>& RoomObjectNames() {
  static const std::vector<std::string> names = {"bicycle", "candle",       "crabs",
                                                 "crystalball", "globe",    "lamp",
                                                 "pictureframe", "redalert", "videogame"};
  return names;
}

PanBounds RoomPanBounds(float maxX16by9) {
  if (ScreenHelper::GetAspectRatio() == ScreenHelper::_4_over_3) return {-505, 537};
  if (ScreenHelper::Is_19_over_9()) return {-162, 172};
  return {-365, maxX16by9};
}

}  // namespace episode01
