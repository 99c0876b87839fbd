// Registers the clip-machine component types (VideoClipStateMachine, VideoGlitchBehavior)
// that content can name.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterVideoClipTypes(engine::TypeRegistry& registry);
