/*
 * Runs sprite strip renderers inside a test world and checks the mesh, material, collider,
 * textures, log lines and draw calls they produce. The fixture loads one atlas database with a
 * single 2048 x 2048 page; package tests also write images to the world's data folder and load a
 * second database from there. A test makes a renderer, sets its public fields and calls
 * world.Step() to let the changes take effect. The file system base path and the blob store
 * outlive a test, so the fixture resets both when it ends.
 */
#include "toolkit/sprites/sprite_strip_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_device.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "sprite_test_support.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_parent.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::LogType;
using engine::Vector2;
using engine::Vector3;

// Frames 0..3 of "walk" have widths 10, 20, 30, 40 so the mesh tells which one is shown.
const char* kAtlas = R"(<r>
  <TextureHandle name="page" />
  <SpriteStrip name="walk" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
    <Rectangle textureHandle="page" x="0" y="0" width="10" height="8" trimX="0" trimY="0" trimWidth="10" trimHeight="8" />
    <Rectangle textureHandle="page" x="0" y="0" width="20" height="8" trimX="0" trimY="0" trimWidth="20" trimHeight="8" />
    <Rectangle textureHandle="page" x="0" y="0" width="30" height="8" trimX="0" trimY="0" trimWidth="30" trimHeight="8" />
    <Rectangle textureHandle="page" x="0" y="0" width="40" height="8" trimX="0" trimY="0" trimWidth="40" trimHeight="8" />
  </SpriteStrip>
  <SpriteStrip name="thin" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
    <Rectangle textureHandle="page" x="100" y="48" width="1" height="1" trimX="0" trimY="0" trimWidth="1" trimHeight="1" />
  </SpriteStrip>
  <SpriteStrip name="full" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
    <Rectangle textureHandle="page" x="0" y="0" width="2048" height="2048" trimX="0" trimY="0" trimWidth="2048" trimHeight="2048" />
  </SpriteStrip>
  <SpriteStrip name="trimmed" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
    <Rectangle textureHandle="page" x="64" y="0" width="20" height="10" trimX="5" trimY="6" trimWidth="40" trimHeight="30" />
  </SpriteStrip>
  <SpriteStrip name="house_room1_a_door" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
    <Rectangle textureHandle="page" x="0" y="0" width="50" height="8" trimX="0" trimY="0" trimWidth="50" trimHeight="8" />
  </SpriteStrip>
  <SpriteStrip name="nopage" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
    <Rectangle x="0" y="0" width="5" height="5" trimX="0" trimY="0" trimWidth="5" trimHeight="5" />
  </SpriteStrip>
</r>)";

// These rectangles name an image file in place of an atlas page. The first two match the images
// that MakePackage stores; the last two have no row in the package index, so showing frame 2 or 3
// is a miss.
const char* kPackage = R"(<r>
  <SpriteStrip name="ball" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
    <Rectangle x="0" y="0" width="5" height="3" trimX="1" trimY="2" trimWidth="9" trimHeight="7" spriteAssetName="ball/0.png" />
    <Rectangle x="0" y="0" width="4" height="4" trimX="0" trimY="0" trimWidth="4" trimHeight="4" spriteAssetName="ball/1.png" />
    <Rectangle x="0" y="0" width="4" height="4" trimX="0" trimY="0" trimWidth="4" trimHeight="4" spriteAssetName="ball/missing.png" />
    <Rectangle x="0" y="0" width="4" height="4" trimX="0" trimY="0" trimWidth="4" trimHeight="4" spriteAssetName="../escape.png" />
  </SpriteStrip>
</r>)";

// The quad's left, bottom, right and top edges.
struct Edges {
  float left, bottom, right, top;
};
// Vertex 3 is the bottom left corner of the quad and vertex 0 the top right one. The mesh must
// hold at least four vertices, so check a renderer that draws nothing through vertices.empty()
// instead.
Edges EdgesOf(const engine::Mesh& mesh) {
  return {mesh.vertices[3].x, mesh.vertices[3].y, mesh.vertices[0].x, mesh.vertices[0].y};
}

