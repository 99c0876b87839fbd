/*
 * Clicks, taps and released drags only record a start, a destination and a start time; the
 * per-frame update then moves things for half a second and commits the new selection. Two such
 * transitions exist, one for the menu scroll and one for the swap of two profile pictures, and
 * both write isEnabled, which gates the back key. Start-up finds the profile controls by object
 * name, picks the profile to show and fills the labels and the chart. Popups answer through
 * callbacks that check their reference to the screen before using it. The button handler at the
 * end loads this screen once the parental gate reports a pass.
 */
#include "parental/parental_control_screen_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "frame/localization/analytics_helper.h"
#include "frame/parental_gate/security_panel_logic.h"
#include "frame/plugin/phone_interop.h"
#include "frame/profiles/profile_manager.h"
#include "parental/confirmation_panels.h"
#include "parental/profile_icon_button.h"
#include "parental/profile_lookup.h"
#include "parental/profile_screen_popup_logic.h"
#include "parental/wall_clock.h"
#include "toolkit/interpolate.h"
#include "toolkit/widgets/button_alternative_image_bag.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/screen_scaler_fix.h"
#include "toolkit/widgets/stretch_to_positions.h"

using engine::ui::Button;

namespace {

engine::SceneObject* FindActive(const std::string& name) {
  return engine::SceneObject::Find(name);
}

// Progress of a transition, from 0 to 1. Doubling the elapsed seconds against a duration of 1
// makes it last half a second, the same limit the two update methods test for. The clamp keeps
// later frames from overshooting the destination.
float Ease(float now, float start) {
  const double p = 2.0 * (now - start);
  return std::clamp(static_cast<float>(Interpolate::ExpoEaseOut(p, 0, 1, 1)), 0.0f, 1.0f);
}

// Gives a at f = 0 and b at f = 1. It does not clamp f, so callers pass a value already held
// within that range.
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float f) {
  return a + (b - a) * f;
}

// The score's place on its axis: 0 lies at 1/21, 1 at the end.
float AxisFraction(float v) {
  return (v + 0.05f) / 1.05f;
}

}  // namespace

std::string ParentalControlScreenManagerV2::IndexToMenuName(int index) {
  // The numbers are positions in sectionButtons, so reordering the buttons without changing this
  // table would report the wrong section to analytics.
  switch (index) {
    case 0: return "AboutUs";
    case 1: return "KidsProgress";
    case 2: return "Feedback";
    case 3: return "Contacts";
    default: return "Error";
  }
}

std::string ParentalControlScreenManagerV2::AgeToString(int age) {
  // Age is a bracket code named by its upper end, not a plain number of years: 4 reads "3-4", and
  // 5 stands for everything above. Other values show dashes.
  switch (age) {
    case 3: return "0-3";
    case 4: return "3-4";
    case 5: return "4+";
    default: return "---";
  }
}

bool ParentalControlScreenManagerV2::IsStorableServerAddress(const std::string& text,
                                                             std::string& trimmed) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank input is accepted and handed back as an empty string, so a parent can clear the stored
  // address.
  if (first == std::string::npos) {
    trimmed.clear();
    return true;
  }
  trimmed = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // Inner spaces and control characters are refused. The unsigned type matters: with a signed
  // char, bytes from 0x80 up would be negative and fail the first test too.
  for (unsigned char c : trimmed)
    if (c <= 0x20 || c == 0x7f) return false;
  for (const char* scheme : {"http://", "https://"}) {
    const std::string s(scheme);
    // The scheme has to be followed by at least one character that is not a slash, so a bare
    // scheme is refused. The comparison is case-sensitive, so an upper-case scheme is refused as
    // well.
    if (trimmed.size() > s.size() && trimmed.compare(0, s.size(), s) == 0 &&
        trimmed[s.size()] != '/')
      return true;
  }
  return false;
}

