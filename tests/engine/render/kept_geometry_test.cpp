// The render pass keeps each camera's geometry between frames and writes again only what
// changed: after any change, a frame must draw exactly what a pass built from nothing draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_pass.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "render_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;

// The scene both runs of a case start from: sprites s0 to s2 at x = 0, 1 and 2 cut from one atlas,
// and a small mesh. Only s0 and the mesh hang under `parent`, so a change to the parent must reach
// some renderers and leave the others alone. The raw pointers belong to the world's side, so a
// Scene must not be used after its World is gone.
struct Scene {
  explicit Scene(World& world) {
    device = render_test::UseRecordingDevice(world);
    render_test::AddMainCamera(world);
    atlas->name = "atlas";
    other->name = "other";
    parent = world.Create("parent");
    for (int i = 0; i < 3; ++i) {
      SceneObject* o =
          world.Create("s" + std::to_string(i), i == 0 ? &parent->transform() : nullptr);
      o->transform().SetLocalPosition(Vector3(static_cast<float>(i), 0, 0));
      sprites.push_back(o->AddComponent<SpriteRenderer>());
      // Sprite i takes texels 2i to 2i + 2 of the 8-wide atlas, which leaves 6 to 8 free for the
      // case that switches a sprite to another frame.
      sprites.back()->sprite = Sprite::Create(atlas, Rect(static_cast<float>(i) * 2, 0, 2, 2));
    }
    SceneObject* m = world.Create("mesh", &parent->transform());
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Vertex 3 is in no triangle yet; the case with one more triangle brings it in.
    mesh->triangles = {0, 1, 2};
    m->AddComponent<MeshFilter>()->sharedMesh = mesh;
    meshRenderer = m->AddComponent<MeshRenderer>();
    meshRenderer->sharedMaterial = SpriteRenderer::DefaultMaterial();
  }
  RecordingDevice* device;
  std::shared_ptr<Texture> atlas = std::make_shared<Texture>(8, 2);
  std::shared_ptr<Texture> other = std::make_shared<Texture>(8, 2);
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  SceneObject* parent;
  std::vector<SpriteRenderer*> sprites;
  MeshRenderer* meshRenderer;
};

void ExpectSameDraws(const std::vector<RecordedDraw>& got, const std::vector<RecordedDraw>& want,
                     const char* what) {
  // A fatal check, so a shorter `want` is not indexed past its end. It leaves this function only,
  // and the caller's remaining cases still run.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].objects, want[i].objects) << what << ", draw " << i;
    EXPECT_EQ(got[i].textureName, want[i].textureName) << what << ", draw " << i;
    EXPECT_EQ(got[i].positions, want[i].positions) << what << ", draw " << i;
    EXPECT_EQ(got[i].colors, want[i].colors) << what << ", draw " << i;
    EXPECT_EQ(got[i].uv, want[i].uv) << what << ", draw " << i;
    EXPECT_EQ(got[i].indices, want[i].indices) << what << ", draw " << i;
  }
}