class SpriteStripRendererTest : public ::testing::Test {
 protected:
  SpriteStripRendererTest() {
    Tollivar::IO::FileSystemPlugin::SetBasePath(world.dataDir());
    page = std::make_shared<engine::Texture>(2048, 2048);
    page->name = "textureImage0";
    atlas = MakeDatabase("atlas", kAtlas, {page});
  }
  ~SpriteStripRendererTest() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    sprite_test::ClearBlobStore();
  }

  SpriteDatabaseComponent* MakeDatabase(const std::string& name, const std::string& xml,
                                        std::vector<std::shared_ptr<engine::Texture>> textures) {
    auto* component = sprite_test::ConfiguredDatabase(world, name, xml, std::move(textures));
    component->LoadDatabase();
    return component;
  }

  // The package files have to exist before LoadDatabase reads them. The component gets no
  // configuration, just the bundle name "P", which is the last part of the folder path. The images
  // differ in size and colour, 5 x 3 red and 4 x 4 green, so a test can tell which one is shown.
  SpriteDatabaseComponent* MakePackage() {
    std::string folder = world.dataDir() + "/Bundles/P";
    sprite_test::WriteText(folder + "/database.xml", kPackage);
    sprite_test::WritePackage(folder,
                              {{"ball", "0.png", sprite_test::Png(5, 3, Color32(255, 0, 0, 255))},
                               {"ball", "1.png", sprite_test::Png(4, 4, Color32(0, 255, 0, 255))}});
    auto* component = world.CreateWith<SpriteDatabaseComponent>("package");
    component->dbAssetBundleName = "P";
    component->LoadDatabase();
    return component;
  }

  SpriteStripRenderer* MakeRenderer(const std::string& strip, SpriteDatabaseComponent* database,
                                    engine::Transform* parent = nullptr,
                                    const std::string& name = "sprite") {
    return sprite_test::AddStripRenderer(world, name, strip, database, parent);
  }

  // Declared first, so the world exists before the log capture and the database and is destroyed
  // after the other members.
  engine::testing::World world;
  engine::LogCapture log;
  std::shared_ptr<engine::Texture> page;
  SpriteDatabaseComponent* atlas = nullptr;
};

