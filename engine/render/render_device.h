// The drawing back end the runtime hands each frame to. The null device draws nothing
// (headless runs and logic tests); the GL device draws with OpenGL ES 3.0 and the
// recording device keeps what it was asked to draw as data for tests.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/image.h"
#include "engine/render/light.h"

namespace engine {

class Material;
class Renderer;
class Texture;

// A pixel rectangle of the frame; the origin is the bottom-left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One draw call: triangles in world space, drawn with one material state. The spans and
// pointers are valid only during the Draw call; a device that keeps them must copy.
struct DrawCommand {
  const Material* material = nullptr;
  // Drawn in place of the material's main texture when set (sprites share one material
  // and bring their own texture).
  const Texture* texture = nullptr;
  Matrix4x4 viewProjection;
  std::span<const Vector3> positions;
  std::span<const Color32> colors;  // one per position
  std::span<const Vector2> uv;      // one per position
  std::span<const Vector2> uv2;     // one per position
  // May be shorter than positions; see RenderGeometry::normals.
  std::span<const Vector3> normals;
  std::span<const uint32_t> indices;
  // Read by the lit shaders only.
  SceneLighting lighting;
  // The renderers whose geometry this call merges, in draw order.
  std::span<const Renderer* const> sources;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual const char* Name() const = 0;
  virtual void BeginFrame(int width, int height) = 0;
  virtual void EndFrame() = 0;

  // False for a device that ignores draws; the render pass then skips its work.
  virtual bool Draws() const { return true; }
  // Where the following clears and draws go, until the next call or frame.
  virtual void SetViewport(const PixelRect& viewport) { (void)viewport; }
  virtual void Clear(bool color, bool depth, const Color& background) {
    (void)color, (void)depth, (void)background;
  }
  virtual void Draw(const DrawCommand& command) { (void)command; }

  // The pixels of the last frame drawn, row 0 at the bottom (as every image in the
  // engine); none for a device that keeps no pixels.
  virtual std::optional<Image> ReadPixels() { return std::nullopt; }
  // Writes ReadPixels as a PNG file; false (with an error log) when the device keeps no
  // pixels or the file cannot be written.
  bool SaveScreenshot(const std::string& path);
};

class NullRenderDevice : public RenderDevice {
 public:
  const char* Name() const override { return "null"; }
  void BeginFrame(int, int) override { ++frames_; }
  void EndFrame() override {}
  bool Draws() const override { return false; }
  int frames() const { return frames_; }

 private:
  int frames_ = 0;
};

}  // namespace engine