void ParentalControlScreenManagerV2::OnStartCore() {
  for (const char* name : {"SubscribePanel", "LoadingGear"})
    if (engine::SceneObject* o = FindActive(name)) o->SetActive(false);
  if (engine::SceneObject* description = FindActive("Description")) {
    if (auto* rect = description->GetComponent<engine::ui::RectTransform>()) {
      rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Vertical, 600);
      rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Horizontal, 1000);
      rect->SetAnchoredPosition(engine::Vector2(0, 0));
    }
    if (auto* text = description->GetComponentInChildren<engine::ui::Text>(true))
      if (auto* r = text->sceneObject().GetComponent<engine::ui::RectTransform>())
        r->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Vertical, 500);
  }
  UILayer::OnStartCore();
  Singleton<ScreenScalerFix>::Instance();
  AnalyticsHelper::RegisterDesignEvent({"ControlPanel", "Open"});
  if (versionText) versionText->text = "v. " + engine::Device::AppVersion();

  // The screen opens on section 1, the children's progress. The indices, the selected button, the
  // scroll position and the visible container have to agree on this.
  menuStartIndex = menuDestIndex = 1;
  if (SectionCount() > 1) {
    selectedMenuButton = sectionButtons[1];
    // Sections are spread evenly over the scroll range 0 to 1, so section i of n lies at i / (n -
    // 1). With four sections this is 1/3. The size check above keeps the divisor from being zero.
    SetScroll(1.0f / (SectionCount() - 1));
  }
  for (const engine::Ref<Button>& ref : sectionButtons)
    if (Button* b = ref.get()) b->onClick.Add(*this, [this, b] { OnMenuClick(b); });

  SetUpKidsProgress();
  if (HasToShowRateUsPanel()) ShowRateUsPanel();
  if (serverAddressField)
    serverAddressField->SetText(engine::Prefs::GetString("ServerAddress", ""));
  // Only the opening section's container stays shown; the others are switched on when a transition
  // heads for them.
  for (int i = 0; i < static_cast<int>(sectionContainers.size()); ++i)
    ShowContainer(i, i == menuStartIndex);
  // Set last, because OnUpdateCore runs no transition and reads no key until the set-up above has
  // finished.
  started_ = true;
}

void ParentalControlScreenManagerV2::OnDestroyCore() {
  UILayer::OnDestroyCore();
  if (!serverAddressField) return;
  std::string trimmed;
  // The address is saved when the screen goes away, not while typing. A refused text leaves the
  // stored value as it was.
  if (IsStorableServerAddress(serverAddressField->text(), trimmed))
    engine::Prefs::SetString("ServerAddress", trimmed);
  else
    engine::Log::Warning("The server address must be an http or https URL; the stored one is kept",
                         this);
}

void ParentalControlScreenManagerV2::SetScroll(float position) {
  if (engine::ui::ScrollRect* scroll = mainScroll.get())
    scroll->SetHorizontalNormalizedPosition(position);
}

float ParentalControlScreenManagerV2::Scroll() const {
  const engine::ui::ScrollRect* scroll = mainScroll.get();
  // Clamped so that a drag past either end still counts as the first or last section. Without a
  // scroll view the position reads as 0.
  return scroll ? std::clamp(scroll->horizontalNormalizedPosition(), 0.0f, 1.0f) : 0.0f;
}

int ParentalControlScreenManagerV2::IndexOfSection(const Button* button) const {
  for (int i = 0; i < SectionCount(); ++i)
    if (sectionButtons[i].get() == button) return i;
  return -1;
}

void ParentalControlScreenManagerV2::ShowContainer(int index, bool shown) {
  // The range check lets callers pass -1 from a failed lookup, and allows fewer containers than
  // buttons.
  if (index < 0 || index >= static_cast<int>(sectionContainers.size())) return;
  if (engine::SceneObject* o = sectionContainers[index].get()) o->SetActive(shown);
}