TEST_F(SpriteStripRendererTest, TheIndexIsTruncatedTowardZeroAndAnIndexOutsideKeepsTheFrame) {
  SpriteStripRenderer* renderer = MakeRenderer("walk", atlas);
  struct Case {
    float index;
    float width;  // of the frame shown afterwards
  };
  // The rows depend on their order. 2.9 becomes 2 and shows width 30, -0.5 becomes 0 and shows 10.
  // An index outside the four frames keeps what the row before it left: -1 and 4 keep the 40 of
  // index 3, NaN and 1e30 keep the 20 of index 1.
  const Case cases[] = {{2.9f, 30}, {-0.5f, 10}, {3.0f, 40}, {-1.0f, 40},
                        {4.0f, 40}, {1.0f, 20},  {NAN, 20},  {1e30f, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    renderer->spriteIndex = c.index;
    world.Step();
    Edges e = EdgesOf(*renderer->GetMesh());
    EXPECT_FLOAT_EQ(e.right - e.left, c.width);
  }
  EXPECT_EQ(renderer->GetComponent<engine::MeshFilter>()->sharedMesh, renderer->GetMesh());
  EXPECT_EQ(renderer->GetMaterial()->mainTexture(), page);
}

// The full name is built from the outermost ancestor inwards: "house_", then "room1_" and "a_" in
// list order, then the strip name. "plain" has no SpriteStripParent and adds nothing, but it does
// not stop the search further up either.
TEST_F(SpriteStripRendererTest, ParentPrefixesPrecedeTheNameOutermostFirst) {
  engine::SceneObject* house = world.Create("house");
  house->AddComponent<SpriteStripParent>()->prefixes = {"house_"};
  engine::SceneObject* room = world.Create("room", &house->transform());
  room->AddComponent<SpriteStripParent>()->prefixes = {"room1_", "a_"};
  engine::SceneObject* plain = world.Create("plain", &room->transform());
  SpriteStripRenderer* renderer = MakeRenderer("Door", atlas, &plain->transform());
  world.Step();
  // The full name keeps the capital D, yet the strip found is the lower-case one, so the lookup
  // has to tolerate a difference in case.
  EXPECT_EQ(renderer->GetFullSpriteStripName(), "house_room1_a_Door");
  ASSERT_TRUE(renderer->Strip());
  EXPECT_EQ(renderer->Strip()->Name, "house_room1_a_door");
  EXPECT_EQ(renderer->GetSpriteStrip(), renderer->Strip());
  Edges e = EdgesOf(*renderer->GetMesh());
  EXPECT_FLOAT_EQ(e.right - e.left, 50);

  // The strip is resolved once: later name changes do not reach the drawing.
  renderer->spriteStripName = "walk";
  renderer->spriteIndex = 1;
  world.Step();
  EXPECT_EQ(renderer->Strip()->Name, "house_room1_a_door");
}

// Taken together, the rows say that an override beats the other options, outline beats masked,
// masked beats stencil, and stencil beats black and white, even with interaction 0. Black and
// white still matters under masked, where it selects a shader of its own.
TEST_F(SpriteStripRendererTest, TheShaderFollowsTheOptionsInOrderOfPrecedence) {
  struct Case {
    const char* what;
    std::string override;
    bool outline, masked, stencil, blackWhite;
    int interaction;
    const char* shader;
  };
  // One renderer goes through the rows in turn, so each row sets the full group of options; a
  // missing one would be inherited from the row before.
  const Case cases[] = {
      {"default", "", false, false, false, false, 1, SpriteStripRenderer::SimpleShaderName},
      {"override wins", "Unlit/Transparent", true, true, true, true, 1, "Unlit/Transparent"},
      {"outline over masked", "", true, true, false, false, 1, "Morvix/SpriteWithOutline"},
      {"masked", "", false, true, false, false, 1, SpriteStripRenderer::SimpleMaskedShaderName},
      {"masked black and white", "", false, true, true, true, 1, "Morvix/SpriteBlackWhiteMasked"},
      {"stencil inside", "", false, false, true, true, 1,
       SpriteStripRenderer::StencilVisibleInsideShaderName},
      {"stencil outside", "", false, false, true, false, 2,
       SpriteStripRenderer::StencilVisibleOutsideShaderName},
      {"stencil none ignores black and white", "", false, false, true, true, 0,
       SpriteStripRenderer::SimpleShaderName},
      {"black and white", "", false, false, false, true, 1, "Morvix/SpriteBlackWhite"},
  };
  SpriteStripRenderer* renderer = MakeRenderer("walk", atlas);
  world.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer->shaderOverride = c.override;
    renderer->showOutline = c.outline;
    renderer->isMasked = c.masked;
    renderer->isStencilMasked = c.stencil;
    renderer->isBlackWhite = c.blackWhite;
    renderer->stencilMaskInteraction = c.interaction;
    world.Step();
    EXPECT_EQ(renderer->GetShaderName(), c.shader);
    ASSERT_TRUE(renderer->GetMaterial()->shader);
    EXPECT_EQ(renderer->GetMaterial()->shader->name(), c.shader);
    EXPECT_EQ(renderer->GetComponent<engine::MeshRenderer>()->sharedMaterial,
              renderer->GetMaterial());
    // The atlas page and tint survive a change of material.
    EXPECT_EQ(renderer->GetMaterial()->mainTexture(), page);
  }
  EXPECT_TRUE(log.Contains(LogType::Error, "Masking is not supported in outline mode"));
}

