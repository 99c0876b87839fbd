// The parents' area on its scene: the rate-us rule over the days, the section switches and
// the snap after a drag, the server-address field, the push switch, the language buttons,
// the audio popup's levels and the progress reset.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "frame/date_time.h"
#include "frame/audio/audio_manager.h"
#include "frame/plugin/speech_recognition.h"
#include "toolkit/widgets/button_alternative_image_bag.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/anim/animator.h"
#include "engine/gestures/gesture_recognizer.h"
#include "engine/physics/box_collider_2d.h"
#include "parental/confirmation_panels.h"
#include "parental/credits_scroller.h"
#include "parental/kids_progress_info.h"
#include "parental/parental_control_screen_manager.h"
#include "parental/popup_buttons.h"
#include "parental/profile_screen_manager.h"
#include "parental/profile_screen_popup_logic.h"
#include "parental/age_control.h"
#include "parental/settings_buttons.h"
#include "parental/wall_clock.h"
#include "engine/testing/world.h"
#include "tests/integration/app_run.h"

using app_test::AppRun;
using engine::InputScript;
using engine::KeyCode;
using engine::Prefs;
using engine::SceneObject;
using Screen = ParentalControlScreenManagerV2;

namespace {

// Local noon of a day counted from 1 January 2027.
std::chrono::system_clock::time_point Day(int day, int hour = 12) {
  // Days past the month's end are allowed because mktime normalises them: Day(40) asks for 41
  // January and gets 10 February.
  std::tm t{};
  t.tm_year = 127;
  t.tm_mon = 0;
  t.tm_mday = 1 + day;
  t.tm_hour = hour;
  // A negative value lets mktime work out whether summer time applies, so the hour stays the local
  // one in whatever zone the test runs.
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

float OleDay(int day) {
  // The date is narrowed because the preference holds a float. Near 46388, the day number of 1
  // January 2027, neighbouring floats lie 1/256 day apart, a little under six minutes, which is
  // fine enough for a rule in days.
  return static_cast<float>(DateTimeText::OleAutomationDate(Day(day)));
}

// The fixture gives each test two created children: Zibbo, named Mia, aged 4 and selected, and
// Tamsel, named Tom and aged 5. SetUp stores them before a test opens the screen, so the scene
// finds them in place.
class ParentalAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProfileManager* store = Singleton<ProfileManager>::Instance();
    store->Initialize();
    // The loop needs the reference: the changes must land in the store's own records, which Save
    // then writes.
    for (ProfileInfo& p : store->GetProfiles()) {
      if (p.UniqueName == "Zibbo") {
        p.IsActive = true;
        p.Name = "Mia";
        p.Age = 4;
        store->SetSelectedProfile(p);
      }
      if (p.UniqueName == "Tamsel") {
        p.IsActive = true;
        p.Name = "Tom";
        p.Age = 5;
      }
    }
    store->Save();
    // The clock reads `now` at each call, so a test moves the app to another day by assigning the
    // member. It does so before Open, because the rate-us rule is judged as the screen starts.
    parental::WallClock::nowForTests = [this] { return now; };
  }
  void Open() {
    ASSERT_TRUE(run.world().LoadScene("ParentalControlScreen"));
    run.Step(2);
    // Fetched anew on each call, as some tests load the scene several times and a pointer into the
    // previous one must not be used.
    screen = SceneObject::Find("ParentalControl")->GetComponent<Screen>();
    ASSERT_NE(screen, nullptr);
  }
  void Tap(const std::string& name) {
    ASSERT_TRUE(InputScript::TapAt(name)) << name;
    // A few frames let the press and the release reach the widgets before the caller checks the
    // result. Popups and section changes take longer, so their callers step further.
    run.Step(3);
  }
  bool Shown(const std::string& container) {
    // Find passes over inactive objects, so a null result means that the section is hidden.
    return SceneObject::Find(container) != nullptr;
  }
  template <class T>
  T* Find(const std::string& name) {
    // Unlike Shown, this searches with inactive objects included, because a popup that is closed
    // still has to be found in order to ask whether it is open.
    for (T* c : SceneObject::Find("PopupCanvas")->GetComponentsInChildren<T>(true))
      if (c->sceneObject().name == name) return c;
    return nullptr;
  }

