/*
 * Finds the named profile among the manager's, selects and saves it, then loads the next scene.
 */
#include "demo_content/scene_support/demo_profile_picker.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "frame/profiles/profile_manager.h"

void DemoProfilePicker::OnButtonClick() {
  ProfileManager* profiles = Singleton<ProfileManager>::Instance();
  if (!profiles) return;
  for (ProfileInfo& profile : profiles->GetProfiles()) {
    if (profile.UniqueName != profileName) continue;
    profiles->SetSelectedProfile(profile);
    profiles->Save();
    // Loading comes last, after the choice is set and saved; an unknown name loads nothing.
    engine::SceneManager::LoadScene(nextScene);
    return;
  }
  engine::Log::Error("DemoProfilePicker: no profile named " + profileName, this);
}
