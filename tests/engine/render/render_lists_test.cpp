// The render pass reaches cameras and renderers through the stage's enabled lists: what a
// frame draws, and in which order, must follow the scenes exactly as they stand at the
// render step, whatever happened earlier in the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "render_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;
using Names = std::vector<std::string>;

// Runs an action in its next Update, once.
class OnceInUpdate : public Behaviour {
 public:
  std::function<void()> action;
  void Update() override {
    if (!action) return;
    auto run = std::move(action);
    action = nullptr;
    run();
  }
};

class RenderListsTest : public ::testing::Test {
 public:
  RenderListsTest() {
    device = render_test::UseRecordingDevice(world);
    camera = render_test::AddMainCamera(world);
    script = world.CreateWith<OnceInUpdate>("script");
  }

  SpriteRenderer* AddSprite(const std::string& name, Transform* parent = nullptr) {
    auto* r = world.CreateWith<SpriteRenderer>(name, parent);
    r->sprite = Sprite::Create(texture, Rect(0, 0, 4, 4));
    return r;
  }

  // Every drawn object of the next frame in draw order (one texture: one batch).
  Names Drawn() {
    world.Step();
    Names out;
    for (const RecordedDraw& d : device->LastFrameDraws())
      out.insert(out.end(), d.objects.begin(), d.objects.end());
    return out;
  }

  World world;
  RecordingDevice* device = nullptr;
  Camera* camera = nullptr;
  OnceInUpdate* script = nullptr;
  std::shared_ptr<Texture> texture = std::make_shared<Texture>(4, 4);
};

struct MidFrameCase {
  const char* what;
  std::function<void(RenderListsTest&, SpriteRenderer* a, SpriteRenderer* b)> action;
  Names thisFrame;
  Names nextFrame;
};

TEST_F(RenderListsTest, ChangesInAFrameDrawAsTheScenesStandAtTheRenderStep) {
  const MidFrameCase cases[] = {
      {"disabled", [](auto&, auto*, auto* b) { b->SetEnabled(false); }, {"a", "c"}, {"a", "c"}},
      {"disabled and enabled again: still creation order",
       [](auto&, auto* a, auto*) {
         a->SetEnabled(false);
         a->SetEnabled(true);
       },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"object deactivated and activated again",
       [](auto&, auto* a, auto*) {
         a->sceneObject().SetActive(false);
         a->sceneObject().SetActive(true);
       },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"destroyed: drawn until the end of the frame",
       [](auto&, auto*, auto* b) { Destroy(b); },
       {"a", "b", "c"},
       {"a", "c"}},
      {"object destroyed at once",
       [](auto&, auto*, auto* b) { DestroyImmediate(&b->sceneObject()); },
       {"a", "c"},
       {"a", "c"}},
      {"moved under an inactive parent",
       [](RenderListsTest& t, auto*, auto* b) {
         SceneObject* parent = t.world.Create("off");
         parent->SetActive(false);
         b->transform().SetParent(&parent->transform());
       },
       {"a", "c"},
       {"a", "c"}},
      {"its inactive parent activated",
       [](RenderListsTest& t, auto*, auto*) {
         SceneObject* parent = t.world.Create("off");
         parent->SetActive(false);
         t.AddSprite("child", &parent->transform());
         parent->SetActive(true);
       },
       {"a", "b", "c", "child"},
       {"a", "b", "c", "child"}},
      {"made persistent",
       [](auto&, auto* a, auto*) { DontDestroyOnLoad(&a->sceneObject()); },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"a renderer created in the frame draws in it",
       [](RenderListsTest& t, auto*, auto*) { t.AddSprite("new"); },
       {"a", "b", "c", "new"},
       {"a", "b", "c", "new"}},
  };
  for (const MidFrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRenderer* a = AddSprite("a");
    SpriteRenderer* b = AddSprite("b");
    AddSprite("c");
    ASSERT_EQ(Drawn(), (Names{"a", "b", "c"}));
    script->action = [&] { c.action(*this, a, b); };
    EXPECT_EQ(Drawn(), c.thisFrame);
    EXPECT_EQ(Drawn(), c.nextFrame);
    for (auto* root : {"a", "b", "c", "off", "new"})
      while (SceneObject* o = SceneObject::Find(root)) DestroyImmediate(o);
    for (auto& o : world.stage().persistentScene().roots()) Destroy(o.get());
    world.Step();
  }
}

// Clears show which cameras drew, in order: each clears with its own colour.
std::vector<float> ClearedBy(RecordingDevice& device) {
  std::vector<float> out;
  for (const RecordedClear& c : device.LastFrameClears()) out.push_back(c.background.r);
  return out;
}

