/*
 * Writes scene files into the test world's data folder, loads them and checks the fields that
 * renderers and lights end up with, then turns a light back into JSON. Types must be registered
 * and the folder added before a scene is loaded; the objects are then found by name. The type
 * registry is global, so what a test registers stays there after its world is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_description.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

using World = engine::testing::World;

TEST(RenderTypesTest, RenderersLoadFromSceneDescriptions) {
  World world;
  RegisterEngineTypes(TypeRegistry::Global());
  std::string folder = world.dataDir() + "/scenes";
  SceneManager::AddSceneFolder(folder);
  ASSERT_TRUE(Files::WriteText(folder + "/Drawn.json", R"({"name": "Drawn", "children": [
      {"name": "Hero", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 0.5],
        "flipX": true, "flipY": false, "sortingOrder": 7, "enabled": false}]},
      {"name": "Rock", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer",
        "sortingOrder": -2}]}
    ]})"));
  ASSERT_TRUE(world.LoadScene("Drawn"));

  SceneObject* hero = SceneObject::Find("Hero");
  ASSERT_TRUE(hero);
  auto* sprite = hero->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->color, Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(sprite->flipX);
  EXPECT_EQ(sprite->sortingOrder, 7);
  // A disabled component is still attached, so GetComponent() finds it.
  EXPECT_FALSE(sprite->enabled());
  // The file names no material, so the sprite falls back to the default object itself, not a copy.
  EXPECT_EQ(sprite->sharedMaterial, SpriteRenderer::DefaultMaterial());
  SceneObject* rock = SceneObject::Find("Rock");
  ASSERT_TRUE(rock);
  EXPECT_TRUE(rock->GetComponent<MeshFilter>());
  ASSERT_TRUE(rock->GetComponent<MeshRenderer>());
  EXPECT_EQ(rock->GetComponent<MeshRenderer>()->sortingOrder, -2);
}

// "type" names the component in a scene file, so a light's own type is its "lightType": a scene
// file gives the ambient light, and a written light keeps its component type.
TEST(RenderTypesTest, LightTypeLoadsFromSceneFilesAndWritesBackBesideTheComponentType) {
  World world;
  RegisterEngineTypes(TypeRegistry::Global());
  std::string folder = world.dataDir() + "/scenes";
  SceneManager::AddSceneFolder(folder);
  ASSERT_TRUE(Files::WriteText(folder + "/Lit.json", R"({"name": "Lit", "children": [
      {"name": "Sun", "components": [{"type": "Light", "color": [1, 1, 1, 1]}]},
      {"name": "Sky", "components": [{"type": "Light", "lightType": "Ambient",
        "color": [0.2, 0.4, 0.6, 1], "intensity": 0.5}]}
    ]})"));
  ASSERT_TRUE(world.LoadScene("Lit"));
  SceneObject* sky = SceneObject::Find("Sky");
  ASSERT_TRUE(sky && SceneObject::Find("Sun"));
  // The Sun gives no "lightType", so this is the default.
  EXPECT_EQ(SceneObject::Find("Sun")->GetComponent<Light>()->type, Light::LightType::Directional);
  EXPECT_EQ(sky->GetComponent<Light>()->type, Light::LightType::Ambient);
  const SceneLighting lighting = Light::Current();
  // The ambient colour is scaled by the intensity: 0.2, 0.4 and 0.6 at 0.5 give 0.1, 0.2 and 0.3,
  // while alpha stays 1.
  EXPECT_EQ(lighting.ambient, Color(0.1f, 0.2f, 0.3f, 1));
  // The ambient light leaves this one alone: it comes from the white directional Sun.
  EXPECT_EQ(lighting.color, Color::white());

  const auto written = SceneDescription::ToJson(*sky)["components"][0];
  // Both keys must be in the output: "type" to pick the component on loading, "lightType" to
  // restore the light's own kind.
  EXPECT_EQ(written["type"], "Light");
  EXPECT_EQ(written["lightType"], "Ambient");

  // A component field may not take the name of the component key.
  struct Clash : Behaviour {
    int type = 0;
  };
  // Capturing starts before the registration, because the error is logged by the Field() call
  // itself.
  LogCapture log;
  TypeRegistry::Global().Component<Clash, Behaviour>("RenderTypesClash").Field("type", &Clash::type);
  EXPECT_EQ(log.Count(LogType::Error), 1);
  // Only the field is refused. The component is still registered, so Find() returns an entry, with
  // an empty field list.
  EXPECT_EQ(TypeRegistry::Global().Find("RenderTypesClash")->fields().size(), 0u);
}

}  // namespace
}  // namespace engine
