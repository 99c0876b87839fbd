// Registers the video component types (VideoPlayer) that content can name.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterVideoTypes(TypeRegistry& registry);

}  // namespace engine
