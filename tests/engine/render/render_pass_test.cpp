/*
 * Runs whole frames of a test world and checks what the render pass sent to a recording device:
 * the order and batching of draws, the cameras' clears and viewports, material state and vertices.
 * Tests place renderers, step the world, then read the device's last frame, which means nothing
 * until a step has run. DrawnBatches() reduces a frame to object names, one inner list for each
 * draw call, so an expected value states both order and batching. The last test needs no frame and
 * calls the camera matrix functions directly.
 */
#include "engine/render/render_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "render_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;
using Batches = std::vector<std::vector<std::string>>;

// The name is what a recorded draw reports as its textureName. The default 4 by 4 size is the area
// AddSprite() cuts out, so a sprite covers the whole texture.
std::shared_ptr<Texture> MakeTexture(const std::string& name, int w = 4, int h = 4) {
  auto t = std::make_shared<Texture>(w, h);
  t->name = name;
  return t;
}

class RenderPassTest : public ::testing::Test {
 protected:
  RenderPassTest() {
    // The device is handed over to the world's engine; the fixture keeps a plain pointer, good
    // only while the world lives.
    device = render_test::UseRecordingDevice(world);
    camera = render_test::AddMainCamera(world);
  }

  // The sprite keeps the shared default material until a test replaces it, so sprites with the
  // same texture can share a batch.
  SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Texture> texture,
                            Vector3 position = Vector3::zero()) {
    SceneObject* o = world.Create(name);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(texture, Rect(0, 0, 4, 4));
    return r;
  }

  Batches DrawnBatches() {
    world.Step();
    Batches out;
    for (const RecordedDraw& d : device->LastFrameDraws()) out.push_back(d.objects);
    return out;
  }

  World world;
  RecordingDevice* device = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<Texture> texA = MakeTexture("A");
  std::shared_ptr<Texture> texB = MakeTexture("B");
};

// One renderer of a case: which texture (0 A, 1 B), where, and what changes its order.
struct SpriteSpec {
  const char* name;
  int texture = 0;
  // The camera stands at z = -10 and looks along +z, so z 1 is 11 away and z 5 is 15 away.
  float z = 0;
  int sortingOrder = 0;
  int queue = 3000;  // a material of its own when not 3000
};

struct OrderCase {
  const char* what;
  std::vector<SpriteSpec> sprites;
  Batches expected;
};