void ParentalControlScreenManagerV2::OnMenuClick(Button* sender) {
  // With fewer than two sections there is nowhere to go, and the divisions below would divide by
  // zero.
  if (!sender || sender == selectedMenuButton.get() || SectionCount() < 2) return;
  const int dest = IndexOfSection(sender);
  if (dest < 0) return;
  // selectedMenuButton keeps the old button until UpdateSections ends the slide, since the old one
  // is still needed there to swap colours and sprites.
  newSelectedMenuButton = engine::Ref<Button>(sender);
  menuStartIndex = IndexOfSection(selectedMenuButton.get());
  menuDestIndex = dest;
  // Going from section 1 to section 3 of four gives a slide from 1/3 to 1.
  menuStartPosition = static_cast<float>(menuStartIndex) / (SectionCount() - 1);
  menuDestPosition = static_cast<float>(menuDestIndex) / (SectionCount() - 1);
  menuTransitionStartTime = engine::Time::time();
  // Holds back the Escape key in OnUpdateCore until the slide is over.
  isEnabled = false;
  isMenuTransitioning = true;
  // The destination is shown before the scroll starts, so both sections are visible while it
  // passes; the one being left is hidden at the end.
  ShowContainer(menuDestIndex, true);
  AnalyticsHelper::RegisterDesignEvent({"ControlPanel", "Enter", IndexToMenuName(menuDestIndex)});
  AnalyticsHelper::RegisterDesignEvent({"ControlPanel", "Leave", IndexToMenuName(menuStartIndex)});
}

void ParentalControlScreenManagerV2::CheckCorrectPosition() {
  const int n = SectionCount();
  if (n < 2) return;
  const float pos = Scroll();
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) / (n - 1);
    // With four sections the places are 1/3 apart, so no position is further than 1/6 from one of
    // them. The tolerance of 1/4 therefore finds a section wherever the drag stopped.
    if (std::fabs(a - pos) >= 1.0f / n) continue;
    isMenuTransitioning = true;
    menuTransitionStartTime = engine::Time::time();
    newSelectedMenuButton = sectionButtons[i];
    // The snap starts from where the finger left the content, not from a section's own place.
    // Unlike a menu click, it leaves isEnabled alone.
    menuStartPosition = pos;
    menuDestPosition = a;
    // Taken from the selected button rather than the scroll position, so that the section being
    // left is the one hidden afterwards.
    menuStartIndex = IndexOfSection(selectedMenuButton.get());
    menuDestIndex = i;
    ShowContainer(i, true);
    return;
  }
}

void ParentalControlScreenManagerV2::UpdateSections() {
  // Presses are watched only while no slide runs, so a finger put down during one does not disturb
  // it.
  if (!isMenuTransitioning) {
    const bool down = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
    if (down) {
      isMenuMouseDown = true;
    } else if (isMenuMouseDown) {
      // The first frame with nothing held counts as the release. Plain taps end up here as well,
      // which gives a snap that starts and ends at about the same place.
      isMenuMouseDown = false;
      CheckCorrectPosition();
    }
    return;
  }
  const float now = engine::Time::time();
  const float f = Ease(now, menuTransitionStartTime);
  SetScroll(menuStartPosition + (menuDestPosition - menuStartPosition) * f);
  // Until half a second has passed only the scroll moves; everything below runs once, in the last
  // frame.
  if (2.0f * (now - menuTransitionStartTime) < 1.0f) return;
  Button* oldButton = selectedMenuButton.get();
  Button* newButton = newSelectedMenuButton.get();
  if (oldButton && newButton) {
    auto* oldText = oldButton->GetComponentInChildren<engine::ui::Text>(true);
    auto* newText = newButton->GetComponentInChildren<engine::ui::Text>(true);
    // The two label colours trade places, so no colour constants are needed here. When a snap
    // returns to the same section both texts are one object and the swap changes nothing.
    if (oldText && newText) std::swap(oldText->color, newText->color);
    auto show = [](Button* b, bool active) {
      auto* bag = b->sceneObject().GetComponent<ButtonAlternativeImageBag>();
      auto* image = b->sceneObject().GetComponent<engine::ui::Image>();
      if (bag && image) {
        const auto& sprite = active ? bag->activeSprite : bag->inactiveSprite;
        if (sprite) image->sprite = sprite;
      }
    };
    show(newButton, true);
    // Skipped for a return to the same section, where it would undo the active sprite just set.
    if (oldButton != newButton) show(oldButton, false);
  }
  selectedMenuButton = newSelectedMenuButton;
  isEnabled = true;
  // Puts the content exactly on the section, whatever the last eased value was.
  SetScroll(menuDestPosition);
  // When the snap came back to its own section, hiding the start would blank the section on
  // display.
  if (menuStartIndex != menuDestIndex) ShowContainer(menuStartIndex, false);
  isMenuTransitioning = false;
}