// Outline colour and tint are written into the existing material, which is compared by pointer. A
// new material is expected when the shader changes, and it must take over the tint.
TEST_F(SpriteStripRendererTest, OptionsThatKeepTheShaderOnlyUpdateProperties) {
  SpriteStripRenderer* renderer = MakeRenderer("walk", atlas);
  renderer->showOutline = true;
  renderer->outlineThickness = 3;
  world.Step();
  auto material = renderer->GetMaterial();
  EXPECT_EQ(material->GetFloat("_OutlineThickness"), 3);
  renderer->outlineColor = Color::red();
  renderer->tint = Color(1, 1, 1, 0.5f);
  world.Step();
  EXPECT_EQ(renderer->GetMaterial(), material);
  EXPECT_EQ(material->GetColor("_Color2"), Color::red());
  EXPECT_EQ(material->color(), Color(1, 1, 1, 0.5f));

  renderer->isStencilMasked = true;
  renderer->showOutline = false;
  world.Step();
  EXPECT_NE(renderer->GetMaterial(), material);
  EXPECT_EQ(renderer->GetMaterial()->GetInt(SpriteStripRenderer::STR_STENCIL_COMPARISON), 6);
  EXPECT_EQ(renderer->GetMaterial()->GetInt(SpriteStripRenderer::STR_STENCIL), 128);
  EXPECT_EQ(renderer->GetMaterial()->color(), Color(1, 1, 1, 0.5f));
}

// The quad is placed around the centre of the untrimmed frame, with y pointing up. For "trimmed",
// the 40 x 30 frame starts at x -20 and its top is at 15: left is -20 + 5 = -15, top is 15 - 6 =
// 9, right is -15 + 20 = 5 and bottom is 9 - 10 = -1.
TEST_F(SpriteStripRendererTest, AtlasFramesAreCentredOnTheirUntrimmedFrame) {
  struct Case {
    const char* strip;
    Edges edges;
    float uLeft, vBottom, uRight, vTop;
  };
  // Atlas y counts down from the top of the page while texture v counts up from the bottom, so
  // "trimmed" at y 0 with height 10 spans 2048 - 10 = 2038 to 2048, or 2038 / 2048 to 1.
  const Case cases[] = {
      // Width 1 is drawn 2 wide, sampling 2 atlas pixels (y 2048 - 48 - 1 = 1999).
      {"thin",
       {-0.5f, -1.5f, 1.5f, 0.5f},
       100 / 2048.f,
       1999 / 2048.f,
       102 / 2048.f,
       2001 / 2048.f},
      {"full", {-1024, -1024, 1024, 1024}, 0, 0, 1, 1},
      // The stored 20 x 10 image sits 5 in and 6 down in a 40 x 30 frame.
      {"trimmed", {-15, -1, 5, 9}, 64 / 2048.f, 2038 / 2048.f, 84 / 2048.f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strip);
    SpriteStripRenderer* renderer = MakeRenderer(c.strip, atlas);
    auto* collider = renderer->sceneObject().AddComponent<engine::BoxCollider2D>();
    world.Step();
    const engine::Mesh& mesh = *renderer->GetMesh();
    Edges e = EdgesOf(mesh);
    EXPECT_FLOAT_EQ(e.left, c.edges.left);
    EXPECT_FLOAT_EQ(e.bottom, c.edges.bottom);
    EXPECT_FLOAT_EQ(e.right, c.edges.right);
    EXPECT_FLOAT_EQ(e.top, c.edges.top);
    EXPECT_EQ(mesh.uv[3], Vector2(c.uLeft, c.vBottom));
    EXPECT_EQ(mesh.uv[0], Vector2(c.uRight, c.vTop));
    // The second set of coordinates covers the quad from 0 to 1 whatever the atlas rectangle is.
    // Its v is 0 at the top, the reverse of the first set.
    EXPECT_EQ(mesh.uv2, (std::vector<Vector2>{{1, 0}, {1, 1}, {0, 0}, {0, 1}}));
    EXPECT_EQ(mesh.triangles, (std::vector<uint32_t>{2, 1, 3, 0, 1, 2}));
    // The collider follows the drawn quad, not the untrimmed frame. For "trimmed" that is size 20
    // x 10 at ((-15 + 5) / 2, (-1 + 9) / 2) = (-5, 4).
    EXPECT_EQ(collider->size, Vector2(e.right - e.left, e.top - e.bottom));
    EXPECT_EQ(collider->offset, Vector2((e.left + e.right) / 2, (e.bottom + e.top) / 2));
  }
}

