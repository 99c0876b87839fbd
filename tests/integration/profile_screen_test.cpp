// The profile screen of the app: the first start, the carousel, later visits, the back key,
// the name as typed and the age picker, played on the scene with scripted taps and keys.
#include <gtest/gtest.h>

#include "engine/input/clipboard.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "parental/age_control.h"
#include "parental/profile_screen_manager.h"
#include "parental/quit_confirmation_panel_logic.h"
#include "tests/integration/app_run.h"

using app_test::AppRun;
using engine::InputScript;
using engine::KeyCode;
using engine::SceneObject;

namespace {

// Captions are compared through the localisation, so the tests hold in whichever language is
// active.
std::string L(const std::string& key) {
  return Tollivar::Localization::GetLocalizedString(key);
}

// Tests that need an earlier visit call Store() before Open(), because the screen takes up the
// stored profiles as it loads. Without Store() the screen opens as on a first start.
class ProfileScreenTest : public ::testing::Test {
 protected:
  // Stores the profiles as a run before this one left them: `selected` active with its name
  // and age.
  void Store(const std::string& selected, const std::string& name, int age) {
    ProfileManager* store = Singleton<ProfileManager>::Instance();
    store->Initialize();
    // Only the named profile is changed; the others stay as the store has them.
    for (ProfileInfo& p : store->GetProfiles())
      if (p.UniqueName == selected) {
        p.IsActive = true;
        p.Name = name;
        p.Age = age;
        store->SetSelectedProfile(p);
      }
    store->Save();
    engine::Prefs::Flush();
    // Drops the profiles held in memory, so the screen has to read them back from storage as a new
    // run would. Pointers taken from the old instance are dead after this, and saving and flushing
    // must come first.
    Singleton<ProfileManager>::ResetForTests();
  }
  // May be called several times in one test. Each load builds the scene anew, so the screen
  // pointer is fetched again and the earlier one must not be kept.
  void Open() {
    ASSERT_TRUE(run.world().LoadScene("ProfileScreen"));
    run.Step(2);
    screen = SceneObject::Find("ProfileScreen")->GetComponent<ProfileScreenManager>();
    ASSERT_NE(screen, nullptr);
  }
  void Tap(const std::string& name) {
    ASSERT_TRUE(InputScript::TapAt(name)) << name;
    run.Step(3);
  }
  void Press(KeyCode key) {
    InputScript::KeyPress(key);
    run.Step(3);
  }
  // Lists the pictures by slot from 0 to 4; slot 2 is the centre and holds the selected profile.
  std::vector<std::string> Carousel() const {
    std::vector<std::string> names;
    for (const auto& b : screen->profileButtons) names.push_back(b->sceneObject().name);
    return names;
  }
  std::vector<engine::Vector3> Places() const {
    std::vector<engine::Vector3> places;
    for (const auto& b : screen->profileButtons) places.push_back(b->transform().position());
    return places;
  }
  bool ToggleOn(const std::string& name) {
    return SceneObject::Find(name)->GetComponent<engine::ui::Toggle>()->isOn();
  }
  std::string Caption() const { return screen->confirmButtonCaption->text; }
  // The reference belongs to the current scene and ends with the next Open().
  engine::ui::InputField& NameField() const { return *screen->profileName.get(); }

  AppRun run;
  ProfileScreenManager* screen = nullptr;
};

// The order when Zibbo is selected, or when nothing has been stored yet.
const std::vector<std::string> kStart = {"TamselProfile", "KelowispProfile", "ZibboProfile",
                                         "PennothProfile", "QuilletProfile"};

TEST_F(ProfileScreenTest, FirstStartCreatesZibboWithTheChosenAgeAndGoesHomeAfterTheLeaves) {
  Open();
  EXPECT_TRUE(screen->FirstStart);
  EXPECT_EQ(NameField().text(), "Zibbo");
  EXPECT_EQ(Carousel(), kStart);
  EXPECT_EQ(Caption(), L("Create"));
  EXPECT_EQ(SceneObject::Find("HomeBtn"), nullptr);
  EXPECT_EQ(SceneObject::Find("ParentalBtn"), nullptr);
  EXPECT_NE(SceneObject::Find("FillAgeArrow"), nullptr);
  // The name is already filled in, so the missing age alone holds the button back.
  EXPECT_FALSE(screen->confirmButton->interactable);
  Tap("ConfirmButton");  // not interactable yet: nothing happens
  EXPECT_FALSE(screen->IsConfirming());

  Tap("Age4");
  EXPECT_TRUE(ToggleOn("Age4"));
  EXPECT_EQ(SceneObject::Find("FillAgeArrow"), nullptr);
  EXPECT_TRUE(screen->confirmButton->interactable);
  Tap("ConfirmButton");
  Tap("ConfirmButton");  // a second tap while the first confirmation runs changes nothing
  run.Step(60);          // 0.5 s and the first frames of the leaves
  EXPECT_EQ(run.scene(), "ProfileScreen");
  ASSERT_TRUE(run.RunUntilScene("HomeScreen", 200));
  // The exact list also covers the double tap: a second confirmation would have sent its events
  // again.
  EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"Profile:Creation", "Profile:ChangeAge"}));
  ProfileInfo* zibbo = Singleton<ProfileManager>::Instance()->GetSelectedProfile();
  ASSERT_NE(zibbo, nullptr);
  EXPECT_EQ(zibbo->UniqueName.value_or(""), "Zibbo");
  EXPECT_TRUE(zibbo->IsActive);
  EXPECT_EQ(zibbo->Age, 4);
  EXPECT_EQ(engine::Prefs::GetString("ActiveProfileInfoName"), "Zibbo");
}

