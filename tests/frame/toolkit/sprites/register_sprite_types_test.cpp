/*
 * Checks that sprite components can be described in JSON by their registered field names. The
 * registered types let a description become a template, the template is instantiated, and the
 * values are then read back from the live components. This covers plain values, lists, colours, a
 * reference between objects and a nested animation record.
 */
#include "toolkit/sprites/register_sprite_types.h"

#include <gtest/gtest.h>

#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/type_registry.h"
#include "engine/testing/world.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_parent.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

TEST(RegisterSpriteTypesTest, ScenesSetTheSpriteComponentsByTheirFieldNames) {
  engine::testing::World world;
  // Goes into the global registry because neither FromJson nor Instantiate is given one. It has to
  // happen before the description is read, which names these types.
  RegisterSpriteTypes(engine::TypeRegistry::Global());
  nlohmann::json description = nlohmann::json::parse(R"({
    "name": "Room",
    "components": [{"type": "SpriteStripParent", "prefixes": ["room_", "a_"]}],
    "children": [
      {"name": "Db",
       "components": [{"type": "SpriteDatabaseComponent", "dbAssetBundleName": "",
                       "isStreamingAsset": true, "refreshDatabase": false}]},
      {"name": "Door",
       "components": [
         {"type": "SpriteStripRenderer", "spriteStripName": "door", "spriteIndex": 2.5,
          "spriteDatabaseComponent": {"ref": "Db", "component": "SpriteDatabaseComponent"},
          "tint": [1, 0, 0, 0.5], "isBlackWhite": true, "isStencilMasked": true,
          "stencilMaskInteraction": 2, "showOutline": true, "outlineColor": [0, 1, 0],
          "outlineThickness": 3, "shaderOverride": "Unlit/Transparent"},
         {"type": "SpriteAnimator", "fps": 12, "play": false, "defaultAnimationIndex": 1,
          "animations": [{"name": "open", "startFrame": 1, "endFrame": 4, "looped": true,
                          "nextAnimation": "idle", "reversed": true, "repeatTime": 2}]}]}
    ]
  })");
  auto prefab = engine::Template::FromJson(description, "Room", "room.json");
  // A failed assertion ends the test here, before the null result could be used.
  ASSERT_TRUE(prefab);
  engine::SceneObject* room = engine::Instantiate(prefab);
  ASSERT_TRUE(room);
  EXPECT_EQ(room->GetComponent<SpriteStripParent>()->prefixes,
            (std::vector<std::string>{"room_", "a_"}));
  // The tree holds one component of this type, so the search through the children cannot pick a
  // wrong one.
  auto* door = room->GetComponentInChildren<SpriteStripRenderer>();
  ASSERT_TRUE(door);
  EXPECT_EQ(door->spriteStripName, "door");
  // The fraction must survive: an integer field would turn 2.5 into 2.
  EXPECT_FLOAT_EQ(door->spriteIndex, 2.5f);
  // The description refers to the object by the name "Db". In the instance this must lead to the
  // room's own database component, so the pointers are compared.
  EXPECT_EQ(door->spriteDatabaseComponent.get(),
            room->GetComponentInChildren<SpriteDatabaseComponent>());
  EXPECT_TRUE(door->spriteDatabaseComponent->isStreamingAsset);
  EXPECT_EQ(door->tint, engine::Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(door->isBlackWhite);
  EXPECT_TRUE(door->isStencilMasked);
  EXPECT_EQ(door->stencilMaskInteraction, 2);
  EXPECT_TRUE(door->showOutline);
  // The description gives three numbers here and four for the tint; the missing alpha must come
  // out as the one green() has.
  EXPECT_EQ(door->outlineColor, engine::Color::green());
  EXPECT_EQ(door->outlineThickness, 3);
  EXPECT_EQ(door->shaderOverride, "Unlit/Transparent");
  auto* animator = room->GetComponentInChildren<SpriteAnimator>();
  ASSERT_TRUE(animator);
  EXPECT_EQ(animator->fps, 12);
  EXPECT_FALSE(animator->play);
  EXPECT_EQ(animator->defaultAnimationIndex, 1);
  // Asserted rather than expected, because the next line reads element 0.
  ASSERT_EQ(animator->animations.size(), 1u);
  const AnimationInfo& open = animator->animations[0];
  EXPECT_EQ(open.name, "open");
  EXPECT_EQ(open.startFrame, 1);
  EXPECT_EQ(open.endFrame, 4);
  EXPECT_TRUE(open.looped);
  EXPECT_EQ(open.nextAnimation, "idle");
  EXPECT_TRUE(open.reversed);
  EXPECT_EQ(open.repeatTime, 2);
}

}  // namespace