TEST_F(SpriteStripRendererTest, WithoutStripPageOrDatabaseNothingIsDrawn) {
  SpriteStripRenderer* unknown = MakeRenderer("nothing", atlas);
  SpriteStripRenderer* nopage = MakeRenderer("nopage", atlas);
  SpriteDatabase::ResetInstance();
  SpriteStripRenderer* nodatabase = MakeRenderer("walk", nullptr);
  world.Step();
  for (SpriteStripRenderer* r : {unknown, nopage, nodatabase}) {
    // The mesh and material objects still exist; the mesh is just empty. EdgesOf cannot be used
    // here, as it would read vertices that are not there.
    EXPECT_TRUE(r->GetMesh()->vertices.empty());
    EXPECT_TRUE(r->GetMaterial());
  }
  EXPECT_FALSE(nodatabase->GetSpriteStrip());
  EXPECT_TRUE(log.Contains(LogType::Warning, "without atlas texture"));
}

// A colour set before the renderer has started is dropped, not stored for later: after the first
// step the property is still absent. Once started, the call writes to the material at once,
// without another step.
TEST_F(SpriteStripRendererTest, ColourPropertiesReachOnlyAStartedRenderersMaterial) {
  SpriteStripRenderer* renderer = MakeRenderer("walk", atlas);
  renderer->SetMaterialColorProperty("_CardColor", Color::red());
  world.Step();
  EXPECT_FALSE(renderer->GetMaterial()->HasProperty("_CardColor"));
  renderer->SetMaterialColorProperty("_CardColor", Color::green());
  EXPECT_EQ(renderer->GetMaterial()->GetColor("_CardColor"), Color::green());
}

TEST_F(SpriteStripRendererTest, PackageFramesShowTheirOwnImageAndKeepThePictureOnAMiss) {
  SpriteDatabaseComponent* package = MakePackage();
  SpriteStripRenderer* renderer = MakeRenderer("ball", package, nullptr, "ball");
  auto* collider = renderer->sceneObject().AddComponent<engine::BoxCollider2D>();
  world.Step();
  auto first = renderer->FrameTexture();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 5);
  EXPECT_EQ(renderer->GetMaterial()->mainTexture(), first);
  const engine::Mesh& mesh = *renderer->GetMesh();
  Edges e = EdgesOf(mesh);
  // Integer halves: a 5 x 3 image spans -2..3 and -1..2.
  EXPECT_FLOAT_EQ(e.left, -2);
  EXPECT_FLOAT_EQ(e.bottom, -1);
  EXPECT_FLOAT_EQ(e.right, 3);
  EXPECT_FLOAT_EQ(e.top, 2);
  EXPECT_EQ(mesh.uv, (std::vector<Vector2>{{1, 1}, {1, 0}, {0, 1}, {0, 0}}));
  // The stored 5 x 3 image at (1, 2) in a centred 9 x 7 frame.
  EXPECT_EQ(collider->size, Vector2(5, 3));
  // The collider uses the trim position and exact halves: x is 1 - 4.5 + 2.5 = -1 and y is 3.5 - 3
  // - 2 + 1.5 = 0. The quad of the same frame leaves the trim out and is centred at (0.5, 0.5).
  EXPECT_EQ(collider->offset, Vector2(1 - 4.5f + 2.5f, 3.5f - 3 - 2 + 1.5f));

  // The test gives up its own reference here. The weak pointer then expires if the renderer and
  // its material let go of frame 0 when frame 1 is loaded.
  std::weak_ptr<engine::Texture> firstAlive = first;
  first.reset();
  renderer->spriteIndex = 1;
  world.Step();
  EXPECT_TRUE(firstAlive.expired());  // one frame texture at a time
  auto second = renderer->FrameTexture();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetPixel32(0, 0), Color32(0, 255, 0, 255));

  for (float index : {2.0f, 3.0f}) {
    SCOPED_TRACE(index);
    log.Clear();
    renderer->spriteIndex = index;
    world.Step();
    EXPECT_EQ(renderer->FrameTexture(), second);
    EXPECT_EQ(renderer->GetMaterial()->mainTexture(), second);
    EXPECT_FLOAT_EQ(EdgesOf(*renderer->GetMesh()).right, 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "Texture not found ball"));
  }
  // A failed load never blocks the next one.
  renderer->spriteIndex = 0;
  world.Step();
  EXPECT_EQ(renderer->FrameTexture()->width(), 5);
  EXPECT_EQ(renderer->SkippedFrameCount(), 0);
  // Five steps each asked for another frame than the one before, and the two misses are part of
  // the count.
  EXPECT_EQ(renderer->TotalFrameCount(), 5);
}

