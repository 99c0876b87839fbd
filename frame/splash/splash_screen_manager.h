// SplashScreenManager: the first scene's layer. Notes the open time (and the gift after a
// long absence), creates the persistent error panel and screen scaler, plays the intro clip
// once, runs the start-up chain when it ends, asks the push question on the first start,
// then loads "HomeScreen" when a profile is selected, else "ProfileScreen".
//
// The scene must not also start the chain by itself (an ApplicationStartingManager with
// initializeOnStart): the chain fires only the subscribers of the moment it starts, so the
// splash would never go on. An intro that cannot be played counts as ended.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "toolkit/widgets/ui_layer.h"

namespace engine {
class VideoPlayer;
}
class PushNotificationPanelLogic;

class SplashScreenManager : public UILayer {
 public:
  static constexpr const char* kIntroPath = "/Intro/Zibbo_logo.mp4";

  engine::Ref<PushNotificationPanelLogic> pushNotificationPanel;
  bool pushEnabled = true;
  engine::Ref<engine::VideoPlayer> videoPlayer;

  // Tests set the wall clock; none means the system clock.
  static inline std::function<std::chrono::system_clock::time_point()> clockForTests;

  void OnStartCore() override;
  void OnDestroyCore() override;

  void InitializeApplicationStartingManager(engine::VideoPlayer& player);
  void StartChecks();
  engine::Routine OpenChooseCharacterPanel();
  engine::Routine LoadLevelDelayed(std::string levelName);

 private:
  void OnPushAnswer(bool result);
  void IntroEnded();

  bool introEnded_ = false;
  int endListener_ = 0;
  int errorListener_ = 0;
};
