/*
 * Keeps five picture buttons in an array whose index is the place on the screen, and reads the
 * chosen profile from the middle slot. Arrows, taps on a side picture and SetSelectedButton
 * reorder that array through SwapButtons, then ShowCentreProfile copies the centre profile's name,
 * age and caption into the widgets. Edits stay in the widgets until OnConfirmClicked writes them
 * to the profile and saves the store. OnStartCore has to bind the buttons first; started_ holds
 * back the update until then.
 */
#include "parental/profile_screen_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/localization/localization.h"
#include "frame/plugin/xaml_text_box_overlay.h"
#include "frame/profiles/profile_manager.h"
#include "parental/age_control.h"
#include "parental/profile_icon_button.h"
#include "parental/profile_lookup.h"
#include "parental/quit_confirmation_panel_logic.h"
#include "toolkit/widgets/ui_window.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"

using engine::ui::Button;

namespace {

std::string Localized(const std::string& key) {
  return Tollivar::Localization::GetLocalizedString(key);
}

}  // namespace

void ProfileScreenManager::OnStartCore() {
  UILayer::OnStartCore();
  engine::Log::Info("ONSTART");
  // Matches the exact object name; a missing button is logged and comes back as an empty Ref,
  // which is why the code below tests Refs before use.
  auto find = [&](const std::string& name) -> engine::Ref<Button> {
    for (Button* b : GetComponentsInChildren<Button>(false))
      if (b->sceneObject().name == name) return engine::Ref<Button>(b);
    engine::Log::Error("ProfileScreenManager: no button " + name, this);
    return {};
  };
  zibbo = find("ZibboProfile");
  kelo = find("KelowispProfile");
  tamsel = find("TamselProfile");
  pennoth = find("PennothProfile");
  quillet = find("QuilletProfile");
  for (const engine::Ref<Button>& picture : {zibbo, kelo, tamsel, pennoth, quillet})
    if (Button* b = picture.get())
      b->onClick.Add(*this, [this, b] { OnPictureClick(b); });
  // These slots have to agree with the pictures' starting places, since SwapButtons trades
  // positions and slots together. Zibbo starts in the centre.
  profileButtons = {tamsel, kelo, zibbo, pennoth, quillet};
  prevButton = find("PrevProfile");
  nextButton = find("NextProfile");
  for (const engine::Ref<Button>& arrow : {prevButton, nextButton})
    if (Button* b = arrow.get()) b->onClick.Add(*this, [this, b] { OnArrowButtonClick(b); });
  confirmButton = find("ConfirmButton");
  if (Button* b = confirmButton.get()) {
    b->onClick.Add(*this, [this] { OnConfirmTapped(); });
    confirmButtonCaption =
        engine::Ref<engine::ui::Text>(b->GetComponentInChildren<engine::ui::Text>(true));
  }
  // The hook belongs to the overlay and not to this screen, so the lambda holds a Ref and tests it
  // before writing the text.
  Tollivar::XamlTextBoxOverlay::TextChangedHandler =
      [self = engine::Ref<ProfileScreenManager>(this)](const std::string& text) {
        if (self && self->profileName) self->profileName->SetText(text);
      };
  Tollivar::XamlTextBoxOverlay::TextEditEnded = [] {};

  ProfileManager* store = Singleton<ProfileManager>::Instance();
  store->Initialize();
  std::vector<ProfileInfo>& profiles = store->GetProfiles();
  ProfileInfo* selected = store->GetSelectedProfile();
  engine::Ref<Button> candidate;
  std::string captionKey;
  if (selected) {
    if (profileName) profileName->SetText(selected->Name.value_or(""));
    for (Button* b : GetComponentsInChildren<Button>(false))
      if (selected->UniqueName && parental::StartsWith(b->sceneObject().name, *selected->UniqueName)) {
        candidate = engine::Ref<Button>(b);
        break;
      }
    if (ageControl) ageControl->SetSelectedAge(selected->Age, false);
    captionKey = "Select";
  } else {
    if (profileName) profileName->SetText("Zibbo");
    // Age -1 stands for no choice and keeps Confirm disabled until an age is picked (see
    // OnUpdateCore).
    if (ageControl) ageControl->SetSelectedAge(-1, false);
    candidate = zibbo;
    FirstStart = true;
    if (homeBtn) homeBtn->sceneObject().SetActive(false);
    if (parentalBtn) parentalBtn->sceneObject().SetActive(false);
    captionKey = "Create";
  }
  if (confirmButtonCaption) confirmButtonCaption->text = Localized(captionKey);
  selectedButton = candidate;
  // When several profiles fit one picture, comparing ProfileOfPicture's result with &p lets only
  // the first in store order mark it.
  for (ProfileInfo& p : profiles)
    for (const engine::Ref<Button>& picture : profileButtons)
      if (picture && p.UniqueName &&
          parental::ProfileOfPicture(profiles, picture->sceneObject().name) == &p)
        if (auto* icon = picture->sceneObject().GetComponent<ProfileIconButton>()) {
          icon->SetActive(p.IsActive);
          icon->SetSelected(&p == selected);
        }
  // Zibbo is already in the centre; another candidate trades places with him. With Quillet
  // selected, slot is 4 and the order becomes tamsel, kelo, quillet, pennoth, zibbo. A button
  // outside the five gives -1 and nothing moves.
  const int slot = SlotOf(candidate.get());
  if (candidate && candidate.get() != zibbo.get() && slot >= 0) SwapButtons(kCentre, slot);
  started_ = true;
}