void ParentalControlScreenManagerV2::OnUpdateCore() {
  UILayer::OnUpdateCore();
  if (!started_) return;
  // The transitions run before the key test, so the frame that finishes one and sets isEnabled
  // again already accepts Escape.
  UpdateProfileTransition();
  UpdateSections();
  if (isEnabled && engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    engine::SceneManager::LoadScene("HomeScreen");
    AnalyticsHelper::RegisterDesignEvent({"ControlPanel", "Exit"});
  }
}

// ---- kids progress ----

void ParentalControlScreenManagerV2::SetUpKidsProgress() {
  // Matches the exact object name. A missing picture is logged and yields an empty reference,
  // which the later code tests before use.
  auto find = [&](const std::string& name) -> engine::Ref<Button> {
    for (Button* b : GetComponentsInChildren<Button>(false))
      if (b->sceneObject().name == name) return engine::Ref<Button>(b);
    engine::Log::Error("ParentalControlScreenManagerV2: no picture " + name, this);
    return {};
  };
  zibbo = find("ZibboProfile");
  kelo = find("KelowispProfile");
  tamsel = find("TamselProfile");
  pennoth = find("PennothProfile");
  quillet = find("QuilletProfile");
  profileButtons = {zibbo, kelo, tamsel, pennoth, quillet};
  for (const engine::Ref<Button>& picture : profileButtons)
    if (Button* b = picture.get()) b->onClick.Add(*this, [this, b] { OnPictureClick(b); });
  // The search includes inactive objects, and the first text with a matching name wins because a
  // reference already set is not replaced.
  for (engine::ui::Text* text : GetComponentsInChildren<engine::ui::Text>(true)) {
    if (!profileName && text->sceneObject().name == "ProfileName")
      profileName = engine::Ref<engine::ui::Text>(text);
    if (!profileAge && text->sceneObject().name == "ProfileAge")
      profileAge = engine::Ref<engine::ui::Text>(text);
    if (!noData && text->sceneObject().name == "NoData") noData = engine::Ref<engine::ui::Text>(text);
  }
  for (const engine::Ref<engine::ui::Text>& label : {profileName, profileAge})
    if (label)
      if (auto* b = label->sceneObject().GetComponent<Button>())
        b->onClick.Add(*this, [this] {
          // The label buttons are screen-space controls the layer switch does not reach.
          if (!isProfileTransitioning) ShowProfileScreen();
        });

  ProfileManager* store = Singleton<ProfileManager>::Instance();
  store->Initialize();
  std::vector<ProfileInfo>& profiles = store->GetProfiles();
  ProfileInfo* shown = store->GetSelectedProfile();
  // With no selected profile the first one is displayed, but the store's selection is not changed.
  // With no profiles at all, shown stays null and the labels and chart are left untouched.
  if (!shown && !profiles.empty()) {
    engine::Log::Warning("The parents' area opened without a selected profile; showing the first",
                         this);
    shown = &profiles.front();
  }
  if (shown) {
    for (const engine::Ref<Button>& picture : profileButtons)
      if (picture && shown->UniqueName &&
          parental::StartsWith(picture->sceneObject().name, *shown->UniqueName)) {
        selectedProfileButton = picture;
        break;
      }
  }
  RefreshPictures();
  // The place where zibbo starts out is the one for the shown profile. Another shown picture
  // trades position and scale with it; all four values are copied first, as the first write would
  // otherwise overwrite what the second needs.
  if (Button* s = selectedProfileButton.get(); s && zibbo && s != zibbo.get()) {
    engine::Transform& a = s->transform();
    engine::Transform& b = zibbo->transform();
    const engine::Vector3 pa = a.position(), pb = b.position();
    const engine::Vector3 sa = a.localScale(), sb = b.localScale();
    a.SetPosition(pb);
    b.SetPosition(pa);
    a.SetLocalScale(sb);
    b.SetLocalScale(sa);
  }
  for (StretchToPositionsUI* line : GetComponentsInChildren<StretchToPositionsUI>(true)) {
    const std::string& name = line->sceneObject().name;
    if (name == "RecognitionCoordLine") RecognitionCoordLine = engine::Ref<StretchToPositionsUI>(line);
    if (name == "RecognitionInteractionLine")
      RecognitionInteractionLine = engine::Ref<StretchToPositionsUI>(line);
    if (name == "InteractionCoordinationLine")
      InteractionCoordinationLine = engine::Ref<StretchToPositionsUI>(line);
  }
  // Comes after the lookups above, because it writes to the labels and the chart lines found
  // there.
  if (shown) ShowProfile(*shown);
}

