#include "scene_engine/register_scene_engine_types.h"

#include "engine/core/type_registry.h"
#include "scene_engine/actions/cinema_bands.h"

void RegisterSceneEngineTypes(engine::TypeRegistry& registry) {
  using engine::Behaviour;

  registry.Enum<CinemaBandsScript::Mode>(
      "CinemaBandsScript.Mode", {{"Auto", 0}, {"Vertical", 1}, {"Horizontal", 2}, {"Both", 3}});
  registry.Component<CinemaBandsScript, Behaviour>("CinemaBandsScript")
      .Field("mode", &CinemaBandsScript::mode)
      .Field("top", &CinemaBandsScript::top)
      .Field("bottom", &CinemaBandsScript::bottom)
      .Field("left", &CinemaBandsScript::left)
      .Field("right", &CinemaBandsScript::right)
      .Field("startWithEnter", &CinemaBandsScript::startWithEnter);
}
