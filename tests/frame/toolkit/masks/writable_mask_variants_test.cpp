// The standalone mask versions (the first, drawing the mask itself at once, and the third,
// over a cached strip frame), and the registration of every mask type.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/image.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "tests/support/world_frames.h"
#include "toolkit/masks/register_mask_types.h"
#include "toolkit/masks/writable_mask_renderer.h"
#include "toolkit/masks/writable_mask_renderer3.h"
#include "toolkit/sprites/register_sprite_types.h"
#include "toolkit/sprites/sprite_database.h"
#include "toolkit/sprites/sprite_database_component.h"

using engine::Vector2;
using engine::Vector3;
using World = engine::testing::World;

namespace {

constexpr float kPixels = 256.0f * 256.0f;

// 1/64 s frames keep game time exact.
constexpr double kFrame = 1.0 / 64.0;

// Leaves the step to the caller, so fields set after this call are still in place when the mask
// starts.
template <class T>
T* MaskOn(World& world, bool createEmpty, Vector2 size = Vector2(256, 256)) {
  engine::SceneObject* o = world.Create("mask");
  o->AddComponent<engine::MeshFilter>();
  o->AddComponent<engine::MeshRenderer>();
  o->AddComponent<engine::BoxCollider2D>();
  auto* mask = o->AddComponent<T>();
  mask->createEmpty = createEmpty;
  mask->textureSize = size;
  return mask;
}

class FirstMaskTest : public ::testing::Test {
 protected:
  FirstMaskTest() : world(test_support::FramesOf(kFrame)) {}
  WritableMaskRenderer* Mask(bool createEmpty, Vector2 size = Vector2(256, 256)) {
    auto* mask = MaskOn<WritableMaskRenderer>(world, createEmpty, size);
    world.Step();
    return mask;
  }

