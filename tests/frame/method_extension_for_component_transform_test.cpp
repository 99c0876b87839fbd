/*
 * Asks twice for a camera, first through the transform and then through the camera itself, and
 * expects one and the same camera attached to the transform's own object.
 */
#include "frame/method_extension_for_component_transform.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"

namespace {

using World = engine::testing::World;

TEST(MethodExtensionForComponentTransformTest, GetOrAddComponentAddsOnlyWhenMissing) {
  World world;
  engine::SceneObject* object = world.Create("holder");
  engine::Transform& transform = object->transform();

  engine::Camera* added =
      MethodExtensionForComponentTransform::GetOrAddComponent<engine::Camera>(transform);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(&added->sceneObject(), object);
  EXPECT_EQ(MethodExtensionForComponentTransform::GetOrAddComponent<engine::Camera>(*added), added);
  // The same pointer coming back does not rule out a duplicate beside it; the count does.
  EXPECT_EQ(object->GetComponents<engine::Camera>().size(), 1u);
}

}  // namespace
