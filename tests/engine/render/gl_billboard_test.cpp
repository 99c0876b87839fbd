// Sprites and particles turned to face a perspective camera, on the GL device.
#include <gtest/gtest.h>

#include <memory>

#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "gl_test_support.h"

namespace engine {
namespace {

using render_test::Near;

constexpr int kSize = 64;

// The camera stands at the origin looking along +x; the quads lie in their objects' x-y
// plane 5 m ahead, so without turning they are seen edge-on and draw nothing.
TEST(GlBillboardTest, QuadsFaceACameraLookingAlongTheirPlane) {
  for (bool billboard : {false, true}) {
    SCOPED_TRACE(billboard ? "billboard" : "flat");
    testing::World world(render_test::ScreenOf(kSize, kSize));
    render_test::GlScene scene = render_test::StartGlScene(world, kSize, kSize);
    ASSERT_TRUE(scene.device);
    scene.camera->orthographic = false;
    scene.camera->transform().SetPosition({0, 0, 0});
    scene.camera->transform().SetRotation(Quaternion::Euler(0, 90, 0));

    auto* sprite = world.CreateWith<SpriteRenderer>("flake");
    sprite->transform().SetPosition({5, 1, 0});
    auto white = std::make_shared<Texture>(Image(2, 2, Color32(255, 255, 255, 255)));
    sprite->sprite = Sprite::Create(white, Rect(0, 0, 2, 2), Vector2(0.5f, 0.5f), 2);
    sprite->color = Color::red();
    sprite->billboard = billboard;

    auto* snow = world.CreateWith<ParticleSystem>("snow");
    snow->transform().SetPosition({5, -1, 0});
    snow->playOnAwake = false;
    snow->startSpeed = 0;
    snow->startSize = 1;
    snow->startColor = Color::green();
    snow->billboard = billboard;
    snow->Emit(1);

    world.Step();
    // 60 degrees across 64 pixels: 1 m up at 5 m is about 11 pixels above the middle.
    Image pixels = *scene.device->ReadPixels();
    const Color32 blue(0, 0, 255, 255);
    EXPECT_TRUE(Near(pixels.GetPixel(32, 43), billboard ? Color32(255, 0, 0, 255) : blue));
    EXPECT_TRUE(Near(pixels.GetPixel(32, 21), billboard ? Color32(0, 255, 0, 255) : blue));
  }
}

TEST(ParticleUnitsTest, ParticlesFallInTheirScenesUnits) {
  testing::World world;
  for (float unitsPerMetre : {100.0f, 1.0f}) {
    SCOPED_TRACE(unitsPerMetre);
    auto* p = world.CreateWith<ParticleSystem>("fall");
    p->playOnAwake = false;
    p->startSpeed = 0;
    p->startLifetime = 10;
    p->gravityModifier = 1;
    p->worldUnitsPerMetre = unitsPerMetre;
    p->Emit(1);
    world.StepSeconds(1);
    // About g/2 metres in the first second, in the scene's units.
    EXPECT_NEAR(p->particles()[0].position.y / unitsPerMetre, -4.9f, 0.4f);
  }
}

}  // namespace
}  // namespace engine