  // Outlives the world below, since members are destroyed in reverse order.
  engine::LogCapture log;
  World world;
};

// The quad is centred on its object, so a 200 x 100 mask has corners at 100 and 50 to either side,
// and the collider needs no offset.
TEST_F(FirstMaskTest, DrawsTheMaskItselfOnAQuadOfItsSize) {
  WritableMaskRenderer* mask = Mask(true, Vector2(200, 100));
  ASSERT_TRUE(mask->texture);
  EXPECT_EQ(mask->texture->width(), 200);
  // An empty mask of this type is not clear: it starts as a white veil with alpha 115.
  EXPECT_EQ(mask->texture->GetPixel32(0, 0), engine::Color32(255, 255, 255, 115));
  ASSERT_TRUE(mask->material && mask->material->shader);
  EXPECT_EQ(mask->material->shader->name(), "Morvix/SpriteMasked");
  EXPECT_EQ(mask->material->mainTexture(), mask->texture);
  EXPECT_EQ(mask->GetComponent<engine::MeshRenderer>()->sharedMaterial, mask->material);
  auto* collider = mask->GetComponent<engine::BoxCollider2D>();
  EXPECT_EQ(collider->size, Vector2(200, 100));
  EXPECT_EQ(collider->offset, Vector2(0, 0));
  const engine::Mesh& mesh = *mask->GetComponent<engine::MeshFilter>()->sharedMesh;
  EXPECT_EQ(mesh.vertices,
            (std::vector<Vector3>{{100, 50, 0}, {100, -50, 0}, {-100, 50, 0}, {-100, -50, 0}}));
  // v is 0 along the top edge and 1 along the bottom, so row 0 of the mask is drawn at the top.
  EXPECT_EQ(mesh.uv, (std::vector<Vector2>{{1, 0}, {1, 1}, {0, 0}, {0, 1}}));
  // Both triangles run clockwise with x to the right and y up, and share the diagonal from bottom
  // right (1) to top left (2). Reordering one alone would reverse its winding.
  EXPECT_EQ(mesh.triangles, (std::vector<uint32_t>{2, 1, 3, 0, 1, 2}));
}

// After one disc on an empty mask the other pixels still have alpha 115, yet the expected rate is
// 315 / 65536. A measurement that took any alpha above 0 as filled would give 1 here.
TEST_F(FirstMaskTest, BrushDrawsAtOnceAndTheVeilIsNotCoverage) {
  struct Case {
    bool createEmpty;
    bool paint;
    float rate;
  };
  engine::Log::SetFilter(engine::LogType::Debug);  // the rate line is a debug line
  for (const Case c : {Case{true, true, 315 / kPixels}, Case{true, false, 0},
                       Case{false, false, 1 - 315 / kPixels}}) {
    SCOPED_TRACE(std::to_string(c.createEmpty) + std::to_string(c.paint));
    // Without this, a rate line from an earlier case could satisfy the check below.
    log.Clear();
    WritableMaskRenderer* mask = Mask(c.createEmpty);
    // Noted before the stroke: a higher version right after it shows that the change reached the
    // texture without waiting for a frame.
    const uint64_t uploads = mask->texture->version();
    if (c.paint)
      mask->WriteCircleMask({128, 128}, 10);
    else
      mask->ClearCircleMask({128, 128}, 10);
    // No step lies between the stroke and this read. A wipe goes down to alpha 0, below the veil's
    // 115.
    EXPECT_EQ(mask->texture->GetPixel32(128, 128).a, c.paint ? 255 : 0);
    EXPECT_GT(mask->texture->version(), uploads);
    // The log shows the rate as it was: the measurement comes 0.5 s later.
    EXPECT_TRUE(log.Contains(std::string("Filling rate: ") + (c.createEmpty ? "0" : "1")));
    world.StepSeconds(0.55);
    EXPECT_FLOAT_EQ(mask->GetFillingRate(), c.rate);
  }
}

// With a height of 0 there is no texture, and a stroke must stop before it logs a rate or
// schedules a measurement.
TEST_F(FirstMaskTest, InvalidSizeIgnoresTheBrush) {
  WritableMaskRenderer* mask = Mask(true, Vector2(256, 0));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Invalid texture size: (256.0, 0.0)"));
  mask->WriteCircleMask({10, 10}, 5);
  world.StepSeconds(1);
  EXPECT_FALSE(mask->texture);
  EXPECT_FALSE(mask->isCalculating);
  EXPECT_FALSE(log.Contains("Filling rate"));
}

TEST_F(FirstMaskTest, DestroyReleasesMaskMaterialAndMesh) {
  WritableMaskRenderer* mask = Mask(true);
  // Weak pointers watch without owning, so expired() after the destroy proves that no owner is
  // left.
  std::weak_ptr<engine::Texture> texture = mask->texture;
  std::weak_ptr<engine::Material> material = mask->material;
  std::weak_ptr<engine::Mesh> mesh = mask->mesh;
  engine::Destroy(&mask->sceneObject());
  world.Step();
  EXPECT_TRUE(texture.expired());
  EXPECT_TRUE(material.expired());
  EXPECT_TRUE(mesh.expired());
}

// A 128-pixel page stored as the package file "page.png", and a strip "door" of one frame
// at (16, 32, 64, 32) on it, trimmed from 100 x 50 with the image at (10, 2).
class ThirdMaskTest : public ::testing::Test {
 protected:
  // Builds the database in memory and hands it to the component, so the page image is the one file
  // the test has to write. The strip names the page without its extension.
  ThirdMaskTest() : world(test_support::FramesOf(kFrame)) {
    auto database = std::make_shared<SpriteDatabase>();
    database->basePath = world.dataDir();
    const std::vector<uint8_t> png =
        engine::EncodePng(engine::Image(128, 128, engine::Color32(255, 0, 0, 255)));
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before a mask can load it. Binary mode keeps the PNG bytes unchanged.
    std::ofstream(std::filesystem::path(world.dataDir()) / "page.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    SpriteStrip strip;
    strip.Name = "door";
    strip.Rectangles.emplace_back("page", engine::Rect(16, 32, 64, 32), Vector2(10, 2),
                                  Vector2(100, 50), std::nullopt);
    database->Add(std::move(strip));
    databaseComponent = world.CreateWith<SpriteDatabaseComponent>("database");
    databaseComponent->spriteDatabase = database;
  }
  // The strip, index and database are set before the step because the quad is built from them when
  // the mask starts.
  WritableMaskRenderer3* Mask(float index = 0) {
    auto* mask = MaskOn<WritableMaskRenderer3>(world, true);
    mask->spriteStripName = "door";
    mask->spriteIndex = index;
    mask->spriteDatabaseComponent = databaseComponent;
    world.Step();
    return mask;
  }

  World world;
  SpriteDatabaseComponent* databaseComponent = nullptr;
};

TEST_F(ThirdMaskTest, ShowsTheCachedFrameTextureUnderTheMask) {
  WritableMaskRenderer3* mask = Mask(-0.5f);  // truncates to frame 0
  ASSERT_TRUE(mask->material && mask->material->shader);
  EXPECT_EQ(mask->material->shader->name(), "Morvix/SpriteMasked2");
  ASSERT_TRUE(mask->material->mainTexture());
  // The main texture is the whole 128-pixel page, not a 64 x 32 cut-out; the first uv set picks
  // the frame from it.
  EXPECT_EQ(mask->material->mainTexture()->width(), 128);
  EXPECT_EQ(mask->material->GetTexture("_MaskTex"), mask->texture);
  auto* collider = mask->GetComponent<engine::BoxCollider2D>();
  EXPECT_EQ(collider->size, Vector2(64, 32));
  // The image centre in the untrimmed frame is (10 + 32, 2 + 16) = (42, 18), with y counted down.
  // Against the frame's centre (50, 25) that is 8 to the left and 7 up.
  EXPECT_EQ(collider->offset, Vector2(-8, 7));
  const engine::Mesh& mesh = *mask->GetComponent<engine::MeshFilter>()->sharedMesh;
  // The offset (-8, 7) plus or minus half the image, (32, 16), gives x from -40 to 24 and y from
  // -9 to 23.
  EXPECT_EQ(mesh.vertices,
            (std::vector<Vector3>{{24, 23, 0}, {24, -9, 0}, {-40, 23, 0}, {-40, -9, 0}}));
  // Frame edges divided by the page size: u runs from 16 / 128 = 0.125 to 80 / 128 = 0.625, v from
  // 32 / 128 = 0.25 at the bottom to 64 / 128 = 0.5 at the top.
  EXPECT_EQ(mesh.uv, (std::vector<Vector2>{
                         {0.625f, 0.5f}, {0.625f, 0.25f}, {0.125f, 0.5f}, {0.125f, 0.25f}}));
  // The second set spans the whole mask, whatever the frame's size. Its v is 0 at the top, so it
  // runs against the v of the first set.
  EXPECT_EQ(mesh.uv2, (std::vector<Vector2>{{1, 0}, {1, 1}, {0, 0}, {0, 1}}));
}

TEST_F(ThirdMaskTest, FrameOutsideTheStripBuildsNoQuad) {
  for (float index : {1.0f, -1.0f}) {
    WritableMaskRenderer3* mask = Mask(index);
    EXPECT_TRUE(mask->mesh->vertices.empty());
    EXPECT_EQ(mask->GetComponent<engine::BoxCollider2D>()->size, Vector2(256, 256));
  }
}

// Here an empty mask starts with alpha 0, and the stroke made in the start frame shows two frames
// later, not one.
TEST_F(ThirdMaskTest, StrokesQueueForTheThirdFrameAndAreMeasured) {
  WritableMaskRenderer3* mask = Mask();
  mask->WriteCircleMask({128, 128}, 10);
  world.Step();
  EXPECT_EQ(mask->texture->GetPixel32(128, 128).a, 0);
  world.Step();
  EXPECT_EQ(mask->texture->GetPixel32(128, 128).a, 255);
  // Two frames have passed since the stroke, so 32 more lead beyond the 0.5 s mark.
  world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), 315 / kPixels);
}

