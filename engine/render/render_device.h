// The drawing back end the runtime hands each frame to. The null device draws nothing
// (headless runs and logic tests); the GL and recording devices come with the renderer.
#pragma once

namespace engine {

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual const char* Name() const = 0;
  virtual void BeginFrame(int width, int height) = 0;
  virtual void EndFrame() = 0;
};

class NullRenderDevice : public RenderDevice {
 public:
  const char* Name() const override { return "null"; }
  void BeginFrame(int, int) override { ++frames_; }
  void EndFrame() override {}
  int frames() const { return frames_; }

 private:
  int frames_ = 0;
};

}  // namespace engine
