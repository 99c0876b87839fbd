// VideoPlayer: plays a video file (decoded with FFmpeg on a worker thread) into a texture
// that it hands to the MeshRenderer on its object or draws over the whole screen.
//
// Frames are handed over on the main thread once per frame, in the animation phase (after
// Update and the routines, before LateUpdate and drawing). Playback time advances by the
// engine's game time (Time::deltaTime, frozen at time scale 0) or, with
// timeUpdateMode = UnscaledGameTime, by Time::unscaledDeltaTime. The frame shown is the
// last one whose start time is at or before the playback time; when the decoder has not
// yet produced it, the hand-over waits for it (up to kDecoderWaitSeconds, then logs and
// tries again next frame), so under a fixed-step clock the frame shown at a given time
// never depends on thread timing. The sound track is not played.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace engine {

class VideoDecoder;
class RenderDevice;

enum class VideoRenderMode {
  // Drawn over every camera, fitted to the screen with its aspect kept; the rest of the
  // screen is filled with `overlayBackground` (nothing where its alpha is 0).
  CameraNearPlane = 1,
  // The texture goes into `targetMaterialProperty` of the MeshRenderer's material.
  MaterialOverride = 2,
  // Only texture().
  APIOnly = 3,
};

enum class VideoTimeUpdateMode { GameTime = 0, UnscaledGameTime = 1 };

class VideoPlayer : public Behaviour {
 public:
  static constexpr double kDecoderWaitSeconds = 2.0;

  // A file path, "file://PATH" or "file:////abs/path" (several slashes name the same
  // absolute path). Changing it takes effect at the next Prepare or Play; a prepared
  // clip of another URL is released then.
  std::string url;
  bool isLooping = false;
  // Play at the first activation.
  bool playOnAwake = false;
  VideoRenderMode renderMode = VideoRenderMode::MaterialOverride;
  std::string targetMaterialProperty = "_MainTex";
  VideoTimeUpdateMode timeUpdateMode = VideoTimeUpdateMode::GameTime;
  Color overlayBackground = Color::clear();

  // Raised on the main thread in a frame after the one that asked for it; also when Play
  // prepared the clip.
  Event<VideoPlayer&> prepareCompleted;
  // At the end of every pass, looping or not.
  Event<VideoPlayer&> loopPointReached;
  // A missing, unreadable or corrupt clip: the player is stopped and an error logged.
  Event<VideoPlayer&, const std::string&> errorReceived;

  VideoPlayer();
  ~VideoPlayer() override;

  // Opens the clip and decodes its first frame in the background.
  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Prepares first when needed; resumes after Pause; after the end of a pass that did not
  // loop, plays the clip again from the start.
  void Play();
  // Keeps the frame and the playback time.
  void Pause();
  // Releases the decoder: not prepared, not playing, time 0, frame -1.
  void Stop();
  bool isPlaying() const { return playing_; }

  // Playback position in seconds. Setting it moves to the frame that covers that time
  // (0 goes back to the start); the frame changes at the next hand-over.
  double time() const { return time_; }
  void SetTime(double seconds);
  // The index of the frame in the texture; -1 until the first frame is there.
  long frame() const { return frame_; }
  // Known once prepared (0 before).
  long frameCount() const;
  double frameRate() const;
  double length() const;
  int width() const;
  int height() const;

  // The frames' texture (row 0 at the bottom); none until the first frame.
  std::shared_ptr<Texture> texture() const { return texture_; }

  // The path a URL names: "file://" forms become paths, anything else is kept.
  static std::string PathFromUrl(const std::string& url);

  void Awake() override;
  void OnDestroy() override;

  // Used by the engine's video system once per frame.
  void HandOver();
  void DrawOverlay(RenderDevice& device, int screenWidth, int screenHeight);

 private:
  struct Info;
  void StartDecoder();
  void ReleaseDecoder();
  void Fail(const std::string& message);
  bool FinishPrepare();
  void ApplyToRenderer();

  std::unique_ptr<VideoDecoder> decoder_;
  std::unique_ptr<Info> info_;
  std::string preparedUrl_;
  std::shared_ptr<Texture> texture_;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  bool ended_ = false;  // a pass ended without looping
  bool waitLogged_ = false;
  int prepareFrame_ = 0;
  double time_ = 0;
  long frame_ = -1;
};

}  // namespace engine
