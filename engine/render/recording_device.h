// RecordingDevice: a render device for tests that draws nothing and keeps every clear and
// draw call as data (material state, texture, objects, geometry), in order.
#pragma once

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_device.h"

namespace engine {

struct RecordedClear {
  int frame = 0;
  PixelRect viewport;
  bool color = false;
  bool depth = false;
  Color background;
};

struct RecordedDraw {
  int frame = 0;
  PixelRect viewport;
  // A copy of the material at the call; its shader's name is `material.shader->name()`.
  Material material{nullptr};
  std::string shader;
  // The texture drawn in place of the material's main texture (sprites), by name; empty
  // when none. `texture` only tells textures apart: never dereference it.
  std::string textureName;
  const Texture* texture = nullptr;
  // The objects whose renderers this call merges, in draw order.
  std::vector<std::string> objects;
  std::vector<Vector3> positions;
  std::vector<Color32> colors;
  std::vector<Vector2> uv;
  std::vector<uint32_t> indices;
  Matrix4x4 viewProjection;
};

class RecordingDevice : public RenderDevice {
 public:
  const char* Name() const override { return "recording"; }
  void BeginFrame(int width, int height) override;
  void EndFrame() override {}
  void SetViewport(const PixelRect& viewport) override { viewport_ = viewport; }
  void Clear(bool color, bool depth, const Color& background) override;
  void Draw(const DrawCommand& command) override;

  int frames() const { return frames_; }
  int frameWidth() const { return width_; }
  int frameHeight() const { return height_; }
  const std::vector<RecordedDraw>& draws() const { return draws_; }
  const std::vector<RecordedClear>& clears() const { return clears_; }
  // The draws and clears of the latest frame.
  std::vector<RecordedDraw> LastFrameDraws() const;
  std::vector<RecordedClear> LastFrameClears() const;
  // Forgets what was recorded (the frame count goes on).
  void Reset();

 private:
  int frames_ = 0;
  int width_ = 0;
  int height_ = 0;
  PixelRect viewport_;
  std::vector<RecordedDraw> draws_;
  std::vector<RecordedClear> clears_;
};

}  // namespace engine
