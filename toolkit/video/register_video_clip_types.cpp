/*
 * Binds type and field name strings to C++ classes and member pointers in the registry. The
 * strings are separate from the identifiers, so renaming a member in C++ does not change the
 * registered name.
 */
#include "toolkit/video/register_video_clip_types.h"

#include "engine/core/behaviour.h"
#include "engine/core/type_registry.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/video/video_glitch_behavior.h"

void RegisterVideoClipTypes(engine::TypeRegistry& registry) {
  registry.Component<VideoClipStateMachine, engine::Behaviour>("VideoClipStateMachine")
      .Field("slavePlayerGameObj", &VideoClipStateMachine::slavePlayerGameObj)
      .Field("disableRendererWhenClipEnd", &VideoClipStateMachine::disableRendererWhenClipEnd)
      .Field("playAutomatically", &VideoClipStateMachine::playAutomatically);
  registry.Component<VideoGlitchBehavior, engine::Behaviour>("VideoGlitchBehavior");
}
