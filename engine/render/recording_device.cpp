/*
 * Stamps each clear and draw with the current frame number and the viewport then in force, and
 * appends it to lists that grow until Reset. The LastFrame queries filter those lists by the frame
 * number, so they come back empty after BeginFrame until something is recorded.
 */
#include "engine/render/recording_device.h"

#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"

namespace engine {

void RecordingDevice::BeginFrame(int width, int height) {
  ++frames_;
  width_ = width;
  height_ = height;
  // Without this, a draw made before the frame's first SetViewport would be recorded with the
  // previous frame's rectangle.
  viewport_ = {0, 0, width, height};
}

void RecordingDevice::Clear(bool color, bool depth, const Color& background) {
  clears_.push_back({frames_, viewport_, color, depth, background});
}

void RecordingDevice::Draw(const DrawCommand& c) {
  RecordedDraw d;
  d.frame = frames_;
  d.viewport = viewport_;
  if (c.material) {
    d.material = *c.material;
    if (c.material->shader) d.shader = c.material->shader->name();
  }
  d.texture = c.texture;
  if (c.texture) d.textureName = c.texture->name;
  for (const Renderer* r : c.sources) d.objects.push_back(r->sceneObject().name);
  // Copied because the spans end with the call; uv2, normals and lighting are not recorded.
  d.positions.assign(c.positions.begin(), c.positions.end());
  d.colors.assign(c.colors.begin(), c.colors.end());
  d.uv.assign(c.uv.begin(), c.uv.end());
  d.indices.assign(c.indices.begin(), c.indices.end());
  d.viewProjection = c.viewProjection;
  draws_.push_back(std::move(d));
}

std::vector<RecordedDraw> RecordingDevice::LastFrameDraws() const {
  std::vector<RecordedDraw> out;
  for (const RecordedDraw& d : draws_)
    if (d.frame == frames_) out.push_back(d);
  return out;
}

std::vector<RecordedClear> RecordingDevice::LastFrameClears() const {
  std::vector<RecordedClear> out;
  for (const RecordedClear& c : clears_)
    if (c.frame == frames_) out.push_back(c);
  return out;
}

void RecordingDevice::Reset() {
  draws_.clear();
  clears_.clear();
}

}  // namespace engine