TEST_F(RenderListsTest, CamerasDrawByDepthThenTreeOrderAndJoinInTheFrame) {
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto addCamera = [&](const std::string& name, float r, Transform* parent = nullptr) {
    Camera* c = world.CreateWith<Camera>(name, parent);
    c->backgroundColor = Color(r, 0, 0, 1);
    return c;
  };
  Camera* second = addCamera("second", 0.5f);
  world.Step();
  EXPECT_EQ(ClearedBy(*device), (std::vector<float>{0, 0.5f}));

  // Enabled again later, but still after the main camera in tree order.
  camera->SetEnabled(false);
  world.Step();
  EXPECT_EQ(ClearedBy(*device), (std::vector<float>{0.5f}));
  camera->SetEnabled(true);
  world.Step();
  EXPECT_EQ(ClearedBy(*device), (std::vector<float>{0, 0.5f}));

  // Sibling order decides equal depths; depth wins over it.
  second->transform().SetAsFirstSibling();
  world.Step();
  EXPECT_EQ(ClearedBy(*device), (std::vector<float>{0.5f, 0}));
  second->depth = 1;
  world.Step();
  EXPECT_EQ(ClearedBy(*device), (std::vector<float>{0, 0.5f}));
  second->depth = 0;

  // A persistent camera comes after the current scene's; a child after its parent's.
  Camera* kept = addCamera("kept", 0.25f);
  DontDestroyOnLoad(&kept->sceneObject());
  kept->sceneObject().transform().SetAsFirstSibling();
  addCamera("child", 0.75f, &second->transform());
  script->action = [&] { addCamera("joins this frame", 1); };
  world.Step();
  EXPECT_EQ(ClearedBy(*device), (std::vector<float>{0.5f, 0.75f, 0, 1, 0.25f}));

  // The main camera is the first tagged one in tree order, not the first enabled.
  second->sceneObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), second);
  second->sceneObject().SetActive(false);
  EXPECT_EQ(Camera::main(), camera);
}

TEST_F(RenderListsTest, MeshRendererFollowsItsObjectsFilters) {
  auto quad = [](float size) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{0, 0, 0}, {0, size, 0}, {size, size, 0}};
    m->triangles = {0, 1, 2};
    return m;
  };
  auto drawnTop = [&]() -> float {
    world.Step();
    auto draws = device->LastFrameDraws();
    return draws.empty() ? -1 : draws[0].positions[1].y;
  };
  SceneObject* o = world.Create("mesh");
  o->AddComponent<MeshRenderer>()->sharedMaterial = SpriteRenderer::DefaultMaterial();
  EXPECT_EQ(drawnTop(), -1);
  auto* first = o->AddComponent<MeshFilter>();
  first->sharedMesh = quad(1);
  EXPECT_EQ(drawnTop(), 1);
  first->sharedMesh = quad(2);
  EXPECT_EQ(drawnTop(), 2);

  // A filter pending destruction still counts until the end of the frame.
  Destroy(first);
  o->AddComponent<MeshFilter>()->sharedMesh = quad(3);
  EXPECT_EQ(drawnTop(), 2);
  EXPECT_EQ(drawnTop(), 3);
  DestroyImmediate(o->GetComponent<MeshFilter>());
  EXPECT_EQ(drawnTop(), -1);
}

// Adds a renderer and an updating behaviour to its own object while that object is being
// destroyed: both must go with it.
class AddsInOnDestroy : public Behaviour {
 public:
  static inline int updates = 0;
  class Counter : public Behaviour {
    void Update() override { ++updates; }
  };
  std::shared_ptr<Texture> texture;
  void OnDestroy() override {
    sceneObject().AddComponent<Counter>();
    auto* r = sceneObject().AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(texture, Rect(0, 0, 4, 4));
  }
};

TEST_F(RenderListsTest, BehavioursAddedWhileTheirObjectIsDestroyedGoWithIt) {
  AddSprite("kept");
  auto* doomed = world.CreateWith<AddsInOnDestroy>("doomed");
  doomed->texture = texture;
  AddsInOnDestroy::updates = 0;
  Destroy(&doomed->sceneObject());
  world.Step();
  EXPECT_EQ(Drawn(), (Names{"kept"}));
  EXPECT_EQ(AddsInOnDestroy::updates, 0);
}

TEST(MaterialStateTest, EqualMaterialsStayIndependent) {
  auto shader = Shader::Find(Shader::kSpriteDefault);
  auto texture = std::make_shared<Texture>(2, 2);
  Material a(shader), b(shader);
  for (Material* m : {&a, &b}) {
    m->SetMainTexture(texture);
    m->SetColor(Color::red());
  }
  EXPECT_TRUE(a.SharesStateWith(b));
  EXPECT_TRUE(b.SharesStateWith(a));

  // Found equal, then one changes: the other keeps its values.
  b.SetColor(Color::blue());
  EXPECT_FALSE(a.SharesStateWith(b));
  EXPECT_EQ(a.color(), Color::red());
  EXPECT_EQ(b.color(), Color::blue());
  b.SetColor(Color::red());
  EXPECT_TRUE(a.SharesStateWith(b));

  Material copy = a;
  copy.SetFloat("_Amount", 0.5f);
  EXPECT_FALSE(copy.SharesStateWith(a));
  EXPECT_FALSE(a.HasProperty("_Amount"));
  a.SetFloat("_Amount", 0.5f);
  EXPECT_TRUE(copy.SharesStateWith(a));

  // Fields outside the property map still count.
  copy.renderQueue = 2000;
  EXPECT_FALSE(copy.SharesStateWith(a));
  // A value that compares equal but differs in its bits is still set.
  copy.SetFloat("_Amount", 0.0f);
  copy.SetFloat("_Amount", -0.0f);
  EXPECT_TRUE(std::signbit(copy.GetFloat("_Amount")));
}

}  // namespace
}  // namespace engine
