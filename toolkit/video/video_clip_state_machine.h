// VideoClipStateMachine: plays named clips one after another on two players that take
// turns, so that a clip change shows no cut: the next clip is prepared on the hidden player
// and replaces the picture from its first frame.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/shader.h"
#include "engine/time/routine.h"
#include "toolkit/video/clip_player.h"
#include "toolkit/video/clip_state.h"

// Thrown by PlayState(name) for a name that was never registered; nothing has changed.
class UnknownClipStateError : public std::out_of_range {
 public:
  explicit UnknownClipStateError(const std::string& name)
      : std::out_of_range("No Clip State named \"" + name + "\" is registered."), name(name) {}
  std::string name;
};

// One of the two players.
struct MediaPlayer {
  engine::Ref<engine::SceneObject> gameObject;
  std::shared_ptr<ClipPlayer> videoPlayer;
};

class VideoClipStateMachine : public engine::Behaviour {
 public:
  static constexpr const char* VIDEO_MATERIAL_SHADER = engine::Shader::kUnlitTransparent;

  // Scene fields.
  engine::Ref<engine::SceneObject> slavePlayerGameObj;
  bool disableRendererWhenClipEnd = false;
  bool playAutomatically = true;

  bool DisableRendererWhenClipEnd() const { return disableRendererWhenClipEnd; }
  void SetDisableRendererWhenClipEnd(bool value) { disableRendererWhenClipEnd = value; }

  // The same as RegisterStates(true, states).
  void RegisterStates(const std::vector<ClipState>& states);
  // Registers the states by name (a later one replaces an earlier one of the same name);
  // the first becomes the current state and, with `playAutomatically`, plays at once or,
  // before the first frame, at the first frame. An empty list logs an error and changes
  // nothing.
  void RegisterStates(bool playAutomatically, const std::vector<ClipState>& states);
  // Throws UnknownClipStateError for an unregistered name, with nothing changed.
  void PlayState(const std::string& stateName);
  // Logs an error and does nothing before the first frame (for example on an inactive
  // object).
  void PlayState(const ClipState* state);
  void PlayState(const ClipState& state) { PlayState(&state); }
  // Stops and hides both players; the machine can play again afterwards.
  void Stop();
  // Holds the player that is shown; a clip prepared while paused waits at its first frame.
  void Pause();
  // Continues what Pause held; nothing after Stop or without a Pause.
  void Resume();

  // Replaces how players are made from the two objects; call before the first frame.
  // The default wraps the engine VideoPlayer and MeshRenderer of each object.
  void SetPlayerFactory(ClipPlayerFactory factory) { playerFactory_ = std::move(factory); }

  // Read by tests and by code that shows the machine's state.
  const ClipState* currentState() const { return currentState_ ? &*currentState_ : nullptr; }
  const MediaPlayer* currentMediaPlayer() const {
    return currentMediaPlayer_ ? &*currentMediaPlayer_ : nullptr;
  }
  const MediaPlayer* nextMediaPlayer() const {
    return nextMediaPlayer_ ? &*nextMediaPlayer_ : nullptr;
  }
  bool isStarted() const { return started_; }
  bool isStopped() const { return stopped_; }
  bool isPaused() const { return paused_; }
  bool IsPreparing(const ClipPlayer* player) const { return preparing_.count(player) > 0; }

  void Start() override;

 private:
  bool MakePlayers();
  void OnPrepared(const ClipPlayer* reporter);
  void OnClipEnd(const ClipPlayer* reporter);
  void PlayMediaPlayer(MediaPlayer toPlay, MediaPlayer toStop);
  void SwapPlayers();
  // Takes only an id, and its wait captures no owning value: g++ 12 mishandles
  // class-type coroutine parameters and captured shared pointers here.
  engine::Routine ShowWhenFirstFrame(int transition);

  bool started_ = false;
  bool stopped_ = false;
  bool paused_ = false;
  std::optional<ClipState> currentState_;
  std::map<std::string, ClipState> states_;
  std::optional<MediaPlayer> currentMediaPlayer_;
  std::optional<MediaPlayer> nextMediaPlayer_;
  std::set<const ClipPlayer*> preparing_;
  // Asks the player to prepare its clip, counting the request.
  void Prepare(ClipPlayer& player);

  // A player waiting for its first frame, and the player it replaces; `prepares` counts the
  // prepares asked for when the transition began.
  struct Transition {
    std::shared_ptr<ClipPlayer> toPlay;
    std::shared_ptr<ClipPlayer> toStop;
    int prepares = 0;
  };
  std::map<int, Transition> transitions_;
  int nextTransition_ = 1;
  // The prepares asked for so far, and the count at each player's latest one.
  int prepares_ = 0;
  std::map<const ClipPlayer*, int> lastPrepare_;
  ClipPlayerFactory playerFactory_;
};
