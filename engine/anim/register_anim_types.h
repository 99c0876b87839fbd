// Makes the Animator placeable in scenes and templates, and animator controllers loadable
// from the packed resources ("<path>.json"), from packages (manifest type
// "AnimatorController") and as {"asset": name} fields. Call once at start-up.
#pragma once

namespace engine {

class TypeRegistry;

// Animator with its fields controller ({"asset": name}), updateMode ("Normal" or
// "UnscaledTime"), speed; and the controller loaders.
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