// Draws sort by render queue, then sorting order, then distance for transparent queues, then
// creation. "far-front" has order 1, so it draws after "near-back" although it is farther away;
// "late" has order -5 but queue 3100, so it still comes last. Batches join only neighbours in that
// order: A, B, A stays three calls, since merging the two A draws would move one of them past B.
TEST_F(RenderPassTest, OrdersAndBatchesDraws) {
  const OrderCase cases[] = {
      {"one texture and material: one call, creation order",
       {{"a"}, {"b"}, {"c"}},
       {{"a", "b", "c"}}},
      {"a texture change splits the batch", {{"a", 0}, {"b", 1}, {"c", 0}}, {{"a"}, {"b"}, {"c"}}},
      {"transparent: farther first", {{"near", 0, 1}, {"far", 0, 5}}, {{"far", "near"}}},
      {"equal distance: creation order",
       {{"first", 0, 2}, {"second", 0, 2}},
       {{"first", "second"}}},
      {"sorting order before distance",
       {{"far-front", 0, 5, 1}, {"near-back", 0, 1, 0}},
       {{"near-back", "far-front"}}},
      {"render queue before sorting order",
       {{"late", 0, 0, -5, 3100}, {"default", 0, 0, 0}},
       {{"default"}, {"late"}}},
      {"opaque queues ignore distance",
       {{"near", 0, 1, 0, 2000}, {"far", 0, 5, 0, 2000}},
       {{"near", "far"}}},
      {"equal material state batches across material objects",
       {{"x", 0, 0, 0, 2400}, {"y", 0, 0, 0, 2400}},
       {{"x", "y"}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SceneObject*> made;
    for (const SpriteSpec& s : c.sprites) {
      SpriteRenderer* r = AddSprite(s.name, s.texture ? texB : texA, {0, 0, s.z});
      r->sortingOrder = s.sortingOrder;
      if (s.queue != 3000) {
        // Each such sprite gets a separate copy, so the two at queue 2400 hold different material
        // objects with equal state, and must still share one call.
        auto m = std::make_shared<Material>(*SpriteRenderer::DefaultMaterial());
        m->renderQueue = s.queue;
        r->sharedMaterial = m;
      }
      made.push_back(&r->sceneObject());
    }
    EXPECT_EQ(DrawnBatches(), c.expected);
    // The world is shared by all cases, so these sprites must be gone before the next case draws.
    for (SceneObject* o : made) DestroyImmediate(o);
  }
}

// Each sprite but the first has a single reason to be left out, so an extra name in the result
// points to the check that failed.
TEST_F(RenderPassTest, SkipsWhatTheCameraDoesNotSee) {
  AddSprite("shown", texA);
  AddSprite("disabled", texA)->SetEnabled(false);
  AddSprite("inactive", texA)->sceneObject().SetActive(false);
  AddSprite("culled", texA)->sceneObject().layer = 8;
  AddSprite("no sprite", texA)->sprite = nullptr;
  AddSprite("no shader", texA)->sharedMaterial = std::make_shared<Material>(Shader::Find("Nope"));
  // Clears bit 8 alone: layer 8 is hidden and the other layers stay visible.
  camera->cullingMask = ~(1 << 8);
  EXPECT_EQ(DrawnBatches(), (Batches{{"shown"}}));
}

TEST_F(RenderPassTest, CamerasDrawByDepthIntoTheirViewports) {
  AddSprite("world", texA);
  AddSprite("ui", texA)->sceneObject().layer = 5;
  // The back camera is created later but has the lower depth, -1 against 1, so it draws first. The
  // masks split the sprites: bit 5 takes "ui", bit 0 takes "world".
  camera->depth = 1;
  camera->cullingMask = 1 << 5;
  camera->clearFlags = Camera::ClearFlags::Depth;
  // The rect is in fractions of the target: at 1280 by 800, x 0.5 and width 0.5 become 640 and
  // 640.
  camera->rect = Rect(0.5f, 0, 0.5f, 1);
  SceneObject* o = world.Create("Back Camera");
  Camera* back = o->AddComponent<Camera>();
  back->depth = -1;
  back->cullingMask = 1;
  back->backgroundColor = Color::red();
  o->transform().SetPosition({0, 0, -10});

  EXPECT_EQ(DrawnBatches(), (Batches{{"world"}, {"ui"}}));
  std::vector<RecordedClear> clears = device->LastFrameClears();
  ASSERT_EQ(clears.size(), 2u);
  EXPECT_TRUE(clears[0].color && clears[0].depth);
  EXPECT_EQ(clears[0].background, Color::red());
  EXPECT_EQ(clears[0].viewport, (PixelRect{0, 0, 1280, 800}));
  // A depth clear keeps the colour, so what the back camera drew stays under this one.
  EXPECT_FALSE(clears[1].color);
  EXPECT_TRUE(clears[1].depth);
  EXPECT_EQ(clears[1].viewport, (PixelRect{640, 0, 640, 800}));
  EXPECT_EQ(device->LastFrameDraws()[1].viewport, (PixelRect{640, 0, 640, 800}));

  camera->clearFlags = Camera::ClearFlags::Nothing;
  world.Step();
  // The one clear left is the back camera's; a camera set to clear nothing records no entry.
  EXPECT_EQ(device->LastFrameClears().size(), 1u);
}

TEST_F(RenderPassTest, RecordsMaterialStateAndSpriteGeometry) {
  auto texture = MakeTexture("sheet", 200, 100);
  SpriteRenderer* r = AddSprite("s", texture, {1, 2, 0});
  // The rect is the right half of a 200 by 100 texture. 100 pixels at 100 pixels per unit make one
  // world unit, and u starts at 100 / 200 = 0.5.
  r->sprite = Sprite::Create(texture, Rect(100, 0, 100, 100), Vector2(0, 0), 100);
  r->color = Color::red();
  // material() gives this renderer its own copy to change, unlike sharedMaterial.
  r->material()->SetFloat("_Amount", 0.25f);
  world.Step();

  std::vector<RecordedDraw> draws = device->LastFrameDraws();
  ASSERT_EQ(draws.size(), 1u);
  const RecordedDraw& d = draws[0];
  EXPECT_EQ(d.shader, "Sprites/Default");
  EXPECT_EQ(d.textureName, "sheet");
  EXPECT_EQ(d.material.GetFloat("_Amount"), 0.25f);
  EXPECT_EQ(d.material.renderQueue, 3000);
  // The shared default material is untouched by the renderer's own copy.
  EXPECT_FALSE(SpriteRenderer::DefaultMaterial()->HasProperty("_Amount"));
  ASSERT_EQ(d.positions.size(), 4u);
  ASSERT_EQ(d.indices.size(), 6u);
  // Pivot bottom-left at (1, 2): one unit square up and right; uv the right half.
  EXPECT_EQ(d.positions[0], Vector3(1, 2, 0));
  EXPECT_EQ(d.positions[2], Vector3(2, 3, 0));
  EXPECT_EQ(d.uv[0], Vector2(0.5f, 0));
  EXPECT_EQ(d.uv[2], Vector2(1, 1));
  EXPECT_EQ(d.colors[0], Color32(255, 0, 0, 255));

  r->flipX = true;
  world.Step();
  // The flip mirrors about the pivot at x = 1, so the corner at x = 2 moves to x = 0 and keeps its
  // place in the vertex order.
  EXPECT_EQ(device->LastFrameDraws()[0].positions[2], Vector3(0, 3, 0));
}

TEST_F(RenderPassTest, MeshRendererDrawsValidMeshesOnly) {
  SceneObject* o = world.Create("quad");
  o->transform().SetPosition({0, 1, 0});
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "tri";
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->triangles = {0, 1, 2};
  o->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto* r = o->AddComponent<MeshRenderer>();
  r->sharedMaterial = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
  world.Step();
  std::vector<RecordedDraw> draws = device->LastFrameDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].shader, "Unlit/Transparent");
  // The mesh's third vertex (0, 1, 0) moved by the object's (0, 1, 0).
  EXPECT_EQ(draws[0].positions[2], Vector3(0, 2, 0));
  // The mesh has no colours of its own, so its vertices come out white.
  EXPECT_EQ(draws[0].colors[0], Color32(255, 255, 255, 255));

  LogCapture log;
  // The filter shares this mesh, so the edit reaches the renderer. Three vertices allow indices 0
  // to 2, and 3 makes the whole mesh undrawable.
  mesh->triangles = {0, 1, 3};
  world.Step();
  world.Step();
  EXPECT_TRUE(device->LastFrameDraws().empty());
  // Two frames met the bad mesh but only one error is logged, so a broken mesh does not fill the
  // log.
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains(LogType::Error, "names no vertex"));
}