// NextProfile moves each picture one slot up and the last one round to slot 0; PrevProfile does
// the reverse. Five turns therefore restore the start. A tap on slot 0 turns by one place only,
// although the centre is two away.
TEST_F(ProfileScreenTest, TheCarouselTurnsOnePlaceAtATime) {
  struct Case {
    const char* what;
    std::vector<std::string> taps;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"five times back", {"PrevProfile", "PrevProfile", "PrevProfile", "PrevProfile", "PrevProfile"}, kStart},
      {"five times on", {"NextProfile", "NextProfile", "NextProfile", "NextProfile", "NextProfile"}, kStart},
      {"back once", {"PrevProfile"},
       {"KelowispProfile", "ZibboProfile", "PennothProfile", "QuilletProfile", "TamselProfile"}},
      {"on once", {"NextProfile"},
       {"QuilletProfile", "TamselProfile", "KelowispProfile", "ZibboProfile", "PennothProfile"}},
      {"the picture in slot 0 moves to slot 1 only", {"TamselProfile"},
       {"QuilletProfile", "TamselProfile", "KelowispProfile", "ZibboProfile", "PennothProfile"}},
      {"the centre picture does nothing", {"ZibboProfile"}, kStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Browsing without confirming stores nothing, so reopening brings each case back to the start
    // order.
    Open();
    const std::vector<engine::Vector3> places = Places();
    for (const std::string& tap : c.taps) Tap(tap);
    EXPECT_EQ(Carousel(), c.order);
    // Every slot still shows at its own place.
    const std::vector<engine::Vector3> after = Places();
    // Compares slot with slot, not picture with picture: the pictures change, but slot 0 must
    // still lie where slot 0 lay. The small tolerance allows for rounding in the movement.
    for (size_t i = 0; i < places.size(); ++i) EXPECT_LT((after[i] - places[i]).magnitude(), 0.01f);
    EXPECT_EQ(screen->selectedButton.get(), screen->profileButtons[2].get());
  }
}

TEST_F(ProfileScreenTest, BrowsingShowsEachProfilesNameAgeAndCaption) {
  Store("Zibbo", "Mia", 3);
  Open();
  EXPECT_EQ(Caption(), L("Select"));
  EXPECT_EQ(NameField().text(), "Mia");
  EXPECT_TRUE(ToggleOn("Age3"));
  Tap("NextProfile");  // Kelowisp, never created
  EXPECT_EQ(NameField().text(), "Kelowisp");
  EXPECT_EQ(Caption(), L("Create"));
  // The age belongs to the profile, so Mia's choice must not carry over to one that was never
  // created.
  for (const char* age : {"Age3", "Age4", "Age5"}) EXPECT_FALSE(ToggleOn(age)) << age;
  EXPECT_NE(SceneObject::Find("FillAgeArrow"), nullptr);
  EXPECT_FALSE(screen->confirmButton->interactable);
}

TEST_F(ProfileScreenTest, ALaterVisitCentresTheSelectedProfileAndEscapeGoesHome) {
  Store("Pennoth", "Pia", 5);
  Open();
  EXPECT_FALSE(screen->FirstStart);
  // Pennoth changes places with Zibbo in the centre. The row is not turned, which would have put
  // Kelowisp first.
  EXPECT_EQ(Carousel(), (std::vector<std::string>{"TamselProfile", "KelowispProfile", "PennothProfile",
                                                  "ZibboProfile", "QuilletProfile"}));
  EXPECT_EQ(Caption(), L("Select"));
  EXPECT_EQ(NameField().text(), "Pia");
  EXPECT_TRUE(ToggleOn("Age5"));
  EXPECT_NE(SceneObject::Find("HomeBtn"), nullptr);
  // Confirming with the same age sends neither event.
  Tap("ConfirmButton");
  ASSERT_TRUE(run.RunUntilScene("HomeScreen", 300));
  // The profile was already active and its age is still 5, so there is neither a creation nor a
  // change to report.
  EXPECT_TRUE(AppRun::Events().empty());

  Open();
  Press(KeyCode::Escape);
  run.Step(2);
  EXPECT_EQ(run.scene(), "HomeScreen");
}

