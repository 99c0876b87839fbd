// A scripted ClipPlayer: the test decides when a prepare completes, when the first frame is
// up and when a pass ends; every call of the machine is counted.
#pragma once

#include <functional>
#include <string>

#include "toolkit/video/clip_player.h"

// No listener runs by itself, so a test must call the script methods at the bottom to move the
// machine on. The fields are public for reading the counts and for putting a player into a chosen
// state.
class FakeClipPlayer : public ClipPlayer {
 public:
  std::string urlValue;
  bool looping = false;
  bool prepared = false;
  bool playing = false;
  bool preparing = false;
  long frameValue = -1;
  bool renderer = true;
  int prepareCalls = 0;
  int playCalls = 0;
  int pauseCalls = 0;
  int stopCalls = 0;
  int setTimeCalls = 0;

  std::string url() const override { return urlValue; }
  // A new address drops the prepared clip. A test that wants a clip already prepared writes
  // urlValue and prepared directly.
  void SetUrl(const std::string& url) override {
    urlValue = url;
    prepared = false;
  }
  bool isLooping() const override { return looping; }
  void SetLooping(bool value) override { looping = value; }
  void Prepare() override {
    ++prepareCalls;
    preparing = true;
  }
  bool isPrepared() const override { return prepared; }
  bool isPlaying() const override { return playing; }
  void Play() override {
    ++playCalls;
    playing = true;
  }
  void Pause() override {
    ++pauseCalls;
    playing = false;
  }
  void Stop() override {
    ++stopCalls;
    // Stopping also unloads the clip, so Prepare is needed again; renderer and looping stay as
    // they are.
    playing = prepared = preparing = false;
    frameValue = -1;
  }
  void SetTime(double) override { ++setTimeCalls; }
  long frame() const override { return frameValue; }
  void SetRendererEnabled(bool enabled) override { renderer = enabled; }
  bool rendererEnabled() const override { return renderer; }
  void SetPrepareCompletedListener(std::function<void()> listener) override {
    onPrepared = std::move(listener);
  }
  void SetLoopPointReachedListener(std::function<void()> listener) override {
    onLoop = std::move(listener);
  }

  // Script.
  void CompletePrepare() {
    // The flags change before the listener runs, so the listener finds a prepared player. There is
    // no check for an earlier Prepare, which lets a test send a late or unasked completion.
    preparing = false;
    prepared = true;
    if (onPrepared) onPrepared();
  }
  void ShowFirstFrame() { frameValue = 0; }
  void EndPass() {
    if (onLoop) onLoop();
  }

  std::function<void()> onPrepared;
  std::function<void()> onLoop;
};
