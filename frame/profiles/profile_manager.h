// The five kid profiles, which one is selected, and their played-game records, kept in the
// stored settings between runs. Reached through Singleton<ProfileManager>::Instance().
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frame/profiles/profile_info.h"
#include "frame/singleton.h"

class ProfileManager : public Singleton<ProfileManager> {
 public:
  // Reads the stored state once per run; later calls return at once. A stored value that
  // cannot be read is kept under "ProfilesInfo.unreadable" and the defaults are used.
  void Initialize();

  // The profiles themselves, not a copy: change them in place, then Save. The vector never
  // changes size, so pointers to its profiles stay valid for the run.
  std::vector<ProfileInfo>& GetProfiles();
  // The profile whose UniqueName is the selected name, or null (always on a first run).
  ProfileInfo* GetSelectedProfile();
  std::optional<std::string> GetActiveProfileUniqueName();
  // Does not save: call Save after.
  void SetSelectedProfile(const ProfileInfo& profile);

  // Stores the selected name, durable on return, then hands a copy of the profiles to the
  // settings' background writer and returns: the profiles are durable only later (reads of
  // "ProfilesInfo" see them at once; pausing, quitting and engine::Prefs::Flush wait for
  // them). A failure to write the profiles is logged and the stored profiles keep their
  // previous value.
  void Save();

  static std::vector<ProfileInfo> GenerateDefaultProfiles();

  // Mind the order: interactivity, coordination, recognition. Appends a record dated now to
  // the selected profile and saves; with no profile selected it logs an error and records
  // nothing.
  void AddPlayedGame(const std::string& sceneId, float interactivity, float coordination,
                     float recognition);
  void AddPlayedGame(const std::string& sceneId, bool skipped, float interactivity,
                     float coordination, float recognition);
  // A skipped record with all three scores 0.
  void AddSkippedPlayedGame(const std::string& sceneId);

 private:
  std::optional<std::vector<ProfileInfo>> profiles;
  std::optional<std::string> activeProfileUniqueName;
  bool isInitialized = false;
};
