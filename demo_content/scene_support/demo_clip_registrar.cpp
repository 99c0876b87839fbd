/*
 * Prepares a video state machine for playback: its player objects get a mesh, the clip files are
 * generated if absent, and only then are the states that refer to those files registered. If a
 * clip cannot be written, no state is registered at all.
 */
#include "demo_content/scene_support/demo_clip_registrar.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/paths.h"
#include "engine/render/mesh_filter.h"
#include "engine/storage/files.h"
#include "toolkit/video/clip_state.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

std::string BundlePath(const char* clip) {
  return engine::Paths::PersistentDataPath() + "/Bundles/" + clip;
}

// Centred on the origin: a size of 320 x 240 gives corners at +-160 and +-120. The two triangles
// share the diagonal from vertex 0 to vertex 2.
std::shared_ptr<engine::Mesh> Quad(engine::Vector2 size) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "DemoClipQuad";
  const float w = size.x / 2, h = size.y / 2;
  mesh->vertices = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
  // Video textures hold row 0 at the bottom.
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

}  // namespace

// 60 frames at 30 fps make a clip of two seconds; the looping one has 30 and lasts one second.
engine::TestClipSpec DemoClipRegistrar::IntroSpec() {
  engine::TestClipSpec spec;
  spec.width = 320;
  spec.height = 240;
  spec.fps = 30;
  spec.frameCount = 60;
  spec.baseColor = engine::Color32(200, 60, 40, 255);
  spec.label = "clip 1";
  return spec;
}

engine::TestClipSpec DemoClipRegistrar::LoopSpec() {
  engine::TestClipSpec spec;
  spec.width = 320;
  spec.height = 240;
  spec.fps = 30;
  spec.frameCount = 30;
  spec.baseColor = engine::Color32(40, 90, 200, 255);
  spec.label = "clip 2 loops";
  return spec;
}

// Only existence is checked, so a changed spec has no effect while the old file is still there.
// The write stands before "&& ok" so that the second clip is attempted even when the first has
// failed.
bool DemoClipRegistrar::EnsureClips() {
  bool ok = true;
  if (!engine::Files::FileExists(BundlePath(kIntroClip)))
    ok = engine::WriteTestClip(BundlePath(kIntroClip), IntroSpec()) && ok;
  if (!engine::Files::FileExists(BundlePath(kLoopClip)))
    ok = engine::WriteTestClip(BundlePath(kLoopClip), LoopSpec()) && ok;
  return ok;
}

void DemoClipRegistrar::Start() {
  VideoClipStateMachine* m = machine.get();
  if (!m) {
    engine::Log::Error("DemoClipRegistrar needs the VideoClipStateMachine in `machine`", this);
    return;
  }
  std::shared_ptr<engine::Mesh> quad = Quad(quadSize);
  // Both players share one mesh; a missing second player or mesh filter is skipped.
  for (engine::SceneObject* player : {&m->sceneObject(), m->slavePlayerGameObj.get()}) {
    if (!player) continue;
    if (auto* filter = player->GetComponent<engine::MeshFilter>()) filter->sharedMesh = quad;
  }
  if (!EnsureClips()) return;
  m->RegisterStates({ClipState("Intro", kIntroClip, "Loop"), ClipState("Loop", kLoopClip, true)});
}
