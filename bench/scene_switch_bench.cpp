// The longest frame of a scene switch: a package scene naming eight full-screen pictures of
// the demo content's placeholder art (PNG), loaded and built in one frame. Printed: that
// frame with the pictures decoded one after another on the main thread (each asked for on
// its own, as the scene's fields were resolved before), and with the scene's load decoding
// them on worker threads first; medians of 5 switches, each from a fresh package.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_content/builder/placeholder_art.h"
#include "demo_content/builder/zip_writer.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/assets/texture_loaders.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/testing/world.h"

namespace {

constexpr int kPictures = 8;
constexpr double kTargetMs = 50;
using Clock = std::chrono::steady_clock;

std::vector<uint8_t> Package() {
  demo_content::ZipWriter zip;
  std::string manifest =
      R"({"assets": [{"name": "Scene", "type": "Template", "path": "scene.json"})";
  std::string children;
  for (int i = 0; i < kPictures; ++i) {
    std::string name = "Backdrop" + std::to_string(i);
    demo_content::ShapeSpec spec;
    spec.kind = static_cast<demo_content::ShapeKind>(i % 4);
    spec.width = 1280;
    spec.height = 800;
    spec.color = engine::Color32(static_cast<uint8_t>(40 * i), 120, 200, 255);
    spec.label = name;
    zip.Add(name + ".png", engine::EncodePng(demo_content::PlaceholderArt::RenderShape(spec)));
    manifest += R"(, {"name": ")" + name + R"(", "type": "Sprite", "path": ")" + name + R"(.png"})";
    if (i) children += ",";
    children += R"({"name": ")" + name +
                R"(", "components": [{"type": "SpriteRenderer", "sprite": {"asset": ")" + name +
                R"("}}]})";
  }
  zip.Add("manifest.json", manifest + "]}");
  zip.Add("scene.json", R"({"name": "Scene", "children": [)" + children + "]}");
  return *zip.Finish();
}

double SwitchMs(const std::vector<uint8_t>& bytes, bool oneByOne) {
  auto bundle = engine::AssetBundle::LoadFromMemory(bytes, "scene");
  engine::LogCapture log;
  Clock::time_point start = Clock::now();
  if (oneByOne)
    for (int i = 0; i < kPictures; ++i)
      bundle->LoadAsset<engine::Sprite>("Backdrop" + std::to_string(i));
  auto made = bundle->LoadAsset<engine::Template>("Scene");
  engine::Scene scratch("scratch", engine::Scene::Kind::Detached);
  if (!made || !made->Build(scratch))
    for (const auto& line : log.Lines()) std::fprintf(stderr, "%s\n", line.message.c_str());
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  engine::testing::World world;
  engine::RegisterTextureLoaders();
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  std::vector<uint8_t> bytes = Package();
  std::vector<double> before, after;
  for (int run = 0; run < 5; ++run) {
    before.push_back(SwitchMs(bytes, true));
    after.push_back(SwitchMs(bytes, false));
  }
  double b = Median(before), a = Median(after);
  std::printf(
      "scene switch, %d pictures of 1280x800: longest frame decoding on the main thread "
      "%.1f ms, on workers %.1f ms (target at most %.0f ms: %s)\n",
      kPictures, b, a, kTargetMs, a <= kTargetMs ? "met" : "MISSED");
  return 0;
}
