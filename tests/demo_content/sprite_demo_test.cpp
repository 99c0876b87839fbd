// The sprite demo scene on the GL device: strips from the packed atlas and from a package
// folder in the data folder's "Bundles", animating, outlined, black and white and masked.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/register_types.h"
#include "demo_content/builder/content_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "tests/engine/render/gl_test_support.h"
#include "toolkit/masks/writable_mask_renderer2.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace fs = std::filesystem;
using engine::Color32;
using engine::render_test::Near;

namespace {

const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);
const Color32 kBackground(41, 41, 51, 255);

class SpriteDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    RegisterAllTypes(engine::TypeRegistry::Global());
    RegisterAllLoaders();
    previousResources = engine::Paths::ResourcesPath();
    engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
    device = engine::render_test::StartGl(1280, 800);
    ASSERT_TRUE(device);
    gl = device.get();
    world.engine().SetRenderDevice(std::move(device));

    // The sprite stream as a download leaves it in the package cache.
    auto recipes = demo_content::ContentBuilder::ReadRecipes((kRoot / "demo_content").string());
    ASSERT_TRUE(recipes);
    for (const auto& recipe : *recipes) {
      if (recipe.key != "SpriteDemoStream") continue;
      ASSERT_TRUE(demo_content::ContentBuilder::WriteSpriteStreamFolder(
          recipe, world.dataDir() + "/Bundles/SpriteDemoStream"));
    }
  }
  void TearDown() override {
    engine::Paths::SetResourcesPath(previousResources);
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
  }
  // The drawn pixel at a world point (the camera shows 1 world unit per pixel, centred).
  // A world point's pixel: the camera shows 2 x 405.9959 world units over 800 pixels.
  Color32 At(const engine::Image& frame, float x, float y) {
    constexpr float kPixelsPerUnit = 400.0f / 405.9959f;
    return frame.GetPixel(static_cast<int>(640 + x * kPixelsPerUnit),
                          static_cast<int>(400 + y * kPixelsPerUnit));
  }
  engine::Image Frame() {
    auto image = gl->ReadPixels();
    EXPECT_TRUE(image);
    return image ? *image : engine::Image();
  }

  engine::testing::World world{[] {
    engine::testing::WorldOptions o;
    o.sceneFolder = (kRoot / "app/scenes").string();
    return o;
  }()};
  std::unique_ptr<engine::GlDevice> device;
  engine::GlDevice* gl = nullptr;
  std::string previousResources;
};

TEST_F(SpriteDemoTest, ShowsStripsFromTheAtlasAndThePackage) {
  engine::LogCapture log;
  ASSERT_TRUE(world.LoadScene("SpriteDemo"));
  world.Step(3);
  for (const engine::LogLine& line : log.Lines())
    EXPECT_NE(line.type, engine::LogType::Error) << line.message;
  const engine::Image first = Frame();
  ASSERT_EQ(first.width(), 1280);

  EXPECT_TRUE(Near(At(first, 0, 0), kBackground)) << "between the pictures";
  // Atlas: the orange star's upper arm.
  EXPECT_TRUE(Near(At(first, -450, -150 + 50), Color32(0xff, 0x88, 0x00, 255), 6));
  // Package: the red triangle below its label.
  EXPECT_TRUE(Near(At(first, 450, 200 - 30), Color32(0xdd, 0x33, 0x33, 255), 6));
  // Outlined: the outline colour in the box's transparent margin, the box inside.
  EXPECT_TRUE(Near(At(first, -150, 200 + 67), Color32(255, 230, 26, 255), 10));
  EXPECT_TRUE(Near(At(first, -150 - 80, 200), Color32(0x33, 0x66, 0xdd, 255), 6));
  // Black and white: the green circle in grey.
  const Color32 grey = At(first, 150, 200 - 50);
  EXPECT_NEAR(grey.r, grey.g, 2);
  EXPECT_NEAR(grey.g, grey.b, 2);
  EXPECT_GT(grey.r, 90);
  // The writable mask starts full: the whole panel shows.
  const Color32 panel(0xee, 0xcc, 0x44, 255);
  EXPECT_TRUE(Near(At(first, 450 - 60, -150), panel, 6));
  // Masked: the teal box shows inside the circle mask only; its corner lies outside.
  EXPECT_TRUE(Near(At(first, 150 - 40, -150), Color32(0x11, 0x99, 0x99, 255), 6));
  EXPECT_TRUE(Near(At(first, 150 - 92, -150 + 62), kBackground));

  // The animated strips move on: the star turns, its picture changes.
  world.StepSeconds(0.35);
  const engine::Image later = Frame();
  bool starChanged = false;
  for (int y = 130; y < 270 && !starChanged; y += 4)
    for (int x = -520; x < -380 && !starChanged; x += 4)
      starChanged = !(At(first, x, y) == At(later, x, y));
  EXPECT_TRUE(starChanged);
  auto* spinner = engine::SceneObject::Find("Spinner")->GetComponent<SpriteStripRenderer>();
  EXPECT_GE(spinner->spriteIndex, 1);
}

TEST_F(SpriteDemoTest, AScriptedDragWipesAStripeOffTheWritableMask) {
  ASSERT_TRUE(world.LoadScene("SpriteDemo"));
  ASSERT_TRUE(engine::InputScript::LoadFile(
      (kRoot / "demo_content/scene_scripts/sprite_demo_wipe.jsonl").string()));
  EXPECT_TRUE(world.RunUntil([] { return !engine::InputScript::isPlaying(); }, 600));
  world.Step(3);  // the mask is written every third frame
  const engine::Image frame = Frame();
  const Color32 panel(0xee, 0xcc, 0x44, 255);
  for (float x : {380.0f, 450.0f, 520.0f})
    EXPECT_TRUE(Near(At(frame, x, -150), kBackground)) << "wiped at " << x;
  EXPECT_TRUE(Near(At(frame, 450, -150 + 40), panel, 6)) << "above the stripe";
  EXPECT_TRUE(Near(At(frame, 450, -150 - 40), panel, 6)) << "below the stripe";
  auto* mask = engine::SceneObject::Find("Painted")->GetComponent<WritableMaskRenderer2>();
  ASSERT_TRUE(mask);
  world.StepSeconds(0.6);
  EXPECT_LT(mask->GetFillingRate(), 0.9f);
  EXPECT_GT(mask->GetFillingRate(), 0.5f);
}

}  // namespace