void ProfileScreenManager::OnDestroyCore() {
  UILayer::OnDestroyCore();
  // Both hooks go: a later edit must not reach a destroyed screen.
  Tollivar::XamlTextBoxOverlay::TextChangedHandler = nullptr;
  Tollivar::XamlTextBoxOverlay::TextEditEnded = nullptr;
}

int ProfileScreenManager::SlotOf(const Button* button) const {
  if (!button) return -1;
  for (int i = 0; i < static_cast<int>(profileButtons.size()); ++i)
    if (profileButtons[i].get() == button) return i;
  return -1;
}

// Scale is traded along with position, so the size belongs to the slot and not to the picture.
void ProfileScreenManager::SwapButtons(int first, int second) {
  Button* a = profileButtons[first].get();
  Button* b = profileButtons[second].get();
  if (a && b && a != b) {
    engine::Transform& ta = a->transform();
    engine::Transform& tb = b->transform();
    const engine::Vector3 pa = ta.position(), pb = tb.position();
    ta.SetPosition(pb);
    tb.SetPosition(pa);
    const engine::Vector3 sa = ta.localScale(), sb = tb.localScale();
    ta.SetLocalScale(sb);
    tb.SetLocalScale(sa);
  }
  // The slots change even when a picture is missing and no transform moved, so a rotation carries
  // the empty slot along.
  std::swap(profileButtons[first], profileButtons[second]);
}

// Goes by the picture on show, not by the store's selected profile, which this class changes only
// on confirmation.
ProfileInfo* ProfileScreenManager::GetSelectedProfile() {
  if (!selectedButton) return nullptr;
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  return parental::ProfileOfPicture(store->GetProfiles(), selectedButton->sceneObject().name);
}

// Must follow every reorder, because it brings selectedButton back in line with the centre slot.
void ProfileScreenManager::ShowCentreProfile() {
  selectedButton = profileButtons[kCentre];
  ProfileInfo* p = GetSelectedProfile();
  if (!p) return;
  if (profileName) profileName->SetText(p->Name.value_or(""));
  if (ageControl) ageControl->SetSelectedAge(p->Age, false);
  if (confirmButtonCaption) confirmButtonCaption->text = Localized(p->IsActive ? "Select" : "Create");
}

// Four neighbour swaps rotate the whole row by one. From 0 1 2 3 4, previous gives 1 2 3 4 0 and
// brings slot 3 to the centre; next gives 4 0 1 2 3 and brings slot 1 there. The null test keeps a
// null button from matching a missing arrow.
void ProfileScreenManager::OnArrowButtonClick(Button* button) {
  if (button && button == prevButton.get()) {
    for (int k = 1; k <= 4; ++k) SwapButtons(k - 1, k);
  } else if (button && button == nextButton.get()) {
    for (int k = 4; k >= 1; --k) SwapButtons(k - 1, k);
  }
  ShowCentreProfile();
}

// One tap moves the row one step, so slot 1 or 3 reaches the centre at once, while slot 0 or 4
// needs a second tap.
void ProfileScreenManager::OnPictureClick(Button* sender) {
  const int slot = SlotOf(sender);
  if (slot < 0 || slot == kCentre) return;
  OnArrowButtonClick(slot < kCentre ? nextButton.get() : prevButton.get());
}