void ParentalControlScreenManagerV2::RefreshPictures() {
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  std::vector<ProfileInfo>& profiles = store->GetProfiles();
  ProfileInfo* selected = store->GetSelectedProfile();
  for (const engine::Ref<Button>& picture : profileButtons) {
    if (!picture) continue;
    ProfileInfo* p = parental::ProfileOfPicture(profiles, picture->sceneObject().name);
    auto* icon = picture->sceneObject().GetComponent<ProfileIconButton>();
    if (!p || !icon) continue;
    icon->SetActive(p->IsActive);
    // Compares addresses, so the profiles must be the store's own list, held by reference; a
    // copied vector would never match. The marker follows the store's selection, not the picture
    // on display here.
    icon->SetSelected(p == selected);
  }
}

ProfileInfo* ParentalControlScreenManagerV2::SelectedProfile() {
  // During a picture swap this still gives the profile being left, since selectedProfileButton
  // changes only when the swap ends.
  if (!selectedProfileButton) return nullptr;
  return parental::ProfileOfPicture(Singleton<ProfileManager>::Instance()->GetProfiles(),
                                    selectedProfileButton->sceneObject().name);
}

void ParentalControlScreenManagerV2::ShowProfile(ProfileInfo& profile) {
  if (profileName) profileName->text = profile.Name.value_or("");
  if (profileAge) profileAge->text = AgeToString(profile.Age);
  float interaction = 0, recognition = 0, coordination = 0;
  const bool hasData = profile.TryGetStats(interaction, recognition, coordination);
  SetupRadarChart(hasData, interaction, recognition, coordination);
}

void ParentalControlScreenManagerV2::SetupRadarChart(bool hasData, float interaction,
                                                     float recognition, float coordination) {
  engine::Log::Info("Stats-> HasData:" + std::string(hasData ? "True" : "False") +
                    "|Interaction:" + std::to_string(interaction) +
                    "|Recognition:" + std::to_string(recognition) +
                    "|Coordination:" + std::to_string(coordination));
  // Either the "no data" text or the three lines are shown, never both.
  if (noData) noData->sceneObject().SetActive(!hasData);
  for (const auto& line : {RecognitionCoordLine, RecognitionInteractionLine,
                           InteractionCoordinationLine})
    if (line) line->sceneObject().SetActive(hasData);
  if (!hasData) return;
  // Scales an axis end point by the score's place. A recognition of 0.5 gives 0.55 / 1.05, about
  // 0.524, and so the point (-77.7, 31.4). A score of 0 still lies slightly off the centre, which
  // keeps an all-zero chart visible as a small triangle.
  auto point = [](float v, const float axis[2]) {
    const float f = AxisFraction(v);
    return engine::Vector3(f * axis[0], f * axis[1], 0);
  };
  const engine::Vector3 pr = point(recognition, kRecognitionAxis);
  const engine::Vector3 pc = point(coordination, kCoordinationAxis);
  const engine::Vector3 pi = point(interaction, kInteractionAxis);
  // Each corner is handed to two lines, which closes the triangle.
  auto set = [](const engine::Ref<StretchToPositionsUI>& line, engine::Vector3 a, engine::Vector3 b) {
    if (!line) return;
    line->startPoint = a;
    line->endPoint = b;
  };
  set(RecognitionCoordLine, pr, pc);
  set(RecognitionInteractionLine, pr, pi);
  set(InteractionCoordinationLine, pi, pc);
}

