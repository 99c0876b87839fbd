#include "toolkit/video/video_clip_state_machine.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "toolkit/video/engine_clip_player.h"

using engine::Log;

void VideoClipStateMachine::Start() {
  if (MakePlayers()) started_ = true;
  if (started_ && playAutomatically && currentState_) PlayState(&*currentState_);
}

bool VideoClipStateMachine::MakePlayers() {
  if (!playerFactory_) {
    playerFactory_ = [](engine::SceneObject& object) {
      return EngineClipPlayer::Make(object, VIDEO_MATERIAL_SHADER);
    };
  }
  engine::SceneObject* slave = slavePlayerGameObj.get();
  if (!slave) {
    Log::Error("VideoClipStateMachine needs slavePlayerGameObj, the object of its second player",
               this);
    return false;
  }
  std::shared_ptr<ClipPlayer> first = playerFactory_(sceneObject());
  std::shared_ptr<ClipPlayer> second = playerFactory_(*slave);
  if (!first || !second) return false;
  currentMediaPlayer_ = MediaPlayer{engine::Ref<engine::SceneObject>(&sceneObject()), first};
  nextMediaPlayer_ = MediaPlayer{engine::Ref<engine::SceneObject>(slave), second};
  engine::Ref<VideoClipStateMachine> self(this);
  for (const std::shared_ptr<ClipPlayer>& player : {first, second}) {
    const ClipPlayer* reporter = player.get();
    player->SetPrepareCompletedListener([self, reporter] {
      if (auto* machine = self.get()) machine->OnPrepared(reporter);
    });
    player->SetLoopPointReachedListener([self, reporter] {
      if (auto* machine = self.get()) machine->OnClipEnd(reporter);
    });
  }
  return true;
}

void VideoClipStateMachine::RegisterStates(const std::vector<ClipState>& states) {
  RegisterStates(true, states);
}

void VideoClipStateMachine::RegisterStates(bool autoPlay, const std::vector<ClipState>& states) {
  if (states.empty()) {
    Log::Error("VideoClipStateMachine.RegisterStates needs at least one Clip State", this);
    return;
  }
  playAutomatically = autoPlay;
  currentState_ = states.front();
  for (const ClipState& state : states) states_.insert_or_assign(state.Name(), state);
  if (started_ && playAutomatically && currentState_) PlayState(&*currentState_);
}

void VideoClipStateMachine::PlayState(const std::string& stateName) {
  auto it = states_.find(stateName);
  if (it == states_.end()) throw UnknownClipStateError(stateName);
  currentState_ = it->second;
  PlayState(&*currentState_);
}

void VideoClipStateMachine::PlayState(const ClipState* requested) {
  if (!requested) {
    Log::Error("Cannot play Clip State: Clip State is null.", this);
    return;
  }
  if (!currentMediaPlayer_) {
    Log::Error(
        "Cannot play Clip State: the current media player is missing. The object of the "
        "VideoClipStateMachine may be inactive, or the component not yet initialized.",
        this);
    return;
  }
  // The state may be currentState_ itself, which the steps below do not replace.
  const ClipState state = *requested;
  stopped_ = false;

  ClipPlayer& current = *currentMediaPlayer_->videoPlayer;
  ClipPlayer& next = *nextMediaPlayer_->videoPlayer;
  if (current.url() == state.ClipPath()) {
    current.SetLooping(state.IsLoop());
    if (IsPreparing(&current)) return;
    if (current.isPlaying()) {
      current.SetTime(0);
      return;
    }
    if (current.isPrepared()) {
      PlayMediaPlayer(*currentMediaPlayer_, *nextMediaPlayer_);
      return;
    }
    // Neither preparing, playing nor prepared (stopped, or its prepare failed): prepare it
    // again where it is; the prepared handler then plays it without a swap.
    Prepare(current);
    return;
  }

  next.SetLooping(state.IsLoop());
  if (next.url() == state.ClipPath()) {
    if (IsPreparing(&next)) return;
    if (next.isPlaying()) {
      next.SetTime(0);
      return;
    }
    if (next.isPrepared()) {
      // It is about to be shown: it becomes the current player, as after a prepare.
      SwapPlayers();
      PlayMediaPlayer(*currentMediaPlayer_, *nextMediaPlayer_);
      return;
    }
  } else {
    next.SetUrl(state.ClipPath());
  }
  Prepare(next);
}