// Redoes the marks set in OnStartCore, as profiles may have been created, reset or selected since
// then.
void ProfileScreenManager::RefreshIconStatus() {
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  std::vector<ProfileInfo>& profiles = store->GetProfiles();
  ProfileInfo* selected = store->GetSelectedProfile();
  for (const engine::Ref<Button>& picture : profileButtons) {
    if (!picture) continue;
    ProfileInfo* p = parental::ProfileOfPicture(profiles, picture->sceneObject().name);
    auto* icon = picture->sceneObject().GetComponent<ProfileIconButton>();
    if (!p || !icon) continue;
    icon->SetActive(p->IsActive);
    icon->SetSelected(p == selected);
  }
}

// Swaps the wanted picture straight into the centre instead of rotating. Without a match the
// centre stays, but its stored values are shown again in place of unconfirmed edits.
void ProfileScreenManager::SetSelectedButton(const std::string& profileNameToSelect) {
  int found = -1;
  for (int i = 0; i < static_cast<int>(profileButtons.size()); ++i)
    if (profileButtons[i] &&
        parental::StartsWith(profileButtons[i]->sceneObject().name, profileNameToSelect)) {
      found = i;
      break;
    }
  if (found >= 0 && profileButtons[found].get() != selectedButton.get()) SwapButtons(kCentre, found);
  ShowCentreProfile();
}

void ProfileScreenManager::OnUpdateCore() {
  UILayer::OnUpdateCore();
  if (!started_) return;
  if (confirmButton && ageControl) confirmButton->interactable = ageControl->selectedAge != -1;
  if (!isEnabled || AudioManager::SettingsWindowOpen() ||
      !engine::Input::GetKeyDown(engine::KeyCode::Escape))
    return;
  // A popup over the screen (the error panel, say) takes the key; the profile popup the
  // screen sits in does not.
  if (UIWindow::BlocksInputThisFrame()) {
    const UIWindow* top = UIWindow::TopWindow();
    bool inside = false;
    // Climbs from this screen to the root; meeting the top window's object on the way means the
    // screen sits inside that window.
    for (const engine::Transform* t = &transform(); t && top; t = t->parent())
      if (&t->sceneObject() == &top->sceneObject()) inside = true;
    if (!inside) return;
  }
  if (FirstStart) {
    if (!quitConfirmPanel) return;
    // Goes off before the panel opens, so further back keys are ignored here until the answer;
    // only a "no" turns it on again.
    isEnabled = false;
    quitConfirmPanel->OpenPanel([self = engine::Ref<ProfileScreenManager>(this)](bool quit) {
      if (quit) {
        if (engine::Engine* e = engine::Engine::Current()) e->Quit();
        return;
      }
      if (self) self->isEnabled = true;
    });
  } else {
    engine::SceneManager::LoadScene("HomeScreen");
  }
}

void ProfileScreenManager::OnConfirmTapped() {
  if (confirming_) return;  // one confirmation at a time: one save, one scene change
  confirming_ = true;
  StartRoutine(OnConfirmClicked());
}

// Every path that keeps this screen in use must clear confirming_, or Confirm would stay dead. The
// path into ChangeScene leaves it set, as the scene is about to go.
engine::Routine ProfileScreenManager::OnConfirmClicked() {
  co_await engine::RealSeconds(0.5f);
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  ProfileInfo* p = GetSelectedProfile();
  if (!p) {
    engine::Log::Error("ProfileScreenManager: the centre picture has no profile", this);
    confirming_ = false;
    co_return;
  }
  store->SetSelectedProfile(*p);
  // Tested before IsActive is set, since the old value tells a creation from a plain selection.
  if (!p->IsActive) AnalyticsHelper::RegisterDesignEvent({"Profile", "Creation"});
  p->IsActive = true;
  p->Name = profileName ? profileName->text() : std::string();
  const int before = p->Age;
  p->Age = ageControl ? ageControl->selectedAge : -1;
  if (p->Age != before) AnalyticsHelper::RegisterDesignEvent({"Profile", "ChangeAge"});
  store->Save();
  if (ConfirmAction) {
    // Cleared before the callback, because the popup can be opened again with this same screen.
    confirming_ = false;
    ConfirmAction();
    co_return;
  }
  StartRoutine(ChangeScene());
}

engine::Routine ProfileScreenManager::ChangeScene() {
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    leaves->StartSpawning(true);
    co_await engine::Seconds(2);
    // The Ref is read again because the object may have gone during the two-second wait.
    if (loadingLeaves) loadingLeaves->StopSpawning();
  }
  engine::SceneManager::LoadScene("HomeScreen");
}