  std::chrono::system_clock::time_point now = Day(0);
  AppRun run;
  Screen* screen = nullptr;
};

TEST_F(ParentalAreaTest, TheRateUsQuestionComesThreeDaysApartAtMostSixTimes) {
  Prefs::SetFloat("LastOpenDate", OleDay(0));
  struct Visit {
    int day;
    bool answer;  // Ok when asked
    bool asked;
    int count;
  };
  // Day 0 asks nothing but creates the count; each question moves the date to its day.
  std::vector<Visit> visits = {{0, false, false, 0}, {2, false, false, 0}, {3, false, true, 1},
                               {5, false, false, 1}, {6, false, true, 2}};
  // Adds days 9, 12, 15 and 18 with counts 3 to 6, each exactly three days after the question
  // before.
  for (int k = 3; k <= 6; ++k) visits.push_back({3 * k, false, true, k});
  visits.push_back({30, false, false, 6});  // after six questions none comes
  for (const Visit& v : visits) {
    SCOPED_TRACE("day " + std::to_string(v.day));
    now = Day(v.day);
    // Reset before opening, so that the exact list at the end of the loop starts with this visit's
    // own "ControlPanel:Open".
    engine::Analytics::ResetForTests();
    Open();
    auto* panel = Find<RateUsPanelLogic>("RateUsPanel");
    run.Step(30);
    EXPECT_EQ(panel->IsOpened(), v.asked);
    // The default of -1 tells a count that was never stored from a stored 0, which is what day 0
    // must leave behind.
    EXPECT_EQ(Prefs::GetInt("QuestionAskedCount", -1), v.count);
    // A visit without a question has no panel to answer and ends here. Going on would send Escape
    // to the screen itself and leave the area.
    if (!v.asked) continue;
    EXPECT_FLOAT_EQ(Prefs::GetFloat("LastOpenDate"), OleDay(v.day));
    EXPECT_FALSE(screen->isEnabled);
    InputScript::KeyPress(KeyCode::Escape);  // Escape answers Dislike; the screen stays
    run.Step(40);
    EXPECT_FALSE(panel->IsOpened());
    EXPECT_EQ(run.scene(), "ParentalControlScreen");
    EXPECT_TRUE(screen->isEnabled);
    EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"ControlPanel:Open", "RatePopup:Open",
                                                          "RatePopup:Dislike"}));
  }
}

TEST_F(ParentalAreaTest, OkStoresIsReviewedAndNoQuestionComesAgain) {
  Prefs::SetFloat("LastOpenDate", OleDay(0));
  // By the clock only two and a half days have passed since noon of day 0, yet the question must
  // come: the time of day in the stored date doesn't count.
  now = Day(3, 0);  // three days from the first start's midnight
  Open();
  run.Step(30);
  Tap("Ok");
  run.Step(40);
  EXPECT_EQ(Prefs::GetInt("IsReviewed"), 1);
  EXPECT_EQ(Prefs::GetInt("QuestionAskedCount"), 1);
  const auto events = AppRun::Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "RatePopup:Like"), events.end());
  // 37 days on and with a count of 1, both the date and the limit of six would allow a question,
  // so only the stored review can hold it back.
  now = Day(40);
  Open();
  run.Step(30);
  EXPECT_FALSE(Find<RateUsPanelLogic>("RateUsPanel")->IsOpened());
  EXPECT_EQ(Prefs::GetInt("QuestionAskedCount"), 1);
  // Reviewed with no count stored: none is created.
  Prefs::DeleteKey("QuestionAskedCount");
  Open();
  EXPECT_FALSE(Prefs::HasKey("QuestionAskedCount"));
}

