/*
 * Plays one clip at a time on a persistent object that holds a VideoPlayer and a host behaviour.
 * Play sets both up, pauses the app and starts the player. The player's end and error events, and
 * a cancelling input seen in the host's Update, all lead to End, which tears the object down,
 * resumes the app and passes the operation to Finish. A static Ref to the host tells isPlaying
 * whether a movie is running.
 */
#include "engine/video/full_screen_movie.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/stage.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/video/video_player.h"

namespace engine {

// The object that carries a playing full-screen movie: ends it at the clip's end, on an
// error or on a cancelling input.
class FullScreenMovieHost : public Behaviour {
 public:
  std::shared_ptr<FullScreenMovieOperation> op;
  bool cancellable = true;
  bool pausedTheApp = false;

  void Update() override {
    if (!cancellable) return;
    bool pressed = Input::GetKeyDown(KeyCode::Escape) || Input::GetMouseButtonDown(0);
    for (const Touch& touch : Input::touches())
      pressed = pressed || touch.phase == TouchPhase::Began;
    if (pressed) End(true, "");
  }

  void End(bool cancelled, const std::string& error) {
    // More than one trigger can arrive for a movie, such as an error and a press; the first
    // decides the outcome.
    if (ended_) return;
    ended_ = true;
    // The operation and the flag are copied to locals, so nothing after Destroy reads this host's
    // members.
    auto keep = op;
    bool resume = pausedTheApp;
    if (auto* player = GetComponent<VideoPlayer>()) player->Stop();
    Destroy(&sceneObject());
    if (resume)
      if (Engine* engine = Engine::Current()) engine->SetApplicationPaused(false);
    FullScreenMovie::Finish(keep, cancelled, error);
  }

 private:
  bool ended_ = false;
};

namespace {
Ref<FullScreenMovieHost>& CurrentHost() {
  static Ref<FullScreenMovieHost> host;
  return host;
}
}  // namespace

bool FullScreenMovie::isPlaying() {
  return CurrentHost().get() != nullptr && !CurrentHost()->IsDestroying();
}

void FullScreenMovie::Finish(const std::shared_ptr<FullScreenMovieOperation>& op, bool cancelled,
                             const std::string& error) {
  // A null or finished operation is ignored. The results are stored before the callback runs, so
  // it already sees the operation as done.
  if (!op || op->done_) return;
  op->done_ = true;
  op->cancelled_ = cancelled;
  op->error_ = error;
  if (auto call = std::move(op->onComplete_))
    Guarded("a full-screen movie's completion", nullptr, call);
}

std::shared_ptr<FullScreenMovieOperation> FullScreenMovie::Play(const std::string& url,
                                                                const Color& background,
                                                                bool cancellable,
                                                                std::function<void()> onComplete) {
  auto op = std::make_shared<FullScreenMovieOperation>();
  op->onComplete_ = std::move(onComplete);
  Engine* engine = Engine::Current();
  if (!engine || isPlaying()) {
    std::string why = !engine ? "no engine is running" : "another full-screen movie is playing";
    Log::Error("FullScreenMovie cannot play \"" + url + "\": " + why);
    // On this path the completion callback runs before Play returns.
    Finish(op, false, why);
    return op;
  }

  SceneObject* object = SceneObject::Create("FullScreenMovie");
  DontDestroyOnLoad(object);
  auto* host = object->AddComponent<FullScreenMovieHost>();
  host->op = op;
  host->cancellable = cancellable;
  CurrentHost() = Ref<FullScreenMovieHost>(host);

  auto* player = object->AddComponent<VideoPlayer>();
  player->url = url;
  player->renderMode = VideoRenderMode::CameraNearPlane;
  player->timeUpdateMode = VideoTimeUpdateMode::UnscaledGameTime;
  player->overlayBackground = Color(background.r, background.g, background.b, 1.0f);
  // The handlers hold a Ref, not a raw pointer, so an event that comes after the host is gone does
  // nothing.
  Ref<FullScreenMovieHost> hostRef(host);
  player->loopPointReached.Add([hostRef](VideoPlayer&) {
    if (auto* h = hostRef.get()) h->End(false, "");
  });
  player->errorReceived.Add([hostRef](VideoPlayer&, const std::string& message) {
    if (auto* h = hostRef.get()) h->End(false, message);
  });

  if (!engine->applicationPaused()) {
    // Set before the pause, so an End reached while the app is being paused would still resume it.
    host->pausedTheApp = true;
    engine->SetApplicationPaused(true);
  }
  // Pausing runs other behaviours' code, so the host is checked again before its player is used.
  if (hostRef) player->Play();
  return op;
}

}  // namespace engine
