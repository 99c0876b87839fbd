// The OpenGL ES 3.0 render device, through SDL2. Every frame is drawn into a framebuffer
// object of the screen size, so the pixels can be read back at any time (screenshots,
// pixel tests); with a window, EndFrame copies the frame to the window and presents it.
// Headless, the context lives on a hidden window of SDL's "offscreen" driver (Mesa's
// software EGL; set LP_NATIVE_VECTOR_WIDTH=128 for pixels that are the same on every
// machine). Use from the main thread only.
#pragma once

#include <memory>

#include "engine/render/render_device.h"

namespace engine {

class GlDevice : public RenderDevice {
 public:
  // Headless device; none (with an error log) when no GL ES 3.0 context can be made.
  static std::unique_ptr<GlDevice> CreateOffscreen(int width, int height);
  // Draws into an SDL_Window made with SDL_WINDOW_OPENGL; none (with an error log) when
  // no GL ES 3.0 context can be made on it. The window must outlive the device.
  static std::unique_ptr<GlDevice> CreateForWindow(void* sdlWindow);
  ~GlDevice() override;

  const char* Name() const override { return "gles3"; }
  void BeginFrame(int width, int height) override;
  void EndFrame() override;
  void SetViewport(const PixelRect& viewport) override;
  void Clear(bool color, bool depth, const Color& background) override;
  void Draw(const DrawCommand& command) override;
  std::optional<Image> ReadPixels() override;

  // Draw calls issued in the last frame (or this one, until it ends).
  int drawCalls() const;

 private:
  struct Impl;
  explicit GlDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
