/*
 * Embeds a profile screen in a window and turns its confirmation into a dialog result, by placing
 * a callback in the screen's ConfirmAction. OpenPanel first brings the screen up to date, then
 * wraps the caller's callback to record the centre profile. The home button's handler picks its
 * sprite from the store once, at start.
 */
#include "parental/profile_screen_popup_logic.h"

#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "frame/profiles/profile_manager.h"
#include "parental/profile_screen_manager.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"

void ProfileScreenPopupLogic::OnStartCore() {
  UIWindow::OnStartCore();
  if (auto* screen = GetComponentInChildren<ProfileScreenManager>(true)) {
    profileManager = engine::Ref<ProfileScreenManager>(screen);
    // With this callback set, the screen calls it after saving instead of loading the home scene.
    // dialogResult is set before ClosePanel so that the close reports it.
    screen->ConfirmAction = [self = engine::Ref<ProfileScreenPopupLogic>(this)] {
      if (!self || !self->IsOpened()) return;
      self->dialogResult = true;
      self->ClosePanel();
    };
  }
  cancelButton = engine::Ref<engine::ui::Button>(FindButtonBelow("HomeBtn"));
  if (engine::ui::Button* b = cancelButton.get())
    b->onClick.Add(*this, [this] {
      if (!IsOpened() || !isEnabled) return;
      dialogResult = false;
      ClosePanel();
    });
}

void ProfileScreenPopupLogic::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (IsOpened()) CloseOnEscapeAlways();
}

void ProfileScreenPopupLogic::OpenPanel(const std::string& profileToSelect,
                                        ClosedCallback onPanelClosedCallback) {
  if (ProfileScreenManager* screen = profileManager.get()) {
    screen->RefreshIconStatus();
    screen->SetSelectedButton(profileToSelect);
  }
  // The profile is recorded before cb runs, so the caller can already read PopupSelectedProfile()
  // inside its callback.
  UIWindow::OpenPanel([self = engine::Ref<ProfileScreenPopupLogic>(this),
                       cb = std::move(onPanelClosedCallback)](bool result) {
    if (self)
      self->popupSelectedProfile_ =
          self->profileManager ? self->profileManager->GetSelectedProfile() : nullptr;
    if (cb) cb(result);
  });
}

void ProfileButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  // Zibbo's picture also serves when there is no selected profile or its name is none of the four
  // below.
  std::shared_ptr<engine::Sprite> picture = zibbo;
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  if (ProfileInfo* p = store->GetSelectedProfile(); p && p->UniqueName) {
    const std::string& name = *p->UniqueName;
    if (name == "Kelowisp") picture = kelo;
    else if (name == "Tamsel") picture = tamsel;
    else if (name == "Pennoth") picture = pennoth;
    else if (name == "Quillet") picture = quillet;
  }
  if (auto* image = sceneObject().GetComponent<engine::ui::Image>(); image && picture)
    image->sprite = picture;
}

void ProfileButtonHandler::OnButtonClick() {
  StartRoutine(ChangeScene());
}

engine::Routine ProfileButtonHandler::ChangeScene() {
  // Goes off before the wait and is not turned on again here, since the routine ends in a scene
  // load.
  if (UILayer* layer = layerToDisable.get()) layer->isEnabled = false;
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    leaves->StartSpawning(true);
    co_await engine::Seconds(2);
    if (loadingLeaves) loadingLeaves->StopSpawning();
  }
  engine::SceneManager::LoadScene("ProfileScreen");
}
