/*
 * Checks the 2D colliders at three levels: point tests and bounds in world units, the Box2D shapes
 * they build in metres, and world queries through Physics2D. A collider combines its own fields
 * with the transform of its object, so the cases place, turn and scale the object and then probe
 * on both sides of the expected edges. Fields change between probes without a World step, so
 * results have to follow the current values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/type_registry.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/register_physics_types.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

struct PointCase {
  Vector2 point;
  bool inside;
};

void ExpectPoints(const Collider2D& collider, std::initializer_list<PointCase> cases) {
  for (const PointCase& c : cases) EXPECT_EQ(collider.OverlapPoint(c.point), c.inside) << c.point;
}

class Collider2DTest : public ::testing::Test {
 protected:
  testing::World world;
};

TEST_F(Collider2DTest, BoxFollowsPositionRotationScaleAndOffset) {
  SceneObject* o = world.Create("Box");
  o->transform().SetPosition({100, 50, 0});
  o->transform().SetRotation(Quaternion::Euler(0, 0, 90));
  o->transform().SetLocalScale({2, 3, 1});
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = {40, 10};
  box->offset = {10, 0};
  // Local box: x in [-10, 30] (offset 10, size 40) times 2 = [-20, 60]; y in [-5, 5]
  // times 3 = [-15, 15]. Turned 90 degrees: world x = 100 - local y, y = 50 + local x.
  ExpectPoints(*box, {{{100, 50}, true},
                      {{100, 109}, true},
                      {{100, 111}, false},
                      {{100, 31}, true},
                      {{100, 29}, false},
                      {{114, 80}, true},
                      {{86, 80}, true},
                      {{116, 80}, false},
                      {{84, 80}, false},
                      {{130, 50}, false}});
  // World x is 100 - 15 to 100 + 15 and y is 50 - 20 to 50 + 60, from the turned box above.
  Bounds b = box->bounds();
  EXPECT_NEAR(b.min().x, 85, 1e-3);
  EXPECT_NEAR(b.max().x, 115, 1e-3);
  EXPECT_NEAR(b.min().y, 30, 1e-3);
  EXPECT_NEAR(b.max().y, 110, 1e-3);
}

TEST_F(Collider2DTest, CircleScalesByTheLargerAxisAndMirroringKeepsShapes) {
  SceneObject* o = world.Create("Circle");
  o->transform().SetPosition({-30, 20, 5});
  o->transform().SetLocalScale({-1, 4, 1});  // radius 10 * 4 = 40; offset x mirrored
  auto* circle = o->AddComponent<CircleCollider2D>();
  circle->radius = 10;
  circle->offset = {5, 0};
  // Centre x is -30 + 5 * -1 = -35, so with radius 40 the circle spans x from -75 to 5 and y from
  // -20 to 60. After the centre itself, the points lie 1 unit to either side of those edges.
  ExpectPoints(*circle, {{{-35, 20}, true},
                         {{-35, 59}, true},
                         {{-35, 61}, false},
                         {{-74, 20}, true},
                         {{-76, 20}, false},
                         {{4, 20}, true},
                         {{6, 20}, false}});
  Bounds b = circle->bounds();
  EXPECT_NEAR(b.center.x, -35, 1e-3);
  EXPECT_NEAR(b.size().y, 80, 1e-3);
  EXPECT_EQ(b.center.z, 5);

  circle->radius = 0;
  // Probes the centre itself: a radius of 0 yields no shape, so not even that point is inside.
  EXPECT_FALSE(circle->OverlapPoint({-35, 20}));
  EXPECT_TRUE(circle->BuildShapes().empty());
}

TEST_F(Collider2DTest, PolygonsConvexConcaveLongAndDegenerate) {
  SceneObject* o = world.Create("Polygon");
  o->transform().SetPosition({1000, 0, 0});
  auto* polygon = o->AddComponent<PolygonCollider2D>();

  // Clockwise triangle.
  polygon->points = {{0, 0}, {0, 100}, {100, 0}};
  // Local (60, 60) lies inside the triangle's bounding square but beyond its slanted side x + y =
  // 100.
  ExpectPoints(*polygon, {{{1010, 10}, true}, {{1060, 60}, false}, {{990, 10}, false}});
  EXPECT_EQ(polygon->BuildShapes().size(), 1u);

  // An L: the notch at the top right is outside even though the hull covers it.
  polygon->points = {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}};
  // (1039, 99) and (1041, 41) sit 1 unit to either side of the notch's left edge at local x = 40;
  // the convex hull would accept both.
  ExpectPoints(*polygon, {{{1020, 80}, true},
                          {{1080, 20}, true},
                          {{1080, 80}, false},
                          {{1039, 99}, true},
                          {{1041, 41}, false}});

  // Twelve points on a circle of radius 100: more than one library polygon holds.
  polygon->points.clear();
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 6.0f;
    polygon->points.push_back({100 * std::cos(a), 100 * std::sin(a)});
  }
  ExpectPoints(*polygon, {{{1000, 0}, true},
                          {{1000 + 95, 0}, true},
                          {{1000 + 60, 60}, true},
                          {{1000 + 75, 75}, false},
                          {{1000, -101}, false}});

  // Repeated, collinear and sub-pixel points leave nothing to build, never a stand-in box.
  for (auto points : {std::vector<Vector2>{{0, 0}, {50, 0}, {100, 0}},
                      std::vector<Vector2>{{0, 0}, {0, 0}, {0, 0.1f}},
                      std::vector<Vector2>{{0, 0}, {0.2f, 0}, {0, 0.2f}}, std::vector<Vector2>{}}) {
    polygon->points = points;
    EXPECT_TRUE(polygon->BuildShapes().empty());
    EXPECT_FALSE(polygon->OverlapPoint({1000, 0}));
  }
}

TEST_F(Collider2DTest, ShapesAreInPhysicsMetres) {
  SceneObject* o = world.Create("Box");
  o->transform().SetPosition({250, -100, 0});
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = {200, 50};
  // 100 world units make one metre, so (250, -100) becomes (2.5, -1).
  b2Transform frame = box->PhysicsFrame();
  EXPECT_FLOAT_EQ(frame.p.x, 2.5f);
  EXPECT_FLOAT_EQ(frame.p.y, -1.0f);
  auto shapes = box->BuildShapes();
  ASSERT_EQ(shapes.size(), 1u);
  b2AABB aabb;
  // The identity transform shows the shape in the collider's own frame: the position is in
  // PhysicsFrame, not in the shape's vertices.
  shapes[0]->ComputeAABB(&aabb, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
  // Box2D grows a polygon's AABB by its skin radius; taking that off leaves the half size, 200 / 2
  // / 100 = 1 m.
  EXPECT_NEAR(aabb.upperBound.x - shapes[0]->m_radius, 1.0f, 1e-5);
  EXPECT_NEAR(aabb.upperBound.y - shapes[0]->m_radius, 0.25f, 1e-5);
}

TEST_F(Collider2DTest, WorldQueryInSceneOrderSkipsDisabledInactiveAndMaskedColliders) {
  auto add = [&](const char* name, int layer) {
    SceneObject* o = world.Create(name);
    o->layer = layer;
    return o->AddComponent<CircleCollider2D>();  // radius 0.5 at the origin
  };
  // Creation order is the expected query order, so the two that must be skipped come first and
  // would win if they were not.
  auto* disabled = add("disabled", 0);
  auto* inactive = add("inactive", 0);
  auto* first = add("first", 0);
  auto* onLayer5 = add("layer 5", 5);
  auto* trigger = add("trigger", 0);
  auto* elsewhere = add("elsewhere", 0);
  trigger->isTrigger = true;
  elsewhere->transform().SetPosition({10, 0, 0});
  disabled->SetEnabled(false);
  inactive->sceneObject().SetActive(false);

  EXPECT_FALSE(disabled->OverlapPoint({0, 0}));
  EXPECT_FALSE(inactive->OverlapPoint({0, 0}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), first);
  // (0.2, 0.2) is about 0.28 from the origin, inside radius 0.5. A trigger counts like a solid
  // collider here.
  auto all = Physics2D::OverlapPointAll({0.2f, 0.2f});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(all[1], onLayer5);
  EXPECT_EQ(all[2], trigger);
  // The mask has one bit per layer: 1 << 5 admits layer 5 alone, and no collider is on layer 3.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5), onLayer5);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), elsewhere);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);

  disabled->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), disabled);
}

TEST_F(Collider2DTest, CollidersLoadTheirFieldsFromASceneDescription) {
  // The description names components by type string, so the types are registered before BuildScene
  // has to resolve them.
  RegisterPhysicsTypes(TypeRegistry::Global());
  auto doc = nlohmann::json::parse(R"({"name": "Physics", "children": [{
      "name": "Door", "transform": {"position": [0, 0, 0]},
      "components": [
        {"type": "BoxCollider2D", "size": [20, 10], "offset": [5, 0], "isTrigger": true},
        {"type": "CircleCollider2D", "radius": 3, "enabled": false},
        {"type": "PolygonCollider2D", "points": [[0, 0], [10, 0], [0, 10]]}]}]})");
  std::unique_ptr<Scene> scene = SceneDescription::BuildScene(doc, "physics.json");
  ASSERT_NE(scene, nullptr);
  // Find and the Physics2D queries below are meant to see the built scene, so it has to become the
  // active one first.
  world.stage().ReplaceActiveScene(std::move(scene));
  SceneObject* door = SceneObject::Find("Door");
  ASSERT_NE(door, nullptr);
  auto* box = door->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, Vector2(20, 10));
  EXPECT_EQ(box->offset, Vector2(5, 0));
  auto* circle = door->GetComponent<CircleCollider2D>();
  EXPECT_FALSE(circle->enabled());
  EXPECT_EQ(circle->radius, 3);
  auto* polygon = door->GetComponent<PolygonCollider2D>();
  ASSERT_EQ(polygon->points.size(), 3u);
  EXPECT_EQ(polygon->points[1], Vector2(10, 0));
  // The box is centred at x = 5 and 20 wide, so it runs from -5 to 15: 14 is inside and -6
  // outside.
  EXPECT_EQ(Physics2D::OverlapPoint({14, 4}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({-6, 4}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), box);
  // Box and polygon both cover (1, 1). So would the circle of radius 3, but it is disabled and not
  // counted.
  EXPECT_EQ(Physics2D::OverlapPointAll({1, 1}).size(), 2u);
}

}  // namespace
}  // namespace engine
