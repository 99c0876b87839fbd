// The battle's view of its host: what the snowball scene's components report and ask.
// Each component looks the host up when it starts (FindSnowInterop) and keeps a weak
// handle, so a host that is gone is simply no longer told anything.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class ISnowMinigameManagerInterop {
 public:
  virtual ~ISnowMinigameManagerInterop() = default;
  virtual void IncrementOnTargetBallLaunchCount() = 0;
  virtual void IncrementMissedBallLaunchCount() = 0;
  virtual void IncrementCorrectCharaterBallHitCount() = 0;
  virtual void IncrementWrongCharaterBallHitCount() = 0;
  virtual void GameSessionStarted() = 0;
  virtual void GameSessionEnded(bool skipped) = 0;
  virtual bool IsPopupOpened() const = 0;
  virtual bool ShowTutorial() const = 0;
  virtual void TutorialEnded() = 0;
};

// Stands in for the host when the battle scene plays on its own: it ignores every report.
class FakeSnowMinigameInterop : public engine::Behaviour, public ISnowMinigameManagerInterop {
 public:
  bool showTutorial = false;

  void IncrementOnTargetBallLaunchCount() override {}
  void IncrementMissedBallLaunchCount() override {}
  void IncrementCorrectCharaterBallHitCount() override {}
  void IncrementWrongCharaterBallHitCount() override {}
  void GameSessionStarted() override {}
  void GameSessionEnded(bool) override {}
  bool IsPopupOpened() const override { return false; }
  bool ShowTutorial() const override { return showTutorial; }
  void TutorialEnded() override {}
};

// A weak handle on whichever behaviour implements the interface.
class SnowInteropRef {
 public:
  SnowInteropRef() = default;
  explicit SnowInteropRef(engine::Behaviour* host) : host_(host) {}
  ISnowMinigameManagerInterop* get() const {
    return dynamic_cast<ISnowMinigameManagerInterop*>(host_.get());
  }
  ISnowMinigameManagerInterop* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  engine::Ref<engine::Behaviour> host_;
};

// The first Minigame03Manager among the loaded objects, else the first
// FakeSnowMinigameInterop; none when neither exists.
SnowInteropRef FindSnowInterop();
