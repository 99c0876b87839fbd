// ParentalControlScreenManagerV2: the parents' area. Four sections side by side in a
// horizontal scroll view ("AboutUs", "KidsProgress", "Feedback", "Contacts"), switched by
// their buttons with an eased scroll or snapped after a drag; the kids-progress section with
// the five pictures, the shown child's name and age and the radar chart of its scores; the
// rate-us question at start; the back key returns home.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector3.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_layer.h"

namespace engine::ui {
class Button;
class InputField;
class ScrollRect;
class Text;
}  // namespace engine::ui
class LoadingLeavesBehaviourUI;
class ProfileScreenPopupLogic;
class RateUsPanelLogic;
class SecurityPanelLogic;
class StretchToPositionsUI;
struct ProfileInfo;

class ParentalControlScreenManagerV2 : public UILayer {
 public:
  using Button = engine::ui::Button;

  engine::Ref<RateUsPanelLogic> rateUsPanel;
  engine::Ref<engine::ui::Text> versionText;
  std::vector<engine::Ref<Button>> sectionButtons;
  std::vector<engine::Ref<engine::SceneObject>> sectionContainers;
  engine::Ref<engine::ui::ScrollRect> mainScroll;
  engine::Ref<engine::ui::InputField> serverAddressField;
  engine::Ref<ProfileScreenPopupLogic> profilePopup;
  engine::Ref<Button> selectedMenuButton;
  bool isMenuTransitioning = false;
  bool isMenuMouseDown = false;
  float menuTransitionStartTime = 0;
  int menuStartIndex = 1, menuDestIndex = 1;
  float menuStartPosition = 0, menuDestPosition = 0;
  engine::Ref<Button> newSelectedMenuButton;

  engine::Ref<Button> zibbo, kelo, tamsel, pennoth, quillet;
  std::array<engine::Ref<Button>, 5> profileButtons;
  engine::Ref<Button> selectedProfileButton;
  engine::Ref<engine::ui::Text> profileName, profileAge;
  bool isProfileTransitioning = false;
  float profileTransitionStartTime = 0;
  engine::Vector3 profileStartPosition, profileDestPosition, profileStartScale, profileDestScale;
  engine::Ref<Button> newSelectedProfileButton;
  engine::Ref<StretchToPositionsUI> RecognitionCoordLine, RecognitionInteractionLine,
      InteractionCoordinationLine;
  engine::Ref<engine::ui::Text> noData;

  // The radar axes' end points at a full score, in the chart's anchored coordinates.
  static constexpr float kRecognitionAxis[2] = {-148.34941f, 59.937073f};
  static constexpr float kCoordinationAxis[2] = {122.56711f, 102.84601f};
  static constexpr float kInteractionAxis[2] = {19.499062f, -158.80739f};

  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnDestroyCore() override;

  void OnMenuClick(Button* sender);
  static std::string IndexToMenuName(int index);
  static std::string AgeToString(int age);
  // The shown profile of the kids-progress section.
  ProfileInfo* SelectedProfile();
  void UpdateRadarChart();
  void SetupRadarChart(bool hasData, float interaction, float recognition, float coordination);
  void OnPictureClick(Button* sender);
  void ShowProfileScreen();
  // The snap after a drag is released.
  void CheckCorrectPosition();
  bool HasToShowRateUsPanel();
  void ShowRateUsPanel();
  // Where the shown server address override may be stored: empty, or a trimmed http(s) URL.
  static bool IsStorableServerAddress(const std::string& text, std::string& trimmed);

 private:
  int SectionCount() const { return static_cast<int>(sectionButtons.size()); }
  int IndexOfSection(const Button* button) const;
  void ShowContainer(int index, bool shown);
  void SetUpKidsProgress();
  void RefreshPictures();
  void ShowProfile(ProfileInfo& profile);
  void UpdateProfileTransition();
  void UpdateSections();
  void SetScroll(float position);
  float Scroll() const;
  bool started_ = false;
};

// Opens the parents' area through the parental gate.
class ParentalControlButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<SecurityPanelLogic> securityPanel;
  engine::Ref<LoadingLeavesBehaviourUI> loadingLeaves;
  engine::Ref<UILayer> layerToDisable;

  void OnButtonClick() override;

 private:
  engine::Routine ChangeScene();
};