TEST_F(ParentalAreaTest, ASectionButtonScrollsThereWithItsEventsAndSwapsTheLooks) {
  Open();
  EXPECT_TRUE(Shown("KidsProgressSection"));
  EXPECT_FALSE(Shown("FeedbackSection"));
  // Four sections lie evenly between 0 and 1, so section i rests at i/3: the area opens on index
  // 1, and Feedback, index 2, is expected at 2/3 further down.
  EXPECT_NEAR(screen->mainScroll->horizontalNormalizedPosition(), 1.0f / 3, 1e-4);
  engine::Analytics::ResetForTests();
  Tap("KidsProgress");  // the selected one: no switch, no event (the release snaps in place)
  run.world().StepSeconds(0.6);
  EXPECT_TRUE(AppRun::Events().empty());
  EXPECT_EQ(screen->selectedMenuButton->sceneObject().name, "KidsProgress");
  auto* kidsLabel = SceneObject::Find("KidsProgress")->GetComponentInChildren<engine::ui::Text>();
  auto* feedbackLabel = SceneObject::Find("Feedback")->GetComponentInChildren<engine::ui::Text>();
  // Both colours are taken before the switch, so the test can check that the two labels trade them
  // without knowing the values.
  const engine::Color selectedColour = kidsLabel->color, otherColour = feedbackLabel->color;
  Tap("Feedback");
  EXPECT_TRUE(screen->isMenuTransitioning);
  EXPECT_FALSE(screen->isEnabled);
  // During the transition the old and the new section are both active, since both are in view
  // while the scroll moves. The old one is hidden only at the end.
  EXPECT_TRUE(Shown("FeedbackSection"));
  EXPECT_TRUE(Shown("KidsProgressSection"));
  // The order is part of the check: the new section is reported as entered before the old one is
  // reported as left.
  EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"ControlPanel:Enter:Feedback",
                                                        "ControlPanel:Leave:KidsProgress"}));
  InputScript::KeyPress(KeyCode::Escape);  // ignored while the screen is switched off
  // The click's transition, then the snap in place after the finger's release.
  run.world().StepSeconds(1.2);
  EXPECT_EQ(run.scene(), "ParentalControlScreen");
  EXPECT_FALSE(screen->isMenuTransitioning);
  EXPECT_TRUE(screen->isEnabled);
  EXPECT_FLOAT_EQ(screen->mainScroll->horizontalNormalizedPosition(), 2.0f / 3);
  EXPECT_FALSE(Shown("KidsProgressSection"));
  EXPECT_EQ(feedbackLabel->color, selectedColour);
  EXPECT_EQ(kidsLabel->color, otherColour);
  // Feedback's bag supplies the expected sprite for both buttons, so this also requires
  // KidsProgress to use the same inactive picture.
  auto* bag = SceneObject::Find("Feedback")->GetComponent<ButtonAlternativeImageBag>();
  EXPECT_EQ(SceneObject::Find("Feedback")->GetComponent<engine::ui::Image>()->sprite, bag->activeSprite);
  EXPECT_EQ(SceneObject::Find("KidsProgress")->GetComponent<engine::ui::Image>()->sprite,
            bag->inactiveSprite);
  // The same key that was ignored during the transition now leaves the area, which shows that the
  // input really came back.
  InputScript::KeyPress(KeyCode::Escape);
  run.Step(3);
  EXPECT_EQ(run.scene(), "HomeScreen");
  EXPECT_EQ(AppRun::Events().back(), "ControlPanel:Exit");
}

