/*
 * Carries the first scene from its opening to the next scene load through a chain of callbacks and
 * routines. OnStartCore plays the clip or gives up on it, and both ways meet in IntroEnded, which
 * starts the start-up chain a single time. The chain's event leads to StartChecks, which asks the
 * push question or applies the stored answer. Both branches end in OpenChooseCharacterPanel, which
 * picks the scene that LoadLevelDelayed loads. Stored preferences carry the open time and the push
 * answer from one run to the next.
 */
#include "frame/splash/splash_screen_manager.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "engine/video/video_player.h"
#include "frame/application_management/application_starting_manager.h"
#include "frame/date_time.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/plugin/push_notification_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "frame/splash/push_notification_panel_logic.h"
#include "frame/splash/splash_screen_components.h"
#include "toolkit/widgets/screen_scaler_fix.h"

using BrasswickStudios::ApplicationManagement::ApplicationStartingManager;

namespace {

constexpr double kGiftAfterDays = 4.0;

std::chrono::system_clock::time_point Now() {
  return SplashScreenManager::clockForTests ? SplashScreenManager::clockForTests()
                                            : std::chrono::system_clock::now();
}

}  // namespace

void SplashScreenManager::OnStartCore() {
  engine::Time::SetTargetFrameRate(60);
  UILayer::OnStartCore();

  const auto now = Now();
  // Starting from now makes a first run, or one with an unreadable date, count as 0 days away, so
  // it gets no gift.
  auto last = now;
  if (engine::Prefs::HasKey("LastOpenTime")) {
    const std::string stored = engine::Prefs::GetString("LastOpenTime");
    if (auto parsed = DateTimeText::ParseSortable(stored))
      last = *parsed;
    else
      engine::Log::Warning("The stored LastOpenTime '" + stored +
                           "' is not a date; counted as now");
  }
  // Overwrites the stored time, so it has to come after the read above.
  engine::Prefs::SetString("LastOpenTime", DateTimeText::FormatSortable(now));
  const double days = std::chrono::duration<double>(now - last).count() / 86400.0;
  char text[64];
  std::snprintf(text, sizeof text, "Last open time in days:%g", days);
  engine::Log::Info(text);
  // Strictly more than four days: 432000 seconds give 5 days and the gift, exactly 4 days give
  // none.
  if (days > kGiftAfterDays) {
    engine::Prefs::SetInt("SpecialGiftEnabled", 1);
    engine::Log::Info("Gift enabled");
  }
  iPhoneSpeaker::ForceToSpeaker();
  Singleton<ErrorPanelManager>::Instance();
  Singleton<ScreenScalerFix>::Instance();

  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) {
    engine::Log::Error(
        "SplashScreenManager has no video player; the start goes on without the intro", this);
    IntroEnded();
    return;
  }
  player->url = engine::Paths::StreamingAssetsPath() + kIntroPath;
  player->isLooping = false;
  if (!engine::Files::FileExists(player->url)) {
    engine::Log::Error(
        "The intro clip " + player->url + " is missing; the start goes on without it", this);
    IntroEnded();
    return;
  }
  // Owned by this layer: the player drops the listeners if the splash goes first.
  endListener_ = player->loopPointReached.Add(
      *this, [this](engine::VideoPlayer& p) { InitializeApplicationStartingManager(p); });
  errorListener_ =
      player->errorReceived.Add(*this, [this](engine::VideoPlayer& p, const std::string&) {
        // The player has logged why; an intro that cannot play counts as ended.
        if (!introEnded_) InitializeApplicationStartingManager(p);
      });
  player->Play();
}

// Both listeners go together, so neither a later end nor a later error of the clip calls this
// layer again.
void SplashScreenManager::InitializeApplicationStartingManager(engine::VideoPlayer& player) {
  player.loopPointReached.Remove(endListener_);
  player.errorReceived.Remove(errorListener_);
  IntroEnded();
}

void SplashScreenManager::IntroEnded() {
  // Each end of the clip would start the chain again.
  if (introEnded_) return;
  introEnded_ = true;
  ApplicationStartingManager::OnInitializeEvents.Add(*this, [this] { StartChecks(); });
  ApplicationStartingManager::Initialize();
}

void SplashScreenManager::StartChecks() {
  if (pushEnabled && !engine::Prefs::HasKey("PushQuestion")) {
    isEnabled = false;
    // Stored before the answer is known: if the app closes with the question open, it is not asked
    // again, and the next start reads the missing answer as 0 and disables notifications.
    engine::Prefs::SetInt("PushQuestion", 1);
    PushNotificationPanelLogic* panel = pushNotificationPanel.get();
    if (!panel) {
      engine::Log::Error("SplashScreenManager has no push question panel", this);
      OnPushAnswer(false);
      return;
    }
    // The panel keeps this callback until it closes, so it holds a Ref and does nothing when the
    // splash has gone by then.
    panel->OpenPanel([self = engine::Ref<SplashScreenManager>(this)](bool result) {
      if (SplashScreenManager* s = self.get()) s->OnPushAnswer(result);
    });
    return;
  }
  if (pushEnabled) {
    auto plugin = Tollivar::PushNotificationPlugin::Instance();
    if (engine::Prefs::GetInt("PushNotificationsEnabled", 0) == 1)
      plugin->EnablePushNotifications();
    else
      plugin->DisablePushNotifications();
  }
  isEnabled = false;
  StartRoutine(OpenChooseCharacterPanel());
}

// Stores the answer, applies it at once and resumes the path to the next scene. A missing panel
// arrives here as a no.
void SplashScreenManager::OnPushAnswer(bool result) {
  engine::Prefs::SetInt("PushNotificationsEnabled", result ? 1 : 0);
  auto plugin = Tollivar::PushNotificationPlugin::Instance();
  if (result)
    plugin->EnablePushNotifications();
  else
    plugin->DisablePushNotifications();
  AnalyticsHelper::RegisterDesignEvent(
      {"PushNotification", result ? "Activate" : "Deactivate", "StartScreen"});
  StartRoutine(OpenChooseCharacterPanel());
}

engine::Routine SplashScreenManager::OpenChooseCharacterPanel() {
  co_await engine::Seconds(1);
  // Written only when absent, unlike LastOpenTime, which each start replaces.
  if (!engine::Prefs::HasKey("LastOpenDate"))
    engine::Prefs::SetFloat("LastOpenDate",
                            static_cast<float>(DateTimeText::OleAutomationDate(Now())));
  ProfileManager* profiles = Singleton<ProfileManager>::Instance();
  // Instance() can be null while the app quits; that counts as no selected profile.
  const bool selected = profiles && profiles->GetSelectedProfile();
  StartRoutine(LoadLevelDelayed(selected ? "HomeScreen" : "ProfileScreen"));
}

engine::Routine SplashScreenManager::LoadLevelDelayed(std::string levelName) {
  co_await engine::Seconds(1);
  engine::SceneManager::LoadScene(levelName);
}

void SplashScreenManager::OnDestroyCore() {
  // The listeners this layer added are dropped with it.
}