TEST_F(ProfileScreenTest, EscapeOnTheFirstStartAsksWhetherToQuit) {
  Open();
  auto* quit = SceneObject::Find("QuitCanvas")->GetComponentInChildren<QuitConfirmationPanelLogic>(true);
  ASSERT_NE(quit, nullptr);
  Press(KeyCode::Escape);
  run.Step(30);
  EXPECT_TRUE(quit->IsOpened());
  // The screen behind is switched off while the question is open, and Cancel has to switch it on
  // again.
  EXPECT_FALSE(screen->isEnabled);
  Tap("Cancel");
  run.Step(40);
  EXPECT_FALSE(quit->IsOpened());
  EXPECT_TRUE(screen->isEnabled);
  EXPECT_EQ(run.scene(), "ProfileScreen");
  Press(KeyCode::Escape);
  run.Step(30);
  Tap("Ok");
  // The engine only records the wish to quit, so the test can wait for the flag and carry on.
  ASSERT_TRUE(run.world().RunUntil([&] { return run.world().engine().quitRequested(); }, 120));
}

// Each case goes the whole way from typing to storage. An empty name is kept as empty and not
// filled with the default, and 30 letters are cut to 24.
TEST_F(ProfileScreenTest, TheNameIsStoredAsTypedWithoutControlCharactersAndCapped) {
  struct Case {
    const char* what;
    std::string typed;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"letters of other scripts", "Zo\xC3\xAB \xE5\xB0\x8F\xE6\x98\x8E", "Zo\xC3\xAB \xE5\xB0\x8F\xE6\x98\x8E"},
      {"nothing", "", ""},
      {"a tab and a line break", "A\tB\nC", "ABC"},
      {"past the cap", std::string(30, 'x'), std::string(24, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left its own name in storage; the deletion check below needs "Zibbo" again.
    Store("Zibbo", "Zibbo", 3);
    Open();
    Tap("NameField");
    // Backspace held: one deletion, then repeats after the delay, until the field is empty.
    InputScript::KeyDown(KeyCode::Backspace);
    // Two frames are shorter than the repeat delay, so exactly one letter goes.
    run.Step(2);
    EXPECT_EQ(NameField().text(), "Zibb");
    // Long enough for the delay and for the four letters still left.
    run.world().StepSeconds(0.9);
    InputScript::KeyUp(KeyCode::Backspace);
    run.Step(2);
    EXPECT_EQ(NameField().text(), "");
    InputScript::TypeText(c.typed);
    run.Step(2);
    Tap("ConfirmButton");
    ASSERT_TRUE(run.RunUntilScene("HomeScreen", 300));
    // The fallback "?" tells a name that is missing from one stored as empty.
    EXPECT_EQ(Singleton<ProfileManager>::Instance()->GetSelectedProfile()->Name.value_or("?"), c.stored);
    // The first check saw the profile in memory; a new instance has to read it from storage, which
    // proves that confirming saved it.
    Singleton<ProfileManager>::ResetForTests();
    ProfileManager* store = Singleton<ProfileManager>::Instance();
    store->Initialize();
    EXPECT_EQ(store->GetSelectedProfile()->Name.value_or("?"), c.stored) << "as stored";
    Singleton<ProfileManager>::ResetForTests();
  }
}

// "Zibbo" starts with the caret at its end, 5. Home and one step right put it at 1, after the "Z".
// The line break is dropped from the pasted text, so four letters go in: "Z" + "ella" + "ibbo",
// with the caret at 1 + 4 = 5.
TEST_F(ProfileScreenTest, TheCaretMovesAndPasteGoesInAtIt) {
  Open();
  Tap("NameField");
  EXPECT_EQ(NameField().caretPosition(), 5);
  Press(KeyCode::Home);
  Press(KeyCode::RightArrow);
  engine::Clipboard::SetText("el\nla");
  // Control must be down before V arrives and up again before End and Backspace, which are meant
  // as plain keys.
  InputScript::KeyDown(KeyCode::Control);
  run.Step(1);
  Press(KeyCode::V);
  InputScript::KeyUp(KeyCode::Control);
  run.Step(1);
  EXPECT_EQ(NameField().text(), "Zellaibbo");
  EXPECT_EQ(NameField().caretPosition(), 5);
  Press(KeyCode::End);
  Press(KeyCode::Backspace);
  EXPECT_EQ(NameField().text(), "Zellaibb");
}

TEST_F(ProfileScreenTest, TappingTheChosenAgeAgainKeepsIt) {
  Open();
  Tap("Age5");
  // Capturing starts after the first choice, so that only a message from the second tap could be
  // found.
  engine::LogCapture log;
  Tap("Age5");
  // A plain toggle would switch off on a second tap, leaving no age chosen.
  EXPECT_TRUE(ToggleOn("Age5"));
  EXPECT_EQ(screen->ageControl->selectedAge, 5);
  EXPECT_FALSE(log.Contains("New age:"));
}

}  // namespace
