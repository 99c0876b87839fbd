#include "scene_engine/register_scene_engine_types.h"

#include "engine/assets/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/behaviours/indicator_script.h"
#include "scene_engine/scene_manager_base.h"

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

  registry.Component<SceneManagerBase, Behaviour>("SceneManagerBase")
      .Field("missTapPrefab", &SceneManagerBase::missTapPrefab)
      .Field("helpIndicatorPrefab", &SceneManagerBase::helpIndicatorPrefab)
      .Field("missTapPrefabParent", &SceneManagerBase::missTapPrefabParent);
  registry.Component<IndicatorScript, Behaviour>("IndicatorScript")
      .Field("autoDestroyTime", &IndicatorScript::autoDestroyTime)
      .Field("fadeTime", &IndicatorScript::fadeTime);
}