TEST_F(ParentalAreaTest, ADragReleaseSnapsToTheFirstSectionWithinAQuarter) {
  // The sections rest at 0, 1/3, 2/3 and 1, and the lowest index within 0.25 wins, not the
  // nearest. 0.55 is 0.217 from 1/3 and goes to section 1, though 2/3 is closer. 0.6 is 0.267 from
  // 1/3, too far, and goes to section 2.
  const std::vector<std::pair<float, int>> cases = {{0.2f, 0}, {0.55f, 1}, {0.6f, 2}, {1.0f, 3}, {0.0f, 0}};
  for (const auto& [position, section] : cases) {
    SCOPED_TRACE(position);
    Open();
    engine::Analytics::ResetForTests();
    screen->mainScroll->SetHorizontalNormalizedPosition(position);
    // Called directly in place of a finger's release. It picks the target at once, which is why
    // menuDestIndex can be checked before any time passes, while the scroll itself needs the 0.6
    // seconds below.
    screen->CheckCorrectPosition();
    EXPECT_EQ(screen->menuDestIndex, section);
    EXPECT_TRUE(screen->isEnabled);  // a snap leaves the input on
    run.world().StepSeconds(0.6);
    EXPECT_FLOAT_EQ(screen->mainScroll->horizontalNormalizedPosition(), section / 3.0f);
    EXPECT_EQ(screen->selectedMenuButton.get(), screen->sectionButtons[section].get());
    // A snap changes the selected button but reports no Enter or Leave. Those events belong to a
    // tap on a section button.
    EXPECT_TRUE(AppRun::Events().empty());
  }
}

TEST_F(ParentalAreaTest, OnlyAnEmptyTextOrAnHttpUrlIsStoredAsTheServerAddress) {
  struct Case {
    std::string typed;
    bool stored;
    std::string value;
  };
  const std::vector<Case> cases = {{" https://cdn.example.org/packages/ ", true, "https://cdn.example.org/packages/"},
                                   {"http://10.0.0.2:8080", true, "http://10.0.0.2:8080"},
                                   {"", true, ""},
                                   {"file:///etc/passwd", false, ""},
                                   {"ftp://example.org", false, ""},
                                   {"https://", false, ""},
                                   {"https://a b.org", false, ""},
                                   {"example.org", false, ""}};
  for (const Case& c : cases) {
    std::string trimmed;
    EXPECT_EQ(Screen::IsStorableServerAddress(c.typed, trimmed), c.stored) << c.typed;
    // The trimmed text is compared only for accepted input, so no promise is made about what the
    // function leaves there on a refusal.
    if (c.stored) EXPECT_EQ(trimmed, c.value);
  }
}

TEST_F(ParentalAreaTest, ThePushToggleSendsOnlyWhatTheUserChanges) {
  Prefs::DeleteKey("PushNotificationsEnabled");
  Open();
  Tap("Contacts");
  // Long enough for the tap's transition and the snap after it. The screen ignores input until the
  // transition ends, and the switch has to have scrolled into view before it can be tapped.
  run.world().StepSeconds(1.2);
  auto* toggle = SceneObject::Find("PushToggle")->GetComponent<engine::ui::Toggle>();
  EXPECT_FALSE(toggle->isOn());
  // Going to Contacts sends section events of its own. They are dropped here so that the list
  // below holds nothing but the two changes of the switch.
  engine::Analytics::ResetForTests();
  Tap("PushToggle");
  EXPECT_EQ(Prefs::GetInt("PushNotificationsEnabled"), 1);
  Tap("PushToggle");
  EXPECT_EQ(Prefs::GetInt("PushNotificationsEnabled"), 0);
  EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"PushNotification:Activate:ControlPanel",
                                                        "PushNotification:Deactivate:ControlPanel"}));
  // The button form, from no stored value: on, then off, its check mark following.
  Prefs::DeleteKey("PushNotificationsEnabled");
  SceneObject* button = run.world().Create("PushButton");
  button->AddComponent<engine::ui::Button>();
  SceneObject* check = run.world().Create("check", &button->transform());
  check->AddComponent<engine::SpriteRenderer>();
  // The handler comes last, when its button and the child with the check mark are already in
  // place. The two frames that follow let it start and hide the mark, as no value is stored.
  auto* handler = button->AddComponent<PushNotificationButtonHandler>();
  run.Step(2);
  EXPECT_FALSE(check->activeSelf());
  handler->OnButtonClick();
  EXPECT_EQ(Prefs::GetInt("PushNotificationsEnabled"), 1);
  EXPECT_TRUE(check->activeSelf());
  handler->OnButtonClick();
  EXPECT_EQ(Prefs::GetInt("PushNotificationsEnabled"), 0);
  EXPECT_FALSE(check->activeSelf());
}

