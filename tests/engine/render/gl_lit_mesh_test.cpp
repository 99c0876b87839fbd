// Pixel tests of lit and opaque meshes through the real render pass on the GL device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/math/quaternion.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "gl_test_support.h"

namespace engine {
namespace {

using render_test::Near;

constexpr int kSize = 64;

// A 2 x 2 square in the x-y plane, facing -z (towards the default camera), or with the
// normals given.
std::shared_ptr<Mesh> Square(Vector3 normal = Vector3(0, 0, -1)) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "square";
  mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  mesh->normals = {normal, normal, normal, normal};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

class GlLitMeshTest : public ::testing::Test {
 protected:
  GlLitMeshTest() : world(render_test::ScreenOf(kSize, kSize)) {
    render_test::GlScene scene = render_test::StartGlScene(world, kSize, kSize);
    device = scene.device;
    scene.camera->orthographic = false;  // 60 degrees: z = 0 shows y from -5.77 to 5.77
  }

  MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, const char* shader,
                        Color color, Vector3 position) {
    SceneObject* o = world.Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->sharedMaterial = std::make_shared<Material>(Shader::Find(shader));
    r->sharedMaterial->renderQueue = 2000;
    r->sharedMaterial->SetColor(color);
    return r;
  }
  Light* AddLight(Light::LightType type, Color color,
                  Quaternion rotation = Quaternion::identity()) {
    SceneObject* o = world.Create("light");
    o->transform().SetRotation(rotation);
    auto* light = o->AddComponent<Light>();
    light->type = type;
    light->color = color;
    return light;
  }
  Color32 Pixel(int x, int y) { return device->ReadPixels()->GetPixel(x, y); }

  testing::World world;
  GlDevice* device = nullptr;
};

// Left square faces the camera; the right one is turned half round, so its world normal
// points away from the light. Pixels: x 21 is the left square's middle, x 43 the right's.
TEST_F(GlLitMeshTest, LambertPlusAmbientAtKnownPixels) {
  ASSERT_TRUE(device);
  const Color orange(1, 0.5f, 0, 1);
  AddMesh("front", Square(), Shader::kLitDiffuse, orange, {-2, 0, 0});
  MeshRenderer* back = AddMesh("back", Square(), Shader::kLitDiffuse, orange, {2, 0, 0});
  back->transform().SetRotation(Quaternion::Euler(0, 180, 0));

  struct Case {
    const char* what;
    bool directional;
    float intensity;
    bool ambient;
    Color32 front, back;
  };
  // Travelling along +z turned 60 degrees about y: cos 60 = 0.5 of the light on the front.
  const Case cases[] = {
      {"no light draws black", false, 1, false, {0, 0, 0, 255}, {0, 0, 0, 255}},
      {"ambient alone lights both sides alike", false, 1, true, {51, 26, 0, 255}, {51, 26, 0, 255}},
      {"directional at 60 degrees plus ambient",
       true,
       1,
       true,
       {179, 89, 0, 255},
       {51, 26, 0, 255}},
      {"intensity scales the light", true, 0.5f, false, {64, 32, 0, 255}, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Light* sun =
        AddLight(Light::LightType::Directional, Color::white(), Quaternion::Euler(0, 60, 0));
    sun->intensity = c.intensity;
    sun->SetEnabled(c.directional);
    Light* ambient = AddLight(Light::LightType::Ambient, Color(0.2f, 0.2f, 0.2f, 1));
    ambient->SetEnabled(c.ambient);
    world.Step();
    EXPECT_TRUE(Near(Pixel(21, 32), c.front));
    EXPECT_TRUE(Near(Pixel(43, 32), c.back));
    EXPECT_TRUE(Near(Pixel(32, 60), Color32(0, 0, 255, 255)));  // the clear colour around
    DestroyImmediate(&sun->sceneObject());
    DestroyImmediate(&ambient->sceneObject());
  }
  // Turned to face the camera in a later frame, the right square's normals are written
  // again with its new rotation.
  AddLight(Light::LightType::Directional, Color::white(), Quaternion::Euler(0, 60, 0));
  world.Step();
  back->transform().SetRotation(Quaternion::identity());
  world.Step();
  EXPECT_TRUE(Near(Pixel(43, 32), Color32(128, 64, 0, 255)));
}

// Normals follow the inverse transpose: a square squashed along x with slanted normals
// keeps them at right angles to its (now steeper) surface.
TEST_F(GlLitMeshTest, ScaledObjectKeepsItsNormalsPerpendicular) {
  ASSERT_TRUE(device);
  // A normal tilted 45 degrees towards +x; scaled by 0.5 along x the surface it belongs to
  // tilts further, and the true normal turns to atan(2) from -z.
  Vector3 tilted = Vector3(1, 0, -1).normalized();
  MeshRenderer* r = AddMesh("slanted", Square(tilted), Shader::kLitDiffuse, Color::white(), {});
  r->transform().SetLocalScale({0.5f, 1, 1});
  // Light travelling straight along +z: brightness = cos(angle of the normal from -z).
  AddLight(Light::LightType::Directional, Color::white());
  world.Step();
  const auto expected = static_cast<uint8_t>(std::lround(255 * std::cos(std::atan(2.0))));
  EXPECT_TRUE(Near(Pixel(32, 32), Color32(expected, expected, expected, 255)));
}

TEST_F(GlLitMeshTest, OpaqueMeshesHideWhatLiesBehindThemWhateverTheDrawOrder) {
  ASSERT_TRUE(device);
  // The near red square is created first, so it draws first; the far green one must not
  // show through it, and the unlit shader shows the material colour as it is.
  AddMesh("near", Square(), Shader::kUnlitOpaque, Color::red(), {0, 0, -1});
  AddMesh("far", Square(), Shader::kUnlitOpaque, Color::green(), {0.5f, 0, 1});
  world.Step();
  EXPECT_TRUE(Near(Pixel(32, 32), Color32(255, 0, 0, 255)));
}

}  // namespace
}  // namespace engine
