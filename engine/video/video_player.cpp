/*
 * Moves decoded video frames into a texture once per engine frame and shows that texture on a mesh
 * or over the screen. Awake registers the player with a VideoSystem, which calls HandOver in the
 * animation phase and DrawOverlay in the render phase. Prepare starts a decoder; HandOver waits
 * for it through FinishPrepare, then advances time_ and pops the queued items that are due. Play,
 * Pause and SetTime mostly set flags that the next HandOver acts on. ReleaseDecoder is the common
 * reset behind Prepare, Stop, Fail and OnDestroy.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/math/matrix4x4.h"
#include "engine/platform/screen.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/shader.h"
#include "engine/runtime/engine.h"
#include "engine/time/time.h"
#include "engine/video/video_decoder.h"

namespace engine {
namespace {

// Slack in seconds for comparing summed frame deltas with frame times: three steps of 1/30 may add
// up to slightly less than 0.1, and the frame starting at 0.1 must still count as due.
constexpr double kTimeEpsilon = 1e-6;

// One per engine: hands frames over to every live player in the animation phase and draws
// the screen overlays after the cameras. Players are held by handle, so a player destroyed
// by another's listener is skipped, never reached.
class VideoSystem : public EngineSystem {
 public:
  explicit VideoSystem(Engine& engine) : engine_(&engine) {}

  std::vector<PhaseSlot> Phases() const override {
    return {{FramePhase::Animation, system_order::kVideoHandOver},
            {FramePhase::Render, system_order::kVideoOverlay}};
  }
  void RunPhase(FramePhase phase) override {
    if (phase == FramePhase::Animation)
      HandOverAll();
    else
      DrawAll();
  }

  void Add(VideoPlayer* player) { players_.emplace_back(player); }
  void Remove(VideoPlayer* player) {
    // Handles whose player is already gone are swept out along with the one asked for.
    std::erase_if(players_, [player](const Ref<VideoPlayer>& p) {
      return p.get() == nullptr || p.get() == player;
    });
  }

 private:
  void HandOverAll() {
    std::erase_if(players_, [](const Ref<VideoPlayer>& p) { return p.get() == nullptr; });
    // Iterates over a copy, because a listener run by HandOver may create or destroy players and
    // so change players_ in mid-loop.
    auto players = players_;
    for (auto& ref : players) {
      if (VideoPlayer* p = ref.get()) Guarded("the video hand-over", p, [&] { p->HandOver(); });
    }
  }
  void DrawAll() {
    RenderDevice& device = engine_->renderDevice();
    auto players = players_;
    for (auto& ref : players) {
      if (VideoPlayer* p = ref.get())
        Guarded("the video overlay", p,
                [&] { p->DrawOverlay(device, Screen::width(), Screen::height()); });
    }
  }

  Engine* engine_;
  std::vector<Ref<VideoPlayer>> players_;
};

std::shared_ptr<Material> OverlayMaterial() {
  // Held weakly, so players that draw overlays share one material, which lives as long as some
  // player's Info holds it; the next request after that builds a new one.
  static std::weak_ptr<Material> cached;
  auto material = cached.lock();
  if (!material) {
    material = std::make_shared<Material>(Shader::Find(Shader::kSpriteDefault));
    material->name = "Video overlay";
    cached = material;
  }
  return material;
}

}  // namespace

struct VideoPlayer::Info {
  VideoInfo video;
  // Weak: the engine destroys its systems before the players on its stage.
  std::weak_ptr<VideoSystem> system;
  std::shared_ptr<Material> overlayMaterial;
  bool showing = false;      // a frame of the current stretch of playback is in the texture
  bool seekPending = false;  // SetTime asked for a frame that is not shown yet
};

VideoPlayer::VideoPlayer() : info_(std::make_unique<Info>()) {}

VideoPlayer::~VideoPlayer() {
  // Covers a player destroyed without OnDestroy; after OnDestroy the pointer is already reset and
  // this does nothing.
  if (auto system = info_->system.lock()) system->Remove(this);
  decoder_.reset();
}

std::string VideoPlayer::PathFromUrl(const std::string& url) {
  static constexpr std::string_view kScheme = "file://";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return url;
  std::string rest = url.substr(kScheme.size());
  // "file://localhost/abs" names the local host.
  if (rest.compare(0, 10, "localhost/") == 0) rest = rest.substr(9);
  if (rest.empty() || rest[0] != '/') return rest;
  size_t first = rest.find_first_not_of('/');
  return first == std::string::npos ? "/" : "/" + rest.substr(first);
}

void VideoPlayer::Awake() {
  if (Engine* engine = Engine::Current()) {
    engine->System<VideoSystem>().Add(this);
    info_->system = engine->WeakSystem<VideoSystem>();
  }
  if (playOnAwake) Play();
}

void VideoPlayer::OnDestroy() {
  if (auto system = info_->system.lock()) system->Remove(this);
  info_->system.reset();
  ReleaseDecoder();
}

long VideoPlayer::frameCount() const {
  return prepared_ ? info_->video.frameCount : 0;
}
double VideoPlayer::frameRate() const {
  return prepared_ ? info_->video.frameRate : 0;
}
double VideoPlayer::length() const {
  return prepared_ ? info_->video.length : 0;
}
int VideoPlayer::width() const {
  return prepared_ ? info_->video.width : 0;
}
int VideoPlayer::height() const {
  return prepared_ ? info_->video.height : 0;
}

void VideoPlayer::StartDecoder() {
  decoder_ = std::make_unique<VideoDecoder>(PathFromUrl(url));
  // Remembered so that Prepare and Play notice when url has been changed since.
  preparedUrl_ = url;
  preparing_ = true;
  prepared_ = false;
  waitLogged_ = false;
  prepareFrame_ = Time::frameCount();
}

// Leaves texture_ alone, so a renderer keeps the last picture, while frame_ = -1 stops DrawOverlay
// from drawing it.
void VideoPlayer::ReleaseDecoder() {
  decoder_.reset();
  preparing_ = false;
  prepared_ = false;
  playing_ = false;
  playWhenPrepared_ = false;
  ended_ = false;
  time_ = 0;
  frame_ = -1;
  info_->showing = false;
  info_->seekPending = false;
}

void VideoPlayer::Prepare() {
  if ((preparing_ || prepared_) && preparedUrl_ == url) return;
  ReleaseDecoder();
  StartDecoder();
}

void VideoPlayer::Play() {
  if (!prepared_ || preparedUrl_ != url) {
    Prepare();
    // Set after Prepare, since the ReleaseDecoder inside it clears this flag. FinishPrepare turns
    // it into playing_ once the clip is open.
    playWhenPrepared_ = true;
    return;
  }
  if (ended_) {
    // The decoder has already queued the next pass from the start.
    ended_ = false;
    time_ = 0;
    // With showing off, HandOver takes the first frame of the new pass whatever its start time and
    // holds the clock until then.
    info_->showing = false;
  }
  playing_ = true;
}

void VideoPlayer::Pause() {
  playing_ = false;
  playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
  ReleaseDecoder();
}

void VideoPlayer::SetTime(double seconds) {
  if (!prepared_ || !decoder_) return;
  // Asking for 12 s in a 10 s clip gives 10. The inner max keeps the upper bound from falling
  // below the lower one, which std::clamp requires.
  double target = std::clamp(seconds, 0.0, std::max(0.0, info_->video.length));
  decoder_->Seek(target);
  time_ = target;
  ended_ = false;
  info_->showing = false;
  // Lets HandOver fetch the new frame even while paused.
  info_->seekPending = true;
}

void VideoPlayer::Fail(const std::string& message) {
  // Built before the release, because the message FinishPrepare passes comes from the decoder that
  // ReleaseDecoder destroys. The event comes last, as a listener may destroy this player.
  std::string text = "VideoPlayer cannot play \"" + url + "\": " + message;
  ReleaseDecoder();
  Log::Error(text, this);
  errorReceived.Invoke(*this, text);
}

// Returns true only when the clip is open and the player has survived its prepareCompleted
// listeners. On false HandOver must return without touching a member.
bool VideoPlayer::FinishPrepare() {
  VideoDecoder::OpenState state = decoder_->WaitOpened(kDecoderWaitSeconds);
  if (state == VideoDecoder::OpenState::Pending) {
    if (!waitLogged_) Log::Warning("VideoPlayer is still opening \"" + url + "\"", this);
    waitLogged_ = true;
    return false;
  }
  if (state == VideoDecoder::OpenState::Failed) {
    Fail(decoder_->error());
    return false;
  }
  info_->video = decoder_->info();
  preparing_ = false;
  prepared_ = true;
  // The play request is settled before the listeners run, so a Pause or Stop made by one of them
  // holds.
  bool play = playWhenPrepared_;
  playWhenPrepared_ = false;
  if (play) playing_ = true;
  Ref<VideoPlayer> self(this);
  prepareCompleted.Invoke(*this);
  return self.get() != nullptr;
}

void VideoPlayer::HandOver() {
  if (!isActiveAndEnabled()) return;
  if (preparing_) {
    // Never in the frame that asked: listeners rely on hearing of it later.
    if (Time::frameCount() <= prepareFrame_ || !decoder_) return;
    if (!FinishPrepare()) return;
  }
  // Checked again because a prepareCompleted listener may have stopped the player or started
  // another clip.
  if (!decoder_ || !prepared_) return;
  if (!playing_ && !info_->seekPending) {
    ApplyToRenderer();
    return;
  }

  // The clock stands still until a frame is showing, so time spent waiting for the decoder after a
  // start or seek is not skipped in the clip.
  if (playing_ && info_->showing) {
    double delta = timeUpdateMode == VideoTimeUpdateMode::UnscaledGameTime
                       ? Time::unscaledDeltaTime()
                       : Time::deltaTime();
    time_ += delta;
  }
  DecodedItem latest;
  bool have = false;
  int passEnds = 0;
  std::string error;
  // Bounded so that a clip of zero-length passes cannot hold the frame.
  for (int guard = 0; guard < 100000; ++guard) {
    DecodedItem::Kind kind;
    double pts = 0, endTime = 0;
    if (!decoder_->Peek(kDecoderWaitSeconds, kind, pts, endTime)) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", kDecoderWaitSeconds);
      Log::Error("VideoPlayer: the decoder of \"" + url + "\" is more than " + seconds +
                     " s behind; the frame waits",
                 this);
      break;
    }
    if (kind == DecodedItem::Kind::Frame) {
      // The first frame after a start or seek is taken at once; later ones must be due. At time
      // 0.1 with frames at 0.067, 0.1 and 0.133 queued, the first two are popped, the second is
      // kept as latest, and the third stays queued.
      if ((have || info_->showing) && pts > time_ + kTimeEpsilon) break;
      latest = decoder_->Pop();
      have = true;
      continue;
    }
    if (kind == DecodedItem::Kind::Error) {
      error = decoder_->Pop().error;
      break;
    }
    // The end of a pass.
    if (!playing_ || time_ + kTimeEpsilon < endTime) break;
    decoder_->Pop();
    ++passEnds;
    if (isLooping) {
      // Carries the overshoot into the next pass so that loops do not drift: time 2.5 in a looping
      // 1 s clip becomes 1.5, then 0.5, with two pass ends counted.
      time_ = std::max(0.0, time_ - endTime);
      continue;
    }
    playing_ = false;
    ended_ = true;
    time_ = endTime;
    break;
  }

  if (have) {
    const VideoInfo& v = info_->video;
    if (!texture_ || texture_->width() != v.width || texture_->height() != v.height) {
      texture_ = std::make_shared<Texture>(v.width, v.height);
      texture_->name = "VideoPlayer " + sceneObject().name;
    }
    texture_->SetPixels32(std::move(latest.pixels));
    texture_->Apply();
    frame_ = latest.index;
    info_->showing = true;
    // Cleared only once a frame has arrived, so a seek whose wait timed out is tried again at the
    // next hand-over.
    info_->seekPending = false;
  }
  ApplyToRenderer();

  // Events are raised after the texture and state are settled, once per finished pass. A listener
  // may destroy the player, so the handle is tested before any member is used again.
  Ref<VideoPlayer> self(this);
  for (int i = 0; i < passEnds; ++i) {
    loopPointReached.Invoke(*this);
    if (!self) return;
  }
  if (!error.empty()) Fail(error);
}

void VideoPlayer::ApplyToRenderer() {
  if (renderMode != VideoRenderMode::MaterialOverride || !texture_) return;
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  if (!renderer->sharedMaterial)
    renderer->sharedMaterial = std::make_shared<Material>(Shader::Find(Shader::kUnlitTransparent));
  // Runs at every hand-over, so material() and SetTexture are reached only when the property holds
  // a different texture.
  if (renderer->sharedMaterial->GetTexture(targetMaterialProperty) != texture_)
    renderer->material()->SetTexture(targetMaterialProperty, texture_);
}

void VideoPlayer::DrawOverlay(RenderDevice& device, int screenWidth, int screenHeight) {
  if (renderMode != VideoRenderMode::CameraNearPlane || !texture_ || frame_ < 0 ||
      !isActiveAndEnabled() || !device.Draws() || screenWidth <= 0 || screenHeight <= 0)
    return;
  if (!info_->overlayMaterial) info_->overlayMaterial = OverlayMaterial();
  const Material* material = info_->overlayMaterial.get();

  device.SetViewport({0, 0, screenWidth, screenHeight});
  // Over everything: nothing drawn by the cameras may hide the movie.
  device.Clear(false, true, Color::clear());
  const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
  const std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Vector2> uv2(4, Vector2::zero());
  // The view-projection is the identity, so positions are already clip coordinates: sx and sy are
  // half extents, and 1 reaches the screen edge.
  auto quad = [&](float sx, float sy, Color32 color, const Texture* texture) {
    std::vector<Vector3> positions = {{-sx, -sy, -1}, {sx, -sy, -1}, {sx, sy, -1}, {-sx, sy, -1}};
    std::vector<Color32> colors(4, color);
    DrawCommand command;
    command.material = material;
    command.texture = texture;
    command.viewProjection = Matrix4x4::identity();
    command.positions = positions;
    command.colors = colors;
    command.uv = uv;
    command.uv2 = uv2;
    command.indices = indices;
    device.Draw(command);
  };
  if (overlayBackground.a > 0) quad(1, 1, Color32(overlayBackground), nullptr);
  float videoAspect = static_cast<float>(texture_->width()) / std::max(1, texture_->height());
  float screenAspect = static_cast<float>(screenWidth) / screenHeight;
  // The longer side fills the screen and the other shrinks. A 320x240 clip on a 1920x1080 screen
  // gives 1.333 / 1.778, so sx = 0.75 with sy = 1, leaving bars left and right.
  float sx = 1, sy = 1;
  if (videoAspect > screenAspect)
    sy = screenAspect / videoAspect;
  else
    sx = videoAspect / screenAspect;
  quad(sx, sy, Color32(255, 255, 255, 255), texture_.get());
}

}  // namespace engine