TEST_F(ParentalAreaTest, ALanguageButtonForcesOnlyAKnownSuffix) {
  Open();
  Tap("Contacts");
  run.world().StepSeconds(1.2);
  // A function, not a stored string, so that each check asks for the text in the language forced
  // at that moment.
  auto create = [] { return Tollivar::Localization::GetLocalizedString("Create"); };
  Tap("Lang_de");
  EXPECT_EQ(create(), "Erstellen");
  Tap("Lang_Unspecified");
  EXPECT_EQ(create(), "Create");
  // German is forced first so that a refused suffix can be told from a fall back to the default:
  // the text must stay "Erstellen" and not turn into "Create".
  Tap("Lang_de");
  engine::LogCapture log;
  LanguagePanel::OnLanguageButton("../../secret");
  EXPECT_EQ(create(), "Erstellen");
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no language file"));
}

TEST(AudioPopupLevels, QuartersFromAVolumeOfOneTwentieth) {
  // Each lower bound belongs to its own level: 0.05 is already Q1 while 0.0499 is Off, and 0.25,
  // 0.5 and 0.75 start Q2, Q3 and Q4. Full volume stays in Q4.
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0f, "Off"}, {0.0499f, "Off"}, {0.05f, "Q1"}, {0.25f, "Q2"}, {0.3f, "Q2"},
      {0.5f, "Q3"},  {0.75f, "Q4"},    {1.0f, "Q4"}};
  for (const auto& [volume, level] : cases) EXPECT_EQ(AudioPopup::VolumeLevel(volume), level) << volume;
}

TEST_F(ParentalAreaTest, TheAudioSlidersStoreTheVolumesAndReportOnceOnClose) {
  Open();
  Tap("Contacts");
  run.world().StepSeconds(1.2);
  engine::Analytics::ResetForTests();
  Tap("AudioButton");
  run.Step(30);
  auto* popup = Find<AudioPopup>("AudioPopup");
  ASSERT_TRUE(popup->IsOpened());
  popup->musicSlider->SetValue(0.6f);
  // Two changes in one opening must give one event, for the last value: 0.3 is reported as Q2,
  // whereas 0.6 would have been Q3. The preference and the audio manager follow at once, before
  // the popup closes.
  popup->musicSlider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 0.3f);
  EXPECT_FLOAT_EQ(Singleton<AudioManager>::Instance()->musicVolume, 0.3f);
  Tap("Cancel");
  run.Step(40);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"Audio:Open:ParentalControlScreen", "Audio:Music:Q2"}));
}

TEST_F(ParentalAreaTest, ResettingAnotherChildMakesItUncreatedButKeepsNameAndAge) {
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  // Adds a played game before the area opens, so that the empty list expected at the end is the
  // result of a reset.
  store->AddPlayedGame("Scene01", 1, 1, 1);
  Open();
  Tap("TamselProfile");
  run.world().StepSeconds(1.2);
  ProfileInfo* tamsel = screen->SelectedProfile();
  ASSERT_EQ(tamsel->UniqueName.value_or(""), "Tamsel");
  auto* reset = SceneObject::Find("ResetProgress")->GetComponent<ResetProgressButtonHandler>();
  // The answer is given directly, without opening the confirmation. It acts on the child shown at
  // that moment, so the same handler resets Tamsel here and Zibbo after the next tap.
  reset->OnAnswer(true);
  // The pointer was taken before the reset and is read after it, so the record has to be cleared
  // in place and not removed from the store.
  EXPECT_FALSE(tamsel->IsActive);
  EXPECT_EQ(tamsel->Name.value_or(""), "Tom");
  EXPECT_EQ(tamsel->Age, 5);
  // The app's selected child stays created.
  Tap("ZibboProfile");
  run.world().StepSeconds(1.2);
  reset->OnAnswer(true);
  ProfileInfo* zibbo = store->GetSelectedProfile();
  EXPECT_TRUE(zibbo->IsActive);
  EXPECT_TRUE(zibbo->PlayedGames.empty());
  EXPECT_TRUE(SceneObject::Find("NoData") != nullptr);
}

}  // namespace

