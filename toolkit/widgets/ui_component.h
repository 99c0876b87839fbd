// UIComponent: root of the app's own UI components. Turns the engine's lifecycle hooks into
// four template methods and gives every component an input switch that the UILayer
// components on its object and above it can override.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class UILayer;

class UIComponent : public engine::Behaviour {
 public:
  UIComponent() = default;

  // The component's own input switch. Handlers test it first, then AreParentsEnabled().
  bool isEnabled = true;
  // Every UILayer on this object and its ancestors (own object first, then outward), taken
  // once at start: layers added or re-parented later are not seen.
  std::vector<engine::Ref<UILayer>> parentLayers;

  // Subclasses change behaviour only through the template methods below.
  void Start() final;
  void Update() final;
  void OnDestroy() final;
  void OnEnable() final;

  virtual void OnStartCore() = 0;
  virtual void OnUpdateCore() = 0;
  virtual void OnDestroyCore() = 0;
  virtual void OnEnableCore() {}

  // True when no captured layer has its isEnabled false. A layer destroyed since start no
  // longer switches anything off.
  bool AreParentsEnabled() const;
};