// Reads the scores of the shown profile again and redraws the chart and that picture's active
// state. Name and age are not touched.
void ParentalControlScreenManagerV2::UpdateRadarChart() {
  ProfileInfo* p = SelectedProfile();
  if (!p) return;
  float interaction = 0, recognition = 0, coordination = 0;
  const bool hasData = p->TryGetStats(interaction, recognition, coordination);
  SetupRadarChart(hasData, interaction, recognition, coordination);
  for (const engine::Ref<Button>& picture : profileButtons)
    if (picture && picture.get() == selectedProfileButton.get())
      if (auto* icon = picture->sceneObject().GetComponent<ProfileIconButton>())
        icon->SetActive(p->IsActive);
}

void ParentalControlScreenManagerV2::OnPictureClick(Button* sender) {
  // Taps during a swap are dropped, because the recorded places belong to the two pictures already
  // moving.
  if (isProfileTransitioning || !sender) return;
  engine::Log::Info("Clik ok transitioning");
  newSelectedProfileButton = engine::Ref<Button>(sender);
  // Tapping the picture already shown starts no swap, but its labels and chart are still refreshed
  // below.
  if (sender != selectedProfileButton.get() && selectedProfileButton) {
    // Start and destination are named from the side of the picture now shown: it leaves the start,
    // while the tapped one travels the other way.
    profileStartPosition = selectedProfileButton->transform().position();
    profileStartScale = selectedProfileButton->transform().localScale();
    profileDestPosition = sender->transform().position();
    profileDestScale = sender->transform().localScale();
    profileTransitionStartTime = engine::Time::time();
    isEnabled = false;
    isProfileTransitioning = true;
  }
  if (ProfileInfo* p = parental::ProfileOfPicture(
          Singleton<ProfileManager>::Instance()->GetProfiles(), sender->sceneObject().name))
    ShowProfile(*p);
}

void ParentalControlScreenManagerV2::UpdateProfileTransition() {
  if (!isProfileTransitioning) return;
  Button* tapped = newSelectedProfileButton.get();
  Button* shown = selectedProfileButton.get();
  // If either picture has gone, the swap is given up. The flags have to be reset here, or taps and
  // the back key would stay blocked.
  if (!tapped || !shown) {
    isProfileTransitioning = false;
    isEnabled = true;
    return;
  }
  const float now = engine::Time::time();
  const bool done = 2.0f * (now - profileTransitionStartTime) >= 1.0f;
  // The last frame lands on the exact places, so repeated swaps do not drift.
  const float f = done ? 1.0f : Ease(now, profileTransitionStartTime);
  tapped->transform().SetPosition(Lerp(profileDestPosition, profileStartPosition, f));
  tapped->transform().SetLocalScale(Lerp(profileDestScale, profileStartScale, f));
  shown->transform().SetPosition(Lerp(profileStartPosition, profileDestPosition, f));
  shown->transform().SetLocalScale(Lerp(profileStartScale, profileDestScale, f));
  if (!done) return;
  selectedProfileButton = newSelectedProfileButton;
  isEnabled = true;
  isProfileTransitioning = false;
}