namespace {

TEST_F(ParentalAreaTest, TheInfoButtonBlinksUntilUsedAndOpensTheChartsExplanation) {
  Open();
  auto* info = SceneObject::Find("InfoButton");
  auto* handler = info->GetComponent<KidsProgressInfoButtonHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_FALSE(handler->stopBlink);
  Tap("InfoButton");
  run.Step(30);
  EXPECT_TRUE(handler->stopBlink);
  auto* popup = Find<KidsProgressInfoPanelLogic>("InfoPopup");
  ASSERT_TRUE(popup->IsOpened());
  EXPECT_EQ(popup->title->text, Tollivar::Localization::GetLocalizedString("KidsProgressInfoTitle"));
  // The popup takes its picture from the button that opened it, so the expected sprite is read
  // from the handler.
  EXPECT_EQ(popup->icon->sprite, handler->icon);
  Tap("Cancel");
  run.Step(40);
  EXPECT_FALSE(popup->IsOpened());
}

// Credits between y 0 and 100, a drag area around the origin (where a drag may well start).
class CreditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* area = world.Create("Area");
    auto* box = area->AddComponent<engine::BoxCollider2D>();
    box->size = engine::Vector2(20, 20);
    credits = world.CreateWith<CreditsScroller>("Credits");
    credits->minY = 0;
    credits->maxY = 100;
    credits->dragArea = engine::Ref<engine::Collider2D>(box);
    // One frame so that the scroller has started with its limits and drag area set before a test
    // touches it.
    world.Step(1);
  }
  float Y() const { return credits->transform().position().y; }
  engine::testing::World world;
  CreditsScroller* credits = nullptr;
};

// OnDrag takes the recogniser's state as an int, so the enumerators are converted once here.
constexpr int kBegan = static_cast<int>(engine::GestureRecognizerState::Began);
constexpr int kMoving = static_cast<int>(engine::GestureRecognizerState::RecognizedAndStillRecognizing);

TEST_F(CreditsTest, ADragInsideTheAreaStopsTheScrollingAndItResumesASecondAfter) {
  world.StepSeconds(0.5);
  const float rising = Y();
  EXPECT_GT(rising, 0.0f);
  credits->OnDrag(kBegan, engine::Vector2(0, 0));  // the origin is a real start point
  EXPECT_FALSE(credits->isAutomatic);
  credits->OnDrag(kMoving, engine::Vector2(0, -500));
  EXPECT_FLOAT_EQ(Y(), 0.0f);  // clamped to minY
  credits->OnDrag(kMoving, engine::Vector2(0, 30));
  // The offset is counted from where the drag began and the height the credits had then, not from
  // the clamped place: after the pull to 0, a finger 30 above its start gives the first height
  // plus 30.
  EXPECT_FLOAT_EQ(Y(), rising + 30);
  credits->OnDragEnd();
  world.StepSeconds(0.9);
  EXPECT_FLOAT_EQ(Y(), rising + 30);
  // 0.9 seconds after the release nothing has moved. These 0.3 bring the total to 1.2, past the
  // one-second pause.
  world.StepSeconds(0.3);
  EXPECT_TRUE(credits->isAutomatic);
}

