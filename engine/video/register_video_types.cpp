/*
 * Describes the VideoPlayer component and its two enums to the type registry, tying each field
 * name to the member that holds it.
 */
#include "engine/video/register_video_types.h"

#include "engine/core/behaviour.h"
#include "engine/core/type_registry.h"
#include "engine/video/video_player.h"

namespace engine {

// Each enum entry pairs a name with its number. Render modes start at 1 and time update modes at
// 0, so a render mode of 0 matches no listed name.
void RegisterVideoTypes(TypeRegistry& registry) {
  registry.Enum<VideoRenderMode>("VideoRenderMode",
                                 {{"CameraNearPlane", 1}, {"MaterialOverride", 2}, {"APIOnly", 3}});
  registry.Enum<VideoTimeUpdateMode>("VideoTimeUpdateMode",
                                     {{"GameTime", 0}, {"UnscaledGameTime", 1}});
  registry.Component<VideoPlayer, Behaviour>("VideoPlayer")
      .Field("url", &VideoPlayer::url)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("renderMode", &VideoPlayer::renderMode)
      .Field("targetMaterialProperty", &VideoPlayer::targetMaterialProperty)
      .Field("timeUpdateMode", &VideoPlayer::timeUpdateMode)
      .Field("overlayBackground", &VideoPlayer::overlayBackground);
}

}  // namespace engine
