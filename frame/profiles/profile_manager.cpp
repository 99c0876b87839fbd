#include "frame/profiles/profile_manager.h"

#include <chrono>
#include <exception>
#include <memory>

#include "engine/core/log.h"
#include "engine/storage/prefs.h"
#include "frame/profiles/profiles_xml.h"

namespace {

constexpr const char* kProfilesKey = "ProfilesInfo";
constexpr const char* kUnreadableProfilesKey = "ProfilesInfo.unreadable";
constexpr const char* kActiveProfileKey = "ActiveProfileInfoName";

}  // namespace

void ProfileManager::Initialize() {
  if (isInitialized) return;
  // Set first, so a failed read is not repeated in this run.
  isInitialized = true;

  if (engine::Prefs::HasKey(kProfilesKey)) {
    std::string stored = engine::Prefs::GetString(kProfilesKey);
    try {
      profiles = ProfilesXml::Read(stored);
    } catch (const std::exception& error) {
      // The next save replaces the stored value with the defaults: keep the only copy of
      // the children's records first.
      engine::Prefs::SetString(kUnreadableProfilesKey, stored);
      engine::Log::Error(std::string("The stored profiles could not be read (") + error.what() +
                             "); they were kept under \"" + kUnreadableProfilesKey +
                             "\" and the default profiles are used.",
                         this);
    }
  }
  if (engine::Prefs::HasKey(kActiveProfileKey))
    activeProfileUniqueName = engine::Prefs::GetString(kActiveProfileKey);
  if (!profiles) profiles = GenerateDefaultProfiles();
}

std::vector<ProfileInfo>& ProfileManager::GetProfiles() {
  Initialize();
  return *profiles;
}

ProfileInfo* ProfileManager::GetSelectedProfile() {
  Initialize();
  // No selected name selects nothing, not a stored profile that lacks a name.
  if (!activeProfileUniqueName) return nullptr;
  for (ProfileInfo& profile : *profiles)
    if (profile.UniqueName == activeProfileUniqueName) return &profile;
  return nullptr;
}

std::optional<std::string> ProfileManager::GetActiveProfileUniqueName() {
  Initialize();
  return activeProfileUniqueName;
}

void ProfileManager::SetSelectedProfile(const ProfileInfo& profile) {
  activeProfileUniqueName = profile.UniqueName;
}

void ProfileManager::Save() {
  // Saving before the stored profiles were read would replace them with nothing.
  Initialize();
  // A durable set costs a disk sync, and every record saves: the name is written only when
  // the stored one differs (a missing key reads as the default, which never matches).
  const std::string activeName = activeProfileUniqueName.value_or("");
  if (engine::Prefs::GetString(kActiveProfileKey, activeName + "?") != activeName)
    engine::Prefs::SetString(kActiveProfileKey, activeName);
  // The frame pays only for the copy; the text (megabytes after some thousand records) is
  // built and stored by the settings' background writer.
  auto snapshot = std::make_shared<const std::vector<ProfileInfo>>(*profiles);
  engine::Prefs::SetStringDeferred(kProfilesKey,
                                   [snapshot] { return ProfilesXml::Write(*snapshot); });
}

std::vector<ProfileInfo> ProfileManager::GenerateDefaultProfiles() {
  std::vector<ProfileInfo> defaults;
  for (const char* name : {"Zibbo", "Kelowisp", "Tamsel", "Pennoth", "Quillet"}) {
    ProfileInfo profile;
    profile.UniqueName = name;
    profile.Index = 0;
    profile.Name = name;
    profile.Age = -1;
    profile.IsActive = false;
    defaults.push_back(std::move(profile));
  }
  return defaults;
}

void ProfileManager::AddPlayedGame(const std::string& sceneId, float interactivity,
                                   float coordination, float recognition) {
  AddPlayedGame(sceneId, false, interactivity, coordination, recognition);
}

void ProfileManager::AddPlayedGame(const std::string& sceneId, bool skipped, float interactivity,
                                   float coordination, float recognition) {
  ProfileInfo* profile = GetSelectedProfile();
  if (!profile) {
    engine::Log::Error("No profile is selected: the played game " + sceneId + " is not recorded.",
                       this);
    return;
  }
  PlayedGameInfo game;
  game.Date =
      std::chrono::floor<PlayedGameInfo::DateTime::duration>(std::chrono::system_clock::now());
  game.SceneId = sceneId;
  game.Skipped = skipped;
  game.Interaction = interactivity;
  game.Coordination = coordination;
  game.Recognition = recognition;
  profile->PlayedGames.push_back(std::move(game));
  Save();
}

void ProfileManager::AddSkippedPlayedGame(const std::string& sceneId) {
  AddPlayedGame(sceneId, true, 0, 0, 0);
}