TEST_F(CreditsTest, ATouchOutsideTheAreaChangesNothingAndReEnablingStartsAtTheBottom) {
  world.StepSeconds(0.5);
  credits->OnDrag(kBegan, engine::Vector2(50, 50));
  EXPECT_TRUE(credits->isAutomatic);
  // This drag began outside the area, so its later moves must be ignored too and the automatic
  // rise goes on.
  credits->OnDrag(kMoving, engine::Vector2(50, 0));
  world.StepSeconds(0.2);
  EXPECT_GT(Y(), 0.0f);
  credits->sceneObject().SetActive(false);
  credits->sceneObject().SetActive(true);
  world.Step(1);
  // By now the credits have risen for 0.7 seconds. The bound of 2 leaves room for the rise of the
  // single frame after re-enabling.
  EXPECT_LT(Y(), 2.0f);
}

}  // namespace

namespace {

TEST_F(ParentalAreaTest, TheProfilePopupCentresTheAskedChildFromItsSecondOpeningAndStoresNothingOnBack) {
  Open();
  auto* popup = Find<ProfileScreenPopupLogic>("ProfilePopup");
  // First opening, asked for Tamsel: the embedded screen starts on the app's selected child.
  screen->ShowProfileScreen();  // as a tap on the name does, asking for the shown child
  run.Step(30);
  ASSERT_NE(popup->profileManager.get(), nullptr);
  EXPECT_EQ(popup->profileManager->GetSelectedProfile()->UniqueName.value_or(""), "Zibbo");
  Tap("NextProfile");  // browse to Kelowisp, then leave by "HomeBtn"
  // Taken after browsing and compared after leaving, so it checks that closing by "HomeBtn" writes
  // no profile data. The active child's name must stay Zibbo as well.
  const std::string stored = Prefs::GetString("ProfilesInfo");
  Tap("HomeBtn");
  run.Step(40);
  EXPECT_FALSE(popup->IsOpened());
  // The popup still knows its centred child once closed. The parents' screen needs this to scroll
  // to the same child, and the 0.6 seconds below give it time to get there.
  ProfileInfo* seen = popup->PopupSelectedProfile();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->UniqueName.value_or(""), "Kelowisp");
  EXPECT_EQ(Prefs::GetString("ProfilesInfo"), stored);
  EXPECT_EQ(Prefs::GetString("ActiveProfileInfoName"), "Zibbo");
  // The parents' screen shows the child left in the popup's centre.
  run.world().StepSeconds(0.6);
  EXPECT_EQ(screen->SelectedProfile()->UniqueName.value_or(""), "Kelowisp");
  // Second opening: the asked child in the centre with its stored name and age.
  popup->OpenPanel("TamselProfile", nullptr);
  run.Step(30);
  EXPECT_EQ(popup->profileManager->GetSelectedProfile()->UniqueName.value_or(""), "Tamsel");
  EXPECT_EQ(popup->profileManager->profileName->text(), "Tom");
  EXPECT_EQ(popup->profileManager->ageControl->selectedAge, 5);
  // Escape closes it and, as the screens under it hear the same key, leaves the area once.
  engine::Analytics::ResetForTests();
  InputScript::KeyPress(KeyCode::Escape);
  run.Step(3);
  EXPECT_EQ(run.scene(), "HomeScreen");
  // Two listeners hear the one key press, yet the list must hold a single exit.
  EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"ControlPanel:Exit"}));
}

TEST_F(ParentalAreaTest, TheHomeProfileButtonShowsTheSelectedChildAndOpensTheProfileScreen) {
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  // The selection is changed before the home screen loads, so the button has to pick Tamsel's
  // picture from the store when it starts.
  for (ProfileInfo& p : store->GetProfiles())
    if (p.UniqueName == "Tamsel") store->SetSelectedProfile(p);
  ASSERT_TRUE(run.world().LoadScene("HomeScreen"));
  run.Step(2);
  auto* button = SceneObject::Find("ProfileButton");
  auto* handler = button->GetComponent<ProfileButtonHandler>();
  EXPECT_EQ(button->GetComponent<engine::ui::Image>()->sprite, handler->tamsel);
  Tap("ProfileButton");
  ASSERT_TRUE(run.RunUntilScene("ProfileScreen", 300));
}

}  // namespace