// Scenes refer to types and fields by these strings, so a renamed field shows up here. The vectors
// are compared in order, so the order of registration counts as well.
TEST(MaskRegistrationTest, ScenesCanNameTheMasksAndTheirFields) {
  // A registry of its own keeps types registered globally by other tests out of the result.
  engine::TypeRegistry registry;
  RegisterSpriteTypes(registry);
  RegisterMaskTypes(registry);
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"WritableMaskRenderer2", {"textureSize", "createEmpty", "calculateFillingRate"}},
      {"WritableMaskRenderer",
       {"textureSize", "createEmpty", "centerOrigin", "calculateFillingRate"}},
      {"WritableMaskRenderer3",
       {"textureSize", "createEmpty", "centerOrigin", "calculateFillingRate", "spriteStripName",
        "spriteIndex", "spriteDatabaseComponent"}},
      {"TestMask", {"colliderToCheck", "mask"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const engine::TypeInfo* info = registry.Find(c.type);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->CanCreate());
    std::vector<std::string> names;
    // fields() lists what a type registers itself: WritableMaskRenderer2 lacks the strip fields it
    // gets from its base, while WritableMaskRenderer3 lists its own.
    for (const auto& f : info->fields()) names.push_back(f->name());
    EXPECT_EQ(names, c.fields);
  }
  // The strip fields come with the base type.
  EXPECT_EQ(registry.Find("WritableMaskRenderer2")->base(), registry.Find("SpriteStripRenderer"));
}

}  // namespace