void ParentalControlScreenManagerV2::ShowProfileScreen() {
  ProfileScreenPopupLogic* popup = profilePopup.get();
  if (!popup || !selectedProfileButton) return;
  popup->OpenPanel(selectedProfileButton->sceneObject().name,
                   [self = engine::Ref<ParentalControlScreenManagerV2>(this)](bool) {
                     if (!self || !self->profilePopup) return;
                     ProfileInfo* left = self->profilePopup->PopupSelectedProfile();
                     // The pictures are refreshed first, so that changes made in the popup show
                     // even when it closes without a selected profile.
                     self->RefreshPictures();
                     if (!left || !left->UniqueName) return;
                     for (const engine::Ref<Button>& picture : self->profileButtons)
                       if (picture &&
                           parental::StartsWith(picture->sceneObject().name, *left->UniqueName)) {
                         // Reuses the tap path: another profile slides into place, and the same
                         // one just has its data redrawn.
                         self->OnPictureClick(picture.get());
                         return;
                       }
                   });
}

// ---- rate us ----

bool ParentalControlScreenManagerV2::HasToShowRateUsPanel() {
  if (engine::Prefs::HasKey("IsReviewed") && engine::Prefs::GetInt("IsReviewed") == 1) return false;
  if (!engine::Prefs::HasKey("QuestionAskedCount"))
    engine::Prefs::SetInt("QuestionAskedCount", 0);
  else if (engine::Prefs::GetInt("QuestionAskedCount") > 5)
    return false;
  if (!engine::Prefs::HasKey("LastOpenDate")) return false;
  const double last = engine::Prefs::GetFloat("LastOpenDate");
  // The unit is days. ShowRateUsPanel stores the date without its time, so a question asked at
  // noon on day 45000 is due again when day 45003 begins, two and a half days later.
  return parental::WallClock::OleNow() - last >= 3.0;
}

void ParentalControlScreenManagerV2::ShowRateUsPanel() {
  isEnabled = false;
  // A whole day number of this size fits a float exactly, while a time of day would be rounded.
  // The date and count are written before the popup opens, so a question left unanswered counts
  // too.
  engine::Prefs::SetFloat("LastOpenDate", static_cast<float>(parental::WallClock::OleToday()));
  engine::Prefs::SetInt("QuestionAskedCount", engine::Prefs::GetInt("QuestionAskedCount", 0) + 1);
  AnalyticsHelper::RegisterDesignEvent({"RatePopup", "Open"});
  auto closed = [self = engine::Ref<ParentalControlScreenManagerV2>(this)](bool liked) {
    if (self) self->isEnabled = true;
    if (liked) {
      AnalyticsHelper::RegisterDesignEvent({"RatePopup", "Like"});
      Tollivar::PhoneInterop::OpenRateAppScreen();
      // Ends the questions for good through the first test in HasToShowRateUsPanel. A dislike does
      // not set it, so the question may return.
      engine::Prefs::SetInt("IsReviewed", 1);
    } else {
      AnalyticsHelper::RegisterDesignEvent({"RatePopup", "Dislike"});
    }
  };
  if (rateUsPanel)
    rateUsPanel->OpenPanel(closed);
  else
    engine::Log::Error("ParentalControlScreenManagerV2: no rate-us popup", this);
}

// ---- the button that leads here ----

void ParentalControlButtonHandler::OnButtonClick() {
  SecurityPanelLogic* gate = securityPanel.get();
  if (!gate) {
    engine::Log::Error("ParentalControlButtonHandler: no parental gate", this);
    return;
  }
  gate->OpenPanel(
      [self = engine::Ref<ParentalControlButtonHandler>(this)](bool passed) {
        // The scene change starts only after a pass, and only if this button still exists when the
        // gate closes.
        if (passed && self) self->StartRoutine(self->ChangeScene());
      },
      "Parental");
}

engine::Routine ParentalControlButtonHandler::ChangeScene() {
  // Done before the two-second wait, so that the layer being left is already disabled while the
  // leaves fall.
  if (UILayer* layer = layerToDisable.get()) layer->isEnabled = false;
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    leaves->StartSpawning(true);
    co_await engine::Seconds(2);
    // The reference is read again, because the object may have been destroyed during the wait; the
    // pointer taken before it must not be used here.
    if (loadingLeaves) loadingLeaves->StopSpawning();
  }
  engine::SceneManager::LoadScene("ParentalControlScreen");
}