namespace {

TEST_F(ParentalAreaTest, TheHelpButtonOpensItsPopupUnlessTheSettingsWindowIsOpen) {
  Open();
  Tap("Contacts");
  run.world().StepSeconds(1.2);
  auto* help = Find<GameHelpPopup>("HelpPopup");
  // The flag is set directly, without opening a settings window. It is static and so not tied to
  // the scene, and it must be cleared again before the second tap can open the help.
  AudioManager::SetSettingsWindowOpen(true);
  Tap("HelpButton");
  run.Step(30);
  EXPECT_FALSE(help->IsOpened());
  AudioManager::SetSettingsWindowOpen(false);
  engine::Analytics::ResetForTests();
  // The "Options" gear is hidden while the help is up and shown again after.
  SceneObject* options = SceneObject::Find("Options");
  ASSERT_NE(options, nullptr);
  Tap("HelpButton");
  run.Step(30);
  EXPECT_TRUE(help->IsOpened());
  EXPECT_FALSE(options->activeSelf());
  EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"Game Help:Open:ParentalControlScreen"}));
  Tap("Cancel");
  run.Step(40);
  EXPECT_FALSE(help->IsOpened());
  EXPECT_TRUE(options->activeSelf());
}

// The options gear opens its drawer from "Closed" and closes it from "Opened"; a click while
// the drawer moves changes nothing. The drawer's speech button starts the recognition.
TEST_F(ParentalAreaTest, TheOptionsGearTogglesItsDrawerOnlyFromARestingStateAndTheDrawerListens) {
  Open();
  Tap("Contacts");
  run.world().StepSeconds(1.2);
  SceneObject* options = SceneObject::Find("Options");
  ASSERT_NE(options, nullptr);
  auto* animator = options->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // Reached through the parent's transform because the drawer is inactive while closed and a
  // search by name over the scene would miss it.
  engine::Transform* drawerAt = options->transform().Find("Drawer");
  ASSERT_NE(drawerAt, nullptr);
  SceneObject* drawer = &drawerAt->sceneObject();
  // Asks the animator again on each call, since a state kept from before a tap would be out of
  // date.
  auto state = [&] { return animator->GetCurrentAnimatorStateInfo(0); };
  EXPECT_TRUE(state().IsName("Closed"));
  EXPECT_FALSE(drawer->activeInHierarchy());

  Tap("OptionsGear");
  // The three frames of Tap are enough to leave "Closed" but not to finish, so the second tap
  // surely falls into the movement.
  ASSERT_TRUE(state().IsName("Opening"));
  Tap("OptionsGear");  // while it opens: ignored, so it does not close again once open
  run.world().StepSeconds(0.8);
  EXPECT_TRUE(state().IsName("Opened"));
  EXPECT_TRUE(drawer->activeInHierarchy());
  EXPECT_FLOAT_EQ(drawer->transform().localScale().x, 1.0f);

  std::vector<std::string> heard;
  const int id = Tollivar::SpeechRecognition::SpeechRecognized.Add(
      [&](engine::Object*, const Tollivar::SpeechRecognizedEventArgs& e) { heard.push_back(e.Word()); });
  Tap("SpeechButton");
  // The listener writes to the local `heard` by reference, so it must be removed before the test
  // ends. The word has to arrive within the frames that Tap steps.
  Tollivar::SpeechRecognition::SpeechRecognized.Remove(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"kelowisp"}));

  Tap("OptionsGear");
  EXPECT_TRUE(state().IsName("Closing"));
  Tap("OptionsGear");  // while it closes: ignored
  run.world().StepSeconds(0.8);
  EXPECT_TRUE(state().IsName("Closed"));
  EXPECT_FALSE(drawer->activeInHierarchy());
}

}  // namespace