// OnDestroy is called by hand, so the object and its components stay alive and can be inspected.
// The second call finds nothing left to release and has to return quietly.
TEST_F(SpriteStripRendererTest, DestroyingReleasesEverythingAndMayRunTwice) {
  SpriteDatabaseComponent* package = MakePackage();
  SpriteStripRenderer* renderer = MakeRenderer("ball", package, nullptr, "ball");
  world.Step();
  ASSERT_TRUE(renderer->FrameTexture());
  auto* filter = renderer->GetComponent<engine::MeshFilter>();
  auto* meshRenderer = renderer->GetComponent<engine::MeshRenderer>();
  renderer->OnDestroy();
  renderer->OnDestroy();
  EXPECT_TRUE(log.Contains("Destroying texture for ball"));
  EXPECT_FALSE(renderer->FrameTexture());
  EXPECT_FALSE(renderer->GetMaterial());
  EXPECT_FALSE(filter->sharedMesh);
  EXPECT_FALSE(meshRenderer->sharedMaterial);
  // Comes last, because renderer, filter and meshRenderer belong to this object and dangle once it
  // is destroyed.
  engine::DestroyImmediate(&renderer->sceneObject());
}

// Four renderers show four different frames, so their meshes differ, but page and tint are equal
// and they fit in one draw. A red tint on one of them splits the frame into two draws.
TEST_F(SpriteStripRendererTest, RenderersOfOnePageAndTintShareADrawCall) {
  auto device = std::make_unique<engine::RecordingDevice>();
  // The raw pointer is taken before the move, because the engine owns the device afterwards and
  // the local pointer is empty.
  engine::RecordingDevice* recording = device.get();
  world.engine().SetRenderDevice(std::move(device));
  engine::SceneObject* cameraObject = world.Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 100;

  std::vector<SpriteStripRenderer*> renderers;
  for (int i = 0; i < 4; ++i) {
    renderers.push_back(MakeRenderer("walk", atlas));
    renderers.back()->spriteIndex = static_cast<float>(i);
    renderers.back()->sceneObject().transform().SetPosition({i * 10.0f, 0, 0});
  }
  world.Step();
  ASSERT_EQ(recording->LastFrameDraws().size(), 1u);
  EXPECT_EQ(recording->LastFrameDraws()[0].objects.size(), 4u);

  renderers[3]->tint = Color::red();
  world.Step();
  EXPECT_EQ(recording->LastFrameDraws().size(), 2u);
}

TEST_F(SpriteStripRendererTest, ARendererSwitchedOffDrawsNothingUntilSwitchedOnAgain) {
  auto device = std::make_unique<engine::RecordingDevice>();
  engine::RecordingDevice* recording = device.get();
  world.engine().SetRenderDevice(std::move(device));
  engine::SceneObject* cameraObject = world.Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 100;
  SpriteStripRenderer* renderer = MakeRenderer("walk", atlas);
  world.Step();
  // Proves that the sprite is drawn at first, so an empty list after SetEnabled(false) comes from
  // the switch and not from the setup.
  ASSERT_EQ(recording->LastFrameDraws().size(), 1u);
  renderer->SetEnabled(false);
  world.Step();
  EXPECT_TRUE(recording->LastFrameDraws().empty());
  renderer->SetEnabled(true);
  world.Step();
  EXPECT_EQ(recording->LastFrameDraws().size(), 1u);
}

}  // namespace
