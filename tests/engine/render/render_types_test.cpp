#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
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
  EXPECT_FALSE(sprite->enabled());
  EXPECT_EQ(sprite->sharedMaterial, SpriteRenderer::DefaultMaterial());
  SceneObject* rock = SceneObject::Find("Rock");
  ASSERT_TRUE(rock);
  EXPECT_TRUE(rock->GetComponent<MeshFilter>());
  ASSERT_TRUE(rock->GetComponent<MeshRenderer>());
  EXPECT_EQ(rock->GetComponent<MeshRenderer>()->sortingOrder, -2);
}

}  // namespace
}  // namespace engine