void VideoClipStateMachine::Prepare(ClipPlayer& player) {
  player.Prepare();
  preparing_.insert(&player);
  lastPrepare_[&player] = ++prepares_;
}

void VideoClipStateMachine::SwapPlayers() {
  engine::SceneObject* a = currentMediaPlayer_->gameObject.get();
  engine::SceneObject* b = nextMediaPlayer_->gameObject.get();
  if (a && b) {
    engine::Vector3 pa = a->transform().position();
    a->transform().SetPosition(b->transform().position());
    b->transform().SetPosition(pa);
  }
  std::swap(currentMediaPlayer_, nextMediaPlayer_);
}

void VideoClipStateMachine::OnPrepared(const ClipPlayer* reporter) {
  // A prepare that was cancelled by Stop, or that nobody asked for, changes nothing.
  if (stopped_ || !IsPreparing(reporter) || !currentMediaPlayer_) return;
  if (nextMediaPlayer_->videoPlayer.get() == reporter) SwapPlayers();
  PlayMediaPlayer(*currentMediaPlayer_, *nextMediaPlayer_);
}

void VideoClipStateMachine::PlayMediaPlayer(MediaPlayer toPlay, MediaPlayer toStop) {
  preparing_.insert(toPlay.videoPlayer.get());
  toPlay.videoPlayer->Play();
  if (paused_) toPlay.videoPlayer->Pause();
  int id = nextTransition_++;
  transitions_[id] = Transition{toPlay.videoPlayer, toStop.videoPlayer, prepares_};
  StartRoutine(ShowWhenFirstFrame(id));
}

engine::Routine VideoClipStateMachine::ShowWhenFirstFrame(int transition) {
  // The predicate captures nothing that owns: see the note in the header.
  co_await engine::Until([this, transition] {
    auto found = transitions_.find(transition);
    return found == transitions_.end() || found->second.toPlay->frame() >= 0;
  });
  auto it = transitions_.find(transition);
  if (it == transitions_.end()) co_return;  // ended by Stop
  Transition t = std::move(it->second);
  transitions_.erase(it);
  t.toPlay->SetRendererEnabled(true);
  if (t.toStop != t.toPlay) {
    t.toStop->SetRendererEnabled(false);
    // A clip asked for while this one waited for its picture may be preparing on the player
    // it replaces: that prepare goes on, and its own change follows.
    const auto asked = lastPrepare_.find(t.toStop.get());
    if (asked == lastPrepare_.end() || asked->second <= t.prepares) {
      t.toStop->Stop();
      // A prepare it had begun is over with the stop.
      preparing_.erase(t.toStop.get());
    }
  }
  preparing_.erase(t.toPlay.get());
}

void VideoClipStateMachine::OnClipEnd(const ClipPlayer* reporter) {
  if (stopped_ || !currentState_ || !currentMediaPlayer_) return;
  // The player being replaced may still reach its end before the new picture is up; only
  // the current player's clip decides what follows.
  if (currentMediaPlayer_->videoPlayer.get() != reporter) return;
  const std::optional<std::string>& nextName = currentState_->NextClipName();
  if (nextName && !nextName->empty()) {
    auto it = states_.find(*nextName);
    if (it != states_.end()) {
      currentState_ = it->second;
      PlayState(&*currentState_);
      return;
    }
  }
  if (disableRendererWhenClipEnd) currentMediaPlayer_->videoPlayer->SetRendererEnabled(false);
}

void VideoClipStateMachine::Stop() {
  stopped_ = true;
  transitions_.clear();
  for (auto* media : {&nextMediaPlayer_, &currentMediaPlayer_}) {
    if (!*media) continue;
    (*media)->videoPlayer->Stop();
    (*media)->videoPlayer->SetRendererEnabled(false);
  }
  StopAllRoutines();
  paused_ = false;
  // Otherwise a later PlayState of a clip that was preparing would wait for it forever.
  preparing_.clear();
}

void VideoClipStateMachine::Pause() {
  if (!currentMediaPlayer_) return;
  paused_ = true;
  currentMediaPlayer_->videoPlayer->Pause();
  // During a change of clip the former picture still plays until the new one is up.
  if (nextMediaPlayer_->videoPlayer->isPlaying()) nextMediaPlayer_->videoPlayer->Pause();
}

void VideoClipStateMachine::Resume() {
  // Without the Pause check a clip that ended without a successor would start again.
  if (!currentMediaPlayer_ || stopped_ || !paused_) return;
  paused_ = false;
  currentMediaPlayer_->videoPlayer->Play();
}