// Runs each change twice, in separate worlds: once after frames have been drawn, so the pass has
// geometry to keep, and once before the first frame. The recorded draws must match in number,
// order and content.
TEST(KeptGeometryTest, AChangedSceneDrawsAsIfBuiltFromNothing) {
  struct Case {
    const char* what;
    std::function<void(World&, Scene&)> change;
  };
  const Case cases[] = {
      {"nothing", [](World&, Scene&) {}},
      {"the parent moves",
       [](World&, Scene& s) {
         // The children's own local transforms are not touched, yet their world positions move.
         s.parent->transform().Translate({0, 3, 0});
       }},
      {"the parent turns",
       [](World&, Scene& s) {
         s.parent->transform().SetLocalEulerAngles({0, 0, 90});
       }},
      {"a sprite moves to the root",
       [](World&, Scene& s) { s.sprites[0]->transform().SetParent(nullptr, false); }},
      {"a colour", [](World&, Scene& s) { s.sprites[1]->color = Color(0, 1, 0, 0.5f); }},
      {"a flip", [](World&, Scene& s) { s.sprites[2]->flipY = true; }},
      {"another frame of the atlas",
       [](World&, Scene& s) { s.sprites[1]->sprite = Sprite::Create(s.atlas, Rect(6, 0, 2, 2)); }},
      {"a sprite of another texture splits the batch",
       [](World&, Scene& s) { s.sprites[1]->sprite = Sprite::Create(s.other, Rect(0, 0, 2, 2)); }},
      {"a vertex written in place", [](World&, Scene& s) { s.mesh->vertices[3].x = 4; }},
      {"a triangle more",
       [](World&, Scene& s) {
         // The index list grows in place, in the same Mesh object, from 3 entries to 6, while the
         // vertices stay as they were.
         s.mesh->triangles.assign({0, 1, 2, 2, 1, 3});
       }},
      {"an invalid mesh",
       [](World&, Scene& s) {
         // Index 9 is outside the 4 vertices. The test asks just that both runs treat the mesh
         // alike, so geometry kept from its valid state must not linger.
         s.mesh->triangles = {0, 1, 9};
       }},
      {"another mesh",
       [](World&, Scene& s) {
         // The copy has the same vertex and index counts as the old mesh, so comparing sizes alone
         // would miss the swap.
         auto m = std::make_shared<Mesh>(*s.mesh);
         m->vertices[0].y = -1;
         s.meshRenderer->GetComponent<MeshFilter>()->sharedMesh = m;
       }},
      {"a renderer disabled", [](World&, Scene& s) { s.sprites[1]->SetEnabled(false); }},
      {"a sorting order", [](World&, Scene& s) { s.sprites[0]->sortingOrder = 5; }},
      {"a material of its own",
       [](World&, Scene& s) { s.sprites[2]->material()->SetFloat("_Amount", 1); }},
      {"a renderer added",
       [](World& w, Scene& s) {
         auto* r = w.Create("late")->AddComponent<SpriteRenderer>();
         r->sprite = Sprite::Create(s.atlas, Rect(0, 0, 2, 2));
       }},
      {"a renderer destroyed",
       [](World&, Scene& s) { DestroyImmediate(&s.sprites[0]->sceneObject()); }},
  };
  for (const Case& c : cases) {
    // Declared outside the blocks because the draws are copied out before each world is destroyed.
    std::vector<RecordedDraw> kept, fresh;
    {
      World world;
      Scene scene(world);
      // These frames must come before the change: they fill the kept geometry that the change then
      // has to make stale.
      world.Step(2);
      c.change(world, scene);
      world.Step();
      world.Step();  // and a frame after, with nothing new
      kept = scene.device->LastFrameDraws();
    }
    {
      World world;
      Scene scene(world);
      // No frame has been drawn yet, so the pass has nothing older to reuse.
      c.change(world, scene);
      world.Step();
      fresh = scene.device->LastFrameDraws();
    }
    ExpectSameDraws(kept, fresh, c.what);
  }
}

// A renderer that counts how often the pass asks for its geometry.
class CountingQuad : public Renderer {
 public:
  CountingQuad() { sharedMaterial = SpriteRenderer::DefaultMaterial(); }
  // Mutable because AppendGeometry is const.
  mutable int asked = 0;
  bool AppendGeometry(RenderGeometry& out) const override {
    ++asked;
    const Vector3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const Vector2 uvs[4] = {};
    out.AppendQuad(transform().localToWorldMatrix(), corners, uvs, Color32(255, 255, 255, 255));
    return true;
  }
  // The stamp follows the transform alone, so in the test below moving the object is what marks
  // its geometry as changed.
  std::uint64_t GeometryStamp() const override { return transform().GetChangeStamp(); }
};

TEST(KeptGeometryTest, OnlyRenderersWhoseStampMovedAreAskedAgain) {
  World world;
  render_test::UseRecordingDevice(world);
  render_test::AddMainCamera(world);
  auto* a = world.CreateWith<CountingQuad>("a");
  auto* b = world.CreateWith<CountingQuad>("b");
  world.Step(2);
  // Counts are taken after the first frames instead of assumed, so the test does not depend on how
  // often the pass asks while it starts up.
  const int aBefore = a->asked, bBefore = b->asked;
  world.Step(3);
  EXPECT_EQ(a->asked, aBefore) << "nothing changed";
  b->transform().SetLocalPosition({2, 0, 0});
  world.Step();
  EXPECT_EQ(a->asked, aBefore);
  // Exactly one more call also covers the three still frames above: had `b` been asked during
  // them, the count would be higher.
  EXPECT_EQ(b->asked, bBefore + 1);
}

}  // namespace
}  // namespace engine