TEST_F(RenderPassTest, ProjectionsMapTheViewToClipSpace) {
  float aspect = 1280.0f / 800.0f;
  // The view matrix stands on the right because it applies first: world to view, then view to
  // clip.
  Matrix4x4 vp = CameraProjection(*camera, aspect) * CameraWorldToView(*camera);
  // Orthographic size 5: the top-right corner of the view at the camera's forward.
  Vector3 corner = vp.MultiplyPoint(Vector3(5 * aspect, 5, 0));
  EXPECT_NEAR(corner.x, 1, 1e-5);
  EXPECT_NEAR(corner.y, 1, 1e-5);
  EXPECT_GT(corner.z, -1);
  EXPECT_LT(corner.z, 1);
  // Behind the camera is outside the depth range.
  EXPECT_LT(vp.MultiplyPoint(Vector3(0, 0, -20)).z, -1);

  camera->orthographic = false;
  camera->fieldOfView = 90;
  // The product holds the old settings by value, so it is built again after the camera changes.
  vp = CameraProjection(*camera, 1) * CameraWorldToView(*camera);
  // 10 ahead with a 90 degree view: 10 up is the top edge.
  Vector3 top = vp.MultiplyPoint(Vector3(0, 10, 0));
  EXPECT_NEAR(top.x, 0, 1e-5);
  // Half of 90 degrees has a tangent of 1, so at 10 ahead the edge is 10 up.
  EXPECT_NEAR(top.y, 1, 1e-5);
  // Depth must grow with distance, here from 10 ahead to 60 ahead.
  EXPECT_LT(vp.MultiplyPoint(Vector3(0, 0, 0)).z, vp.MultiplyPoint(Vector3(0, 0, 50)).z);
}

}  // namespace
}  // namespace engine
