// Registers the components that exist only to wire the demo scenes (the InteractionDemo's
// director, popup, drag follower, ...). The app calls it with its other registrations.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterDemoSupportTypes(engine::TypeRegistry& registry);
